/*
 * Draws the J700 instruments in colour: meter, bar, VU meter, slide control and analog clock.
 * Arcs, ellipses and hubs come from one integer midpoint walk, while scales, needles and hands are
 * lines and small boxes set at points on a circle. Dial angles are in thirds of a degree (1080 to
 * the circle, clockwise from east), but the arc functions take whole degrees, so callers divide by
 * 3. Painting goes from back to front, frame, then scale, then needle, knob or hands, and the
 * order matters because later parts overwrite earlier ones. The line width is shared canvas state:
 * arcs and ellipse outlines use the current one, and functions that need their own set it through
 * ScopedLineWidth.
 */
#include "drawing/j700/J700Instruments.h"

#include "raster/bitmap/DisplayColors.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterPrimitives.h"
#include "raster/canvas/RasterText.h"
#include "terminals/CurrentTerminal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Which points of an octant an arc keeps.
enum class Octant : std::uint8_t { None, Whole, First, Last, Single, Wrapped };

// The octant of a point of the midpoint walk: the steep part (x advancing fastest) lies next to the
// vertical axis, the flat part next to the horizontal one. Octants count clockwise from east.
int OctantOf(bool right, bool lower, bool steep)
{
    // Screen y grows downwards, so clockwise runs from east through the bottom: octant 1 covers 45
    // to 90 degrees, beside the downward axis, and octant 6 covers 270 to 315, beside the upward
    // one.
    if (lower)
        return right ? (steep ? 1 : 0) : (steep ? 2 : 3);
    return right ? (steep ? 6 : 7) : (steep ? 5 : 4);
}

// Walks the outline of the ellipse with vertical radius b and horizontal radius squared a2 by the
// integer midpoint method; visit(x, y, steep) gets every step's first-quadrant offset. The decision
// terms are scaled by 4 so that they stay whole.
template <class Visit>
void WalkEllipse(std::int64_t a2, std::int64_t b, Visit visit)
{
    // A negative radius visits nothing, which lets callers pass rings that have shrunk past the
    // centre; radius 0 visits the centre once.
    if (b < 0 || a2 < 0)
        return;
    const std::int64_t b2 = b * b;
    std::int64_t x = 0, y = b;
    std::int64_t dx = 0, dy = 2 * a2 * y;
    // Four times the ellipse equation b2 x² + a2 y² - a2 b2 at the midpoint (1, b - 1/2). dx and
    // dy hold 2 b2 x and 2 a2 y, and the first loop ends where dx reaches dy, the point from which
    // the outline falls more than one row per column.
    std::int64_t d = 4 * b2 - 4 * a2 * b + a2;
    while (dx < dy) {
        visit(int(x), int(y), true);
        ++x;
        dx += 2 * b2;
        // A negative term means that the midpoint lies inside the ellipse, so the row stays;
        // otherwise the walk steps one row towards the axis.
        if (d < 0) {
            d += 4 * (dx + b2);
        } else {
            --y;
            dy -= 2 * a2;
            d += 4 * (dx - dy + b2);
        }
    }
    // The term is set up afresh for the midpoint (x + 1/2, y - 1), because from here y changes at
    // each step and x only sometimes. A circle of radius 2 gives (0,2), (1,2) in the first loop
    // and (2,1), (2,0) in this one.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        visit(int(x), int(y), false);
        --y;
        dy -= 2 * a2;
        if (d > 0) {
            d += 4 * (a2 - dy);
        } else {
            ++x;
            dx += 2 * b2;
            d += 4 * (dx - dy + a2);
        }
    }
}

// The horizontal radius squared of an ellipse: r² / k², truncated.
std::int64_t HorizontalSquare(int r, float k)
{
    // A k of 1, and one that is zero, negative or NaN, gives a circle. Otherwise k is the height
    // divided by the width: r = 40 with k = 2 gives 1600 / 4 = 400, a horizontal radius of 20.
    if (k == 1.0f || !(k > 0))
        return std::int64_t(r) * r;
    return std::int64_t(double(r) * r / (double(k) * k));
}

int HorizontalRadius(int r, float k)
{
    return int(std::sqrt(double(HorizontalSquare(r, k))));
}

int NormalAngle(int thirds)
{
    // The remainder of a negative angle is negative in C++, hence the second turn: -270 becomes
    // 810, and 1080 becomes 0.
    return ((thirds % 1080) + 1080) % 1080;
}

// A label of the scale fonts: fonts 0 and 1 as 8-bit text, the larger ones in the project's form.
void DrawCentredLabel(int x, int y, const std::string& text, std::uint8_t font, std::uint8_t bg, std::uint8_t fg)
{
    if (font <= 1) {
        DrawText8Centered(x, y, text, font, bg, fg);
        return;
    }
    const KitText shown = TextFromOem(text);
    DrawTextCentered(x, y, shown.View(), font, bg, fg);
}

