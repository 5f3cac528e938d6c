/*
 * Lays out and draws the J700 trend and diagram previews: bevels, value scales, time axis, grid
 * and sample curves. A layout function first yields the plot rectangle and the scale font, which
 * the drawing functions then take as input. Backgrounds come first, then scales and labels, then
 * grid and curves, because later steps paint over earlier ones and some read the background colour
 * back from the screen. Times are seconds since 1970, and their labels are filled into the
 * project's clock pictures through the helpers of J700TextFields.
 */
#include "drawing/j700/J700Trend.h"

#include "drawing/j700/J700TextFields.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/PlotLayout.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterPrimitives.h"
#include "raster/canvas/RasterText.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// More lines or marks than this could never be told apart on a display.
constexpr double kMaxCount = 32767;

// Also rejects zero and NaN, which guards the divisions by the count and the loops that follow.
bool Countable(double count)
{
    return count > 0 && count <= kMaxCount;
}

// Floor division and remainder, so that times before 1970 keep their time of day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division truncates towards zero, so a remainder with differing signs needs one less: -1
    // / 86400 is 0 but must be day -1. b must not be 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b)
{
    // For a positive b the result lies in 0 to b - 1: second -1 gives 86399, which is 23:59:59 of
    // the day before.
    return a - FloorDiv(a, b) * b;
}

// A label in the font: the small fonts as 8-bit text, the larger in the project's form.
void DrawLabel(int x, int y, const std::string& text, std::uint8_t font, std::uint8_t colour)
{
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    const KitText shown = font <= 1 ? KitText{text, {}, false} : TextFromOem(text);
    // x is the middle of the label: half the text's pixel width is taken off, so a label of 8
    // characters in a font 6 wide starts 24 pixels to the left.
    DrawRasterText(x - int(shown.View().Length()) * w / 2, y, shown.View(), font, TRANSPARENT_COLOR, colour);
}

// The value scales along the plot's left, right or both edges.
void DrawValueScales(int plotLeft, int plotTop, int plotRight, int plotBottom, float yMin, float yMax, float yTick,
                     float yDivision, int side, std::uint8_t font, std::uint8_t colour)
{
    // side 1 draws the left scale, 2 the right one and 3 both; any other value draws none. Each
    // scale sits one pixel outside the plot, on the line of the plot's frame.
    if (side == 1 || side == 3)
        DrawScale(plotLeft - 1, plotTop, plotRight, plotBottom, yMin, yMax, yTick, yDivision, 0, 0, false, font, colour);
    if (side == 2 || side == 3)
        DrawScale(plotLeft, plotTop, plotRight + 1, plotBottom, yMin, yMax, yTick, yDivision, 0, 1, false, font, colour);
}

// The marks of a time axis from x1 to x2: one every step seconds of the range, shifted so that
// they fall on whole steps of the time start; fn gets the mark's index and column.
template <class Fn>
void ForEachTimeMark(int x1, int x2, int range, int step, std::int64_t start, Fn fn)
{
    // A step or range of zero or less means no marks, and a step longer than the range gives a
    // count of 0, which ends the call as well.
    const std::int64_t count = step > 0 && range > 0 ? range / step : 0;
    if (!Countable(double(count)))
        return;
    const std::int64_t width = x2 - x1;
    // With x1 10, x2 210, range 100, step 20 and start 30, the count is 5 and the shift 10 * 200 /
    // 100 = 20 pixels, so the marks fall on -10, 30, 70 and so on up to 230.
    const std::int64_t shift = FloorMod(start, step) * width / range;
    // Two marks more than whole steps are visited, because the shift moves them left and would
    // leave a gap at the right end. Some columns lie outside the plot, so fn has to clip or skip
    // them.
    for (std::int64_t k = 0; k <= count + 1; ++k)
        fn(k, int(k * width / count - shift + x1));
}

// A mark down from row y, kept between x1 and x2 above the labels.
void DrawTimeMark(int x, int y, int length, int x1, int x2, std::uint8_t colour)
{
    // The clip drops marks that ForEachTimeMark places beside the plot.
    ScopedPlotClip clip(x1, y, x2, y + 4);
    for (int i = 0; i < length; ++i)
        PlotPixel(x, y + i, colour);
}

// The height of a label band and its edges.
struct LabelBand
{
    // The edges are already inset for a frame; callers clip their labels to them.
    int left, right, cellHeight;
};

