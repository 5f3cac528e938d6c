/*
 * Computes the plot area of trends and diagrams inside their outer rectangle, leaving room for
 * axis labels, and adjusts that outer rectangle to the display. The ZAV90 layouts use a fixed
 * 5-pixel cell and integer limits; the J layouts begin with the font for the rectangle's height
 * and lower it until the labels fit their divisions or font 0 is reached. MovePlotRectIntoDisplay
 * shifts a rectangle without resizing it, and GrowPlotRect enlarges one whose plot area came out
 * empty. Nothing is kept between calls.
 */
#include "raster/canvas/PlotLayout.h"

#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

struct Cell
{
    int w;
    int h;
};
// The index is the font code, so the order is fixed.
constexpr std::array<Cell, 7> kJCells = {{{5, 5}, {6, 8}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}}};

// The base family's font 0.
constexpr int kBaseCell = 5;

// The number of labelled steps, when there is a usable one.
bool StepCount(double span, double step, double& count)
{
    if (step == 0)
        return false;
    count = span / step;
    return std::isfinite(count) && count > 0;
}

// Grows one side pair by up to `need` pixels: the far edge first up to the last pixel, then the near
// edge down to 0. Returns the pixels grown.
int Grow(int& nearEdge, int& farEdge, int need, int limit)
{
    const int before = farEdge - nearEdge;
    const int far = std::min(need, std::max(0, limit - 1 - farEdge));
    farEdge += far;
    const int near = std::min(need - far, std::max(0, nearEdge));
    nearEdge -= near;
    return farEdge - nearEdge - before;
}

} // namespace

void GetJFontCell(int code, int& w, int& h)
{
    if (code < 0 || code >= int(kJCells.size())) {
        w = h = 1;
        return;
    }
    w = kJCells[std::size_t(code)].w;
    h = kJCells[std::size_t(code)].h;
}

// A minus sign counts as a character: -20 gives 3.
int DecimalLength(std::int32_t value)
{
    return int(std::to_string(value).size());
}

PlotRect LayoutTrendAreaZAV90(const PlotRect& rect, std::int32_t yMin, std::int32_t yMax, int side, bool longLabels)
{
    const int labels = std::max(DecimalLength(yMin), DecimalLength(yMax));
    // Half a time label sticks out at each end of the axis: 5 characters take 12 pixels a side, 8
    // take 20.
    const int timeLabel = longLabels ? 5 : 8;
    PlotRect plot{rect.left + timeLabel * kBaseCell / 2, rect.top + 3, rect.right - timeLabel * kBaseCell / 2,
                  rect.bottom - kBaseCell - 3};
    // Time and value labels share the margin, so the wider need wins instead of both adding up:
    // against 20 pixels, 3 characters need 19 and change nothing, 4 need 24. Side 1 is left, 2
    // right, 3 both.
    if (side == 1 || side == 3)
        plot.left = std::max(plot.left, rect.left + labels * kBaseCell + 4);
    if (side == 2 || side == 3)
        plot.right = std::min(plot.right, rect.right - labels * kBaseCell - 3);
    return plot;
}

PlotRect LayoutTrendAreaJ(const PlotRect& rect, float minimum, float maximum, int side, bool longLabels, int frame,
                          float step, bool touchReserve, int textRows, int& fontCode)
{
    const int labels = GetScaleLabelWidth(minimum, maximum, step);
    double steps = 0;
    const bool counted = StepCount(double(maximum) - minimum, step, steps);
    fontCode = GetSizeClass(rect.bottom - rect.top);
    for (;;) {
        int w = 0, h = 0;
        GetJFontCell(fontCode, w, h);
        const int timeLabel = (longLabels ? 5 : 8) * w;
        // Built anew from the outer rectangle for each font, since nearly all margins scale with
        // the cell.
        PlotRect plot{rect.left + timeLabel / 2, rect.top + 3, rect.right - timeLabel / 2,
                      textRows > 1 ? rect.bottom - 2 * h - 9 : rect.bottom - h - 7};
        if (side == 1 || side == 3)
            plot.left = std::max(plot.left, rect.left + labels * w + 5);
        if (side == 2 || side == 3)
            plot.right = std::min(plot.right, rect.right - labels * w - 5);
        if (frame != 0) {
            plot.left += 5;
            plot.top += 5;
            plot.right -= 5;
            plot.bottom -= 5;
        }
        if (touchReserve)
            plot.bottom -= 31;
        // The height left after all reserves is shared among the steps: 100 pixels over 10 steps
        // refuse the 16-pixel cell and accept the 8-pixel one.
        if (!counted || fontCode <= 0 || h <= (plot.bottom - plot.top) / steps)
            return plot;
        --fontCode;
    }
}

