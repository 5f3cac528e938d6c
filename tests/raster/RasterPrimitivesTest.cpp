/*
 * Checks line, rectangle, bevel and polar drawing by pixel, and the integer trigonometry and size
 * classes by exact value. A pixel test opens a TestDrawing, calls the free drawing functions,
 * which take no screen argument, and reads its screen back through Lit or DumpScreen. Line width,
 * clip and current terminal are shared state set by scoped guards, so a guard has to outlive the
 * calls it governs. The last test draws one scene under two display modes and compares each dump
 * with a stored picture.
 */
#include "tests/raster/RasterTestSupport.h"

#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterPrimitives.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace {

using RasterTest = CanvasTest;
using Pixels = std::set<std::pair<int, int>>;

// Keeps coordinates but not colours: a pixel drawn in the background colour counts as unlit, and
// one drawn twice counts once.
Pixels Lit(const ColorScreen& screen)
{
    Pixels pixels;
    for (std::uint32_t y = 0; y < screen.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < screen.GetWidth(); ++x)
            if (screen.GetPixelValue(int(x), int(y)) != screen.GetBackground())
                pixels.emplace(int(x), int(y));
    return pixels;
}

TEST_F(RasterTest, LinesStepAsTheTerminalSteps)
{
    // Direction matters: from (0,0) to (3,1) the row changes only at the last pixel, so (1,0) and
    // (2,0) light, while from (3,1) to (0,0) the pixels between stay on row 1.
    struct LineCase
    {
        int x1, y1, x2, y2;
        Pixels lit;
    } const cases[] = {
        {5, 5, 5, 5, {{5, 5}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 1}, {0, 0}}},  // runs from the first point and ends on the second
        {1, 0, 2, 4, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {2, 4, 2, 0, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
    };
    for (const LineCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.x1 << "," << row.y1 << " - " << row.x2 << "," << row.y2);
        TestDrawing drawing(8, 6);
        DrawRasterLine(std::int16_t(row.x1), std::int16_t(row.y1), std::int16_t(row.x2), std::int16_t(row.y2), 3);
        EXPECT_EQ(Lit(drawing.screen), row.lit);
    }
}

TEST_F(RasterTest, ShortLinesArePlottedAndLongStraightLinesFilled)
{
    TestDrawing drawing(8, 4);
    // The clip leaves out column 0. The two-pixel line is plotted and loses its pixel there; the
    // three-pixel line is filled and keeps it, hence 02 in row 0 and 222 in row 1.
    const ScopedPlotClip clip(1, 0, 7, 3);  // only pixel runs obey the clip
    DrawRasterLine(0, 0, 1, 0, 2);
    DrawRasterLine(0, 1, 2, 1, 2);
    EXPECT_EQ(DumpScreen(drawing.screen), "02000000\n22200000\n00000000\n00000000\n");
}

TEST_F(RasterTest, WideLinesAndRectanglesAreBandsAroundTheCentre)
{
    // The band runs from row 10 - width / 2 to 10 + (width - 1) / 2 in integer division, so an
    // even width puts its extra row above: width 4 covers rows 8 to 11.
    struct WidthCase
    {
        std::uint8_t width;
        int firstRow, lastRow;
    } const cases[] = {{1, 10, 10}, {2, 9, 10}, {3, 9, 11}, {4, 8, 11}};
    for (const WidthCase& row : cases) {
        SCOPED_TRACE(int(row.width));
        TestDrawing drawing(32, 24);
        const ScopedLineWidth width(row.width);
        DrawRasterLine(10, 10, 20, 10, 5);
        const Pixels lit = Lit(drawing.screen);
        // Columns 10 to 20 inclusive make 11 pixels per row. The exact count shows that width adds
        // no caps at the ends: width 4 lights 44 pixels.
        EXPECT_EQ(lit.size(), std::size_t(11 * (row.lastRow - row.firstRow + 1)));
        EXPECT_TRUE(lit.count({10, row.firstRow}) && lit.count({20, row.lastRow}));
    }

    TestDrawing drawing(32, 24);
    const ScopedLineWidth width(2);
    DrawRasterRect(10, 10, 20, 20, 5);
    // The vertical sides widen to the left as the top edge widens upward, so the corner is filled
    // from (9,9); columns 8 and 21 check that nothing spills past either end.
    for (int y : {9, 10})
        for (int x = 8; x <= 21; ++x)
            EXPECT_EQ(drawing.screen.GetPixelValue(x, y), x >= 9 && x <= 20 ? 5 : 0) << x << "," << y;
}

