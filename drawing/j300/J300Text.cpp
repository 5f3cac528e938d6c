/*
 * Draws 8-bit and 16-bit text in the terminal's fixed cell sizes or stretched to a box.
 * DrawTextField sits at the top: it settles the frame and inner box, cuts and pads the text, then
 * hands it to DrawTextInBox or DrawTerminalScaledText. Fonts without the resizable bit fall
 * through to DrawTerminalText, which draws character by character from glyph sets or reduced 16 x
 * 16 glyphs. The low bits of the font code select the cell, the others inverse, background and
 * scaling. The raster code page and pixel mode are shared state that must be set before drawing.
 */
#include "drawing/j300/J300Text.h"

#include "drawing/j300/J300Kit.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/TextCells.h"
#include "raster/fonts/GlyphSets.h"
#include "raster/fonts/UnicodeGlyphs.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

struct CellGlyphs
{
    GlyphSetId set;
    int scaleX, scaleY;  // pixels per glyph pixel
};

// Indexed by the size bits of the font code. The last entry enlarges an 8 x 16 glyph four times
// across and twice down, to 32 x 32, the size that DrawTerminalChar16 reaches by doubling a 16 x
// 16 glyph.
constexpr std::array<CellGlyphs, 8> kCellGlyphs = {{{kGlyphSet4x5, 1, 1},
                                                    {kGlyphSet6x8, 1, 1},
                                                    {kGlyphSet8x8, 1, 1},
                                                    {kGlyphSet8x16, 1, 1},
                                                    {kGlyphSet8x8, 2, 1},
                                                    {kGlyphSet6x8, 2, 2},
                                                    {kGlyphSet8x16, 2, 1},
                                                    {kGlyphSet8x16, 4, 2}}};

// How a 16 x 16 glyph is brought to each cell: the source rows OR-ed into each target row (first
// row of each group, the last group ending at 16) and the source columns OR-ed into each target
// column (a mask of the 16-bit row, leftmost the highest bit).
struct Reduction
{
    // Sixteen groups need seventeen boundaries, since each group ends where the next begins.
    std::array<std::uint8_t, 17> rowStart;
    int rows;
    std::array<std::uint16_t, 16> columns;
    int columnCount;
};

// Fills in only the row half of a reduction. Step 2 gives 8 rows starting at 0, 2, 4 and so on;
// the loop runs one further to write the closing 16.
constexpr Reduction MakeRows(Reduction r, int step)
{
    r.rows = 16 / step;
    for (int i = 0; i <= r.rows; ++i)
        r.rowStart[std::size_t(i)] = std::uint8_t(i * step);
    return r;
}

// The column counterpart: step 2 gives 8 masks of two neighbouring bits, 0xC000, 0x3000 and so on,
// and step 1 a single bit per column.
constexpr Reduction MakeColumns(Reduction r, int step)
{
    r.columnCount = 16 / step;
    for (int i = 0; i < r.columnCount; ++i)
        r.columns[std::size_t(i)] = std::uint16_t(((1u << step) - 1) << (16 - step - i * step));
    return r;
}

// 16 rows do not divide by 5, so the last target row gathers four source rows and the others
// three.
constexpr Reduction kFiveByFive{{0, 3, 6, 9, 12, 16}, 5, {0xE000, 0x1C00, 0x0280, 0x0070, 0x000F}, 5};
// The six masks take 3, 2, 3, 2, 3 and 3 source columns, which together make up the 16.
constexpr Reduction kSixByEight = MakeRows(Reduction{{}, 0, {0xE000, 0x1800, 0x0700, 0x00C0, 0x0038, 0x0007}, 6}, 2);
// Twelve columns from 16: the masks take 1, 2, 1 source columns four times over, while the rows
// are copied one to one.
constexpr Reduction kTwelveBySixteen = MakeRows(
    Reduction{{}, 0, {0x8000, 0x6000, 0x1000, 0x0800, 0x0600, 0x0100, 0x0080, 0x0060, 0x0010, 0x0008, 0x0006, 0x0001},
              12},
    1);

