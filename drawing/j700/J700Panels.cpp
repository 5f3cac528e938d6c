/*
 * Paints whole panels (key column, touch key, system monitor, TCP/IP prompt) by working out pixel
 * rectangles from display and font sizes and handing them to the drawing primitives. Painting runs
 * back to front, backgrounds before symbols and text, so the order of the calls matters. A touch
 * key passes its content rectangle through PlaceInButton twice, on separate copies for the symbol
 * and then for the text block, so text lands on top where they overlap. The functions here keep no
 * state of their own between calls.
 */
#include "drawing/j700/J700Panels.h"

#include "drawing/j700/J700Instruments.h"
#include "drawing/j700/J700TextFields.h"
#include "model/SymbolBitmaps.h"
#include "raster/bitmap/DisplayColors.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterPrimitives.h"
#include "raster/canvas/RasterText.h"
#include "terminals/CurrentTerminal.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Thirds of a degree of the diagonals.
constexpr int k45 = 135;
constexpr int k135 = 405;
constexpr int k225 = 675;
constexpr int k315 = 945;

// Both arguments narrow to 16 bits, so a radius must not exceed 32767; the largest angle used here
// is 945.
int Cos(int r, int angle)
{
    return ScaledCos(std::int16_t(r), std::int16_t(angle));
}

int Sin(int r, int angle)
{
    return ScaledSin(std::int16_t(r), std::int16_t(angle));
}

// Content with this placement takes the whole area instead of keeping its own size.
constexpr int kFillPlacement = 9;

} // namespace

// Rows split the display height, not a given box: 240 pixels give 4 rows of 60, 480 give 6 of 80,
// other heights give 3.
void DrawKeyBox_J700(int left, int top, int right, int count, std::uint8_t colour)
{
    const int height = GetDisplayPixelHeight();
    const int capacity = height == 240 ? 4 : height == 480 ? 6 : 3;
    const int rowHeight = height / capacity;
    // Only the low byte of count matters: 256 draws no row, and a count above the capacity is cut
    // to it.
    const int rows = std::min(count & 0xFF, capacity);
    for (int i = 0; i < rows; ++i)
        DrawButtonBevel(left, top + i * rowHeight, right, top + (i + 1) * rowHeight - 1, colour, 1);
}

// The rectangle comes in as the available area and leaves with left and top at the content's
// corner. Right and bottom change only when filling a circular button; elsewhere they still
// describe the area, so callers must not read them as the content's far edges.
void PlaceInButton(int& left, int& top, int& right, int& bottom, int width, int height, int placement, int kind)
{
    // Content larger than the area overhangs both sides equally: from 0 to 100 with width 140,
    // left becomes -20.
    const int centredLeft = (left + right - width) >> 1;
    const int centredTop = (top + bottom - height) >> 1;
    const int rx = (right - left) >> 1;
    const int ry = (bottom - top) >> 1;
    const bool circular = kind == kCircularButton;
    switch (placement) {
    case 0:
    case kFillPlacement:
        // A corner of the bounding square lies outside the ellipse, so corner placements move in
        // to the diagonal point on the outline. With rx 50 the cosine term is about -35, and left
        // moves in by about 15.
        if (circular) {
            left += rx + Cos(rx, k225);
            top += ry + Sin(ry, k225);
            if (placement == kFillPlacement) {
                right += Cos(rx, k45) - rx;
                bottom += Sin(ry, k45) - ry;
            }
        }
        break;
    // Top keeps its incoming value, so the content stays at the upper edge.
    case 1: left = centredLeft; break;
    case 2:
        left = right - width;
        if (circular) {
            left += Cos(rx, k315) - rx;
            top += Sin(ry, k315) + ry;
        }
        break;
    case 3: top = centredTop; break;
    case 4:
        left = centredLeft;
        top = centredTop;
        break;
    case 5:
        left = right - width;
        top = centredTop;
        break;
    case 6:
        top = bottom - height;
        if (circular) {
            left += rx + Cos(rx, k135);
            top += Sin(ry, k135) - ry;
        }
        break;
    case 7:
        left = centredLeft;
        top = bottom - height;
        break;
    case 8:
        left = right - width;
        top = bottom - height;
        if (circular) {
            left += Cos(rx, k45) - rx;
            top += Sin(ry, k45) - ry;
        }
        break;
    default: break;
    }
}