// "%g" of k x step + min, exactly 0 where the product cancels min (no "-0" label).
float LabelValue(int k, float step, float min)
{
    const float product = float(k) * step;
    return product == -min ? 0.0f : product + min;
}

// A count of marks as the terminal keeps it: one byte, 0 for a value that is not a number.
int ByteCount(double value)
{
    // The limit keeps the cast within range. Counts above 255 keep their low byte, so 300 gives 44
    // and 256 gives 0; callers test for 0 before they divide by the count.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return 0;
    return std::uint8_t(std::int64_t(value));
}

void Line(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    DrawRasterLine(std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2), colour);
}

} // namespace

// Draws clockwise from start to end in degrees, through 0 when end is the smaller. The result is
// the lowest screen row plotted, or 0 if nothing was; DrawMeter_J700 places the line that closes
// its dial there.
int DrawArc_J700(int cx, int cy, int r, int start, int end, std::uint8_t colour, float k)
{
    if (colour == TRANSPARENT_COLOR)
        return 0;
    // The clamp puts 360 into octant 7, so an arc from 0 to 360 has different first and last
    // octants and covers the whole circle.
    const int startOctant = std::clamp(start / 45, 0, 7);
    const int endOctant = std::clamp(end / 45, 0, 7);
    std::array<Octant, 8> octants{};
    if (startOctant == endOctant) {
        // A start past the end in one octant goes round the whole circle.
        octants.fill(start <= end ? Octant::None : Octant::Whole);
        octants[std::size_t(startOctant)] = start <= end ? Octant::Single : Octant::Wrapped;
    } else {
        octants[std::size_t(startOctant)] = Octant::First;
        octants[std::size_t(endOctant)] = Octant::Last;
        // The index wraps from 7 to 0: an arc from 315 to 45 starts in octant 7, ends in octant 1
        // and keeps octant 0 whole.
        for (int o = (startOctant + 1) % 8; o != endOctant; o = (o + 1) % 8)
            octants[std::size_t(o)] = Octant::Whole;
    }
    const int width = GetLineWidth();
    int largest = 0;
    for (int i = 0; i < width; ++i) {
        // Thickness comes from neighbouring outlines around r: width 3 at r = 50 draws the radii
        // 49, 50 and 51.
        const int radius = r - width / 2 + i;
        const int horizontal = HorizontalRadius(radius, k);
        // Within one octant x runs in a single direction, so comparing x with the column of each
        // arc end is enough to cut the arc there.
        const int xs = cx + int(std::int64_t(horizontal) * CosDegrees(start) / 32767);
        const int xe = cx + int(std::int64_t(horizontal) * CosDegrees(end) / 32767);
        const auto keep = [&](int x, bool lower, Octant octant) {
            // Clockwise means leftwards in the lower half and rightwards in the upper one, so the
            // comparisons swap.
            const bool afterStart = lower ? x <= xs : x >= xs;
            const bool beforeEnd = lower ? x >= xe : x <= xe;
            switch (octant) {
            case Octant::Whole: return true;
            case Octant::First: return afterStart;
            case Octant::Last: return beforeEnd;
            case Octant::Single: return afterStart && beforeEnd;
            case Octant::Wrapped: return afterStart || beforeEnd;
            case Octant::None: break;
            }
            return false;
        };
        WalkEllipse(HorizontalSquare(radius, k), radius, [&](int dx, int dy, bool steep) {
            for (const int sx : {1, -1})
                for (const int sy : {1, -1}) {
                    const int x = cx + sx * dx;
                    const int y = cy + sy * dy;
                    // The octant follows the signs rather than the offsets. A point on an axis
                    // therefore comes up twice, once for the octant on either side, and is plotted
                    // if one of them keeps it.
                    if (!keep(x, sy > 0, octants[std::size_t(OctantOf(sx > 0, sy > 0, steep))]))
                        continue;
                    PlotPixel(x, y, colour);
                    largest = std::max(largest, y);
                }
        });
    }
    return largest;
}

