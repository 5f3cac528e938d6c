#include "tests/drawing/GraphicProject.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include "drawing/j700/J700TextFields.h"
#include "platform/Clock.h"
#include "raster/canvas/RasterPrimitives.h"

#include <vector>

namespace {

class J700Test : public CanvasTest
{
protected:
    SyntheticGlyphs glyphs;
};

// The columns of row y holding colour 1 (the text colour of these tests).
std::string Lit(const ColorScreen& screen, int y)
{
    std::string row;
    for (std::uint32_t x = 0; x < screen.GetWidth(); ++x)
        row += screen.GetPixelValue(int(x), y) == 1 ? '#' : '.';
    return row;
}

TEST_F(J700Test, FieldsAlignCutAndFrameTheirTexts)
{
    glyphs.Set(kGlyphSet8x8, 0, 'A', {0x80});
    glyphs.Set(kGlyphSet8x8, 0, 'B', {0xC0});
    struct Case
    {
        const char* text;
        std::uint8_t alignment;
        int length;
        const char* row;  // the glyphs' first rows
    };
    const Case cases[] = {
        {"AB", 2, 5, "........................#.......##......"},
        {"AB", 0, 5, "#.......##..............................."},
        {"AB", 1, 5, ".............#.......##..................."},
        {"ABAAAAA", 0, 5, "#.......##......#.......#.......#......."},
        {"ABAAAAA", 2, 5, "#.......##......#.......#.......#......."},
        {"  AB ", 1, 5, ".........#.......##....................."},  // the trailing blank counts
        {"     ", 1, 5, "........................................"},
        {"AB", 1, 0, "........................................"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.alignment));
        TestDrawing drawing(40, 8);
        const RasterString text(c.text);
        DrawTextField_J700(0, 0, 2, c.length, c.alignment, &text, 0, TRANSPARENT_COLOR, 1, 0, 0, 0, true);
        EXPECT_EQ(Lit(drawing.screen, 0), std::string(c.row).substr(0, 40));
    }
    {
        // A length of 150 draws 101 characters.
        glyphs.Set(kGlyphSet4x5, 0, 'A', {0x8});
        TestDrawing drawing(520, 1);
        const std::string letters(150, 'A');
        const RasterString text(letters);
        DrawTextField_J700(0, 0, 0, 150, 0, &text, 0, TRANSPARENT_COLOR, 1, 0, 0, 0, true);
        EXPECT_EQ(drawing.screen.GetPixelValue(500, 0), 1);
        EXPECT_EQ(drawing.screen.GetPixelValue(505, 0), 0);
    }
    {
        // Framed, font 2, four characters at (10, 20): the box (10, 20)-(52, 38), the text from (15, 26).
        TestDrawing drawing(60, 45);
        const RasterString text("AAAA");
        DrawTextField_J700(10, 20, 2, 4, 0, &text, 1, 7, 1, 0, 0, 0, true);
        EXPECT_EQ(drawing.screen.GetPixelValue(10, 20), 15);  // raised: light top left, dark bottom right
        EXPECT_EQ(drawing.screen.GetPixelValue(52, 38), 8);
        EXPECT_EQ(drawing.screen.GetPixelValue(53, 38), 0);
        EXPECT_EQ(drawing.screen.GetPixelValue(52, 39), 0);
        EXPECT_EQ(drawing.screen.GetPixelValue(15, 26), 1);
        EXPECT_EQ(drawing.screen.GetPixelValue(14, 26), 7);
    }
}

TEST_F(J700Test, SamplesStandInForRunTimeTexts)
{
    glyphs.Set(kGlyphSet8x8, 0, 'A', {0x80});
    glyphs.Set(kGlyphSet8x8, 0, 'B', {0xC0});
    const RasterString on("B"), empty("");
    {
        TestDrawing drawing(16, 8);
        DrawDigitalText_J700(0, 0, &empty, &on, 2, 0, 0, 5, 1, 0, 0, 0, 0);
        EXPECT_EQ(Lit(drawing.screen, 0), "##..............");
        EXPECT_EQ(drawing.screen.GetPixelValue(2, 0), 5);  // the inner area is filled
    }
    {
        // Without texts only the framed box, sized for no characters.
        std::string boxOnly;
        {
            TestDrawing drawing(40, 20);
            DrawDigitalText_J700(0, 0, nullptr, nullptr, 2, 0, 1, 5, 1, 0, 0, 0, 0);
            boxOnly = DumpScreen(drawing.screen);
        }
        TestDrawing drawing(40, 20);
        DrawButtonBevel(0, 0, 10, 18, 5, 1);
        EXPECT_EQ(boxOnly, DumpScreen(drawing.screen));
    }
    {
        TestDrawing drawing(24, 8);
        std::array<const RasterString*, 8> texts{};
        texts[3] = &on;
        texts[5] = &empty;
        DrawMultipleChoice_J700(0, 0, texts, 2, 2, 0, TRANSPARENT_COLOR, 1, 0, 0, 0, 3);
        EXPECT_EQ(Lit(drawing.screen, 0), "................##......");
    }
    {
        TestDrawing drawing(24, 8);
        DrawAsciiField_J700(0, 0, 2, 3, 0, 0, 6, 1, 0, 0, 0);
        EXPECT_EQ(Lit(drawing.screen, 0), "#.......#.......#.......");
    }
}

