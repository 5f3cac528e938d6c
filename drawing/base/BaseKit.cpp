/*
 * Turns lines, rectangles, arcs and ellipses into pixels under one shared line width and dash
 * pattern. Callers set these first, directly or through a guard, and the drawing routines read
 * them back from Kit(). Rectangles, fills and polar lines are built on MonoDrawLine, while arcs
 * and outline ellipses plot the points of WalkEllipse themselves. The fills change the dash
 * pattern as they go and select the caller's index again at the end.
 */
#include "drawing/base/BaseKit.h"

#include "drawing/base/BaseText.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"

#include <cmath>
#include <cstdlib>

namespace {

struct MonoKitState
{
    // Entry 3 is a slot that SelectDashPattern overwrites; it starts solid. 0xAA lights the even
    // steps and 0x55 the odd ones, so patterns 1 and 2 complement each other.
    std::array<std::uint8_t, 4> patterns{0xFF, 0xAA, 0x55, 0xFF};
    int pattern = 0;
    std::uint8_t mask = 0xFF;  // bit 7 is step 0
    std::uint8_t lineWidth = 1;
};

// Built on the first call, so it is initialised even for a caller that runs during static
// initialisation.
MonoKitState& Kit()
{
    static MonoKitState state;
    return state;
}

// The steps of the integer midpoint ellipse with vertical radius ry and squared horizontal radius
// rx2, one quadrant: region 1 (x steps, around the top and bottom) and then region 2 (y steps).
template <class Step>
void WalkEllipse(std::int64_t ry, std::int64_t rx2, Step step)
{
    // A negative radius walks nothing, which lets wide outlines of tiny ellipses pass radii below
    // zero.
    if (ry < 0 || rx2 < 0)
        return;
    const std::int64_t ry2 = ry * ry;
    std::int64_t x = 0, y = ry;
    std::int64_t dx = 0, dy = 2 * rx2 * y;
    std::int64_t d1 = 4 * ry2 - 4 * rx2 * ry + rx2;  // four times the decision value
    // Region 1 lasts while the curve is flatter than 45 degrees. For ry 2 and rx2 4 it gives (0,2)
    // and (1,2), then region 2 gives (2,1) and (2,0).
    while (dx < dy) {
        step(1, int(x), int(y));
        ++x;
        dx += 2 * ry2;
        if (d1 < 0) {
            d1 += 4 * (dx + ry2);
        } else {
            --y;
            dy -= 2 * rx2;
            d1 += 4 * (dx - dy + ry2);
        }
    }
    // The decision value is set up afresh for the midpoint between columns x and x + 1 one row
    // down, again times four to stay in whole numbers.
    std::int64_t d2 = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        step(2, int(x), int(y));
        --y;
        dy -= 2 * rx2;
        if (d2 > 0) {
            d2 += 4 * (rx2 - dy);
        } else {
            ++x;
            dx += 2 * ry2;
            d2 += 4 * (dx - dy + rx2);
        }
    }
}

// The squared horizontal radius of an ellipse pass: rho squared over k squared, in single precision.
std::int64_t SquaredAcross(int rho, float k)
{
    // For rho 10 and k 2 this gives 100 / 4 = 25, a horizontal radius of 5.
    const float k2 = k * k;
    return std::int64_t(std::floor(float(rho) * float(rho) / k2));
}

} // namespace

void SelectDashPattern(int index)
{
    MonoKitState& kit = Kit();
    if (index < 0 || index > 3)
        return;
    // Index, entry 3 and mask change together. Selecting 1 and then 3 keeps the mask at 0xAA,
    // though GetDashPattern then returns 3.
    kit.pattern = index;
    const std::uint8_t byte = kit.patterns[std::size_t(index)];
    kit.patterns[3] = byte;
    kit.mask = byte;
}

int GetDashPattern()
{
    return Kit().pattern;
}

std::array<std::uint8_t, 4> GetDashPatterns()
{
    return Kit().patterns;
}

bool MonoDashStep(unsigned step)
{
    return (Kit().mask >> (7 - step % 8)) & 1;
}

std::uint8_t GetMonoLineWidth()
{
    return Kit().lineWidth;
}

void SetMonoLineWidth(std::uint8_t width)
{
    Kit().lineWidth = width;
}

void ResetMonoKit()
{
    // Replacing the whole state also puts entry 3 back to its solid start value.
    Kit() = MonoKitState{};
    MonoSelectCodePage(850);
}

// The old width is read in the initialiser list, before the body changes it. Nested guards unwind
// in reverse order, so the outermost width returns last.
ScopedMonoLineWidth::ScopedMonoLineWidth(std::uint8_t width) : m_previous(GetMonoLineWidth())
{
    SetMonoLineWidth(width);
}

ScopedMonoLineWidth::~ScopedMonoLineWidth()
{
    SetMonoLineWidth(m_previous);
}

ScopedDashPattern::ScopedDashPattern(int index) : m_previous(GetDashPattern())
{
    SelectDashPattern(index);
}

ScopedDashPattern::~ScopedDashPattern()
{
    SelectDashPattern(m_previous);
}