// The arc is split at 135 and 315 degrees: the lower right half gets one shade and the upper left
// the other, swapped for a sunken look. A three-shade display gets a plain arc in the given
// colour.
int DrawBevelArc_J700(int cx, int cy, int r, int start, int end, std::uint8_t colour, float k, bool raised)
{
    if (IsThreeShadeDisplay())
        return DrawArc_J700(cx, cy, r, start, end, colour, k);
    std::uint8_t light = 0, dark = 0;
    GetShadeColors(colour, light, dark);
    const std::uint8_t lower = raised ? dark : light;
    const std::uint8_t upper = raised ? light : dark;
    int largest = 0;
    // An arc that runs past 315, or through 0, gives up that last piece first. For 0 to 360 the
    // pieces are 315 to 360 and 0 to 135 in the lower shade, then 135 to 315 in the upper one.
    if (end > 315 || end < start) {
        largest = std::max(largest, DrawArc_J700(cx, cy, r, 315, end, lower, k));
        end = 315;
    }
    if (start < 135) {
        largest = std::max(largest, DrawArc_J700(cx, cy, r, start, 135, lower, k));
        start = 135;
    }
    return std::max(largest, DrawArc_J700(cx, cy, r, start, end, upper, k));
}

void DrawEllipse_J700(int cx, int cy, int r, std::uint8_t colour, float k)
{
    if (colour == TRANSPARENT_COLOR)
        return;
    const int width = GetLineWidth();
    for (int i = 0; i < width; ++i) {
        const int radius = r - width / 2 + i;
        // The same rings as in DrawArc_J700, but without octants to test each step sets its four
        // mirror points directly.
        WalkEllipse(HorizontalSquare(radius, k), radius, [&](int dx, int dy, bool) {
            PlotPixel(cx + dx, cy + dy, colour);
            PlotPixel(cx - dx, cy + dy, colour);
            PlotPixel(cx + dx, cy - dy, colour);
            PlotPixel(cx - dx, cy - dy, colour);
        });
    }
}

void FillEllipse_J700(int cx, int cy, int r, std::uint8_t colour, float k)
{
    if (colour == TRANSPARENT_COLOR)
        return;
    // The spans are one column apart, so a wider line would spill over the outline.
    const ScopedLineWidth lineWidth(1);
    // The first step of each column has its tallest span.
    int lastColumn = -1;
    WalkEllipse(HorizontalSquare(r, k), r, [&](int dx, int dy, bool) {
        // Near the horizontal axis several steps share a column: radius 2 visits (2,1) and then
        // (2,0), and the second is skipped because its span lies within the first.
        if (dx == lastColumn)
            return;
        lastColumn = dx;
        Line(cx + dx, cy - dy, cx + dx, cy + dy, colour);
        if (dx != 0)
            Line(cx - dx, cy - dy, cx - dx, cy + dy, colour);
    });
}

bool LayoutMeter_J700(int left, int top, int r, int angle, int, int& outLeft, int& outTop, int& outRight,
                      int& outBottom, std::uint8_t& font, bool check)
{
    InstrumentArea covered;
    int code = 0;
    const bool shown =
        MeterLayoutJ(left, top, r, angle, check, GetDisplayPixelWidth(), GetDisplayPixelHeight(), covered, code);
    // The font is set even when the result is false; the four edges then keep the caller's values.
    font = std::uint8_t(code);
    if (shown) {
        outLeft = covered.left;
        outTop = covered.top;
        outRight = covered.right;
        outBottom = covered.bottom;
    }
    return shown;
}

void DrawMeter_J700(int cx, int cy, int left, int top, int right, int bottom, int r, int angle, float min, float max,
                    float division, float tick, int frame, bool dots, bool labels, std::uint8_t font,
                    const MeterColours& colours, float barValue1, float barValue2, int indicator)
{
    if (frame == 0)
        --r;
    // start, end and a are thirds of a degree, while angle is in degrees: a sweep of 240 gives a =
    // 720.
    int start = 0, end = 0;
    MeterArcEnds(angle, start, end);
    const int a = 3 * angle;
    if (frame == 0)
        FillScreenRect(left, top, right, bottom, colours.background);
    else
        DrawBevelBox(left, top, right, bottom, colours.background, true, 2, frame == 1);
    // The bar counts as present with an indicator other than 0 or with a zone colour that differs
    // from the background.
    const bool bar = indicator != 0 || colours.bar[0] != colours.background || colours.bar[1] != colours.background ||
                     colours.bar[2] != colours.background;
    // The 17 pixels make room for the bar outside the scale: it reaches from r + 5 to r + 15 of
    // the reduced radius, which ends 2 pixels inside the original one.
    r -= bar ? 17 : 4;
    if (angle < 195) {
        DrawArc_J700(cx, cy, r, start / 3, end / 3, colours.scale, 1);
    } else {
        // The closing line takes the row that the arc really reached instead of one computed from
        // the angle, so the two meet.
        const int y = DrawBevelArc_J700(cx, cy, r, start / 3, end / 3, colours.background, 1, frame == 2);
        std::uint8_t light = 0, dark = 0;
        GetShadeColors(colours.background, light, dark);
        const int x1 = cx + ScaledCos(std::int16_t(r), std::int16_t(start));
        const int x2 = cx + ScaledCos(std::int16_t(r), std::int16_t(end));
        DrawScreenHLine(std::min(x1, x2), y, std::max(x1, x2), frame == 2 ? dark : light);
    }
    DrawMeterScale_J700(cx, cy, r, start, a, min, max, division, tick, dots, colours.background, colours.scale, labels,
                        font);
    if (bar) {
        const double span = double(max) - min;
        // Maps a value to its dial angle: with 0 to 100 over a sweep of 720, the value 25 lies 180
        // past start. An empty range maps to start, and the clamp keeps far-off values within int.
        const auto at = [&](float value) {
            const double p = span != 0 ? (double(value) - min) * a / span : 0;
            return start + int(std::clamp(p, -1e6, 1e6));
        };
        DrawMeterBar_J700(cx, cy, r + 5, start, at(barValue1), at(barValue2), start + a, colours.bar);
    }
    // The needle is drawn at start, the place of the minimum, and after the scale and bar so that
    // it lies over them.
    if (indicator == 0 || indicator == 2)
        DrawNeedle_J700(cx, cy, r - 6, start, colours.needle, true, false);
}

