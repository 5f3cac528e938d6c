/*
 * Serves the terminals' raster fonts from two caches, reached through GetFontCache and
 * GetTextFontCache. A CCachedFont keeps only a code page and looks its rows up at each call, while
 * a CTextFont copies its glyphs into a pixel strip once, at construction. Both caches create a
 * font at the first request and remove none here. Each font has its own allocation, so the
 * references and pointers handed out stay good while the cache grows.
 */
#include "raster/fonts/TerminalFonts.h"

#include "core/StringTable.h"
#include "platform/UserInteraction.h"
#include "raster/fonts/GlyphSets.h"
#include "terminals/TerminalTypes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr unsigned kIdsCouldNotLoadFont = 32800;
constexpr unsigned kIdsFromFontFile = 32801;
constexpr int kFallbackCodePage = 850;

// The terminal font files the models name, by the code page of the 6 x 8 set that stands for them.
struct FontFileRow
{
    std::string_view file;
    int codePage;
};
constexpr std::array<FontFileRow, 11> kFontFiles = {{
    {"6x8_437.fnt", 437},
    {"6x8_850.fnt", 850},
    {"6x8_852.fnt", 852},
    {"6x8_866.fnt", 866},
    {"6x8_869.fnt", 869},
    {"6x8_850Kat.fnt", 850},
    {"J100_850.fnt", 850},
    {"Z50MV_6X8.fnt", 866},
    {"Z50MV_6X8_INT.fnt", 850},
    {"J200_HEBREW.fnt", 862},
    {"J200_KATAKANA.FNT", 932},
}};

// The text fonts' bitmap resource ids, by glyph set and code page.
struct TextFontResource
{
    int id;
    GlyphSetId set;
    int codePage;
};
constexpr std::array<TextFontResource, 18> kTextFontResources = {{
    {440, kGlyphSet8x8, 437}, {441, kGlyphSet8x8, 850}, {442, kGlyphSet8x8, 852}, {443, kGlyphSet8x8, 866},
    {544, kGlyphSet8x8, 869}, {445, kGlyphSet6x8, 437}, {446, kGlyphSet6x8, 850}, {447, kGlyphSet6x8, 852},
    {448, kGlyphSet6x8, 866}, {545, kGlyphSet6x8, 869}, {449, kGlyphSet6x8, 866}, {450, kGlyphSet6x8, 850},
    {451, kGlyphSet6x8, 850}, {452, kGlyphSet6x8, 850}, {453, kGlyphSet6x8, 850}, {504, kGlyphSet6x8, 850},
    {522, kGlyphSet6x8, 862}, {645, kGlyphSet6x8, 932},
}};

const TextFontResource* FindTextFontResource(int id)
{
    const auto found = std::ranges::find(kTextFontResources, id, &TextFontResource::id);
    return found != kTextFontResources.end() ? &*found : nullptr;
}

// The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool SameFileName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

CCachedFont::CCachedFont(std::string fileName, std::string faceName, int characterSet, int codePage)
    : m_fileName(std::move(fileName)), m_faceName(std::move(faceName)), m_characterSet(characterSet),
      m_codePage(codePage)
{
}

// Reads the sets in use at the time of the call, so a ScopedGlyphSets affects fonts already
// cached. The result is null where the set has no glyph.
const std::uint8_t* CCachedFont::GetGlyph(std::uint8_t ch) const
{
    return GetSetGlyph(kGlyphSet6x8, GlyphCodePageIndex(m_codePage), ch);
}

CFontCache::CFontCache() = default;
CFontCache::~CFontCache() = default;

// The face name alone is the key: a later request with the same face but another file or character
// set gets the font made first.
CCachedFont& CFontCache::GetFont(std::string_view fileName, std::string_view faceName, int characterSet)
{
    for (const auto& font : m_fonts)
        if (font->GetFaceName() == faceName)
            return *font;
    const auto known = std::ranges::find_if(kFontFiles, [&](const FontFileRow& row) { return SameFileName(row.file, fileName); });
    // An unknown file still yields a usable font, drawn with the fallback code page.
    const int codePage = known != kFontFiles.end() ? known->codePage : kFallbackCodePage;
    // The font is stored even when its file is unknown, so the next request finds it above and the
    // message appears once per face name.
    m_fonts.push_back(std::make_unique<CCachedFont>(std::string(fileName), std::string(faceName), characterSet, codePage));
    if (known == kFontFiles.end())
        ShowMessage(LoadResString(kIdsCouldNotLoadFont) + " " + std::string(faceName) + " " +
                        LoadResString(kIdsFromFontFile) + " " + std::string(fileName),
                    std::string(), MessageIcon::None);
    return *m_fonts.back();
}

