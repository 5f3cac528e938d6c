#pragma once

#include <array>
#include <cstdint>

// The drawing kit of the monochrome base-family models: lines in a line width and an 8-step dash
// pattern, rectangles, shadow frames, midpoint arcs and ellipses and polar helpers. Every pixel goes
// to the current frame buffer in colour 1 (PlotPixelFg); straight lines are the canvas's styled
// lines (a checkerboard while the dash pattern is not 0). No routine takes a colour or reports an
// error: impossible values draw less or nothing. Angles of the polar helpers are thirds of a degree
// (1080 a turn), of the arcs whole degrees; 0 points right and angles grow clockwise on the screen.
//
// The kit's state is process-wide and changes only while an adapter draws; a caller that changes it
// restores it (the guards below do).

// Selects dash pattern 0 (solid), 1 or 2 (the two dotted phases) or 3 (the pattern last selected):
// the pattern byte of the index is spread into the 8 steps of the mask, most significant bit first,
// and entry 3 keeps that byte.
void SelectDashPattern(int index);
// The index last selected.
int GetDashPattern();
// The pattern bytes of the indexes 0 to 3.
std::array<std::uint8_t, 4> GetDashPatterns();
// Whether step i (of every 8) of a dashed line or curve is drawn.
bool MonoDashStep(unsigned step);

// The line width in pixels; 1 at start.
std::uint8_t GetMonoLineWidth();
void SetMonoLineWidth(std::uint8_t width);

// The state at start: dash pattern 0, line width 1, the code page 850 glyph sets.
void ResetMonoKit();

// The line width for a scope.
class ScopedMonoLineWidth
{
public:
    explicit ScopedMonoLineWidth(std::uint8_t width);
    ~ScopedMonoLineWidth();
    ScopedMonoLineWidth(const ScopedMonoLineWidth&) = delete;
    ScopedMonoLineWidth& operator=(const ScopedMonoLineWidth&) = delete;

private:
    std::uint8_t m_previous;
};

// A dash pattern for a scope; the pattern selected before comes back.
class ScopedDashPattern
{
public:
    explicit ScopedDashPattern(int index);
    ~ScopedDashPattern();
    ScopedDashPattern(const ScopedDashPattern&) = delete;
    ScopedDashPattern& operator=(const ScopedDashPattern&) = delete;

private:
    int m_previous;
};

// A line in the line width and dash pattern. Slanted lines walk on 8-bit coordinates as the
// terminal does; a width of 2 plots three pixels across, like a width of 3.
void MonoDrawLine(int x1, int y1, int x2, int y2);
// The outline; the top and bottom lines hold the corners of a wide line.
void MonoDrawRect(int x1, int y1, int x2, int y2);
// Rows (or, for a tall rectangle, columns) of lines; a checkerboard while dash pattern 1 is selected.
void MonoFillRect(int x1, int y1, int x2, int y2);
// The frame of text fields and instruments: two outlines 2 apart, the right and bottom doubled.
void MonoDrawShadowFrame(int x1, int y1, int x2, int y2);
// With halftone, dash pattern 1 or 2 by the start point's parity first; then MonoDrawLine.
void MonoDrawHalftoneLine(int x1, int y1, int x2, int y2, bool halftone);

// The sine scaled by 32767 of an angle in thirds of a degree.
int MonoSine(int angle);
// Of whole degrees.
int MonoCosDegrees(int degrees);
int MonoSinDegrees(int degrees);
// The whole part of a 16.16 value, rounded up when its fraction is 65281/65536 or more.
std::int32_t RoundHighWord(std::int32_t value);
// The point at radius r and an angle around (cx, cy); with draw also the line to it.
void MonoPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, bool draw);
void MonoPolarLine(int cx, int cy, int r, int angle);

// The arc from start to end (whole degrees) of a circle (k = 1) or of the ellipse with vertical
// radius r and horizontal radius r / k, LineWidth concentric passes in the dash pattern.
void MonoDrawArc(int cx, int cy, int r, int startDegrees, int endDegrees, int unused, float k);
// The ellipse with vertical radius r and horizontal radius r / k; a ratio that is not positive
// draws nothing.
void MonoDrawEllipse(int cx, int cy, int r, int unused, float k);
// Filled with vertical lines, halftone while a dotted pattern is selected.
void MonoFillEllipse(int cx, int cy, int r, int unused, float k);
