#pragma once

#include <cstdint>
#include <span>

// The Unicode character table: the 16 x 16 glyphs of 16-bit characters, read once per run from
// "unifont.dat" beside the program (records of a little-endian 16-bit code and 16 rows of two
// bytes, most significant bit leftmost; a later record replaces an earlier one).

// The glyph of a character, or 32 bytes of 0xFF (a lit square) when the table has none. Always true.
bool GetUnicodeGlyph(char16_t ch, std::uint8_t glyph[32]);
bool HasUnicodeGlyph(char16_t ch);

// Replaces the table with the given records, as if read from the file (a cut last record is left
// out); for fixtures. ResetUnicodeGlyphTable makes the next lookup read the file again.
void SetUnicodeGlyphRecords(std::span<const std::uint8_t> records);
void ResetUnicodeGlyphTable();
