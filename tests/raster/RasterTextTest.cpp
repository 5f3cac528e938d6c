#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include "raster/canvas/RasterText.h"
#include "tests/core/FakeProject.h"

#include <clocale>

namespace {

class RasterTextTest : public CanvasTest
{
protected:
    SyntheticGlyphs glyphs;
};

TEST_F(RasterTextTest, CellsGapsAndTextBoxesFollowTheFontTable)
{
    struct Case
    {
        std::uint8_t font;
        int w, h, gx, gy;
    };
    const Case cases[] = {{0, 5, 5, 0, 0},   {1, 6, 8, 1, 1},   {2, 8, 8, 1, 1}, {3, 8, 16, 1, 2},
                          {4, 16, 8, 2, 1},  {5, 16, 16, 2, 2}, {6, 32, 32, 4, 2}, {9, 1, 1, 0, 0},
                          {127, 1, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.font));
        int w = 0, h = 0, gx = 0, gy = 0;
        GetFontCellSize(c.font, w, h);
        GetFontGlyphGap(c.font, gx, gy);
        EXPECT_EQ(std::tuple(w, h, gx, gy), std::tuple(c.w, c.h, c.gx, c.gy));
    }
    {
        ScopedTextContext spaced(3, 2, 0x100);  // only the low byte of a spacing counts
        int w = 0, h = 0;
        GetFontCellSize(3, w, h);
        EXPECT_EQ(std::pair(w, h), std::pair(8, 18));
    }
    // Font 2, four characters at (10, 20): the text box ends at (42, 27), the framed box at (52, 38)
    // and a framed text starts at (15, 26).
    int x = 10, y = 20, right = 0, bottom = 0;
    GetTextRect(x, y, right, bottom, 2, 4, 1, false);
    EXPECT_EQ(std::tuple(x, y, right, bottom), std::tuple(10, 20, 42, 27));
    GetTextBoxRect(x, y, right, bottom, 2, 4, 1, true);
    EXPECT_EQ(std::tuple(x, y, right, bottom), std::tuple(10, 20, 52, 38));
    GetTextRect(x, y, right, bottom, 2, 4, 1, true);
    EXPECT_EQ(std::pair(x, y), std::pair(15, 26));
}

