#include "raster/canvas/InstrumentLayout.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

std::tuple<int, int, int, int> Corners(const InstrumentArea& area)
{
    return {area.left, area.top, area.right, area.bottom};
}

TEST(InstrumentLayout, BaseFamilyAreasOfVuSlideAndBar)
{
    // The VU scale leaves the label margins and the lowest fifth of the height.
    EXPECT_EQ(Corners(LayoutVUScaleAreaZAV90({10, 10, 102, 58}, 0, 0, 100)), std::tuple(21, 21, 91, 49));

    struct SlideCase
    {
        InstrumentArea object;
        bool horizontal;
        float division;
        int frame;
        bool countDivision;
        std::tuple<int, int, int, int> area;
    };
    const SlideCase slides[] = {
        {{10, 20, 129, 54}, true, 20, 1, false, {22, 34, 117, 48}},
        {{10, 20, 129, 54}, true, 20, 0, false, {17, 29, 122, 54}},
        {{10, 20, 49, 119}, false, 20, 1, false, {33, 33, 43, 106}},
        {{10, 20, 49, 119}, false, 0, 0, false, {12, 27, 49, 112}},
        // The later slide counts the division's "12.5" among the labels of a vertical slide.
        {{10, 20, 49, 119}, false, 12.5f, 0, false, {28, 27, 49, 112}},
        {{10, 20, 49, 119}, false, 12.5f, 0, true, {33, 27, 49, 112}},
    };
    for (const SlideCase& c : slides)
        EXPECT_EQ(Corners(LayoutSlideAreaZAV90(c.object, 0, 100, c.horizontal, c.division, c.frame, c.countDivision)),
                  c.area);

    // A framed upright bar with a scale and an indicator: frame, marks and labels of "100".
    EXPECT_EQ(Corners(LayoutBarAreaZAV90({0, 0, 44, 99}, true, 1, 0, 100, 20, 0, 1)), std::tuple(24, 8, 32, 91));
    EXPECT_EQ(Corners(LayoutBarAreaZAV90({0, 0, 119, 34}, true, 0, 0, 100, 20, 2, 0)), std::tuple(7, 9, 112, 34));
}

TEST(InstrumentLayout, JFamiliesLowerTheScaleFontUntilTheLabelsFit)
{
    int font = -1;
    // 100 pixels high: the 6 x 8 font; five divisions of 20 leave 16 pixels per label row.
    LayoutBarAreaJ({0, 0, 44, 100}, true, 0, 0, 100, 20, 0, 0, font);
    EXPECT_EQ(font, 1);
    // A hundred divisions leave less than a row each: down to the smallest font.
    LayoutBarAreaJ({0, 0, 44, 100}, true, 0, 0, 100, 1, 0, 0, font);
    EXPECT_EQ(font, 0);
    // Without divisions the starting font stays.
    LayoutSlideAreaJ({0, 0, 300, 35}, 0, 100, true, 0, 0, font);
    EXPECT_EQ(font, 3);
    // 93 pixels wide starts at 6 x 8, whose labels of "100" are wider than a fifth of the scale.
    LayoutVUScaleAreaJ({0, 0, 92, 48}, 0, 0, 100, 20, font);
    EXPECT_EQ(font, 0);
    // The dial window's width (right less left) times 15/17, truncated: a window of 170 pixels gives 149.
    EXPECT_EQ(VURadius({0, 0, 169, 10}), 149);
    EXPECT_EQ(VURadius({0, 0, 170, 10}), 150);
}

TEST(InstrumentLayout, MeterDialsCoverTheirArc)
{
    // 300 degrees around (41, 41) with radius 31: the full width, the arc's ends below the centre.
    EXPECT_EQ(Corners(MeterBoundsZAV90(41, 41, 31, 300, 0)), std::tuple(10, 10, 72, 68));
    int font = -1;
    const InstrumentArea framed = MeterBoundsJ700(41, 41, 31, 300, 1, font);
    EXPECT_EQ(Corners(framed), std::tuple(6, 6, 76, 75));
    EXPECT_EQ(font, 0);
    // 90 degrees: only the arc between its ends.
    EXPECT_EQ(Corners(MeterBoundsZAV90(100, 100, 40, 90, 0)), std::tuple(72, 60, 128, 103));
    InstrumentArea covered;
    EXPECT_FALSE(MeterLayoutJ(300, 10, 40, 90, true, 320, 240, covered, font));
    EXPECT_TRUE(MeterLayoutJ(300, 10, 40, 90, false, 320, 240, covered, font));
    EXPECT_EQ(font, 1);
}

} // namespace