// The target sizes match the scaled glyphs of kCellGlyphs for the same index, for example 16 x 8
// for 4 and 12 x 16 for 5. Index 7 does not reach this function, as DrawTerminalChar16 handles it
// before.
Reduction ReductionOf(int index)
{
    switch (index) {
    case 0: return kFiveByFive;
    case 1: return kSixByEight;
    case 2: return MakeColumns(MakeRows({}, 2), 2);
    case 3: return MakeColumns(MakeRows({}, 1), 2);
    case 4: return MakeColumns(MakeRows({}, 2), 1);
    case 5: return kTwelveBySixteen;
    default: return MakeColumns(MakeRows({}, 1), 1);
    }
}

// The upper tables in the order they follow each other in the terminal's glyph memory.
constexpr int kTableOrder[5] = {850, 852, 437, 866, 869};

// The glyph of an 8-bit code; code 0xFF reads past its table into the next one's first glyph.
const std::uint8_t* TerminalGlyph(GlyphSetId set, std::uint8_t code)
{
    const int codePage = GetRasterCodePage();
    if (code != 0xFF)
        return GetSetGlyph(set, GlyphCodePageIndex(codePage), code);
    const int* at = std::find(std::begin(kTableOrder), std::end(kTableOrder), codePage);
    // The last table has no successor and an unlisted code page no place in the order, so code
    // 0xFF has no glyph there. Callers must expect null.
    if (at == std::end(kTableOrder) || at + 1 == std::end(kTableOrder))
        return nullptr;
    // Under code page 850 this is the glyph of 0x80 from table 852.
    return GetSetGlyph(set, GlyphCodePageIndex(at[1]), 0x80);
}

struct Cell
{
    int w = 1, h = 1, gx = 0, gy = 0;
};

Cell CellOf(std::uint8_t font)
{
    Cell cell;
    const int index = font & kFontSizeBits;
    GetCharCellSize(index, cell.w, cell.h);
    GetCharCellMargin(index, cell.gx, cell.gy);
    return cell;
}

// The PixelMode of a character's bits 6 and 7, and its background box: erased in mode 1, else
// filled.
std::uint8_t CharPixelMode(std::uint8_t font)
{
    // Inverse with background plots the glyph in mode 0 over the box that CharBackground fills;
    // inverse alone uses mode 2 and gets no box.
    if (font & kFontInverse)
        return (font & kFontBackground) ? 0 : 2;
    return GetPixelMode();
}

// Looks at the pixel mode in force, so the caller must have set the character's mode already.
void CharBackground(std::uint8_t font, int x1, int y1, int x2, int y2)
{
    if (!(font & kFontBackground))
        return;
    if (GetPixelMode() == 1)
        EraseScreenRect(x1, y1, x2, y2);
    else
        FillPatternRect(x1, y1, x2, y2, false);
}

void PlotBlock(int x, int y, int w, int h)
{
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            PlotPixelMode(x + dx, y + dy, 1);
}

// Each row is two bytes, the high one first, so the leftmost pixel is bit 15.
std::uint16_t UnicodeRow(const std::uint8_t* glyph, int row)
{
    return std::uint16_t(glyph[row * 2] << 8 | glyph[row * 2 + 1]);
}

// Brings edited characters back into the form of the text they came from, since the form decides
// which glyphs are used. The narrowing to char loses nothing for characters that came from an
// 8-bit text.
KitText SameForm(const RasterString& like, std::u16string text)
{
    KitText out;
    out.isWide = like.IsWide();
    if (out.isWide) {
        out.wide = std::move(text);
    } else {
        for (char16_t ch : text)
            out.oem += char(ch);
    }
    return out;
}

// Widens either form to 16 bits, so that cutting and padding need to be written only once.
std::u16string Characters(const RasterString& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.Length(); ++i)
        out += text.At(i);
    return out;
}

