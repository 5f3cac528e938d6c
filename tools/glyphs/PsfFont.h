#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// A console font in the PC Screen Font formats 1 and 2: fixed-size glyphs of rows padded to whole
// bytes, most significant bit leftmost, and optionally a table of the Unicode characters each
// glyph shows.
struct PsfFont
{
    unsigned width = 0;
    unsigned height = 0;
    unsigned glyphCount = 0;
    unsigned glyphBytes = 0;  // height x bytes per row
    std::vector<std::uint8_t> glyphs;
    std::map<char32_t, unsigned> unicode;  // character -> glyph index; empty without a table
    bool hasUnicodeTable = false;

    // The glyph of a character through the Unicode table; null when the font has none for it.
    const std::uint8_t* GlyphOf(char32_t ch) const;
};

// Reads a whole font file. False with a one-line error for anything that is not a complete font:
// a wrong magic number, a size the header contradicts, glyphs or a Unicode table cut short.
bool ReadPsfFont(std::span<const std::uint8_t> data, PsfFont& font, std::string& error);
