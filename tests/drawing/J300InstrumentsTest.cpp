/*
 * Draws the J300 instruments, such as bars, meters, trends and clocks, on small test screens and
 * checks what reaches the pixels. Most tests probe chosen pixels or compare the ink left by two
 * calls; the last compares a whole screen with a golden text. Where a layout call precedes a
 * drawing, it supplies the inner area and the font number the drawing takes.
 */
#include "drawing/j300/J300Instruments.h"
#include "drawing/j300/J300Kit.h"
#include "raster/canvas/RasterGeometry.h"
#include "tests/drawing/J300TestSupport.h"
#include "tests/raster/GlyphFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class J300InstrumentsTest : public J300CanvasTest
{
protected:
    void SetUp() override
    {
        J300CanvasTest::SetUp();
        m_glyphs.Pattern();
    }
    // Counts the pixels of value 1 that a draw leaves on a fresh 160 by 120 screen. The draw gets
    // no screen argument and lands on the TestDrawing opened here, so a caller must not hold
    // another one open.
    static int InkOf(const std::function<void()>& draw)
    {
        TestDrawing drawing(160, 120);
        draw();
        int n = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                n += drawing.screen.GetPixelValue(x, y) == 1;
        return n;
    }

    SyntheticGlyphs m_glyphs;
};

TEST_F(J300InstrumentsTest, BarLayoutLeavesRoomForItsLabels)
{
    int font = -1;
    const InstrumentArea area = LayoutBarAreaJ({10, 10, 29, 109}, true, 0, 0, 100, 25, 0, 0, font);
    EXPECT_EQ(font, 1);
    EXPECT_EQ(area.top, 10 + 5);
    // The left edge comes to 33: 10 + 1 + 4, then 18 for three characters of 6 pixels, the length
    // of the label 100.
    EXPECT_EQ(area.left, 10 + 1 + 4 + 6 * 3);
}

TEST_F(J300InstrumentsTest, MeterArcRunsThroughNorthWithItsChord)
{
    TestDrawing drawing(160, 120);
    DrawMeter(80, 60, 40, 270, 0, {40, 20, 120, 100}, {0, 100, 0, 0}, 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(80, 60 - 39), 1);  // north
    EXPECT_EQ(drawing.screen.GetPixelValue(80, 60 + 39), 0);  // the open south
    int chord = 0;  // below the needle's hub only the chord crosses the centre's column
    for (int y = 70; y < 100; ++y)
        chord += drawing.screen.GetPixelValue(80, y);
    EXPECT_EQ(chord, 1);
}

TEST_F(J300InstrumentsTest, StepsOfZeroNegativeOrBeyondTheRange)
{
    const auto meter = [](float tick) {
        return [tick] { DrawMeter(80, 60, 40, 180, 0, {40, 20, 120, 70}, {0, 100, tick, 0}, 1); };
    };
    // A step beyond the range gives a count of 0: only the tick at the start.
    EXPECT_EQ(InkOf(meter(500)), InkOf(meter(0)) + 4);
    // Range 100 over a step of -10 gives -10, which is 246 as a byte, so far more ticks appear
    // than with no step.
    EXPECT_GT(InkOf(meter(-10)), InkOf(meter(0)));  // the count wraps as a byte

    const auto vu = [](float tick, float division) {
        return [tick, division] {
            int font = 0;
            const InstrumentArea object{10, 10, 150, 100};
            const InstrumentArea inner = LayoutVUScaleAreaJ(object, 0, 0, 100, division, font);
            DrawVuMeter(object, inner, 0, {0, 100, tick, division}, false, std::uint8_t(font));
        };
    };
    // Unlike on the meter, a negative step adds nothing to the VU scale, while one beyond the
    // range still adds ink.
    EXPECT_EQ(InkOf(vu(-10, 50)), InkOf(vu(0, 50)));
    EXPECT_GT(InkOf(vu(500, 0)), InkOf(vu(0, 0)));

    const auto trend = [](std::uint32_t tick, std::uint32_t division) {
        return [tick, division] {
            DrawTrend({0, 0, 159, 119}, {30, 5, 150, 100}, 0, {0, 100, 0, 0}, 0, 600, division, tick, 1);
        };
    };
    EXPECT_EQ(InkOf(trend(900, 0)), InkOf(trend(0, 0)));
    EXPECT_EQ(InkOf(trend(0, 900)), InkOf(trend(0, 0)));
    EXPECT_GT(InkOf(trend(60, 0)), InkOf(trend(0, 0)));

    const auto diagram = [](float xTick, float yTick) {
        return [xTick, yTick] {
            DrawDiagram({0, 0, 159, 119}, {30, 5, 150, 100}, 0, {0, 10, xTick, 0}, {0, 10, yTick, 0}, 1);
        };
    };
    EXPECT_EQ(InkOf(diagram(0, 0)), 0);
    // Opened only after the last InkOf call, since drawing passes do not nest. The plot spans 30
    // to 150 across and 5 to 100 down, so each axis is looked for one pixel outside it.
    TestDrawing xOnly(160, 120);
    diagram(1, 0)();
    EXPECT_EQ(xOnly.screen.GetPixelValue(29, 50), 0);   // no Y axis
    EXPECT_EQ(xOnly.screen.GetPixelValue(90, 101), 1);  // the X axis
}

