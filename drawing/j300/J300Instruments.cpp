/*
 * Draws instruments and charts in their resting state from rectangles and scale values the caller
 * has already worked out. Each function puts down the frame, then the lines and scale, and the
 * knob or needle last, so that later parts lie over earlier ones. Round instruments count angles
 * in thirds of a degree clockwise from east: 1080 is a full turn, 270 points down and 810 up, and
 * ScaledCos and ScaledSin turn them into pixel offsets. Nothing is kept between calls, but
 * DrawClockDial must run before DrawClockHands, because without a frame it erases the clock's
 * square.
 */
#include "drawing/j300/J300Instruments.h"

#include "drawing/j300/J300Kit.h"
#include "drawing/j300/J300Text.h"
#include "drawing/j300/J300Values.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"
#include "raster/canvas/TextCells.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

void Line(int x1, int y1, int x2, int y2)
{
    DrawPatternLine(x1, y1, x2, y2, 0);
}

// A count of steps as the terminal keeps it: the whole part in 8 bits; 0 for no number.
int ByteCount(double count)
{
    // 100 / 0.3 gives 333 steps, kept as 333 - 256 = 77, and exactly 256 steps become 0. The size
    // test comes first because converting a double too large for the integer type is undefined.
    return std::isfinite(count) && std::fabs(count) < 1e9 ? int(std::uint8_t(std::int64_t(std::floor(count)))) : 0;
}

// A label centred on a point: 8-bit glyphs in the two smallest fonts, else in the project's text form.
void CentredLabel(int x, int y, const std::string& label, std::uint8_t font)
{
    if (font <= 1) {
        DrawText8Centred(x, y, label, font);
        return;
    }
    const KitText text = TextFromOem(label);
    DrawTextCentred(x, y, text.View(), font);
}

std::string ScaleLabel(double j, const J300Scale& values)
{
    // Each label is computed afresh from j, so rounding does not build up along the scale. With
    // min -50 and division 25, j = 2 gives a step of 50, which cancels the minimum and prints 0.
    const float step = float(j * double(values.division));
    return FormatG(step == -values.min ? 0.0f : step + values.min);
}

// Both corners are included, so equal coordinates draw a single pixel and reversed ones nothing.
void Block(int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            PlotPixelMode(x, y, 1);
}

void Frame(int x1, int y1, int x2, int y2, int frame)
{
    if (frame)
        DrawObjectFrame(x1, y1, x2, y2, false, 3);
}

// The whole-degree angle measured clockwise from north in thirds of a degree from east.
int FromNorth(int degrees)
{
    // Adding 810 moves the zero from north to east: 90 degrees, three o'clock, gives 270 + 810 =
    // 1080, which is 0. The second remainder keeps negative angles within 0 to 1079.
    return ((degrees * 3 + 810) % 1080 + 1080) % 1080;
}

