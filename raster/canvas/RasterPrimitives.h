#pragma once

#include <array>
#include <cstdint>

// The raster primitives of the J700 family's kit, drawn through the canvas into the current frame
// buffer: lines and rectangles of LineWidth pixels, 3-D bevels in shades of the 16 basic colours
// and polar lines. Colour 254 draws nothing.

// The nearest of the 16 basic colours for every colour index.
extern const std::array<std::uint8_t, 256> ColorMap256To16;

// A line of LineWidth pixels: a band from centre - W/2 to centre + (W - 1)/2 across the line. The
// coordinates and their differences are 16-bit values. LineWidth 0 draws nothing.
void DrawRasterLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour);
// A rectangle outline of LineWidth pixels centred on the outline; the horizontal bands hold the corners.
void DrawRasterRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour);

// The light and dark shade of a colour (of its basic colour above 15).
void GetShadeColors(std::uint8_t colour, std::uint8_t& light, std::uint8_t& dark);
// A box with a bevel of width rings, raised (light top and left) or sunken, filled inside the
// bevel when fill is set. A three-shade display draws frames in the contrast colour instead.
void DrawBevelBox(int x1, int y1, int x2, int y2, std::uint8_t colour, bool fill, int width, bool raised);
// A 2-pixel bevel box with a 1-pixel bevel box 3 pixels inside: style 0 both sunken, 1 outer raised
// and inner sunken, 2 outer sunken and inner raised.
void DrawButtonBevel(int x1, int y1, int x2, int y2, std::uint8_t colour, int style);

// The line from (x, y) to the point at radius r and the angle (thirds of a degree).
void DrawPolarLine(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t angle, std::uint8_t colour);
// The point at radius r and the angle; when draw is set also the line to it.
void GetPolarPoint(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t angle, int& ex, int& ey, bool draw,
                   std::uint8_t colour);
