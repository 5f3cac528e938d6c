/*
 * Turns the stored start point and signed extents of a line into end points, lengths, hit tests
 * and handles, and back. Reading goes through GetStart and GetEnd, which work on the base class's
 * raw values, while the overridden getters answer smaller coordinates and absolute lengths for
 * general callers. Writing goes through SetCorners, which keeps both ends on the display before it
 * encodes the extents, and DragHandle ends there as well. PurgeUnsupported works on the raw values
 * directly, so that the line's direction outlives the fit to a smaller display.
 */
#include "model/DGrLine.h"

#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

const RuntimeClass DGrLine::kRuntimeClass = {"DGrLine", 0, &DGrPrimitive::kRuntimeClass,
                                              [] { return std::unique_ptr<DBase>(new DGrLine); }};

DGrLine::DGrLine()
{
    ApplyAdapterDefaults();
    ApplyProjectLineStyle();
}

// The sizes are signed extents in the form of EncodeExtent, not pixel distances: a line from x 10
// to x 14 takes xSize 5.
DGrLine::DGrLine(std::int32_t x, std::int32_t y, std::int32_t xSize, std::int32_t ySize)
    : DGrPrimitive(x, y, xSize, ySize)
{
    ApplyAdapterDefaults();
    ApplyProjectLineStyle();
}

// From 10 to 14 gives 5, from 10 to 6 gives -5, and equal coordinates give 0, so 1 and -1 do not
// come out of here. The subtraction is done in 32 bits; SetCorners limits both ends to the display
// before it calls this.
std::int32_t DGrLine::EncodeExtent(std::int32_t start, std::int32_t end)
{
    return end == start ? 0 : end > start ? end - start + 1 : end - start - 1;
}

// A file may hold any start and extent: the end is kept within 32 bits.
std::int32_t DGrLine::DecodeEnd(std::int32_t start, std::int32_t extent)
{
    // The inverse of EncodeExtent: start 10 with extent 5 ends at 14, with -5 at 6. Extents 1, 0
    // and -1 all end at the start itself.
    const std::int64_t end = extent >= 1 ? std::int64_t(start) + extent - 1
                           : extent <= -1 ? std::int64_t(start) + extent + 1
                                          : start;
    return std::int32_t(std::clamp<std::int64_t>(end, INT32_MIN, INT32_MAX));
}

void DGrLine::CopyFrom(const DBase& source)
{
    DGrPrimitive::CopyFrom(source);
    RecalcSize();
}

GrPoint DGrLine::GetEnd() const
{
    // The base getters are named explicitly because this class's own GetWidth and GetHeight drop
    // the sign, and with it the direction.
    const GrPoint start = GetStart();
    return {DecodeEnd(start.x, DGrPrimitive::GetWidth()), DecodeEnd(start.y, DGrPrimitive::GetHeight())};
}

// A line begun at x 10 and drawn to x 6 answers 6 here although the stored x stays 10. Code that
// needs the start must ask DGrObject::GetX.
std::int32_t DGrLine::GetX() const
{
    return std::min(GetStart().x, GetEnd().x);
}

std::int32_t DGrLine::GetY() const
{
    return std::min(GetStart().y, GetEnd().y);
}

namespace {

// The length of an extent; the most negative one counts as the longest.
std::int32_t Length(std::int32_t extent)
{
    return std::int32_t(std::min<std::int64_t>(std::llabs(extent), INT32_MAX));
}

} // namespace

// An upright line answers 0, since its extent is 0; a level one from x 10 to x 14 answers 5.
std::int32_t DGrLine::GetWidth() const
{
    return Length(DGrPrimitive::GetWidth());
}

std::int32_t DGrLine::GetHeight() const
{
    return Length(DGrPrimitive::GetHeight());
}

// Left may exceed right and top may exceed bottom here; a caller that needs ordered edges
// normalises, as GetBoundingRect does.
GrRect DGrLine::GetRect() const
{
    return {GetStart(), GetEnd()};
}

void DGrLine::GetCorners(GrPoint& start, GrPoint& end) const
{
    start = GetStart();
    end = GetEnd();
}

