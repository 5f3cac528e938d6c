#include "drawing/j300/J300Values.h"
#include "drawing/j700/J700TextFields.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(J300ValueTexts, NumbersTheWayTheTerminalFormatsThem)
{
    const struct
    {
        const char* name;
        int width, decimals;
        std::uint8_t type;
        float offset, gain;
        std::int32_t raw;
        std::uint8_t flags;
        bool zeroFill;
        std::string expected;
    } cases[] = {
        {"offset", 6, 1, 0, 12.5f, 1, 0, 0, false, "--12.5"},
        {"offset zero fill", 6, 1, 0, 12.5f, 1, 0, 0, true, "0012.5"},
        {"negative zero fill", 6, 1, 0, -1.5f, 1, 0, 0, true, "-001.5"},
        {"preview", 7, 2, 0, 0, 1, 0, 0, false, "---0.00"},
        {"preview zero fill", 7, 2, 0, 0, 1, 0, 0, true, "0000.00"},
        {"gain", 5, 0, 0, 1, 3, 7, 0, false, "---22"},
        {"too long", 3, 2, 0, 0, 1, 123456, 0, false, "123"},
        {"bcd four decimals", 10, 8, 7, 0, 1, 0x00011234, 0, false, "-1234.0001"},
        {"float type", 6, 3, 8, 0, 1, 2000000, 0, false, "-2e+06"},
        {"unknown type", 4, 1, 9, 0, 1, 55, 0, false, "-0.0"},
        {"unsigned 16", 6, 0, 0, 9, 9, -1, 4 | 2, false, "-65535"},
        {"signed 16", 6, 0, 0, 9, 9, -1, 4 | 1, false, "-----1"},
        {"unsigned 32", 10, 0, 0, 9, 9, -1, 4 | 0x20, false, "4294967295"},
        {"signed 32", 4, 0, 0, 9, 9, -12, 4 | 0x10, false, "--12"},
        {"no scaling", 5, 1, 0, 1, 2, 3, 4, false, "--3.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = BuildNumericFormat(c.width, c.decimals, c.type, c.offset, c.gain, c.raw, c.flags,
                                              c.zeroFill ? ' ' : '-');
        if (c.zeroFill)
            ApplyZeroFill(text);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(BuildNumericFormat(-3, 1, 0, 0, 1, 0, 0, '-'), "");
}

TEST(J300ValueTexts, TableNumbersReadTheirType)
{
    const float nan = -std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        std::uint8_t type;
        std::int32_t raw;
        std::string expected;
    } cases[] = {
        {0, 0x1FFFF, "-1.0"},        {1, -1, "65535.0"},
        {2, -7, "-7.0"},             {3, -1, "4294967296.0"},
        {8, std::bit_cast<std::int32_t>(1.5f), "1.5"},
        {8, std::bit_cast<std::int32_t>(nan), "0"},
        {8, std::bit_cast<std::int32_t>(-std::numeric_limits<float>::infinity()), "0"},
        {8, 1, "0"},  // a positive denormal
        {5, 99, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        std::string text = BuildTableNumberText(12, 1, c.type, 0, 1, c.raw, 0, ' ');
        EXPECT_EQ(text.substr(text.find_first_not_of(' ')), c.expected);
    }
}

TEST(J300ValueTexts, DurationsAndTheirParts)
{
    const struct
    {
        int width, decimals;
        float seconds;
        bool threeDigitDays, keepLeft;
        std::string expected;
    } cases[] = {
        {20, 0, 90061, false, false, "1 01:01:01"}, {20, 0, 86400, false, false, "1"},
        {20, 0, 0, false, false, ""},               {20, 0, 61, false, false, "00:01:01"},
        {20, 0, 61, true, false, "000 00:01:01"},   {5, 0, 90061, false, false, "01:01"},
        {5, 0, 90061, false, true, "1 01:"},        {20, 1, 61.5f, false, false, "0 00:01:01.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatDuration(c.width, c.decimals, 19, c.seconds, 1, 0, 0, c.threeDigitDays, c.keepLeft),
                  c.expected);
    }
    EXPECT_EQ(BcdToInteger(0x1234), 1234);
    const SplitTime t = SplitSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(std::vector<int>({t.days, t.hours, t.minutes, t.seconds}), std::vector<int>({2, 3, 4, 5}));
}

class J300ScaleTest : public CanvasTest
{
protected:
    SyntheticGlyphs m_glyphs;
};

TEST_F(J300ScaleTest, DivisionsFallOnTicksAndStepsMayBeEmpty)
{
    ScopedPixelMode ink(1);
    const struct
    {
        const char* name;
        float tick, division;
        bool skipFirst;
        std::vector<int> minorRows, majorRows;
    } cases[] = {
        {"aligned", 5, 25, false, {100, 95, 5, 0}, {100, 75, 50, 25, 0}},
        {"skip first", 5, 25, true, {100, 0}, {75, 50, 25, 0}},
        {"no ticks", 0, 50, false, {}, {100, 50, 0}},
        {"division beyond the range", 0, 250, false, {}, {100}},
        {"negative steps", -5, -25, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrawing drawing(60, 110);
        DrawTerminalScale(40, 0, 50, 100, 0, 100, c.tick, c.division, 0, 0, c.skipFirst, 1);
        for (int row : c.minorRows)
            EXPECT_EQ(drawing.screen.GetPixelValue(38, row), 1) << row;
        int majors = 0;
        for (int row = 0; row <= 100; ++row)
            majors += drawing.screen.GetPixelValue(37, row);
        EXPECT_EQ(majors, int(c.majorRows.size()));
        for (int row : c.majorRows)
            EXPECT_EQ(drawing.screen.GetPixelValue(37, row), 1) << row;
    }
    EXPECT_EQ(FitScaleFont(69), 0);
    EXPECT_EQ(FitScaleFont(210), 3);
    EXPECT_EQ(GetTerminalScaleLabelWidth(-5, 100, 5), 3);
}

TEST_F(J300ScaleTest, ScalePicture)
{
    ScopedPixelMode ink(1);
    m_glyphs.Pattern();
    TestDrawing drawing(120, 80);
    DrawTerminalScale(30, 5, 40, 70, -50, 50, 10, 25, 0, 0, false, 0);
    DrawTerminalScale(30, 5, 40, 70, 0, 1, 0.1f, 0.5f, 1, 1, true, 1);
    DrawTerminalScale(60, 20, 115, 20, 0, 10, 1, 5, 2, 0, false, 0);
    DrawTerminalScale(60, 40, 115, 40, 0, 10, 1, 5, 3, 0, false, 1);
    DrawTerminalScale(60, 60, 115, 60, 0, 10, 2, 5, 4, 0, false, 0);
    ExpectGolden("j300-scales.txt", DumpScreen(drawing.screen));
}

} // namespace