void DrawMeterScale_J700(int cx, int cy, int r, int start, int a, float min, float max, float division, float tick,
                         bool dots, std::uint8_t bg, std::uint8_t colour, bool labels, std::uint8_t font)
{
    const float range = max - min;
    if (dots && tick != 0) {
        const int n = ByteCount(std::floor(double(range) / tick));
        if (n != 0) {
            // The step has 16 fraction bits so that truncation does not add up over the marks. In
            // whole thirds, 7 steps over a sweep of 720 would be 102 each and leave the last mark
            // 6 short.
            const std::int32_t step = std::int32_t(std::int64_t(a) * 65536 / n);
            for (int i = 0; i <= n; ++i) {
                const int angle = NormalAngle(start + FixedToInt(i * step));
                int x = cx + ScaledCos(std::int16_t(r - 3), std::int16_t(angle));
                const int y = cy + ScaledSin(std::int16_t(r - 3), std::int16_t(angle));
                // The dot covers the columns x and x + 1; in the upper right quarter it moves one
                // pixel left, towards the centre.
                if (angle > 810)
                    --x;
                for (int dy = -1; dy <= 0; ++dy)
                    for (int dx = 0; dx <= 1; ++dx)
                        PlotPixel(x + dx, y + dy, colour);
            }
        }
    }
    // Leaving here on a division of 0 also guards the quotient below.
    if (!labels || division == 0)
        return;
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    const double q = double(range) / division;
    const int m = ByteCount(std::floor(q));
    // Without a whole division in the range only the first label is drawn.
    const std::int32_t step = m != 0 ? std::int32_t(std::int64_t(std::floor(a * m / q)) * 65536 / m) : 0;
    const bool whole = std::isfinite(q) && q == std::floor(q);
    // On a full circle the last label would fall on the first one, so it is dropped: a range of 12
    // in divisions of 3 shows 0, 3, 6 and 9.
    const int last = a == 1080 && whole && m > 0 ? m - 1 : m;
    for (int k = 0; k <= last; ++k) {
        const int angle = NormalAngle(start + FixedToInt(k * step));
        const std::string text = FormatG(double(LabelValue(k, division, min)));
        // The label's centre is pulled inwards by the text's full width in x and by 9/5 of the
        // cell height in y, so longer labels move further away from the marks.
        int x = cx + ScaledCos(std::int16_t(r - int(text.size()) * w - 2), std::int16_t(angle));
        if (angle < 810)
            ++x;
        const int y = cy + ScaledSin(std::int16_t(r - h * 9 / 5), std::int16_t(angle));
        DrawCentredLabel(x, y, text, font, bg, colour);
        const RasterPoint mark = PointOnCircleJ(cx, cy, std::int16_t(r - 3), std::int16_t(angle));
        DrawBevelBox(mark.x - 1, mark.y - 1, mark.x + 1, mark.y + 1, colour, true, 1, true);
    }
}