void DrawMeterScale(int cx, int cy, int r, int sweepThirds, const J300Scale& values, std::uint8_t font)
{
    const std::uint16_t s = std::uint16_t(sweepThirds);
    // The sweep is centred on 810, straight up: 270 degrees are 810 thirds and start at 405.
    const int a1 = 810 - s / 2;
    const auto angleAt = [&](int k, std::uint32_t step) {
        // step is a fixed-point angle with 16 fraction bits, and the high word is its whole part.
        // Over 810 thirds, 10 steps put k = 5 at 405 + 405 = 810, the top. The fraction of step is
        // cut, so with 7 steps the last mark lies 809 thirds from the start, not 810.
        int a = a1 + HighWord(std::uint32_t(k) * step);
        return a > 1079 ? a - 1080 : a;
    };
    const double range = double(values.max) - double(values.min);
    if (values.tick != 0) {
        const int n = ByteCount(range / values.tick);
        // With no steps the division is avoided and the loop still draws the one mark at the
        // start.
        const std::uint32_t step = n ? std::uint32_t(std::uint64_t(s) * 65536 / std::uint64_t(n)) : 0;
        for (int k = 0; k <= n; ++k) {
            const int a = angleAt(k, step);
            int px = cx + ScaledCos(std::int16_t(r - 3), std::int16_t(a));
            const int py = cy + ScaledSin(std::int16_t(r - 3), std::int16_t(a));
            // In the upper right quarter the 2 x 2 tick moves one pixel left, so that it extends
            // inwards like its mirror image on the left.
            if (a > 810)
                --px;
            Block(px, py - 1, px + 1, py);
        }
    }
    if (values.division == 0)
        return;
    int w = 1, h = 1;
    GetCharCellSize(font, w, h);
    const int m = ByteCount(range / values.division);
    const std::uint32_t step = m ? std::uint32_t(std::uint64_t(s) * 65536 / std::uint64_t(m)) : 0;
    // On a full circle the last division falls on the first one at the foot, so it is left out;
    // otherwise the labels of minimum and maximum would overprint.
    const int last = s == 1080 && m > 0 ? m - 1 : m;
    for (int j = 0; j <= last; ++j) {
        const int a = angleAt(j, step);
        const std::string label = ScaleLabel(j, values);
        const int len = int(label.size());
        // The labels run on a flattened path inside the marks. The horizontal radius shrinks by
        // the label's full width, the vertical one by 1.8 character heights: with r 60 and 8 x 8
        // cells, 3 characters give 60 - 24 - 2 = 34 across and 60 - 14 = 46 down.
        const int lx = cx + ScaledCos(std::int16_t(r - len * w - 2), std::int16_t(a)) + (a < 810 ? 1 : 0);
        const int ly = cy + ScaledSin(std::int16_t(r - 9 * h / 5), std::int16_t(a));
        CentredLabel(lx, ly, label, font);
        const int mx = cx + ScaledCos(std::int16_t(r - 3), std::int16_t(a));
        const int my = cy + ScaledSin(std::int16_t(r - 3), std::int16_t(a));
        Block(mx - 1, my - 1, mx + 1, my + 1);
    }
}

// The pixels of a VU tick besides its base point, and its label's offset, by angle.
struct VuTickShape
{
    int below;  // the row applies to angles below this
    int minor[2];
    int division[2][2];
    int labelDx;
};

constexpr VuTickShape kVuTicks[] = {
    {675, {-1, -1}, {{-1, -1}, {-2, -1}}, -4}, {720, {-1, -1}, {{-1, -1}, {-2, -2}}, -4},
    {765, {-1, -1}, {{0, -1}, {-1, -2}}, -1},  {795, {-1, -1}, {{-1, -1}, {-1, -2}}, -1},
    {825, {0, -1}, {{0, -1}, {0, -2}}, 0},     {855, {1, -1}, {{1, -1}, {1, -2}}, 1},
    {900, {1, -1}, {{0, -1}, {1, -2}}, 1},     {945, {1, -1}, {{1, -1}, {2, -2}}, 4},
    {0x7FFFFFFF, {1, -1}, {{1, -1}, {2, -1}}, 4},
};

void DrawVuTick(int px, int py, bool division, int angle, const std::string& label, std::uint8_t font)
{
    // Takes the first row whose limit exceeds the angle, so the rows must stay in rising order;
    // the huge last limit guarantees a match. Angle 810 takes the row for 825, whose tick points
    // straight up.
    const VuTickShape& shape = *std::find_if(std::begin(kVuTicks), std::end(kVuTicks),
                                             [angle](const VuTickShape& s) { return angle < s.below; });
    PlotPixelMode(px, py, 1);
    if (!division) {
        PlotPixelMode(px + shape.minor[0], py + shape.minor[1], 1);
        return;
    }
    for (const auto& d : shape.division)
        PlotPixelMode(px + d[0], py + d[1], 1);
    int w = 1, h = 1;
    GetCharCellSize(font, w, h);
    // Longer labels sit higher: 5 characters of height 8 are centred 2 + 8 = 10 pixels above the
    // tick's base.
    CentredLabel(px + shape.labelDx, py - int(label.size()) / 2 - h, label, font);
}

} // namespace

