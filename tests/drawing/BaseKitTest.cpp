/*
 * Checks the drawing kit under the monochrome objects: dash patterns, lines, fills, sines, arcs,
 * glyphs, text and scales. The dash pattern, the line width and the code page are state shared by
 * the kit's functions. Tests change it by a selecting call or by a scoped guard that puts the old
 * value back, and the fixture resets the kit around each test. Results are read as sets of lit
 * pixels or single pixel values, and two pictures are compared with golden files.
 */
#include "drawing/base/BaseKit.h"
#include "drawing/base/BaseText.h"
#include "raster/canvas/RasterGeometry.h"
#include "tests/drawing/BaseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class BaseKitTest : public BaseCanvasTest
{
};

TEST_F(BaseKitTest, DashPatternsSpreadTheirByteAndEntryThreeKeepsTheLast)
{
    // Reads the current pattern as text, step 0 first. Step 0 is the high bit of the pattern's
    // byte, so 0xAA reads as 10101010.
    const auto mask = [] {
        std::string steps;
        for (unsigned i = 0; i < 8; ++i)
            steps += MonoDashStep(i) ? '1' : '0';
        return steps;
    };
    EXPECT_EQ(mask(), "11111111");
    SelectDashPattern(1);
    EXPECT_EQ(mask(), "10101010");
    // Entry 3 has no pattern of its own: it holds the byte spread last, here the 0xAA of entry 1.
    // The mask therefore stays while the selected number becomes 3.
    SelectDashPattern(3);
    EXPECT_EQ(mask(), "10101010");
    EXPECT_EQ(GetDashPatterns()[3], 0xAA);
    EXPECT_EQ(GetDashPattern(), 3);
    SelectDashPattern(2);
    EXPECT_EQ(mask(), "01010101");
    {
        // The guard has to return to entry 2, the one selected before the block, and not to the
        // solid default.
        ScopedDashPattern solid(0);
        EXPECT_EQ(mask(), "11111111");
    }
    EXPECT_EQ(GetDashPattern(), 2);
}

TEST_F(BaseKitTest, LinesWalkWithTheirWidthAndDashes)
{
    const Ink dotted = InkOf(20, 10, [] {
        ScopedDashPattern pattern(2);
        MonoDrawLine(0, 0, 9, 3);
    });
    EXPECT_EQ(dotted.size(), 5u);
    for (const int x : {1, 3, 5, 7, 9})  // steps 1, 3, 5, 7 and 9 of ten
        EXPECT_EQ(std::count_if(dotted.begin(), dotted.end(), [x](const auto& p) { return p.first == x; }), 1) << x;

    const Ink wide = InkOf(40, 40, [] {
        ScopedMonoLineWidth width(2);
        MonoDrawLine(5, 5, 25, 15);  // a width of 2 plots three pixels across
    });
    // The line runs 20 columns and 10 rows, so it takes one step per column, 21 with both ends.
    // The three pixels of a step do not overlap those of the next.
    EXPECT_EQ(wide.size(), 21u * 3);

    const Ink band = InkOf(40, 40, [] {
        ScopedMonoLineWidth width(3);
        MonoDrawRect(10, 10, 20, 20);
    });
    EXPECT_TRUE(band.count({9, 10}));   // the top line reaches one pixel left of the corner
    EXPECT_TRUE(band.count({21, 10}));  // and one right of it
    EXPECT_FALSE(band.count({8, 10}));
}

TEST_F(BaseKitTest, DottedFillsAreACheckerboard)
{
    TestDrawing drawing(20, 20);
    ScopedDashPattern dotted(1);
    MonoFillRect(2, 3, 12, 8);
    // The pattern is tied to screen coordinates and not to the rectangle's corner: (2, 3) has the
    // odd sum 5 and stays dark although the fill starts there. Adjoining fills thus join without a
    // seam.
    for (int y = 3; y <= 8; ++y)
        for (int x = 2; x <= 12; ++x)
            EXPECT_EQ(drawing.screen.GetPixelValue(x, y), (x + y) % 2 == 0 ? 1 : 0) << x << "," << y;
    // The fill must leave the caller's pattern selected.
    EXPECT_EQ(GetDashPattern(), 1);
}