TEST_F(RasterTest, ImpossibleValuesDrawLessOrNothing)
{
    TestDrawing drawing(16, 16);
    {
        // The guard ends with this block, so the transparent line below is tested at the restored
        // width and not at 0.
        const ScopedLineWidth none(0);
        DrawRasterLine(0, 0, 9, 3, 5);
        DrawRasterRect(2, 2, 9, 9, 5);
        DrawPolarLine(5, 5, 5, 100, 5);
    }
    DrawRasterLine(0, 0, 5, 5, TRANSPARENT_COLOR);
    EXPECT_FALSE(drawing.screen.IsModified());

    DrawRasterLine(-32768, 2, 0, 3, 5);  // a difference of -32768 ends
    // The horizontal difference is -60000, which does not fit in 16 bits although both ends do.
    // These calls have no expected pixels; they only have to return.
    DrawRasterLine(30000, 0, -30000, 0, 5);
    DrawBevelBox(3, 3, 4, 4, 7, true, 5, true);  // rings wider than the box
    DrawBevelBox(8, 8, 8, 8, 7, false, 1, false);

    // Wipes whatever the calls above left, so that the count below belongs to the last box alone:
    // 2 to 9 inclusive is 8 x 8 = 64.
    drawing.screen.ClearScreen();
    DrawBevelBox(2, 2, 9, 9, 4, true, 0, true);  // width 0: only the fill
    const Pixels lit = Lit(drawing.screen);
    EXPECT_EQ(lit.size(), 64u);
    EXPECT_EQ(drawing.screen.GetPixelValue(2, 2), 4);
    EXPECT_EQ(drawing.screen.GetPixelValue(9, 9), 4);
}

TEST_F(RasterTest, BevelsTakeTheShadesOfTheirColour)
{
    struct ShadeCase
    {
        std::uint8_t colour, light, dark;
    } const colourCases[] = {{0, 8, 0}, {3, 11, 0}, {7, 15, 8}, {8, 7, 0}, {12, 15, 4}, {196, 15, 8}, {200, 7, 0}},
      threeShadeCases[] = {{0, 7, 0}, {15, 15, 7}, {5, 15, 0}, {200, 15, 0}};
    for (const ShadeCase& row : colourCases) {
        SCOPED_TRACE(int(row.colour));
        std::uint8_t light = 0, dark = 0;
        GetShadeColors(row.colour, light, dark);
        EXPECT_EQ(light, row.light);
        EXPECT_EQ(dark, row.dark);
    }
    // The last argument becomes the display's modelFlag and changes the shades: colour 0 now gets
    // light 7 instead of 8, and colour 200 gets 15 instead of 7. The terminal is declared before
    // its guard so that it is destroyed after it.
    DisplayTerminal terminal(16, 16, 16, true);
    const ScopedCurrentTerminal current(&terminal);
    for (const ShadeCase& row : threeShadeCases) {
        SCOPED_TRACE(int(row.colour));
        std::uint8_t light = 0, dark = 0;
        GetShadeColors(row.colour, light, dark);
        EXPECT_EQ(light, row.light);
        EXPECT_EQ(dark, row.dark);
    }
}

TEST_F(RasterTest, TheBevelDrawsWithOneWidthAndRestoresTheCaller)
{
    TestDrawing drawing(6, 5);
    const ScopedLineWidth width(4);
    // Without a fill the inside keeps background 0. The ring is one pixel thick despite the
    // caller's width of 4, and the bottom edge owns the lower left corner.
    DrawBevelBox(0, 0, 5, 4, 7, false, 1, true);  // raised: light 15 top and left, dark 8 bottom and right
    EXPECT_EQ(DumpScreen(drawing.screen), "ffffff\nf00008\nf00008\nf00008\n888888\n");
    EXPECT_EQ(GetLineWidth(), 4);
}

