/*
 * Turns a project's blocks and the jumps between them into a diagram of boxes in a grid, joined by
 * routed lines. The source reports blocks and references, Layout links them into trees under the
 * root, Global and Unref nodes, gives each placed node a column and a row, and then routes the
 * references. Routing reads the grid index to find free cells and the segment index to keep lines
 * apart, so both must match the current placement. Changes to nodes or references therefore end in
 * Layout, while a change of box size needs the routing alone.
 */
#include "blockmanager/BlockDiagram.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace {

// Numbered clockwise, so (edge + 2) % 4 is the opposite edge: right 1 gives left 3, and left 3
// gives 5 % 4 = 1. The values also index edgeCount and the first four attachment points.
constexpr int kEdgeTop = 0, kEdgeRight = 1, kEdgeBottom = 2, kEdgeLeft = 3;
constexpr int kUnrefKind = 7;

// Left and top belong to the rectangle, right and bottom do not: from 0 to 10, x = 9 is inside and
// x = 10 is outside.
bool Contains(const DiagramRect& rect, std::int32_t x, std::int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Removes at most one entry and keeps the order of the rest; an item that is not in the list is
// ignored.
template <typename T>
void EraseFirst(std::vector<T*>& list, const T* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// Layout runs repeatedly over lists that nodes keep from the previous run, so a plain push_back
// would enter the same reference again each time.
template <typename T>
void AppendOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Both ranges shrink to the point itself, which leaves ShiftOffOverlap no room to move it.
RoutePoint FixedPoint(std::int32_t x, std::int32_t y)
{
    return {x, y, x, x, y, y};
}

// Distance of a point to the infinite line through p and q.
double DistanceToLine(double x, double y, const RoutePoint& p, const RoutePoint& q)
{
    double a, b, c;
    // Vertical and horizontal lines get their own coefficients, because the slope below would
    // divide by zero on a vertical one. If p and q coincide, this branch treats them as a vertical
    // line through the point.
    if (q.x == p.x)
        a = 1, b = 0, c = -p.x;
    else if (q.y == p.y)
        a = 0, b = 1, c = -p.y;
    else {
        // For p = (0, 0) and q = (10, 10) the slope is 1, so a = -1, b = 1 and c = 0; the point
        // (4, 0) is then 4 / sqrt(2), about 2.83, away.
        const double m = double(q.y - p.y) / double(q.x - p.x);
        a = -m, b = 1, c = -(q.y - q.x * m);
    }
    return std::abs(a * x + b * y + c) / std::sqrt(a * a + b * b);
}

bool SegmentHit(std::int32_t x, std::int32_t y, const RoutePoint& p, const RoutePoint& q)
{
    // Truncation to int makes the tolerance anything below 4 units, not 3.
    if (int(DistanceToLine(x, y, p, q)) > 3)
        return false;
    // The line is infinite, so a circle around the middle with half the segment's length as its
    // radius bounds it. For (0, 0) to (10, 0) the radius is 5: (10, 3) is 5.83 away, truncated to
    // 5, and hits; (11, 0) is 6 away and misses.
    const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    return int(std::hypot(x - mx, y - my)) <= int(std::hypot(p.x - mx, p.y - my));
}

} // namespace

// ---- BlockNode ----------------------------------------------------------------------------------

BlockNode::BlockNode(BlockDiagram& owner, std::uint32_t blockNumber, std::string text, std::string io, DBlock* dataBlock)
    : diagram(owner), number(blockNumber), name(std::move(text)), ioText(std::move(io)), block(dataBlock)
{
}

// Gives the text in ANSI: the name of a node with a data block is converted from OEM, other names
// are returned as stored. An empty name falls back to the block number.
std::string BlockNode::GetDisplayName() const
{
    if (name.empty())
        return std::to_string(number);
    return block ? OemToAnsi(name) : name;
}

// The OEM counterpart of GetDisplayName: here the names of nodes with a data block pass unchanged
// and the others are converted.
std::string BlockNode::GetLabelText() const
{
    if (name.empty())
        return std::to_string(number);
    return block ? name : AnsiToOem(name);
}

// Fills the rectangle in either case and reports through the result whether the node has a place
// in the grid. Row 0 starts one box height below the top margin: with a height of 16, a pitch of
// 32 and a margin of 5, row 0 has its top at 21 and row 2 at 85.
bool BlockNode::GetRect(DiagramRect& rect) const
{
    rect.left = diagram.columnPitch * std::int32_t(column) + diagram.leftMargin;
    rect.top = diagram.rowPitch * std::int32_t(row) + diagram.topMargin + diagram.boxHeight;
    rect.right = rect.left + diagram.boxWidth;
    rect.bottom = rect.top + diagram.boxHeight;
    return placed;
}

// The box exists for a placed node with references that lead to a deeper column. It sits 3 units
// inside the left edge, centred on the height: for a node at left 15, top 21, height 16 and a size
// of 10 it is 18 to 28 across and 24 to 34 down.
bool BlockNode::GetExpandBoxRect(DiagramRect& rect) const
{
    DiagramRect box;
    if (!GetRect(box) || references.empty() || treeChildCount == 0)
        return false;
    const std::int32_t midY = box.top + diagram.boxHeight / 2;
    const std::int32_t half = diagram.expandBoxSize / 2;
    rect = {box.left + 3, midY - half, box.left + 3 + diagram.expandBoxSize, midY + half};
    return true;
}

bool BlockNode::HitTest(std::int32_t x, std::int32_t y) const
{
    DiagramRect box;
    return GetRect(box) && Contains(box, x, y);
}

bool BlockNode::HitTestExpandBox(std::int32_t x, std::int32_t y) const
{
    DiagramRect box;
    return GetExpandBoxRect(box) && Contains(box, x, y);
}

// Both the top left and the bottom right corner must lie inside. As Contains leaves out the far
// edges, a box whose right edge equals that of the rectangle is not in it.
bool BlockNode::IsInRect(const DiagramRect& rect) const
{
    DiagramRect box;
    GetRect(box);
    return Contains(rect, box.left, box.top) && Contains(rect, box.right, box.bottom);
}

// Indexes 0 to 3 are the middles of the edges, with a range that lets the point slide along its
// edge; 4 to 7 are the corners, clockwise from the top left, and cannot move. GetClosestEndPoints
// walks all eight.
RoutePoint BlockNode::GetAttachPoint(int index) const
{
    DiagramRect r;
    GetRect(r);
    const std::int32_t midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    switch (index) {
    case kEdgeTop: return {midX, r.top, r.left, r.right, r.top, r.top};
    case kEdgeRight: return {r.right, midY, r.right, r.right, r.top, r.bottom};
    case kEdgeBottom: return {midX, r.bottom, r.left, r.right, r.bottom, r.bottom};
    case kEdgeLeft: return {r.left, midY, r.left, r.left, r.top, r.bottom};
    case 4: return FixedPoint(r.left, r.top);
    case 5: return FixedPoint(r.right, r.top);
    case 6: return FixedPoint(r.right, r.bottom);
    default: return FixedPoint(r.left, r.bottom);
    }
}

// Hands out a different point on the edge at each call, so that several lines do not leave from
// one spot: the middle first, then 5 to one side, 5 to the other, 10, and so on. The position
// follows from edgeCount, so the order in which references are routed decides who gets which
// point, and RouteAll must zero the counts before it starts again.
RoutePoint BlockNode::GetSpreadAttachPoint(int edge)
{
    const RoutePoint base = GetAttachPoint(edge);
    DiagramRect r;
    GetRect(r);
    const bool alongX = edge == kEdgeTop || edge == kEdgeBottom;
    const std::int32_t nearEnd = alongX ? r.left : r.top;
    const std::int32_t farEnd = alongX ? r.right : r.bottom;
    const bool look3D = diagram.Options().ref3DLook;
    // Both ends of the span are inclusive. The 3D look gives up one more unit at either end.
    const std::int32_t spanFrom = look3D ? nearEnd + 1 : nearEnd;
    const std::int32_t spanTo = look3D ? farEnd - 3 : farEnd - 2;

    RoutePoint point = base;
    std::int32_t offset = 0;
    // Replays the sequence from its start up to the current count: k = 1 gives offset 5, k = 2
    // gives -5, k = 3 gives 10, k = 4 gives -10. With a count of zero the loop is skipped and the
    // middle stays.
    for (std::uint32_t k = 1; k <= edgeCount[edge]; ++k) {
        offset = -offset;
        if (k % 2 == 1)
            offset += 5;
        const std::int32_t along = (alongX ? base.x : base.y) + offset;
        point = base;
        // Past the end of the span the point falls back to the middle and the sequence starts
        // over. On a side from 21 to 37 without the 3D look the span is 21 to 35, and successive
        // calls yield 29, 34, 24, 29, 29, 34.
        if (along < spanFrom || along > spanTo)
            offset = 0;
        else
            (alongX ? point.x : point.y) = along;
    }
    ++edgeCount[edge];
    return point;
}

// ---- BlockReference -----------------------------------------------------------------------------

BlockReference::BlockReference(BlockDiagram& owner, std::uint32_t from, std::uint32_t to, int referenceKind, DBase* object)
    : diagram(owner), kind(referenceKind), fromNumber(from), toNumber(to), source(object)
{
}

// Compares the block numbers, not the node pointers, so a freshly reported reference can match one
// that has been through Layout. The reporting object is compared by identity.
bool BlockReference::IsSame(const BlockReference& other) const
{
    return toNumber == other.toNumber && fromNumber == other.fromNumber && kind == other.kind && source == other.source;
}

// A target that is not found becomes null. With no source number the source node is left alone,
// since LinkGlobalReferences is what assigns it.
void BlockReference::ResolveNodes()
{
    toNode = diagram.FindNode(toNumber);
    if (fromNumber != BlockNode::kNone)
        fromNode = diagram.FindNode(fromNumber);
}

// The column comparison picks the option that applies: a line to a deeper column needs
// refDrawToLower, one back to a shallower column refDrawToHigher, and one within a column
// refDrawToSame. A reference that lacks either node is not visible.
bool BlockReference::IsVisible() const
{
    if (!fromNode || !toNode)
        return false;
    const BlockDiagramOptions& options = diagram.Options();
    if (fromNode->column < toNode->column)
        return options.refDrawToLower;
    if (fromNode->column > toNode->column)
        return options.refDrawToHigher;
    return options.refDrawToSame;
}

void BlockReference::GetClosestEndPoints(RoutePoint& from, RoutePoint& to) const
{
    if (!fromNode) {
        from = to = RoutePoint{};
        return;
    }
    // Without a target the line becomes a stub of 10 units to the right of the source box; the
    // range moves along with the point.
    if (!toNode) {
        from = fromNode->GetAttachPoint(kEdgeRight);
        to = from;
        to.x += 10;
        to.xmin += 10;
        to.xmax += 10;
        return;
    }
    // Tries all 64 pairs of attachment points. The comparison is strict, so on a tie the earlier
    // pair stays, which favours edge middles over corners.
    double best = 32767.0;
    for (int i = 0; i < 8; ++i) {
        const RoutePoint a = fromNode->GetAttachPoint(i);
        for (int j = 0; j < 8; ++j) {
            const RoutePoint b = toNode->GetAttachPoint(j);
            const double distance = std::hypot(double(a.x - b.x), double(a.y - b.y));
            if (distance < best) {
                best = distance;
                from = a;
                to = b;
            }
        }
    }
}

bool BlockReference::HitTest(std::int32_t x, std::int32_t y) const
{
    if (!IsVisible())
        return false;
    // A reference with no route of its own is tested along the direct line between the closest
    // points of its two boxes.
    if (points.size() < 2) {
        RoutePoint from, to;
        GetClosestEndPoints(from, to);
        return SegmentHit(x, y, from, to);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (SegmentHit(x, y, points[i], points[i + 1]))
            return true;
    return false;
}

// Judges the two closest end points alone; bends of the route may lie outside the rectangle.
bool BlockReference::IsInRect(const DiagramRect& rect) const
{
    if (!IsVisible())
        return false;
    RoutePoint from, to;
    GetClosestEndPoints(from, to);
    return Contains(rect, from.x, from.y) && Contains(rect, to.x, to.y);
}

// The old segments must leave the index before the shape changes, because IndexRoute finds them
// through the current points. It also means that the route does not meet its own segments while it
// is pushed off others.
void BlockReference::Route(bool keep)
{
    diagram.IndexRoute(*this, false);
    RouteShape(keep);
    diagram.IndexRoute(*this, true);
}

// RouteAll calls this twice for each reference. The first pass, with keep false, empties the route
// and draws the shapes that need no detour; the second, with keep true, leaves those as they are
// and adds the orthogonal routes that have to bend. A reference that is not shown ends with no
// points.
void BlockReference::RouteShape(bool keep)
{
    if (!keep)
        points.clear();
    if (!shown)
        return;
    // A jump of a block to itself is a loop over the top right corner, reaching out by half the
    // box height h. For a box from 15 to 155 across and 21 to 37 down, h is 8 and the points are
    // (155, 29), (163, 29), (163, 13), (147, 13) and (147, 21).
    if (fromNode && fromNode == toNode) {
        if (keep)
            return;
        DiagramRect r;
        fromNode->GetRect(r);
        const std::int32_t h = (r.bottom - r.top) / 2, midY = (r.top + r.bottom) / 2;
        points = {FixedPoint(r.right, midY), FixedPoint(r.right + h, midY), FixedPoint(r.right + h, r.top - h),
                  FixedPoint(r.right - h, r.top - h), FixedPoint(r.right - h, r.top)};
        return;
    }
    // With this option the line takes the shortest way between the boxes and may cross others. It
    // also covers a missing target, for which the orthogonal routing has no shape.
    if (diagram.Options().refDrawStraight) {
        if (keep)
            return;
        RoutePoint from, to;
        GetClosestEndPoints(from, to);
        points = {from, to};
        ResolveOverlaps();
        return;
    }
    if (fromNode && toNode)
        RouteOrthogonal(keep);
}

// Picks the simplest shape whose cells are empty: a straight line, then a path with one bend, then
// a way round through the gaps between the boxes. Straight lines are laid in the first pass and
// the rest in the second, when the straight ones are already in the segment index and can push the
// bent ones aside.
void BlockReference::RouteOrthogonal(bool keep)
{
    BlockNode& f = *fromNode;
    BlockNode& t = *toNode;
    // Signed 64-bit copies let expressions such as fc - 1 go below zero without wrapping.
    const std::int64_t fc = f.column, fr = f.row, tc = t.column, tr = t.row;
    const std::int32_t columnGap = diagram.columnPitch - diagram.boxWidth;
    const std::int32_t rowGap = diagram.rowPitch - diagram.boxHeight;
    DiagramRect fRect, tRect;
    f.GetRect(fRect);
    t.GetRect(tRect);
    auto free = [&](std::int64_t c1, std::int64_t r1, std::int64_t c2, std::int64_t r2) {
        const auto clip = [](std::int64_t v) { return std::uint32_t(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFF)); };
        return !diagram.AnyNodeInCells(clip(c1), clip(r1), clip(c2), clip(r2));
    };
    // The next attachment point of an edge, fixed across the edge and free along the box side.
    auto attach = [](BlockNode& node, const DiagramRect& box, int edge) {
        // The ranges set here are the limits within which ShiftOffOverlap may later slide the
        // point. They span the whole box side, which is slightly more than the span used for
        // spreading.
        RoutePoint p = node.GetSpreadAttachPoint(edge);
        if (edge == kEdgeLeft || edge == kEdgeRight)
            p.xmin = p.xmax = p.x, p.ymin = box.top, p.ymax = box.bottom;
        else
            p.ymin = p.ymax = p.y, p.xmin = box.left, p.xmax = box.right;
        return p;
    };

    if (fr == tr || fc == tc) {
        const bool sameRow = fr == tr;
        // Distance along the line of boxes, and whether the boxes in between leave the way free.
        const std::int64_t fa = sameRow ? fc : fr, ta = sameRow ? tc : tr;
        auto freeBetween = [&](std::int64_t lo, std::int64_t hi) {
            return sameRow ? free(lo, tr, hi, tr) : free(fc, lo, tc, hi);
        };
        // Neighbours are a case of their own because AnyNodeInCells swaps reversed bounds. From 2
        // to 3 the range in between would be 3 to 2, which becomes 2 to 3 and finds the two boxes
        // themselves.
        const bool forward = ta == fa + 1 || (ta > fa + 1 && freeBetween(fa + 1, ta - 1));
        const bool backward = fa == ta + 1 || (fa > ta + 1 && freeBetween(ta + 1, fa - 1));
        if (forward || backward) {
            if (keep)
                return;
            const int fromEdge = sameRow ? (forward ? kEdgeRight : kEdgeLeft) : (forward ? kEdgeBottom : kEdgeTop);
            const int toEdge = (fromEdge + 2) % 4;
            const RoutePoint p1 = attach(f, fRect, fromEdge);
            RoutePoint p2 = attach(t, tRect, toEdge);
            // The two ends may have been spread differently. Taking over the source's coordinate
            // keeps the line straight, and it still meets the target because boxes in one row or
            // column have the same extent.
            if (sameRow)
                p2.y = p1.y;
            else
                p2.x = p1.x;
            points = {p1, p2};
        } else {
            if (!keep)
                return;
            // Boxes in between block the way, so the line leaves and enters on the same side and
            // runs past them: below the row, halfway down the row gap, or to the right of the
            // column. With a bottom edge at 37 and a gap of 16 the run lies at 45 and may slide
            // between 37 and 53.
            if (sameRow) {
                const RoutePoint p1 = attach(f, fRect, kEdgeBottom);
                const RoutePoint p4 = attach(t, tRect, kEdgeBottom);
                const RoutePoint p2{p1.x, p1.y + rowGap / 2, p1.xmin, p1.xmax, p1.y, p1.y + rowGap};
                const RoutePoint p3{p4.x, p2.y, p4.xmin, p4.xmax, p2.ymin, p2.ymax};
                points = {p1, p2, p3, p4};
            } else {
                const RoutePoint p1 = attach(f, fRect, kEdgeRight);
                const RoutePoint p4 = attach(t, tRect, kEdgeRight);
                // Puts the vertical run one left margin short of the next column's boxes: with a
                // gap of 70 and a margin of 15 it lies 55 to the right of this box.
                const RoutePoint p2{p1.x - diagram.leftMargin + columnGap, p1.y, p1.x, p1.x + columnGap, p1.ymin, p1.ymax};
                const RoutePoint p3{p2.x, p4.y, p2.xmin, p2.xmax, p4.ymin, p4.ymax};
                points = {p1, p2, p3, p4};
            }
        }
        ResolveOverlaps();
        return;
    }

    if (!keep)
        return;
    const bool left = tc < fc, above = tr < fr;
    // Shape A runs along the source's row and then the target's column, shape B along the source's
    // column and then the target's row. Each range covers the corner cell but leaves out the two
    // boxes, which would otherwise block the way themselves.
    const bool shapeA = (left ? free(tc, fr, fc - 1, fr) : free(fc + 1, fr, tc, fr)) &&
                        (above ? free(tc, tr + 1, tc, fr) : free(tc, fr, tc, tr - 1));
    const bool shapeB = !shapeA && (above ? free(fc, tr, fc, fr - 1) : free(fc, fr + 1, fc, tr)) &&
                        (left ? free(tc + 1, tr, fc, tr) : free(fc, tr, tc - 1, tr));
    if (shapeA) {
        const RoutePoint p1 = attach(f, fRect, left ? kEdgeLeft : kEdgeRight);
        const RoutePoint p3 = attach(t, tRect, above ? kEdgeBottom : kEdgeTop);
        // The corner takes x and its range from one end and y and its range from the other. Each
        // segment thus has equal limits at both ends and stays straight when it is pushed.
        points = {p1, {p3.x, p1.y, p3.xmin, p3.xmax, p1.ymin, p1.ymax}, p3};
    } else if (shapeB) {
        const RoutePoint p1 = attach(f, fRect, above ? kEdgeTop : kEdgeBottom);
        const RoutePoint p3 = attach(t, tRect, left ? kEdgeRight : kEdgeLeft);
        points = {p1, {p1.x, p3.y, p1.xmin, p1.xmax, p3.ymin, p3.ymax}, p3};
    } else {
        // With both one-bend paths blocked, the route goes sideways into the column gap beside the
        // source, along it to the row gap beside the target, and from there into the target's top
        // or bottom edge. The runs between the boxes stay in the gaps, where no box can stand.
        const RoutePoint p1 = attach(f, fRect, left ? kEdgeLeft : kEdgeRight);
        // Either way the vertical run lies one left margin to the left of a column of boxes: the
        // source's own column when going left, the next one when going right.
        const RoutePoint p2 = left ? RoutePoint{p1.x - diagram.leftMargin, p1.y, p1.x - columnGap, p1.x, p1.ymin, p1.ymax}
                                   : RoutePoint{p1.x - diagram.leftMargin + columnGap, p1.y, p1.x, p1.x + columnGap,
                                                p1.ymin, p1.ymax};
        const RoutePoint p5 = attach(t, tRect, above ? kEdgeBottom : kEdgeTop);
        const RoutePoint p4 = above ? RoutePoint{p5.x, p5.y + rowGap / 2, p5.xmin, p5.xmax, p5.y, p5.y + rowGap}
                                    : RoutePoint{p5.x, p5.y - rowGap / 2, p5.xmin, p5.xmax, p5.y - rowGap, p5.y};
        const RoutePoint p3{p2.x, p4.y, p2.xmin, p2.xmax, p4.ymin, p4.ymax};
        points = {p1, p2, p3, p4, p5};
    }
    ResolveOverlaps();
}

// Pushes this route's segments off segments of other routes that lie on the same line.
void BlockReference::ResolveOverlaps()
{
    if (points.size() < 2)
        return;
    // Moving a segment also moves the ends it shares with its neighbours, which can land on
    // another route, so the sweeps repeat until one changes nothing. The limit of five ends the
    // case in which routes keep pushing the segment back and forth.
    for (int sweep = 0; sweep < 5; ++sweep) {
        bool changed = false;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // The references first, then the Unref node's, each until one pushes the segment.
            if (ShiftOffFirstOverlap(points[i], points[i + 1], false))
                changed = true;
            if (ShiftOffFirstOverlap(points[i], points[i + 1], true))
                changed = true;
        }
        if (!changed)
            return;
    }
}

