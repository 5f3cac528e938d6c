/*
 * Checks the integer rectangle and point arithmetic that the graphic objects build on. Corners are
 * inclusive, so a width is right - left + 1 and a default rectangle measures one pixel. Results
 * beyond 32 bits stop at the limit instead of wrapping, and a rectangle may be reversed until
 * Normalize is called.
 */
#include "model/GrRect.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct IntersectCase
{
    const char* name;
    GrRect rect;
    GrRect other;
    bool overlaps;
    GrRect expected;
};

TEST(GrRect, IntersectNeedsStrictOverlapOnBothAxes)
{
    // Edges are compared strictly, so 0..10 and 10..20 do not overlap although both include column
    // 10. For the same reason a single pixel counts inside a larger rectangle but not against one
    // that is a single column wide. Without overlap the rectangle stays unchanged.
    const IntersectCase cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {"shared column", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 10, 10}},
        {"shared row", {0, 0, 10, 10}, {0, 10, 10, 20}, false, {0, 0, 10, 10}},
        {"one pixel inside", {0, 0, 10, 10}, {3, 3, 3, 3}, true, {3, 3, 3, 3}},
        {"one pixel on a column", {3, 3, 3, 3}, {3, 0, 3, 10}, false, {3, 3, 3, 3}},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, false, {0, 0, 10, 10}},
    };
    for (const IntersectCase& row : cases) {
        SCOPED_TRACE(row.name);
        GrRect rect = row.rect;
        EXPECT_EQ(rect.Intersect(row.other), row.overlaps);
        EXPECT_EQ(rect, row.expected);
    }
}

TEST(GrRect, SizesCountBothCornersAndAreNotKeptNormal)
{
    GrRect rect;
    EXPECT_EQ(rect.Width(), 1);
    EXPECT_EQ(rect.Height(), 1);

    rect = GrRect(7, 2, 9, 5);
    // The right edge becomes 7 + 0 - 1 = 6, left of the left edge, and is left that way.
    rect.SetWidth(0);
    EXPECT_EQ(rect.Right(), 6);
    EXPECT_EQ(rect.Width(), 0);
    rect.SetWidth(1);
    EXPECT_EQ(rect.Right(), rect.Left());
    rect.SetHeight(4);
    EXPECT_EQ(rect.Bottom(), 5);

    GrRect reversed(10, 10, 5, 20);
    reversed.Normalize();
    EXPECT_EQ(reversed, GrRect(5, 10, 10, 20));
    reversed.Normalize();
    EXPECT_EQ(reversed, GrRect(5, 10, 10, 20));
}

TEST(GrRect, IncludeUnionAndOffsetGrowOrMoveTheCorners)
{
    GrRect rect(0, 0, 10, 10);
    rect.Include(GrPoint(-5, 20));
    EXPECT_EQ(rect, GrRect(-5, 0, 10, 20));

    GrRect united(0, 0, 10, 10);
    united.Union(GrRect(20, 20, 30, 30));
    EXPECT_EQ(united, GrRect(0, 0, 30, 30));

    GrRect moved(0, 0, 10, 10);
    moved.Offset(-3, 4);
    EXPECT_EQ(moved, GrRect(-3, 4, 7, 14));
    EXPECT_EQ(moved.Width(), 11);

    GrPoint point(2, 3);
    point.Offset(GrPoint(10, 20));
    EXPECT_EQ(point, GrPoint(12, 23));
    point.Subtract(GrPoint(12, 30));
    EXPECT_EQ(point, GrPoint(0, -7));
    EXPECT_NE(point, GrPoint(0, 7));
}

TEST(GrRect, ArithmeticAtThe32BitLimitsStopsAtTheLimits)
{
    struct Case
    {
        const char* name;
        GrRect rect;
        std::int32_t width, height;
    };
    // The one-pixel rows must give exactly 1, so no intermediate step may stop at a limit: INT_MAX
    // + 1 held at INT_MAX would make the width 0.
    const Case cases[] = {
        {"whole range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX},
        {"whole range reversed", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, INT_MIN, INT_MIN},
        {"one pixel at the top", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 1, 1},
        {"one pixel at the bottom", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 1, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.rect.Width(), row.width);
        EXPECT_EQ(row.rect.Height(), row.height);
    }

    GrRect rect(INT_MAX - 5, INT_MIN + 5, INT_MAX - 5, INT_MIN + 5);
    rect.SetWidth(100);
    rect.SetHeight(-100);
    EXPECT_EQ(rect.BottomRight(), GrPoint(INT_MAX, INT_MIN));
    // Each corner stops on its own, so the offset does not preserve the size here: the left edge
    // catches up with the right one and a single column remains.
    rect.Offset(10, -10);
    EXPECT_EQ(rect, GrRect(INT_MAX, INT_MIN, INT_MAX, INT_MIN));

    GrPoint point(INT_MIN, INT_MAX);
    point.Subtract(GrPoint(1, -1));
    EXPECT_EQ(point, GrPoint(INT_MIN, INT_MAX));
    point.Offset(GrPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(point, GrPoint(-1, -1));
}

} // namespace