// The source of the resizable font: a glyph set's cell, the bit of its leftmost column, and its
// glyph rows; or the 16 x 16 Unicode glyph.
struct ScaledSource
{
    // The defaults describe the 16 x 16 Unicode glyph, for which only the unicode flag has to be
    // set; set is not used then.
    GlyphSetId set = kGlyphSet8x16;
    int cw = 16, ch = 16;
    int leftBit = 15;
    bool unicode = false;
};

} // namespace

void SelectCodePageFont(int codePage)
{
    SelectRasterCodePage(codePage);
}

void DrawTerminalChar8(int x, int y, std::uint8_t code, std::uint8_t font)
{
    const int index = font & kFontSizeBits;
    // The size table has eight entries, so a larger index draws nothing.
    if (index > 7)
        return;
    const CellGlyphs& glyphs = kCellGlyphs[std::size_t(index)];
    const Cell cell = CellOf(font);
    // Must come before CharBackground, which chooses between erasing and filling by this mode.
    ScopedPixelMode mode(CharPixelMode(font));
    CharBackground(font, x, y, x + cell.w - 1, y + cell.h - 1);
    const std::uint8_t* glyph = TerminalGlyph(glyphs.set, code);
    // A code without a glyph still leaves its background box.
    if (!glyph)
        return;
    // Glyph rows are aligned to the low bits: the leftmost pixel of a 6-wide set is bit 5, that of
    // an 8-wide set bit 7.
    const GlyphSetData& set = GetGlyphSet(glyphs.set);
    for (int r = 0; r < set.height; ++r)
        for (int c = 0; c < set.width; ++c)
            if (glyph[r] >> (set.width - 1 - c) & 1)
                PlotBlock(x + c * glyphs.scaleX, y + r * glyphs.scaleY, glyphs.scaleX, glyphs.scaleY);
}

void DrawTerminalChar16(int x, int y, char16_t ch, std::uint8_t font)
{
    const int index = font & kFontSizeBits;
    if (index > 7)
        return;
    const Cell cell = CellOf(font);
    ScopedPixelMode mode(CharPixelMode(font));
    // The box starts one row above y, in line with the glyph, which is plotted from y - 1 as well.
    CharBackground(font, x, y - 1, x + cell.w - 1, y + cell.h - 2);
    std::uint8_t glyph[32];
    GetUnicodeGlyph(ch, glyph);
    // The largest cell doubles the glyph in both directions instead of reducing it.
    if (index == 7) {
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                if (UnicodeRow(glyph, r) & (0x8000 >> c))
                    PlotBlock(x + 2 * c, y - 1 + 2 * r, 2, 2);
        return;
    }
    const Reduction reduction = ReductionOf(index);
    for (int r = 0; r < reduction.rows; ++r) {
        std::uint16_t bits = 0;
        // Source rows are OR-ed rather than skipped, so a stroke one pixel thick survives the
        // reduction. The column masks below work the same way.
        for (int row = reduction.rowStart[std::size_t(r)]; row < reduction.rowStart[std::size_t(r) + 1]; ++row)
            bits |= UnicodeRow(glyph, row);
        for (int c = 0; c < reduction.columnCount; ++c)
            if (bits & reduction.columns[std::size_t(c)])
                PlotPixelMode(x + c, y - 1 + r, 1);
    }
}