// Clears the strip of the marks and the band of the labels (rows rows high) under a plot, in the
// background colour with a frame and in fill without, and draws the tick marks.
LabelBand DrawTimeTicks(int left, int right, int x1, int x2, int y, int range, int division, int tick,
                        std::int64_t start, int rows, std::uint8_t frame, std::uint8_t font, std::uint8_t bg,
                        std::uint8_t fill, std::uint8_t colour)
{
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    // Inside a frame the band stays 2 pixels clear of the bevel and takes the known background.
    // Without one, the caller's colour sampled from the screen is used.
    if (frame != 0) {
        left += 2;
        right -= 2;
        fill = bg;
    }
    // The area is cleared only where something will be drawn: the mark strip for ticks or
    // divisions, the label band for divisions alone.
    if (tick != 0 || division != 0)
        FillScreenRect(x1, y, x2, y + 4, fill);
    if (division != 0)
        FillScreenRect(left, y + 5, right, y + 5 + rows * h, fill);
    // Ticks are 2 pixels long; callers add the division marks with 3 pixels on top.
    ForEachTimeMark(x1, x2, range, tick, start, [&](std::int64_t, int x) { DrawTimeMark(x, y, 2, x1, x2, colour); });
    return {left, right, h};
}

} // namespace

// Mind the parameter order: the object comes in as top, left, bottom, right, and the plot goes out
// as left, top, bottom, right. The braces below reorder the input.
void LayoutTrend_J700(float yMin, float yMax, int side, int top, int left, int bottom, int right, int& plotLeft,
                      int& plotTop, int& plotBottom, int& plotRight, bool shortLabels, std::uint8_t frame,
                      float yDivision, std::uint8_t& font, bool touchKeys)
{
    int code = 0;
    const PlotRect plot =
        LayoutTrendAreaJ({left, top, right, bottom}, yMin, yMax, side, shortLabels, frame, yDivision, touchKeys, 2, code);
    plotLeft = plot.left;
    plotTop = plot.top;
    plotRight = plot.right;
    plotBottom = plot.bottom;
    font = std::uint8_t(code);
}

void DrawTrendYScales_J700(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight,
                           int plotBottom, float yMin, float yMax, float yTick, float yDivision, int side,
                           std::uint8_t font, std::uint8_t colour, bool touchKeys)
{
    // With touch keys the lowest 31 rows belong to the key row and are left out of the clearing.
    const int bandBottom = touchKeys ? bottom - 31 : bottom;
    // The strip is cleared in the colour found at its own corner, so the background must be on the
    // screen before this call. It stops at plotLeft - 2 to spare the plot's frame line.
    if (side == 1 || side == 3)
        FillScreenRect(left + 2, top + 2, plotLeft - 2, bandBottom - 2, GetScreenPixel(left + 2, top + 2));
    if (side == 2 || side == 3)
        FillScreenRect(plotRight + 2, top + 2, right - 2, bandBottom - 2, GetScreenPixel(plotRight + 2, top + 2));
    DrawValueScales(plotLeft, plotTop, plotRight, plotBottom, yMin, yMax, yTick, yDivision, side, font, colour);
}

void DrawTrend_J700(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight, int plotBottom,
                    float yMin, float yMax, float yTick, float yDivision, int side, int timeRange, int timeDivision,
                    int timeTick, std::uint8_t frame, bool grid, std::uint8_t font, std::uint8_t bg,
                    std::uint8_t scaleColour, std::uint8_t gridColour, const std::array<std::uint8_t, 6>& curveColours,
                    bool touchKeys)
{
    if (frame != 0)
        DrawBevelBox(left, top, right, touchKeys ? bottom - 29 : bottom, bg, true, 2, frame == 1);
    DrawBevelBox(plotLeft - 1, plotTop - 1, plotRight + 1, plotBottom + 1, bg, frame == 0, 1, frame == 2);
    // The value scales go before the time axis, because their cleared strips reach below the plot
    // and would wipe out time labels that extend past its sides.
    DrawTrendYScales_J700(left, top, right, bottom, plotLeft, plotTop, plotRight, plotBottom, yMin, yMax, yTick,
                          yDivision, side, font, scaleColour, touchKeys);
    // From a division of one minute on, the labels drop their seconds.
    DrawTrendTimeAxis_J700(left, right, plotLeft, plotRight, plotBottom + 2, timeRange, timeDivision, timeTick,
                           kTrendSampleStart, timeDivision >= 60, frame, font, bg, scaleColour);
    if (grid)
        DrawTrendGrid_J700(plotLeft, plotTop, plotRight, plotBottom, yMax, yMin, timeRange, timeTick, yDivision, yTick,
                           kTrendSampleStart, gridColour);
    // The sample curves are straight lines given as start and end rows in sixths of the plot
    // height. With rows 20 to 140, s is 20 and the first curve runs from row 40 to row 60.
    const int s = (plotBottom - plotTop) / 6;
    const int curves[6][2] = {{plotTop + s, plotTop + 2 * s},        {plotBottom - s, plotBottom - 1},
                              {plotBottom + 1, plotTop + 1},         {plotBottom - 2 * s, plotTop + s},
                              {plotTop + 2 * s, plotTop + 3 * s},    {plotTop + 1, plotBottom - 2 * s}};
    for (int i = 0; i < 6; ++i)
        DrawRasterLine(std::int16_t(plotLeft + 1), std::int16_t(curves[i][0]), std::int16_t(plotRight - 1),
                       std::int16_t(curves[i][1]), curveColours[std::size_t(i)]);
}

