/*
 * Draws text in fixed fonts and in a font stretched to a rectangle, and draws scales with tick
 * marks and number labels. A string is either 8-bit, with glyphs from the selected code page, or
 * wide, with 16 x 16 glyphs that are merged down or enlarged to the font's cell. The fixed-font
 * calls end in DrawRasterText, which paints one background and then lets each glyph draw over it;
 * DrawScaledText samples glyphs itself and calls itself for effect layers. Cell height depends on
 * the shared text context, so measuring and drawing must happen under the same context. DrawScale
 * formats labels with FormatG while WalkScale supplies the positions.
 */
#include "raster/canvas/RasterText.h"

#include "core/ProjectServices.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterPrimitives.h"
#include "raster/canvas/TextCells.h"
#include "raster/fonts/GlyphSets.h"
#include "raster/fonts/UnicodeGlyphs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// One fixed font: the cell is the advance per character, and the gap is the blank part inside it
// that centring leaves out. The scale turns one pixel of an 8-bit glyph into a block, so font 4
// draws the 8 x 8 set with each pixel two wide.
struct FontSpec
{
    int w, h;             // the cell
    int gx, gy;           // the gap
    GlyphSetId set;
    int scaleX, scaleY;   // pixels per glyph pixel
};

const FontSpec kFonts[7] = {
    {5, 5, 0, 0, kGlyphSet4x5, 1, 1},   {6, 8, 1, 1, kGlyphSet6x8, 1, 1},   {8, 8, 1, 1, kGlyphSet8x8, 1, 1},
    {8, 16, 1, 2, kGlyphSet8x16, 1, 1}, {16, 8, 2, 1, kGlyphSet8x8, 2, 1},  {16, 16, 2, 2, kGlyphSet8x16, 2, 1},
    {32, 32, 4, 2, kGlyphSet8x16, 4, 2},
};

const FontSpec* Font(std::uint8_t font)
{
    // Codes past the table give null; the measuring functions then fall back to a 1 x 1 cell, and
    // the glyph functions draw nothing.
    return font < 7 ? &kFonts[font] : nullptr;
}

// The glyph of an 8-bit character in a font's set, from the selected code page; null for none.
const std::uint8_t* Glyph8(const FontSpec& spec, std::uint8_t ch)
{
    return GetSetGlyph(spec.set, GlyphCodePageIndex(GetRasterCodePage()), ch);
}

// A row is stored high byte first, so bytes 0x80 and 0x01 give 0x8001. Bit 15 is the leftmost
// pixel, which the masks below rely on.
std::uint16_t GlyphRow(const std::uint8_t* glyph, int row)
{
    return std::uint16_t(glyph[row * 2] << 8 | glyph[row * 2 + 1]);
}

// How a 16-bit glyph is brought to a font's cell: the glyph rows OR-ed into each output row (start,
// end exclusive), and the glyph bits OR-ed into each output column.
struct Reduction
{
    int rows;
    std::uint8_t rowStart[16];
    std::uint8_t rowEnd[16];
    int columns;
    std::uint16_t columnMask[16];
};

// Builds the merge plan for fonts 0 to 5. Groups are OR-ed rather than sampled, so a stroke one
// pixel thick survives the reduction. Font 0 splits 16 rows into groups of 3, 3, 3, 3 and 4, and
// its column masks split 16 bits the same way. Font 5 has groups of one and copies the glyph as it
// is. Font 6 enlarges instead and is handled by DrawGlyph16.
Reduction MakeReduction(std::uint8_t font)
{
    Reduction r{};
    static constexpr std::uint16_t kMasks0[5] = {0xE000, 0x1C00, 0x0380, 0x0070, 0x000F};
    static constexpr std::uint16_t kMasks1[6] = {0xE000, 0x1800, 0x0700, 0x00C0, 0x0038, 0x0007};
    static constexpr std::uint8_t kRows0[6] = {0, 3, 6, 9, 12, 16};
    // These fonts have cells 8 pixels high, so two glyph rows share each output row.
    const bool pairRows = font == 1 || font == 2 || font == 4;
    if (font == 0) {
        r.rows = 5;
        for (int i = 0; i < 5; ++i) {
            r.rowStart[i] = kRows0[i];
            r.rowEnd[i] = kRows0[i + 1];
        }
    } else {
        r.rows = pairRows ? 8 : 16;
        for (int i = 0; i < r.rows; ++i) {
            r.rowStart[i] = std::uint8_t(pairRows ? 2 * i : i);
            r.rowEnd[i] = std::uint8_t(pairRows ? 2 * i + 2 : i + 1);
        }
    }
    if (font == 0) {
        r.columns = 5;
        std::copy(std::begin(kMasks0), std::end(kMasks0), r.columnMask);
    } else if (font == 1) {
        r.columns = 6;
        std::copy(std::begin(kMasks1), std::end(kMasks1), r.columnMask);
    } else if (font == 2 || font == 3) {
        r.columns = 8;
        for (int c = 0; c < 8; ++c)
            r.columnMask[c] = std::uint16_t(0xC000 >> (2 * c));
    } else {
        r.columns = 16;
        for (int c = 0; c < 16; ++c)
            r.columnMask[c] = std::uint16_t(0x8000 >> c);
    }
    return r;
}

