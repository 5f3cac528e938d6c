#pragma once

#include <cstdint>

// The pure layout of the plot areas of trends and XY diagrams: the part of an object's rectangle
// left for the curves after room is made for the scale labels, the time labels and the frame; and
// the growth of a rectangle whose plot area is empty. Coordinates are pixels, edges inclusive.

struct PlotRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PlotRect&) const = default;
};

// The cell of a J-series font code 0 to 6: 5 x 5, 6 x 8, 8 x 8, 8 x 16, 16 x 8, 16 x 16, 32 x 32;
// 1 x 1 for any other code.
void GetJFontCell(int code, int& w, int& h);

// The characters of the decimal text of a whole number, a minus sign included.
int DecimalLength(std::int32_t value);

// The oldest family's trend: 5 x 5 labels; side 0 none, 1 left, 2 right, 3 both; time labels of 5
// characters (longLabels, hh:mm) or 8 (hh:mm:ss) centred under the plot's ends.
PlotRect LayoutTrendAreaZAV90(const PlotRect& rect, std::int32_t yMin, std::int32_t yMax, int side, bool longLabels);

// The J-series trend: the font code from the height, lowered while its cell is higher than one of
// the labelled steps ((max - min) / step of them); textRows 1 leaves h + 7 pixels under the plot for
// the time labels, 2 leaves 2 h + 9. A frame takes 5 pixels on every side, the touch reserve the
// lowest 31 rows.
PlotRect LayoutTrendAreaJ(const PlotRect& rect, float minimum, float maximum, int side, bool longLabels, int frame,
                          float step, bool touchReserve, int textRows, int& fontCode);

// The oldest family's diagram: the Y labels at the left, the X labels under the plot, 5 x 5 cells.
PlotRect LayoutDiagramZAV90(const PlotRect& rect, std::int32_t yMin, std::int32_t yMax, std::int32_t xMin,
                            std::int32_t xMax);

// The J-series diagram: the font code from the height, lowered while the labels do not fit between
// two divisions of either axis.
PlotRect LayoutDiagramJ(const PlotRect& rect, float yMin, float yMax, float yDivision, float xMin, float xMax,
                        float xDivision, int frame, int& fontCode);

// How a rectangle grows until its plot area is not empty.
enum class PlotGrowth : std::uint8_t {
    ByPixel,       // one pixel at a time while plot bottom <= plot top (plot right <= plot left)
    ByDifference,  // by the overlap while plot top > plot bottom (plot left > plot right)
};

// Moves the rectangle into a display of width x height pixels (right and bottom first, then left
// and top), then grows it while its plot area is empty: downwards (rightwards) up to the display's
// last row (column), then upwards (leftwards) down to 0. The growth stops at the display's edges
// and keeps the rectangle there, so a display too small for any plot area ends the loop.
template <class Layout>
PlotRect FitPlotRect(PlotRect rect, int width, int height, PlotGrowth growth, Layout layout);

// The move into the display and one growth step; false when the rectangle could not grow.
PlotRect MovePlotRectIntoDisplay(PlotRect rect, int width, int height);
bool GrowPlotRect(PlotRect& rect, const PlotRect& plot, int width, int height, PlotGrowth growth);

template <class Layout>
PlotRect FitPlotRect(PlotRect rect, int width, int height, PlotGrowth growth, Layout layout)
{
    rect = MovePlotRectIntoDisplay(rect, width, height);
    while (GrowPlotRect(rect, layout(rect), width, height, growth)) {
    }
    return rect;
}
