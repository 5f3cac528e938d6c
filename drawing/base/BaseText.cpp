/*
 * Draws text and straight scales pixel by pixel through PlotPixelFg. A font index picks a row of
 * kFonts, which gives the glyph set, the enlargement and the cell; the code page kept in
 * CodePageIndex picks the glyphs within that set, so it has to be selected before the text it
 * should affect. The centred forms work out a top-left corner and pass on to MonoDrawText, which
 * steps by the cell and leaves the pixels to MonoDrawChar. Both scale functions run the same
 * WalkScale, in 64-bit whole numbers or in single precision, and ScaleWalk turns its offsets into
 * marks and labels.
 */
#include "drawing/base/BaseText.h"

#include "drawing/base/BaseKit.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterText.h"
#include "raster/fonts/GlyphSets.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A font index: the glyph set, how large a glyph pixel is drawn, the cell and the gap.
struct MonoFont
{
    GlyphSetId set;
    int first;  // the lowest character with a glyph
    int sx, sy;
    int w, h;
    int gx, gy;
};

// In the 8 x 8 rows the cell is 8 times the enlargement, so w and h must change together with sx
// and sy. The gap is listed apart from it: the last row has 4 columns but 2 rows.
constexpr MonoFont kFonts[] = {
    {kGlyphSet4x5, 32, 1, 1, 5, 5, 0, 0},   {kGlyphSet8x8, 30, 1, 1, 8, 8, 1, 1},
    {kGlyphSet8x8, 30, 1, 2, 8, 16, 1, 2},  {kGlyphSet8x8, 30, 2, 1, 16, 8, 2, 1},
    {kGlyphSet8x8, 30, 2, 2, 16, 16, 2, 2}, {kGlyphSet8x8, 30, 4, 4, 32, 32, 4, 2},
};

// Null for an index outside the table; the callers turn that into a 0 x 0 cell or draw nothing.
const MonoFont* FontOf(int font)
{
    return font >= 0 && font < int(std::size(kFonts)) ? &kFonts[font] : nullptr;
}

// One index shared by all fonts, code page 850 until MonoSelectCodePage writes through the
// reference.
int& CodePageIndex()
{
    static int index = GlyphCodePageIndex(850);
    return index;
}

// Drawing and centring both cut the text here, so an overlong text is centred on the part that is
// drawn.
std::string_view Shown(std::string_view text)
{
    return text.substr(0, std::min(text.size(), kMonoTextMax));
}

// The drawing of one scale: where its marks lie and how its labels are written.
struct ScaleWalk
{
    const MonoScaleArgs& at;
    int length;

    bool Vertical() const { return at.orientation <= 1; }

    // Turns a distance from the scale's minimum into a y for vertical scales and an x for the
    // others.
    int Position(int d) const
    {
        switch (at.orientation) {
        case 0: return at.y2 - d;
        case 1: return at.y1 + d;
        case 3: return at.x2 - d;
        default: return at.x1 + d;
        }
    }

    // pixels 2 (minor) or 3 (major) from the scale's line outwards.
    void Mark(int pos, int pixels) const
    {
        // Starting at 1 leaves the pixel of the line itself alone.
        for (int k = 1; k <= pixels; ++k) {
            if (Vertical())
                PlotPixelFg(at.side ? at.x2 + k : at.x1 - k, pos);
            else
                PlotPixelFg(pos, at.orientation == 4 ? at.y1 + k : at.y1 - k);
        }
    }

    void Label(int pos, const std::string& label) const
    {
        int w = 0, h = 0;
        MonoGetCharCell(at.font, w, h);
        // Left of the line the label is right-aligned: 3 characters in 5 pixel cells start at x1 -
        // 19 and their cells end 4 pixels short of x1.
        if (Vertical())
            MonoDrawText(at.side ? at.x2 + 5 : at.x1 - int(label.size()) * w - 4, pos - 2, label, at.font);
        else
            MonoDrawTextCentred(pos, at.orientation == 4 ? at.y1 + h / 2 + 5 : at.y1 - h / 2 - 5, label, at.font);
    }
};

// Positions are 16-bit on the terminal: more marks could never be told apart.
constexpr double kMostMarks = 32767;

// The offset of mark i of count over the length; a mark at the count's exact end lies at the far end
// when atEnd is set. A count of 0 (a step larger than the span) has only its first mark, at 0.
int MarkOffset(double i, double count, int length, bool atEnd)
{
    // A count of 0 has to be caught before the division, since 0 / 0 has no whole-number value.
    if (count == 0 || (atEnd && i == count))
        return count == 0 ? 0 : length;
    return int(std::floor(i * length / count));
}

