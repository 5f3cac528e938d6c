/*
 * Draws the text-like objects as frames and sample texts through DrawTextField, DrawTextFrame and
 * the value and clock text builders. Most functions choose a text and a length and pass them to
 * FrameThenSample, which draws the frame first and the text in a second pass. The table, key box,
 * prompt and key label functions work out their own geometry and place several boxes or a single
 * bar. Nothing is kept between calls, but the pixel mode and pen width set on the canvas still
 * apply.
 */
#include "drawing/j300/J300Objects.h"

#include "drawing/j300/J300Kit.h"
#include "drawing/j300/J300Text.h"
#include "drawing/j300/J300Values.h"
#include "drawing/j700/J700TextFields.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/TextCells.h"

#include <algorithm>
#include <string>

namespace {

KitText Sample(char letter, int length)
{
    // The clamp also turns a negative length into an empty text, which the conversion to size_t
    // would otherwise make huge.
    return TextFromOem(std::string(std::size_t(std::clamp(length, 0, kTextFieldMax)), letter));
}

// The frame alone, then the sample in the erased text box.
void FrameThenSample(int x, int y, std::uint8_t font, int length, int alignment, const RasterString& sample,
                     int frame, int right, int bottom, std::uint8_t style)
{
    // The order matters: the first pass has no text and draws the frame alone, the second leaves
    // the frame out, erases the inner box and writes the sample. With frame 0 the first pass draws
    // nothing.
    DrawTextField(x, y, font, length, alignment, nullptr, frame, right, bottom, style, true);
    DrawTextField(x, y, font, length, alignment, &sample, frame, right, bottom, style, false);
}

// A substitute for empty texts: always for 16-bit texts, for 8-bit ones only without a frame.
bool Substitutes(int frame)
{
    return IsKitTextWide() || frame == 0;
}

std::string ValueText(bool table, int width, int decimals, bool zeroFill, float offset, float gain)
{
    // The fill character depends on the mode: blanks for a text that then goes through
    // ApplyZeroFill, dashes for one shown as built.
    const char fill = zeroFill ? ' ' : '-';
    std::string text = table ? BuildTableNumberText(width, decimals, 1, offset, gain, 0, 0, fill)
                             : BuildNumericFormat(width, decimals, 0, offset, gain, 0, 0, fill);
    if (zeroFill)
        ApplyZeroFill(text);
    return text;
}

int CellHeight(std::uint8_t font)
{
    int w = 1, h = 1;
    // The size bits are masked out because the font code also carries flags such as inverse and
    // resizable.
    GetCharCellSize(font & kFontSizeBits, w, h);
    return h;
}

} // namespace

void DrawStaticTextObject(int x, int y, std::uint8_t font, int length, int alignment, RasterString text, int frame,
                          int right, int bottom, std::uint8_t style, bool scalableFonts)
{
    // This path ignores length, alignment, frame and style, and the text is not cut.
    if (!scalableFonts) {
        DrawTerminalText(x, y, text, font);
        return;
    }
    // A length of 0 stands for the text's own length; DrawTextField limits it to kTextFieldMax.
    DrawTextField(x, y, font, length ? length : int(text.Length()), alignment, &text, frame, right, bottom, style,
                  true);
}

void DrawAlarmBanner(int x, int y, std::uint8_t font, int positions, int frame, int right, int bottom,
                     std::uint8_t style)
{
    // The clamped count serves as both the sample's length and the field's, so the letters fill
    // the field exactly.
    const int n = std::clamp(positions, 0, kTextFieldMax);
    const KitText sample = Sample('A', n);
    FrameThenSample(x, y, font, n, 0, sample.View(), frame, right, bottom, style);
}

void DrawJumpObject(int x, int y, std::uint8_t font, int length, int alignment, RasterString text, int frame,
                    int right, int bottom, std::uint8_t style)
{
    const KitText jump = TextFromOem("JUMP");
    // When no substitute applies, an empty text stays empty and the field is drawn blank.
    const RasterString shown = text.Length() == 0 && Substitutes(frame) ? jump.View() : text;
    // A single pass, unlike the other objects: with a frame the text goes in without erasing the
    // inner box, without one the box is erased first.
    DrawTextField(x, y, font, length, alignment, &shown, frame, right, bottom, style, frame != 0);
}

void DrawDigTextObject(int x, int y, std::uint8_t font, int length, int alignment, RasterString onText,
                       RasterString offText, int frame, int right, int bottom, std::uint8_t style)
{
    const KitText substitute = TextFromOem("DIGTX");
    // Has to come before the length is taken: with both texts empty and no frame, a length of 0
    // then becomes the 5 characters of the substitute.
    if (onText.Length() == 0 && offText.Length() == 0 && Substitutes(frame))
        onText = substitute.View();
    if (length == 0)
        length = int(std::max(onText.Length(), offText.Length()));
    // The field is sized for the longer text even though the off text is preferred for showing, so
    // a short off text still gets the full field.
    FrameThenSample(x, y, font, length, alignment, offText.Length() ? offText : onText, frame, right, bottom, style);
}