void DrawMeterBar_J700(int cx, int cy, int r, int start, int p1, int p2, int end,
                       const std::array<std::uint8_t, 3>& colours)
{
    // The strokes thicken with the dial so that neighbouring ones still meet at the outer edge: a
    // radius of 120 gives width 3, within the limits 2 and 6.
    const ScopedLineWidth lineWidth(std::uint8_t(std::clamp(r / 40, 2, 6)));
    RasterPoint previousInner{}, previousOuter{};
    bool first = true;
    for (int angle = start; angle <= end; ++angle) {
        // p2 is tested first, so when p1 lies beyond p2 the middle zone vanishes and the last
        // colour starts at p2.
        const std::uint8_t colour = angle >= p2 ? colours[2] : angle >= p1 ? colours[1] : colours[0];
        const RasterPoint inner = PointOnCircleJ(cx, cy, std::int16_t(r), std::int16_t(angle));
        const RasterPoint outer = PointOnCircleJ(cx, cy, std::int16_t(r + 10), std::int16_t(angle));
        // A third of a degree is often less than a pixel, so a stroke whose two ends equal the
        // previous one's is skipped.
        if (!first && inner.x == previousInner.x && inner.y == previousInner.y && outer.x == previousOuter.x &&
            outer.y == previousOuter.y)
            continue;
        first = false;
        previousInner = inner;
        previousOuter = outer;
        Line(inner.x, inner.y, outer.x, outer.y, colour);
    }
}

void DrawNeedle_J700(int cx, int cy, int length, int angle, std::uint8_t colour, bool hub, bool wide)
{
    // A dial too small for its bar leaves the needle no length (its width would wrap in a byte).
    if (length < 0)
        return;
    const ScopedLineWidth lineWidth(1);
    // n sets the thickness by length: a length of 100 gives 6, or 11 when wide.
    const int n = length / (wide ? 10 : 20) + 1;
    const bool axisParallel = angle == 0 || angle == 270 || angle == 540 || angle == 810;
    const RasterPoint tip = PointOnCircleJ(cx, cy, std::int16_t(length), std::int16_t(angle));
    // Needles this thin, or thin ones along an axis, are one line of width n (n - 1 from 3 on)
    // instead of a tapered body.
    if (n == 1 || (axisParallel && n < 5)) {
        const ScopedLineWidth thick(std::uint8_t(n > 2 ? n - 1 : n));
        Line(cx, cy, tip.x, tip.y, colour);
    } else {
        Line(cx, cy, tip.x, tip.y, colour);
        const RasterPoint middle = PointOnCircleJ(cx, cy, std::int16_t(length / 2), std::int16_t(angle));
        // 405 and 675 are 135 and 225 degrees, so the base points lie behind the centre on either
        // side of the needle. Lines from them to the tip form a body that narrows towards the tip.
        for (const int side : {angle + 405, angle + 675})
            for (int j = 1; j <= n; ++j) {
                const RasterPoint from = PointOnCircleJ(cx, cy, std::int16_t(j), std::int16_t(NormalAngle(side)));
                Line(from.x, from.y, tip.x, tip.y, colour);
                // The rays to the tip may leave gaps on a slanted needle; thick lines from the
                // inner base points to the needle's middle cover its broad half.
                if (!axisParallel && j < n / 2) {
                    const ScopedLineWidth thick(std::uint8_t(n / 2));
                    Line(from.x, from.y, middle.x, middle.y, colour);
                }
            }
    }
    // The hub comes last because it has to cover the ends of the lines at the centre.
    if (hub) {
        const int radius = length / 16 + 1;
        FillEllipse_J700(cx, cy, radius, colour, 1);
        DrawBevelArc_J700(cx, cy, radius, 0, 360, colour, 1, true);
    }
}

void DrawBar_J700(int left, int top, int right, int bottom, bool box, bool scale, int frame, float min, float max,
                  float tick, float division, int orientation, int barLeft, int barTop, int barRight, int barBottom,
                  std::uint8_t font, std::uint8_t bg, std::uint8_t scaleColour)
{
    if (frame != 0)
        DrawBevelBox(left, top, right, bottom, bg, true, 2, frame == 1);
    const bool vertical = orientation == 0 || orientation == 1;
    if (scale) {
        // Without a box the bar gets two axis lines, one along the scale side and one across the
        // end where it starts: the bottom for orientation 0, the top for 1, the left for 2 and the
        // right otherwise.
        if (!box) {
            const ScopedLineWidth lineWidth(1);
            if (vertical) {
                Line(barLeft - 1, barTop - 1, barLeft - 1, barBottom + 1, scaleColour);
                const int y = orientation == 0 ? barBottom + 1 : barTop - 1;
                Line(barLeft - 1, y, barRight + 1, y, scaleColour);
            } else {
                Line(barLeft - 1, barTop - 1, barRight + 1, barTop - 1, scaleColour);
                const int x = orientation == 2 ? barLeft : barRight;
                Line(x, barTop - 1, x, barBottom + 1, scaleColour);
            }
        }
        if (vertical)
            DrawScale(barLeft - 1, barTop - 1, barRight, barBottom + 1, min, max, tick, division,
                      std::uint8_t(orientation), 0, false, font, scaleColour);
        else
            DrawScale(barLeft - 1, barTop - 1, barRight + 1, barBottom, min, max, tick, division,
                      std::uint8_t(orientation), 0, false, font, scaleColour);
    }
    // The box lies one pixel outside the bar area, so the area itself stays free. Its look is the
    // reverse of the frame's: raised without a frame, sunken within a raised one.
    if (box)
        DrawBevelBox(barLeft - 1, barTop - 1, barRight + 1, barBottom + 1, bg, frame == 0, 1, frame == 2);
}

