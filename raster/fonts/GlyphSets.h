#pragma once

#include <cstdint>

// The raster glyph sets of the terminal kits, compiled into the program: the terminals' own 4 x 5
// and 6 x 8 fonts and the PC's 8 x 8 and 8 x 16 character-generator fonts. Each set has a lower
// half (characters 0 to 127, the same in every code page) and an upper half (128 to 255) per code
// page: the DOS code pages, and those of the Hebrew and Katakana terminal fonts. A glyph is one byte per row from the top, holding the row's pixels in its low width
// bits, the leftmost pixel the highest of them.
enum GlyphSetId : int { kGlyphSet4x5, kGlyphSet6x8, kGlyphSet8x8, kGlyphSet8x16 };

struct GlyphSetData
{
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t firstLower;     // characters below have no glyph
    const std::uint8_t* halves;  // 1 + kGlyphCodePageCount halves of 128 glyphs: the lower half, then
                                 // the code pages' upper halves
};

// The sets compiled into the program.
extern const GlyphSetData kGlyphSets[4];

// The sets in use: the compiled ones, or those a fixture put in their place.
const GlyphSetData& GetGlyphSet(GlyphSetId set);

// Draws with other sets (4 of them, in GlyphSetId order) for a scope; for test fixtures.
class ScopedGlyphSets
{
public:
    explicit ScopedGlyphSets(const GlyphSetData* sets);
    ~ScopedGlyphSets();
    ScopedGlyphSets(const ScopedGlyphSets&) = delete;
    ScopedGlyphSets& operator=(const ScopedGlyphSets&) = delete;

private:
    const GlyphSetData* m_previous;
};

// The code pages of the upper halves, in stored order: 862 is Hebrew, 932 the single-byte
// (half-width Katakana) part of the Japanese code page.
inline constexpr int kGlyphCodePageCount = 7;
inline constexpr int kGlyphCodePages[kGlyphCodePageCount] = {437, 850, 852, 866, 869, 862, 932};

// The index of a code page in kGlyphCodePages; -1 for any other.
int GlyphCodePageIndex(int codePage);

// The rows of a character's glyph, the upper half from the code page of the index; null when the
// set has no glyph for it.
const std::uint8_t* GetSetGlyph(GlyphSetId set, int codePageIndex, std::uint8_t ch);