void DrawMultipleChoice(int x, int y, std::uint8_t font, int length, int alignment,
                        const std::array<RasterString, 8>& texts, int frame, int right, int bottom,
                        std::uint8_t style)
{
    const KitText substitute = TextFromOem("MULTX");
    // A copy, so that the substitute can take the first place without touching the caller's texts.
    std::array<RasterString, 8> shown = texts;
    const auto filled = [](const RasterString& text) { return text.Length() != 0; };
    if (std::none_of(shown.begin(), shown.end(), filled) && Substitutes(frame))
        shown[0] = substitute.View();
    // Only a length of 0 is replaced, by the longest of the eight texts, so that each of them
    // would fit the field.
    if (length == 0)
        for (const RasterString& text : shown)
            length = std::max(length, int(text.Length()));
    // If all texts are still empty here, the empty first one is passed on and the field shows only
    // its frame and erased box.
    const auto first = std::find_if(shown.begin(), shown.end(), filled);
    FrameThenSample(x, y, font, length, alignment, first != shown.end() ? *first : shown[0], frame, right, bottom,
                    style);
}

void DrawAsciiObject(int x, int y, std::uint8_t font, int positions, int alignment, int frame, int right, int bottom,
                     std::uint8_t style)
{
    const int n = std::clamp(positions, 0, kTextFieldMax);
    if (frame) {
        int x2 = right, y2 = bottom;
        // A font of fixed size determines the frame from its cells and n, replacing right and
        // bottom. The resizable font keeps the object's own rectangle. fx and fy are scratch
        // values, as the frame starts at (x, y) either way.
        if (!(font & kFontResizable)) {
            int fx = x, fy = y;
            GetTextFrameBox(fx, fy, x2, y2, font & kFontSizeBits, n, 1, true);
        }
        DrawTextFrame(x, y, x2, y2);
    }
    // The sample has no blanks to trim, so every alignment shows n letters.
    const KitText sample = Sample('A', n);
    // ix2 and iy2 are results: the inner box comes from the object's rectangle for the resizable
    // font and from the cells otherwise.
    int ix = x, iy = y, ix2 = right, iy2 = bottom;
    GetTextInnerBox(ix, iy, ix2, iy2, font, n, 1, frame != 0, right, bottom);
    EraseScreenRect(ix, iy, ix2, iy2);
    // Centring needs DrawTextInBox; the other alignments start at the left edge, as n letters fill
    // the field anyway.
    if (alignment == 1)
        DrawTextInBox(ix, iy, sample.View(), font, ix2, iy2, style, n);
    else
        DrawTerminalScaledText(ix, iy, sample.View(), font, ix2, iy2, 0, style);
}

void DrawLibTextObject(int x, int y, std::uint8_t font, int length, int alignment, int frame, int right, int bottom,
                       std::uint8_t style)
{
    const KitText sample = Sample('L', length);
    FrameThenSample(x, y, font, length, alignment, sample.View(), frame, right, bottom, style);
}

void DrawNumericObject(int x, int y, std::uint8_t font, int width, int decimals, bool zeroFill, int alignment,
                       float offset, float gain, int frame, int right, int bottom, std::uint8_t style)
{
    // The width serves twice, as the number of characters to build and as the length of the field.
    const KitText value = TextFromOem(ValueText(false, width, decimals, zeroFill, offset, gain));
    FrameThenSample(x, y, font, width, alignment, value.View(), frame, right, bottom, style);
}

