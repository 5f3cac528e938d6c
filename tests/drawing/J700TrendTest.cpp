#include "tests/drawing/GraphicProject.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include "drawing/j700/J700Trend.h"
#include "raster/canvas/RasterText.h"

namespace {

class J700TrendTest : public CanvasTest
{
protected:
    SyntheticGlyphs glyphs;
};

// Pixels of a colour in a column or a row.
int CountInColumn(const ColorScreen& screen, int x, std::uint8_t colour)
{
    int count = 0;
    for (std::uint32_t y = 0; y < screen.GetHeight(); ++y)
        count += screen.GetPixelValue(x, int(y)) == colour;
    return count;
}

int CountInRow(const ColorScreen& screen, int y, std::uint8_t colour)
{
    int count = 0;
    for (std::uint32_t x = 0; x < screen.GetWidth(); ++x)
        count += screen.GetPixelValue(int(x), y) == colour;
    return count;
}

TEST_F(J700TrendTest, LayoutsLowerTheFontUntilTheLabelsFit)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t font = 9;
    LayoutTrend_J700(0, 100, 3, 10, 10, 250, 310, left, top, bottom, right, true, 0, 0, font, false);
    EXPECT_EQ(font, 3);  // 240 pixels high
    EXPECT_EQ(std::tuple(left, top, right, bottom), std::tuple(10 + 3 * 8 + 5, 13, 310 - 3 * 8 - 5, 250 - 32 - 9));
    LayoutTrend_J700(0, 100, 1, 10, 10, 250, 310, left, top, bottom, right, false, 1, 10, font, true);
    EXPECT_EQ(font, 2);  // ten 16-pixel rows do not fit into 155 pixels
    EXPECT_EQ(bottom, 250 - 16 - 9 - 5 - 31);
    for (float division : {0.0f, -10.0f, 1000.0f}) {
        SCOPED_TRACE(division);
        LayoutTrend_J700(0, 100, 1, 0, 0, 100, 300, left, top, bottom, right, false, 0, division, font, false);
        EXPECT_EQ(font, 1);
    }
    LayoutTrend_J700(5, 5, 1, 0, 0, 100, 300, left, top, bottom, right, false, 0, 1, font, false);
    EXPECT_EQ(font, 1);  // an empty range fits nothing and lowers nothing

    LayoutDiagram_J700(0, 100, 10, 0, 100, 50, 0, 0, 300, 300, top, left, bottom, right, 1, font);
    EXPECT_EQ(font, 3);
    EXPECT_EQ(std::tuple(top, left, bottom, right), std::tuple(8 + 5, 8 * 4 + 5, 300 - 16 - 5 - 5, 300 - 12 - 5));
    LayoutDiagram_J700(0, 100, 1, 0, 100, 1, 0, 0, 300, 300, top, left, bottom, right, 0, font);
    EXPECT_EQ(font, 0);
    LayoutDiagram_J700(0, 0, 1, 100, 0, 1, 0, 0, 300, 300, top, left, bottom, right, 0, font);
    EXPECT_EQ(font, 3);  // no count to fit: an empty Y range, a reversed X range
}

