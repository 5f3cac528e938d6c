/*
 * Rasterises lines, rectangles, frames, ellipses, arcs and needles out of the canvas's pixels and
 * styled lines. Straight lines and fills parallel to the axes end in styled lines, which take
 * their halftone from LineStyle; diagonals and curve outlines are plotted pixel by pixel and ask
 * DashStepDrawn at each step. The curves share WalkEllipse, run once per pixel of pen width with a
 * growing radius. Pen width, line style and pattern byte are canvas state read at the moment of
 * drawing, so the functions change them through scoped guards that must stay alive until the
 * drawing is done.
 */
#include "drawing/j300/J300Kit.h"

#include "raster/canvas/RasterGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

constexpr std::uint8_t kInk = 1;

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// A style's halftone on a straight line: LineStyle is never 0 for a dotted line.
void StyledLine(int x1, int y1, int x2, int y2, std::uint8_t style)
{
    // The halftone phase follows the parity of the row or column: row 10 gets style 1, row 11
    // style 2, so neighbouring lines are offset. Style 0 sets the current LineStyle again and so
    // changes nothing. A line that is not horizontal is taken as vertical and x2 is ignored, so
    // callers must pass only lines parallel to an axis.
    if (y1 == y2) {
        ScopedLineStyle guard(style ? std::uint8_t((y1 & 1) + 1) : GetLineStyle());
        DrawStyledHLine(x1, y1, x2);
    } else {
        ScopedLineStyle guard(style ? std::uint8_t((x1 & 1) + 1) : GetLineStyle());
        DrawStyledVLine(x1, y1, y2);
    }
}

// The octant tests of an arc; flags per octant 0..7, 0 = none of the arc.
struct ArcLimits
{
    // The ninth slot takes the flag of an angle from 360 to 404, as 360 / 45 = 8. The tested
    // octants run from 0 to 7, so that slot is never read.
    std::array<std::uint8_t, 9> flags{};
    int xs = 0;
    int xe = 0;

    // Compares x alone, which is enough within one octant: with y growing downwards, x falls as
    // the angle grows through octants 0 to 3 and rises through 4 to 7. Hence the mirrored
    // comparisons. Flag 1 is the octant of the start, 2 one drawn whole, 3 that of the end, 4 one
    // holding both.
    bool Allows(int octant, int x) const
    {
        const std::uint8_t flag = flags[std::size_t(octant)];
        if (octant >= 4) {
            switch (flag) {
            case 1: return x >= xs;
            case 2: return true;
            case 3: return x <= xe;
            case 4: return xs <= x && x <= xe;
            default: return false;
            }
        }
        switch (flag) {
        case 1: return x <= xs;
        case 2: return true;
        case 3: return x >= xe;
        case 4: return xe <= x && x <= xs;
        default: return false;
        }
    }
};

// The midpoint walk of one quarter of an ellipse with A = a² and B = b²: calls visit(x, y, region,
// step) for every point, the step counting from 0 in each region.
template <class Visit>
void WalkEllipse(std::int64_t A, std::int64_t B, std::int64_t b, Visit visit)
{
    // With radius 3 (A = B = 9) the walk visits (0,3) and (1,3) in region 1, then (2,2), (3,1) and
    // (3,0) in region 2. A radius of 0 visits the single point (0,0), and a negative one visits
    // nothing.
    std::int64_t x = 0;
    std::int64_t y = b;
    // d is the sum of the ellipse errors of the two candidates for the next column, y and y - 1,
    // and its sign picks the nearer one. Both updates below are differences of that sum, so no
    // squares are computed in the loop.
    std::int64_t d = 2 * B + A - 2 * A * b;
    unsigned step = 0;
    // Region 1 is the flat part, where x advances at every step. It ends where the slope reaches
    // 1, since beyond that a step in x could skip rows.
    while (B * x < A * y) {
        visit(int(x), int(y), 1, step++);
        if (d >= 0) {
            --y;
            d -= 4 * A * y;
        }
        d += 2 * B * (2 * x + 3);
        ++x;
    }
    // From here y falls at every step and the choice is between x and x + 1, so the error is set
    // up anew for that pair.
    d = 2 * A * (y - 1) * (y - 1) + 2 * B * x * (x + 1) + B - 2 * A * B;
    step = 0;
    while (y >= 0) {
        visit(int(x), int(y), 2, step++);
        if (d <= 0) {
            ++x;
            d += 4 * B * x;
        }
        --y;
        d += 2 * A * (3 - 2 * y);
    }
}

