#pragma once

#include <string>
#include <string_view>

// Converts GNU Unifont's .hex lines ("XXXX:" and 32 or 64 hexadecimal digits, an 8 x 16 or
// 16 x 16 glyph) into the Unicode character table's records: the 16-bit code little-endian, then
// 16 rows of two bytes, the left eight pixels first, the most significant bit leftmost. An 8-wide
// glyph is doubled column by column. Characters beyond 16 bits are left out. False with
// "line N: ..." for a malformed line.
bool ConvertUnifontHex(std::string_view hex, std::string& records, std::string& error);