void DrawBar(const InstrumentArea& object, const InstrumentArea& inner, int direction, bool scale, bool box,
             int frame, const J300Scale& values, std::uint8_t background, std::uint8_t font)
{
    // The bare bar is only an outline of the whole object; the inner rectangle is not used.
    if (!frame && !box && !scale) {
        ScopedPenWidth pen(1);
        DrawPatternRect(object.left, object.top, object.right, object.bottom, background);
        return;
    }
    Frame(object.left, object.top, object.right, object.bottom, frame);
    const int l = inner.left, t = inner.top, r = inner.right, b = inner.bottom;
    const bool vertical = direction <= 1;
    // Without a box the scale needs its own axis and a line at the bar's zero end; with a box the
    // frame drawn at the end supplies these edges.
    if (scale && !box) {
        if (vertical) {
            Line(l - 1, t - 1, l - 1, b + 1);
            // A bar growing upwards starts at the bottom, one growing downwards at the top.
            const int row = direction == 0 ? b + 1 : t - 1;
            Line(l, row, r, row);
        } else {
            Line(l - 1, t - 1, r + 1, t - 1);
            const int column = direction == 2 ? l : r;
            Line(column, t, column, b);
        }
    }
    if (scale) {
        if (vertical)
            DrawTerminalScale(l - 1, t - 1, r, b + 1, values.min, values.max, values.tick, values.division,
                              std::uint8_t(direction), 0, false, font);
        else
            DrawTerminalScale(l - 1, t - 1, r + 1, b, values.min, values.max, values.tick, values.division,
                              std::uint8_t(direction), 0, false, font);
    }
    if (box)
        DrawObjectFrame(l - 1, t - 1, r + 1, b + 1, false, 1);
}

void DrawSlide(const InstrumentArea& object, const InstrumentArea& inner, bool horizontal, int frame,
               const J300Scale& values, std::uint8_t font)
{
    Frame(object.left, object.top, object.right, object.bottom, frame);
    const int l = inner.left, t = inner.top, r = inner.right, b = inner.bottom;
    const bool track = values.tick != 0 || values.division != 0;
    if (horizontal) {
        if (track) {
            // The track reaches 8 pixels past both ends because the knob, centred on an end value,
            // extends 7.
            FillPatternRect(l - 8, t, r + 8, b, true);
            DrawObjectFrame(l - 8, t, r + 8, b, false, 1);
        }
        DrawTerminalScale(l, t, r, b, values.min, values.max, values.tick, values.division, 2, 0, false, font);
        const int c = (t + b) / 2;
        DrawPatternRect(l, c - 1, r, c + 1, 0);
        Line(l + 1, c, r - 1, c);
        // The knob stands at the minimum, the left end here and the bottom end in the vertical
        // form. It comes after the scale and the slot, so it covers their end.
        DrawObjectFrame(l - 7, t + 2, l + 7, b - 2, true, 3);
        Line(l, t + 3, l, c);
    } else {
        if (track) {
            FillPatternRect(l, t - 8, r, b + 8, true);
            DrawObjectFrame(l, t - 8, r, b + 8, false, 1);
        }
        DrawTerminalScale(l, t, r, b, values.min, values.max, values.tick, values.division, 0, 0, false, font);
        const int c = (l + r) / 2;
        DrawPatternRect(c - 1, t, c + 1, b, 0);
        Line(c, t + 1, c, b - 1);
        DrawObjectFrame(l + 2, b - 7, r - 2, b + 7, true, 3);
        Line(l + 3, b, c, b);
    }
}

void DrawMeter(int cx, int cy, int r, int sweep, int frame, const InstrumentArea& box, const J300Scale& values,
               std::uint8_t font)
{
    Frame(box.left, box.top, box.right, box.bottom, frame);
    // The arc keeps clear of the shadow frame, or of the box's edge when there is none.
    const int rr = frame ? r - 4 : r - 1;
    const int half = 3 * sweep / 2;
    const int a1 = 810 - half;
    int a2 = 810 + half;
    // Exactly 1080 is kept: a sweep of 180 runs from 540 to 1080, which the arc gets as 180 to 360
    // degrees.
    if (a2 > 1080)
        a2 -= 1080;
    // A sweep of 360 starts and ends at 270; stepping the end back one degree to 267 keeps the arc
    // from having equal ends.
    if (a2 == a1)
        a2 -= 3;
    const int lowest = DrawPatternArc(cx, cy, rr, a1 / 3, a2 / 3, 1.0f, 0);
    // From 195 degrees on, a level line joins the two ends of the arc, at the row the arc call
    // returned.
    if (sweep >= 195)
        Line(cx + ScaledCos(std::int16_t(rr), std::int16_t(a1)), lowest, cx + ScaledCos(std::int16_t(rr), std::int16_t(a2)),
             lowest);
    DrawMeterScale(cx, cy, rr, 3 * sweep, values, font);
    // a1 is also the angle at which the scale starts, so the needle points at the minimum.
    DrawNeedle(cx, cy, rr - 6, a1, true, false);
}