void MonoDrawLine(int x1, int y1, int x2, int y2)
{
    const MonoKitState& kit = Kit();
    // True means the canvas has drawn the line; the walk below handles the lines it declines.
    if (DrawStyledLine(x1, y1, x2, y2, kit.lineWidth, std::uint8_t(kit.pattern)))
        return;
    const std::uint8_t dx = std::uint8_t(std::abs(x2 - x1));
    const std::uint8_t dy = std::uint8_t(std::abs(y2 - y1));
    const int sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
    const int sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    std::uint8_t x = std::uint8_t(x1), y = std::uint8_t(y1);
    const int half = kit.lineWidth / 2;
    int e = 0;
    if (dx < dy) {
        // The counter is wider than a byte, so the loop still ends when dy is 255.
        for (unsigned i = 0; i <= dy; ++i) {
            e += dx;
            if (e > dy) {
                x = std::uint8_t(x + sx);
                e -= dy;
            }
            if (MonoDashStep(i))
                for (int j = -half; j <= half; ++j)
                    PlotPixelFg(x + j, y);
            y = std::uint8_t(y + sy);
        }
    } else {
        for (unsigned i = 0; i <= dx; ++i) {
            // The error grows by the short side and moves y once it passes the long one. With dx 5
            // and dy 2 the row offsets are 0, 0, 1, 1, 1, 2, so the walk ends exactly on the end
            // point.
            e += dy;
            if (e > dx) {
                y = std::uint8_t(y + sy);
                e -= dx;
            }
            if (MonoDashStep(i))
                for (int j = -half; j <= half; ++j)
                    PlotPixelFg(x, y + j);
            x = std::uint8_t(x + sx);
        }
    }
}

void MonoDrawRect(int x1, int y1, int x2, int y2)
{
    // The horizontals reach out over the corners and the verticals stop short by the same half
    // width. At width 3 both a and b are 1; at width 2 they are 1 and 0.
    const int a = GetMonoLineWidth() / 2;
    const int b = (GetMonoLineWidth() - 1) / 2;
    MonoDrawLine(x1 - a, y1, x2 + b, y1);
    MonoDrawLine(x1 - a, y2, x2 + b, y2);
    MonoDrawLine(x1, y1 + a, x1, y2 - a);
    MonoDrawLine(x2, y1 + a, x2, y2 - a);
}

void MonoFillRect(int x1, int y1, int x2, int y2)
{
    const int pattern = GetDashPattern();
    const bool dotted = pattern == 1;
    // The first row's phase follows the corner's parity and next() alternates it: from (3, 4) the
    // rows use 2, 1, 2. This ties the dots to screen positions, so neighbouring fills match.
    int phase = (x1 % 2 == 0) == (y1 % 2 == 0) ? 1 : 2;
    const auto next = [&] {
        if (dotted) {
            SelectDashPattern(phase);
            phase = 3 - phase;
        }
    };
    if ((y2 - y1) / 2 <= x2 - x1) {
        for (int y = y1; y <= y2; ++y) {
            next();
            MonoDrawLine(x1, y, x2, y);
        }
    } else {
        for (int x = x1; x <= x2; ++x) {
            next();
            MonoDrawLine(x, y1, x, y2);
        }
    }
    SelectDashPattern(pattern);
}