TEST_F(J700Test, NumericFieldsShowTheValueOfAZeroReading)
{
    struct Case
    {
        int length, decimals;
        bool zeroFill;
        float offset, gain;
        const char* text;
    };
    const Case cases[] = {
        {6, 2, false, 0, 5, "--0.00"}, {6, 2, true, 0, 5, "000.00"},  {4, 1, true, -2.5f, 1, "-2.5"},
        {4, 1, false, 3, 1, "-3.0"},   {6, 1, true, -3, 1, "-003.0"}, {3, 2, false, 12.5f, 1, "12."},
        {0, 2, false, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumericFieldText_J700(c.length, c.decimals, c.zeroFill, c.offset, c.gain), c.text);
    }
    EXPECT_EQ(FormatNumericSample_J700(6, 1, 2, 1, '*'), "***2.0");
}

TEST_F(J700Test, ClockPicturesAreFilledFromTheRight)
{
    struct Case
    {
        const char* datePicture;
        const char* timePicture;
        int hour;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"YY-MM-DD", "HH:MM:SS", 12, "00-01-02", "12:05:09"},
        {"DD.MM.YYYY", "HH.MM", 9, "02.01.2000", " 9.05"},
        {"YYYYY/M", "SS-HHH", 23, " 2000/1", "09- 23"},  // letters beyond the digits show blanks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datePicture);
        std::string date, time;
        FormatDateTimePicture(2000, 1, 2, c.hour, 5, 9, date, time, c.datePicture, c.timePicture);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
    }

    EXPECT_EQ(BuildClockText(true, true, true, false), "");  // no project: no pictures
    GraphicProject project("YY-MM-DD", "HH:MM:SS");
    struct ClockCase
    {
        int hour;
        bool ampm;
        const char* text;
    };
    for (const ClockCase& c : {ClockCase{12, true, "Su 00-01-02 12:05:09p"}, ClockCase{9, true, "Su 00-01-02  9:05:09a"},
                               ClockCase{0, true, "Su 00-01-02 12:05:09a"}, ClockCase{23, true, "Su 00-01-02 11:05:09p"},
                               ClockCase{23, false, "Su 00-01-02 23:05:09"}}) {
        SCOPED_TRACE(c.text);
        Clock::SetLocalTime({2000, 1, 2, c.hour, 5, 9, 0});
        EXPECT_EQ(BuildClockText(true, true, true, c.ampm), c.text);
    }
    EXPECT_EQ(BuildClockText(false, false, true, false), "23:05:09");
}

// Every kind of the family with frames and scaled-font effects, in patterned glyphs.
std::string DrawTextFamily()
{
    TestDrawing drawing(200, 170, 0);
    const RasterString text("Tx"), off("Off"), on("On");
    DrawTextField_J700(2, 2, 1, 4, 2, &text, 1, 2, 15, 0, 0, 0, true);
    DrawTextField_J700(50, 2, 127, 4, 1, &text, 2, 3, 14, 120, 25, 0x83, true);
    DrawJump_J700(125, 2, 2, 0, 0, &text, 0, 4, 1, 0, 0, 0, 5);
    DrawDigitalText_J700(2, 30, &off, &on, 3, 1, 1, 9, 15, 0, 0, 0, 0);
    std::array<const RasterString*, 8> choices{nullptr, &on, &off};
    DrawMultipleChoice_J700(70, 30, choices, 0, 2, 2, 6, 0, 0, 0, 0, 4);
    DrawAsciiField_J700(110, 30, 127, 3, 1, 1, 10, 0, 190, 55, 0x45);
    DrawLibraryText_J700(2, 62, 1, 3, 4, 1, 0, 11, 0, 0, 0, 0);
    DrawAlarmBanner_J700(70, 62, 2, 6, 2, 0, 0, 0, 0);
    DrawNumeric_J700(130, 62, 1, 6, 2, true, 0, -3.5f, 2, 1, 7, 0, 0, 0, 0);
    DrawNumericTable_J700(2, 95, 0, 4, 1, false, 2, 7, 1, 1, 12, 0, 3, 2, false, 2, 120, 140, 0);
    DrawScaledText(125, 95, "Ef", kScaledFont, TRANSPARENT_COLOR, 9, 160, 120, 1, 0x04);
    DrawScaledText(125, 125, "Ef", kScaledFont, 7, 12, 198, 168, 0, 0x87);
    DrawScaledText(2, 145, "Uv", kScaledFont, TRANSPARENT_COLOR, 13, 60, 168, 0, 0x42);
    return DumpScreen(drawing.screen);
}

TEST_F(J700Test, TheTextFamilyMatchesItsGoldenPicture)
{
    glyphs.Pattern();
    ExpectGolden("j700-text-family.txt", DrawTextFamily());
}

} // namespace
