/*
 * Draws the fixed parts of monochrome instruments: meter, bar, VU meter, clock, slide, trend and
 * diagram. Round scales place their own marks, turning a value span into a step count with
 * StepCount and into even angles with AngleStep; straight scales are handed to MonoDrawScale or
 * MonoDrawScaleG through ScaleOn. Angles are in thirds of a degree, so 1080 is a full circle and
 * 810 points straight up, while MonoDrawArc takes whole degrees. No current value comes in:
 * needles and knobs are drawn at the start of their scale.
 */
#include "drawing/base/BaseInstruments.h"

#include "drawing/base/BaseKit.h"
#include "drawing/base/BaseText.h"
#include "drawing/j700/J700Trend.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"

#include <algorithm>
#include <cmath>

namespace {

// The base models' displays are 240 pixels wide: the time labels are cleared up to their last column.
constexpr int kDisplayRight = 239;

// Marks of a scale whose positions could never be told apart are not drawn (16-bit positions).
constexpr double kMostMarks = 32767;

// The whole number of steps of a span, saturated to a range any count can be taken from.
std::int64_t StepCount(double span, double step)
{
    // Partial steps are dropped: a span of 100 in steps of 30 gives 3. A zero step gives infinity
    // or NaN, which becomes -1, and the clamp comes before the cast because converting a double
    // outside the integer's range is undefined.
    const double count = std::floor(span / step);
    return std::isfinite(count) ? std::int64_t(std::clamp(count, -1e15, 1e15)) : -1;
}

// The 16.16 angle step of n marks over a sweep; 0 for n = 0, which leaves only the first mark.
std::int32_t AngleStep(std::int32_t sweep, std::int64_t n)
{
    // The 16 fraction bits stop the marks from drifting. A sweep of 204 in 7 steps would end at
    // 203 with whole steps of 29; here the step is 1909906, and seven of them round to 204.
    return n > 0 ? std::int32_t(std::int64_t(sweep) * 65536 / n) : 0;
}

void Dot(int x1, int y1, int x2, int y2)
{
    // Both corners are included, so equal corners plot one pixel.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            PlotPixelFg(x, y);
}

// The pixels of a VU mark for one range of angles, as offsets from the mark's point on the arc. A
// table replaces computed lines because marks this short need hand-set pixels to look even.
struct VUTickRow
{
    int from, to;
    int dx2, dy2;            // the one pixel of a short mark
    int dx4a, dy4a, dx4b, dy4b;  // the two pixels of a long mark
    int labelDx;
};

// The ranges join without gaps from 675 to 944, which takes in the 708 to 912 that MonoDrawVU
// uses. At 810 the fourth row applies: a long mark adds the pixels 1 and 2 above the arc, and the
// label stays centred. Towards the sides the marks lean outwards and the labels move up to 4
// pixels with them.
constexpr VUTickRow kVUTicks[] = {
    {675, 719, -1, -1, -1, -1, -2, -2, -4}, {720, 764, -1, -1, 0, -1, -1, -2, -1},
    {765, 794, -1, -1, -1, -1, -1, -2, -1}, {795, 824, 0, -1, 0, -1, 0, -2, 0},
    {825, 854, 1, -1, 1, -1, 1, -2, 1},     {855, 899, 1, -1, 0, -1, 1, -2, 1},
    {900, 944, 1, -1, 1, -1, 2, -2, 4},
};

MonoScaleArgs ScaleOn(int x1, int y1, int x2, int y2, int orientation, bool side, bool skipFirst)
{
    return {x1, y1, x2, y2, orientation, side, skipFirst, 0};
}

} // namespace

