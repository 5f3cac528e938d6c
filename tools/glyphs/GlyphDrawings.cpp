/*
 * Reads the drawings line by line, switching between two states: outside a glyph it accepts
 * blanks, comments, the size and character lines; inside one, only pixel rows until the height is
 * reached. The size has to be known first, since it decides both how wide a row is and when a
 * glyph ends. Parsing stops at the first fault, and the drawings then hold what was read up to
 * there.
 */
#include "tools/glyphs/GlyphDrawings.h"

#include <charconv>

namespace {

std::string_view TrimRight(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// Takes a number off the front of the text and leaves the rest for the caller to judge.
bool ParseUnsigned(std::string_view& text, unsigned& value, int base)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (result.ec != std::errc() || result.ptr == text.data())
        return false;
    text.remove_prefix(std::size_t(result.ptr - text.data()));
    return true;
}

} // namespace

bool ParseGlyphDrawings(std::string_view text, GlyphDrawings& drawings, std::string& error)
{
    drawings = GlyphDrawings();
    int lineNumber = 0;
    char32_t current = 0;
    std::vector<std::uint32_t> rows;
    bool inGlyph = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimRight(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // Tested before comments are skipped, because a pixel row may itself begin with '#'.
        if (inGlyph) {
            if (line.size() != drawings.width || line.find_first_not_of("#.") != std::string_view::npos)
                return fail("a row of " + std::to_string(drawings.width) + " '#' or '.' expected");
            // The first cell ends up in the highest bit: ".##." gives 0110, or 6. A width of at
            // most 32 makes every row fit the value.
            std::uint32_t row = 0;
            for (char c : line)
                row = row << 1 | (c == '#' ? 1u : 0u);
            rows.push_back(row);
            if (rows.size() == drawings.height) {
                drawings.glyphs.emplace(current, std::move(rows));
                // A moved-from vector has no guaranteed content, so it is cleared before the next
                // glyph.
                rows.clear();
                inGlyph = false;
            }
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        if (line.starts_with("size")) {
            std::string_view rest = line.substr(4);
            unsigned width = 0, height = 0;
            if (drawings.width != 0 || !ParseUnsigned(rest, width, 10) || !ParseUnsigned(rest, height, 10) ||
                !rest.empty() || width == 0 || width > 32 || height == 0 || height > 32)
                return fail("one \"size W H\" (1 to 32) expected before the glyphs");
            drawings.width = width;
            drawings.height = height;
            continue;
        }
        std::string_view rest = line;
        unsigned code = 0;
        // The comma drops "U+" before the digits are read. "U+0041 A" leaves " A", which is
        // accepted; "U+0041x" leaves "x", which is not.
        if (!rest.starts_with("U+") || (rest.remove_prefix(2), !ParseUnsigned(rest, code, 16)) || code > 0x10FFFF ||
            (!rest.empty() && rest.front() != ' '))
            return fail("\"U+XXXX\" expected");
        if (drawings.width == 0)
            return fail("the size must come before the first glyph");
        current = char32_t(code);
        if (drawings.glyphs.contains(current))
            return fail("U+" + std::string(line.substr(2, line.find(' ') - 2)) + " is drawn twice");
        inGlyph = true;
    }
    if (inGlyph) {
        // The error names the line after the last, where the next row was due.
        ++lineNumber;
        return fail("the glyph is cut short");
    }
    return true;
}
