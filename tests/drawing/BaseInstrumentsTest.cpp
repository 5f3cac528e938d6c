/*
 * Checks the monochrome instruments (meters, VU meters, clocks, time axis, slides) by drawing them
 * into small frame buffers and looking at the pixels that hold value 1. Several tests draw the
 * same instrument twice with one thing changed, so that the difference in ink shows what that one
 * thing adds. Layout functions first compute an inner area, and the drawing functions then take it
 * together with the outer one. Label ink is under the tests' control because the glyphs are
 * synthetic. The last test puts the instruments on one screen and compares its dump with a golden
 * file.
 */
#include "drawing/base/BaseInstruments.h"
#include "drawing/base/BaseText.h"
#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/PlotLayout.h"
#include "raster/canvas/RasterGeometry.h"
#include "tests/drawing/BaseTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class BaseInstrumentsTest : public BaseCanvasTest
{
};

TEST_F(BaseInstrumentsTest, MeterLayoutFromTheEdgeCase)
{
    // The ends come back unreduced: 675 is 315 and 945 is 225 degrees after whole turns are taken
    // off.
    int start = 0, end = 0;
    MeterArcEnds(90, start, end);
    EXPECT_EQ(start, 675);
    EXPECT_EQ(end, 945);
    // With a radius of 40 the top is 100 - 40 = 60. The sides lie 40 * cos 45 = 28 pixels from the
    // centre, at 72 and 128, and the bottom stops 3 pixels below the centre.
    const InstrumentArea box = MeterBoundsZAV90(100, 100, 40, 90, 0);
    EXPECT_EQ(box.top, 60);
    EXPECT_EQ(box.left, 72);
    EXPECT_EQ(box.right, 128);
    EXPECT_EQ(box.bottom, 103);
}

TEST_F(BaseInstrumentsTest, AFullCircleMeterLeavesOutTheLabelOnItsStart)
{
    // Only the label "100" holds a '1': lighting it changes a picture only where 100 is labelled.
    const auto labelsHundred = [&](int sweep) {
        const auto draw = [&] {
            return InkOf(120, 120, [&] { MonoDrawMeter(60, 60, {}, 45, sweep, {0, 100, 0, 25}, false); });
        };
        // The glyph must be darkened again on each call, because the call before left it lit.
        // Otherwise the second sweep would compare two lit pictures and report no label.
        m_glyphs.Set(kGlyphSet4x5, 0, '1', {0, 0, 0, 0, 0});
        const Ink dark = draw();
        m_glyphs.Fill(kGlyphSet4x5, '1');
        return draw() != dark;
    };
    // Over 360 degrees the mark of 100 falls on the mark of 0, so its label is left out. Over 270
    // degrees the two ends lie apart and both are labelled.
    EXPECT_FALSE(labelsHundred(360));
    EXPECT_TRUE(labelsHundred(270));
}

TEST_F(BaseInstrumentsTest, CountsOfZeroDrawTheFirstMarkOnly)
{
    // A step of 50 over a span of 10 gives 10 / 50 = 0 steps, which still leaves the mark at the
    // minimum. A step of 0 draws no mark at all.
    const Ink tickTooLarge = InkOf(120, 120, [] { MonoDrawMeter(60, 60, {}, 40, 270, {0, 10, 50, 0}, false); });
    const Ink bare = InkOf(120, 120, [] { MonoDrawMeter(60, 60, {}, 40, 270, {0, 10, 0, 0}, false); });
    EXPECT_EQ(tickTooLarge.size(), bare.size() + 4);  // one 2 x 2 dot
    const Ink wrapped = InkOf(120, 120, [] { MonoDrawMeter(60, 60, {}, 40, 270, {0, 256, 1, 0}, false); });
    EXPECT_EQ(wrapped.size(), bare.size() + 4);  // 256 steps wrap to 0 in their byte

    const InstrumentArea object{0, 0, 92, 48};
    // Both VU drawings share this one layout, so the arc is the same in each and the sizes differ
    // by the mark alone.
    const InstrumentArea inner = LayoutVUScaleAreaZAV90(object, 0, 0, 10);
    const Ink vuBare = InkOf(100, 60, [&] { MonoDrawVU(object, inner, false, {0, 10, 0, 0}); });
    const Ink vuOne = InkOf(100, 60, [&] { MonoDrawVU(object, inner, false, {0, 10, 20, 0}); });
    EXPECT_EQ(vuOne.size(), vuBare.size() + 1);  // the first short mark, its pixel and one more on the arc
}

