#pragma once

#include <cstdint>

// The pure geometry the raster kits and the graphic adapters share: the one sine table, the scaled
// sines and the points on a circle of the J families and of the monochrome base family, and the
// size classes. Angles are whole thirds of a degree, 1080 a turn, 0 pointing right; y grows
// downwards, so angles grow clockwise on the screen.

// The sine scaled by 32767 (-32767..32767) of an angle in thirds of a degree, any integer.
int SineOf(int angle);

// J families: r x sine / 32767, divided toward zero; r and the angle are 16-bit values.
int ScaledSin(std::int16_t r, std::int16_t angle);
int ScaledCos(std::int16_t r, std::int16_t angle);
// The cosine of whole degrees, scaled by 32767.
int CosDegrees(int degrees);

// Base family: r x sine shifted right by 15 bits, plus 1 for a negative sine.
int MonoScaledSin(int r, int angle);
int MonoScaledCos(int r, int angle);

struct RasterPoint
{
    int x = 0;
    int y = 0;
};

// The point at radius r and an angle from a centre: x = cx + r cos, y = cy + r sin, in each
// family's scaled sine.
RasterPoint PointOnCircleJ(int cx, int cy, std::int16_t r, std::int16_t angle);
RasterPoint PointOnCircleZAV90(int cx, int cy, int r, int angle);

// The point of an ellipse or an arc at a whole-degree angle: the vertical radius r, the horizontal
// radius r / aspect; x = cx + ((cos x r) div 32767) / aspect, truncated, y = cy + (sin x r) div 32767.
RasterPoint EllipsePoint(int cx, int cy, int r, float aspect, int degrees);

// The integer part of a 16.16 fixed-point number.
constexpr std::int32_t FixedToInt(std::int32_t value)
{
    return value >> 16;
}

// Tick and label density, and the font code, for an extent in pixels: 0 below 70, 1 below 130, 2
// below 210, else 3.
int GetSizeClass(int extent);
