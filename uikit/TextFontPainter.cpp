/*
 * Draws terminal text through two kinds of font. Text fonts hold their characters side by side in
 * one pixel strip: DrawTextFontChar copies a cell into a small image and lets the painter enlarge
 * it, and DrawTextFontText repeats that along the line. Terminal fonts give one byte per glyph
 * row, whose set bits are painted as filled squares.
 */
#include "uikit/TextFontPainter.h"

#include "raster/fonts/TerminalFonts.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTerminalFontWidth = 6;
constexpr int kTerminalFontHeight = 8;

} // namespace

bool DrawTextFontChar(QPainter& painter, const CTextFont& font, int x, int y, std::uint8_t ch, const QColor& text,
                      const QColor& back, int factor)
{
    if (!font.HasBitmap() || ch < font.GetFirstChar() || ch > font.GetLastChar())
        return true;
    // With first character 32 and width 8, 'A' (65) starts at strip column 264.
    const int left = (ch - font.GetFirstChar()) * font.GetWidth();
    QImage glyph(font.GetWidth(), font.GetHeight(), QImage::Format_RGB32);
    for (int row = 0; row < font.GetHeight(); ++row)
        for (int column = 0; column < font.GetWidth(); ++column)
            glyph.setPixelColor(column, row, font.GetStripPixel(left + column, row) ? text : back);
    const int zoom = font.GetScale() * factor;
    painter.drawImage(QRect(x, y, font.GetWidth() * zoom, font.GetHeight() * zoom), glyph);
    return true;
}

bool DrawTextFontText(QPainter& painter, const CTextFont& font, int x, int y, std::string_view text, int count,
                      const QColor& textColour, const QColor& back, int factor)
{
    // A negative count draws nothing; one past the end stops at the last character.
    const int shown = std::clamp(count, 0, int(text.size()));
    for (int i = 0; i < shown; ++i) {
        DrawTextFontChar(painter, font, x, y, std::uint8_t(text[std::size_t(i)]), textColour, back, factor);
        // Characters the font lacks still take their cell, so later ones keep their columns.
        x += (font.GetWidth() + font.GetSpacing()) * font.GetScale() * factor;
    }
    return true;
}

void DrawTerminalFontText(QPainter& painter, const CCachedFont& font, int x, int y, std::string_view text,
                          const QColor& textColour, int scale)
{
    for (const char ch : text) {
        // Bit 5 is the leftmost pixel, bit 0 the rightmost; a null glyph leaves its cell
        // untouched.
        if (const std::uint8_t* glyph = font.GetGlyph(std::uint8_t(ch)))
            for (int row = 0; row < kTerminalFontHeight; ++row)
                for (int column = 0; column < kTerminalFontWidth; ++column)
                    if (glyph[row] & (1u << (kTerminalFontWidth - 1 - column)))
                        painter.fillRect(x + column * scale, y + row * scale, scale, scale, textColour);
        x += kTerminalFontWidth * scale;
    }
}