// Uses the segment index to find candidates on the same line and leaves the move to
// ShiftOffOverlap. Returning after the first push is necessary: the segment then lies on another
// line, and the list and extents read here no longer apply to it.
bool BlockReference::ShiftOffFirstOverlap(RoutePoint& a, RoutePoint& b, bool unrefList) const
{
    const bool vertical = a.x == b.x;
    const std::vector<BlockDiagram::LineSegment>* segments = diagram.SegmentsOnLine(vertical, vertical ? a.x : a.y);
    if (!segments)
        return false;
    const std::int32_t low = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const std::int32_t high = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    const std::uint32_t firstUnref = diagram.FirstUnrefRank();
    // The first route, in rank order, with a segment overlapping this one pushes it.
    for (const BlockDiagram::LineSegment& segment : *segments) {
        // Skips segments of the other group of routes and those that do not overlap. Extents that
        // only touch count as overlapping: 10 to 20 and 20 to 30 share the point 20.
        if ((segment.rank >= firstUnref) != unrefList || std::max(low, segment.low) > std::min(high, segment.high))
            continue;
        const BlockReference* other = diagram.RouteOfRank(segment.rank);
        if (other != this && ShiftOffOverlap(a, b, *other))
            return true;
    }
    return false;
}

// Checks the segment against each parallel segment of the other route. A push takes effect at
// once, so later segments of that route are compared with the new position.
bool BlockReference::ShiftOffOverlap(RoutePoint& a, RoutePoint& b, const BlockReference& other) const
{
    const bool vertical = a.x == b.x;
    bool changed = false;
    const auto& route = other.points;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const RoutePoint& c = route[i];
        const RoutePoint& d = route[i + 1];
        if ((c.x == d.x) != vertical)
            continue;
        // Across: the coordinate the segments share; along: the extent they must overlap in.
        std::int32_t RoutePoint::*across = vertical ? &RoutePoint::x : &RoutePoint::y;
        std::int32_t RoutePoint::*along = vertical ? &RoutePoint::y : &RoutePoint::x;
        if (a.*across != c.*across)
            continue;
        if (std::max(std::min(a.*along, b.*along), std::min(c.*along, d.*along)) >
            std::min(std::max(a.*along, b.*along), std::max(c.*along, d.*along)))
            continue;
        changed = true;
        std::int32_t RoutePoint::*low = vertical ? &RoutePoint::xmin : &RoutePoint::ymin;
        std::int32_t RoutePoint::*high = vertical ? &RoutePoint::xmax : &RoutePoint::ymax;
        // Moves in steps of 5 towards the lower limit and jumps to the upper one when less than a
        // full step is left. With limits 21 and 37, a segment at 29 goes to 24, and from there, as
        // 24 is below 26, to 37. Both ends move alike, which relies on their having the same
        // limits.
        if (a.*across < a.*low + 5) {
            a.*across = a.*high;
            b.*across = b.*high;
        } else {
            a.*across -= 5;
            b.*across -= 5;
        }
    }
    return changed;
}