void MonoDrawMeter(int cx, int cy, const InstrumentArea& box, int r, int sweep, const MonoScale& values, bool frame)
{
    const int a = 3 * sweep;
    int start = 0, end = 0;
    MeterArcEnds(sweep, start, end);
    const float span = values.max - values.min;
    // MeterArcEnds gives thirds of a degree, hence the division by 3 for the arc.
    MonoDrawArc(cx, cy, r, start / 3, end / 3, 0, 1.0f);
    if (frame)
        MonoDrawShadowFrame(box.left, box.top, box.right, box.bottom);
    const auto angleAt = [&](std::int64_t i, std::int32_t step) {
        // An angle past the full circle wraps: a start of 1000 plus an offset of 200 gives 120.
        int angle = RoundHighWord(std::int32_t(i * step)) + start;
        return angle >= 1080 ? angle - 1080 : angle;
    };
    if (values.tick != 0) {
        const std::uint8_t n = std::uint8_t(StepCount(span, values.tick));
        const std::int32_t step = AngleStep(a, n);
        for (int i = 0; i <= n; ++i) {
            const int angle = angleAt(i, step);
            int x = 0, y = 0;
            MonoPolarPoint(cx, cy, r - 3, angle, x, y, false);
            // The dot is two pixels wide and grows to the right. Past the top it is moved one
            // pixel left, so that it grows towards the centre in the upper right quarter as it
            // does in the upper left.
            if (angle > 810)
                --x;
            Dot(x, y - 1, x + 1, y);
        }
    }
    if (values.division != 0) {
        int w = 0, h = 0;
        MonoGetCharCell(0, w, h);
        const std::uint8_t n = std::uint8_t(StepCount(span, values.division));
        const std::int32_t step = AngleStep(a, n);
        float value = values.min;
        for (int i = 0; i <= n; ++i, value += values.division) {
            if (a == 1080 && value == values.max)
                break;  // a full circle's last label would lie on its first
            const int angle = angleAt(i, step);
            int x = 0, y = 0;
            MonoPolarPoint(cx, cy, r - 3, angle, x, y, false);
            Dot(x - 1, y - 1, x + 1, y + 1);
            const std::string label = FormatG(value);
            // The label's width is made even so that its half is exact, and wider labels sit
            // further in. Three characters of 5 pixels give 15, then 16, so the centre lies at r -
            // 13 across, while its height uses r - 9 whatever the width.
            int p = int(label.size()) * w;
            if (p % 2)
                ++p;
            MonoDrawTextCentred(cx + MonoScaledCos(r - p / 2 - 5, angle) + (angle < 811 ? 1 : 0),
                                cy + MonoScaledSin(r - 9, angle), label, 0);
        }
    }
    MonoFillEllipse(cx, cy, 2, 0, 1.0f);
    // The line width stays set until the function returns, so the needle has to be the last thing
    // drawn. It points to the start of the arc, the place of the lowest value.
    ScopedMonoLineWidth width(r < 26 ? 1 : 2);
    MonoPolarLine(cx, cy, r - 6, start);
}

void MonoDrawBar(const InstrumentArea& object, const InstrumentArea& inner, bool box, bool scale, bool frame,
                 const MonoScale& values, int orientation)
{
    const InstrumentArea& in = inner;
    // The orientation names the side the bar grows from: 0 bottom, 1 top, 2 left, 3 right. The
    // base line is drawn on that side. Any other value leaves only the box.
    if (orientation >= 0 && orientation <= 3) {
        const bool vertical = orientation <= 1;
        if (frame)
            MonoDrawShadowFrame(object.left, object.top, object.right, object.bottom);
        if (scale) {
            if (vertical) {
                const int b = orientation == 0 ? in.bottom : in.top;
                MonoDrawLine(in.left, in.top, in.left, in.bottom);
                MonoDrawLine(in.left, b, in.right, b);
            } else {
                const int b = orientation == 2 ? in.left : in.right;
                MonoDrawLine(in.left, in.top, in.right, in.top);
                MonoDrawLine(b, in.top, b, in.bottom);
            }
            MonoDrawScaleG(ScaleOn(in.left, in.top, in.right, in.bottom, orientation, false, false), values.min,
                           values.max, values.tick, values.division);
        }
    }
    if (box)
        MonoDrawRect(in.left, in.top, in.right, in.bottom);
}

