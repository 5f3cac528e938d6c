/*
 * Finds glyph rows through one shared pointer to the sets in use, which a ScopedGlyphSets swaps
 * for its lifetime.
 */
#include "raster/fonts/GlyphSets.h"

#include <cstddef>

namespace {

const GlyphSetData*& CurrentSets()
{
    static const GlyphSetData* sets = kGlyphSets;
    return sets;
}

} // namespace

const GlyphSetData& GetGlyphSet(GlyphSetId set)
{
    return CurrentSets()[set];
}

ScopedGlyphSets::ScopedGlyphSets(const GlyphSetData* sets) : m_previous(CurrentSets())
{
    CurrentSets() = sets;
}

// Puts back the sets found at construction, so nested scopes must end in reverse order.
ScopedGlyphSets::~ScopedGlyphSets()
{
    CurrentSets() = m_previous;
}

int GlyphCodePageIndex(int codePage)
{
    for (int i = 0; i < kGlyphCodePageCount; ++i)
        if (kGlyphCodePages[i] == codePage)
            return i;
    return -1;
}

const std::uint8_t* GetSetGlyph(GlyphSetId set, int codePageIndex, std::uint8_t ch)
{
    const GlyphSetData& data = GetGlyphSet(set);
    if (ch < data.firstLower || codePageIndex < 0 || codePageIndex >= kGlyphCodePageCount)
        return nullptr;
    // With code page index 2, character 0xC1 lies in half 3, at (3 * 128 + 65) * height.
    const std::size_t half = ch < 128 ? 0 : std::size_t(codePageIndex) + 1;
    return data.halves + (half * 128 + (ch & 0x7F)) * data.height;
}
