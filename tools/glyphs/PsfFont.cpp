/*
 * Turns the bytes of a console font into sizes, glyph bitmaps and a map from character to glyph
 * index. ReadPsfFont resets the font and picks a reader by the leading magic bytes. Each reader
 * checks the sizes against the data before copying the bitmaps, then walks the Unicode table,
 * which starts right behind them, one glyph's list at a time. GlyphOf later answers from the map
 * filled there.
 */
#include "tools/glyphs/PsfFont.h"

namespace {

// Reads without a bounds check, so the caller must make sure that at + 3 lies inside d.
std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at)
{
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
           std::uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at pos; false for a broken or cut one.
bool NextUtf8(std::span<const std::uint8_t> d, std::size_t& pos, char32_t& ch)
{
    const std::uint8_t lead = d[pos];
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // A stray continuation byte such as 0x82 gives -1 and is refused, as is a sequence whose last
    // byte would lie past the end.
    if (extra < 0 || pos + std::size_t(extra) >= d.size())
        return false;
    // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29
    // gives U+00E9.
    ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const std::uint8_t next = d[pos + std::size_t(i)];
        if ((next & 0xC0) != 0x80)
            return false;
        ch = ch << 6 | (next & 0x3F);
    }
    pos += std::size_t(extra) + 1;
    return true;
}

// Version 1: a 4-byte header, 256 or 512 glyphs 8 pixels wide, and 16-bit table entries, each
// glyph's list ended by 0xFFFF (0xFFFE starts sequences, which are skipped).
bool ReadPsf1(std::span<const std::uint8_t> d, PsfFont& font, std::string& error)
{
    // Bytes 2 and 3 can be read unchecked because ReadPsfFont comes here only with at least four
    // bytes.
    const std::uint8_t mode = d[2];
    font.width = 8;
    font.height = d[3];
    font.glyphCount = (mode & 1) ? 512 : 256;
    font.glyphBytes = font.height;
    font.hasUnicodeTable = (mode & 6) != 0;
    const std::size_t glyphEnd = 4 + std::size_t(font.glyphCount) * font.glyphBytes;
    if (font.height == 0 || d.size() < glyphEnd) {
        error = "the glyphs are cut short";
        return false;
    }
    font.glyphs.assign(d.begin() + 4, d.begin() + std::ptrdiff_t(glyphEnd));
    if (!font.hasUnicodeTable)
        return true;
    std::size_t pos = glyphEnd;
    for (unsigned glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos + 2 > d.size()) {
                error = "the Unicode table is cut short";
                return false;
            }
            const char32_t value = char32_t(d[pos] | d[pos + 1] << 8);
            pos += 2;
            if (value == 0xFFFF)
                break;
            if (value == 0xFFFE)
                inSequence = true;
            else if (!inSequence)
                font.unicode.emplace(value, glyph);
        }
    }
    return true;
}

// Version 2: a 32-byte (or longer) header with the sizes, and a UTF-8 table, each glyph's list
// ended by 0xFF (0xFE starts sequences, which are skipped).
bool ReadPsf2(std::span<const std::uint8_t> d, PsfFont& font, std::string& error)
{
    if (d.size() < 32) {
        error = "the header is cut short";
        return false;
    }
    const std::uint32_t headerSize = Le32(d, 8);
    font.hasUnicodeTable = (Le32(d, 12) & 1) != 0;
    font.glyphCount = Le32(d, 16);
    font.glyphBytes = Le32(d, 20);
    font.height = Le32(d, 24);
    font.width = Le32(d, 28);
    // Rows are padded to whole bytes: width 10 takes 2 bytes, so height 20 needs glyphBytes of 40.
    // The 64-bit arithmetic keeps huge header values from wrapping round into a match.
    const std::uint64_t rowBytes = (std::uint64_t(font.width) + 7) / 8;
    if (headerSize < 32 || font.width == 0 || font.height == 0 || font.glyphCount == 0 || font.glyphCount > 65536 ||
        rowBytes * font.height != font.glyphBytes) {
        error = "the header's sizes do not agree";
        return false;
    }
    const std::uint64_t glyphEnd = std::uint64_t(headerSize) + std::uint64_t(font.glyphCount) * font.glyphBytes;
    if (d.size() < glyphEnd) {
        error = "the glyphs are cut short";
        return false;
    }
    font.glyphs.assign(d.begin() + headerSize, d.begin() + std::ptrdiff_t(glyphEnd));
    if (!font.hasUnicodeTable)
        return true;
    std::size_t pos = std::size_t(glyphEnd);
    // Table entries carry no glyph number; the position of a list in the table is what ties it to
    // its glyph.
    for (unsigned glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos >= d.size()) {
                error = "the Unicode table is cut short";
                return false;
            }
            if (d[pos] == 0xFF) {
                ++pos;
                break;
            }
            if (d[pos] == 0xFE) {
                inSequence = true;
                ++pos;
                continue;
            }
            char32_t ch = 0;
            if (!NextUtf8(d, pos, ch)) {
                error = "the Unicode table holds a broken character";
                return false;
            }
            // emplace keeps the first glyph listed for a character, so a later duplicate changes
            // nothing.
            if (!inSequence)
                font.unicode.emplace(ch, glyph);
        }
    }
    return true;
}

} // namespace

// The pointer leads to glyphBytes bytes inside glyphs and holds only as long as that vector is
// unchanged.
const std::uint8_t* PsfFont::GlyphOf(char32_t ch) const
{
    const auto found = unicode.find(ch);
    return found == unicode.end() ? nullptr : glyphs.data() + std::size_t(found->second) * glyphBytes;
}

bool ReadPsfFont(std::span<const std::uint8_t> data, PsfFont& font, std::string& error)
{
    // Starting from an empty font matters because the readers only add to the map, and old entries
    // would win over new ones.
    font = PsfFont();
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04)
        return ReadPsf1(data, font, error);
    if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
        return ReadPsf2(data, font, error);
    error = "not a PSF font";
    return false;
}
