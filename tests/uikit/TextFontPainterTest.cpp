/*
 * Draws text with the two kinds of raster font and compares the result pixel by pixel with the
 * glyph data of the same font. Text fonts are read through GetStripPixel, terminal fonts as one
 * byte per row from GetGlyph. The last test goes through a current terminal instead, and checks
 * that the character list's icons show that terminal's font.
 */
#include "raster/fonts/TerminalFonts.h"
#include "terminals/CurrentTerminal.h"
#include "tests/support/FakeTerminal.h"
#include "uikit/COemCharComboBox.h"
#include "uikit/TextFontPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Whether the image shows the glyph of ch (which has ink) enlarged by zoom with its cell's top left
// at x.
bool ShowsGlyph(const QImage& image, const CTextFont& font, int x, std::uint8_t ch, int zoom)
{
    int inked = 0;
    for (int y = 0; y < font.GetHeight() * zoom; ++y)
        for (int column = 0; column < font.GetWidth() * zoom; ++column) {
            // The glyphs stand side by side in one strip. For 'B' (66) in an 8 wide font at zoom
            // 2, image column 5 reads strip column 66 * 8 + 2 = 530.
            const bool ink = font.GetStripPixel(ch * font.GetWidth() + column / zoom, y / zoom);
            if ((image.pixelColor(x + column, y) == Qt::black) != ink)
                return false;
            // Counted so that an empty glyph on an image without black does not pass as a match.
            inked += ink;
        }
    return inked > 0;
}

TEST(TextFontPainterTest, CharactersStandTheirWidthTimesTheFactorApart)
{
    CTextFontCache cache;
    const CTextFont* font = cache.GetFont(8, 8, 0, 0, 0, 255, 441, 1);
    ASSERT_NE(font, nullptr);
    // Room for three cells of 16 pixels. The grey fill shows whether the third, from 32 to 47, was
    // touched: the pixel at 40, 8 lies in its middle.
    QImage image(48, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    DrawTextFontText(painter, *font, 0, 0, "AB", 2, Qt::black, Qt::white, 2);
    DrawTextFontText(painter, *font, 32, 0, "C", 0, Qt::black, Qt::white, 2);  // count 0: nothing
    // Painting is ended before the image's pixels are read.
    painter.end();
    EXPECT_TRUE(ShowsGlyph(image, *font, 0, 'A', 2));
    EXPECT_TRUE(ShowsGlyph(image, *font, 16, 'B', 2));
    EXPECT_EQ(image.pixelColor(40, 8), QColor(Qt::gray));
}

TEST(TextFontPainterTest, TerminalFontTextIsItsSixByEightGlyphsEnlarged)
{
    CFontCache cache;
    const CCachedFont& font = cache.GetFont("6x8_437.fnt", "Quelmark Terminal 6x8_437", 255);
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawTerminalFontText(painter, font, 0, 0, "AB", Qt::black, 2);
    painter.end();
    int wrong = 0;
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t* glyph = font.GetGlyph(std::uint8_t('A' + i));
        ASSERT_NE(glyph, nullptr);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 12; ++x)
                wrong += (image.pixelColor(i * 12 + x, y) == Qt::black) != bool(glyph[y / 2] & (32 >> (x / 2)));
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TextFontPainterTest, TheCharacterListShowsTheTerminalsTextFont)
{
    COemCharComboBox box;
    box.UpdateGlyphIcons();
    EXPECT_TRUE(box.itemIcon(0).isNull());  // no terminal: no pictures

    FakeTerminal terminal;
    const ScopedCurrentTerminal current(&terminal);
    box.UpdateGlyphIcons();
    // Items carry their character code as data, so the lookup does not depend on their order.
    const int item = box.findData(int('A'));
    ASSERT_GE(item, 0);
    const QImage picture = box.itemIcon(item).pixmap(8, 8).toImage();
    const CTextFont* font = GetTextFontCache().GetFont(terminal.GetTextFont(1, 0, 0), 0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(ShowsGlyph(picture, *font, 0, 'A', 1));
}

} // namespace