// An unknown resource id, an empty cell or a reversed character range leaves the strip empty.
CTextFont::CTextFont(int height, int width, int spacing, int rowSpacing, int firstChar, int lastChar,
                     int resourceId, int scale)
    : m_height(height), m_width(width), m_spacing(spacing), m_rowSpacing(rowSpacing), m_firstChar(firstChar),
      m_lastChar(lastChar), m_scale(scale), m_resourceId(resourceId)
{
    const TextFontResource* resource = FindTextFontResource(resourceId);
    if (!resource || width <= 0 || height <= 0 || lastChar < firstChar)
        return;
    const int count = lastChar - firstChar + 1;
    const int stripWidth = count * width;
    // One element per pixel, 0 for background, with all glyphs side by side in rows of stripWidth.
    // With 256 characters 6 wide, a row has 1536 elements, and row 2 of glyph 65 starts at 2 *
    // 1536 + 65 * 6 = 3462.
    m_strip.assign(std::size_t(stripWidth) * std::size_t(height), 0);
    const GlyphSetData& set = GetGlyphSet(resource->set);
    const int codePage = GlyphCodePageIndex(resource->codePage);
    // Each glyph at the top left of its cell, cut to the cell.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* glyph = GetSetGlyph(resource->set, codePage, std::uint8_t(firstChar + i));
        // A character without a glyph keeps its place as a blank cell, so the offsets of the
        // others hold.
        if (!glyph)
            continue;
        // The leftmost pixel is the highest of the set's width bits: in a 6-wide set column 0
        // tests bit 5 and column 5 tests bit 0.
        for (int row = 0; row < std::min<int>(set.height, height); ++row)
            for (int column = 0; column < std::min<int>(set.width, width); ++column)
                if (glyph[row] & (1u << (set.width - 1 - column)))
                    m_strip[std::size_t(row) * std::size_t(stripWidth) + std::size_t(i * width + column)] = 1;
    }
}

CTextFontCache::CTextFontCache() = default;
CTextFontCache::~CTextFontCache() = default;

CTextFont* CTextFontCache::GetFont(int height, int width, int spacing, int rowSpacing, int firstChar, int lastChar,
                                   int resourceId, int scale)
{
    // Size and character range are not compared: a font with the same resource, scale and spacings
    // is returned whatever cell was asked for.
    for (const auto& font : m_fonts)
        if (font->GetResourceId() == resourceId && font->GetScale() == scale && font->GetSpacing() == spacing &&
            font->GetRowSpacing() == rowSpacing)
            return font.get();
    // Checked only when no cached font matches. An unknown resource id passes, giving a font with
    // an empty strip.
    if (height <= 0 || width <= 0 || lastChar < firstChar || scale <= 0)
        return nullptr;
    m_fonts.push_back(
        std::make_unique<CTextFont>(height, width, spacing, rowSpacing, firstChar, lastChar, resourceId, scale));
    return m_fonts.back().get();
}

CTextFont* CTextFontCache::GetFont(const TextFontId& id, int spacing, int rowSpacing)
{
    // The cell is the glyph set's that the resource stands for.
    const TextFontResource* resource = FindTextFontResource(id.bitmapId);
    // An unknown id takes the 8 x 8 cell, so the size stays valid and a font is still returned as
    // long as the scale is positive.
    const GlyphSetData& set = GetGlyphSet(resource ? resource->set : kGlyphSet8x8);
    return GetFont(set.height, set.width, spacing, rowSpacing, 0, 255, id.bitmapId, id.scale);
}

// Compares addresses only and never reads through font, so a null or outdated pointer may be
// passed.
bool CTextFontCache::Contains(const CTextFont* font) const
{
    return std::ranges::any_of(m_fonts, [font](const auto& cached) { return cached.get() == font; });
}

// The cache is built at the first call and lives until the program exits, and its fonts with it.
CFontCache& GetFontCache()
{
    static CFontCache cache;
    return cache;
}

CTextFontCache& GetTextFontCache()
{
    static CTextFontCache cache;
    return cache;
}