void DrawVU_J700(int left, int top, int right, int bottom, int windowLeft, int windowTop, int windowRight,
                 int windowBottom, int frame, float min, float max, float tick, float division, bool needle,
                 bool gFormat, std::uint8_t font, std::uint8_t bg, std::uint8_t scaleColour, std::uint8_t needleColour)
{
    const int cx = (left + right) / 2;
    const int r = VURadius({windowLeft, windowTop, windowRight, windowBottom});
    if (frame != 0) {
        DrawBevelBox(left, top, right, bottom, bg, true, 2, frame == 1);
        left += 5;
        top += 5;
        right -= 5;
    }
    DrawBevelBox(left, top, right, windowBottom, bg, frame == 0, 1, frame == 2);
    // The centre lies r + 1 below the window's top, which puts the top of the arc one pixel inside
    // the window. The arc runs from 236 to 304 degrees, 34 to either side of straight up.
    const int cy = windowTop + r + 1;
    DrawArc_J700(cx, cy, r, 236, 304, scaleColour, 1);
    if (tick != 0) {
        const float range = max - min;
        // Ticks per division, rounded to the nearest so that a quotient just below a whole number
        // still counts. With 0 to 100, tick 5 and division 20 there are 20 steps and every fourth
        // mark carries a label.
        const int every = ByteCount(std::floor(double(division) / tick + 0.5));
        const int n = ByteCount(std::floor(double(range) / tick + 0.5));
        // Without a whole tick in the range only the first mark is drawn.
        const std::int32_t step = n != 0 ? 204 * 65536 / n : 0;
        for (int i = 0; i <= n; ++i) {
            // The same arc in thirds of a degree: 708 is 236 x 3, 912 is 304 x 3 and the sweep is
            // 204. The limit keeps the last mark on the arc.
            const int angle = std::min(708 + FixedToInt(step * i), 912);
            const RasterPoint point = PointOnCircleJ(cx, cy, std::int16_t(r), std::int16_t(angle));
            // When the count of ticks per division is 0, the first mark alone is major and shows
            // the minimum.
            const bool major = every != 0 ? i % every == 0 : i == 0;
            if (!major) {
                DrawVUTick_J700(point.x, point.y, 2, angle, nullptr, scaleColour, font);
                continue;
            }
            const float value = LabelValue(every != 0 ? i / every : 0, division, min);
            // Without gFormat the fraction is cut off rather than rounded, so 2.5 shows as "2".
            const std::string label = gFormat ? FormatG(double(value)) : std::to_string(std::int64_t(value));
            DrawVUTick_J700(point.x, point.y, 4, angle, label.c_str(), scaleColour, font);
        }
    }
    if (needle)
        DrawVUNeedle_J700(cx, cy, r - 1, 708, windowBottom - 1, needleColour);
}

void DrawVUTick_J700(int x, int y, int kind, int angle, const char* label, std::uint8_t colour, std::uint8_t font)
{
    struct Sector
    {
        int below;        // the sector ends before this angle
        int dx1, dy1;     // the first pixel besides (x, y)
        int dx2, dy2;     // the second, drawn on major ticks only
        int mdx1, mdy1;   // the first pixel of a major tick
        int labelDx;
    };
    // Sorted by the upper angle, so the first entry above the angle is the right one; the last
    // bound is out of reach and ends the search.
    static constexpr Sector kSectors[] = {
        {675, -1, -1, -2, -1, -1, -1, -4}, {720, -1, -1, -2, -2, -1, -1, -4}, {765, -1, -1, -1, -2, 0, -1, -1},
        {795, -1, -1, -1, -2, -1, -1, -1}, {825, 0, -1, 0, -2, 0, -1, 0},     {855, 1, -1, 1, -2, 1, -1, 1},
        {900, 1, -1, 1, -2, 0, -1, 1},     {945, 1, -1, 2, -2, 1, -1, 4},     {100000, 1, -1, 2, -1, 1, -1, 4},
    };
    const Sector* sector = kSectors;
    while (angle >= sector->below)
        ++sector;
    // Kind 4 is a major tick of three pixels with an optional label; other kinds set two pixels
    // and ignore the label.
    const bool major = kind == 4;
    PlotPixel(x, y, colour);
    if (major) {
        PlotPixel(x + sector->mdx1, y + sector->mdy1, colour);
        PlotPixel(x + sector->dx2, y + sector->dy2, colour);
    } else {
        PlotPixel(x + sector->dx1, y + sector->dy1, colour);
    }
    if (!major || !label)
        return;
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    const std::string text(label);
    // The label's centre lies a cell height above the tick, raised by one more pixel for every two
    // characters, and the transparent background leaves the arc below it intact.
    DrawCentredLabel(x + sector->labelDx, y - int(text.size()) / 2 - h, text, font, TRANSPARENT_COLOR, colour);
}