// Y limits of -100 and 100 are 4 characters at most, so the plot starts 24 pixels in from the
// left.
PlotRect LayoutDiagramZAV90(const PlotRect& rect, std::int32_t yMin, std::int32_t yMax, std::int32_t xMin,
                            std::int32_t xMax)
{
    const int yLabels = std::max(DecimalLength(yMin), DecimalLength(yMax));
    const int xLabels = std::max(DecimalLength(xMin), DecimalLength(xMax));
    return {rect.left + 4 + kBaseCell * yLabels, rect.top + 3, rect.right - kBaseCell * xLabels / 2,
            rect.bottom - kBaseCell - 4};
}

// Both axes share one font, so crowding on either lowers it for both. The starting font looks at
// the height alone.
PlotRect LayoutDiagramJ(const PlotRect& rect, float yMin, float yMax, float yDivision, float xMin, float xMax,
                        float xDivision, int frame, int& fontCode)
{
    const int xLabels = GetScaleLabelWidth(xMin, xMax, xDivision);
    const int yLabels = GetScaleLabelWidth(yMin, yMax, yDivision);
    double xSteps = 0, ySteps = 0;
    const bool xCounted = StepCount(double(xMax) - xMin, xDivision, xSteps);
    const bool yCounted = StepCount(double(yMax) - yMin, yDivision, ySteps);
    fontCode = GetSizeClass(rect.bottom - rect.top);
    for (;;) {
        int w = 0, h = 0;
        GetJFontCell(fontCode, w, h);
        const int inset = frame != 0 ? 5 : 0;
        const PlotRect plot{rect.left + w * (yLabels + 1) + inset, rect.top + h / 2 + inset,
                            rect.right - xLabels * w / 2 - inset, rect.bottom - h - 5 - inset};
        const bool xCrowded = xCounted && xLabels * w > (plot.right - plot.left) / xSteps;
        const bool yCrowded = yCounted && h > (plot.bottom - plot.top) / ySteps;
        if (fontCode <= 0 || !(xCrowded || yCrowded))
            return plot;
        --fontCode;
    }
}

// Far edges are corrected first, so the near ones win when the rectangle is larger than the
// display: at width 320, 10 to 409 moves to -80 to 319 and then to 0 to 399, running over on the
// right.
PlotRect MovePlotRectIntoDisplay(PlotRect rect, int width, int height)
{
    const auto shift = [](int& nearEdge, int& farEdge, int by) {
        nearEdge += by;
        farEdge += by;
    };
    if (rect.right >= width)
        shift(rect.left, rect.right, width - 1 - rect.right);
    if (rect.bottom >= height)
        shift(rect.top, rect.bottom, height - 1 - rect.bottom);
    if (rect.left < 0)
        shift(rect.left, rect.right, -rect.left);
    if (rect.top < 0)
        shift(rect.top, rect.bottom, -rect.top);
    return rect;
}

// Works from a plot already laid out in rect and does not update it, so the layout has to be run
// again after a true result. False means that nothing was needed or that no room was left.
bool GrowPlotRect(PlotRect& rect, const PlotRect& plot, int width, int height, PlotGrowth growth)
{
    const bool byPixel = growth == PlotGrowth::ByPixel;
    // ByPixel asks for one pixel even when the edges coincide; otherwise the whole shortfall is
    // asked for at once, 7 for a top of 40 and a bottom of 33, and coinciding edges ask for none.
    const int tall = byPixel ? (plot.bottom <= plot.top ? 1 : 0) : std::max(0, plot.top - plot.bottom);
    const int wide = byPixel ? (plot.right <= plot.left ? 1 : 0) : std::max(0, plot.left - plot.right);
    int grown = 0;
    if (tall > 0)
        grown += Grow(rect.top, rect.bottom, tall, height);
    if (wide > 0)
        grown += Grow(rect.left, rect.right, wide, width);
    return grown > 0;
}
