#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Converts GNU Unifont's .hex lines ("XXXX:" and 32 or 64 hexadecimal digits, an 8 x 16 or
// 16 x 16 glyph) into the Unicode character table's records: the 16-bit code little-endian, then
// 16 rows of two bytes, the left eight pixels first, the most significant bit leftmost. An 8-wide
// glyph is doubled column by column. Characters beyond 16 bits are left out. False with
// "line N: ..." for a malformed line.
bool ConvertUnifontHex(std::string_view hex, std::string& records, std::string& error);

// A glyph of a .hex file as drawn: 8 or 16 pixels wide, 16 rows, each row's leftmost pixel the
// highest of its width bits.
struct UnifontGlyph
{
    unsigned width = 8;
    std::array<std::uint16_t, 16> rows{};
};

// The glyphs of the characters first to last of a .hex file; false as ConvertUnifontHex.
bool ReadUnifontGlyphs(std::string_view hex, char32_t first, char32_t last, std::map<char32_t, UnifontGlyph>& glyphs,
                       std::string& error);

// A glyph reduced to a cell of a raster set (width at most 8): its whole 16-row box scaled into the
// cell less the cell's last column and row, which stay blank as the gap to the next character;
// each lit pixel lights the one cell pixel it falls into. A glyph of the cell's own size is kept.
// One byte per row, the leftmost pixel the highest of the cell's width bits.
std::vector<std::uint8_t> ReduceUnifontGlyph(const UnifontGlyph& glyph, unsigned width, unsigned height);
