#pragma once

#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/PlotLayout.h"

#include <cstdint>

// The J300 family's instruments and charts as the terminal shows them at rest: an empty bar, the
// slide knob and the needles at the minimum, an empty trend and diagram plot; the analog clock shows
// the PC's time. Each instrument with a scale is laid out by its routine of raster/canvas (which
// also chooses the scale font, 0 to 3) and drawn here in the inner rectangle it returns. Frames are
// the shadow frame around the object. Scale values are floats with "%g" labels; a step of 0 skips
// its ticks, a count of 0 draws only the mark at the start of a circular scale.

struct J300Scale
{
    float min = 0, max = 100, tick = 0, division = 0;
};

// direction: 0 up, 1 down, 2 right, 3 left. Without frame, box and scale only the outline, solid
// for a background value of 0, else the halftone.
void DrawBar(const InstrumentArea& object, const InstrumentArea& inner, int direction, bool scale, bool box,
             int frame, const J300Scale& values, std::uint8_t background, std::uint8_t font);
void DrawSlide(const InstrumentArea& object, const InstrumentArea& inner, bool horizontal, int frame,
               const J300Scale& values, std::uint8_t font);
// The meter of radius r around (cx, cy) over sweep degrees centred on north, in its box.
void DrawMeter(int cx, int cy, int r, int sweep, int frame, const InstrumentArea& box, const J300Scale& values,
               std::uint8_t font);
// wholeNumbers prints the labels as whole numbers instead of "%g".
void DrawVuMeter(const InstrumentArea& object, const InstrumentArea& inner, int frame, const J300Scale& values,
                 bool wholeNumbers, std::uint8_t font);
// side: 1 left, 2 right, 3 both Y scales; times in seconds.
void DrawTrend(const PlotRect& object, const PlotRect& plot, int frame, const J300Scale& y, int side,
               std::uint32_t timeRange, std::uint32_t timeDivision, std::uint32_t timeTick, std::uint8_t font);
void DrawDiagram(const PlotRect& object, const PlotRect& plot, int frame, const J300Scale& x, const J300Scale& y,
                 std::uint8_t font);
// The clock in the square of radius r around (cx, cy) at the given time.
void DrawClockDial(int cx, int cy, int r, int frame);
void DrawClockHands(int cx, int cy, int r, int frame, int hour, int minute, int second, bool seconds);

// The sample time of trend axes: 2000-01-01 23:00:00.
inline constexpr std::uint32_t kJ300TrendSampleTime = 946767600;