TEST_F(BaseInstrumentsTest, AVUMeterLabelsTheFirstMarkAndEveryThirdAfterIt)
{
    const InstrumentArea object{0, 0, 120, 60};
    const InstrumentArea inner = LayoutVUScaleAreaZAV90(object, 0, 0, 9);
    const auto draw = [&](float division) {
        return InkOf(130, 70, [&] { MonoDrawVU(object, inner, false, {0, 9, 1, division}); });
    };
    const Ink dark = draw(3);
    const Ink unlabelled = draw(0);
    // The digits are lit only after the first two drawings, which must show the marks without
    // label ink. The last drawing then adds 4 x 5 = 20 pixels per digit.
    for (const char digit : std::string("0123456789"))
        m_glyphs.Fill(kGlyphSet4x5, std::uint8_t(digit));
    const Ink labelled = draw(3);
    EXPECT_EQ(labelled.size() - dark.size(), 4u * 20);  // "0", "3", "6" and "9"
    EXPECT_EQ(dark.size() - unlabelled.size(), 4u);     // their marks are one pixel longer
}

TEST_F(BaseInstrumentsTest, ClockFacesBySize)
{
    // The frame takes two pixels from the circle of marks: the same radius of 20 puts them at 17
    // without it and at 15 with it.
    const Ink large = InkOf(60, 60, [] { MonoDrawAnalogClock(25, 25, 20, false); });
    const Ink framed = InkOf(60, 60, [] { MonoDrawAnalogClock(25, 25, 20, true); });
    EXPECT_TRUE(large.count({25 + 16, 24}) && large.count({25 + 18, 26}));  // a 3 x 3 quarter mark at m = 17
    EXPECT_FALSE(framed.count({25 + 14, 24}));                             // single pixels at m = 15
    EXPECT_TRUE(framed.count({25 + 15, 25}));
    // 18 degrees is minute 3 at 6 degrees a minute, a place where no hour mark lies.
    EXPECT_TRUE(large.count(std::make_pair(25 + MonoScaledCos(17, 18), 25 + MonoScaledSin(17, 18))));  // a minute dot
}

TEST_F(BaseInstrumentsTest, TimeAxisLabelsFromTheRightEnd)
{
    const auto marks = [](std::int32_t range, std::int32_t division, std::int32_t tick) {
        TestDrawing drawing(240, 30);
        MonoDrawTimeAxis(20, 200, 10, range, division, tick, kMonoTrendEndTime, false);
        int minor = 0, major = 0;
        // Row 11 is the first below the axis and is reached by the short marks; row 12 is reached
        // only by the longer division marks. For example, 3600 / 600 = 6 steps give 7 marks, and
        // 3600 / 1800 = 2 steps give 3.
        for (int x = 0; x < 240; ++x) {
            minor += drawing.screen.GetPixelValue(x, 11) == 1;
            major += drawing.screen.GetPixelValue(x, 12) == 1;
        }
        return std::make_pair(minor, major);
    };
    EXPECT_EQ(marks(3600, 0, 600), std::make_pair(7, 0));
    EXPECT_EQ(marks(3600, 1800, 0).second, 3);
    EXPECT_EQ(marks(0, 1800, 600), std::make_pair(0, 0));    // a range of 0 draws no marks
    EXPECT_EQ(marks(3600, -5, -600), std::make_pair(0, 0));  // nor do steps that are not positive

    // Labels are built from the project's time picture, so the project has to live until the last
    // of them is made.
    BaseModelProject project("YY-MM-DD", "HH:MM:SS");
    EXPECT_EQ(MonoTrendTimeLabel(82800, false), "23:00:00");
    // 81000 seconds are 22.5 hours, and the flag drops the seconds from the text. The negative
    // time below wraps into the day before: -3600 reads as 23:00.
    EXPECT_EQ(MonoTrendTimeLabel(82800 - 1800, true), "22:30");
    EXPECT_EQ(MonoTrendTimeLabel(-3600, false), "23:00:00");
}

