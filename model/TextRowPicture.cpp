/*
 * Paints rows of text into a pixel buffer made of equal character cells, using a font whose glyphs
 * lie side by side in one strip. The constructor fills the buffer with paper, DrawRow adds ink,
 * and GetImage hands out the result.
 */
#include "model/TextRowPicture.h"

#include "core/PrintDevice.h"
#include "raster/fonts/TerminalFonts.h"

#include <algorithm>

// At scale 2, a glyph width of 5 and a spacing of 1 give a cell 12 pixels wide. The class must
// declare the cell sizes before the width and height, and those before m_pixels, as members are
// initialised in that order.
TextRowPicture::TextRowPicture(const CTextFont& font, int columns, int rows, std::uint32_t ink, std::uint32_t paper)
    : m_font(font),
      m_cellWidth(std::max(1, font.GetScale() * (font.GetWidth() + font.GetSpacing()))),
      m_cellHeight(std::max(1, font.GetScale() * (font.GetHeight() + font.GetRowSpacing()))),
      m_width(std::max(0, columns) * m_cellWidth),
      m_height(std::max(0, rows) * m_cellHeight),
      m_ink(ink),
      m_pixels(std::size_t(m_width) * std::size_t(m_height), paper)
{
}

void TextRowPicture::DrawRow(int row, std::string_view text)
{
    const int scale = std::max(1, m_font.GetScale());
    const int glyphWidth = m_font.GetWidth();
    const int top = row * m_cellHeight;
    if (row < 0 || top >= m_height)
        return;
    const std::size_t columns = std::size_t(m_width / m_cellWidth);
    for (std::size_t column = 0; column < std::min(text.size(), columns); ++column) {
        // Without the cast, characters from 128 up could turn negative and miss their glyphs.
        const int code = static_cast<unsigned char>(text[column]);
        if (code < m_font.GetFirstChar() || code > m_font.GetLastChar())
            continue;
        const int stripX = (code - m_font.GetFirstChar()) * glyphWidth;
        const int left = int(column) * m_cellWidth;
        for (int y = 0; y < m_font.GetHeight(); ++y)
            for (int x = 0; x < glyphWidth; ++x) {
                if (!m_font.GetStripPixel(stripX + x, y))
                    continue;
                // Each set glyph pixel becomes a scale by scale square, cut off at the right and
                // bottom edges.
                for (int dy = 0; dy < scale && top + y * scale + dy < m_height; ++dy)
                    for (int dx = 0; dx < scale && left + x * scale + dx < m_width; ++dx)
                        m_pixels[std::size_t(top + y * scale + dy) * std::size_t(m_width) +
                                 std::size_t(left + x * scale + dx)] = m_ink;
            }
    }
}

PrintImage TextRowPicture::GetImage() const
{
    return {m_width, m_height, m_pixels};
}