void DrawVUNeedle_J700(int cx, int cy, int r, int angle, int bottom, std::uint8_t colour)
{
    const ScopedLineWidth lineWidth(1);
    const int tipX = cx + ScaledCos(std::int16_t(r), std::int16_t(angle));
    // The tip is held at the bottom row, so the needle does not leave the window downwards.
    const int tipY = std::min(cy + ScaledSin(std::int16_t(r), std::int16_t(angle)), bottom);
    // The needle's foot takes its column from a third of the radius but stands on the bottom row,
    // since the centre itself may lie far below the window.
    const int baseX = cx + ScaledCos(std::int16_t(r / 3), std::int16_t(angle));
    Line(tipX, tipY, baseX, bottom, colour);
    // An upright needle gets its second line over the lower half alone, which leaves the tip one
    // pixel wide; a slanted one gets a full second line to the foot's left.
    if (baseX == tipX)
        Line(tipX - 1, (bottom + tipY) / 2, baseX - 1, bottom, colour);
    else
        Line(tipX, tipY, baseX - 1, bottom, colour);
    // More than 10 degrees away from upright (780 and 840 are 260 and 280 degrees) a third line on
    // the right keeps the needle from looking thin.
    if (angle < 780 || angle > 840)
        Line(tipX, tipY, baseX + 1, bottom, colour);
}

void DrawSlide_J700(int left, int top, int right, int bottom, int trackLeft, int trackTop, int trackRight,
                    int trackBottom, std::uint8_t font, float min, float max, float tick, float division,
                    bool horizontal, int frame, bool knob, std::uint8_t bg, std::uint8_t scaleColour,
                    std::uint8_t buttonColour)
{
    if (frame != 0)
        DrawBevelBox(left, top, right, bottom, bg, true, 2, frame == 1);
    if (tick != 0 || division != 0) {
        // The plate reaches 8 pixels past both ends of the track because the knob, centred on the
        // track's end, reaches 7.
        if (horizontal)
            DrawBevelBox(trackLeft - 8, trackTop, trackRight + 8, trackBottom, bg, true, 1, frame == 2);
        else
            DrawBevelBox(trackLeft, trackTop - 8, trackRight, trackBottom + 8, bg, true, 1, frame == 2);
    }
    DrawScale(trackLeft, trackTop, trackRight, trackBottom, min, max, tick, division, horizontal ? 2 : 0, 0, false,
              font, scaleColour);
    if (!knob)
        return;
    const ScopedLineWidth lineWidth(1);
    // On a background or button of colour 0 the line drawn over it takes colour 8, as it would not
    // show otherwise.
    const std::uint8_t groove = bg == 0 ? 8 : 0;
    const std::uint8_t grip = buttonColour == 0 ? 8 : 0;
    if (horizontal) {
        const int mid = (trackTop + trackBottom) / 2;
        DrawRasterRect(std::int16_t(trackLeft), std::int16_t(mid - 1), std::int16_t(trackRight), std::int16_t(mid + 1),
                       groove);
        Line(trackLeft + 1, mid, trackRight - 1, mid, groove);
        // The knob is drawn at the left end of the track, 15 pixels wide and centred on trackLeft;
        // the vertical one below sits at the bottom end in the same way.
        DrawBevelBox(trackLeft - 7, trackTop + 1, trackLeft + 7, trackBottom - 1, buttonColour, true, 2, true);
        Line(trackLeft, trackTop + 3, trackLeft, (trackTop + trackBottom) / 2, grip);
    } else {
        const int mid = (trackLeft + trackRight) / 2;
        // This clears the vertical track and the knob's reach at both ends, so it has to come
        // before the groove.
        FillScreenRect(trackLeft + 1, trackTop - 7, trackRight - 1, trackBottom + 7, bg);
        DrawRasterRect(std::int16_t(mid - 1), std::int16_t(trackTop), std::int16_t(mid + 1), std::int16_t(trackBottom),
                       groove);
        Line(mid, trackTop + 1, mid, trackBottom - 1, groove);
        DrawBevelBox(trackLeft + 1, trackBottom - 7, trackRight - 1, trackBottom + 7, buttonColour, true, 2, true);
        Line(trackLeft + 3, trackBottom, mid, trackBottom, grip);
    }
}

