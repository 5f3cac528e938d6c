#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Glyphs drawn by hand in a text file (the terminals' own small fonts, and characters no console
// font has):
//
//   # a comment
//   size 4 5              width and height of every glyph of the file, before the first glyph
//   U+0041 A              a glyph: its character, then anything (the character itself, a name)
//   .##.                  height rows of width cells: '#' a lit pixel, '.' a dark one
//   #..#
//   ...
//
// Blank lines and comments may stand between glyphs, not inside one.
struct GlyphDrawings
{
    unsigned width = 0;
    unsigned height = 0;
    // Each glyph as height rows of one value, the leftmost pixel the highest of width bits.
    std::map<char32_t, std::vector<std::uint32_t>> glyphs;
};

// False with "line N: ..." for a missing or repeated size, a malformed character line, a row of
// the wrong width or with other characters, a glyph cut short, or a character drawn twice.
bool ParseGlyphDrawings(std::string_view text, GlyphDrawings& drawings, std::string& error);