void MonoDrawVU(const InstrumentArea& object, const InstrumentArea& inner, bool frame, const MonoScale& values)
{
    const int cx = (object.left + object.right) / 2;
    if (frame) {
        MonoDrawShadowFrame(object.left, object.top, object.right, object.bottom);
        {
            ScopedDashPattern halftone(1);
            MonoFillRect(object.left + 3, inner.bottom, object.right - 3, object.bottom - 3);
        }
        ScopedDashPattern solid(0);
        MonoDrawLine(object.left + 3, inner.bottom, object.right - 3, inner.bottom);
    }
    const int r = std::uint8_t(VURadius(inner));
    // The centre lies one radius below the inner top, so the arc's highest point touches that
    // edge, even if the centre itself falls below the area.
    const int cy = inner.top + r;
    // 236 to 304 degrees is the same sweep as 708 to 912 in the marks below, which is where the
    // 204 comes from.
    MonoDrawArc(cx, cy + 1, r, 236, 304, 0, 1.0f);
    if (values.tick != 0) {
        const std::uint8_t every = std::uint8_t(StepCount(values.division, values.tick));
        const std::int64_t n = StepCount(double(values.max) - values.min, values.tick);
        const std::int32_t step = AngleStep(204, n);
        // Starting at the full count makes the first mark a long one with a label. With a division
        // of 20 and a tick of 5, every is 4, so marks 0, 4, 8 and so on are long. The label value
        // therefore grows by the division, not by the tick. If the tick is larger than the
        // division, every is 0 and all marks are short.
        int counter = every;
        float value = values.min;
        for (std::int64_t i = 0; n <= kMostMarks && i <= n; ++i) {
            const int angle = std::min(RoundHighWord(std::int32_t(i * step)) + 708, 912);
            const int x = cx + MonoScaledCos(r, angle), y = cy + MonoScaledSin(r, angle);
            ++counter;
            if (every != 0 && counter >= every) {
                const std::string label = FormatG(value);
                MonoDrawVUTick(x, y, 4, angle, &label);
                counter = 0;
                value += values.division;
            } else {
                MonoDrawVUTick(x, y, 2, angle, nullptr);
            }
        }
    }
    MonoDrawVUNeedle(cx, cy, r - 1, 708, inner.bottom - 1);
}

void MonoDrawVUTick(int x, int y, int length, int angle, const std::string* label)
{
    PlotPixelFg(x, y);
    const auto row = std::find_if(std::begin(kVUTicks), std::end(kVUTicks),
                                  [&](const VUTickRow& r) { return angle >= r.from && angle <= r.to; });
    // An angle outside the table keeps its pixel on the arc but gets neither mark nor label.
    if (row == std::end(kVUTicks))
        return;
    if (length == 4) {
        PlotPixelFg(x + row->dx4a, y + row->dy4a);
        PlotPixelFg(x + row->dx4b, y + row->dy4b);
    } else {
        PlotPixelFg(x + row->dx2, y + row->dy2);
    }
    if (label)
        MonoDrawTextCentred(x + row->labelDx, y - 6, *label, 0);
}

void MonoDrawVUNeedle(int cx, int cy, int len, int angle, int yb)
{
    const int xt = cx + MonoScaledCos(len, angle), yt = cy + MonoScaledSin(len, angle);
    // The foot takes its column from half the length and its row from yb, so the needle ends at
    // the given base line and not at the centre.
    const int xb = cx + MonoScaledCos(len / 2, angle);
    MonoDrawLine(xt, yt, xb, yb);
    // Further lines to neighbouring foot pixels make the needle taper from one pixel at the tip.
    // An upright needle, where foot and tip share a column, is doubled only in its lower half, and
    // the third line is left out from 780 to 840, close to upright.
    if (xb != xt)
        MonoDrawLine(xt, yt, xb - 1, yb);
    else
        MonoDrawLine(xt - 1, (yb + yt) / 2, xb - 1, yb);
    if (angle < 780 || angle >= 841)
        MonoDrawLine(xt, yt, xb + 1, yb);
}