void DrawTouchKey_J700(int left, int top, int right, int bottom, std::uint8_t bg, int kind, std::string_view symbol,
                       int symbolPlacement, const std::array<const RasterString*, 5>& texts, std::uint8_t fg, std::uint8_t font,
                       int textPlacement, std::uint8_t alignment, std::uint8_t fontValue, int lengthOverride)
{
    const int rx = (right - left) >> 1;
    const int ry = (bottom - top) >> 1;
    const int cx = left + rx;
    const int cy = top + ry;
    // The arc routines take the vertical radius and this ratio; the test avoids dividing by zero
    // on a key under two pixels wide.
    const float ratio = rx != 0 ? float(ry) / float(rx) : 1.0f;
    // A rectangular key shrinks this area by 6 pixels to clear its double bevel. A circular key
    // keeps the full bounding box, since PlaceInButton does the moving in for its corners.
    int contentLeft = left, contentTop = top, contentRight = right, contentBottom = bottom;
    if (kind == kRectangularButton) {
        DrawButtonBevel(left, top, right, bottom, bg, 1);
        DrawBevelBox(left + 4, top + 4, right - 4, bottom - 4, bg, false, 1, true);
        contentLeft += 6;
        contentTop += 6;
        contentRight -= 6;
        contentBottom -= 6;
    } else if (kind == kCircularButton) {
        FillEllipse_J700(cx, cy, ry, bg, ratio);
        // With three shades the outline takes a colour that differs from the fill: 15 on
        // background 0, otherwise 0.
        if (IsThreeShadeDisplay())
            DrawArc_J700(cx, cy, ry, 0, 360, bg == 0 ? 15 : 0, ratio);
        else
            DrawBevelArc_J700(cx, cy, ry, 0, 360, bg, ratio, true);
    } else {
        DrawFrame(left, top, right, bottom, 255);
    }

    if (!symbol.empty()) {
        std::uint32_t width = 0, height = 0;
        GetSymbolSize(symbol, width, height);
        int symbolLeft = contentLeft, symbolTop = contentTop, symbolRight = contentRight, symbolBottom = contentBottom;
        PlaceInButton(symbolLeft, symbolTop, symbolRight, symbolBottom, int(width), int(height), symbolPlacement, kind);
        if (symbolPlacement == kFillPlacement)
            DrawSymbol(symbol, symbolLeft, symbolTop, symbolRight, symbolBottom);
        else
            DrawSymbol(symbol, symbolLeft, symbolTop, 0, 0);
    }

    int lines = 0;
    int longest = 0;
    for (int i = 0; i < 5; ++i)
        if (texts[std::size_t(i)] && texts[std::size_t(i)]->Length() != 0) {
            // Counts up to the last non-empty text, so blanks before it still take up height:
            // texts at 0 and 2 give three lines.
            lines = i + 1;
            longest = std::max(longest, int(texts[std::size_t(i)]->Length()));
        }
    const int length = lengthOverride != 0 ? lengthOverride : longest;
    // An override sets the width in characters but cannot make an empty key draw text.
    if (length == 0 || lines == 0)
        return;
    // The scaled font and the fill placement imply each other: either one leads to both.
    const int placement = font == kScaledFont ? kFillPlacement : textPlacement;
    int w = 0, h = 0;
    // When filling, this size affects nothing, because PlaceInButton ignores it and lineHeight is
    // replaced below.
    GetFontCellSize(placement == kFillPlacement ? 3 : font, w, h);
    h += 2;
    PlaceInButton(contentLeft, contentTop, contentRight, contentBottom, w * length, h * lines, placement, kind);
    std::uint8_t shownFont = font;
    int lineHeight = h;
    int lineTop = contentTop + 2;
    if (placement == kFillPlacement) {
        shownFont = kScaledFont;
        // The division drops the remainder: a height of 87 over two lines gives 43 each, leaving
        // one pixel at the bottom.
        lineHeight = (contentBottom - contentTop) / lines;
        lineTop = contentTop;
    }
    // Advancing lineTop in the loop header keeps the gap of a blank text even though the body
    // skips it.
    for (int i = 0; i < 5; ++i, lineTop += lineHeight) {
        const RasterString* text = texts[std::size_t(i)];
        if (!text || text->Length() == 0)
            continue;
        DrawTextField_J700(contentLeft, lineTop, shownFont, length, alignment, text, 0, TRANSPARENT_COLOR, fg,
                           contentRight, lineTop + lineHeight - 1, fontValue, false);
    }
}