// ---- BlockDiagram -------------------------------------------------------------------------------

BlockDiagram::BlockDiagram(const BlockDiagramSource& source, const BlockDiagramOptions& options, std::string globalText,
                           std::string unrefText)
    : m_source(source), m_options(options), m_unrefText(std::move(unrefText))
{
    // Global is a pseudo-node without a block number, so FindNode does not return it and m_global
    // is the way to reach it. It has to exist before the first Layout, which hangs references on
    // it.
    m_nodes.push_back(std::make_unique<BlockNode>(*this, BlockNode::kNone, std::move(globalText), "", nullptr));
    m_global = m_nodes.back().get();
    BuildFromProject();
}

BlockDiagram::~BlockDiagram() = default;

// The source calls this back while it reports. During a synchronisation the references go to
// m_collected, so that Reconcile can compare them with the existing ones; otherwise they join the
// diagram directly.
void BlockDiagram::AddReference(std::uint32_t sourceBlock, std::uint32_t targetBlock, int kind, DBase& object)
{
    auto reference = std::make_unique<BlockReference>(*this, sourceBlock, targetBlock, kind, &object);
    reference->ResolveNodes();
    (m_collecting ? m_collected : m_references).push_back(std::move(reference));
}

BlockNode& BlockDiagram::AppendNode(const BlockDiagramSource::Block& block)
{
    m_nodes.push_back(std::make_unique<BlockNode>(*this, block.number, block.name, block.ioText, block.block));
    return *m_nodes.back();
}