void DrawNumericTable(int x, int y, int right, int bottom, std::uint8_t font, int width, int decimals, bool zeroFill,
                      int alignment, float offset, float gain, int itemFrame, bool tableFrame, int columns, int rows,
                      bool byColumn, std::uint8_t style)
{
    if (tableFrame)
        DrawTextFrame(x, y, right, bottom);
    // Keeps the divisions below from a zero divisor. The table frame is already drawn by then.
    if (columns <= 0 || rows <= 0)
        return;
    // The shadow frame takes 3 pixels, so an inset of 4 leaves one free pixel inside it.
    const int inset = tableFrame ? 4 : 0;
    const int left = x + inset, top = y + inset;
    // Rounded down, so leftover pixels stay empty at the right and bottom. With x = 0, right =
    // 100, a table frame and 3 columns, cw is (96 - 4) / 3 = 30 and the cells start at 6, 36 and
    // 66.
    const int cw = (right - inset - left) / columns;
    const int ch = (bottom - inset - top) / rows;
    const KitText value = TextFromOem(ValueText(true, width, decimals, zeroFill, offset, gain));
    const RasterString view = value.View();
    for (int i = 0; i < columns * rows; ++i) {
        // With 2 rows, byColumn puts items 0 and 1 in the first column; otherwise they are
        // neighbours in the first row. Since all cells show the same value, this changes only the
        // order of drawing.
        const int r = byColumn ? i % rows : i / columns;
        const int c = byColumn ? i / rows : i % columns;
        const int cellLeft = left + c * cw + 2, cellTop = top + r * ch + 2;
        const int cellRight = cellLeft + cw - 4, cellBottom = cellTop + ch - 4;
        EraseScreenRect(cellLeft, cellTop, cellRight, cellBottom);
        DrawTextField(cellLeft, cellTop, font, width, alignment, &view, itemFrame, cellRight, cellBottom, style, true);
    }
}

void DrawDigitalClock(int x, int y, std::uint8_t font, bool weekday, bool date, bool time, bool ampm, int frame,
                      int right, int bottom, std::uint8_t style)
{
    const KitText text = TextFromOem(BuildClockText(weekday, date, time, ampm));
    // The field is exactly as long as the text, so the alignment of 0 makes no visible difference.
    const RasterString view = text.View();
    FrameThenSample(x, y, font, int(view.Length()), 0, view, frame, right, bottom, style);
}

void DrawKeyBoxes(int x, int y, int right, int positions, int displayHeight)
{
    // A display height of 240 gives boxes of 60 rows, from y to y + 59, then from y + 60, so
    // neighbours touch without overlapping. Positions outside 0 to 4 are clamped.
    const int q = displayHeight / 4;
    for (int i = 0; i < std::clamp(positions, 0, 4); ++i)
        DrawTextFrame(x, y + i * q, right, y + i * q + q - 1);
}

void DrawTcpipPrompt(int x, int y, std::uint8_t font, int columns, int rows, int frame)
{
    if (frame) {
        int fx = x, fy = y, x2 = 0, y2 = 0;
        // x2 and y2 come back as results; the frame still starts at the object's own corner.
        GetPromptFrameBox(fx, fy, x2, y2, font, columns, rows, true);
        DrawTextFrame(x, y, x2, y2);
    }
    int x1 = x, y1 = y, x2 = 0, y2 = 0;
    GetPromptBox(x1, y1, x2, y2, font, columns, rows, frame != 0);
    const int h = CellHeight(font);
    // The sample line needs a row above the prompt, so a single-row prompt stays empty. The line
    // is cut to the column count, 4 columns leaving "ping".
    if (rows >= 2) {
        const std::string line = std::string("ping 192.168.1.1").substr(0, std::size_t(std::max(columns, 0)));
        const KitText text = TextFromOem(line);
        DrawTerminalText(x1, y2 - 2 * h, text.View(), font);
    }
    // The prompt row is the last text row of the box, counted up from its bottom edge.
    EraseScreenRect(x1, y2 - h, x2, y2);
}

void DrawKeyLabel(int k, int row, RasterString text, std::uint8_t font, int displayHeight)
{
    // The right edge left + width is included in the bar: the slots cover 0 to 39, 41 to 79 and so
    // on up to 239, with one free pixel between them.
    static constexpr int kLeft[6] = {0, 41, 81, 121, 161, 201};
    static constexpr int kWidth[6] = {39, 38, 38, 38, 38, 38};
    if (k < 0 || k >= 6)
        return;
    int w = 1, h = 1;
    GetCharCellSize(font & kFontSizeBits, w, h);
    const int left = kLeft[k], width = kWidth[k];
    // Rows count upwards from the bottom: with height 240 and 16-pixel cells, row 0 starts at 224
    // and row 1 at 208.
    const int top = displayHeight - (row + 1) * h;
    std::u16string chars;
    // Keeps as many whole characters as fit the slot, for example 4 of 8 pixels in a width of 38.
    for (std::size_t i = 0; i < text.Length() && int(i) < width / w; ++i)
        chars += text.At(i);
    KitText label;
    // The label keeps the form of the text, because an 8-bit and a 16-bit text are drawn from
    // different glyphs.
    label.isWide = text.IsWide();
    if (label.isWide)
        label.wide = chars;
    else
        for (char16_t ch : chars)
            label.oem += char(ch);
    // The bar comes first and fills the whole slot; the inverse text would by itself fill only the
    // cells of its characters.
    FillPatternRect(left, top, left + width, top + h - 1, false);
    DrawTextCentredOnX((2 * left + width) / 2 - 1, top, label.View(), std::uint8_t(font | kFontInverse));
}