void DrawTerminalText(int x, int y, RasterString text, std::uint8_t font)
{
    const int n = int(text.Length());
    if (n == 0)
        return;
    const Cell cell = CellOf(font);
    std::uint8_t mode = GetPixelMode();
    // The box is drawn once for the whole string and the glyphs then go over it in mode 0, leaving
    // them blank in a solid bar. Inverse takes precedence over the background bit here.
    if (font & kFontInverse) {
        FillPatternRect(x, y, x + n * cell.w - 1, y + cell.h - 1, false);
        mode = 0;
    } else if (font & kFontBackground) {
        EraseScreenRect(x, y, x + n * cell.w - 1, y + cell.h - 1);
    }
    ScopedPixelMode glyphMode(mode);
    // With both flags removed, the character functions keep the mode set above and draw no boxes
    // of their own, which would overwrite the string's.
    const std::uint8_t plain = font & ~(kFontInverse | kFontBackground);
    for (int i = 0; i < n; ++i, x += cell.w) {
        if (text.IsWide())
            DrawTerminalChar16(x, y, text.At(std::size_t(i)), plain);
        else
            DrawTerminalChar8(x, y, std::uint8_t(text.At(std::size_t(i))), plain);
    }
}

void DrawTerminalText8(int x, int y, std::string_view text, std::uint8_t font)
{
    DrawTerminalText(x, y, RasterString(text), font);
}

void DrawTextCentred(int cx, int cy, RasterString text, std::uint8_t font)
{
    const Cell cell = CellOf(font);
    // The margin after the last character is left out, so the visible part is centred: 5
    // characters of 8 pixels with a margin of 1 count as 39. The maximum with 0 covers an empty
    // text.
    const int width = std::max(0, int(text.Length()) * cell.w - cell.gx);
    const int height = std::max(0, cell.h - cell.gy);
    DrawTerminalText(cx - width / 2, cy - height / 2, text, font);
}

void DrawText8Centred(int cx, int cy, std::string_view text, std::uint8_t font)
{
    DrawTextCentred(cx, cy, RasterString(text), font);
}

void DrawTextCentredInSpan(int x1, int x2, int y, RasterString text, std::uint8_t font)
{
    const Cell cell = CellOf(font);
    const int width = std::max(0, int(text.Length()) * cell.w - cell.gx);
    // A text wider than the span starts at x1 and runs over on the right.
    DrawTerminalText(std::max(x1, (x1 + x2) / 2 - width / 2), y, text, font);
}

void DrawTextCentredOnX(int cx, int y, RasterString text, std::uint8_t font)
{
    const Cell cell = CellOf(font);
    // Centres whole cells with their margin, unlike DrawTextCentred.
    DrawTerminalText(cx - int(text.Length()) * cell.w / 2, y, text, font);
}