// The square of the horizontal half axis r / k, rounded down: r = 10 and k = 2 give 25. The
// callers have ruled out a k of 0 beforehand.
std::int64_t SquaredOverRatio(int r, float k)
{
    return std::int64_t(double(r) * double(r) / (double(k) * double(k)));
}

} // namespace

std::uint8_t PatternByteOf(std::uint8_t style)
{
    constexpr std::uint8_t table[3] = {0xFF, 0xAA, 0x55};
    return style < 3 ? table[style] : 0xFF;
}

bool DashStepDrawn(unsigned step)
{
    // The highest bit belongs to step 0 and the pattern repeats every eight steps. With 0xAA step
    // 0 is drawn and step 1 is not; 0x55 does the reverse.
    return (GetPatternByte() >> (7 - step % 8)) & 1;
}

void DrawPatternLine(int x1, int y1, int x2, int y2, std::uint8_t style)
{
    const int w = GetPenWidth();
    // The band spans w rows or columns around the line. An odd width is symmetric, 3 giving one on
    // either side; an even width puts the extra one above or left, 4 giving two before and one
    // after.
    if ((y1 == y2 || x1 == x2) && w != 1) {
        const int back = w / 2;
        const int forward = w / 2 - (w % 2 == 0 ? 1 : 0);
        if (y1 == y2)
            FillPatternRect(x1, y1 - back, x2, y1 + forward, style != 0);
        else
            FillPatternRect(x1 - back, y1, x1 + forward, y2, style != 0);
        return;
    }
    if (y1 == y2 || x1 == x2) {
        StyledLine(x1, y1, x2, y2, style);
        return;
    }
    // Must precede the loops, because DashStepDrawn reads the pattern byte that this guard sets.
    ScopedJ300Style pattern(style);
    const int sx = Sign(x2 - x1);
    const int sy = Sign(y2 - y1);
    // Distances are reduced modulo 256 like the 8-bit x and y below, so a distance of 300 is
    // walked as 44 steps.
    const int adx = std::abs(x2 - x1) % 256;
    const int ady = std::abs(y2 - y1) % 256;
    std::uint8_t x = std::uint8_t(x1);
    std::uint8_t y = std::uint8_t(y1);
    // e gathers the shorter distance at each step along the longer one and moves the short axis
    // when it exceeds the longer distance. For 2 across and 4 down the x offsets are 0, 0, 1, 1,
    // 2, so the line ends exactly on its end point.
    int e = 0;
    if (adx < ady) {
        for (int i = 0; i <= ady; ++i) {
            e += adx;
            if (e > ady) {
                e -= ady;
                x = std::uint8_t(x + sx);
            }
            // The pen widens a steep line sideways and a flat one vertically: width 3 plots x - 1
            // to x + 1. The dash decision holds for the whole width.
            if (DashStepDrawn(unsigned(i)))
                for (int px = x - w / 2; px <= x + w / 2; ++px)
                    PlotPixelMode(px, y, kInk);
            y = std::uint8_t(y + sy);
        }
    } else {
        for (int i = 0; i <= adx; ++i) {
            e += ady;
            if (e > adx) {
                e -= adx;
                y = std::uint8_t(y + sy);
            }
            if (DashStepDrawn(unsigned(i)))
                for (int py = y - w / 2; py <= y + w / 2; ++py)
                    PlotPixelMode(x, py, kInk);
            x = std::uint8_t(x + sx);
        }
    }
}