TEST_F(BaseKitTest, ScaledSinesAndRounding)
{
    // 810 is two turns and 90 degrees. The sine is negated because rows grow downwards: -10 *
    // 32767 shifted right by 15 floors to -10, and the plus one makes it -9. The positive value at
    // 270 degrees needs no correction and gives 9.
    EXPECT_EQ(MonoScaledSin(10, 810), -9);  // the shift floors, the plus one corrects toward zero
    EXPECT_EQ(MonoScaledSin(10, 270), 9);
    EXPECT_EQ(MonoSine(1080), 0);
    EXPECT_EQ(MonoSine(-270), -32767);
    EXPECT_EQ(MonoCosDegrees(180), -32767);
    // This is not rounding at one half: a low word of 0xFF00 still rounds down, and 0xFF01 is
    // enough to round up.
    EXPECT_EQ(RoundHighWord(0x0002FF01), 3);
    EXPECT_EQ(RoundHighWord(0x0002FF00), 2);
}

TEST_F(BaseKitTest, ArcsPlotTheirOctants)
{
    const Ink circle = InkOf(60, 60, [] { MonoDrawArc(30, 30, 20, 0, 360, 0, 1.0f); });
    const Ink ellipse = InkOf(60, 60, [] { MonoDrawEllipse(30, 30, 20, 0, 1.0f); });
    EXPECT_EQ(circle, ellipse);  // the start test passes every point of octant 0

    const Ink piece = InkOf(60, 60, [] { MonoDrawArc(30, 30, 20, 10, 20, 0, 1.0f); });
    // Without this stop an empty picture would pass, because the loop below would have nothing to
    // check.
    ASSERT_FALSE(piece.empty());
    // The cosine falls as the angle grows, so the end has the smaller x: 20 * cos 10 cuts to 19
    // and 20 * cos 20 to 18, which allows only columns 48 and 49.
    const int xs = 30 + MonoCosDegrees(10) * 20 / 32767, xe = 30 + MonoCosDegrees(20) * 20 / 32767;
    for (const auto& [x, y] : piece) {
        EXPECT_GE(y, 30) << x << "," << y;  // octant 0 only: right and below
        EXPECT_TRUE(x >= xe && x <= xs) << x;
    }

    // Angles above 360 are not brought back into one turn, so 400 to 500 is not drawn as 40 to
    // 140.
    EXPECT_TRUE(InkOf(60, 60, [] { MonoDrawArc(30, 30, 20, 400, 500, 0, 1.0f); }).empty());
    EXPECT_TRUE(InkOf(60, 60, [] {
        ScopedMonoLineWidth none(0);
        MonoDrawArc(30, 30, 20, 0, 90, 0, 1.0f);
    }).empty());
}

TEST_F(BaseKitTest, GlyphsOutsideTheSetsAndLongTextsDrawNothingMore)
{
    // 29 and 255 are lit although they lie outside the set, so that an empty picture proves the
    // range test and not just a dark glyph. 30 is the first character that draws.
    m_glyphs.Fill(kGlyphSet8x8, 29);
    m_glyphs.Fill(kGlyphSet8x8, 30);
    m_glyphs.Fill(kGlyphSet8x8, 255);
    m_glyphs.Fill(kGlyphSet4x5, 'A');
    EXPECT_TRUE(InkOf(40, 40, [] { MonoDrawChar(0, 0, 29, 1); }).empty());
    EXPECT_TRUE(InkOf(40, 40, [] { MonoDrawChar(0, 0, 255, 1); }).empty());
    EXPECT_TRUE(InkOf(40, 40, [] { MonoDrawChar(0, 0, 31, 0); }).empty());
    EXPECT_EQ(InkOf(40, 40, [] { MonoDrawChar(0, 0, 30, 1); }).size(), 64u);
    EXPECT_EQ(InkOf(40, 40, [] { MonoDrawChar(0, 0, 30, 5); }).size(), 64u * 16);  // 4 x 4 per glyph pixel
    EXPECT_EQ(InkOf(40, 40, [] { MonoDrawChar(0, 0, 'A', 0); }).size(), 20u);     // 4 x 5
    EXPECT_TRUE(InkOf(40, 40, [] { MonoDrawChar(0, 0, 'A', 6); }).empty());

    // 1400 columns would hold 280 cells of 5 pixels, so the end of the ink comes from the cut at
    // 255 characters and not from the edge. The last glyph starts at 254 * 5 = 1270 and is 4
    // pixels wide.
    const Ink longText = InkOf(1400, 6, [] { MonoDrawText(0, 0, std::string(300, 'A'), 0); });
    EXPECT_EQ(longText.size(), 255u * 20);
    EXPECT_EQ(longText.rbegin()->first, 254 * 5 + 3);
}

