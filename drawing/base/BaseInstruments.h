#pragma once

#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/PlotLayout.h"

#include <cstdint>
#include <string>

// The base family's instruments, trends and diagrams as the terminal shows them at rest: the frame,
// the scale with its marks and "%g" labels in font 0, the needle or knob at the minimum; clocks show
// their face only, trends and diagrams their axes only. The inner rectangles are the layouts of
// raster/canvas (LayoutBarAreaZAV90, LayoutVUScaleAreaZAV90, LayoutSlideAreaZAV90, MeterBoundsZAV90,
// LayoutTrendAreaZAV90, LayoutDiagramZAV90). Angles are thirds of a degree, 810 straight up.

struct MonoScale
{
    float min = 0, max = 100, tick = 0, division = 0;
};

// The circular meter of radius r around (cx, cy) over sweep degrees centred on straight up; the frame
// goes around box. A count of marks that is 0 (a step larger than the span, or a count wrapping in
// its byte) draws the first mark only.
void MonoDrawMeter(int cx, int cy, const InstrumentArea& box, int r, int sweep, const MonoScale& values, bool frame);
// orientation: 0 up, 1 down, 2 right, 3 left; the bar's area is inner.
void MonoDrawBar(const InstrumentArea& object, const InstrumentArea& inner, bool box, bool scale, bool frame,
                 const MonoScale& values, int orientation);
// The dial in the scale area inner; with the frame a halftone band under it.
void MonoDrawVU(const InstrumentArea& object, const InstrumentArea& inner, bool frame, const MonoScale& values);
// A mark of length 2 or 4 at (x, y) pointing outward by the angle; a label above it when given.
void MonoDrawVUTick(int x, int y, int length, int angle, const std::string* label);
// From the tip at len and the angle to the foot on row yb.
void MonoDrawVUNeedle(int cx, int cy, int len, int angle, int yb);
// The face: hour and quarter marks, minute dots on larger faces, the hub; no hands.
void MonoDrawAnalogClock(int cx, int cy, int r, bool frame);
void MonoDrawSlide(const InstrumentArea& object, const InstrumentArea& inner, const MonoScale& values,
                   bool horizontal, bool frame);
void MonoDrawKnobH(int x1, int y1, int x2, int y2);
void MonoDrawKnobV(int x1, int y1, int x2, int y2);

struct MonoWholeScale
{
    std::int32_t min = 0, max = 100, tick = 0, division = 0;
};

// The axes of the plot with whole-number Y scales on side 1 (left), 2 (right) or 3 (both) and the
// time axis; times in seconds.
void MonoDrawTrend(const PlotRect& plot, const MonoWholeScale& y, int side, std::int32_t range,
                   std::int32_t division, std::int32_t tick);
// Under the row y from x1 (range seconds ago) to x2 (the time t); a range of 0 or a step that is not
// positive draws none of its marks.
void MonoDrawTimeAxis(int x1, int x2, int y, std::int32_t range, std::int32_t division, std::int32_t tick,
                      std::int64_t t, bool noSeconds);
// The time of day of t in the clock setup's time picture.
std::string MonoTrendTimeLabel(std::int64_t t, bool noSeconds);
// The axes of the plot with the Y scale at the left and the X scale under the bottom.
void MonoDrawDiagram(const PlotRect& plot, const MonoWholeScale& y, const MonoWholeScale& x);

// The right end of a trend's time axis reads 23:00:00.
inline constexpr std::int64_t kMonoTrendEndTime = 82800;
