#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Pixel arithmetic is done in 64 bits and brought back into the 32-bit range: positions and sizes
// read from a file or the clipboard may lie anywhere in it, and their sums must not wrap.
constexpr std::int32_t GrClamp(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// A pixel of the terminal display: x grows to the right, y downwards, origin top-left.
struct GrPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    GrPoint() = default;
    GrPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    void Set(std::int32_t px, std::int32_t py) { x = px, y = py; }
    void Offset(const GrPoint& p) { x = GrClamp(std::int64_t(x) + p.x), y = GrClamp(std::int64_t(y) + p.y); }
    void Subtract(const GrPoint& p) { x = GrClamp(std::int64_t(x) - p.x), y = GrClamp(std::int64_t(y) - p.y); }
    bool operator==(const GrPoint&) const = default;
};

// A rectangle of display pixels with inclusive corners: it covers the columns left..right and the
// rows top..bottom, so equal corners cover one pixel. It is not kept normalised.
class GrRect
{
public:
    GrRect() = default;
    GrRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
        : m_topLeft(left, top), m_bottomRight(right, bottom)
    {
    }
    GrRect(const GrPoint& topLeft, const GrPoint& bottomRight) : m_topLeft(topLeft), m_bottomRight(bottomRight) {}

    GrPoint& TopLeft() { return m_topLeft; }
    GrPoint& BottomRight() { return m_bottomRight; }
    const GrPoint& TopLeft() const { return m_topLeft; }
    const GrPoint& BottomRight() const { return m_bottomRight; }
    std::int32_t Left() const { return m_topLeft.x; }
    std::int32_t Top() const { return m_topLeft.y; }
    std::int32_t Right() const { return m_bottomRight.x; }
    std::int32_t Bottom() const { return m_bottomRight.y; }

    std::int32_t Width() const { return GrClamp(std::int64_t(m_bottomRight.x) - m_topLeft.x + 1); }
    std::int32_t Height() const { return GrClamp(std::int64_t(m_bottomRight.y) - m_topLeft.y + 1); }
    // The left and top edges stay.
    void SetWidth(std::int32_t width) { m_bottomRight.x = GrClamp(std::int64_t(m_topLeft.x) + width - 1); }
    void SetHeight(std::int32_t height) { m_bottomRight.y = GrClamp(std::int64_t(m_topLeft.y) + height - 1); }

    void Normalize();
    void SetToPoint(const GrPoint& p) { m_topLeft = m_bottomRight = p; }
    void Offset(std::int32_t dx, std::int32_t dy);
    bool operator==(const GrRect&) const = default;

    // Moves at most one edge per axis out to the point.
    void Include(const GrPoint& p);
    void Union(const GrRect& other);
    // Replaces the rectangle by the overlap and answers true when the spans overlap strictly on both
    // axes; rectangles that only share an edge column or row do not count and stay unchanged.
    bool Intersect(const GrRect& other);

private:
    GrPoint m_topLeft;
    GrPoint m_bottomRight;
};
