#include "drawing/j300/J300Text.h"
#include "raster/canvas/TextCells.h"
#include "tests/drawing/J300TestSupport.h"
#include "tests/raster/GlyphFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// Synthetic glyphs: 'A' and 'B' of the 6 x 8 set lit in their top-left 4 x 4 pixels, so that set
// and cleared glyph pixels are easy to count.
class J300TextTest : public J300CanvasTest
{
protected:
    void SetUp() override
    {
        J300CanvasTest::SetUp();
        for (std::uint8_t ch : {std::uint8_t('A'), std::uint8_t('B')})
            m_glyphs.Set(kGlyphSet6x8, 0, ch, {0x3C, 0x3C, 0x3C, 0x3C});
    }
    static int Count(const ColorScreen& screen, int x1, int y1, int x2, int y2, int value)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += screen.GetPixelValue(x, y) == value;
        return n;
    }
    static int Ink(const ColorScreen& screen)
    {
        return Count(screen, 0, 0, int(screen.GetWidth()) - 1, int(screen.GetHeight()) - 1, 1);
    }

    SyntheticGlyphs m_glyphs;
};

TEST_F(J300TextTest, FontCodeBitsBoxAndInvert)
{
    const struct
    {
        std::uint8_t font;
        int boxInk;  // ink inside (10, 10)-(21, 17)
    } cases[] = {{0x01, 32}, {0x41, 32}, {0xC1, 96 - 32}, {0x81, 96 - 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.font));
        TestDrawing drawing(40, 30);
        DrawTerminalText(10, 10, "AB", c.font);
        EXPECT_EQ(Count(drawing.screen, 10, 10, 21, 17, 1), c.boxInk);
        EXPECT_EQ(Ink(drawing.screen), c.boxInk);
        EXPECT_EQ(GetPixelMode(), 1);
    }
    TestDrawing inverted(20, 20);
    DrawTerminalChar8(2, 2, 'A', 0x81);
    DrawTerminalChar8(2, 2, 'A', 0x81);  // twice inverted: nothing left, no box drawn
    EXPECT_EQ(Ink(inverted.screen), 0);
    DrawTerminalChar8(2, 2, 'A', 0x81);
    EXPECT_EQ(Ink(inverted.screen), 16);
}

TEST_F(J300TextTest, CodePagesAndTheLastGlyphOfATable)
{
    m_glyphs.Set(kGlyphSet8x8, 2, 0x80, {0xFF});  // the first upper glyph of 850
    m_glyphs.Set(kGlyphSet8x8, 3, 0x80, {0x0F});  // of 852
    m_glyphs.Set(kGlyphSet8x8, 1, 0x80, {0xF0});  // of 437
    m_glyphs.Set(kGlyphSet8x8, 4, 0x80, {0x3C});  // of 866
    m_glyphs.Set(kGlyphSet8x8, 5, 0x80, {0x18});  // of 869
    m_glyphs.Fill(kGlyphSet4x5, 0x10);
    m_glyphs.Fill(kGlyphSet8x16, 0x10);
    const struct
    {
        int codePage;
        int ink;  // of 0xFF: the next table's first glyph
    } cases[] = {{850, 4}, {852, 4}, {437, 4}, {866, 2}, {869, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        SelectCodePageFont(c.codePage);
        SelectCodePageFont(1252);  // keeps the selection
        TestDrawing drawing(20, 20);
        DrawTerminalChar8(0, 0, 0xFF, 2);
        EXPECT_EQ(Ink(drawing.screen), c.ink);
    }
    TestDrawing below(40, 40);
    DrawTerminalChar8(0, 0, 0x10, 0);
    DrawTerminalChar8(8, 0, 0x10, 3);
    EXPECT_EQ(Ink(below.screen), 0);
}

TEST_F(J300TextTest, WideCharactersReduceToTheCell)
{
    std::array<std::uint16_t, 16> column7{};
    column7.fill(0x0100);  // only source column 7, which the 5 x 5 cell skips
    m_glyphs.SetUnicode(u'\u0416', column7);
    const struct
    {
        std::uint8_t font;
        int ink;
    } cases[] = {{0, 0}, {1, 8}, {2, 8}, {3, 16}, {4, 8}, {5, 16}, {6, 16}, {7, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.font));
        TestDrawing drawing(40, 40);
        DrawTerminalChar16(4, 4, u'\u0416', c.font);
        EXPECT_EQ(Ink(drawing.screen), c.ink);
        EXPECT_EQ(Count(drawing.screen, 0, 0, 39, 2, 1), 0);  // rows from y - 1
    }
}