void DrawVuMeter(const InstrumentArea& object, const InstrumentArea& inner, int frame, const J300Scale& values,
                 bool wholeNumbers, std::uint8_t font)
{
    const int x = object.left, right = object.right, bottom = object.bottom;
    const int t = inner.top, b = inner.bottom;
    if (frame) {
        DrawObjectFrame(x, object.top, right, bottom, false, 3);
        FillPatternRect(x + 3, b, right - 3, bottom - 3, true);
        Line(x + 3, b, right - 3, b);
    }
    const int rv = std::uint8_t(VURadius(inner));
    const int cx = (x + right) / 2;
    // 236 to 304 degrees are 708 to 912 thirds, 34 degrees to each side of straight up; the ticks
    // below use the same range.
    DrawPatternArc(cx, t + rv + 1, rv, 236, 304, 1.0f, 0);
    if (values.tick != 0) {
        const int ticksPerDivision = ByteCount(double(values.division) / values.tick + 0.5);
        // Adding a half before rounding down gives the nearest count, so a quotient that falls
        // just short of a whole number loses no tick. A count that is not finite becomes -1 and
        // the loop draws nothing.
        const double count = std::floor((double(values.max) - values.min) / values.tick + 0.5);
        const int n = std::isfinite(count) && std::fabs(count) < 1e9 ? int(count) : -1;
        const std::uint32_t step = n > 0 ? std::uint32_t(204u * 65536u / unsigned(n)) : 0;
        // Starting with a full counter makes the first tick a division. For 0 to 100 with tick 10
        // and division 50, the ticks k = 0, 5 and 10 are labelled 0, 50 and 100.
        int counter = ticksPerDivision;
        int j = 0;
        for (int k = 0; k <= n; ++k) {
            const int a = std::min(708 + HighWord(std::uint32_t(k) * step), 912);
            const int px = cx + ScaledCos(std::int16_t(rv), std::int16_t(a));
            // One row above the arc, whose centre is at t + rv + 1, so the ticks stand on the
            // line.
            const int py = t + rv + ScaledSin(std::int16_t(rv), std::int16_t(a));
            const bool division = counter >= ticksPerDivision;
            std::string label;
            if (division) {
                const float offset = float(j * double(values.division));
                const float value = offset == -values.min ? 0.0f : offset + values.min;
                // The conversion cuts towards zero: 2.5 prints as 2.
                label = wholeNumbers ? std::to_string(std::int64_t(value)) : FormatG(value);
                ++j;
                counter = 0;
            }
            DrawVuTick(px, py, division, a, label, font);
            ++counter;
        }
    }
    const int l3 = rv - 1;
    const int tipX = cx + ScaledCos(std::int16_t(l3), 708);
    const int tipY = t + rv + ScaledSin(std::int16_t(l3), 708);
    const int foot = cx + ScaledCos(std::int16_t(l3 / 3), 708);
    // The needle is a wedge: lines from one tip spread to three neighbouring pixels at the foot.
    // When foot and tip share a column, the left line starts halfway down instead.
    Line(tipX, tipY, foot, b - 1);
    if (foot == tipX)
        Line(tipX - 1, (b - 1 + tipY) / 2, foot - 1, b - 1);
    else
        Line(tipX, tipY, foot - 1, b - 1);
    Line(tipX, tipY, foot + 1, b - 1);  // the needle rests at 708, left of 780
}

