#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

// The Unicode character table: the 16 x 16 glyphs of 16-bit characters, read once per run from
// "unifont.dat" beside the program (records of a little-endian 16-bit code and 16 rows of two
// bytes, most significant bit leftmost; a later record replaces an earlier one).

// Reads the table where a window may show (opening a project with 16-bit texts, a conversion to
// Unicode): with a progress window whose Cancel throws UserCancel (the table is read again at the
// next lookup), and a failure to read it reported once per run. Always true.
bool LoadUnicodeCharacterTable();
// Adds the file's records to the table; false when it cannot be read or ends in a cut record (the
// records before it are kept). With showProgress a progress window follows the reading.
bool ReadUnicodeCharacterFile(const std::filesystem::path& path, bool showProgress);

// What the program does around a reading with progress window: called with true before the
// records are read and with false afterwards, also when the reading is cancelled. The previous
// hook is handed back.
using UnicodeTableReadingHook = std::function<void(bool reading)>;
UnicodeTableReadingHook SetUnicodeTableReadingHook(UnicodeTableReadingHook hook);

// The glyph of a character, or 32 bytes of 0xFF (a lit square) when the table has none. Always
// true. The lookups read the table quietly when nothing has read it yet: they run while painting,
// testing and downloading, where no window may show.
bool GetUnicodeGlyph(char16_t ch, std::uint8_t glyph[32]);
bool HasUnicodeGlyph(char16_t ch);
// The characters the table holds.
std::size_t UnicodeGlyphCount();

// Replaces the table with the given records, as if read from the file (a cut last record is left
// out); for fixtures. ResetUnicodeGlyphTable makes the next lookup read the file again.
void SetUnicodeGlyphRecords(std::span<const std::uint8_t> records);
void ResetUnicodeGlyphTable();