TEST_F(J300TextTest, TextFieldsAlignCutAndLimit)
{
    const struct
    {
        int alignment, len;
        std::string text;
        int firstInkColumn, inkCells;
    } cases[] = {
        {2, 5, "AB", 3, 2}, {2, 5, "ABABABA", 0, 5}, {0, 5, "AB", 0, 2}, {0, 60, std::string(60, 'A'), 0, 48},
        {1, 6, "  AB", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestDrawing drawing(320, 20);
        const RasterString text(c.text);
        DrawTextField(0, 0, 1, c.len, c.alignment, &text, 0, 0, 0, 0, false);
        int first = -1, cells = 0;
        for (int cell = 0; cell < 53; ++cell)
            if (Count(drawing.screen, cell * 6, 0, cell * 6 + 5, 7, 1)) {
                first = first < 0 ? cell : first;
                ++cells;
            }
        EXPECT_EQ(first, c.firstInkColumn);
        EXPECT_EQ(cells, c.inkCells);
    }
}

TEST_F(J300TextTest, ScaledTextStretchesItalicAndUnderline)
{
    m_glyphs.Fill(kGlyphSet8x16, 'A');
    {
        TestDrawing drawing(60, 40);
        DrawTerminalScaledText(0, 0, "AA", kFontResizable, 39, 19, 0, kTextUnderline);
        EXPECT_EQ(Count(drawing.screen, 0, 0, 39, 19, 1), 800);  // 8 x 16 glyphs, 20 pixels a character
        EXPECT_EQ(Count(drawing.screen, 40, 0, 59, 39, 1), 0);
    }
    {
        m_glyphs.Set(kGlyphSet8x16, 0, 'B', {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80});
        TestDrawing drawing(60, 40);
        DrawTerminalScaledText(0, 0, "B", kFontResizable, 39, 19, 0, kTextItalic | kTextUnderline);
        EXPECT_EQ(drawing.screen.GetPixelValue(10, 0), 1);  // the top row 10 to the right
        EXPECT_EQ(drawing.screen.GetPixelValue(9, 0), 0);
        EXPECT_EQ(drawing.screen.GetPixelValue(0, 19), 1);  // the bottom row not shifted
        EXPECT_EQ(Count(drawing.screen, 0, 18, 59, 18, 1), 30);  // one underline of the 30-pixel character
    }
}

TEST_F(J300TextTest, EveryFontCodePicture)
{
    m_glyphs.Pattern();
    TestDrawing drawing(272, 120, 0);
    int y = 0;
    for (std::uint8_t index = 0; index < 8; ++index) {
        int w = 0, h = 0;
        GetCharCellSize(index, w, h);
        int x = 0;
        for (std::uint8_t bits : {0x00, 0x40, 0x80, 0xC0}) {
            DrawTerminalText(x, y, "Ab", std::uint8_t(index | bits));
            x += 2 * w + 2;
        }
        y += h + 1;
    }
    DrawTerminalScaledText(140, 5, "Ab", kFontResizable, 199, 30, 0, kTextItalic | kTextUnderline);
    DrawTerminalScaledText(140, 35, "Ab", kFontResizable | kFontBackground | kFontInverse, 169, 44, 0, 0);
    ExpectGolden("j300-text.txt", DumpScreen(drawing.screen));
}

} // namespace