// The nodes come first, so that the references find their ends when they are reported.
void BlockDiagram::BuildFromProject()
{
    for (const BlockDiagramSource::Block& block : m_source.GetBlocks())
        AppendNode(block);
    m_source.ReportAll(*this);
    Layout();
}

// Hands over to SyncBlock if the node exists, and SyncBlock hands back if it does not; as each
// does so under the opposite condition, they cannot call each other endlessly. The result is false
// if the source does not know the number.
bool BlockDiagram::AddBlock(std::uint32_t number)
{
    if (FindNode(number))
        return SyncBlock(number);
    BlockDiagramSource::Block block;
    if (!m_source.FindBlock(number, block))
        return false;
    // The block has no node yet at this point, so its references get their source node in Layout,
    // which resolves all numbers again.
    m_source.ReportBlock(number, *this);
    AppendNode(block);
    Layout();
    return true;
}

// Brings one node up to date with the source, which may also mean adding or removing it. Layout
// runs only if a text, the number or a reference differs; a new data block pointer alone is stored
// without one.
bool BlockDiagram::SyncBlock(std::uint32_t number)
{
    BlockNode* node = FindNode(number);
    if (!node)
        return AddBlock(number);
    BlockDiagramSource::Block block;
    if (!m_source.FindBlock(number, block))
        return RemoveBlock(number);
    bool changed = node->number != block.number || node->name != block.name || node->ioText != block.ioText;
    node->number = block.number;
    node->name = block.name;
    node->ioText = block.ioText;
    node->block = block.block;
    m_collecting = true;
    m_source.ReportBlock(number, *this);
    m_collecting = false;
    // Reconcile stands first in the expression so that it runs even when a text has already
    // changed. The other way round, the short circuit would skip it and leave the collected
    // references behind for the next synchronisation.
    changed = Reconcile(*node) || changed;
    if (changed)
        Layout();
    return changed;
}

