/*
 * Checks lines, arcs, ellipses and rectangles: how they store their geometry, react to hits and
 * drags, and stay on the display. Lines keep a start point and signed extents, while the other
 * kinds keep a rectangle adjusted to their line width and parity. The checks on values come from
 * rules looked up by type in the active terminal, so switching terminals changes the answers for
 * existing objects. The last test follows an edit from a property sheet through the object's size
 * to the total of its block.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/PropertySheets.h"
#include "model/DGraphicBlock.h"
#include "model/DGrArc.h"
#include "model/DGrEllipse.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/TGrPrimitiveRules.h"

#include <climits>

namespace {

using GrPrimitivesTest = GraphicTest;

// The line width has to be set before the corners, because SetCorners keeps the margins of a wide
// line on the display: at width 3 a line drawn along y 0 is stored at y 2.
std::unique_ptr<DGrLine> Drawn(GrPoint from, GrPoint to, std::uint32_t lineWidth = 1)
{
    auto line = std::make_unique<DGrLine>();
    line->GetLineWidthField().SetValue(lineWidth);
    line->SetCorners(from, to);
    return line;
}

struct LineCase
{
    const char* name;
    GrPoint from, to;
    std::uint32_t lineWidth;
    std::int32_t x, y, xSize, ySize;  // as stored
    GrRect bounds;
};

TEST_F(GrPrimitivesTest, LinesStoreTheirStartAndSignedExtents)
{
    // An extent counts both ends and carries the direction: 10 to 40 gives 31, 20 to 10 gives -11.
    // Zero means that both ends share the coordinate. The last two rows show the margins: width 3
    // at y 2 covers rows 0..3, and width 4 at x 2 covers columns 0..4.
    const LineCase cases[] = {
        {"downwards", {10, 10}, {10, 40}, 1, 10, 10, 0, 31, {10, 10, 10, 40}},
        {"to the left", {20, 5}, {10, 5}, 1, 20, 5, -11, 0, {10, 5, 20, 5}},
        {"up and to the right", {0, 50}, {30, 20}, 1, 0, 50, 31, -31, {0, 20, 30, 50}},
        {"wide, on the top edge: margins above and below", {0, 0}, {100, 0}, 3, 0, 2, 101, 0, {0, 0, 100, 3}},
        {"wide and steep: margins left and right", {0, 0}, {0, 100}, 4, 2, 0, 0, 101, {0, 0, 4, 100}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = Drawn(c.from, c.to, c.lineWidth);
        DGrLine& line = *made;
        FieldRef ref;
        std::vector<std::int32_t> stored;
        // Level 1 holds the position and level 0 the line's own extents, so two loops are needed
        // to collect the values as x, y, xSize, ySize.
        for (int i = 0; i < 2; ++i) {
            DBase::GetFieldRef(line, line.GetFieldEnumerator(1), i, ref);
            stored.push_back(static_cast<DInteger*>(ref.field)->GetValue());
        }
        for (int i = 0; i < 2; ++i) {
            DBase::GetFieldRef(line, line.GetFieldEnumerator(0), i, ref);
            stored.push_back(static_cast<DInteger*>(ref.field)->GetValue());
        }
        EXPECT_EQ(stored, (std::vector<std::int32_t>{c.x, c.y, c.xSize, c.ySize}));
        EXPECT_EQ(line.GetBoundingRect(), c.bounds);
        EXPECT_EQ(line.GetWidth(), std::abs(c.xSize));
        EXPECT_EQ(line.GetX(), std::min(c.x, DGrLine::DecodeEnd(c.x, c.xSize)));
    }

    const auto drawnLeft = Drawn({20, 5}, {10, 5});
    DGrLine& left = *drawnLeft;
    EXPECT_EQ(left.GetRect(), GrRect(20, 5, 10, 5));  // not normalised
    // SetX places the left side, which is the end of this line. The start follows to 10 and the
    // line still runs to the left.
    left.SetX(0);
    GrPoint start, end;
    left.GetCorners(start, end);
    EXPECT_EQ(start, GrPoint(10, 5));
    EXPECT_EQ(end, GrPoint(0, 5));

    // A file may hold extents whose end lies beyond 32 bits.
    const DGrLine far(INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MIN);
    // Both ends stop at the 32-bit limits instead of wrapping. The height does too, since the
    // magnitude of INT32_MIN does not fit and INT32_MAX is returned.
    far.GetCorners(start, end);
    EXPECT_EQ(end, GrPoint(INT32_MAX, INT32_MIN));
    EXPECT_EQ(far.GetHeight(), INT32_MAX);
}

TEST_F(GrPrimitivesTest, LineHitsNearItsAxisWithinTheCircleThroughItsEnds)
{
    const auto drawn = Drawn({0, 0}, {100, 0});
    const DGrLine& line = *drawn;
    struct Hit
    {
        GrPoint point;
        bool hits;
    };
    // A point 4 pixels off the axis hits and one 5 off does not. (104, 0) lies on the axis but
    // misses, being 54 from the middle (50, 0) while the circle's radius is 50; the end itself
    // still counts.
    for (const Hit& h : {Hit{{50, 4}, true}, Hit{{50, 5}, false}, Hit{{104, 0}, false}, Hit{{100, 0}, true}})
        EXPECT_EQ(line.HitTest(h.point), h.hits) << h.point.x << "," << h.point.y;
    const auto slanted = Drawn({0, 0}, {40, 30});
    EXPECT_TRUE(slanted->HitTest(20, 15));
    EXPECT_TRUE(slanted->HitTest(22, 11));  // 4.4 pixels off the axis, truncated to 4
    EXPECT_FALSE(slanted->HitTest(23, 11));  // 5 pixels off
    // A line of zero length has no direction to measure from, so only its own pixel hits.
    const auto point = Drawn({7, 7}, {7, 7});
    EXPECT_TRUE(point->HitTest(7, 7));
    EXPECT_FALSE(point->HitTest(8, 7));
}

TEST_F(GrPrimitivesTest, LineHandlesAreItsEndsAndDragsStayOnTheDisplay)
{
    const auto drawn = Drawn({10, 10}, {50, 10});
    DGrLine& line = *drawn;
    int kind = 0;
    GrPoint at;
    ASSERT_TRUE(line.GetHandle(1, kind, at));
    EXPECT_EQ(kind, DGrObject::kHandleLineEnd);
    EXPECT_EQ(at, GrPoint(50, 10));
    EXPECT_FALSE(line.GetHandle(2, kind, at));

    EXPECT_TRUE(line.DragHandle(DGrObject::kHandleLineEnd, {400, 10}));
    GrPoint start, end;
    line.GetCorners(start, end);
    EXPECT_EQ(end, GrPoint(320, 10));  // W less the right margin of a 1-pixel line
    EXPECT_TRUE(line.DragHandle(DGrObject::kHandleLineStart, {-5, -5}));
    line.GetCorners(start, end);
    EXPECT_EQ(start, GrPoint(0, 0));
    // A line has no such handle; the refused drag must leave both ends as they were.
    EXPECT_FALSE(line.DragHandle(DGrObject::kHandleRight, {30, 30}));
    line.GetCorners(start, end);
    EXPECT_EQ(start, GrPoint(0, 0));
    EXPECT_EQ(end, GrPoint(320, 10));
}

TEST_F(GrPrimitivesTest, LinesFollowASmallerDisplayInTheirDirection)
{
    auto previous = std::make_unique<GraphicTestTerminal>();
    previous->colours = 2;
    auto smaller = std::make_unique<GraphicTestTerminal>();
    smaller->pixelWidth = 160;
    smaller->pixelHeight = 120;
    Use(std::move(smaller));
    // The lines are cut, not scaled: 300 pixels become 160, the new display width, rather than
    // 150. The line to the left has its start pulled from 299 to 160 and keeps its negative sign,
    // and the short line fits and stays unchanged.
    DGrLine right(0, 10, 300, 0);
    DGrLine left(299, 10, -300, 0);
    DGrLine inside(5, 5, 20, 0);
    EXPECT_FALSE(right.PurgeUnsupported(true));  // no model change: nothing to follow
    // Declared after previous, so it is destroyed first and never outlives the terminal it points
    // to.
    const ScopedPreviousTerminal change(previous.get());
    // Unlike a frame that is no longer offered, a line that is too long is not reported when the
    // change is only asked about.
    EXPECT_FALSE(right.PurgeUnsupported(false));
    EXPECT_TRUE(right.PurgeUnsupported(true));
    EXPECT_TRUE(left.PurgeUnsupported(true));
    EXPECT_FALSE(inside.PurgeUnsupported(true));
    FieldRef ref;
    auto stored = [&](DGrLine& line) {
        std::vector<std::int32_t> values;
        for (int level : {1, 0})
            for (int i = 0; i < 2; ++i) {
                DBase::GetFieldRef(line, line.GetFieldEnumerator(level), i, ref);
                values.push_back(static_cast<DInteger*>(ref.field)->GetValue());
            }
        return values;
    };
    EXPECT_EQ(stored(right), (std::vector<std::int32_t>{0, 10, 160, 0}));
    EXPECT_EQ(stored(left), (std::vector<std::int32_t>{160, 10, -160, 0}));
    EXPECT_EQ(stored(inside), (std::vector<std::int32_t>{5, 5, 20, 0}));
}

TEST_F(GrPrimitivesTest, ArcsAndEllipsesKeepTheirParity)
{
    struct Case
    {
        std::int32_t askedHeight, arcHeight, ellipseHeight;
    };
    // Arcs take the next even size and ellipses the next odd one, on each axis separately: a
    // height of 9 becomes 10 for the arc and stays 9 for the ellipse, while the width of 10 stays
    // 10 and becomes 11.
    for (const Case& c : {Case{9, 10, 9}, Case{10, 10, 11}, Case{1, 2, 1}}) {
        SCOPED_TRACE(c.askedHeight);
        DGrArc arc;
        DGrEllipse ellipse;
        arc.SetRect({10, 10, 19, 10 + c.askedHeight - 1});
        ellipse.SetRect({10, 10, 19, 10 + c.askedHeight - 1});
        EXPECT_EQ(arc.GetHeight(), c.arcHeight);
        EXPECT_EQ(ellipse.GetHeight(), c.ellipseHeight);
        EXPECT_EQ(arc.GetWidth(), 10);
        EXPECT_EQ(ellipse.GetWidth(), 11);
    }
    DGrArc wide;
    wide.GetLineWidthField().SetValue(7);
    wide.SetRect({10, 10, 19, 11});
    EXPECT_EQ(wide.GetHeight(), 8);  // at least 3 x 2 + 1, then even
}

TEST_F(GrPrimitivesTest, RectanglesKeepTheirPaintedLineOnTheDisplay)
{
    DGrRectangle rectangle;
    rectangle.GetLineWidthField().SetValue(4);
    // The stored rectangle is drawn in so that the line around it ends on the display: 2 - 2 = 0
    // on the left and 318 + 1 = 319 on the right.
    rectangle.SetRect({0, 0, 400, 300});
    EXPECT_EQ(rectangle.GetRect(), GrRect(2, 2, 318, 238));  // half 2, far 1
    EXPECT_EQ(rectangle.GetBoundingRect(), GrRect(0, 0, 319, 239));
}

TEST_F(GrPrimitivesTest, AdapterChecksOfTheDrawingKinds)
{
    DGrArc arc;
    EXPECT_EQ(arc.GetStartAngleField().GetValue(), 180u);
    EXPECT_EQ(arc.GetEndAngleField().GetValue(), 360u);
    // ValidateObject returns 0 for a valid object. Otherwise it returns an error code and points
    // bad at a field of the object, here the start angle because 200 lies after 90.
    const DDataField* bad = nullptr;
    EXPECT_EQ(TGrPrimitiveRules::Of(kTypeGrArc)->ValidateObject(arc, bad), 0);
    arc.GetStartAngleField().SetValue(200);
    arc.GetEndAngleField().SetValue(90);
    EXPECT_EQ(TGrPrimitiveRules::Of(kTypeGrArc)->ValidateObject(arc, bad), 1006);
    EXPECT_EQ(bad, &arc.GetStartAngleField());
    EXPECT_FALSE(arc.Verify(0));

    DGrRectangle rectangle;
    rectangle.GetLineWidthField().SetValue(2);
    rectangle.SetPatternValue(2);
    EXPECT_EQ(TGrPrimitiveRules::Of(kTypeGrRectangle)->ValidateObject(rectangle, bad), 1038);
    EXPECT_FALSE(rectangle.Verify(0));
    rectangle.SetPatternValue(1);
    EXPECT_TRUE(rectangle.Verify(0));
    rectangle.GetFrameField().SetValue(2);  // the test model has no inset frames
    EXPECT_EQ(TGrPrimitiveRules::Of(kTypeGrRectangle)->ValidateObject(rectangle, bad), 1036);
    EXPECT_FALSE(rectangle.GetFrameField().IsChoiceAvailable(2));

    // Size dynamics for lines and rectangles only; every kind moves.
    EXPECT_TRUE(DGrLine().SupportsSizeDynamics());
    EXPECT_TRUE(rectangle.SupportsSizeDynamics());
    EXPECT_FALSE(arc.SupportsSizeDynamics());
    EXPECT_FALSE(DGrEllipse().SupportsSizeDynamics());
    EXPECT_TRUE(arc.SupportsMoveDynamics());
    EXPECT_FALSE(arc.SupportsDigitalDynamics());  // the test model has no property dynamics

    // A model without the kinds checks nothing and offers no angle.
    UseTestTerminal();
    // The rules are looked up in the active terminal at each call, so they can be null and a
    // caller has to check before using them.
    EXPECT_EQ(TGrPrimitiveRules::Of(kTypeGrArc), nullptr);
    EXPECT_FALSE(arc.Verify(0));
    EXPECT_FALSE(arc.GetStartAngleField().IsAvailable());
    EXPECT_FALSE(arc.GetStartAngleField().IsInRange(10));
}

// The sheet edits the object; after OK the block's total follows the object's new size.
TEST_F(GrPrimitivesTest, AnAcceptedSheetPassesTheSizeChangeToTheBlock)
{
    // Static so that the lambda can read it without a capture.
    static bool accept = true;
    RegisterPropertySheet(kTypeGrRectangle, [](DBase& object, int, bool) {
        static_cast<DGrRectangle&>(object).GetLineWidthField().SetValue(5);
        return accept;
    });
    DGraphicBlock block(1);
    auto made = std::make_unique<DGrRectangle>(10, 10, 20, 20);
    DGrRectangle* rectangle = made.get();
    rectangle->GetLineWidthField().SetValue(1);
    // The object's size has to be current before it joins the block, so that the block's total
    // starts from the right value.
    rectangle->RecalcSize();
    block.AddTail(std::move(made));
    const std::uint32_t before = block.GetSize();
    EXPECT_EQ(rectangle->GetSize(), 11u);
    accept = false;
    // The sheet has already changed the line width, but a rejected sheet must leave the block's
    // total alone. After acceptance the object grows from 11 to 15 and the total by the same 4.
    EXPECT_FALSE(rectangle->EditProperties(0));
    EXPECT_EQ(block.GetSize(), before);
    accept = true;
    EXPECT_TRUE(rectangle->EditProperties(0));
    EXPECT_EQ(rectangle->GetSize(), 15u);
    EXPECT_EQ(block.GetSize(), before + 4);
    // The registration is not tied to the test's lifetime, so it is taken back by hand.
    RegisterPropertySheet(kTypeGrRectangle, nullptr);
}

} // namespace