void FillPatternRect(int x1, int y1, int x2, int y2, bool checkerboard)
{
    // The loops below count upwards, so reversed corners would otherwise draw nothing.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Columns are used when the height is more than about twice the width, which needs fewer
    // lines: a rectangle of 10 by 40 takes 10 columns instead of 40 rows.
    if ((y2 - y1) / 2 > x2 - x1) {
        for (int x = x1; x <= x2; ++x) {
            // Alternating styles 1 and 2 by column parity shifts the dots between neighbours,
            // which makes the checkerboard. Tying the phase to the absolute coordinate keeps
            // adjoining fills in step.
            ScopedLineStyle guard(checkerboard ? std::uint8_t((x & 1) + 1) : GetLineStyle());
            DrawStyledVLine(x, y1, y2);
        }
    } else {
        for (int y = y1; y <= y2; ++y) {
            ScopedLineStyle guard(checkerboard ? std::uint8_t((y & 1) + 1) : GetLineStyle());
            DrawStyledHLine(x1, y, x2);
        }
    }
}

void DrawPatternRect(int x1, int y1, int x2, int y2, std::uint8_t style)
{
    const int w = GetPenWidth();
    if (w == 1) {
        // Style 0 leaves the caller's line style in force instead of replacing it.
        if (style) {
            ScopedJ300Style pattern(style);
            DrawStyledFrame(x1, y1, x2, y2);
        } else {
            DrawStyledFrame(x1, y1, x2, y2);
        }
        return;
    }
    // The horizontal bands reach out by the same amounts as DrawPatternLine's vertical bands, so
    // they cover the corners, and the verticals run between them. With width 4, h is 2 and the
    // right end is x2 + 1.
    const int h = w / 2;
    const int xr = x2 + (w - 1) / 2;
    DrawPatternLine(x1 - h, y1, xr, y1, style);
    DrawPatternLine(x1 - h, y2, xr, y2, style);
    DrawPatternLine(x1, y1 + h, x1, y2 - h, style);
    DrawPatternLine(x2, y1 + h, x2, y2 - h, style);
}

void DrawShadowFrame(int x1, int y1, int x2, int y2)
{
    DrawStyledFrame(x1, y1, x2, y2);
    DrawStyledFrame(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    // These two lines fill the gap between the outlines on the right and at the bottom only, which
    // makes those sides three pixels thick.
    StyledLine(x2 - 1, y1 + 1, x2 - 1, y2 - 1, 0);
    StyledLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1, 0);
}

void DrawTextFrame(int x1, int y1, int x2, int y2)
{
    DrawShadowFrame(x1, y1, x2, y2);
}

void DrawObjectFrame(int x1, int y1, int x2, int y2, bool clear, std::uint8_t frameStyle)
{
    // Without a width of 1 DrawPatternRect would build its sides from bands.
    ScopedPenWidth width(1);
    if (clear)
        EraseScreenRect(x1, y1, x2, y2);
    if (frameStyle == 3)
        DrawShadowFrame(x1, y1, x2, y2);
    else
        DrawPatternRect(x1, y1, x2, y2, 0);
}

void DrawPatternEllipse(int cx, int cy, int r, float k, std::uint8_t style)
{
    // Written as a negation so that a NaN ratio is turned away together with zero and negative
    // ones.
    if (!(k > 0))
        return;
    // The guard exists only for a nonzero style; with style 0 the pattern already in force goes
    // on.
    std::optional<ScopedJ300Style> pattern;
    if (style)
        pattern.emplace(style);
    const int w = GetPenWidth();
    for (int i = 0; i < w; ++i) {
        // Pen width 3 around r = 10 gives the radii 9, 10 and 11. A radius below 0 adds no points.
        const int b = r - w / 2 + i;
        unsigned steps = 0;  // the dash pattern runs on through both regions
        WalkEllipse(SquaredOverRatio(b, k), std::int64_t(b) * b, b, [&](int x, int y, int, unsigned) {
            // One step covers all four mirrored points, so the dashes are symmetric about both
            // axes.
            if (DashStepDrawn(steps++)) {
                PlotPixelMode(cx + x, cy + y, kInk);
                PlotPixelMode(cx - x, cy + y, kInk);
                PlotPixelMode(cx + x, cy - y, kInk);
                PlotPixelMode(cx - x, cy - y, kInk);
            }
        });
    }
}

