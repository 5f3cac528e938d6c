/*
 * Rectangle arithmetic on two corner points; Include, Union and Intersect rely on the corner order
 * that Normalize establishes.
 */
#include "model/GrRect.h"

#include <algorithm>
#include <utility>

void GrRect::Normalize()
{
    if (m_topLeft.x > m_bottomRight.x)
        std::swap(m_topLeft.x, m_bottomRight.x);
    if (m_topLeft.y > m_bottomRight.y)
        std::swap(m_topLeft.y, m_bottomRight.y);
}

void GrRect::Offset(std::int32_t dx, std::int32_t dy)
{
    const GrPoint step(dx, dy);
    m_topLeft.Offset(step);
    m_bottomRight.Offset(step);
}

void GrRect::Include(const GrPoint& p)
{
    // One test per axis is enough only while left does not exceed right.
    if (p.x < m_topLeft.x)
        m_topLeft.x = p.x;
    else if (p.x > m_bottomRight.x)
        m_bottomRight.x = p.x;
    if (p.y < m_topLeft.y)
        m_topLeft.y = p.y;
    else if (p.y > m_bottomRight.y)
        m_bottomRight.y = p.y;
}

void GrRect::Union(const GrRect& other)
{
    // An empty rectangle still counts: its corners stretch this one.
    Include(other.m_topLeft);
    Include(other.m_bottomRight);
}

bool GrRect::Intersect(const GrRect& other)
{
    // Strict comparison: spans 0 to 10 and 10 to 20 only touch, so the result is false and this
    // rectangle stays unchanged.
    const bool xOverlap = Right() > other.Left() && Left() < other.Right();
    const bool yOverlap = Bottom() > other.Top() && Top() < other.Bottom();
    if (!xOverlap || !yOverlap)
        return false;
    *this = GrRect(std::max(Left(), other.Left()), std::max(Top(), other.Top()), std::min(Right(), other.Right()),
                   std::min(Bottom(), other.Bottom()));
    return true;
}
