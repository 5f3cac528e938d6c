#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include "drawing/j700/J700Instruments.h"
#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/RasterGeometry.h"

#include <cmath>
#include <vector>

namespace {

class J700InstrumentTest : public CanvasTest
{
protected:
    SyntheticGlyphs glyphs;
};

struct Pixel
{
    int x, y;
};

std::vector<Pixel> PixelsOf(const ColorScreen& screen, std::uint8_t colour)
{
    std::vector<Pixel> pixels;
    for (std::uint32_t y = 0; y < screen.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < screen.GetWidth(); ++x)
            if (screen.GetPixelValue(int(x), int(y)) == colour)
                pixels.push_back({int(x), int(y)});
    return pixels;
}

// The angle of a pixel around a centre in whole degrees, clockwise from east (y grows downwards).
double DegreesOf(Pixel p, int cx, int cy)
{
    const double degrees = std::atan2(double(p.y - cy), double(p.x - cx)) * 180 / M_PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

TEST_F(J700InstrumentTest, ArcsKeepOnlyThePointsBetweenTheirEnds)
{
    struct Case
    {
        int start, end;
    };
    const Case cases[] = {{10, 20}, {0, 360}, {30, 200}, {300, 60}, {135, 45}, {44, 46}, {90, 270}};
    const int cx = 40, cy = 40, r = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        TestDrawing drawing(81, 81);
        const int largest = DrawArc_J700(cx, cy, r, c.start, c.end, 1, 1);
        const std::vector<Pixel> pixels = PixelsOf(drawing.screen, 1);
        ASSERT_FALSE(pixels.empty());
        int lowest = 0;
        for (const Pixel& p : pixels) {
            lowest = std::max(lowest, p.y);
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), r, 1.0);
            const double span = (c.end - c.start + 360) % 360 == 0 ? 360 : (c.end - c.start + 360) % 360;
            // Pixels of the outline lie up to 3 degrees off their exact angle.
            const double from = std::fmod(DegreesOf(p, cx, cy) - c.start + 360 + 3, 360);
            EXPECT_LE(from, span + 6) << p.x << "," << p.y;
        }
        EXPECT_EQ(largest, lowest);
    }
    // 10 to 20 degrees: lower half only, x between cx + r cos 20 and cx + r cos 10.
    TestDrawing drawing(81, 81);
    DrawArc_J700(cx, cy, r, 10, 20, 1, 1);
    for (const Pixel& p : PixelsOf(drawing.screen, 1)) {
        EXPECT_GE(p.y, cy);
        EXPECT_GE(p.x, cx + r * CosDegrees(20) / 32767);
        EXPECT_LE(p.x, cx + r * CosDegrees(10) / 32767);
    }
}

TEST_F(J700InstrumentTest, EllipsesAreSymmetricAndFilledInsideTheirOutline)
{
    TestDrawing drawing(41, 41);
    DrawEllipse_J700(20, 20, 10, 1, 2.0f);  // vertical radius 10, horizontal 5
    const std::vector<Pixel> outline = PixelsOf(drawing.screen, 1);
    int left = 99, right = 0, top = 99, bottom = 0;
    for (const Pixel& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        EXPECT_EQ(drawing.screen.GetPixelValue(40 - p.x, p.y), 1);
        EXPECT_EQ(drawing.screen.GetPixelValue(p.x, 40 - p.y), 1);
    }
    EXPECT_EQ(std::tie(left, right, top, bottom), std::make_tuple(15, 25, 10, 30));
    FillEllipse_J700(20, 20, 10, 2, 2.0f);
    EXPECT_TRUE(PixelsOf(drawing.screen, 1).empty());  // the fill covers the outline exactly
    EXPECT_EQ(drawing.screen.GetPixelValue(20, 20), 2);
    EXPECT_EQ(drawing.screen.GetPixelValue(14, 20), 0);
}

TEST_F(J700InstrumentTest, DialEndsWrapAndMeetOnAFullCircle)
{
    int start = 0, end = 0;
    MeterArcEnds(270, start, end);
    EXPECT_EQ(std::tie(start, end), std::make_tuple(405, 135));
    MeterArcEnds(360, start, end);
    EXPECT_EQ(std::tie(start, end), std::make_tuple(270, 267));
}

// Meter and VU scales whose tick or division exceeds the range draw only their first mark, and
// nothing divides by the count of 0.
TEST_F(J700InstrumentTest, ScalesWithAStepBeyondTheRangeDrawOnlyTheirFirstMark)
{
    const auto meterScale = [](float division, float tick) {
        TestDrawing drawing(121, 121);
        DrawMeterScale_J700(60, 60, 50, 405, 810, 0, 10, division, tick, true, 0, 1, true, 0);
        return PixelsOf(drawing.screen, 1).size();
    };
    const std::size_t labelsOnly = meterScale(5, 0);
    EXPECT_GT(labelsOnly, 0u);
    EXPECT_EQ(meterScale(5, 20), labelsOnly);  // range 10, tick 20: no tick dots
    const std::size_t first = meterScale(20, 0);
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, labelsOnly);
    EXPECT_EQ(meterScale(10.0f / 256, 0) > 0, true);  // 256 divisions: the byte count wraps to 0

    const auto vu = [](float tick, float division) {
        TestDrawing drawing(100, 60);
        DrawVU_J700(0, 0, 99, 59, 10, 10, 89, 47, 0, 0, 10, tick, division, false, true, 0, 0, 1, 2);
        return PixelsOf(drawing.screen, 1).size();
    };
    const std::size_t arcOnly = vu(0, 0);
    EXPECT_GT(vu(30, 5), arcOnly);           // a tick beyond the range: the first mark only
    EXPECT_LT(vu(30, 5), vu(1, 5));
    EXPECT_GT(vu(1, 0.2f), arcOnly);        // a division below half a tick: only the first is major
}

