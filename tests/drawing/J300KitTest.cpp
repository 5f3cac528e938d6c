/*
 * Checks the J300 drawing primitives: lines, rectangles, arcs, needles and the line styles and pen
 * widths they work with. Drawings are turned into sets of inked coordinates, which makes it easy
 * to compare two shapes, count their pixels or test single points. Style, pen width and pattern
 * byte are shared drawing state, so tests set them through scoped objects and check that the
 * defaults are back afterwards.
 */
#include "drawing/j300/J300Kit.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterGeometry.h"
#include "tests/drawing/J300TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

class J300KitTest : public J300CanvasTest
{
protected:
    // Collects the coordinates of the pixels of value 1. As a set, two drawings are equal exactly
    // when they ink the same points, and size() is the ink count.
    static std::set<std::pair<int, int>> Ink(const ColorScreen& screen)
    {
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < int(screen.GetHeight()); ++y)
            for (int x = 0; x < int(screen.GetWidth()); ++x)
                if (screen.GetPixelValue(x, y) == 1)
                    ink.insert({x, y});
        return ink;
    }

    // The ink of a drawing in a fresh frame buffer (passes do not nest: one at a time).
    template <class Draw>
    static std::set<std::pair<int, int>> InkOf(int width, int height, Draw draw)
    {
        TestDrawing drawing(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        draw();
        return Ink(drawing.screen);
    }

};

TEST_F(J300KitTest, StraightLinesBandAndHalftone)
{
    {
        TestDrawing drawing(40, 30);
        DrawPatternLine(10, 4, 15, 4, 1);
        ScopedLineStyle halftone(1);
        DrawStyledHLine(10, 5, 15);
        // Ink falls where x + y is even: 10, 12 and 14 on row 4, but 11, 13 and 15 on row 5.
        // Neighbouring halftone rows therefore interlock as a checkerboard.
        for (int x = 10; x <= 15; ++x) {
            EXPECT_EQ(drawing.screen.GetPixelValue(x, 4), x % 2 == 0 ? 1 : 0) << x;
            EXPECT_EQ(drawing.screen.GetPixelValue(x, 5), x % 2 == 1 ? 1 : 0) << x;
        }
    }
    const struct
    {
        // A band lies around the line's own row 20. An odd width is centred on it, and an even
        // width puts its extra row above: width 4 covers 18 to 21, two rows above and one below.
        int width, firstRow, lastRow;
    } bands[] = {{4, 18, 21}, {3, 19, 21}, {2, 19, 20}};
    for (const auto& band : bands) {
        TestDrawing drawing(40, 30);
        ScopedPenWidth width(std::uint8_t(band.width));
        DrawPatternLine(10, 20, 30, 20, 0);
        for (int y = 15; y < 25; ++y)
            EXPECT_EQ(drawing.screen.GetPixelValue(20, y), y >= band.firstRow && y <= band.lastRow ? 1 : 0)
                << band.width << " row " << y;
    }
    EXPECT_EQ(GetLineStyle(), 0);
    EXPECT_EQ(GetPatternByte(), 0xFF);
}

TEST_F(J300KitTest, DiagonalsRunOnBytesWithThePenAndTheDashes)
{
    // Diagonal lines keep x in a byte, so the points after 255 go on at column 0, although the
    // screen is 300 wide. Eleven pixels in total mean that none is left at 256 to 260.
    const auto wrapped = InkOf(300, 40, [] { DrawPatternLine(250, 10, 260, 20, 0); });
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(wrapped.count({(250 + i) % 256, 10 + i})) << i;
    EXPECT_EQ(wrapped.size(), 11u);

    const auto wide = InkOf(40, 40, [] {
        ScopedPenWidth pen(2);
        DrawPatternLine(10, 10, 30, 20, 0);  // shallow: vertical runs of three
    });
    // On a sloped line a pen of 2 inks three pixels per column, while the straight band of width 2
    // above covers two rows.
    for (int x = 10; x <= 30; ++x)
        EXPECT_EQ(std::count_if(wide.begin(), wide.end(), [x](const auto& p) { return p.first == x; }), 3) << x;

    const auto dotted = InkOf(40, 40, [] { DrawPatternLine(0, 0, 15, 7, 2); });  // 0x55: a gap first
    EXPECT_FALSE(dotted.count({0, 0}));
    EXPECT_TRUE(dotted.count({1, 0}));
    // Half of the bits in 0x55 are set, so 16 columns keep 8 pixels.
    EXPECT_EQ(dotted.size(), 8u);
    EXPECT_EQ(GetPatternByte(), 0xFF);
}

TEST_F(J300KitTest, RectanglesInAnyCornerOrder)
{
    const auto forward = InkOf(30, 30, [] { FillPatternRect(3, 4, 12, 20, false); });
    EXPECT_EQ(forward, InkOf(30, 30, [] { FillPatternRect(12, 20, 3, 4, false); }));
    // Both corners belong to the rectangle: columns 3 to 12 are 10 and rows 4 to 20 are 17, 170
    // pixels in all. The halftone fill below keeps half of them, 85.
    EXPECT_EQ(forward.size(), 10u * 17u);

    const auto checker = InkOf(30, 30, [] { FillPatternRect(3, 4, 12, 20, true); });
    for (const auto& [x, y] : checker)
        EXPECT_EQ((x + y) % 2, 0);
    EXPECT_EQ(checker.size(), 85u);
    EXPECT_EQ(GetLineStyle(), 0);

    const auto thick = InkOf(30, 30, [] {
        ScopedPenWidth pen(3);
        DrawPatternRect(5, 5, 20, 20, 0);
    });
    // A pen of 3 reaches one pixel to either side of the outline, so the edges at 5 cover 4 to 6
    // and those at 20 cover 19 to 21. The point (7, 7) is the first one clear inside.
    EXPECT_TRUE(thick.count({4, 4}));  // the horizontal bands hold the corners
    EXPECT_TRUE(thick.count({21, 21}));
    EXPECT_FALSE(thick.count({7, 7}));
    EXPECT_TRUE(thick.count({6, 12}));
}