TEST_F(BaseKitTest, CellsGapsAndCentring)
{
    const struct
    {
        int font, w, h, gx, gy;
    } cells[] = {{0, 5, 5, 0, 0}, {1, 8, 8, 1, 1}, {2, 8, 16, 1, 2}, {3, 16, 8, 2, 1},
                 {4, 16, 16, 2, 2}, {5, 32, 32, 4, 2}, {6, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
    for (const auto& cell : cells) {
        // The -1 shows that the functions write their results for unknown fonts too: fonts 6 and
        // -1 must give 0 and not leave the variables as they were.
        int w = -1, h = -1, gx = -1, gy = -1;
        MonoGetCharCell(cell.font, w, h);
        MonoGetCharGap(cell.font, gx, gy);
        EXPECT_EQ(w, cell.w) << cell.font;
        EXPECT_EQ(h, cell.h) << cell.font;
        EXPECT_EQ(gx, cell.gx) << cell.font;
        EXPECT_EQ(gy, cell.gy) << cell.font;
    }
    m_glyphs.Fill(kGlyphSet8x8, 'X');
    const Ink centred = InkOf(60, 40, [] { MonoDrawTextCentred(30, 20, "XX", 1); });
    // Two glyphs are 16 pixels wide and 8 high, so the text starts at 30 - 7 = 23 and 20 - 3 = 17.
    // The set is ordered by x and then y, and the glyph is fully lit, so its first element is the
    // top left corner.
    EXPECT_EQ(centred.begin()->first, 30 - (16 - 1) / 2);
    EXPECT_EQ(centred.begin()->second, 20 - (8 - 1) / 2);
}

TEST_F(BaseKitTest, CodePagesChooseTheUpperHalves)
{
    // The two code pages get different pixels for the same character: 0x80 lights the leftmost
    // pixel of the top row and 0x01 the rightmost. The position of the ink then tells which set
    // was used.
    m_glyphs.Set(kGlyphSet8x8, 1 + GlyphCodePageIndex(850), 200, {0x80});
    m_glyphs.Set(kGlyphSet8x8, 1 + GlyphCodePageIndex(437), 200, {0x01});
    // The pair is returned by value, since the set it comes from is gone when the call ends.
    const auto firstInk = [] { return *InkOf(10, 10, [] { MonoDrawChar(0, 0, 200, 1); }).begin(); };
    MonoSelectCodePage(850);
    EXPECT_EQ(firstInk(), std::make_pair(0, 0));
    MonoSelectCodePage(866);  // any other code page: the 437 sets
    EXPECT_EQ(GetMonoCodePage(), 437);
    EXPECT_EQ(firstInk(), std::make_pair(7, 0));
}

// The base models select the kit's glyph sets and reset its line style; the J models leave the kit alone.
TEST_F(BaseKitTest, AVerticalScaleMarksAndLabels)
{
    for (const char digit : std::string("0123456789"))
        m_glyphs.Fill(kGlyphSet4x5, std::uint8_t(digit));
    TestDrawing drawing(40, 120);
    // The scale spends 100 pixels on 100 units, so a step of 10 puts a mark on every tenth row,
    // with 0 at the bottom in row 110. The result is the length of the longest label, the three
    // characters of "100".
    const int longest = MonoDrawScale({20, 10, 20, 110, 0, false, false, 0}, 0, 100, 10, 50);
    EXPECT_EQ(longest, 3);
    for (int y = 10; y <= 110; y += 10) {
        EXPECT_EQ(drawing.screen.GetPixelValue(18, y), 1) << y;
        EXPECT_EQ(drawing.screen.GetPixelValue(19, y), 1) << y;
    }
    for (const int y : {110, 60, 10})
        EXPECT_EQ(drawing.screen.GetPixelValue(17, y), 1) << y;
    // Row 100 is the value 10, an ordinary mark two pixels long. Only the divisions 0, 50 and 100
    // reach column 17.
    EXPECT_EQ(drawing.screen.GetPixelValue(17, 100), 0);
    // "0", "50" and "100" end 4 pixels left of x = 20 (cells of 5, glyphs of 4), their tops at rows
    // 108, 58 and 8.
    const struct
    {
        // A label starts at 16 minus 5 per character: 16 - 15 = 1 for "100". Column 14 is thus its
        // last lit one and 15 the blank column of its cell.
        int left, top;
    } labels[] = {{11, 108}, {6, 58}, {1, 8}};
    for (const auto& label : labels) {
        EXPECT_EQ(drawing.screen.GetPixelValue(label.left, label.top), 1) << label.top;
        EXPECT_EQ(drawing.screen.GetPixelValue(label.left, label.top - 1), 0) << label.top;
        EXPECT_EQ(drawing.screen.GetPixelValue(label.left - 1, label.top), 0) << label.top;
        EXPECT_EQ(drawing.screen.GetPixelValue(14, label.top + 4), 1) << label.top;
        EXPECT_EQ(drawing.screen.GetPixelValue(15, label.top + 4), 0) << label.top;
    }
    ExpectGolden("base-scale.txt", DumpScreen(drawing.screen));
}

TEST_F(BaseKitTest, ScalesWithAStepLargerThanTheSpanDrawTheirFirstMark)
{
    // A span of 10 holds no whole step of 20, so what remains is the two-pixel mark of the minimum
    // in the bottom row.
    const Ink ink = InkOf(40, 40, [] { MonoDrawScale({20, 5, 20, 30, 0, false, false, 0}, 0, 10, 20, 0); });
    EXPECT_EQ(ink, (Ink{{18, 30}, {19, 30}}));
    EXPECT_TRUE(InkOf(40, 40, [] { MonoDrawScaleG({20, 5, 20, 30, 4, false, false, 0}, 0, 10, 1, 5); }).empty());
}

TEST_F(BaseKitTest, KitPicture)
{
    m_glyphs.Pattern();
    TestDrawing drawing(120, 80);
    MonoDrawShadowFrame(2, 2, 40, 20);
    MonoDrawText(6, 7, "Base 12", 0);
    {
        // The guards end with their block, so the ellipse after it is filled solid. The second
        // block does the same for the arc and the polar line.
        ScopedMonoLineWidth width(2);
        ScopedDashPattern dotted(1);
        MonoDrawLine(45, 2, 80, 20);
        MonoDrawEllipse(100, 15, 10, 0, 0.5f);
    }
    MonoFillEllipse(20, 45, 12, 0, 1.0f);
    {
        ScopedDashPattern dotted(1);
        MonoFillEllipse(50, 45, 12, 0, 2.0f);
        MonoFillRect(70, 35, 90, 55);
    }
    MonoDrawArc(100, 60, 15, 200, 340, 0, 1.0f);
    MonoPolarLine(100, 60, 12, 810);
    MonoDrawHalftoneLine(5, 70, 60, 70, true);
    EXPECT_EQ(GetDashPattern(), 2);  // the halftone line leaves its phase selected
    ExpectGolden("base-kit.txt", DumpScreen(drawing.screen));
}

} // namespace
