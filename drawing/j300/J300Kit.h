#pragma once

#include "raster/canvas/Canvas.h"

#include <cstdint>

// The J300 family's raster kit: lines with an eight-step dash pattern and the pen width, solid and
// halftone rectangles, frames, midpoint ellipses and arcs, polar lines and the tapered needle of
// meters and clocks. Everything is drawn in ink (colour 1) through the canvas: the plotted pixels
// take the colour of PixelMode, straight lines and fills are the canvas's styled lines (the
// halftone while LineStyle is not 0). Diagonal lines and arc radii run on 8-bit arithmetic as on
// the terminal: their coordinates wrap modulo 256.
//
// Styles: 0 solid; 1 and 2 dotted (every other step, starting drawn or not); a larger style keeps
// LineStyle (straight lines and outlines draw the halftone) with a solid dash pattern.

// The pattern byte of a style: 0xFF, 0xAA, 0x55, and 0xFF above 2.
std::uint8_t PatternByteOf(std::uint8_t style);

// The style, its pattern byte and dash steps for a scope.
class ScopedJ300Style : public ScopedPatternStyle
{
public:
    explicit ScopedJ300Style(std::uint8_t style) : ScopedPatternStyle(style, PatternByteOf(style)) {}
};

// Whether step k of a dashed line or curve is drawn under the current pattern byte.
bool DashStepDrawn(unsigned step);

// A line of PenWidth pixels; horizontal and vertical lines wider than 1 become a band filled by
// FillPatternRect (a dotted one the halftone).
void DrawPatternLine(int x1, int y1, int x2, int y2, std::uint8_t style);
// Corners in any order; the checkerboard flag fills the halftone, else solid ink.
void FillPatternRect(int x1, int y1, int x2, int y2, bool checkerboard);
// The outline with PenWidth, each side a band centred on the rectangle's edge.
void DrawPatternRect(int x1, int y1, int x2, int y2, std::uint8_t style);
// A 3-pixel frame: two outlines 2 apart, the right and bottom sides doubled.
void DrawShadowFrame(int x1, int y1, int x2, int y2);
// The frame of framed text fields and key boxes: the shadow frame.
void DrawTextFrame(int x1, int y1, int x2, int y2);
// Optionally erases the rectangle, then the shadow frame for frame style 3 or a single outline;
// with PenWidth 1 during the call.
void DrawObjectFrame(int x1, int y1, int x2, int y2, bool clear, std::uint8_t frameStyle);

// The ellipse of vertical radius r and horizontal radius r / k, PenWidth concentric outlines; a
// ratio that is not positive draws nothing.
void DrawPatternEllipse(int cx, int cy, int r, float k, std::uint8_t style);
void FillPatternEllipse(int cx, int cy, int r, float k, std::uint8_t style);
// The arc from the start to the end angle in whole degrees (0 east, 90 south); returns the largest
// y of the points plotted, 0 when none.
int DrawPatternArc(int cx, int cy, int r, int startDegrees, int endDegrees, float k, std::uint8_t style);

// The solid line from (x, y) to the point at the length and the angle (thirds of a degree).
void DrawPatternPolarLine(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t angle);
// The same end point; the line only when draw is set.
void DrawPatternPolarLineEx(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t angle, int& endX,
                            int& endY, bool draw);
// The needle from the centre to the tip at length and angle: a taper whose base grows with the
// length (twice as fast with wide), with a filled hub disc when hub is set.
void DrawNeedle(int cx, int cy, int length, int angle, bool hub, bool wide);

// The upper 16 bits: the whole part of a 16.16 fixed-point angle.
constexpr std::uint16_t HighWord(std::uint32_t value)
{
    return std::uint16_t(value >> 16);
}

// The mark of a digital fill point: four solid two-pixel diagonals around it.
void DrawFillPointMark(int x, int y);
