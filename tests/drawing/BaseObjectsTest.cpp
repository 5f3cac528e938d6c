/*
 * Checks the text and value objects: jumps, digital texts, multiple choices, character runs,
 * banners, numbers and clocks. Drawing tests light the glyphs fully, so the outermost pixels of
 * the ink show where a text or frame begins and ends. The number and clock texts are also checked
 * as plain strings, without drawing. Clock tests need a current project for the pictures and a set
 * local time for a repeatable result. A golden picture covers the objects together.
 */
#include "drawing/base/BaseObjects.h"
#include "drawing/base/BaseText.h"
#include "tests/drawing/BaseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

class BaseObjectsTest : public BaseCanvasTest
{
protected:
    // Every printable character of the 8 x 8 set and the small font fully lit.
    void LightAll()
    {
        // The loop stops before 255, which the kit does not draw, and the small font starts at 32,
        // two characters later than the 8 x 8 set.
        for (int ch = 30; ch < 255; ++ch) {
            m_glyphs.Fill(kGlyphSet8x8, std::uint8_t(ch));
            if (ch >= 32)
                m_glyphs.Fill(kGlyphSet4x5, std::uint8_t(ch));
        }
    }

    struct Bounds
    {
        // The starting box is inside out, so the first pixel sets all four edges. Empty ink keeps
        // left greater than right and can equal no real box.
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        bool operator==(const Bounds&) const = default;
    };

    static Bounds BoundsOf(const Ink& ink)
    {
        Bounds b;
        for (const auto& [x, y] : ink) {
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
        return b;
    }
};

TEST_F(BaseObjectsTest, AFramedJumpIsElevenPixelsLargerThanItsTextBox)
{
    LightAll();
    // The box is 4 cells of 8 pixels, 32 x 8, and the frame makes it 43 x 19: columns 10 to 52 and
    // rows 20 to 38.
    const Ink framed = InkOf(80, 60, [] { MonoDrawJump(10, 20, 1, 4, false, "JMP", true); });
    EXPECT_EQ(BoundsOf(framed), (Bounds{10, 20, 52, 38}));
    const Ink text = InkOf(80, 60, [] { MonoDrawJump(10, 20, 1, 4, false, "JMP", false); });
    // Without a frame the ink ends with the third letter, at 33, although the box has room for a
    // fourth.
    EXPECT_EQ(BoundsOf(text), (Bounds{10, 20, 10 + 3 * 8 - 1, 27}));
    EXPECT_TRUE(framed.count({16, 26}));  // the text starts 6 pixels in
    EXPECT_FALSE(framed.count({15, 26}));
    // Centred: leading blanks are skipped, the rest is centred on the box (10..41).
    const Ink centred = InkOf(80, 60, [] { MonoDrawJump(10, 20, 1, 4, true, "  J", false); });
    // The centre is 51 / 2 = 25 and half of the one letter left is 7 / 2 = 3, so "J" starts in
    // column 22.
    EXPECT_EQ(BoundsOf(centred).left, (10 + 41) / 2 - (8 - 1) / 2);
}

TEST_F(BaseObjectsTest, FieldsShowTheirChosenTextInTheirBox)
{
    LightAll();
    struct FieldCase
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; a case
        // builds the data it needs inside its own lambda.
        Ink (*draw)();
        int right;  // of the ink: the box's length decides where a frame ends, the text where ink ends
    };
    // The right edges follow from the cells: "ON" ends at 2 * 8 - 1 = 15, and a frame adds 11. The
    // banner in the small font is cut to two characters, the second starting at 5 and ending at 8.
    const FieldCase cases[] = {
        {"on text when off is empty",
         [] { return InkOf(80, 20, [] { MonoDrawDigitalText(0, 0, "", "ON", 1, false, false); }); }, 15},
        {"off text in a box of three",
         [] { return InkOf(80, 20, [] { MonoDrawDigitalText(0, 0, "OFF", "ON", 1, false, true); }); }, 3 * 8 - 1 + 11},
        {"fourth choice", [] {
             std::array<std::string, 8> choices{"", "", "", "FOUR"};
             return InkOf(80, 20, [&] { MonoDrawMultipleChoice(0, 0, choices, 1, false, false); });
         }, 31},
        {"ascii run", [] { return InkOf(80, 20, [] { MonoDrawAscii(0, 0, 1, 5, true, false); }); }, 39},
        {"banner cut", [] { return InkOf(80, 20, [] { MonoDrawBannerText(0, 0, 0, 2, "ABCD"); }); }, 8},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ink ink = c.draw();
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(BoundsOf(ink).right, c.right);
        EXPECT_EQ(BoundsOf(ink).left, 0);
    }
    std::array<std::string, 8> empty;
    EXPECT_TRUE(InkOf(80, 20, [&] { MonoDrawMultipleChoice(0, 0, empty, 1, false, false); }).empty());
    // With no text the box has no width but is still one line of 8 pixels high, so the frame alone
    // gives 11 columns and 8 + 11 = 19 rows.
    EXPECT_EQ(BoundsOf(InkOf(80, 40, [&] { MonoDrawMultipleChoice(0, 0, empty, 1, false, true); })),
              (Bounds{0, 0, 11 - 1, 7 + 11}));
}