void DrawTerminalScaledText(int x1, int y1, RasterString text, std::uint8_t font, int x2, int y2, int gap,
                            std::uint8_t style)
{
    if (!(font & kFontResizable)) {
        DrawTerminalText(x1, y1, text, font);
        return;
    }
    const int n = int(text.Length());
    if (n == 0)
        return;
    ScopedPixelMode mode(CharPixelMode(font));
    // Covers the whole box, so it has to come before the italic case moves x2.
    CharBackground(font, x1, y1, x2, y2);

    // Height and width per character are kept to 8 bits, so a height of 300 counts as 44. They
    // choose the glyph set: 10 characters in a box of 80 by 16 get 8 x 16 each and thus the
    // largest set.
    const int h0 = std::uint8_t(y2 - y1 + 1);
    const int w0 = std::uint8_t((x2 - x1 + 1) / n);
    ScaledSource source;
    if (text.IsWide())
        source.unicode = true;
    else if (w0 < 6 || h0 < 8)
        source = {kGlyphSet4x5, 5, 5, 4, false};
    else if (w0 < 8 || h0 < 16)
        source = {kGlyphSet6x8, 6, 8, 5, false};
    else
        source = {kGlyphSet8x16, 8, 16, 7, false};

    const bool italic = style & kTextItalic;
    // The slant shifts the top row right by about half the height, so the characters are made
    // narrower to keep that row inside the box. A height of 16 costs 8 pixels.
    if (italic)
        x2 -= h0 / 2;
    int H = h0;
    // Computed again from the narrowed box; the glyph set keeps the choice made from the full
    // width.
    int W = (x2 - x1 + 1) / n;
    // A right or bottom edge of 0 means that no box is given, and the characters take the size of
    // their source.
    if (x2 == 0 || y2 == 0) {
        H = source.ch;
        W = source.cw;
    }
    // More characters than pixels across give a width of 0; only the background remains in that
    // case.
    if (H <= 0 || W <= 0)
        return;

    for (int i = 0; i < n; ++i) {
        const char16_t ch = text.At(std::size_t(i));
        std::uint8_t unicode[32];
        const std::uint8_t* glyph = nullptr;
        if (source.unicode)
            GetUnicodeGlyph(ch, unicode);
        else
            glyph = TerminalGlyph(source.set, std::uint8_t(ch));
        // A missing glyph skips the pixels but not the underline or the advance, so the following
        // characters keep their places.
        for (int r = 0; r < H && (source.unicode || glyph); ++r) {
            // The shift shrinks by one pixel every two rows: with a height of 16 it is 8 at the
            // top and 0 in the last row.
            const int offset = italic ? (H - r) / 2 : 0;
            if (source.unicode) {
                std::uint16_t bits = 0;
                // Shrinking merges all source rows that fall on a target row, enlarging repeats
                // them. With H = 8, row 3 takes source rows 6 and 7; with H = 32, it takes row 1
                // alone.
                const int first = r * 16 / H;
                const int last = H < 16 ? (r + 1) * 16 / H : first + 1;
                for (int row = first; row < last; ++row)
                    bits |= UnicodeRow(unicode, row);
                if (!bits)
                    continue;
                for (int c = 0; c < W; ++c) {
                    // Columns are mapped like the rows, and one set source pixel is enough.
                    // Leaving the loop after it plots the target pixel only once.
                    const int sFirst = c * 16 / W;
                    const int sLast = W < 16 ? (c + 1) * 16 / W : sFirst + 1;
                    for (int s = sFirst; s < sLast; ++s)
                        if (bits & (0x8000 >> s)) {
                            PlotPixelMode(x1 + offset + c, y1 - 1 + r, 1);
                            break;
                        }
                }
                continue;
            }
            // Glyphs of the 8-bit sets are sampled, not merged: each target row reads one source
            // row, for example row 2 for r = 5 when 16 rows become 32.
            const std::uint8_t bits = glyph[r * source.ch / H];
            for (int c = 0; c < W; ++c) {
                // The product is taken modulo 65536, as in 16-bit arithmetic, before the division.
                const int column = int(unsigned(c * source.cw) % 65536u) / W;
                if (bits >> (source.leftBit - column) & 1)
                    PlotPixelMode(x1 + offset + c, y1 + r, 1);
            }
        }
        if (style & kTextUnderline) {
            // The thickness grows with the scale: a height of 32 over 16 source rows gives 2,
            // drawn on the two rows above the last one. A height below that of the source gives 0
            // and no underline.
            const int k = h0 / source.ch;
            // The line includes the gap, so the underlines of neighbouring characters join up. It
            // is not slanted with italic text.
            for (int row = y1 + H - 1 - k; row <= y1 + H - 2; ++row)
                FillPatternRect(x1, row, x1 + gap + W - 1, row, false);
        }
        x1 += gap + W;
    }
}

void DrawTextInBox(int x1, int y1, RasterString text, std::uint8_t font, int x2, int y2, std::uint8_t style,
                   int nominal)
{
    if (!(font & kFontResizable)) {
        DrawTextCentredInSpan(x1, x2, y1, text, font);
        return;
    }
    if (nominal > 0) {
        // Narrows the box so that a shorter text keeps the character width of a full field. With
        // nominal 10, 6 characters and a box from 0 to 100, 20 is taken off each side, and the
        // characters stay 10 wide.
        const int narrow = ((nominal - int(text.Length())) * (x2 - x1) / nominal) / 2;
        x1 += narrow;
        x2 -= narrow;
    }
    DrawTerminalScaledText(x1, y1, text, font, x2, y2, 0, style);
}

