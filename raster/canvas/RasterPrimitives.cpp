/*
 * Draws lines, outlines, bevels and polar lines by breaking them into canvas pixels, runs and
 * filled rectangles. DrawRasterLine and DrawRasterRect read the current LineWidth on entry, so it
 * has to be set before the call; DrawBevelBox holds it at 1 while it works. Bevels get their two
 * edge shades from GetShadeColors, which first folds a colour above 15 through ColorMap256To16.
 * The polar functions compute the end point with PointOnCircleJ and pass it to DrawRasterLine.
 * Later drawing covers earlier drawing, so fills come before the edges that lie on them.
 */
#include "raster/canvas/RasterPrimitives.h"

#include "raster/bitmap/DisplayColors.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// Entries 0 to 15 map to themselves, so folding a basic colour leaves it unchanged.
const std::array<std::uint8_t, 256> ColorMap256To16 = {
    0, 1,  2,  3,  4, 5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  // 0-15
    7, 7,  15, 7,  8, 8,  8,  7,  15, 6,  8,  8,  7,  7,  6,  6,   // 16-31
    8, 8,  7,  4,  6, 6,  6,  14, 4,  6,  6,  6,  14, 8,  8,  8,   // 32-47
    7, 15, 6,  8,  8, 7,  7,  6,  6,  8,  8,  7,  2,  6,  6,  6,   // 48-63
    14, 2, 6,  6,  6, 14, 8,  8,  8,  7,  7,  2,  8,  8,  8,  7,   // 64-79
    2, 2,  8,  8,  8, 2,  2,  2,  10, 10, 2,  2,  2,  10, 8,  8,   // 80-95
    8, 7,  15, 3,  8, 8,  7,  7,  3,  3,  8,  8,  7,  2,  3,  3,   // 96-111
    3, 11, 2,  3,  3, 3,  11, 8,  8,  8,  7,  15, 3,  8,  8,  7,   // 112-127
    7, 3,  3,  8,  8, 7,  1,  3,  3,  3,  11, 1,  3,  3,  3,  11,  // 128-143
    8, 8,  8,  7,  7, 1,  8,  8,  8,  7,  1,  1,  8,  8,  8,  1,   // 144-159
    1, 1,  9,  9,  1, 1,  1,  9,  8,  8,  8,  7,  15, 5,  8,  8,   // 160-175
    7, 7,  5,  5,  8, 8,  7,  1,  5,  5,  5,  13, 1,  5,  5,  5,   // 176-191
    13, 8, 8,  8,  7, 15, 5,  8,  8,  7,  7,  5,  5,  8,  8,  7,   // 192-207
    4, 5,  5,  5,  13, 4, 5,  5,  5,  13, 8,  8,  8,  7,  7,  4,   // 208-223
    8, 8,  8,  7,  4, 4,  8,  8,  8,  4,  4,  4,  12, 12, 4,  4,   // 224-239
    4, 12, 0,  0,  8, 8,  8,  8,  7,  7,  15, 15, 0,  0,  0,  0};  // 240-255

namespace {

// Gives -1, 0 or 1, the step along an axis; 0 keeps a coordinate fixed.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

void DrawRasterLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour)
{
    const int width = GetLineWidth();
    if (width == 0)
        return;
    // An even width puts its extra pixel on the low side: width 4 covers offsets -2 to 1, width 3
    // covers -1 to 1.
    const int half = width / 2;
    const int hi = (width - 1) / 2;
    const auto dx = std::int16_t(x2 - x1);
    const auto dy = std::int16_t(y2 - y1);
    const int sx = Sign(dx), sy = Sign(dy);
    // A difference of -32768 has no positive 16-bit size: it stays negative and draws no run.
    const int ax = std::int16_t(std::abs(int(dx)));
    const int ay = std::int16_t(std::abs(int(dy)));
    int x = x1, y = y1, err = 0;
    // The longer axis advances by one pixel per step. A single point has both sizes 0 and comes
    // through here too, as one pass of the loop.
    if (ax >= ay) {
        if (dy == 0 && ax >= 2) {
            if (width == 1)
                DrawScreenHLine(x1, y1, x2, colour);
            else
                FillScreenRect(std::min(x1, x2), y1 - half, std::max(x1, x2), y1 + hi, colour);
            return;
        }
        // The error is raised before plotting and moves y when it exceeds ax. For ax = 4 and ay =
        // 2 the rows are 0, 0, 1, 1, 2, so the line ends exactly on the second point. The band is
        // stacked across the line, here vertically.
        for (int i = 0; i <= ax; ++i) {
            err += ay;
            if (err > ax) {
                err -= ax;
                y += sy;
            }
            for (int k = -half; k <= hi; ++k)
                PlotPixel(x, y + k, colour);
            x += sx;
        }
    } else {
        if (dx == 0 && ay >= 2) {
            if (width == 1)
                DrawScreenVLine(x1, std::min(y1, y2), ay + 1, colour);
            else
                FillScreenRect(x1 - half, std::min(y1, y2), x1 + hi, std::max(y1, y2), colour);
            return;
        }
        // The same walk with the axes exchanged; the band now lies horizontally.
        for (int i = 0; i <= ay; ++i) {
            err += ax;
            if (err > ay) {
                err -= ay;
                x += sx;
            }
            for (int k = -half; k <= hi; ++k)
                PlotPixel(x + k, y, colour);
            y += sy;
        }
    }
}

void DrawRasterRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour)
{
    const int width = GetLineWidth();
    if (width == 0)
        return;
    if (width == 1) {
        DrawFrame(x1, y1, x2, y2, colour);
        return;
    }
    const int half = width / 2;
    const int hi = (width - 1) / 2;
    // The horizontal bands reach past the side lines by half and hi, which fills the corner
    // squares. For width 3 and x from 10 to 50 they run from 9 to 51, flush with the outer edges
    // of the side bands. This relies on x1 <= x2 and y1 <= y2, as the corners are not sorted here.
    DrawRasterLine(std::int16_t(x1 - half), y1, std::int16_t(x2 + hi), y1, colour);
    DrawRasterLine(std::int16_t(x1 - half), y2, std::int16_t(x2 + hi), y2, colour);
    DrawRasterLine(x1, std::int16_t(y1 + half), x1, std::int16_t(y2 - half), colour);
    DrawRasterLine(x2, std::int16_t(y1 + half), x2, std::int16_t(y2 - half), colour);
}

void GetShadeColors(std::uint8_t colour, std::uint8_t& light, std::uint8_t& dark)
{
    // The branches below know the 16 basic colours only, so higher indices are folded first.
    // Colour 2 then gives light 10 and dark 0, colour 12 gives light 15 and dark 4.
    if (colour > 15)
        colour = ColorMap256To16[colour];
    if (IsThreeShadeDisplay()) {
        // Black and white would each lose one edge against themselves, so grey 7 stands in for the
        // shade that is missing.
        light = colour == 0 ? 7 : 15;
        dark = colour == 15 ? 7 : 0;
        return;
    }
    if (colour == 0) {
        light = 8;
        dark = 0;
    } else if (colour <= 6) {
        light = std::uint8_t(colour + 8);
        dark = 0;
    } else if (colour == 7) {
        light = 15;
        dark = 8;
    } else if (colour == 8) {
        light = 7;
        dark = 0;
    } else {
        light = 15;
        dark = std::uint8_t(colour - 8);
    }
}

void DrawBevelBox(int x1, int y1, int x2, int y2, std::uint8_t colour, bool fill, int width, bool raised)
{
    // The outline helpers draw with the current LineWidth, and a wider one would smear the rings
    // into each other.
    const ScopedLineWidth lineWidth(1);
    if (IsThreeShadeDisplay()) {
        // The complement within 16 colours: 0 gives 15, 7 gives 8. The raised flag has no effect
        // in this branch.
        const auto frame = std::uint8_t(~colour & 15);
        if (fill)
            FillScreenRect(x1, y1, x2, y2, colour);
        DrawRasterRect(std::int16_t(x1), std::int16_t(y1), std::int16_t(x2), std::int16_t(y2), frame);
        // The second frame lies two pixels inside, and the two lines fill the gap at the right and
        // bottom. Those sides become three pixels thick, while the left and top keep a gap between
        // two thin lines.
        if (width == 3) {
            DrawRasterRect(std::int16_t(x1 + 2), std::int16_t(y1 + 2), std::int16_t(x2 - 2), std::int16_t(y2 - 2), frame);
            DrawRasterLine(std::int16_t(x2 - 1), std::int16_t(y1 + 1), std::int16_t(x2 - 1), std::int16_t(y2 - 1), frame);
            DrawRasterLine(std::int16_t(x1 + 1), std::int16_t(y2 - 1), std::int16_t(x2 - 1), std::int16_t(y2 - 1), frame);
        }
        return;
    }
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    std::uint8_t light = 0, dark = 0;
    GetShadeColors(colour, light, dark);
    const std::uint8_t topLeft = raised ? light : dark;
    const std::uint8_t bottomRight = raised ? dark : light;
    for (int i = 0; i < width; ++i) {
        // The count leaves out the ring's bottom row. The left edge is drawn last but stops one
        // pixel above the corner, so the lower left pixel keeps the bottom shade, while the top
        // line takes the upper right pixel.
        const int length = y2 - y1 - 2 * i;
        DrawScreenHLine(x1 + i, y2 - i, x2 - i, bottomRight);
        DrawScreenVLine(x2 - i, y1 + i, length, bottomRight);
        DrawScreenHLine(x1 + i, y1 + i, x2 - i, topLeft);
        DrawScreenVLine(x1 + i, y1 + i, length, topLeft);
    }
    if (fill)
        FillScreenRect(x1 + width, y1 + width, x2 - width, y2 - width, colour);
}

void DrawButtonBevel(int x1, int y1, int x2, int y2, std::uint8_t colour, int style)
{
    // The outer box goes first because its fill covers the area of the inner one. Its bevel is 2
    // pixels wide and the inner box starts at 3, so a ring of one pixel in the plain colour
    // separates them.
    DrawBevelBox(x1, y1, x2, y2, colour, true, 2, style == 1);
    DrawBevelBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, colour, true, 1, style == 2);
}

void DrawPolarLine(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t angle, std::uint8_t colour)
{
    const RasterPoint end = PointOnCircleJ(x, y, r, angle);
    DrawRasterLine(x, y, std::int16_t(end.x), std::int16_t(end.y), colour);
}

void GetPolarPoint(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t angle, int& ex, int& ey, bool draw,
                   std::uint8_t colour)
{
    // The caller receives the end point in full int width; the drawn line alone uses the 16-bit
    // coordinates.
    const RasterPoint end = PointOnCircleJ(x, y, r, angle);
    ex = end.x;
    ey = end.y;
    if (draw)
        DrawRasterLine(x, y, std::int16_t(ex), std::int16_t(ey), colour);
}