// A simpler variant of DrawTrend_J700: two curves, one row of time labels without dates, and no
// clearing behind the value scales. Its labels end at the start time instead of beginning there.
void DrawTrendPreview(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight,
                      int plotBottom, float yMin, float yMax, float yTick, float yDivision, int side, int timeRange,
                      int timeDivision, int timeTick, std::uint8_t frame, bool grid, std::uint8_t font,
                      std::uint8_t bg, std::uint8_t scaleColour, std::uint8_t gridColour,
                      const std::array<std::uint8_t, 2>& curveColours, bool touchKeys)
{
    if (frame != 0)
        DrawBevelBox(left, top, right, touchKeys ? bottom - 31 : bottom, bg, true, 2, frame == 1);
    DrawBevelBox(plotLeft - 1, plotTop - 1, plotRight + 1, plotBottom + 1, bg, frame == 0, 1, frame == 2);
    DrawValueScales(plotLeft, plotTop, plotRight, plotBottom, yMin, yMax, yTick, yDivision, side, font, scaleColour);
    DrawTrendTimeLabels(left, right, plotLeft, plotRight, plotBottom + 2, timeRange, timeDivision, timeTick,
                        kTrendSampleStart, timeDivision > 59, frame, font, bg, scaleColour);
    if (grid)
        DrawTrendGrid_J700(plotLeft, plotTop, plotRight, plotBottom, yMax, yMin, timeRange, timeTick, yDivision, yTick,
                           kTrendSampleStart, gridColour);
    // The two lines use quarters of the plot height. With rows 20 to 120, q is 25, so the first
    // runs from 45 to 95 and the second from 95 to 70.
    const int q = (plotBottom - plotTop) / 4;
    DrawRasterLine(std::int16_t(plotLeft + 1), std::int16_t(plotTop + q), std::int16_t(plotRight - 1),
                   std::int16_t(plotBottom - q), curveColours[0]);
    DrawRasterLine(std::int16_t(plotLeft + 1), std::int16_t(plotBottom - q), std::int16_t(plotRight - 1),
                   std::int16_t(plotTop + 2 * q), curveColours[1]);
}

void DrawTrendTimeAxis_J700(int left, int right, int x1, int x2, int y, int range, int division, int tick,
                            std::int64_t start, bool noSeconds, std::uint8_t frame, std::uint8_t font, std::uint8_t bg,
                            std::uint8_t colour)
{
    // Two label rows are reserved, times above and dates below. The fill colour is read as an
    // argument, before the call clears that pixel.
    const LabelBand band = DrawTimeTicks(left, right, x1, x2, y, range, division, tick, start, 2, frame, font, bg,
                                         GetScreenPixel(x1, y + 4), colour);
    // Distance of the start from the last whole division. A start of 130 with division 60 gives
    // 10, so the labels read 120, 180, 240 and the mark for 120 falls left of the plot.
    const std::int64_t off = division > 0 ? FloorMod(start, division) : 0;
    std::int64_t previous = 0;
    ForEachTimeMark(x1, x2, range, division, start, [&](std::int64_t k, int x) {
        DrawTimeMark(x, y, 3, x1, x2, colour);
        const std::int64_t t = start - off + k * division;
        // Labels are clipped to the band rather than the plot, so one centred on a mark at the
        // plot's edge can extend past it.
        ScopedPlotClip clip(band.left, y + 5, band.right, y + 5 + 2 * band.cellHeight);
        DrawLabel(x, y + 5, FormatTrendTimeLabel(t, noSeconds, false), font, colour);
        // A date appears under the first label of a new day. The first mark has no predecessor to
        // compare with and gets none.
        if (k > 0 && DayChanged(previous, t)) {
            std::string date, time;
            FormatDateOfTime(date, time, t);
            DrawLabel(x, y + band.cellHeight + 7, date, font, colour);
        }
        previous = t;
    });
}