void DGrLine::SetCorners(const GrPoint& from, const GrPoint& to)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetDisplaySize(width, height);
    const std::int32_t lineWidth = GetLineWidthValue();
    // The thickness lies across the line: above and below a line that spans at least as many
    // columns as rows, left and right of a steeper one.
    std::int32_t top = 0, bottom = 0, left = 0, right = 0;
    if (lineWidth > 1) {
        if (std::llabs(std::int64_t(to.x) - from.x) >= std::llabs(std::int64_t(to.y) - from.y)) {
            // An odd thickness puts its extra pixel on the near side: width 3 reserves 2 above and
            // 1 below, the same split GetBoundingRect uses.
            top = (lineWidth + 1) / 2;
            bottom = lineWidth / 2;
        } else {
            left = (lineWidth + 1) / 2;
            right = lineWidth / 2;
        }
    }
    // Unlike std::clamp, this stays defined when low exceeds high. That happens when the display
    // is smaller than the thickness, for example with the 1 by 1 size GetDisplaySize answers
    // without a terminal.
    auto clamp = [](std::int32_t value, std::int32_t low, std::int32_t high) {
        return value < low ? low : value > high ? high : value;
    };
    GrPoint a = from;
    GrPoint b = to;
    // Each end is limited on its own, so a line that reaches outside may change its slope instead
    // of being moved as a whole.
    a.y = clamp(a.y, top, height - bottom);
    b.y = clamp(b.y, top, height - bottom);
    a.x = clamp(a.x, left, width - right);
    b.x = clamp(b.x, left, width - right);
    DGrObject::SetX(a.x);
    DGrObject::SetY(a.y);
    SetWidth(EncodeExtent(a.x, b.x));
    SetHeight(EncodeExtent(a.y, b.y));
}

bool DGrLine::HitTest(const GrPoint& p) const
{
    const GrPoint s = GetStart();
    const GrPoint b = GetEnd();
    double distance = 0;
    // An upright line has no finite slope, so it must be handled before the division below.
    if (s.x == b.x) {
        distance = std::abs(double(p.x) - s.x);
    } else if (s.y == b.y) {
        distance = std::abs(double(p.y) - s.y);
    } else {
        // Distance from the endless line through b with slope k. For a line from (0,0) to (4,3)
        // and the point (4,0), k is 0.75 and the result is 3 / 1.25 = 2.4.
        const double k = (double(b.y) - s.y) / (double(b.x) - s.x);
        distance = std::abs(double(p.y) - b.y - k * (double(p.x) - b.x)) / std::sqrt(k * k + 1);
    }
    // The fraction is cut off first: with a line width of 1 the limit is 4, so a distance of 4.9
    // still hits.
    if (std::int64_t(distance) > GetLineWidthValue() / 2 + 4)
        return false;
    // Within the circle around the middle through both ends.
    const double mx = std::trunc((double(s.x) + b.x) / 2);
    const double my = std::trunc((double(s.y) + b.y) / 2);
    const auto length = [&](const GrPoint& q) { return std::int64_t(std::hypot(q.x - mx, q.y - my)); };
    // The distance test alone would also accept points on the axis far beyond the ends. For a
    // level line from x 0 to x 10 the radius is 5, so x 12, 7 from the middle, misses.
    return length(p) <= length(s);
}

bool DGrLine::GetHandle(int index, int& kind, GrPoint& point) const
{
    if (index == 0) {
        kind = kHandleLineStart;
        point = GetStart();
        return true;
    }
    if (index == 1) {
        kind = kHandleLineEnd;
        point = GetEnd();
        return true;
    }
    return false;
}

// Unlike the base version this sets no minimum distance, so the ends may meet or pass each other.
bool DGrLine::DragHandle(int kind, GrPoint point)
{
    GrPoint start = GetStart();
    GrPoint end = GetEnd();
    if (kind == kHandleLineStart)
        start = point;
    else if (kind == kHandleLineEnd)
        end = point;
    else
        return false;
    // The end that was not dragged is limited again too. If a flat line of width 4 turns steep, an
    // end at x 0 moves to x 2 to leave room for the thickness.
    SetCorners(start, end);
    return true;
}

