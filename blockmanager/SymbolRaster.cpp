/*
 * Converts bitmaps to an 8-bit image and draws shapes on it pixel by pixel. The shape functions
 * keep no state: they work out which pixels belong to a shape and plot them into a sink, so the
 * same code serves the image and the preview. They do not clip; for the image, SymbolImage::Set
 * drops what falls outside. FloodFill takes the image itself because it has to read pixels back.
 */
#include "blockmanager/SymbolRaster.h"

#include "raster/bitmap/DibToolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

SymbolImage::SymbolImage(std::span<const std::uint8_t> dib)
{
    const std::optional<DibLayout> layout = ReadDibLayout(dib);
    // Leaving here keeps m_dib empty, which IsEmpty reports. Pixels of 24 bits hold colours
    // instead of palette indexes, so there is no index to carry over.
    if (!layout || layout->width == 0 || layout->height == 0 || layout->bitCount == 24)
        return;
    if (layout->bitCount == 8) {
        m_dib.assign(dib.begin(), dib.end());
    } else {
        m_dib = CreateDib(layout->width, layout->height, 8);
        // The target's table starts after a 40-byte header with 4 bytes an entry, so entry 2 lands
        // at byte 48. The source steps by its own entrySize, hence only the three colour bytes are
        // copied; the cap keeps the copy inside the table.
        const std::size_t entries = std::min<std::size_t>(layout->colorCount, 256);
        for (std::size_t i = 0; i < entries; ++i)
            std::memcpy(m_dib.data() + 40 + i * 4, dib.data() + layout->headerSize + i * layout->entrySize, 3);
        for (std::uint32_t y = 0; y < layout->height; ++y)
            for (std::uint32_t x = 0; x < layout->width; ++x)
                SetDibPixel(m_dib, int(x), int(y), GetDibPixel(dib, int(x), int(y)));
    }
    m_layout = *ReadDibLayout(m_dib);
}

// Sizes below 1 are raised to 1, and palette entries beyond 256 are ignored.
SymbolImage::SymbolImage(int width, int height, std::span<const std::uint32_t> palette, std::uint8_t colour)
    : m_dib(CreateDib(std::uint32_t(std::max(width, 1)), std::uint32_t(std::max(height, 1)), 8))
{
    if (m_dib.empty())
        return;
    for (std::size_t i = 0; i < std::min<std::size_t>(palette.size(), 256); ++i) {
        std::uint8_t* entry = m_dib.data() + 40 + i * 4;
        // For example 0x00FF8040, with red 40, green 80 and blue FF, is stored as the bytes FF 80
        // 40.
        entry[0] = std::uint8_t(palette[i] >> 16);  // COLORREF is red, green, blue from the low byte
        entry[1] = std::uint8_t(palette[i] >> 8);
        entry[2] = std::uint8_t(palette[i]);
    }
    // Has to come before Fill, which finds the pixel rows through m_layout.
    m_layout = *ReadDibLayout(m_dib);
    Fill(colour);
}

void SymbolImage::Fill(std::uint8_t colour)
{
    if (!m_dib.empty())
        std::memset(m_dib.data() + m_layout.bitsOffset, colour, m_layout.ImageSize());
}

std::vector<std::uint32_t> SymbolImage::Palette() const
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < m_layout.colorCount && !m_dib.empty(); ++i) {
        const std::uint8_t* entry = m_dib.data() + m_layout.headerSize + std::size_t(i) * m_layout.entrySize;
        // Reverses the stored order: the bytes FF 80 40 give 0x00FF8040 again.
        palette.push_back(std::uint32_t(entry[2]) | std::uint32_t(entry[1]) << 8 | std::uint32_t(entry[0]) << 16);
    }
    return palette;
}