TEST_F(RasterTest, SinesComeFromOneQuarterWaveTable)
{
    // A full turn is 1080 steps, three per degree, so 270 is the peak. Negative angles wrap too:
    // INT32_MIN leaves -848, and adding 1080 gives 232.
    struct SineCase
    {
        int angle, sine;
    } const cases[] = {{0, 0},        {90, 16329},   {270, 32767}, {540, 0},     {810, -32767}, {-270, -32767},
                       {1080, 0},     {1350, 32767}, {-1, -189},   {1079, -189}, {180, 28314},  {INT32_MIN, SineOf(232)}};
    for (const SineCase& row : cases) {
        SCOPED_TRACE(row.angle);
        EXPECT_EQ(SineOf(row.angle), row.sine);
    }
    EXPECT_EQ(SineOf(1), 189);
    EXPECT_EQ(CosDegrees(0), 32767);
    EXPECT_EQ(CosDegrees(90), 0);
    EXPECT_EQ(CosDegrees(180), -32767);

    EXPECT_EQ(ScaledSin(10, 810), -10);  // divided toward zero
    // 100 * 16329 / 32767 is 49.8, so cutting toward zero gives -49 where flooring would give -50.
    EXPECT_EQ(ScaledSin(-100, 90), -49);
    EXPECT_EQ(ScaledCos(50, 270), 0);
    // -327670 shifted right by 15 floors to -10, and the plus one makes it -9. The positive case
    // below shifts to 9 and takes no correction.
    EXPECT_EQ(MonoScaledSin(10, 810), -9);  // the shift floors, the plus one corrects toward zero
    EXPECT_EQ(MonoScaledSin(10, 270), 9);
    EXPECT_EQ(MonoScaledCos(10, 0), 9);
    // INT32_MAX reduces to 847. Adding a quarter turn before that reduction would overflow.
    EXPECT_EQ(MonoScaledCos(10, INT32_MAX), MonoScaledCos(10, INT32_MAX % 1080));

    const RasterPoint down = PointOnCircleJ(100, 100, 50, 270);
    EXPECT_EQ(down.x, 100);
    EXPECT_EQ(down.y, 150);
    // The two circle functions round differently: here the offset is -49, as the shifting variant
    // gives, so x is 51 and not 50. Rows grow downward, which is why 270 lands below the centre
    // above.
    const RasterPoint left = PointOnCircleZAV90(100, 100, 50, 540);
    EXPECT_EQ(left.x, 51);
    EXPECT_EQ(left.y, 100);

    TestDrawing drawing(16, 16);
    int ex = 0, ey = 0;
    GetPolarPoint(2, 2, 10, 0, ex, ey, true, 6);
    EXPECT_EQ(ex, 12);
    EXPECT_EQ(ey, 2);
    // The true argument also draws the ray in colour 6: columns 2 to 12 are 11 pixels.
    EXPECT_EQ(Lit(drawing.screen).size(), 11u);
}

TEST(RasterGeometry, SizeClassesAndFixedPoint)
{
    const std::pair<int, int> classes[] = {{0, 0}, {69, 0}, {70, 1}, {129, 1}, {130, 2}, {209, 2}, {210, 3}, {-5, 0}};
    for (auto [extent, sizeClass] : classes)
        EXPECT_EQ(GetSizeClass(extent), sizeClass) << extent;
    static_assert(FixedToInt(3 << 16 | 0x8000) == 3);
    // Fixed point has 16 fraction bits and rounds down: -1 is just below zero and becomes -1,
    // where division by 65536 would give 0.
    static_assert(FixedToInt(-1) == -1);
    static_assert(FixedToInt(-(3 << 16)) == -3);
}

// A scene of every primitive: lines of widths 1 to 4 in every direction, rectangles of widths 1 to
// 3, bevel boxes and button bevels.
std::string DrawPrimitivesScene()
{
    TestDrawing drawing(96, 72);
    for (int w = 1; w <= 4; ++w) {
        // The braces matter: with parentheses this would declare a function taking w, and the
        // width would stay unchanged.
        const ScopedLineWidth width{std::uint8_t(w)};
        // Centres lie 24 apart, at 12, 36, 60 and 84, so rays of 9 pixels from neighbouring stars
        // stay clear of each other even at width 4.
        const int cx = 12 + (w - 1) * 24, cy = 12;
        const int ends[][2] = {{9, 0}, {9, 4}, {9, 9}, {4, 9}, {0, 9}, {-4, 9}, {-9, 9}, {-9, 4},
                               {-9, 0}, {-9, -4}, {-9, -9}, {-4, -9}, {0, -9}, {4, -9}, {9, -9}, {9, -4}};
        for (const auto& end : ends)
            DrawRasterLine(std::int16_t(cx), std::int16_t(cy), std::int16_t(cx + end[0]), std::int16_t(cy + end[1]),
                           std::uint8_t(w + 8));
    }
    for (int w = 1; w <= 3; ++w) {
        const ScopedLineWidth width{std::uint8_t(w)};
        DrawRasterRect(std::int16_t(4 + (w - 1) * 22), 28, std::int16_t(20 + (w - 1) * 22), 40, std::uint8_t(w + 1));
    }
    DrawBevelBox(70, 28, 92, 40, 7, true, 2, true);
    DrawBevelBox(2, 46, 24, 68, 3, true, 3, false);
    DrawBevelBox(28, 46, 50, 68, 12, false, 1, true);
    DrawButtonBevel(54, 46, 76, 68, 9, 1);
    DrawButtonBevel(80, 46, 94, 68, 7, 2);
    return DumpScreen(drawing.screen);
}

// Each terminal sits in its own block, so the first is deselected before the second is installed.
// A missing golden file ends only the helper that reads it, and the second picture is still
// compared.
TEST_F(RasterTest, PrimitivesMatchTheirGoldenPictures)
{
    {
        DisplayTerminal terminal(96, 72, 16, false);
        const ScopedCurrentTerminal current(&terminal);
        ExpectGolden("primitives-colour.txt", DrawPrimitivesScene());
    }
    {
        DisplayTerminal terminal(96, 72, 16, true);
        const ScopedCurrentTerminal current(&terminal);
        ExpectGolden("primitives-three-shade.txt", DrawPrimitivesScene());
    }
}

} // namespace