void GetTextInnerBox(int& x, int& y, int& x2, int& y2, std::uint8_t font, int columns, int, bool framed,
                     int objectX2, int objectY2)
{
    // The resizable font takes its box from the object's rectangle, 5 pixels in when framed, which
    // leaves 2 free pixels inside the 3-pixel frame. Other fonts take it from the cells and the
    // column count.
    if (font & kFontResizable) {
        x2 = objectX2;
        y2 = objectY2;
        if (framed) {
            x += 5;
            y += 5;
            x2 -= 5;
            y2 -= 5;
        }
        return;
    }
    GetTextBox(x, y, x2, y2, font & kFontSizeBits, columns, 1, framed);
}

void GetPromptBox(int& x, int& y, int& x2, int& y2, std::uint8_t font, int columns, int rows, bool framed)
{
    GetTextBox(x, y, x2, y2, font & kFontSizeBits, columns, rows, framed);
}

void GetPromptFrameBox(int& x, int& y, int& x2, int& y2, std::uint8_t font, int columns, int rows, bool framed)
{
    const int index = font & kFontSizeBits;
    // Some cell sizes get a frame one pixel row taller than GetTextFrameBox gives, and only when
    // framed.
    GetTextFrameBox(x, y, x2, y2, index, columns, rows, framed);
    if (framed && (index == 1 || index == 2 || index == 4 || index == 5))
        y2 += 1;
}

void DrawTextField(int x, int y, std::uint8_t font, int len, int alignment, const RasterString* text, int frame,
                   int x2, int y2, std::uint8_t style, bool drawFrame)
{
    // Also keeps a negative length out of the conversions to size_t below.
    len = std::clamp(len, 0, kTextFieldMax);
    if (frame) {
        if (!(font & kFontResizable)) {
            int fx = x, fy = y;
            // Replaces x2 and y2 by the frame that the cells need; the inner box below starts from
            // these values.
            GetTextFrameBox(fx, fy, x2, y2, font & kFontSizeBits, len, 1, true);
        }
        if (drawFrame)
            DrawTextFrame(x, y, x2, y2);
    }
    // Without a text the call draws the frame alone, the first of the two passes that objects use.
    if (!text)
        return;
    int ix = x, iy = y, ix2 = x2, iy2 = y2;
    GetTextInnerBox(ix, iy, ix2, iy2, font, len, 1, frame != 0, x2, y2);
    // Erasing belongs to the pass without a frame, where an earlier text may still stand in the
    // box.
    if (!drawFrame)
        EraseScreenRect(ix, iy, ix2, iy2);

    std::u16string chars = Characters(*text);
    if (alignment == 1) {
        // A field of no characters has nothing to centre, though its frame and erased box are
        // already done.
        if (len == 0)
            return;
        chars.resize(std::min<std::size_t>(chars.size(), std::size_t(len)));
        // Leading blanks would push the centred text to the right. A text of blanks only becomes
        // empty and draws nothing.
        chars.erase(0, chars.find_first_not_of(u' ') == std::u16string::npos ? chars.size()
                                                                             : chars.find_first_not_of(u' '));
        // len goes along as the nominal count, so the characters keep the width they have in a
        // full field.
        DrawTextInBox(ix, iy, SameForm(*text, chars).View(), font, ix2, iy2, style, len);
        return;
    }
    // Cutting first guarantees that the padding count below cannot fall under 0. With len 5, "12"
    // becomes three blanks and "12" when aligned right, and "12" and three blanks otherwise.
    chars.resize(std::min<std::size_t>(chars.size(), std::size_t(len)));
    if (alignment == 2)
        chars.insert(0, std::size_t(len) - chars.size(), u' ');
    else
        chars.resize(std::size_t(len), u' ');
    // The text now has exactly len characters, so the box is divided into the same widths whatever
    // the text holds.
    DrawTerminalScaledText(ix, iy, SameForm(*text, chars).View(), font, ix2, iy2, 0, style);
}