void FillPatternEllipse(int cx, int cy, int r, float k, std::uint8_t style)
{
    if (!(k > 0))
        return;
    // Every nonzero style becomes 1, because a fill has only the choice between solid and
    // halftone.
    const std::uint8_t lineStyle = style ? 1 : 0;
    const int w = GetPenWidth();
    for (int i = 0; i < w; ++i) {
        const int b = r - w / 2 + i;
        // Each visited point yields a vertical line on either side of the centre. x grows by at
        // most one between points, so no column is left out, and a column met again is simply
        // drawn again.
        WalkEllipse(SquaredOverRatio(b, k), std::int64_t(b) * b, b, [&](int x, int y, int, unsigned) {
            DrawPatternLine(cx + x, cy - y, cx + x, cy + y, lineStyle);
            DrawPatternLine(cx - x, cy - y, cx - x, cy + y, lineStyle);
        });
    }
}

int DrawPatternArc(int cx, int cy, int r, int startDegrees, int endDegrees, float k, std::uint8_t style)
{
    if (!(k > 0))
        return 0;
    std::optional<ScopedJ300Style> pattern;
    if (style)
        pattern.emplace(style);
    ArcLimits limits;
    const int so = std::uint16_t(startDegrees) / 45;
    const int eo = std::uint16_t(endDegrees) / 45;
    // Start and end in one octant need both limits at once, hence flag 4. Octant numbers of 9 and
    // above, which a negative angle also yields after the 16-bit conversion, get no flag.
    if (so == eo) {
        if (so < 9)
            limits.flags[std::size_t(so)] = 4;
    } else {
        if (so < 9)
            limits.flags[std::size_t(so)] = 1;
        if (eo < 9)
            limits.flags[std::size_t(eo)] = 3;
        // Marks the octants strictly between start and end, going round from 7 to 0. From 300 to
        // 100 degrees the start octant is 6 and the end 2, so 7, 0 and 1 are drawn whole. The
        // count of 8 stops the loop when the end octant lies out of reach.
        int i = so + 1;
        for (int n = 0; n < 8 && i != eo; ++n, ++i) {
            if (i >= 8) {
                i = 0;
                // Tested again after the wrap, or an end in octant 0 would have its flag 3
                // overwritten by 2.
                if (i == eo)
                    break;
            }
            limits.flags[std::size_t(i)] = 2;
        }
    }
    int lowest = 0;
    const int w = GetPenWidth();
    std::uint8_t radius = std::uint8_t(r - w / 2);
    for (int i = 0; i < w; ++i, ++radius) {
        const std::int64_t B = std::int64_t(radius) * radius;
        std::int64_t A = B;
        int a = radius;
        if (k != 1.0f) {
            A = SquaredOverRatio(radius, k);
            a = int(std::sqrt(double(A)));
        }
        // The limits are the x coordinates of the arc's two ends on this outline, so they must be
        // computed again for each radius. CosDegrees is scaled to 32767.
        limits.xs = cx + CosDegrees(startDegrees) * a / 32767;
        limits.xe = cx + CosDegrees(endDegrees) * a / 32767;
        WalkEllipse(A, B, radius, [&](int x, int y, int region, unsigned step) {
            // The step restarts with region 2, so unlike in DrawPatternEllipse the dash pattern
            // begins afresh there.
            if (!DashStepDrawn(step))
                return;
            // The octants of the four points: upper right, lower right, upper left, lower left.
            const int octants[2][4] = {{6, 1, 5, 2}, {7, 0, 4, 3}};
            const int px[4] = {cx + x, cx + x, cx - x, cx - x};
            const int py[4] = {cy - y, cy + y, cy - y, cy + y};
            for (int p = 0; p < 4; ++p) {
                if (limits.Allows(octants[region - 1][p], px[p])) {
                    PlotPixelMode(px[p], py[p], kInk);
                    lowest = std::max(lowest, py[p]);
                }
            }
        });
    }
    return lowest;
}