// A single point counts as upright here, while SetCorners takes it as lying; only there they differ.
GrRect DGrLine::GetBoundingRect() const
{
    GrRect rect = GetRect();
    rect.Normalize();
    const GrPoint s = GetStart();
    const GrPoint b = GetEnd();
    const std::int64_t dx = std::llabs(std::int64_t(b.x) - s.x);
    const std::int64_t dy = std::llabs(std::int64_t(b.y) - s.y);
    const std::int32_t lineWidth = GetLineWidthValue();
    if (lineWidth < 2)
        return rect;
    const std::int32_t nearSide = (lineWidth + 1) / 2;
    const std::int32_t farSide = lineWidth / 2;
    // A tie counts as flat, as in SetCorners. With width 5 a level line on row 20 covers rows 17
    // to 22, and its left and right edges stay as they are.
    if (dx != 0 && (dy == 0 || dx >= dy))
        return {rect.Left(), GrClamp(std::int64_t(rect.Top()) - nearSide), rect.Right(),
                GrClamp(std::int64_t(rect.Bottom()) + farSide)};
    return {GrClamp(std::int64_t(rect.Left()) - nearSide), rect.Top(), GrClamp(std::int64_t(rect.Right()) + farSide),
            rect.Bottom()};
}

// Does its work only when apply is set and both terminals are known. The result tells whether the
// line went through the fitting; a new colour alone does not make it true.
bool DGrLine::PurgeUnsupported(bool apply)
{
    const Terminal* previous = GetPreviousTerminal();
    const Terminal* current = GetCurrentTerminal();
    if (!apply || !previous || !current)
        return false;
    const TDisplay* before = previous->GetDisplay();
    const TDisplay* now = current->GetDisplay();
    if (before && now && before->GetColorCount() == 2 && now->GetColorCount() > 2) {
        DFColor colour;
        colour.SetValue(std::uint32_t(current->GetDefaultFgColor()));
        SetFgColor(colour);
    }
    const std::int32_t w0 = before ? before->GetPixelWidth() : 0;
    const std::int32_t h0 = before ? before->GetPixelHeight() : 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    GetDisplaySize(w, h);
    const GrRect display(0, 0, w - 1, h - 1);
    // The fit is needed only if the display shrank in some direction and the line no longer lies
    // inside. A missing earlier display counts as 0 by 0 and so never as larger.
    if ((w >= w0 && h >= h0) || IsInsideRect(display))
        return false;

    // Spans longer than the display become the display's span, in the line's direction.
    std::int32_t x = DGrObject::GetX();
    std::int32_t y = DGrObject::GetY();
    std::int32_t xSize = DGrPrimitive::GetWidth();
    std::int32_t ySize = DGrPrimitive::GetHeight();
    auto span = [](std::int32_t& position, std::int32_t& size, std::int32_t limit) {
        // With a limit of 320, an extent of 400 becomes position 0 and extent 320, which ends at
        // 319. The 64-bit value keeps the most negative extent from overflowing.
        if (std::abs(std::int64_t(size)) > limit) {
            position = size >= 0 ? 0 : limit;
            size = size >= 0 ? limit : -limit;
        }
    };
    span(x, xSize, w);
    span(y, ySize, h);
    auto store = [&] {
        DGrObject::SetX(x);
        DGrObject::SetY(y);
        SetWidth(xSize);
        SetHeight(ySize);
    };
    // Stored before the test because IsInsideRect reads the object, not these local values. If
    // shortening was enough, the position is left alone.
    store();
    if (IsInsideRect(display))
        return true;
    auto pull = [](std::int32_t& position, std::int32_t size, std::int32_t limit) {
        // Moves the line without touching its extents, so length and direction stay. With a limit
        // of 320, position 300 and extent 50, the position becomes 270 and the line ends at 319.
        const std::int64_t far = std::int64_t(position) + size;
        if (position > far) {
            if (position > limit)
                position = limit;
        } else if (far > limit) {
            position = limit - size;
        }
    };
    // Relies on the spans having been cut to the limit above; otherwise limit - size could turn
    // negative.
    pull(x, xSize, w);
    pull(y, ySize, h);
    store();
    return true;
}