TEST_F(J300InstrumentsTest, ClockHandsFromNorth)
{
    TestDrawing drawing(160, 120);
    DrawClockHands(60, 60, 50, 0, 12, 30, 0, false);
    // Angles count in thirds of a degree: 810 is 270 degrees, north on a screen whose rows grow
    // downwards. At 12:30 the hour hand has covered half of its 30 degrees, which is 45 thirds.
    const int hour = 810 + 45;  // 15 degrees past north
    EXPECT_EQ(drawing.screen.GetPixelValue(60 + ScaledCos(20, hour), 60 + ScaledSin(20, hour)), 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(60, 60 + 35), 1);  // the minute hand points south
}

TEST_F(J300InstrumentsTest, InstrumentsPicture)
{
    TestDrawing drawing(240, 200);
    // Each layout chooses the font its instrument is drawn with, so it runs before the drawing.
    int font = 0;
    const InstrumentArea bar{2, 2, 41, 101};
    const InstrumentArea barLayout = LayoutBarAreaJ(bar, true, 1, 0, 100, 25, 0, 0, font);
    DrawBar(bar, barLayout, 0, true, false, 1, {0, 100, 5, 25}, 0, std::uint8_t(font));
    const InstrumentArea slide{50, 2, 169, 41};
    const InstrumentArea slideLayout = LayoutSlideAreaJ(slide, -50, 50, true, 25, 0, font);
    DrawSlide(slide, slideLayout, true, 0, {-50, 50, 5, 25}, std::uint8_t(font));
    const InstrumentArea vu{50, 46, 169, 101};
    const InstrumentArea vuLayout = LayoutVUScaleAreaJ(vu, 1, 0, 100, 50, font);
    DrawVuMeter(vu, vuLayout, 1, {0, 100, 10, 50}, true, std::uint8_t(font));
    InstrumentArea box;
    // The layout takes the corner (176, 2) with the radius 30, the drawing takes the centre (206,
    // 32). A failed layout ends the test here, because the meter needs its box and font.
    ASSERT_TRUE(MeterLayoutJ(176, 2, 30, 270, true, 240, 200, box, font));
    DrawMeter(206, 32, 30, 270, 1, box, {0, 10, 1, 5}, std::uint8_t(font));
    const PlotRect diagramRect{2, 106, 111, 197};
    int code = 0;
    const PlotRect plot = LayoutDiagramJ(diagramRect, 0, 10, 5, 0, 100, 50, 1, code);
    DrawDiagram(diagramRect, plot, 1, {0, 100, 10, 50}, {0, 10, 1, 5}, std::uint8_t(code));
    DrawTrend({116, 106, 190, 197}, {136, 110, 186, 180}, 0, {0, 10, 1, 5}, 3, 600, 120, 60, 0);
    DrawClockDial(215, 170, 24, 1);
    DrawClockHands(215, 170, 24, 1, 3, 40, 15, true);
    ExpectGolden("j300-instruments.txt", DumpScreen(drawing.screen));
}

} // namespace