void DrawTrend(const PlotRect& object, const PlotRect& plot, int frame, const J300Scale& y, int side,
               std::uint32_t timeRange, std::uint32_t timeDivision, std::uint32_t timeTick, std::uint8_t font)
{
    Frame(object.left, object.top, object.right, object.bottom, frame);
    const int l = plot.left, t = plot.top, r = plot.right, b = plot.bottom;
    EraseScreenRect(l, t, r, b);
    Line(l - 1, b + 1, r + 1, b + 1);
    // side is a pair of bits, so 3 draws both axes.
    if (side & 1) {
        Line(l - 1, t - 1, l - 1, b + 1);
        DrawTerminalScale(l - 1, t, r, b, y.min, y.max, y.tick, y.division, 0, 0, false, font);
    }
    if (side & 2) {
        Line(r + 1, t - 1, r + 1, b + 1);
        DrawTerminalScale(l, t, r + 1, b, y.min, y.max, y.tick, y.division, 0, 1, false, font);
    }

    // The time axis: its right end at the sample time, ticks and labels confined to their strips.
    int w = 1, h = 1;
    GetCharCellSize(font, w, h);
    const std::uint32_t T = kJ300TrendSampleTime;
    // A trend too small for a plot area has no time axis to draw.
    if (timeRange == 0 || r <= l)
        return;
    // The width is positive here, so going unsigned is exact; the positions below divide in whole
    // numbers.
    const std::uint32_t width = std::uint32_t(r - l);
    const int y0 = b + 2;
    const int inset = frame ? 3 : 0;
    const int x1 = object.left + inset, x2 = object.right - inset;
    // The marks are spread evenly and then moved left by the time elapsed since the last round
    // step, so that they fall on round times. For a range of 4 hours, a step of 2 hours and 200
    // pixels, the 23:00 sample time is 1 hour past a step, a shift of 50: the marks lie at l - 50,
    // l + 50, l + 150 and l + 250.
    const auto at = [&](std::uint32_t k, std::uint32_t count, std::uint32_t step) {
        return l + int(k * width / count) - int((T % step) * width / timeRange);
    };
    if (timeTick != 0 && timeRange / timeTick != 0) {
        EraseScreenRect(l, y0, r, y0 + 4);
        ScopedStyleClip clip(l, t, r, y0 + 4);
        const std::uint32_t q = timeRange / timeTick;
        // One mark more than the steps need, because the shift can open a space at the right end;
        // the clip hides those outside the plot.
        for (std::uint32_t k = 0; k <= q + 1; ++k)
            Block(at(k, q, timeTick), y0, at(k, q, timeTick), y0 + 1);
    }
    if (timeDivision != 0 && timeRange / timeDivision != 0) {
        EraseScreenRect(x1, y0 + 5, x2, y0 + 5 + h);
        const std::uint32_t m = timeRange / timeDivision;
        for (std::uint32_t k = 0; k <= m + 1; ++k) {
            const int x = at(k, m, timeDivision);
            {
                // The inner block ends this clip before the label's own begins. The marks stay
                // within the plot's width, while labels may reach past it as far as the object's
                // frame.
                ScopedStyleClip clip(l, t, r, y0 + 4);
                Block(x, y0, x, y0 + 2);
            }
            ScopedStyleClip clip(x1, y0 + 5, x2, y0 + 5 + h);
            // The time belonging to mark k: in the example above, k = 1 and 2 give 20:00 and
            // 22:00, a quarter and three quarters of the way from 19:00 to 23:00.
            const std::string label =
                FormatTimeOfDay(T - m * timeDivision - T % timeDivision + k * timeDivision, timeDivision >= 60);
            if (font <= 1) {
                DrawTextCentredOnX(x, y0 + 5, label, font);
            } else {
                const KitText text = TextFromOem(label);
                DrawTextCentredOnX(x, y0 + 5, text.View(), font);
            }
        }
    }
}

void DrawDiagram(const PlotRect& object, const PlotRect& plot, int frame, const J300Scale& x, const J300Scale& y,
                 std::uint8_t font)
{
    Frame(object.left, object.top, object.right, object.bottom, frame);
    const int l = plot.left, t = plot.top, r = plot.right, b = plot.bottom;
    EraseScreenRect(l, t, r, b);
    // An axis without tick and division steps gets no line either.
    if (x.tick != 0 || x.division != 0) {
        Line(l - 1, b + 1, r + 1, b + 1);
        DrawTerminalScale(l, b + 1, r, b + 1, x.min, x.max, x.tick, x.division, 4, 0, false, font);
    }
    if (y.tick != 0 || y.division != 0) {
        Line(l - 1, t - 1, l - 1, b + 1);
        DrawTerminalScale(l - 1, t, l - 1, b, y.min, y.max, y.tick, y.division, 0, 0, false, font);
    }
}