// Brings the node's references in line with those just collected: an object that reports the same
// jump again keeps its reference (and its route and selection).
bool BlockDiagram::Reconcile(BlockNode& node)
{
    bool changed = false;
    auto sameIn = [](const BlockReference& reference, const auto& list) {
        return std::any_of(list.begin(), list.end(), [&](const auto& other) { return reference.IsSame(*other); });
    };
    // A copy, since DestroyReference removes entries from the node's own list during the loop.
    const std::vector<BlockReference*> current = node.references;
    for (BlockReference* reference : current)
        if (!sameIn(*reference, m_collected)) {
            DestroyReference(reference);
            changed = true;
        }
    for (auto& collected : m_collected)
        if (!sameIn(*collected, node.references)) {
            // The raw pointer is taken before the move empties the owner. As the list grows at
            // once, a second identical report finds this entry and is dropped with m_collected.
            node.references.push_back(collected.get());
            m_references.push_back(std::move(collected));
            changed = true;
        }
    m_collected.clear();
    return changed;
}

// The node lists let go of the pointer before its owner is erased. The rank tables of the last
// routing may still hold it, so a caller must run Layout before routes are looked up again.
void BlockDiagram::DestroyReference(BlockReference* reference)
{
    for (const auto& node : m_nodes)
        EraseFirst(node->references, reference);
    std::erase_if(m_references, [&](const auto& owned) { return owned.get() == reference; });
}

// References that start at the block go with it. Those that lead to it stay, with their target
// number but no target node, so that Layout can connect them again if the block returns.
bool BlockDiagram::RemoveBlock(std::uint32_t number)
{
    BlockNode* node = FindNode(number);
    if (!node)
        return false;
    // Gathered first, because DestroyReference erases from the list that this loop walks.
    std::vector<BlockReference*> leaving;
    for (const auto& reference : m_references) {
        if (reference->toNode == node)
            reference->toNode = nullptr;
        if (reference->fromNode == node)
            leaving.push_back(reference.get());
    }
    for (BlockReference* reference : leaving)
        DestroyReference(reference);
    for (const auto& reference : m_unrefReferences)
        if (reference->toNode == node)
            reference->toNode = nullptr;
    for (const auto& other : m_nodes)
        if (other->treeParent == node)
            other->treeParent = nullptr;
    // Together with the loops above, this clears the pointers to the node before it is freed;
    // Layout looks the root up again.
    if (m_root == node)
        m_root = nullptr;
    std::erase_if(m_nodes, [&](const auto& owned) { return owned.get() == node; });
    Layout();
    return true;
}

// Does for Global what SyncBlock does for a block, but lays out and returns true whether or not
// something changed.
bool BlockDiagram::SyncGlobalKeys()
{
    m_collecting = true;
    m_source.ReportGlobalKeys(*this);
    m_collecting = false;
    Reconcile(*m_global);
    Layout();
    return true;
}