namespace SymbolRaster {
namespace {

// Absorbs rounding, so that a pixel centre exactly on an edge counts as inside.
constexpr double kEpsilon = 1e-9;

struct Box
{
    int left, top, right, bottom;  // right and bottom exclusive
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// Corners may come in any order: (7, 2) and (3, 5) give columns 3 to 6 and rows 2 to 4. Equal x or
// equal y gives an empty box.
Box BoxOf(PixelPoint a, PixelPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The centre of a round pen on a pixel: the pixel's centre for odd widths, its top-left corner for
// even ones, so that every width covers width pixels across.
void PenCentre(PixelPoint p, int width, double& x, double& y)
{
    // Width 3 at pixel 10 has its centre at 10.5 and covers pixels 9 to 11; width 2 has it at 10
    // and covers 9 and 10.
    const double offset = width % 2 ? 0.5 : 0.0;
    x = p.x + offset;
    y = p.y + offset;
}

double SegmentDistanceSquared(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    // t is the nearest place on the segment, 0 at a and 1 at b. Clamping it measures beyond the
    // ends to the end point itself, which makes the caps round; a segment of no length uses t = 0
    // and avoids dividing by zero.
    double t = length > 0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

// Bresenham's line in whole numbers, for any direction. From (0, 0) to (3, 1) the error starts at
// 2 and the pixels are (0, 0), (1, 0) and (2, 1); the loop ends on reaching (3, 1) without
// plotting it. Equal points plot nothing.
void ThinLine(PixelSink& sink, PixelPoint from, PixelPoint to, std::uint8_t colour)
{
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    int x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
        sink.Plot(x, y, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void WideLine(PixelSink& sink, PixelPoint from, PixelPoint to, int width, std::uint8_t colour)
{
    double ax, ay, bx, by;
    PenCentre(from, width, ax, ay);
    PenCentre(to, width, bx, by);
    const double radius = width / 2.0;
    const double limit = radius * radius + kEpsilon;
    // The scanned box is rounded outwards so that no covered pixel is missed; the distance test
    // makes the choice.
    const int left = int(std::floor(std::min(ax, bx) - radius)), right = int(std::ceil(std::max(ax, bx) + radius));
    const int top = int(std::floor(std::min(ay, by) - radius)), bottom = int(std::ceil(std::max(ay, by) + radius));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (SegmentDistanceSquared(x + 0.5, y + 0.5, ax, ay, bx, by) <= limit)
                sink.Plot(x, y, colour);
}

// Whether a pixel's centre lies inside the ellipse of the centre and half axes.
bool Inside(int x, int y, double cx, double cy, double a, double b)
{
    // EllipseOutline relies on this for pens too wide to leave a hole: the inner ellipse then
    // contains nothing, and the whole inside is painted.
    if (a <= 0 || b <= 0)
        return false;
    const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
    return u * u + v * v <= 1.0 + kEpsilon;
}

// The outline pixels of the ellipse in the box for the pen; keep decides by the row.
template <class Keep>
void EllipseOutline(PixelSink& sink, const Box& box, int width, std::uint8_t colour, Keep keep)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    if (width <= 1) {
        // The edge of the filled shape: its pixels with a neighbour outside.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (keep(y) && Inside(x, y, cx, cy, a, b)
                    && (!Inside(x - 1, y, cx, cy, a, b) || !Inside(x + 1, y, cx, cy, a, b)
                        || !Inside(x, y - 1, cx, cy, a, b) || !Inside(x, y + 1, cx, cy, a, b)))
                    sink.Plot(x, y, colour);
        return;
    }
    // A round pen on the path through the outermost pixel centres.
    const double half = width / 2.0;
    // For a box 10 wide and a pen of 3, a is 5 and pathA 4.5, so the ring lies between the half
    // axes 3 and 6, one pixel beyond the box.
    const double pathA = a - 0.5, pathB = b - 0.5;
    // The ring sticks out by width / 2 - 0.5, so a margin of width is enough.
    const int reach = width;
    for (int y = box.top - reach; y < box.bottom + reach; ++y)
        for (int x = box.left - reach; x < box.right + reach; ++x)
            if (keep(y) && Inside(x, y, cx, cy, pathA + half, pathB + half)
                && !Inside(x, y, cx, cy, pathA - half, pathB - half))
                sink.Plot(x, y, colour);
}

// Uses the same test and half axes as the thin outline, so the two meet without a gap.
void FillEllipseBox(PixelSink& sink, const Box& box, std::uint8_t colour)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (Inside(x, y, cx, cy, a, b))
                sink.Plot(x, y, colour);
}

} // namespace

void Line(PixelSink& sink, PixelPoint from, PixelPoint to, int width, std::uint8_t colour)
{
    if (width <= 1)
        ThinLine(sink, from, to, colour);
    else
        WideLine(sink, from, to, width, colour);
}

void Dot(PixelSink& sink, PixelPoint at, int width, std::uint8_t colour)
{
    // ThinLine plots nothing for equal points, so a thin dot is plotted directly; WideLine turns
    // them into a disc.
    if (width <= 1)
        sink.Plot(at.x, at.y, colour);
    else
        WideLine(sink, at, at, width, colour);
}

void Rectangle(PixelSink& sink, PixelPoint a, PixelPoint b, int width, std::uint8_t colour, int fill)
{
    const Box box = BoxOf(a, b);
    if (box.IsEmpty())
        return;
    // Plotted before the outline, whose pixels then replace these along the edge.
    if (fill >= 0 && fill <= 255)
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                sink.Plot(x, y, std::uint8_t(fill));
    // The pen runs through pixels inside the box, hence the - 1 on the exclusive sides. A pen of 3
    // still reaches one pixel outside.
    const PixelPoint corners[] = {
        {box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}};
    if (width <= 1) {
        for (int x = box.left; x < box.right; ++x) {
            sink.Plot(x, box.top, colour);
            sink.Plot(x, box.bottom - 1, colour);
        }
        for (int y = box.top; y < box.bottom; ++y) {
            sink.Plot(box.left, y, colour);
            sink.Plot(box.right - 1, y, colour);
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        WideLine(sink, corners[i], corners[(i + 1) % 4], width, colour);
}

void Ellipse(PixelSink& sink, PixelPoint a, PixelPoint b, int width, std::uint8_t colour, int fill)
{
    const Box box = BoxOf(a, b);
    if (box.IsEmpty())
        return;
    if (fill >= 0 && fill <= 255)
        FillEllipseBox(sink, box, std::uint8_t(fill));
    EllipseOutline(sink, box, width, colour, [](int) { return true; });
}

void Arc(PixelSink& sink, PixelPoint start, PixelPoint end, int width, std::uint8_t colour)
{
    const Box box = BoxOf(start, end);
    if (box.IsEmpty())
        return;
    // From (0, 0) to (10, 8) the middle is 4 and rows 0 to 4 are kept; from (10, 0) to (0, 8) rows
    // 4 to 7. The middle row belongs to both halves.
    const int middle = start.y + (end.y - start.y) / 2;
    if (end.x > start.x)
        EllipseOutline(sink, box, width, colour, [middle](int y) { return y <= middle; });
    else
        EllipseOutline(sink, box, width, colour, [middle](int y) { return y >= middle; });
}

std::size_t FloodFill(SymbolImage& image, PixelPoint start, std::uint8_t colour)
{
    if (!image.Contains(start.x, start.y))
        return 0;
    const std::uint8_t target = image.Get(start.x, start.y);
    // Without this, painted pixels would still match the target and the loop would never end.
    if (target == colour)
        return 0;
    // Scan lines from an explicit stack: no recursion, so any region size fills.
    std::size_t painted = 0;
    std::vector<PixelPoint> stack{start};
    while (!stack.empty()) {
        const PixelPoint seed = stack.back();
        stack.pop_back();
        // Another run may have painted this seed since it was pushed.
        if (!image.Contains(seed.x, seed.y) || image.Get(seed.x, seed.y) != target)
            continue;
        int left = seed.x, right = seed.x;
        while (left > 0 && image.Get(left - 1, seed.y) == target)
            --left;
        while (right + 1 < image.Width() && image.Get(right + 1, seed.y) == target)
            ++right;
        // The run is painted before its neighbours are searched, so it no longer matches the
        // target when the rows beside it look back.
        for (int x = left; x <= right; ++x) {
            image.Set(x, seed.y, colour);
            ++painted;
        }
        for (int dy : {-1, 1}) {
            const int y = seed.y + dy;
            if (y < 0 || y >= image.Height())
                continue;
            // One seed for each run is enough, as a popped seed spreads both ways. With left 2,
            // right 6 and matches at 1, 2, 3 and 5, the seeds are 2 and 5; seed 2 finds 1 by
            // itself.
            for (int x = left; x <= right; ++x)
                if (image.Get(x, y) == target && (x == left || image.Get(x - 1, y) != target))
                    stack.push_back({x, y});
        }
    }
    return painted;
}

} // namespace SymbolRaster