void DrawTrendTimeLabels(int left, int right, int x1, int x2, int y, int range, int division, int tick,
                         std::int64_t start, bool noSeconds, std::uint8_t frame, std::uint8_t font, std::uint8_t bg,
                         std::uint8_t colour)
{
    const LabelBand band = DrawTimeTicks(left, right, x1, x2, y, range, division, tick, start, 1, frame, font, bg,
                                         GetScreenPixel(left, y + 4), colour);
    // The labels end at the time start on the plot's right end.
    const std::int64_t first = division > 0 ? start - range / division * division - FloorMod(start, division) : 0;
    ForEachTimeMark(x1, x2, range, division, start, [&](std::int64_t k, int x) {
        DrawTimeMark(x, y, 3, x1, x2, colour);
        ScopedPlotClip clip(band.left, y + 5, band.right, y + 5 + band.cellHeight);
        DrawLabel(x, y + 5, FormatTrendTimeLabel(first + k * division, noSeconds, false), font, colour);
    });
}

// Vertical lines use the same column arithmetic as ForEachTimeMark with the tick step, so they
// meet the tick marks of the time axis. Horizontal lines follow the value ticks, or the divisions
// when there are no ticks.
void DrawTrendGrid_J700(int x1, int y1, int x2, int y2, float yMax, float yMin, int range, int timeTick,
                        float yDivision, float yTick, std::int64_t start, std::uint8_t colour)
{
    const std::int64_t width = x2 - x1;
    const std::int64_t lines = timeTick > 0 && range > 0 ? range / timeTick : 0;
    if (Countable(double(lines))) {
        // Lines closer than about two pixels are thinned: width 100 with 60 lines gives 62 / 4 =
        // 15, so every 15th is drawn. The max keeps the loop advancing when the quotient is 0.
        const std::int64_t every = lines + 2 > width / 2 ? std::max<std::int64_t>((lines + 2) / 4, 1) : 1;
        const std::int64_t shift = FloorMod(start, timeTick) * width / range;
        for (std::int64_t k = 0; k < lines + 2; k += every) {
            const std::int64_t x = k * width / lines - shift + x1;
            // Columns on or beyond the plot's edges are skipped, as this loop does no clipping.
            if (x > x1 && x < x2)
                DrawRasterLine(std::int16_t(x), std::int16_t(y1), std::int16_t(x), std::int16_t(y2), colour);
        }
    }
    const float step = yTick != 0 ? yTick : yDivision;
    if (step == 0)
        return;
    const double count = (double(yMax) - yMin) / step;
    // Rows count up from the bottom, and k stays below count, so neither edge gets a line. For
    // values 0 to 100 in steps of 40 over rows 0 to 100, count is 2.5 and the lines lie on rows 60
    // and 20.
    if (count > 1 && count <= kMaxCount)
        for (int k = 1; k < count; ++k) {
            const int y = y2 - int(std::floor(k * (y2 - y1) / count));
            DrawRasterLine(std::int16_t(x1), std::int16_t(y), std::int16_t(x2), std::int16_t(y), colour);
        }
}

std::string FormatTrendTimeLabel(std::int64_t time, bool noSeconds, bool withDays)
{
    const std::int64_t ofDay = FloorMod(time, 86400);
    std::int64_t hours = ofDay / 3600;
    // Whole days are added as hours: 90000 seconds show hour 1 without days and hour 25 with them.
    if (withDays)
        hours += 24 * FloorDiv(time, 86400);
    return FormatTimePicture(int(hours), int(ofDay / 60 % 60), int(ofDay % 60), noSeconds);
}

std::string FormatTimePicture(int hours, int minutes, int seconds, bool noSeconds)
{
    std::string datePicture, timePicture;
    // Without a project both pictures stay empty, and so does the label.
    GetClockPictures(datePicture, timePicture);
    const std::size_t firstS = timePicture.find('S');
    if (noSeconds && firstS != std::string::npos) {
        // The separator before the seconds goes too, unless a minute or hour letter stands there:
        // "HH:MM:SS" becomes "HH:MM" and "HHMMSS" becomes "HHMM". The test for position 0 avoids
        // an index of -1.
        const bool cutAtS = firstS > 0 && (timePicture[firstS - 1] == 'M' || timePicture[firstS - 1] == 'H');
        timePicture.resize(cutAtS || firstS == 0 ? firstS : firstS - 1);
    }
    std::string date, time;
    // The date picture is empty, so the zero date values never show.
    FormatDateTimePicture(0, 0, 0, hours, minutes, seconds, date, time, {}, timePicture);
    return time;
}

