/*
 * Parses the text lines of a .hex font and hands the glyphs on in two forms. ForEachGlyph splits
 * the text and lets ParseLine check and decode each line, while the callback decides what to keep:
 * ConvertUnifontHex appends binary records, ReadUnifontGlyphs fills a map for a range of
 * characters. Glyphs from that map can then be shrunk to a smaller cell with ReduceUnifontGlyph.
 */
#include "tools/glyphs/UnifontHex.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Each pixel of a byte twice: bit 7 gives bits 15 and 14, and so on.
std::uint16_t DoubleColumns(std::uint8_t byte)
{
    // For example 0xA0, binary 10100000, becomes 0xCC00.
    std::uint16_t wide = 0;
    for (int bit = 7; bit >= 0; --bit)
        wide = std::uint16_t(wide << 2 | ((byte >> bit & 1) ? 3 : 0));
    return wide;
}

// Reads one line into its code and glyph; false for a malformed line.
bool ParseLine(std::string_view line, unsigned& code, UnifontGlyph& glyph)
{
    const std::size_t colon = line.find(':');
    // Without a colon the range is empty, so from_chars reports an error instead of reading digits
    // as a code.
    const auto parsed =
        std::from_chars(line.data(), line.data() + (colon == std::string_view::npos ? 0 : colon), code, 16);
    const std::string_view digits = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    // The ptr test demands that the code's digits run right up to the colon, so "12G4:" is
    // refused.
    bool valid = colon != std::string_view::npos && colon > 0 && parsed.ec == std::errc() &&
                 parsed.ptr == line.data() + colon && (digits.size() == 32 || digits.size() == 64);
    for (char c : digits)
        valid = valid && HexDigit(c) >= 0;
    if (!valid)
        return false;
    glyph.width = digits.size() == 32 ? 8 : 16;
    // One hexadecimal digit holds four pixels: 2 digits per row make 32 for the 16 rows, 4 make
    // 64.
    const std::size_t perRow = glyph.width / 4;
    for (std::size_t row = 0; row < 16; ++row) {
        std::uint16_t bits = 0;
        for (std::size_t i = 0; i < perRow; ++i)
            bits = std::uint16_t(bits << 4 | HexDigit(digits[row * perRow + i]));
        glyph.rows[row] = bits;
    }
    return true;
}

// Calls take(code, glyph) for each glyph line; false with the line of the first malformed one.
template <class Take>
bool ForEachGlyph(std::string_view hex, std::string& error, Take take)
{
    int lineNumber = 0;
    while (!hex.empty()) {
        const std::size_t end = hex.find('\n');
        std::string_view line = hex.substr(0, end);
        hex.remove_prefix(end == std::string_view::npos ? hex.size() : end + 1);
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        unsigned code = 0;
        UnifontGlyph glyph;
        if (!ParseLine(line, code, glyph)) {
            error = "line " + std::to_string(lineNumber) + ": \"XXXX:\" and 32 or 64 hexadecimal digits expected";
            return false;
        }
        // Glyphs are handed over as they are read, so those before a malformed line have already
        // been taken when the result is false.
        take(code, glyph);
    }
    return true;
}

} // namespace

bool ConvertUnifontHex(std::string_view hex, std::string& records, std::string& error)
{
    return ForEachGlyph(hex, error, [&records](unsigned code, const UnifontGlyph& glyph) {
        if (code > 0xFFFF)
            return;
        // Each record is 34 bytes, appended to whatever records already holds. The code goes low
        // byte first, but the rows go high byte first.
        records += char(code & 0xFF);
        records += char(code >> 8);
        for (std::uint16_t row : glyph.rows) {
            const std::uint16_t wide = glyph.width == 8 ? DoubleColumns(std::uint8_t(row)) : row;
            records += char(wide >> 8);
            records += char(wide & 0xFF);
        }
    });
}

bool ReadUnifontGlyphs(std::string_view hex, char32_t first, char32_t last, std::map<char32_t, UnifontGlyph>& glyphs,
                       std::string& error)
{
    return ForEachGlyph(hex, error, [&](unsigned code, const UnifontGlyph& glyph) {
        if (code >= first && code <= last)
            glyphs[char32_t(code)] = glyph;
    });
}

std::vector<std::uint8_t> ReduceUnifontGlyph(const UnifontGlyph& glyph, unsigned width, unsigned height)
{
    std::vector<std::uint8_t> cell(height, 0);
    // A glyph of the cell's own size uses the full width and height below, which maps each pixel
    // onto itself.
    const bool same = glyph.width == width && height == 16;
    const unsigned columns = same ? width : width - 1;
    const unsigned rows = same ? height : height - 1;
    // For an 8-wide glyph in a 6 x 8 cell, columns is 5 and rows is 7. The pixel x 7, y 15 lands
    // in column 35 / 8 = 4 and row 105 / 16 = 6, leaving column 5 and row 7 blank. Pixels that
    // share a target are merged by the OR.
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < glyph.width; ++x)
            if (glyph.rows[y] >> (glyph.width - 1 - x) & 1)
                cell[y * rows / 16] |= std::uint8_t(1u << (width - 1 - x * columns / glyph.width));
    return cell;
}