void DrawClockDial(int cx, int cy, int r, int frame)
{
    int rr = r, dial = r;
    if (!frame) {
        EraseScreenRect(cx - r, cy - r, cx + r, cy + r);
    } else {
        DrawObjectFrame(cx - r, cy - r, cx + r, cy + r, false, 3);
        // The rings nest inwards from the frame: the circle has radius r - 6 and the marks lie at
        // r - 10.
        dial = r - 2;
        DrawPatternEllipse(cx, cy, dial - 4, 1.0f, 0);
        rr = dial - 8;
    }
    const auto mark = [&](int degrees, bool ring) {
        const int a = degrees * 3;
        const int x = cx + ScaledCos(std::int16_t(rr), std::int16_t(a));
        const int y = cy + ScaledSin(std::int16_t(rr), std::int16_t(a));
        if (ring)
            DrawObjectFrame(x - 1, y - 1, x + 1, y + 1, true, 1);
        else
            PlotPixelMode(x, y, 1);
    };
    // Small dials get only twelve single pixels. Above 39 the hours become rings and the 48
    // minutes between them are added as pixels.
    for (int degrees = 0; degrees < 360; degrees += 30)
        mark(degrees, dial > 39);
    if (dial > 39)
        for (int degrees = 0; degrees < 360; degrees += 6)
            if (degrees % 30)
                mark(degrees, false);
}

void DrawClockHands(int cx, int cy, int r, int frame, int hour, int minute, int second, bool seconds)
{
    // The hands scale with the clock: a framed r of 60 gives 52, an hour hand of 27, a minute hand
    // of 41 and a seconds radius of 45.
    const int radius = frame ? r - 8 : r;
    const int hourLength = radius * 53 / 100;
    const int minuteLength = radius * 80 / 100;
    const int secondRadius = radius * 90 / 100 - 1;
    const std::uint8_t font = std::uint8_t(FitScaleFont(2 * r));
    int w = 1, h = 1;
    GetCharCellSize(font, w, h);
    const int numeralRadius = radius * 90 / 100 + 7;
    const struct
    {
        const char* text;
        int degrees;
    } numerals[] = {{"3", 0}, {"6", 90}, {"9", 180}, {"12", 270}};
    for (const auto& numeral : numerals) {
        const int a = numeral.degrees * 3;
        int x = cx + ScaledCos(std::int16_t(numeralRadius), std::int16_t(a));
        int y = cy + ScaledSin(std::int16_t(numeralRadius), std::int16_t(a));
        // Numerals start on a circle outside the hands and are moved inwards: 3 and 9 sideways by
        // half their width plus one cell, 6 and 12 by a height plus 3 rows.
        const int inX = int(std::string_view(numeral.text).size()) * w / 2 + w;
        x += numeral.degrees == 0 ? -inX : numeral.degrees == 180 ? inX : 0;
        y += numeral.degrees == 90 ? -(h + 3) : numeral.degrees == 270 ? h + 3 : 0;
        CentredLabel(x, y, numeral.text, font);
    }
    // The hour hand advances a degree every two minutes: 15:30 is 90 + 15 = 105 degrees from
    // north, which is 45 thirds past east.
    DrawNeedle(cx, cy, hourLength, FromNorth((hour % 12) * 30 + minute / 2), true, true);
    DrawNeedle(cx, cy, minuteLength, FromNorth(minute * 6), false, false);
    if (!seconds)
        return;
    const int a = FromNorth(second * 6);
    const int x = cx + ScaledCos(std::int16_t(secondRadius), std::int16_t(a));
    const int y = cy + ScaledSin(std::int16_t(secondRadius), std::int16_t(a));
    // The 3 x 3 ring needs 4 pixels beyond the minute hand's length, which 45 against 41 just
    // meets. A framed r of 50 gives 36 against 33, so the second is a single pixel.
    if (secondRadius >= minuteLength + 4)
        DrawObjectFrame(x - 1, y - 1, x + 1, y + 1, true, 1);
    else
        PlotPixelMode(x, y, 1);
}