// Half of this sum moves a glyph down inside the cell, which GetFontCellSize makes taller by the
// same two values.
int Spacing()
{
    const RasterTextContext& context = GetTextContext();
    return context.a + context.b;
}

} // namespace

// The text ends at its first zero character or after 255 characters, whichever comes first.
// Without a zero, find returns the largest size value, which the minimum then ignores.
std::size_t RasterString::Length() const
{
    const std::size_t size = m_isWide ? m_wide.size() : m_oem.size();
    const std::size_t zero = m_isWide ? m_wide.find(u'\0') : m_oem.find('\0');
    return std::min<std::size_t>({size, zero, 255});
}

// Without project services the kit stays with 8-bit text.
bool IsKitTextWide()
{
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

// Translates the listed codes and passes the others through with their number unchanged, so plain
// ASCII needs no entry. 0x84, for instance, becomes 0xE4.
char16_t OemCharToUnicode(std::uint8_t ch)
{
    switch (ch) {
    case 0x81: return 0xFC;
    case 0x84: return 0xE4;
    case 0x86: return 0xE5;
    case 0x8E: return 0xC4;
    case 0x8F: return 0xC5;
    case 0x94: return 0xF6;
    case 0x99: return 0xD6;
    case 0x9A: return 0xDC;
    case 0xAE: return 0xAB;
    case 0xAF: return 0xBB;
    case 0xD9: return 0x2518;
    default: return ch;
    }
}

KitText TextFromOem(std::string_view oem)
{
    KitText text;
    if (!IsKitTextWide()) {
        text.oem = oem;
        return text;
    }
    text.isWide = true;
    // Wide text is cut to 163 characters; the 8-bit branch above applies no such limit.
    for (char c : oem.substr(0, 163))
        text.wide += OemCharToUnicode(std::uint8_t(c));
    return text;
}

// The context adds to the height alone, with the low byte of each value: font 3 with values 2 and
// 1 has a cell of 8 x 19. An unknown font starts from 1 x 1.
void GetFontCellSize(std::uint8_t font, int& w, int& h)
{
    const FontSpec* spec = Font(font);
    const RasterTextContext& context = GetTextContext();
    w = spec ? spec->w : 1;
    h = (spec ? spec->h : 1) + (context.a & 0xFF) + (context.b & 0xFF);
}

void GetFontGlyphGap(std::uint8_t font, int& gx, int& gy)
{
    const FontSpec* spec = Font(font);
    gx = spec ? spec->gx : 0;
    gy = spec ? spec->gy : 0;
}

void DrawGlyph8(int x, int y, std::uint8_t ch, std::uint8_t font, std::uint8_t bg, std::uint8_t fg)
{
    const FontSpec* spec = Font(font);
    const std::uint8_t* glyph = spec ? Glyph8(*spec, ch) : nullptr;
    // A character without a glyph leaves the cell untouched, its background included.
    // DrawRasterText avoids such holes by filling the background for the whole string.
    if (!glyph)
        return;
    const GlyphSetData& set = GetGlyphSet(spec->set);
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    const int b = GetTextContext().b;
    if (bg != TRANSPARENT_COLOR)
        FillScreenRect(x, y + b / 2, x + w - 1, y + h - b - 1, bg);
    const int y0 = y + Spacing() / 2;
    for (int r = 0; r < set.height; ++r)
        for (int c = 0; c < set.width; ++c) {
            // Glyph bits are aligned to the right of the byte, so in a set 6 pixels wide the left
            // column is bit 5.
            if (!(glyph[r] >> (set.width - 1 - c) & 1))
                continue;
            // Each glyph pixel becomes a block of scaleX x scaleY pixels, 4 x 2 for font 6.
            for (int dy = 0; dy < spec->scaleY; ++dy)
                for (int dx = 0; dx < spec->scaleX; ++dx)
                    PlotPixel(x + spec->scaleX * c + dx, y0 + spec->scaleY * r + dy, fg);
        }
}

// Draws a wide character from its 16 x 16 glyph. The background argument is ignored, so a caller
// that wants one fills it first with FillTextBackground.
void DrawGlyph16(int x, int y, char16_t ch, std::uint8_t font, std::uint8_t, std::uint8_t fg)
{
    if (!Font(font))
        return;
    std::uint8_t glyph[32];
    GetUnicodeGlyph(ch, glyph);
    // Wide glyphs sit one row higher than 8-bit glyphs at the same y; DrawScaledText keeps the
    // same offset.
    const int y0 = y - 1 + Spacing() / 2;
    // The 32 x 32 cell is twice the glyph in both directions, so each pixel becomes a 2 x 2 square
    // and no reduction applies.
    if (font == 6) {
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                if (GlyphRow(glyph, r) & (0x8000 >> c))
                    FillScreenRect(x + 2 * c, y0 + 2 * r, x + 2 * c + 1, y0 + 2 * r + 1, fg);
        return;
    }
    const Reduction reduction = MakeReduction(font);
    for (int r = 0; r < reduction.rows; ++r) {
        std::uint16_t bits = 0;
        for (int row = reduction.rowStart[r]; row < reduction.rowEnd[r]; ++row)
            bits |= GlyphRow(glyph, row);
        for (int c = 0; c < reduction.columns; ++c)
            if (bits & reduction.columnMask[c])
                PlotPixel(x + c, y0 + r, fg);
    }
}

// Covers the cells of count characters with one rectangle, inclusive of its right edge. The
// vertical limits match those DrawGlyph8 uses for a single cell.
void FillTextBackground(int x, int y, std::uint8_t font, int count, std::uint8_t bg)
{
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    const int b = GetTextContext().b;
    FillScreenRect(x, y + b / 2, x + w * count - 1, y + h - b - 1, bg);
}

void DrawRasterText(int x, int y, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg)
{
    const int n = int(text.Length());
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    // The background is laid once for the full length and the glyphs are then drawn transparent,
    // so no character erases its neighbour.
    if (bg != TRANSPARENT_COLOR)
        FillTextBackground(x, y, font, n, bg);
    for (int i = 0; i < n; ++i, x += w) {
        if (text.IsWide())
            DrawGlyph16(x, y, text.At(std::size_t(i)), font, TRANSPARENT_COLOR, fg);
        else
            DrawGlyph8(x, y, std::uint8_t(text.At(std::size_t(i))), font, TRANSPARENT_COLOR, fg);
    }
}

void DrawRasterText8(int x, int y, std::string_view text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg)
{
    DrawRasterText(x, y, RasterString(text), font, bg, fg);
}

// Centres on the visible part by leaving out the last character's gap. Three characters of font 1
// with no added height measure 17 x 7, so a centre of (50, 50) starts the text at (42, 47).
void DrawTextCentered(int x, int y, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg)
{
    int w = 0, h = 0, gx = 0, gy = 0;
    GetFontCellSize(font, w, h);
    GetFontGlyphGap(font, gx, gy);
    const int n = int(text.Length());
    DrawRasterText(x - (n * w - gx) / 2, y - (h - gy) / 2, text, font, bg, fg);
}

void DrawText8Centered(int x, int y, std::string_view text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg)
{
    DrawTextCentered(x, y, RasterString(text), font, bg, fg);
}

void DrawTextCenteredBetween(int x1, int x2, int y, RasterString text, std::uint8_t font, std::uint8_t bg,
                             std::uint8_t fg)
{
    int w = 0, h = 0, gx = 0, gy = 0;
    GetFontCellSize(font, w, h);
    GetFontGlyphGap(font, gx, gy);
    const int n = int(text.Length());
    // Text wider than the range starts at x1 and runs out at the right, which keeps its beginning
    // visible. Five characters of font 1 between 10 and 29 would start at 5 and are moved to 10.
    DrawRasterText(std::max(x1, (x1 + x2) / 2 - (n * w - gx) / 2), y, text, font, bg, fg);
}

void DrawText8CenteredBetween(int x1, int x2, int y, std::string_view text, std::uint8_t font, std::uint8_t bg,
                              std::uint8_t fg)
{
    DrawTextCenteredBetween(x1, x2, y, RasterString(text), font, bg, fg);
}

// Draws the text of a field. A fixed font is centred between x1 and x2 and takes no account of y2,
// style and fieldChars; the scaled font fills the rectangle.
void DrawFieldText(int x1, int y1, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg, int x2,
                   int y2, std::uint8_t style, std::uint8_t fieldChars)
{
    if (font != kScaledFont) {
        DrawTextCenteredBetween(x1, x2, y1, text, font, bg, fg);
        return;
    }
    // Keeps characters at the width they would have in a full field. With 10 field characters, 4
    // in the text and x from 0 to 100, the inset is 30 and the text is stretched over 30 to 70. A
    // text longer than the field gives a negative inset and widens the range. Zero field
    // characters skip this, which also avoids a division by zero.
    if (fieldChars != 0) {
        const int inset = (fieldChars - int(text.Length())) * (x2 - x1) / fieldChars / 2;
        x1 += inset;
        x2 -= inset;
    }
    DrawScaledText(x1, y1, text, kScaledFont, bg, fg, x2, y2, 0, style);
}

namespace {

// A copy of the text drawn beneath the real one, placed by moving the four edges of the rectangle.
struct EffectLayer
{
    int dx1, dy1, dx2, dy2;  // added to x1, y1, x2, y2
    char colour;             // 'S' colour 8, 'L' light, 'D' dark
};

// The layers and the text itself must all shrink the rectangle by reduction in both directions, so
// the copies have equal size and differ only in position. In the third entry, offsets 0 and -2, 2
// and 0, and 1 and -1 each take off 2. The text entry needs no colour, as the text uses the
// caller's.
struct Effect
{
    int reduction;
    EffectLayer layers[3];
    int layerCount;
    EffectLayer text;
};

// Indexed by the effect number minus one. Layers are painted from left to right and the text comes
// last, so the order within an entry decides what stays visible.
const Effect kEffects[8] = {
    {3, {{0, 0, -3, -3, 'S'}}, 1, {3, 3, 0, 0, 0}},
    {3, {{3, 3, 0, 0, 'S'}}, 1, {0, 0, -3, -3, 0}},
    {2, {{0, 0, -2, -2, 'L'}, {2, 2, 0, 0, 'D'}}, 2, {1, 1, -1, -1, 0}},
    {5, {{0, 0, -5, -5, 'S'}, {3, 3, -2, -2, 'L'}, {5, 5, 0, 0, 'D'}}, 3, {4, 4, -1, -1, 0}},
    {5, {{5, 5, 0, 0, 'S'}, {0, 0, -5, -5, 'L'}, {2, 2, -3, -3, 'D'}}, 3, {1, 1, -4, -4, 0}},
    {2, {{0, 0, -2, -2, 'D'}, {2, 2, 0, 0, 'L'}}, 2, {1, 1, -1, -1, 0}},
    {5, {{0, 0, -5, -5, 'S'}, {3, 3, -2, -2, 'D'}, {5, 5, 0, 0, 'L'}}, 3, {4, 4, -1, -1, 0}},
    {5, {{5, 5, 0, 0, 'S'}, {0, 0, -5, -5, 'D'}, {2, 2, -3, -3, 'L'}}, 3, {1, 1, -4, -4, 0}},
};

// Plots the set pixels of one output row, runs of two or more as one line when asked.
void PlotRow(const std::vector<bool>& pixels, int x, int y, std::uint8_t fg, bool asLines)
{
    const int n = int(pixels.size());
    for (int c = 0; c < n;) {
        if (!pixels[std::size_t(c)]) {
            ++c;
            continue;
        }
        // Finds the last set pixel of the run, inclusive, so a single pixel has end equal to c and
        // is plotted alone.
        int end = c;
        while (end + 1 < n && pixels[std::size_t(end + 1)])
            ++end;
        if (asLines && end > c) {
            DrawScreenHLine(x + c, y, x + end, fg);
        } else {
            for (int i = c; i <= end; ++i)
                PlotPixel(x + i, y, fg);
        }
        c = end + 1;
    }
}

} // namespace

// Stretches each character to an equal share of the rectangle; other fonts go to DrawRasterText
// with the rectangle's far edges, spacing and style unused. The steps depend on each other:
// background, then effect layers, then the text rectangle is moved, then the italic room is taken
// off, and only then is the character size worked out.
void DrawScaledText(int x1, int y1, RasterString text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg, int x2,
                    int y2, std::int16_t spacing, std::uint8_t style)
{
    if (font != kScaledFont) {
        DrawRasterText(x1, y1, text, font, bg, fg);
        return;
    }
    // Filled before the length check, so an empty text still clears its field.
    if (bg != TRANSPARENT_COLOR)
        FillScreenRect(x1, y1, x2, y2, bg);
    // The two top bits are flags and the low six hold the effect number: 0xC3 is italic,
    // underlined, effect 3. Numbers above 8 draw plain text.
    const bool italic = style & 0x80;
    const bool underline = style & 0x40;
    const int effect = style & 0x3F;
    const int n = int(text.Length());
    if (n == 0)
        return;
    const Effect* layers = effect >= 1 && effect <= 8 ? &kEffects[effect - 1] : nullptr;
    const int reduction = layers ? layers->reduction : 0;
    const int cellW = int(std::uint8_t((x2 - x1 + 1) / n)) - reduction;
    const int cellH = int(std::uint8_t(y2 - y1 + 1)) - reduction;
    // Picks the largest of three glyph sets that fits the reduced cell: 5 x 5, 6 x 8 or 8 x 16. A
    // cell of 7 x 20 is too narrow for the last and takes the 6 x 8 set.
    const std::uint8_t chosen = cellW < 6 || cellH < 8 ? 0 : cellW < 8 || cellH < 16 ? 1 : 3;
    if (layers) {
        std::uint8_t light = 0, dark = 0;
        GetShadeColors(fg, light, dark);
        for (int i = 0; i < layers->layerCount; ++i) {
            const EffectLayer& l = layers->layers[i];
            const std::uint8_t colour = l.colour == 'S' ? 8 : l.colour == 'L' ? light : dark;
            // The layer keeps the italic and underline bits but loses the effect number, so the
            // recursion stops after one level. Its background is transparent, because a filled one
            // would wipe out the layers already drawn.
            DrawScaledText(x1 + l.dx1, y1 + l.dy1, text, kScaledFont, TRANSPARENT_COLOR, colour, x2 + l.dx2, y2 + l.dy2,
                           spacing, std::uint8_t(style & 0xC0));
        }
        // The text takes its own place inside the rectangle after the layers are done, since their
        // offsets count from the original edges.
        x1 += layers->text.dx1;
        y1 += layers->text.dy1;
        x2 += layers->text.dx2;
        y2 += layers->text.dy2;
    }
    const FontSpec& spec = kFonts[chosen];
    const int gw = text.IsWide() ? 16 : spec.w;
    const int gh = text.IsWide() ? 16 : spec.h;
    // Reserves room at the right for the slant, half the height. For a height of 16 the top row is
    // shifted by 8 pixels and the bottom row by 0.
    if (italic)
        x2 -= (y2 - y1 + 1) / 2;
    // A right or bottom edge of 0 means no box, and characters then keep the glyph's own size.
    const bool boxed = x2 != 0 && y2 != 0;
    const int tH = boxed ? y2 - y1 + 1 : gh;
    // The division drops the remainder, so up to n - 1 columns stay free at the right.
    const int tW = boxed ? (x2 - x1 + 1) / n : gw;
    // A box narrower than its number of characters ends here; the sampling below divides by both
    // sizes.
    if (tW <= 0 || tH <= 0)
        return;
    const int factorW = std::min(tW / gw, 5);
    const int factorH = std::min(tH / gh, 5);
    // Runs are used for 8-bit glyphs enlarged at least threefold in one direction and not reduced
    // in the other.
    const bool asLines = !text.IsWide() && factorW >= 1 && factorH >= 1 && (factorW > 2 || factorH > 2);
    const GlyphSetData& set = GetGlyphSet(spec.set);
    // The mask of the leftmost column for glyphs 5, 6 or 8 columns wide.
    const int leftBit = chosen == 0 ? 0x10 : chosen == 1 ? 0x20 : 0x80;
    std::vector<bool> pixels(std::size_t(tW), false);
    for (int i = 0; i < n; ++i) {
        const char16_t ch = text.At(std::size_t(i));
        std::uint8_t wideGlyph[32];
        const std::uint8_t* glyph = nullptr;
        if (text.IsWide()) {
            GetUnicodeGlyph(ch, wideGlyph);
            glyph = wideGlyph;
        } else
            glyph = Glyph8(spec, std::uint8_t(ch));
        // A missing glyph skips its rows, but the underline and the advance below still happen, so
        // the following characters keep their places.
        for (int r = 0; glyph && r < tH; ++r) {
            const int shift = italic ? (tH - r) / 2 : 0;
            std::fill(pixels.begin(), pixels.end(), false);
            if (text.IsWide()) {
                std::uint16_t bits = 0;
                // Below 16 rows the source rows are merged, so thin strokes survive: at height 10,
                // output row 1 combines glyph rows 1 and 2. From 16 rows up each output row reads
                // one glyph row, which then repeats.
                const int from = r * 16 / tH;
                const int to = tH < 16 ? (r + 1) * 16 / tH : from + 1;
                for (int row = from; row < to; ++row)
                    bits |= GlyphRow(glyph, row);
                for (int c = 0; c < tW; ++c) {
                    // Columns follow the same rule as rows.
                    const int start = c * 16 / tW;
                    const int end = tW < 16 ? (c + 1) * 16 / tW : start + 1;
                    for (int bit = start; bit < end; ++bit)
                        pixels[std::size_t(c)] = pixels[std::size_t(c)] || (bits & (0x8000 >> bit));
                }
                PlotRow(pixels, x1 + shift, y1 + r - 1, fg, false);
            } else {
                // 8-bit glyphs are sampled, not merged: at height 40 with a 16-row glyph, output
                // rows 0 to 2 read row 0 and row 3 reads row 1. The height test below keeps the
                // index inside the glyph.
                const int row = r * gh / tH;
                for (int c = 0; c < tW; ++c) {
                    const int column = c * gw / tW;
                    pixels[std::size_t(c)] = row < set.height && (glyph[row] & (leftBit >> column));
                }
                PlotRow(pixels, x1 + shift, y1 + r, fg, asLines);
            }
        }
        if (underline && boxed) {
            // The underline grows with the text and leaves the last row free. At height 40 with a
            // 16-row glyph it is 2 rows, at 37 and 38 below y1. Text reduced below the glyph's
            // height gets none. Each piece also spans the spacing, so the pieces join into one
            // line.
            const int k = tH / gh;
            for (int j = 0; j < k; ++j) {
                const int y = y1 + tH - k - 1 + j;
                DrawRasterLine(std::int16_t(x1), std::int16_t(y), std::int16_t(x1 + spacing + tW - 1), std::int16_t(y), fg);
            }
        }
        x1 += tW + spacing;
    }
}

namespace {

// The text cell of a font in the current text context.
TextCell ContextCell(std::uint8_t font)
{
    TextCell cell;
    GetFontCellSize(font, cell.w, cell.h);
    GetFontGlyphGap(font, cell.gx, cell.gy);
    return cell;
}

// The 32 x 32 font.
constexpr int kLargestFont = 6;

} // namespace

// Passes the context's cell on, so the layout uses the same cell size as DrawRasterText.
void GetTextRect(int& x, int& y, int& right, int& bottom, std::uint8_t font, int columns, int rows, bool framed)
{
    LayOutTextRect(ContextCell(font), font, kLargestFont, x, y, right, bottom, columns, rows, framed);
}

void GetTextBoxRect(int& x, int& y, int& right, int& bottom, std::uint8_t font, int columns, int rows, bool framed)
{
    LayOutTextBoxRect(ContextCell(font), font, kLargestFont, x, y, right, bottom, columns, rows, framed);
}

namespace {

// Positions are 16-bit values.
int Offset(double i, double step)
{
    // Rounds to the nearest pixel: 3 steps of 12.5 give 38. The range test precedes the integer
    // conversion, which is undefined for values that do not fit; those and non-finite ones give 0.
    const double offset = std::trunc(i * step + 0.5);
    return std::isfinite(offset) && std::fabs(offset) < 1e15 ? int(std::int16_t(std::int64_t(offset))) : 0;
}

// The most ticks a scale draws: positions are 16-bit, so more could never be told apart.
constexpr double kMaxTicks = 32767;

// Whether ticks can be counted: an empty range (count 0) has no pixel step, and a countless or
// negative one draws nothing either.
bool CanCount(double count)
{
    return count > 0 && count <= kMaxTicks;
}

// The geometry of one scale. Orientation 0 counts up from y2 and 1 down from y1; 3 counts left
// from x2, while 2 and 4 count right from x1. A vertical scale has its ticks right of x2 when side
// is set, else left of x1. A horizontal one has them above y1, or below it for orientation 4.
struct ScaleFrame
{
    int x1, y1, x2, y2;
    int orientation, side;
    int length;

    bool Vertical() const { return orientation <= 1; }
    // The position along the scale of a tick at offset d; the last tick at the far end exactly.
    int Position(int d, bool last) const
    {
        switch (orientation) {
        case 0: return last ? y1 : y2 - d;
        case 1: return last ? y2 : y1 + d;
        case 3: return last ? x1 : x2 - d;
        default: return last ? x2 : x1 + d;
        }
    }
    // A tick of a length of pixels at a position, from the scale's line outwards.
    void Tick(int pos, int pixels, ScalePlot plot, std::uint8_t colour) const
    {
        for (int k = 1; k <= pixels; ++k) {
            if (Vertical())
                plot(side ? x2 + k : x1 - k, pos, colour);
            else
                plot(pos, orientation == 4 ? y1 + k : y1 - k, colour);
        }
    }
};

} // namespace

// Draws the minor ticks, then the longer major ticks over them, and reports each major position to
// labels. An orientation above 4 draws nothing, and a step of 0 leaves out its kind of tick. The
// value range and the steps are used as quotients, so a negative step works with a maximum below
// the minimum.
void WalkScale(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep,
               std::uint8_t orientation, std::uint8_t side, bool skipFirst, ScalePlot plot, std::uint8_t colour,
               ScaleLabels& labels, bool lastDivisionAtEnd)
{
    if (orientation > 4)
        return;
    const ScaleFrame frame{x1, y1, x2, y2, orientation, side, orientation <= 1 ? y2 - y1 : x2 - x1};
    const double range = double(max) - double(min);
    const bool bothSteps = minorStep != 0 && majorStep != 0;
    // When the major step is an exact multiple of the minor one, major ticks are placed by the
    // minor pixel step. With steps 20 and 5, major tick 1 uses the same product as minor tick 4
    // and lands on the same pixel.
    const double ratio = bothSteps ? std::trunc(double(majorStep) / minorStep) : 0;
    const bool aligned = bothSteps && ratio * double(minorStep) == double(majorStep);
    double minorPixels = 0;
    if (minorStep != 0) {
        const double count = range / minorStep;
        minorPixels = frame.length / count;
        // The index equals count only when the step divides the range evenly, and that tick goes
        // exactly to the far end. A range of 10 with step 3 gives 3.33, so ticks 0 to 3 are drawn
        // and none is moved to the end.
        for (double i = 0; CanCount(count) && i <= count; ++i)
            frame.Tick(frame.Position(Offset(i, minorPixels), i == count), 2, plot, colour);
    }
    if (majorStep == 0)
        return;
    const double count = range / majorStep;
    const double pixels = frame.length / count;
    // skipFirst leaves out both the major tick and the label at the minimum; a minor tick there
    // remains.
    for (double i = skipFirst ? 1 : 0; CanCount(count) && i <= count; ++i) {
        const int pos = frame.Position(aligned ? Offset(i * ratio, minorPixels) : Offset(i, pixels),
                                       lastDivisionAtEnd && i == count);
        frame.Tick(pos, 3, plot, colour);
        labels.Label(pos, i);
    }
}

// Draws the scale onto the canvas and returns the length in characters of its longest label, or 0
// when no label was drawn.
int DrawScale(int x1, int y1, int x2, int y2, float min, float max, float minorStep, float majorStep,
              std::uint8_t orientation, std::uint8_t side, bool skipFirst, std::uint8_t font, std::uint8_t colour)
{
    struct Labels : ScaleLabels
    {
        int x1, y1, x2, orientation, side;
        float min, majorStep;
        std::uint8_t font, colour;
        int longest = 0;

        void Label(int pos, double i) override
        {
            int w = 0, h = 0;
            GetFontCellSize(font, w, h);
            const bool vertical = orientation <= 1;
            double value = i * double(majorStep) + double(min);
            // Rounding can leave a tiny rest where the scale crosses zero. With a minimum of -0.3
            // and a step of 0.1, tick 3 would be labelled -7.45058e-09; comparing in float
            // precision recognises the zero.
            if (vertical && float(i * majorStep) == -min)
                value = 0;
            const std::string label = FormatG(float(value));
            const int n = int(label.size());
            longest = std::max(longest, n);
            const bool small = font <= 1;
            // Fonts 0 and 1 keep 8-bit glyphs even when the kit's text is wide.
            const KitText shown = small ? KitText{label, {}, false} : TextFromOem(label);
            if (vertical) {
                const int top = pos - h / 2 + 1;
                // Major ticks take the three pixels next to the line. On both sides one free
                // column follows, and then the label begins or ends.
                const int x = side ? x2 + 5 : x1 - n * w - 4;
                DrawRasterText(x, top, shown.View(), font, TRANSPARENT_COLOR, colour);
            } else {
                const int y = orientation == 4 ? y1 + h / 2 + 5 : y1 - h / 2 - 5;
                DrawTextCentered(pos, y, shown.View(), font, TRANSPARENT_COLOR, colour);
            }
        }
    } labels;
    labels.x1 = x1;
    labels.y1 = y1;
    labels.x2 = x2;
    labels.orientation = orientation;
    labels.side = side;
    labels.min = min;
    labels.majorStep = majorStep;
    labels.font = font;
    labels.colour = colour;
    WalkScale(x1, y1, x2, y2, min, max, minorStep, majorStep, orientation, side, skipFirst, PlotPixel, colour, labels, false);
    return labels.longest;
}

// Estimates the longest label from five values instead of walking the scale. For 0 to 1 with step
// 0.25 the texts 0.25 and 0.75 give 4.
int GetScaleLabelWidth(float min, float max, float step)
{
    const int maxLength = int(FormatG(max).size());
    const int minLength = int(FormatG(min).size());
    int stepLength = int(FormatG(step).size());
    // Labels below zero can be a minus sign longer than the step: from -1 with step 0.5 there is
    // -0.5, of 4 characters.
    if (min < 0 && minLength <= stepLength)
        ++stepLength;
    return std::max({maxLength, minLength, stepLength, int(FormatG(max - step).size()), int(FormatG(min + step).size())});
}

std::string FormatG(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::string FormatUnsigned16(std::uint16_t value)
{
    return std::to_string(value);
}

// Uses the low 16 bits of the value, so -1 reads as 65535 when unsigned. Text shorter than width
// is filled at the left, and longer text keeps its first width characters: 12345 in width 3 gives
// 123. A width of 0 or less gives an empty string.
std::string FormatPaddedNumber(std::int32_t value, int width, bool isUnsigned, char fill)
{
    const std::string digits = isUnsigned ? FormatUnsigned16(std::uint16_t(value)) : std::to_string(std::int16_t(value));
    if (width <= 0)
        return {};
    if (int(digits.size()) >= width)
        return digits.substr(0, std::size_t(width));
    return std::string(std::size_t(width) - digits.size(), fill) + digits;
}