template <class Value, class Text>
int WalkScale(const MonoScaleArgs& at, Value min, Value max, Value minor, Value major, bool atEnd, Text text)
{
    if (at.orientation < 0 || at.orientation > 4)
        return 0;
    const ScaleWalk walk{at, at.orientation <= 1 ? at.y2 - at.y1 : at.x2 - at.x1};
    const Value span = max - min;
    if (minor != 0) {
        const double count = double(span / minor);
        // The limit is tested before the first mark, so a step that gives too many marks draws
        // none of them. A negative or not-a-number count also ends the loop at once.
        for (double i = 0; count <= kMostMarks && i <= count; ++i)
            walk.Mark(walk.Position(MarkOffset(i, count, walk.length, atEnd)), 2);
    }
    if (major == 0)
        return 0;
    const double count = double(span / major);
    int longest = 0;
    // The value and the index must skip together, or the labels would shift against their marks.
    // Skipping drops the major mark at the minimum as well as its label.
    Value value = at.skipFirst ? min + major : min;
    for (double i = at.skipFirst ? 1 : 0; count <= kMostMarks && i <= count; ++i, value += major) {
        const int pos = walk.Position(MarkOffset(i, count, walk.length, atEnd));
        walk.Mark(pos, 3);
        const std::string label = text(value);
        longest = std::max(longest, int(label.size()));
        walk.Label(pos, label);
    }
    return longest;
}

} // namespace

void MonoGetCharCell(int font, int& w, int& h)
{
    const MonoFont* f = FontOf(font);
    w = f ? f->w : 0;
    h = f ? f->h : 0;
}

void MonoGetCharGap(int font, int& gx, int& gy)
{
    const MonoFont* f = FontOf(font);
    gx = f ? f->gx : 0;
    gy = f ? f->gy : 0;
}

void MonoSelectCodePage(int codePage)
{
    CodePageIndex() = GlyphCodePageIndex(codePage == 850 ? 850 : 437);
}

int GetMonoCodePage()
{
    return kGlyphCodePages[CodePageIndex()];
}

void MonoDrawChar(int x, int y, std::uint8_t ch, int font)
{
    const MonoFont* f = FontOf(font);
    if (!f || ch < f->first || ch == 255)
        return;
    const std::uint8_t* rows = GetSetGlyph(f->set, CodePageIndex(), ch);
    if (!rows)
        return;
    const GlyphSetData& set = GetGlyphSet(f->set);
    for (int row = 0; row < set.height; ++row)
        for (int column = 0; column < set.width; ++column) {
            // The leftmost column is the highest bit of the set's width: bit 7 for column 0 of 8.
            if (!((rows[row] >> (set.width - 1 - column)) & 1))
                continue;
            // A set bit becomes a block of sx by sy pixels; clear bits leave the background as it
            // is.
            for (int dy = 0; dy < f->sy; ++dy)
                for (int dx = 0; dx < f->sx; ++dx)
                    PlotPixelFg(x + column * f->sx + dx, y + row * f->sy + dy);
        }
}

void MonoDrawText(int x, int y, std::string_view text, int font)
{
    int w = 0, h = 0;
    MonoGetCharCell(font, w, h);
    for (char ch : Shown(text)) {
        MonoDrawChar(x, y, std::uint8_t(ch), font);
        x += w;
    }
}

void MonoDrawTextCentred(int x, int y, std::string_view text, int font)
{
    int w = 0, h = 0, gx = 0, gy = 0;
    MonoGetCharCell(font, w, h);
    MonoGetCharGap(font, gx, gy);
    const int n = int(Shown(text).size());
    // The last character's gap does not count: 3 characters in font 1 are 3 * 8 - 1 = 23 pixels
    // wide and start 11 left of x.
    MonoDrawText(x - (n * w - gx) / 2, y - (h - gy) / 2, text, font);
}

void MonoDrawTextCentredOnX(int x, int y, std::string_view text, int font)
{
    int w = 0, h = 0, gx = 0, gy = 0;
    MonoGetCharCell(font, w, h);
    MonoGetCharGap(font, gx, gy);
    const int n = int(Shown(text).size());
    MonoDrawText(x - (n * w - gx) / 2, y, text, font);
}

int MonoDrawScale(const MonoScaleArgs& at, std::int32_t min, std::int32_t max, std::int32_t minor, std::int32_t major)
{
    // The span of two 32-bit limits can need 33 bits, hence the 64-bit walk. The labelled values
    // stay between min and max, so they fit when narrowed again.
    return WalkScale<std::int64_t>(at, min, max, minor, major, false,
                                   [](std::int64_t value) { return std::to_string(std::int32_t(value)); });
}

int MonoDrawScaleG(const MonoScaleArgs& at, float min, float max, float minor, float major)
{
    // WalkScale would accept orientation 4, so it is turned away here.
    if (at.orientation == 4)
        return 0;
    return WalkScale<float>(at, min, max, minor, major, true, [](float value) { return FormatG(value); });
}