void MonoDrawAnalogClock(int cx, int cy, int r, bool frame)
{
    if (frame)
        MonoDrawShadowFrame(cx - r, cy - r, cx + r, cy + r);
    const int inner = std::uint8_t(frame ? r - 2 : r);
    const int m = inner - 3;
    const bool large = inner > 19;
    const auto mark = [&](int x, int y) {
        if (large)
            MonoFillRect(x - 1, y - 1, x + 1, y + 1);
        else
            PlotPixelFg(x, y);
    };
    // One computed point gives four by mirroring it in both axes. Angles 90 and 180, which are 30
    // and 60 degrees, thus yield eight hour marks, and the four points on the axes complete the
    // twelve.
    const auto mirrored = [&](int angle, auto plot) {
        const int dx = MonoScaledCos(m, angle), dy = MonoScaledSin(m, angle);
        plot(cx + dx, cy + dy);
        plot(cx - dx, cy + dy);
        plot(cx + dx, cy - dy);
        plot(cx - dx, cy - dy);
    };
    mirrored(90, mark);
    mirrored(180, mark);
    mark(cx + m, cy);
    mark(cx - m, cy);
    mark(cx, cy + m);
    mark(cx, cy - m);
    if (large)
        for (int angle = 0; angle <= 252; angle += 18)
            mirrored(angle, [](int x, int y) { PlotPixelFg(x, y); });
    MonoFillEllipse(cx, cy, std::max(inner / 15, 1), 0, 1.0f);
}

void MonoDrawSlide(const InstrumentArea& object, const InstrumentArea& inner, const MonoScale& values,
                   bool horizontal, bool frame)
{
    const int x1 = inner.left, y1 = inner.top, x2 = inner.right, y2 = inner.bottom;
    if (horizontal) {
        MonoDrawScaleG(ScaleOn(x1, y1, x2, y2, 2, false, false), values.min, values.max, values.tick,
                       values.division);
        if (frame) {
            // The frame reaches 8 pixels past both ends of the scale, because the knob extends 7
            // pixels to either side of its position and must stay inside.
            MonoDrawRect(x1 - 8, y1, x2 + 8, y2);
            {
                ScopedDashPattern halftone(1);
                MonoFillRect(x1 - 7, y1 + 1, x2 + 7, y2 - 1);
            }
            MonoDrawShadowFrame(object.left, object.top, object.right, object.bottom);
        }
        const int my = (y1 + y2) / 2;
        // The outline is three pixels high and the line fills its middle row, which makes a solid
        // track. The knob comes last since it erases what lies beneath it.
        MonoDrawRect(x1, my - 1, x2, my + 1);
        MonoDrawLine(x1 + 1, my, x2 - 1, my);
        MonoDrawKnobH(x1 - 7, y1, x1 + 7, y2);
    } else {
        MonoDrawScaleG(ScaleOn(x1, y1, x2, y2, 0, false, false), values.min, values.max, values.tick,
                       values.division);
        if (frame) {
            {
                ScopedDashPattern halftone(1);
                MonoFillRect(x1 + 1, y1 - 7, x2 - 1, y2 + 7);
            }
            MonoDrawRect(x1, y1 - 8, x2, y2 + 8);
            MonoDrawShadowFrame(object.left, object.top, object.right, object.bottom);
        }
        const int mx = (x1 + x2) / 2;
        MonoDrawRect(mx - 1, y1, mx + 1, y2);
        MonoDrawLine(mx, y1 + 1, mx, y2 - 1);
        // The vertical knob rests at the bottom, where a scale of orientation 0 starts.
        MonoDrawKnobV(x1, y2 - 7, x2, y2 + 7);
    }
}

void MonoDrawKnobH(int x1, int y1, int x2, int y2)
{
    // Clearing first keeps the halftone and the track from showing through the knob. The short
    // line from the edge to the middle marks the exact position.
    EraseScreenRect(x1, y1 + 1, x2, y2 - 1);
    MonoDrawShadowFrame(x1, y1, x2, y2);
    MonoDrawLine((x1 + x2) / 2, y1 + 1, (x1 + x2) / 2, (y1 + y2) / 2);
}