void MonoDrawShadowFrame(int x1, int y1, int x2, int y2)
{
    MonoDrawRect(x1, y1, x2, y2);
    MonoDrawRect(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    // These two lines close the one-pixel gap between the outlines on the right and bottom, which
    // makes the shadow.
    MonoDrawLine(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    MonoDrawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
}

void MonoDrawHalftoneLine(int x1, int y1, int x2, int y2, bool halftone)
{
    // Testing each remainder against 0 also works for negative coordinates, where an odd number
    // leaves -1. The phase stays selected afterwards, so the caller has to restore its own.
    if (halftone)
        SelectDashPattern((x1 % 2 == 0) == (y1 % 2 == 0) ? 1 : 2);
    MonoDrawLine(x1, y1, x2, y2);
}

int MonoSine(int angle)
{
    return SineOf(angle);
}

int MonoCosDegrees(int degrees)
{
    // A cosine is the sine 270 thirds (90 degrees) further on: 60 degrees becomes 180 + 270 = 450.
    // The 64-bit product keeps large angles from overflowing.
    return SineOf(int(std::int64_t(degrees) * 3 % 1080) + 270);
}

int MonoSinDegrees(int degrees)
{
    return SineOf(int(std::int64_t(degrees) * 3 % 1080));
}

std::int32_t RoundHighWord(std::int32_t value)
{
    // The shift rounds down, also below zero: 0x0002FF00 gives 2, 0x0002FF01 gives 3, and -1 gives
    // -1 + 1 = 0.
    return (value >> 16) + ((value & 0xFFFF) >= 65281 ? 1 : 0);
}

void MonoPolarPoint(int cx, int cy, int r, int angle, int& x, int& y, bool draw)
{
    const RasterPoint point = PointOnCircleZAV90(cx, cy, r, angle);
    x = point.x;
    y = point.y;
    if (draw)
        MonoDrawLine(cx, cy, x, y);
}

void MonoPolarLine(int cx, int cy, int r, int angle)
{
    int x = 0, y = 0;
    MonoPolarPoint(cx, cy, r, angle, x, y, true);
}

void MonoDrawArc(int cx, int cy, int r, int startDegrees, int endDegrees, int, float k)
{
    const int width = GetMonoLineWidth();
    const std::int16_t start = std::int16_t(startDegrees), end = std::int16_t(endDegrees);
    const int s = start / 45, e = end / 45;
    // Octants 0 to 8 (8 is the end of a full turn); angles beyond them give no arc.
    if (width == 0 || start < 0 || end < 0 || s > 8 || e > 8 || k <= 0)
        return;
    // Flag 1 marks the octant holding the start, 2 one fully inside, 3 the one holding the end, 4
    // one holding both. From 270 to 90 degrees, octant 6 gets 1, octants 7, 0 and 1 get 2, and
    // octant 2 gets 3.
    std::array<int, 9> flags{};
    if (s != e) {
        flags[std::size_t(s)] = 1;
        flags[std::size_t(e)] = 3;
        for (int i = s == 8 ? 0 : s + 1; i != e; i = i == 8 ? 0 : i + 1)
            flags[std::size_t(i)] = 2;
    } else {
        flags[std::size_t(s)] = 4;
    }
    for (int pass = 1; pass <= width; ++pass) {
        const int rho = std::uint8_t(r - width / 2 + pass - 1);
        std::int64_t across2 = std::int64_t(rho) * rho;
        int across = rho;
        if (k != 1.0f) {
            across2 = SquaredAcross(rho, k);
            across = int(std::sqrt(double(across2)));
        }
        // The end angles become columns on this pass's curve, so plot can clip by comparing x
        // alone.
        const int xs = cx + MonoCosDegrees(start) * across / 32767;
        const int xe = cx + MonoCosDegrees(end) * across / 32767;
        const auto plot = [&](int x, int y, int octant, bool upper) {
            bool drawn = false;
            switch (flags[std::size_t(octant)]) {
            // Angles grow clockwise, so x rises with the angle in the upper half and falls in the
            // lower one; the comparisons flip accordingly.
            case 1: drawn = upper ? x >= xs : x <= xs; break;
            case 2: drawn = true; break;
            case 3: drawn = upper ? x <= xe : x >= xe; break;
            case 4: drawn = upper ? xs <= x && x <= xe : xe <= x && x <= xs; break;
            default: break;
            }
            if (drawn)
                PlotPixelFg(x, y);
        };
        unsigned counter = 0;
        int region = 1;
        WalkEllipse(rho, across2, [&](int part, int x, int y) {
            // The dash count restarts where the walk changes region, unlike in MonoDrawEllipse,
            // which counts on.
            if (part != region) {
                region = part;
                counter = 0;
            }
            if (MonoDashStep(counter++)) {
                const bool first = part == 1;
                // One step serves four mirrored points. Region 1 lies beside the vertical axis
                // (octants 5, 6, 1, 2), region 2 beside the horizontal one (7, 0, 4, 3).
                plot(cx + x, cy - y, first ? 6 : 7, true);
                plot(cx + x, cy + y, first ? 1 : 0, false);
                plot(cx - x, cy - y, first ? 5 : 4, true);
                plot(cx - x, cy + y, first ? 2 : 3, false);
            }
        });
    }
}

void MonoDrawEllipse(int cx, int cy, int r, int, float k)
{
    const int width = GetMonoLineWidth();
    if (width < 1 || k <= 0)
        return;
    for (int pass = 1; pass <= width; ++pass) {
        // Width 3 at r 10 gives radii 9, 10 and 11.
        const int rho = r - width / 2 + pass - 1;
        unsigned counter = 0;
        WalkEllipse(rho, SquaredAcross(rho, k), [&](int, int x, int y) {
            if (MonoDashStep(counter++)) {
                PlotPixelFg(cx + x, cy - y);
                PlotPixelFg(cx + x, cy + y);
                PlotPixelFg(cx - x, cy - y);
                PlotPixelFg(cx - x, cy + y);
            }
        });
    }
}

void MonoFillEllipse(int cx, int cy, int r, int, float k)
{
    const int pattern = GetDashPattern();
    const int width = GetMonoLineWidth();
    if (width >= 1 && k > 0) {
        for (int pass = 1; pass <= width; ++pass) {
            const int rho = r - width / 2 + pass - 1;
            WalkEllipse(rho, SquaredAcross(rho, k), [&](int, int x, int y) {
                // Each step joins its upper and lower mirror points, so steep parts redraw a
                // column with shorter spans. The parity rule of MonoDrawHalftoneLine keeps those
                // redraws in phase.
                MonoDrawHalftoneLine(cx + x, cy - y, cx + x, cy + y, pattern != 0);
                MonoDrawHalftoneLine(cx - x, cy - y, cx - x, cy + y, pattern != 0);
            });
        }
    }
    SelectDashPattern(pattern);
}