// Hands ownership to the caller instead of destroying the reference, and lays the diagram out
// without it. References of the Unref node are kept in another list and give null here.
std::unique_ptr<BlockReference> BlockDiagram::RemoveReference(BlockReference* reference)
{
    const auto found = std::find_if(m_references.begin(), m_references.end(),
                                    [&](const auto& owned) { return owned.get() == reference; });
    if (found == m_references.end())
        return nullptr;
    std::unique_ptr<BlockReference> taken = std::move(*found);
    m_references.erase(found);
    for (const auto& node : m_nodes)
        EraseFirst(node->references, reference);
    Layout();
    return taken;
}

BlockNode* BlockDiagram::FindNode(std::uint32_t number) const
{
    // Pseudo-nodes carry no block number: a jump to "no block" has no target.
    if (number == BlockNode::kNone)
        return nullptr;
    for (const auto& node : m_nodes)
        if (node->number == number)
            return node.get();
    return nullptr;
}

// Measures the fonts and derives the box size and the grid from them. Columns and rows do not
// depend on these sizes, so new ones need new routes but no new layout.
void BlockDiagram::ApplySettings(BlockDiagramDevice& device)
{
    const BlockDiagramDevice::Metrics name = device.SelectFont(m_options.nameLogFont);
    // A box holds at least ten average characters, or the widest name plus one. With an average of
    // 7 and a widest name of 113 the width is 120, the box 140, the column pitch 210 and the gap
    // between columns 70.
    int width = 10 * name.averageCharWidth;
    for (const auto& node : m_nodes)
        width = std::max(width, device.TextWidth(node->GetDisplayName()) + name.averageCharWidth);
    const BlockDiagramDevice::Metrics number = device.SelectFont(m_options.numberLogFont);
    // Compared before the new heights overwrite the old ones; the same holds for the box size
    // further down.
    const bool fontsChanged = std::abs(name.height) != nameHeight || std::abs(number.height) != numberHeight;
    nameHeight = std::abs(name.height);
    numberHeight = std::abs(number.height);

    const bool smallLines = m_options.blockDrawNo || m_options.blockDrawIO;
    // A name height of 12 gives 18, or 22 plus the number height if a second line is drawn. The
    // minimum of 16 applies when little or nothing is shown.
    std::int32_t height = 6;
    if (m_options.blockDrawName)
        height = nameHeight + 6 + (smallLines ? 4 : 0);
    if (smallLines)
        height += numberHeight;
    height = std::max(height, 16);

    const bool sizeChanged = boxWidth != width + 20 || boxHeight != height;
    expandBoxSize = 10;
    boxHeight = height;
    boxWidth = width + 20;
    rowPitch = 2 * boxHeight;
    columnPitch = std::int32_t(boxWidth * 1.5);
    leftMargin = 15;
    topMargin = 5;
    if (sizeChanged || fontsChanged)
        RouteAll();
}

// ---- Linking ------------------------------------------------------------------------------------

void BlockDiagram::Layout()
{
    m_unreached.clear();
    for (const auto& node : m_nodes) {
        // Block 0 is the root and the pseudo-nodes are starting points themselves, so none of them
        // can count as unreached.
        if (node->number != 0 && node->number != BlockNode::kNone)
            m_unreached.push_back(node.get());
        node->reached = false;
    }
    m_root = FindNode(0);
    std::unordered_map<std::uint32_t, BlockNode*> byNumber;
    // Walks backwards so that of several nodes with one number the first is written last and wins,
    // as it does in FindNode.
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it)
        if ((*it)->number != BlockNode::kNone)
            byNumber[(*it)->number] = it->get();
    auto find = [&](std::uint32_t number) {
        const auto found = byNumber.find(number);
        return found == byNumber.end() ? nullptr : found->second;
    };
    m_referencesFrom.clear();
    for (const auto& reference : m_references) {
        reference->toNode = find(reference->toNumber);
        // A reference without a source number keeps the Global node it was given by an earlier
        // layout.
        if (reference->fromNumber != BlockNode::kNone)
            reference->fromNode = find(reference->fromNumber);
        m_referencesFrom[reference->fromNode].push_back(reference.get());
    }
    // The order matters: root claims what it can reach, Global adds its targets, and what is then
    // still in m_unreached goes to Unref. Placement needs the finished reference lists, and
    // routing needs the placement.
    if (m_root)
        MarkReachable(m_root);
    LinkGlobalReferences();
    LinkUnreferencedBlocks();
    m_referencesFrom.clear();
    PlaceNodes();
    RouteAll();
}

// Walks depth first from the node, moves the outgoing references into its list and strikes their
// targets from m_unreached. It does not strike the starting node, which is up to the caller. The
// reached flag ends the recursion on cycles.
void BlockDiagram::MarkReachable(BlockNode* node)
{
    node->reached = true;
    if (const auto outgoing = m_referencesFrom.find(node); outgoing != m_referencesFrom.end())
        for (BlockReference* reference : outgoing->second) {
            AppendOnce(node->references, reference);
            BlockNode* to = reference->toNode;
            if (to && to != node && !to->reached)
                EraseFirst(m_unreached, to);
        }
    for (std::size_t i = 0; i < node->references.size(); ++i) {
        BlockNode* to = node->references[i]->toNode;
        if (to && !to->reached)
            MarkReachable(to);
    }
}

// Adopts references that have no source node and marks what they lead to as reached. References
// already on Global from an earlier layout take part as well.
void BlockDiagram::LinkGlobalReferences()
{
    std::unordered_map<BlockNode*, std::vector<BlockReference*>> byTarget;
    for (const auto& reference : m_references)
        if ((!reference->fromNode || reference->fromNode == m_global) && reference->toNode)
            byTarget[reference->toNode].push_back(reference.get());
    // Goes through the nodes in their own order and uses the map only for lookup, so the result
    // does not depend on hash order.
    for (const auto& node : m_nodes) {
        const auto found = byTarget.find(node.get());
        if (found == byTarget.end())
            continue;
        for (BlockReference* reference : found->second) {
            if (!reference->fromNode) {
                reference->fromNode = m_global;
                AppendOnce(m_global->references, reference);
            }
            EraseFirst(m_unreached, node.get());
            MarkReachable(node.get());
        }
    }
}