void FormatDateOfTime(std::string& dateOut, std::string& timeOut, std::int64_t time)
{
    using namespace std::chrono;
    // The day number is converted as it stands, with no time zone shift. Flooring puts second -1
    // on 31 December 1969.
    const year_month_day date{sys_days{days{FloorDiv(time, 86400)}}};
    const std::int64_t ofDay = FloorMod(time, 86400);
    std::string datePicture, timePicture;
    GetClockPictures(datePicture, timePicture);
    FormatDateTimePicture(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), int(ofDay / 3600),
                          int(ofDay / 60 % 60), int(ofDay % 60), dateOut, timeOut, datePicture, timePicture);
}

bool DayChanged(std::int64_t a, std::int64_t b)
{
    return a / 86400 != b / 86400;
}

// The plot comes back as top, left, bottom, right, unlike LayoutTrend_J700, which starts with the
// left edge.
void LayoutDiagram_J700(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision, int top,
                        int left, int bottom, int right, int& plotTop, int& plotLeft, int& plotBottom, int& plotRight,
                        std::uint8_t frame, std::uint8_t& font)
{
    int code = 0;
    const PlotRect plot =
        LayoutDiagramJ({left, top, right, bottom}, yMin, yMax, yDivision, xMin, xMax, xDivision, frame, code);
    plotLeft = plot.left;
    plotTop = plot.top;
    plotRight = plot.right;
    plotBottom = plot.bottom;
    font = std::uint8_t(code);
}

void DrawDiagram_J700(int left, int top, int right, int bottom, int plotLeft, int plotTop, int plotRight,
                      int plotBottom, float yMin, float yMax, float yDivision, float yTick, float xMin, float xMax,
                      float xDivision, float xTick, std::uint8_t frame, std::uint8_t bg, std::uint8_t scaleColour,
                      std::uint8_t font, bool grid, std::uint8_t gridColour)
{
    if (frame != 0)
        DrawBevelBox(left, top, right, bottom, bg, true, 2, frame == 1);
    // The plot's own box is left out when neither axis has a division or a tick.
    if (yDivision != 0 || yTick != 0 || xDivision != 0 || xTick != 0)
        DrawBevelBox(plotLeft - 1, plotTop - 1, plotRight + 1, plotBottom + 1, bg, frame == 0, 1, frame == 2);
    // Both scales lie on the line of the plot's box, one pixel outside the plot: the value scale
    // on column plotLeft - 1, the x scale on row plotBottom + 1.
    DrawScale(plotLeft - 1, plotTop, plotLeft - 1, plotBottom, yMin, yMax, yTick, yDivision, 0, 0, false, font,
              scaleColour);
    DrawScale(plotLeft, plotBottom + 1, plotRight, plotBottom + 1, xMin, xMax, xTick, xDivision, 4, 0, false, font,
              scaleColour);
    if (grid)
        DrawDiagramGrid_J700(plotLeft, plotTop, plotRight, plotBottom, yMin, yMax, yDivision, yTick, xMin, xMax,
                             xDivision, xTick, gridColour);
}

void DrawDiagramGrid_J700(int plotLeft, int plotTop, int plotRight, int plotBottom, float yMin, float yMax,
                          float yDivision, float yTick, float xMin, float xMax, float xDivision, float xTick,
                          std::uint8_t colour)
{
    // Unlike the trend's grid there is no fallback here: an axis needs both a tick and a division
    // to get grid lines.
    if (xTick != 0 && xDivision != 0) {
        const double n = std::floor((double(xMax) - xMin) / xTick);
        if (Countable(n))
            for (int k = 0; k <= int(n) + 1; ++k) {
                // n whole steps are spread over the plot's width. For x from 0 to 10 with tick 2
                // over columns 0 to 100, n is 5 and lines fall on 20, 40, 60 and 80; those on or
                // past the edges are dropped.
                const int x = plotLeft + int(k * (plotRight - plotLeft) / n);
                if (x > plotLeft && x < plotRight)
                    DrawScreenVLine(x, plotTop, plotBottom - plotTop + 1, colour);
            }
    }
    if (yTick != 0 && yDivision != 0) {
        const double m = (double(yMax) - yMin) / yTick;
        // At m of 1 or less no line would fall between bottom and top. The bound below m keeps the
        // top edge free, as starting at 1 does for the bottom.
        if (m > 1 && m <= kMaxCount)
            for (int k = 1; k < m; ++k) {
                const int y = plotBottom - int(std::floor(k * (plotBottom - plotTop) / m));
                DrawScreenHLine(plotLeft, y, plotRight, colour);
            }
    }
}