void DrawSystemMonitor(int left, int top, std::uint8_t font, std::uint8_t bg, std::uint8_t fg, int rightMargin)
{
    // The right edge is the display width less the margin, so a margin of 1 puts it on the last
    // pixel column.
    DrawButtonBevel(left, top, GetDisplayPixelWidth() - rightMargin, GetDisplayPixelHeight() - 1, bg, 1);
    DrawRasterText(left + 7, top + 7, RasterString("SYSTEM MONITOR"), font, TRANSPARENT_COLOR, fg);
}

// Lays out the outer box first, hangs the optional key row below it, then rewrites the bottom two
// text lines: the command on the upper one, the lower one blank.
void DrawTcpIpPrompt_J700(int left, int top, std::string_view command, std::uint8_t font, int rows, int columns,
                          std::uint8_t frame, std::uint8_t bg, std::uint8_t fg, bool accKeys, bool touchKeys)
{
    const ScopedTextContext context(font, 2, 0);
    int w = 0, lineHeight = 0;
    GetFontCellSize(font, w, lineHeight);
    const bool framed = frame != 0;
    int boxLeft = left, boxTop = top, boxRight = 0, boxBottom = 0;
    GetTextBoxRect(boxLeft, boxTop, boxRight, boxBottom, font, columns, rows, framed);
    if (framed)
        DrawButtonBevel(boxLeft, boxTop, boxRight, boxBottom, bg, frame);
    else
        FillScreenRect(boxLeft, boxTop, boxRight, boxBottom, bg);

    const int width = boxRight - boxLeft + 1;
    // A box narrower than five pixels has no room for a key.
    if (touchKeys && accKeys && width >= 5) {
        const int key = width / 5;
        const int wider = width % 5;  // the first keys are one pixel wider, so that the row fills the box
        static constexpr const char* kLabels[] = {"1", "2", "3", "4", "R"};
        for (int i = 0; i < 5; ++i) {
            // Each key shifts by the extra pixels given to the keys before it. Width 163 gives key
            // 32 and wider 3: the first three keys are 33 pixels wide, the last two 32, and the
            // last ends at offset 162, flush with the box.
            const int keyLeft = boxLeft + i * key + std::min(i, wider);
            const int keyRight = boxLeft + (i + 1) * key - 1 + std::min(i + 1, wider);
            DrawBevelBox(keyLeft, boxBottom + 1, keyRight, boxBottom + 40, bg, true, 2, true);
            // The label is left out when a character cell would not fit; the key itself is still
            // drawn.
            if (w < keyRight - keyLeft)
                DrawText8CenteredBetween(keyLeft, keyRight, boxBottom + 21 - lineHeight / 2, kLabels[i], font,
                                         TRANSPARENT_COLOR, fg);
        }
    }

    int innerLeft = left, innerTop = top, innerRight = 0, innerBottom = 0;
    GetTextRect(innerLeft, innerTop, innerRight, innerBottom, font, columns, rows, framed);
    // With innerBottom 200 and lineHeight 16, the command strip starts at 168 and the blank strip
    // at 184.
    const int commandTop = innerBottom - 2 * lineHeight;
    FillScreenRect(innerLeft, commandTop, innerRight, innerBottom - lineHeight, bg);
    // The command is cut to the column count. Clamping at zero matters because a negative count
    // would convert to a huge size and let the whole command through.
    DrawRasterText8(innerLeft, commandTop, command.substr(0, std::size_t(std::max(columns, 0))), font, bg, fg);
    FillScreenRect(innerLeft, innerBottom - lineHeight, innerRight, innerBottom, bg);
}