TEST_F(J700TrendTest, TimeAxesAndGridsDrawNothingForCountsOfZero)
{
    struct Case
    {
        const char* name;
        int range, division, tick;
        int marks;  // pixels in colour 3 in the axis band's first row
    };
    const Case cases[] = {
        {"quarters", 3600, 900, 300, 13 + 5},
        {"empty range", 0, 900, 300, 0},
        {"steps beyond the range", 600, 900, 700, 0},
        {"negative steps", 3600, -900, -300, 0},
        {"no steps", 3600, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDrawing drawing(130, 60);
        DrawTrendTimeAxis_J700(0, 129, 10, 120, 10, c.range, c.division, c.tick, kTrendSampleStart, true, 0, 0, 5, 3);
        EXPECT_EQ(CountInRow(drawing.screen, 10, 3) + CountInRow(drawing.screen, 12, 3), c.marks);
        DrawTrendGrid_J700(10, 0, 120, 9, 100, 0, c.range, c.tick, float(c.division), 0, kTrendSampleStart, 4);
    }
    {
        // A diagram whose X range is smaller than its X tick has no vertical grid lines.
        TestDrawing drawing(60, 60);
        DrawDiagramGrid_J700(5, 5, 55, 55, 0, 100, 50, 25, 0, 10, 5, 20, 6);
        EXPECT_EQ(CountInColumn(drawing.screen, 30, 6), 3);  // only the horizontal lines cross it
        DrawDiagramGrid_J700(5, 5, 55, 55, 0, 100, 50, 25, 0, 40, 20, 10, 7);
        EXPECT_EQ(CountInColumn(drawing.screen, 30, 7), 51);
    }
    TestDrawing drawing(60, 60);
    DrawTrendGrid_J700(5, 5, 55, 55, 10, 0, 0, 0, 0, 2, 0, 2);
    EXPECT_EQ(CountInColumn(drawing.screen, 30, 2), 4);  // five steps: four inner lines
}

TEST_F(J700TrendTest, TheFrameLeavesRoomForTheTouchKeys)
{
    TestDrawing drawing(100, 100);
    DrawTrend_J700(0, 0, 99, 99, 20, 10, 90, 50, 0, 100, 0, 0, 1, 0, 0, 0, 1, false, 0, 7, 1, 2,
                   {8, 9, 10, 11, 12, 13}, true);
    EXPECT_NE(drawing.screen.GetPixelValue(0, 70), 0);
    EXPECT_EQ(drawing.screen.GetPixelValue(0, 71), 0);
}

TEST_F(J700TrendTest, TimeLabelsFollowTheClockPicture)
{
    GraphicProject project("YYYY-MM-DD", "HH:MM:SS");
    std::vector<std::string> labels;
    for (int k = 0; k <= 4; ++k)
        labels.push_back(FormatTrendTimeLabel(kTrendSampleStart + k * 900, true, false));
    // The rule "a single digit preceded by a blank" holds at midnight too.
    EXPECT_EQ(labels, (std::vector<std::string>{"23:00", "23:15", "23:30", "23:45", " 0:00"}));
    EXPECT_TRUE(DayChanged(kTrendSampleStart + 2700, kTrendSampleStart + 3600));
    std::string date, time;
    FormatDateOfTime(date, time, kTrendSampleStart + 3600);
    EXPECT_EQ(std::pair(date, time), std::pair(std::string("2000-01-02"), std::string(" 0:00:00")));
    EXPECT_EQ(FormatTrendTimeLabel(kTrendSampleStart + 45, false, false), "23:00:45");
    EXPECT_EQ(FormatTrendTimeLabel(90000, false, true), "25:00:00");  // hours count on over the days
    FormatDateOfTime(date, time, 0);
    EXPECT_EQ(date, "1970-01-01");
}

// A trend and a diagram as the editor shows them, in patterned glyphs.
std::string DrawCharts()
{
    TestDrawing drawing(200, 240, 0);
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t font = 0;
    LayoutTrend_J700(-50, 50, 3, 0, 0, 119, 199, left, top, bottom, right, true, 1, 25, font, false);
    DrawTrend_J700(0, 0, 199, 119, left, top, right, bottom, -50, 50, 5, 25, 3, 3600, 900, 300, 1, true, font, 7, 0, 8,
                   {1, 2, 4, 5, 12, 14}, false);
    LayoutDiagram_J700(0, 100, 25, -10, 10, 5, 122, 0, 239, 199, top, left, bottom, right, 2, font);
    DrawDiagram_J700(0, 122, 199, 239, left, top, right, bottom, 0, 100, 25, 5, -10, 10, 5, 1, 2, 3, 15, font, true, 11);
    return DumpScreen(drawing.screen);
}

TEST_F(J700TrendTest, TrendAndDiagramMatchTheirGoldenPicture)
{
    glyphs.Pattern();
    ExpectGolden("j700-trend-diagram.txt", DrawCharts());
}

} // namespace