// Gives each block that neither root nor Global reaches a way into the diagram, with as few
// references from Unref as this choice of starting blocks allows. Those references are built anew
// in each layout.
void BlockDiagram::LinkUnreferencedBlocks()
{
    if (m_unref) {
        // The raw pointers go before the list that owns the references.
        m_unref->references.clear();
        m_unrefReferences.clear();
    }
    std::unordered_set<const BlockNode*> pointedTo;
    std::unordered_map<const BlockNode*, std::size_t> outgoing;
    for (const auto& reference : m_references) {
        pointedTo.insert(reference->toNode);
        if (reference->toNode && reference->toNode != reference->fromNode)
            ++outgoing[reference->fromNode];
    }
    while (!m_unreached.empty()) {
        // A block that no reference points to can be reached in no other way, so it goes first. If
        // only blocks with callers remain, the one with the most outgoing references is taken.
        // With 5 to 6, 6 to 5 and 6 to 7, block 6 has two against one and brings in both others.
        auto candidate = std::find_if(m_unreached.begin(), m_unreached.end(),
                                      [&](const BlockNode* node) { return !pointedTo.count(node); });
        if (candidate == m_unreached.end()) {
            candidate = m_unreached.begin();
            for (auto it = m_unreached.begin(); it != m_unreached.end(); ++it)
                if (outgoing[*it] > outgoing[*candidate])
                    candidate = it;
        }
        BlockNode* node = *candidate;
        if (!m_unref) {
            m_nodes.push_back(std::make_unique<BlockNode>(*this, BlockNode::kNone, m_unrefText, "", nullptr));
            m_unref = m_nodes.back().get();
        }
        auto link = std::make_unique<BlockReference>(*this, BlockNode::kNone, node->number, kUnrefKind, nullptr);
        link->fromNode = m_unref;
        link->toNode = node;
        const bool known = std::any_of(m_unref->references.begin(), m_unref->references.end(),
                                       [&](const BlockReference* other) { return other->IsSame(*link); });
        if (!known) {
            m_unref->references.push_back(link.get());
            m_unrefReferences.push_back(std::move(link));
        }
        // The erase must come before MarkReachable, which edits the same vector and would
        // invalidate the iterator. It also shortens the list in each round, so the loop ends.
        m_unreached.erase(candidate);
        MarkReachable(node);
    }
    // An Unref node with nothing below it is removed, after the tree parents that point to it have
    // been cleared.
    if (m_unref && m_unref->references.empty()) {
        for (const auto& other : m_nodes)
            if (other->treeParent == m_unref)
                other->treeParent = nullptr;
        std::erase_if(m_nodes, [&](const auto& owned) { return owned.get() == m_unref; });
        m_unref = nullptr;
    }
}

// ---- Placement ----------------------------------------------------------------------------------

// Each node's column is the smallest depth at which root, Global or Unref reach it through expanded
// nodes; the references of every reached expanded node are shown.
void BlockDiagram::ComputeColumns()
{
    // The queue handles nodes in order of depth, so the first column a node receives is its
    // smallest. This relies on PlaceNodes having reset the columns to kNone, which has to compare
    // greater than a real depth.
    std::deque<BlockNode*> queue;
    for (BlockNode* start : {m_root, m_global, m_unref})
        if (start) {
            start->column = 0;
            start->placed = true;
            queue.push_back(start);
        }
    while (!queue.empty()) {
        BlockNode* node = queue.front();
        queue.pop_front();
        // A collapsed node is placed itself but passes nothing on; nodes that can be reached only
        // through it stay unplaced.
        if (!node->expanded)
            continue;
        for (BlockReference* reference : node->references) {
            reference->shown = true;
            BlockNode* to = reference->toNode;
            if (to && node->column + 1 < to->column) {
                to->column = node->column + 1;
                to->placed = true;
                queue.push_back(to);
            }
        }
    }
}

// The tree parent of a node is the last node through which a depth-first walk over every shortest
// path would reach it; that is the first node a walk in reverse order, each node once, arrives from.
void BlockDiagram::ChooseTreeParents()
{
    std::unordered_set<const BlockNode*> seen;
    struct Frame
    {
        BlockNode* node;
        std::size_t next;  // references still to try, taken from the end
    };
    auto walk = [&](BlockNode* start) {
        seen.insert(start);
        std::vector<Frame> frames{{start, start->references.size()}};
        while (!frames.empty()) {
            Frame& frame = frames.back();
            // The frame reference dies with the pop here and may dangle after the push_back below,
            // so it is not used after either.
            if (!frame.node->expanded || frame.next == 0) {
                frames.pop_back();
                continue;
            }
            BlockNode* to = frame.node->references[--frame.next]->toNode;
            // Only steps to the very next column lie on a shortest path; others cannot make a tree
            // parent.
            if (to && to->column == frame.node->column + 1 && !seen.count(to)) {
                seen.insert(to);
                to->treeParent = frame.node;
                frames.push_back({to, to->references.size()});
            }
        }
    };
    // The starts are in the opposite order to ComputeColumns, in keeping with the reversed walk.
    for (BlockNode* start : {m_unref, m_global, m_root})
        if (start && !seen.count(start))
            walk(start);
}

// Puts the first child in its parent's row, one column to the right, and each further child in the
// next free row. For A with children B and C this gives A column 0 row 0, B column 1 row 0, C
// column 1 row 1, and leaves nextRow at 2.
void BlockDiagram::PlaceTreeCompact(BlockNode* node, std::uint32_t& depth, std::uint32_t& nextRow)
{
    const std::uint32_t rowAtEntry = nextRow;
    node->column = depth;
    node->row = nextRow;
    node->placed = true;
    maxColumn = std::max(maxColumn, depth);
    if (node->expanded) {
        ++depth;
        // Several references may lead to the same child, which must be placed once.
        std::unordered_set<const BlockNode*> done;
        for (BlockReference* reference : node->references) {
            BlockNode* to = reference->toNode;
            if (to && to->treeParent == node && done.insert(to).second)
                PlaceTreeCompact(to, depth, nextRow);
        }
        --depth;
    }
    // If no child has used up a row, the node takes the one it stands in.
    if (nextRow == rowAtEntry)
        ++nextRow;
}

// Columns must be known before tree parents can be chosen, and both before rows are given out. The
// cell index comes last because it copies the final positions.
void BlockDiagram::PlaceNodes()
{
    for (const auto& node : m_nodes) {
        node->column = node->row = BlockNode::kNone;
        node->placed = false;
    }
    if (m_root)
        m_root->column = m_root->row = 0;
    for (const auto& reference : m_references)
        reference->shown = false;

    ComputeColumns();
    ChooseTreeParents();
    for (const auto& node : m_nodes) {
        if (!node->placed)
            continue;
        node->treeChildCount = 0;
        // Counts references, not distinct nodes. Targets hidden by a collapsed node still have the
        // column kNone, which compares as deeper, so the node keeps its expand box.
        for (const BlockReference* reference : node->references)
            if (reference->toNode && reference->toNode->column >= node->column + 1)
                ++node->treeChildCount;
    }

    // One row counter serves all three trees, which stacks them below each other without shared
    // rows.
    std::uint32_t depth = 0, nextRow = 0;
    maxColumn = 0;
    for (BlockNode* start : {m_root, m_global, m_unref})
        if (start)
            PlaceTreeCompact(start, depth, nextRow);
    rowCount = nextRow;
    IndexCells();
}