void MonoDrawKnobV(int x1, int y1, int x2, int y2)
{
    EraseScreenRect(x1 + 1, y1, x2 - 1, y2);
    MonoDrawShadowFrame(x1, y1, x2, y2);
    MonoDrawLine(x1 + 1, (y1 + y2) / 2, (x1 + x2) / 2, (y1 + y2) / 2);
}

void MonoDrawTrend(const PlotRect& plot, const MonoWholeScale& y, int side, std::int32_t range,
                   std::int32_t division, std::int32_t tick)
{
    const int x1 = plot.left, y1 = plot.top, x2 = plot.right, y2 = plot.bottom;
    // Side 1 puts the value scale on the left, 2 on the right and 3 on both; other values draw
    // none. The time axis is drawn in every case.
    if (side == 1 || side == 3) {
        MonoDrawLine(x1, y1, x1, y2);
        MonoDrawLine(x1, y2, x2, y2);
        MonoDrawScale(ScaleOn(x1, y1, x2, y2, 0, false, true), y.min, y.max, y.tick, y.division);
    }
    if (side == 2 || side == 3) {
        MonoDrawLine(x2, y1, x2, y2);
        MonoDrawLine(x1, y2, x2, y2);
        MonoDrawScale(ScaleOn(x1, y1, x2, y2, 0, true, true), y.min, y.max, y.tick, y.division);
    }
    // Divisions of a minute or more need no seconds in their labels.
    MonoDrawTimeAxis(x1, x2, y2, range, division, tick, kMonoTrendEndTime, division >= 60);
}

void MonoDrawTimeAxis(int x1, int x2, int y, std::int32_t range, std::int32_t division, std::int32_t tick,
                      std::int64_t t, bool noSeconds)
{
    int w = 0, h = 0;
    MonoGetCharCell(0, w, h);
    // Half a label's width: five characters without seconds, eight with them. At 6 pixels a
    // character that is 15 or 24. The end labels stick out this far, so the strip is cleared that
    // much wider, within the display.
    const int half = noSeconds ? 2 * w + w / 2 : 4 * w;
    EraseScreenRect(std::max(x1 - half, 0), y + 1, std::min(x2 + half, kDisplayRight), y + h + 2);
    if (range <= 0)
        return;
    const auto xAt = [&](std::int64_t k) { return int(std::int64_t(x2 - x1) * k / range + x1); };
    if (tick > 0)
        for (std::int64_t k = range; k >= 0; k -= tick) {
            const int x = xAt(k);
            MonoDrawLine(x, y, x, y + 1);
        }
    // Marks run from the right end, where time t stands, back to the left, and t falls in step
    // with k. For a range of 50 and a division of 20 they stand at 50, 30 and 10, so an uneven
    // rest is left at the left end.
    if (division > 0)
        for (std::int64_t k = range; k >= 0; k -= division, t -= division) {
            const int x = xAt(k);
            MonoDrawLine(x, y, x, y + 2);
            const std::string label = MonoTrendTimeLabel(t, noSeconds);
            MonoDrawText(x - int(label.size()) * w / 2, y + h / 2 + 1, label, 0);
        }
}

std::string MonoTrendTimeLabel(std::int64_t t, bool noSeconds)
{
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -30 becomes 86370, shown as 23:59:30.
    const std::int64_t s = (t % 86400 + 86400) % 86400;  // times before midnight wrap to the day before
    return FormatTimePicture(int(s / 3600), int(s % 3600 / 60), int(s % 60), noSeconds);
}

void MonoDrawDiagram(const PlotRect& plot, const MonoWholeScale& y, const MonoWholeScale& x)
{
    MonoDrawLine(plot.left, plot.top, plot.left, plot.bottom);
    MonoDrawLine(plot.left, plot.bottom, plot.right, plot.bottom);
    MonoDrawScale(ScaleOn(plot.left, plot.top, plot.right, plot.bottom, 0, false, true), y.min, y.max, y.tick,
                  y.division);
    // The horizontal scale gets a rectangle of no height, with both its rows on the plot's bottom
    // line.
    MonoDrawScale(ScaleOn(plot.left, plot.bottom, plot.right, plot.bottom, 4, false, true), x.min, x.max, x.tick,
                  x.division);
}