TEST_F(J300KitTest, ArcsFollowTheirOctants)
{
    int lowest = 0;
    // The arc returns the lowest screen row it reached, here 40 + 20 = 60. It is captured by
    // reference because InkOf passes on only the ink.
    const auto circle = InkOf(80, 80, [&] { lowest = DrawPatternArc(40, 40, 20, 0, 360, 1.0f, 0); });
    EXPECT_EQ(circle, InkOf(80, 80, [] { DrawPatternEllipse(40, 40, 20, 1.0f, 0); }));
    EXPECT_EQ(lowest, 60);

    const auto narrow = InkOf(80, 80, [&] { lowest = DrawPatternArc(40, 40, 20, 10, 10, 1.0f, 0); });
    EXPECT_GT(lowest, 40);
    // The cosine is scaled to 32767, so for 10 degrees the limit is 40 + 19 = 59 after the integer
    // division. Angles grow clockwise from east, which puts this short piece below the centre row.
    const int limit = 40 + CosDegrees(10) * 20 / 32767;
    ASSERT_FALSE(narrow.empty());
    for (const auto& [x, y] : narrow) {
        EXPECT_EQ(x, limit);
        EXPECT_GE(y, 40);
    }

    // An angle of 400 is not brought back to 40: nothing is drawn and the returned row is 0.
    EXPECT_TRUE(InkOf(80, 80, [&] { lowest = DrawPatternArc(40, 40, 20, 400, 400, 1.0f, 0); }).empty());
    EXPECT_EQ(lowest, 0);

    // The top half from west through north to east.
    const auto upper = InkOf(80, 80, [] { DrawPatternArc(40, 40, 20, 180, 360, 1.0f, 0); });
    for (const auto& [x, y] : upper)
        EXPECT_LE(y, 40);
    EXPECT_TRUE(upper.count({40, 20}));
}

TEST_F(J300KitTest, NeedlesTaperFromTheirLength)
{
    const struct
    {
        int length, angle;
        bool wide;
        int firstRow, lastRow;
    } axes[] = {{30, 0, false, 39, 40}, {30, 0, true, 39, 41}, {10, 0, false, 40, 40}};
    for (const auto& needle : axes) {
        const auto ink = InkOf(80, 80, [&] { DrawNeedle(40, 40, needle.length, needle.angle, false, needle.wide); });
        // Column 45 lies five pixels east of the centre, in the direction of angle 0. Near the hub
        // a length of 30 gives two rows, three when wide, while a length of 10 gives one.
        for (int y = 35; y < 45; ++y)
            EXPECT_EQ(ink.count({45, y}), y >= needle.firstRow && y <= needle.lastRow ? 1u : 0u)
                << needle.length << (needle.wide ? " wide" : "") << " row " << y;
        EXPECT_EQ(GetPenWidth(), 1);
    }
    const auto hub = InkOf(80, 80, [] { DrawNeedle(40, 40, 32, 100, true, true); });
    EXPECT_TRUE(hub.count({40, 40}));
    EXPECT_TRUE(hub.count({42, 40}));  // the disc of radius 3
}

TEST_F(J300KitTest, StylesAboveTwoKeepTheHalftoneButDrawCurvesSolid)
{
    EXPECT_EQ(InkOf(60, 60, [] { DrawPatternLine(0, 0, 20, 10, 7); }).size(), 21u);
    {
        ScopedJ300Style style(7);
        // The style number stays 7 for code that asks for it, while the pattern byte is solid;
        // that is why the sloped line above inks one pixel in each of its 21 columns.
        EXPECT_EQ(GetLineStyle(), 7);
        EXPECT_EQ(GetPatternByte(), 0xFF);
    }
    EXPECT_EQ(GetLineStyle(), 0);
}

TEST_F(J300KitTest, KitPicture)
{
    TestDrawing drawing(64, 48);
    DrawShadowFrame(0, 0, 63, 47);
    DrawPatternRect(6, 6, 20, 16, 1);
    FillPatternRect(24, 6, 34, 16, true);
    DrawPatternEllipse(48, 12, 6, 1.5f, 0);
    FillPatternEllipse(12, 32, 7, 1.0f, 0);
    DrawPatternArc(32, 34, 9, 180, 360, 1.0f, 1);
    DrawNeedle(52, 38, 12, 930, true, true);
    DrawFillPointMark(30, 42);
    {
        // The scope ends the wider pen before the object frame is drawn.
        ScopedPenWidth pen(2);
        DrawPatternLine(24, 20, 40, 27, 0);
    }
    DrawObjectFrame(44, 22, 60, 30, true, 1);
    ExpectGolden("j300-kit.txt", DumpScreen(drawing.screen));
}

} // namespace