// A dial too small for its bar leaves its needle a negative length: nothing is drawn (the count of
// its lines would make a width that wraps in a byte).
TEST_F(J700InstrumentTest, ANeedleOfNegativeLengthDrawsNothing)
{
    TestDrawing drawing(200, 200);
    DrawNeedle_J700(100, 100, -40, 0, 4, true, false);
    DrawNeedle_J700(100, 100, -30, 810, 4, false, true);
    EXPECT_FALSE(drawing.screen.IsModified());
}

TEST_F(J700InstrumentTest, TheClockShowsTenPastElevenAndTwentySeconds)
{
    TestDrawing drawing(101, 101);
    DrawAnalogClock_J700(50, 50, 50, true, 0, 0, 3, 4, true);
    const int length = 50 - 8;
    // The hour hand points 5 degrees past the 11 (245 degrees), the minute hand to the 2 (330).
    for (const auto& [radius, angle] : {std::pair{length * 53 / 100 - 1, 735}, std::pair{length * 80 / 100 - 1, 990}}) {
        const RasterPoint tip = PointOnCircleJ(50, 50, std::int16_t(radius), std::int16_t(angle));
        EXPECT_EQ(drawing.screen.GetPixelValue(tip.x, tip.y), 4) << angle;
    }
    const RasterPoint second = PointOnCircleJ(50, 50, std::int16_t(length * 90 / 100 - 1), std::int16_t(360 + 810 - 1080));
    EXPECT_EQ(drawing.screen.GetPixelValue(second.x, second.y), 4);
}

// Every instrument at rest in one picture, as a golden dump.
TEST_F(J700InstrumentTest, InstrumentsMatchTheirGolden)
{
    glyphs.Pattern();
    DisplayTerminal terminal(320, 240, 16, false);
    ScopedCurrentTerminal current(&terminal);
    TestDrawing drawing(320, 240, 0);
    {
        const ScopedLineWidth width(2);
        DrawArc_J700(30, 30, 20, 200, 340, 11, 2.0f);
        DrawEllipse_J700(80, 30, 20, 12, 1.5f);
    }
    FillEllipse_J700(130, 30, 15, 13, 0.75f);
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t font = 0;
    ASSERT_TRUE(LayoutMeter_J700(160, 5, 40, 270, 1, left, top, right, bottom, font, true));
    DrawMeter_J700(200, 45, left, top, right, bottom, 40, 270, -10, 10, 5, 1, 1, true, true, font,
                   {7, 0, 4, {10, 14, 12}}, 0, 5, 2);
    int barFont = 0;
    const InstrumentArea bar = LayoutBarAreaJ({5, 100, 50, 200}, true, 1, 0, 100, 25, 0, 0, barFont);
    DrawBar_J700(5, 100, 50, 200, true, true, 1, 0, 100, 5, 25, 0, bar.left, bar.top, bar.right, bar.bottom,
                 std::uint8_t(barFont), 7, 0);
    int vuFont = 0;
    const InstrumentArea window = LayoutVUScaleAreaJ({60, 100, 160, 160}, 1, 0, 100, 50, vuFont);
    DrawVU_J700(60, 100, 160, 160, window.left, window.top, window.right, window.bottom, 1, 0, 100, 10, 50, true,
                true, std::uint8_t(vuFont), 7, 0, 4);
    int slideFont = 0;
    const InstrumentArea track = LayoutSlideAreaJ({170, 100, 300, 140}, 0, 100, true, 50, 2, slideFont);
    DrawSlide_J700(170, 100, 300, 140, track.left, track.top, track.right, track.bottom, std::uint8_t(slideFont), 0,
                   100, 10, 50, true, 2, true, 7, 0, 9);
    const InstrumentArea upright = LayoutSlideAreaJ({170, 150, 210, 235}, 0, 10, false, 5, 0, slideFont);
    DrawSlide_J700(170, 150, 210, 235, upright.left, upright.top, upright.right, upright.bottom,
                   std::uint8_t(slideFont), 0, 10, 1, 5, false, 0, true, 0, 15, 9);
    DrawAnalogClock_J700(265, 195, 40, true, 2, 7, 0, 4, true);
    DrawAnalogClock_J700(100, 200, 25, false, 0, 1, 15, 14, true);
    ExpectGolden("j700-instruments.txt", DumpScreen(drawing.screen));
}

} // namespace