TEST_F(RasterTextTest, TextContextPoolHandsOutEightRecordsAndRestoresTheCurrentOne)
{
    std::vector<RasterTextContext*> taken;
    for (int i = 0; i < 7; ++i)
        taken.push_back(AllocTextContext(1, 2, 0));
    EXPECT_EQ(std::count(taken.begin(), taken.end(), nullptr), 0);
    EXPECT_EQ(AllocTextContext(1, 2, 0), nullptr);  // record 0 is in use from the start

    RasterTextContext outside;
    EXPECT_EQ(SelectTextContext(&outside), nullptr);
    EXPECT_TRUE(FreeTextContext(&outside));
    RasterTextContext* first = SelectTextContext(taken[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetTextContext().font, 1);
    EXPECT_FALSE(FreeTextContext(taken[0]));  // the current record
    SelectTextContext(first);
    EXPECT_EQ(GetTextContext().font, 2);
    for (RasterTextContext* record : taken)
        EXPECT_TRUE(FreeTextContext(record));

    {
        ScopedTextContext outer(5, 2, 0);
        EXPECT_EQ(GetTextContext().font, 5);
        ScopedTextContext inner(0, 0, 0);
        EXPECT_EQ(GetTextContext().font, 0);
    }
    EXPECT_EQ(GetTextContext().font, 2);
    EXPECT_EQ(GetTextContext().a, 0);
}

TEST_F(RasterTextTest, GlyphsAreDrawnCellByCellInEachFont)
{
    glyphs.Set(kGlyphSet8x8, 0, 'A', {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    glyphs.Set(kGlyphSet8x8, 0, 'B', {0xFF});
    {
        TestDrawing drawing(17, 8);
        DrawRasterText(0, 0, "AB", 2, TRANSPARENT_COLOR, 1);
        EXPECT_EQ(DumpScreen(drawing.screen), "10000000111111110\n"
                                              "01000000000000000\n"
                                              "00100000000000000\n"
                                              "00010000000000000\n"
                                              "00001000000000000\n"
                                              "00000100000000000\n"
                                              "00000010000000000\n"
                                              "00000001000000000\n");
    }
    {
        // Font 4 doubles each pixel in width, font 6 draws the 8 x 16 set in 4 x 2 blocks.
        glyphs.Set(kGlyphSet8x16, 0, 'A', {0x81});
        TestDrawing drawing(32, 3);
        DrawGlyph8(0, 0, 'B', 4, TRANSPARENT_COLOR, 3);
        DrawGlyph8(0, 1, 'A', 6, TRANSPARENT_COLOR, 5);
        EXPECT_EQ(DumpScreen(drawing.screen), "33333333333333330000000000000000\n"
                                              "55550000000000000000000000005555\n"
                                              "55550000000000000000000000005555\n");
    }
    {
        // With a context of two spacing rows the background covers y to y + h + 1, the glyph starts at y + 1.
        glyphs.Set(kGlyphSet6x8, 0, 'A', {0x20, 0, 0, 0, 0, 0, 0, 0x01});
        TestDrawing drawing(6, 11);
        ScopedTextContext spaced(1, 2, 0);
        DrawRasterText8(0, 0, "A", 1, 4, 1);
        EXPECT_EQ(DumpScreen(drawing.screen), "444444\n144444\n444444\n444444\n444444\n444444\n444444\n"
                                              "444444\n444441\n444444\n000000\n");
    }
    {
        // Below 32 the 4 x 5 and 8 x 16 sets have no glyph: nothing is drawn, not even the background.
        glyphs.Fill(kGlyphSet6x8, 1);
        TestDrawing drawing(12, 1);
        for (std::uint8_t font : {0, 3, 5, 6})
            DrawGlyph8(0, 0, 1, font, 7, 1);
        EXPECT_EQ(DumpScreen(drawing.screen), "000000000000\n");
        DrawGlyph8(0, 0, 1, 1, 7, 1);
        EXPECT_EQ(DumpScreen(drawing.screen), "111111000000\n");  // the 6 x 8 set draws it
    }
}

TEST_F(RasterTextTest, SixteenBitGlyphsAreReducedToTheCell)
{
    std::array<std::uint16_t, 16> dot{};
    dot[7] = 0x0100;  // column 7 of row 7
    glyphs.SetUnicode(u'\u0416', dot);
    struct Case
    {
        std::uint8_t font;
        int x, y;  // the lit pixel, rows counted from the cell's top (glyph rows start one higher)
    };
    for (const Case& c : {Case{0, 2, 1}, Case{1, 2, 2}, Case{2, 3, 2}, Case{3, 3, 6}, Case{4, 7, 2}, Case{5, 7, 6}}) {
        SCOPED_TRACE(int(c.font));
        TestDrawing drawing(16, 16);
        DrawGlyph16(0, 0, u'\u0416', c.font, 9, 1);
        std::string expected;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x <= 16; ++x)
                expected += x == 16 ? '\n' : (x == c.x && y == c.y) ? '1' : '0';
        EXPECT_EQ(DumpScreen(drawing.screen), expected);
    }
    TestDrawing drawing(3, 2);
    DrawRasterText(0, 1, u"\u4E00", 0, TRANSPARENT_COLOR, 1);  // not in the table: a lit square
    EXPECT_EQ(DumpScreen(drawing.screen), "111\n111\n");
}

TEST_F(RasterTextTest, LongTextsDrawTheirFirst255Characters)
{
    glyphs.Set(kGlyphSet4x5, 0, 'A', {0x8});
    const std::string text(300, 'A');
    TestDrawing drawing(1300, 1);
    DrawRasterText(0, 0, text, 0, TRANSPARENT_COLOR, 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(5 * 254, 0), 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(5 * 255, 0), 0);
    EXPECT_EQ(RasterString(std::string_view("AB\0C", 4)).Length(), 2u);  // a text ends at a zero
}

TEST_F(RasterTextTest, ScaledTextChoosesItsFontAndDrawsEffectsInLayers)
{
    {
        TestDrawing drawing(4, 3);
        DrawScaledText(1, 1, "", kScaledFont, 6, 1, 2, 1, 0, 0);
        EXPECT_EQ(DumpScreen(drawing.screen), "0000\n0660\n0000\n");
    }
    // Ten characters in (0, 0, 99, 19) with effect 2: 7 x 17 per character leaves the 6 x 8 set;
    // the shadow goes 3 pixels right and down in colour 8.
    glyphs.Set(kGlyphSet6x8, 0, 'A', {0x20});
    glyphs.Set(kGlyphSet4x5, 0, 'A', {0x8});
    glyphs.Set(kGlyphSet8x16, 0, 'A', {0x80});
    TestDrawing drawing(100, 20);
    DrawScaledText(0, 0, "AAAAAAAAAA", kScaledFont, TRANSPARENT_COLOR, 1, 99, 19, 0, 2);
    EXPECT_EQ(drawing.screen.GetPixelValue(0, 0), 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(3, 3), 8);
    EXPECT_EQ(drawing.screen.GetPixelValue(0, 2), 1);  // the 6 x 8 glyph's first row, 3 of 17 rows high
    EXPECT_EQ(drawing.screen.GetPixelValue(0, 3), 0);
}

TEST_F(RasterTextTest, ScaledTextIsItalicAndUnderlined)
{
    glyphs.Set(kGlyphSet8x16, 0, 'A', {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                       0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
    {
        TestDrawing drawing(40, 20);
        // Two characters of 20 x 20: the 8 x 16 set, its left column 2 pixels wide, italic shifting the
        // top row by 10 and the bottom row by 0; x2 loses half the height first, so 15 pixels each.
        DrawScaledText(0, 0, "AA", kScaledFont, TRANSPARENT_COLOR, 1, 39, 19, 0, 0x80);
        EXPECT_EQ(drawing.screen.GetPixelValue(10, 0), 1);
        EXPECT_EQ(drawing.screen.GetPixelValue(9, 0), 0);
        EXPECT_EQ(drawing.screen.GetPixelValue(0, 19), 1);
        EXPECT_EQ(drawing.screen.GetPixelValue(15, 19), 1);  // the second character's column
    }
    TestDrawing underlined(40, 20);
    DrawScaledText(0, 0, "A", kScaledFont, TRANSPARENT_COLOR, 2, 19, 19, 0, 0x40);
    // One line (20 / 16) on row 18 across the character's 20 pixels.
    EXPECT_EQ(DumpScreen(underlined.screen).substr(18 * 41, 41), std::string(20, '2') + std::string(20, '0') + "\n");
}

TEST_F(RasterTextTest, ScalesTickAndLabelTheirRange)
{
    glyphs.Set(kGlyphSet6x8, 0, '0', {0x20});
    struct Case
    {
        const char* name;
        float min, max, minor, major;
        int majorTicks;  // three-pixel marks on the scale
        int longest;
    };
    const Case cases[] = {
        {"no steps", 0, 100, 0, 0, 0, 0},
        {"quarters", 0, 100, 5, 25, 5, 3},
        {"around zero", -50, 50, 0, 25, 5, 3},
        {"negative step", 0, 100, -5, -25, 0, 0},
        {"step beyond the range", 0, 10, 0, 25, 1, 1},
        {"empty range", 5, 5, 1, 1, 0, 0},
        {"reversed range", 100, 0, 0, 25, 0, 0},
        {"countless minor steps", 0, 100, 1e-6f, 50, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrawing drawing(60, 110);
        EXPECT_EQ(DrawScale(40, 5, 40, 105, c.min, c.max, c.minor, c.major, 0, 0, false, 1, 1), c.longest);
        int majors = 0;
        for (int y = 0; y < 110; ++y)
            majors += drawing.screen.GetPixelValue(37, y) == 1;
        EXPECT_EQ(majors, c.majorTicks);
        if (c.majorTicks == 5) {
            EXPECT_EQ(drawing.screen.GetPixelValue(37, 5), 1);  // the last tick at y1
            EXPECT_EQ(drawing.screen.GetPixelValue(37, 105), 1);
        }
        if (c.min == -50) {  // the middle label is "0": its glyph at x1 - 6 - 4, top at 55 - 4 + 1
            EXPECT_EQ(drawing.screen.GetPixelValue(30, 52), 1);
        }
        if (c.minor == 1e-6f) {
            EXPECT_EQ(drawing.screen.GetPixelValue(38, 6), 0);  // no minor ticks at all
        }
    }
    TestDrawing drawing(110, 30);
    DrawScale(5, 10, 105, 10, 0, 100, 0, 50, 4, 0, true, 1, 3);  // below, the first tick skipped
    EXPECT_EQ(drawing.screen.GetPixelValue(5, 13), 0);
    EXPECT_EQ(drawing.screen.GetPixelValue(55, 13), 3);
    EXPECT_EQ(drawing.screen.GetPixelValue(105, 11), 3);
}

TEST_F(RasterTextTest, LabelsAndNumbersAreFormattedWhateverTheLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FormatG(2.5), "2.5");
    EXPECT_EQ(FormatG(0.1f), "0.1");
    EXPECT_EQ(FormatG(1e-5), "1e-05");
    EXPECT_EQ(FormatG(1234567), "1.23457e+06");
    std::setlocale(LC_ALL, previous.c_str());

    struct Case
    {
        float min, max, step;
        int width;
    };
    for (const Case& c : {Case{0, 100, 25, 3}, Case{-5, 100, 25, 3}, Case{-5, 5, 25, 3}, Case{0, 1, 0.1f, 3}}) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(GetScaleLabelWidth(c.min, c.max, c.step), c.width);
    }
    EXPECT_EQ(GetScaleLabelWidth(-5, 5, 1), 2);
    EXPECT_EQ(GetScaleLabelWidth(-5, 5, 10), 3);  // "-5" is no longer than "10": room for a sign

    EXPECT_EQ(FormatPaddedNumber(42, 5, true, ' '), "   42");
    EXPECT_EQ(FormatPaddedNumber(70000, 5, true, '0'), "04464");
    EXPECT_EQ(FormatPaddedNumber(123456, 3, false, ' '), "-76");  // -7616 cut at the width
    EXPECT_EQ(FormatUnsigned16(0), "0");
}

TEST_F(RasterTextTest, MultiLanguageProjectsTakeOemTextsAsSixteenBit)
{
    EXPECT_FALSE(TextFromOem("\x81").isWide);
    FakeProject project;
    project.active = true;
    ScopedProjectServices current(&project);
    const KitText text = TextFromOem(std::string("\x81\xD9" "A") + std::string(200, 'x'));
    ASSERT_TRUE(text.isWide);
    EXPECT_EQ(text.wide.size(), 163u);
    EXPECT_EQ(text.wide.substr(0, 3), u"\u00FC\u2518A");
}

} // namespace