// Keeps the occupied rows of each column sorted, as the binary search in AnyNodeInCells requires.
void BlockDiagram::IndexCells()
{
    m_cellRows.assign(maxColumn + 1, {});
    for (const auto& node : m_nodes)
        if (node->placed && node->column <= maxColumn)
            m_cellRows[node->column].push_back(node->row);
    for (auto& rows : m_cellRows)
        std::sort(rows.begin(), rows.end());
}

// Both bounds are inclusive and may come in either order, so there is no way to ask for an empty
// range. Columns beyond the last one hold no nodes and end the loop.
bool BlockDiagram::AnyNodeInCells(std::uint32_t c1, std::uint32_t r1, std::uint32_t c2, std::uint32_t r2) const
{
    if (c1 > c2)
        std::swap(c1, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    for (std::uint32_t c = c1; c <= c2 && c < m_cellRows.size(); ++c) {
        const auto& rows = m_cellRows[c];
        // Finds the first occupied row from r1 on; it counts if it is not past r2. With rows 0, 3
        // and 7, the range 4 to 6 finds 7 and is free.
        const auto first = std::lower_bound(rows.begin(), rows.end(), r1);
        if (first != rows.end() && *first <= r2)
            return true;
    }
    return false;
}

// ---- Routing and queries ------------------------------------------------------------------------

void BlockDiagram::RouteAll()
{
    // Every route starts empty, so no route is pushed off a stale one of the last layout.
    for (const auto& reference : m_references)
        reference->points.clear();
    for (const auto& reference : m_unrefReferences)
        reference->points.clear();
    m_segmentsOnLine.clear();
    m_routeRank.clear();
    m_routeByRank.clear();
    // Ranks follow the order of the two lists, so the ranks of Unref's references all come after
    // the others. ShiftOffFirstOverlap separates the groups by that boundary.
    for (const auto* list : {&m_references, &m_unrefReferences})
        for (const auto& reference : *list) {
            m_routeRank[reference.get()] = std::uint32_t(m_routeByRank.size());
            m_routeByRank.push_back(reference.get());
        }
    // Without the reset the attachment points would carry on from the last routing instead of
    // starting at the middle of each edge.
    for (const auto& node : m_nodes)
        std::fill(std::begin(node->edgeCount), std::end(node->edgeCount), 0u);
    // The first pass lays the routes that need no detour and the second the remaining ones, which
    // can then give way to them.
    for (bool keep : {false, true}) {
        for (const auto& reference : m_references)
            reference->Route(keep);
        for (const auto& reference : m_unrefReferences)
            reference->Route(keep);
    }
}

namespace {

// Packs direction and coordinate into one key, with the direction in bit 32. The unsigned cast
// stops a negative coordinate from spreading its sign into that bit: horizontal -1 becomes
// 0xFFFFFFFF, and vertical 0 becomes 0x100000000.
std::int64_t LineKey(bool vertical, std::int32_t coordinate)
{
    return (std::int64_t(vertical) << 32) | std::uint32_t(coordinate);
}

} // namespace

// Enters the route's segments under their lines or takes them out again. Removal looks the lines
// up through the current points, so these must be unchanged since the route was added. A slanted
// segment is filed as horizontal at the y of its first point, just as ShiftOffFirstOverlap looks
// it up.
void BlockDiagram::IndexRoute(const BlockReference& reference, bool add)
{
    const auto rank = m_routeRank.find(&reference);
    if (rank == m_routeRank.end())
        return;
    const std::vector<RoutePoint>& route = reference.points;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const RoutePoint& a = route[i];
        const RoutePoint& b = route[i + 1];
        const bool vertical = a.x == b.x;
        const std::int64_t key = LineKey(vertical, vertical ? a.x : a.y);
        if (add) {
            std::vector<LineSegment>& segments = m_segmentsOnLine[key];
            const LineSegment segment{rank->second, vertical ? std::min(a.y, b.y) : std::min(a.x, b.x),
                                      vertical ? std::max(a.y, b.y) : std::max(a.x, b.x)};
            // Keeps the segments of a line sorted by rank, so that a search meets the routes in
            // rank order whatever the order in which they were added.
            const auto at = std::upper_bound(segments.begin(), segments.end(), segment.rank,
                                             [](std::uint32_t r, const LineSegment& s) { return r < s.rank; });
            segments.insert(at, segment);
        } else if (const auto found = m_segmentsOnLine.find(key); found != m_segmentsOnLine.end()) {
            std::erase_if(found->second, [&](const LineSegment& s) { return s.rank == rank->second; });
        }
    }
}

// Lists emptied by removals stay in the map and are reported as null. The pointer is meant for use
// before the index changes again.
const std::vector<BlockDiagram::LineSegment>* BlockDiagram::SegmentsOnLine(bool vertical, std::int32_t coordinate) const
{
    const auto found = m_segmentsOnLine.find(LineKey(vertical, coordinate));
    return found == m_segmentsOnLine.end() || found->second.empty() ? nullptr : &found->second;
}

// If boxes overlap, the node that comes first in the list is returned.
BlockNode* BlockDiagram::NodeAt(std::int32_t x, std::int32_t y) const
{
    for (const auto& node : m_nodes)
        if (node->HitTest(x, y))
            return node.get();
    return nullptr;
}

BlockNode* BlockDiagram::ExpandBoxAt(std::int32_t x, std::int32_t y) const
{
    for (const auto& node : m_nodes)
        if (node->HitTestExpandBox(x, y))
            return node.get();
    return nullptr;
}

// Searches the project's references alone, so a line drawn from the Unref node is not found. Where
// lines cross, the earlier reference wins.
BlockReference* BlockDiagram::ReferenceAt(std::int32_t x, std::int32_t y) const
{
    for (const auto& reference : m_references)
        if (reference->HitTest(x, y))
            return reference.get();
    return nullptr;
}