void DrawAnalogClock_J700(int cx, int cy, int r, bool seconds, int frame, std::uint8_t bg, std::uint8_t scaleColour,
                          std::uint8_t handColour, bool hands)
{
    if (frame == 0) {
        FillScreenRect(cx - r, cy - r, cx + r, cy + r, bg);
    } else {
        DrawBevelBox(cx - r, cy - r, cx + r, cy + r, bg, true, 2, frame == 1);
        r -= 2;
    }
    // Judged after the frame has taken its 2 pixels: a framed clock of radius 41 counts as small
    // and gets single-pixel hour marks and no minute marks.
    const bool large = r > 39;
    DrawBevelArc_J700(cx, cy, r - 4, 0, 360, bg, 1, frame == 2);
    const auto mark = [&](int degrees, bool bevel) {
        const RasterPoint p = PointOnCircleJ(cx, cy, std::int16_t(r - 8), std::int16_t(3 * degrees));
        if (bevel)
            DrawBevelBox(p.x - 1, p.y - 1, p.x + 1, p.y + 1, scaleColour, true, 1, true);
        else
            PlotPixel(p.x, p.y, scaleColour);
    };
    for (int quadrant = 0; quadrant < 360; quadrant += 90) {
        mark(quadrant + 30, large);
        mark(quadrant + 60, large);
        mark(quadrant, large);
        if (large)
            for (int minute = 6; minute < 90; minute += 6)
                if (minute % 30 != 0)
                    mark(quadrant + minute, false);
    }
    // The hands are set to 11:10:20. The numerals are drawn along with them, so without hands the
    // face shows its marks alone.
    if (hands)
        DrawClockHands_J700(cx, cy, r, seconds, bg, scaleColour, handColour, 11, 10, 20);
}

void DrawClockHands_J700(int cx, int cy, int r, bool seconds, std::uint8_t bg, std::uint8_t scaleColour,
                         std::uint8_t handColour, int hours, int minutes, int secs)
{
    // The hands are measured against the circle of the marks, r - 8. For r = 58 that is 50, so the
    // hour hand gets 26, the minute hand 40 and the seconds mark 44.
    const int length = r - 8;
    const int hourHand = length * 53 / 100;
    const int minuteHand = length * 80 / 100;
    const int secondRadius = length * 90 / 100 - 1;
    const auto font = std::uint8_t(GetSizeClass(2 * r));
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    static constexpr const char* kNumerals[] = {"3", "6", "9", "12"};
    // The numerals start at east with "3" and go on clockwise by 270 thirds, a quarter turn. They
    // come before the hands, which may cross them.
    for (int i = 0; i < 4; ++i) {
        const int angle = 270 * i;
        const std::string text = kNumerals[i];
        int half = (int(text.size()) * w + 1) / 2;
        // Half the text width is rounded up to an even number: one digit 6 pixels wide gives 3,
        // then 4.
        half += half % 2;
        int x = cx + ScaledCos(std::int16_t(length * 90 / 100 + 7 - half - w - 1), std::int16_t(angle));
        if (angle < 810)
            ++x;
        const int y = cy + ScaledSin(std::int16_t(length * 90 / 100 + 7 - h - 3), std::int16_t(angle));
        DrawCentredLabel(x, y, text, font, bg, scaleColour);
    }
    // 12 o'clock is 810, an hour is 90 and a minute moves the hour hand by one and a half: 11:10
    // gives 990 + 15 + 810 = 1815, less 1080 is 735. With minutes below 60 the sum stays under two
    // turns, so one subtraction is enough.
    int hourAngle = (hours % 12) * 90 + minutes * 3 / 2 + 810;
    if (hourAngle >= 1080)
        hourAngle -= 1080;
    DrawNeedle_J700(cx, cy, hourHand, hourAngle, handColour, true, true);
    // A minute is 18 thirds, 6 degrees. The hub was drawn with the hour hand, so the minute hand
    // passes over it.
    DrawNeedle_J700(cx, cy, minuteHand, NormalAngle(minutes * 18 + 810), handColour, false, false);
    if (!seconds)
        return;
    const RasterPoint p = PointOnCircleJ(cx, cy, std::int16_t(secondRadius), std::int16_t(NormalAngle(secs * 18 + 810)));
    // Seconds appear as a mark near the rim instead of a hand. On a small face, where it would
    // come within 4 pixels of the minute hand's tip circle, it shrinks from a 3 x 3 box to one
    // pixel.
    if (secondRadius - minuteHand < 4)
        PlotPixel(p.x, p.y, handColour);
    else
        DrawBevelBox(p.x - 1, p.y - 1, p.x + 1, p.y + 1, handColour, true, 1, true);
}
