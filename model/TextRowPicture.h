#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CTextFont;
struct PrintImage;

// Rows of 8-bit terminal text drawn with a text font into print pixels (0x00RRGGBB): each character
// takes one cell of the font's width and spacing by its height and row spacing, at the font's scale.
class TextRowPicture
{
public:
    // A picture of columns x rows cells filled with paper.
    TextRowPicture(const CTextFont& font, int columns, int rows, std::uint32_t ink, std::uint32_t paper);

    // The characters of a row in ink; those beyond the columns, and rows beyond the last, are cut.
    void DrawRow(int row, std::string_view text);
    // Borrows the pixels: valid while this picture lives.
    PrintImage GetImage() const;
    int GetCellHeight() const { return m_cellHeight; }

private:
    const CTextFont& m_font;
    int m_cellWidth;
    int m_cellHeight;
    int m_width;
    int m_height;
    std::uint32_t m_ink;
    std::vector<std::uint32_t> m_pixels;
};