TEST_F(BaseInstrumentsTest, AHorizontalSlideWithoutFrameOrDivision)
{
    const InstrumentArea object{10, 10, 129, 44};
    // The inner area keeps 7 pixels free at both ends, because the knob reaches that far past its
    // position when the value is at a limit.
    const InstrumentArea inner = LayoutSlideAreaZAV90(object, 0, 100, true, 0, 0, true);
    EXPECT_EQ(inner.top, object.top + 2);
    EXPECT_EQ(inner.bottom, object.bottom);
    EXPECT_EQ(inner.left, object.left + 7);
    EXPECT_EQ(inner.right, object.right - 7);
    const Ink ink = InkOf(140, 50, [&] { MonoDrawSlide(object, inner, {0, 100, 0, 0}, true, false); });
    // The start value lies beyond the 140 columns, so a slide that drew nothing would fail the
    // check.
    int left = 1000;
    for (const auto& [x, y] : ink)
        left = std::min(left, x);
    EXPECT_EQ(left, inner.left - 7);  // the knob at the minimum
}

TEST_F(BaseInstrumentsTest, InstrumentsPicture)
{
    m_glyphs.Pattern();
    BaseModelProject project("YY-MM-DD", "HH:MM:SS");
    TestDrawing drawing(240, 256, 15);  // the base blocks' white: display value 0 under the ink's 1
    MonoDrawMeter(40, 40, MeterBoundsZAV90(40, 40, 30, 270, 1), 30, 270, {0, 100, 10, 25}, true);
    const InstrumentArea vertical{85, 5, 125, 85};
    // The layout gets the same range and division as the drawing call. The two must agree, since
    // the drawing relies on the room the layout left for the labels.
    MonoDrawBar(vertical, LayoutBarAreaZAV90(vertical, true, 1, 0, 100, 50, 0, 1), true, true, true,
                {0, 100, 10, 50}, 0);
    const InstrumentArea across{130, 5, 235, 40};
    MonoDrawBar(across, LayoutBarAreaZAV90(across, true, 0, -5, 5, 5, 3, 0), true, true, false, {-5, 5, 1, 5}, 3);
    const InstrumentArea vu{130, 45, 235, 100};
    MonoDrawVU(vu, LayoutVUScaleAreaZAV90(vu, 1, 0, 10), true, {0, 10, 1, 5});
    MonoDrawAnalogClock(30, 110, 22, false);
    MonoDrawAnalogClock(80, 110, 16, true);
    const InstrumentArea slideV{100, 90, 140, 190};
    MonoDrawSlide(slideV, LayoutSlideAreaZAV90(slideV, 0, 50, false, 25, 1, true), {0, 50, 5, 25}, false, true);
    const InstrumentArea slideH{145, 105, 235, 140};
    MonoDrawSlide(slideH, LayoutSlideAreaZAV90(slideH, 0, 10, true, 5, 0, true), {0, 10, 1, 5}, true, false);
    const PlotRect trend{5, 140, 95, 200};
    MonoDrawTrend(LayoutTrendAreaZAV90(trend, 0, 100, 3, true), {0, 100, 10, 50}, 3, 3600, 1800, 600);
    const PlotRect diagram{145, 150, 235, 250};
    MonoDrawDiagram(LayoutDiagramZAV90(diagram, -10, 10, 0, 200), {-10, 10, 5, 10}, {0, 200, 20, 100});
    ExpectGolden("base-instruments.txt", DumpScreen(drawing.screen));
}

} // namespace