void DrawPatternPolarLineEx(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t angle, int& endX,
                            int& endY, bool draw)
{
    // The end point is set whether or not the line is drawn, so a call with draw false serves as a
    // pure calculation.
    endX = x + ScaledCos(std::int16_t(length), std::int16_t(angle));
    endY = y + ScaledSin(std::int16_t(length), std::int16_t(angle));
    if (draw)
        DrawPatternLine(x, y, endX, endY, 0);
}

void DrawPatternPolarLine(std::uint16_t x, std::uint16_t y, std::uint16_t length, std::uint16_t angle)
{
    int endX = 0;
    int endY = 0;
    DrawPatternPolarLineEx(x, y, length, angle, endX, endY, true);
}

void DrawNeedle(int cx, int cy, int length, int angle, bool hub, bool wide)
{
    // The thin strokes and the hub below rely on a pen width of 1, whatever the caller has set.
    ScopedPenWidth saved(1);
    // A length of 60 gives n = 4, or 7 when wide. Angles count thirds of a degree, so the axis
    // directions are 0, 270, 540 and 810.
    const int n = wide ? length / 10 + 1 : length / 20 + 1;
    const bool onAxis = angle == 0 || angle == 270 || angle == 540 || angle == 810;
    const int tipX = cx + ScaledCos(std::int16_t(length), std::int16_t(angle));
    const int tipY = cy + ScaledSin(std::int16_t(length), std::int16_t(angle));
    // Short needles, and slim ones along an axis, are a single line: n = 4 is drawn 3 wide, n = 2
    // stays 2 wide.
    if (n == 1 || (onAxis && n < 5)) {
        ScopedPenWidth width(std::uint8_t(n > 2 ? n - 1 : n));
        DrawPatternLine(cx, cy, tipX, tipY, 0);
    } else {
        DrawPatternLine(cx, cy, tipX, tipY, 0);
        const int midX = cx + ScaledCos(std::int16_t(length / 2), std::int16_t(angle));
        const int midY = cy + ScaledSin(std::int16_t(length / 2), std::int16_t(angle));
        // The base points lie 135 and 225 degrees from the needle's direction, so behind the
        // centre on either side. Lines from n points on each side meet at the tip and form the
        // taper.
        for (int back : {(angle + 405) % 1080, (angle + 675) % 1080}) {
            for (int k = 1; k <= n; ++k) {
                const int px = cx + ScaledCos(std::int16_t(k), std::int16_t(back));
                const int py = cy + ScaledSin(std::int16_t(k), std::int16_t(back));
                // Off the axes the inner strokes are also drawn thicker up to half the length:
                // with n = 7, k = 1 and 2 get width 3.
                if (!onAxis && k < n / 2) {
                    ScopedPenWidth width(std::uint8_t(n / 2));
                    DrawPatternLine(px, py, midX, midY, 0);
                }
                DrawPatternLine(px, py, tipX, tipY, 0);
            }
        }
    }
    if (hub)
        FillPatternEllipse(cx, cy, length / 16 + 1, 1.0f, 0);
}

void DrawFillPointMark(int x, int y)
{
    // The strokes start one pixel away from the point diagonally, so the point itself stays free.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            DrawPatternLine(x + sx, y + sy, x + 2 * sx, y + 2 * sy, 0);
}