TEST_F(BaseObjectsTest, FieldsClearTheirBoxButJumpsDoNot)
{
    // Sets one pixel inside the box and reports whether it outlives the drawing. The glyphs are
    // left dark here, so a 0 means that the box was cleared and a 1 cannot come from text.
    const auto covered = [](auto draw) {
        TestDrawing drawing(60, 20, 0);
        drawing.screen.SetPixelColor(3, 3, 1);
        draw();
        return drawing.screen.GetPixelValue(3, 3);
    };
    EXPECT_EQ(covered([] { MonoDrawJump(0, 0, 1, 4, false, "", false); }), 1);
    EXPECT_EQ(covered([] { MonoDrawAscii(0, 0, 1, 4, false, false); }), 0);
    EXPECT_EQ(covered([] { MonoDrawNumeric(0, 0, 1, {4, 0, false, 0, 1}, false, false); }), 0);
    EXPECT_EQ(covered([] { MonoDrawAlarmBanner(0, 0, 1, 4); }), 0);
}

TEST_F(BaseObjectsTest, NumericSamples)
{
    struct NumberCase
    {
        // Holds the width, the decimals, the zero fill, an offset and a factor, in this order. The
        // width counts the sign and the point as well.
        MonoNumber number;
        const char* text;
    };
    // The sample is 0 in these cases, so the offset alone is shown. A text that is too long is cut
    // on the right, "12.50" to "12." at a width of 3, while a width of 0 leaves it whole.
    const NumberCase cases[] = {
        {{6, 2, false, 0, 1}, "__0.00"},   {{6, 2, true, 0, 1}, "000.00"},  {{6, 2, true, -1.5f, 1}, "-01.50"},
        {{5, 1, false, 1.5f, 1}, "__1.5"}, {{3, 2, false, 12.5f, 1}, "12."}, {{0, 1, false, 2.3f, 1}, "2.3"},
        {{4, 0, true, -7, 3}, "-007"},     {{2, 0, false, 123, 1}, "12"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Zero-filled cases are given a blank as filler, so they would fail if the filler were
        // used in place of the zeros.
        EXPECT_EQ(MonoFormatNumericSample(c.number, 0, c.number.zeroFill ? ' ' : '_'), c.text);
    }
    // The value is sample times factor plus offset: 10 * 2 + 1 = 21, filled on the left to six
    // characters.
    EXPECT_EQ(MonoFormatNumericSample({6, 0, false, 1, 2}, 10, '_'), "____21");
    EXPECT_EQ(MonoFormatNumericSample({400, 0, false, 0, 1}, 0, '_').size(), kMonoTextMax);
}

TEST_F(BaseObjectsTest, TheClockShowsThePCsTimeWithoutAnAmPmMarker)
{
    // This has to come before the project is made, which then stays current to the end of the
    // test.
    EXPECT_EQ(MonoBuildClockText(true, true, true), "");  // no project: no pictures
    BaseModelProject project("YY-MM-DD", "HH:MM:SS");
    // The last number is the weekday, counted from 0 for Sunday; the text takes its day name from
    // it. An hour below 10 is padded with a blank, hence the two blanks after "Su".
    Clock::SetLocalTime({2000, 1, 2, 9, 5, 7, 0});
    EXPECT_EQ(MonoBuildClockText(true, false, true), "Su  9:05:07");
    Clock::SetLocalTime({2000, 1, 3, 21, 5, 7, 1});
    EXPECT_EQ(MonoBuildClockText(true, true, true), "Mo 00-01-03 21:05:07");
    EXPECT_EQ(MonoBuildClockText(false, true, false), "00-01-03");
}

TEST_F(BaseObjectsTest, TextAndValueObjectsPicture)
{
    m_glyphs.Pattern();
    BaseModelProject project("YY-MM-DD", "HH:MM:SS");
    // The time must be fixed, or the two clocks would change the golden picture from run to run.
    Clock::SetLocalTime({2024, 5, 17, 14, 35, 9, 5});
    TestDrawing drawing(240, 128, 15);  // the base blocks' white: display value 0 under the ink's 1
    MonoDrawText(2, 2, "Static 5x5", 0);
    MonoDrawAlarmBanner(70, 2, 1, 6);
    MonoDrawDigitalText(2, 12, "OFF", "ON", 1, true, true);
    MonoDrawJump(60, 12, 3, 3, false, "Go", true);
    std::array<std::string, 8> choices{"", "Two", "Three"};
    MonoDrawMultipleChoice(140, 12, choices, 2, false, true);
    MonoDrawAscii(2, 50, 4, 3, false, false);
    MonoDrawNumeric(60, 50, 1, {6, 2, true, -1.5f, 1}, true, true);
    MonoDrawNumeric(140, 50, 0, {5, 1, false, 1.5f, 1}, false, false);
    MonoDrawDigitalClock(2, 90, true, true, true, 1, true);
    MonoDrawDigitalClock(180, 90, false, false, true, 0, false);
    ExpectGolden("base-objects.txt", DumpScreen(drawing.screen));
}

} // namespace
