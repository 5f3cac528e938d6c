/*
 * Keeps one program-wide map from 16-bit character codes to 32-byte glyphs and answers lookups
 * from it. Both lookups go through Loaded, which fills the map from the file on first use.
 * SetUnicodeGlyphRecords fills it from memory instead, through the same Store.
 */
#include "render/fonts/UnicodeGlyphs.h"

#include "platform/PrivateProfile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kRecordSize = 34;

struct GlyphTable
{
    std::unordered_map<char16_t, std::array<std::uint8_t, 32>> glyphs;
    bool read = false;
};

GlyphTable& Table()
{
    static GlyphTable table;
    return table;
}

void Store(std::span<const std::uint8_t> records)
{
    GlyphTable& table = Table();
    if (table.glyphs.empty())
        table.glyphs.reserve(44497);
    // Only whole records pass: of 100 bytes, those at 0 and 34 are stored and the last 32 bytes
    // are ignored.
    for (std::size_t at = 0; at + kRecordSize <= records.size(); at += kRecordSize) {
        std::array<std::uint8_t, 32> glyph;
        std::memcpy(glyph.data(), records.data() + at + 2, 32);
        table.glyphs[char16_t(records[at] | records[at + 1] << 8)] = glyph;
    }
}

// Reads the file once per run; a missing file leaves the table empty.
const GlyphTable& Loaded()
{
    GlyphTable& table = Table();
    if (!table.read) {
        // Set before the file is opened, so a missing file is not tried again at every lookup.
        table.read = true;
        std::ifstream in(GetProgramFolder() / "unifont.dat", std::ios::binary);
        const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), {}};
        Store(data);
    }
    return table;
}

} // namespace

bool GetUnicodeGlyph(char16_t ch, std::uint8_t glyph[32])
{
    const auto& glyphs = Loaded().glyphs;
    const auto found = glyphs.find(ch);
    if (found == glyphs.end())
        std::memset(glyph, 0xFF, 32);
    else
        std::memcpy(glyph, found->second.data(), 32);
    return true;
}

bool HasUnicodeGlyph(char16_t ch)
{
    return Loaded().glyphs.contains(ch);
}

void SetUnicodeGlyphRecords(std::span<const std::uint8_t> records)
{
    Table() = GlyphTable();
    // Without this the next lookup would add the file's records to the given ones.
    Table().read = true;
    Store(records);
}

void ResetUnicodeGlyphTable()
{
    Table() = GlyphTable();
}
