#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include "drawing/j700/J700Panels.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"

#include <tuple>

namespace {

class J700PanelTest : public CanvasTest
{
protected:
    SyntheticGlyphs glyphs;
};

// The rows down column x where a run of the light shade 15 of colour 7 begins: each key field's
// raised top edge and, 4 rows above its end, the light lower edge of its sunken inner bevel.
std::vector<int> FieldTops(const ColorScreen& screen, int x)
{
    std::vector<int> tops;
    for (std::uint32_t y = 0; y < screen.GetHeight(); ++y)
        if (screen.GetPixelValue(x, int(y)) == 15 && (y == 0 || screen.GetPixelValue(x, int(y) - 1) != 15))
            tops.push_back(int(y));
    return tops;
}

TEST_F(J700PanelTest, KeyBoxesDrawAsManyRowsAsTheDisplayHasKeyRows)
{
    struct Case
    {
        int height;
        int count;
        std::vector<int> tops;
    };
    const Case cases[] = {
        {240, 8, {0, 56, 60, 116, 120, 176, 180, 236}},  // 4 rows of 60
        {240, 0, {}},
        {272, 8, {0, 86, 90, 176, 180, 266}},            // 3 rows of 90
        {480, 258, {0, 76, 80, 156}},                    // the count's low byte: 2 rows of 80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        DisplayTerminal terminal(320, c.height, 16, false);
        ScopedCurrentTerminal current(&terminal);
        TestDrawing drawing(40, std::uint32_t(c.height));
        DrawKeyBox_J700(0, 0, 39, c.count, 7);
        EXPECT_EQ(FieldTops(drawing.screen, 10), c.tops);
    }
}

TEST_F(J700PanelTest, PlaceInButtonPutsTheBlockAtItsPlacement)
{
    struct Case
    {
        int placement, kind;
        std::tuple<int, int, int, int> placed;
    };
    // A block of 16 x 10 in the area (6, 6)-(93, 43).
    const Case cases[] = {
        {0, 2, {6, 6, 93, 43}},   {1, 2, {41, 6, 93, 43}},  {2, 2, {77, 6, 93, 43}},
        {3, 2, {6, 19, 93, 43}},  {4, 2, {41, 19, 93, 43}}, {5, 2, {77, 19, 93, 43}},
        {6, 2, {6, 33, 93, 43}},  {7, 2, {41, 33, 93, 43}}, {8, 2, {77, 33, 93, 43}},
        {9, 2, {6, 6, 93, 43}},
        // Circular: the corners move onto the ellipse at the diagonals (rx 43, ry 18).
        {0, 1, {6 + 43 - 30, 6 + 18 - 12, 93, 43}},
        {9, 1, {6 + 43 - 30, 6 + 18 - 12, 93 + 30 - 43, 43 + 12 - 18}},
        {2, 1, {77 + 30 - 43, 6 - 12 + 18, 93, 43}},
        {6, 1, {6 + 43 - 30, 33 + 12 - 18, 93, 43}},
        {8, 1, {77 + 30 - 43, 33 + 12 - 18, 93, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.placement) + " kind " + std::to_string(c.kind));
        int left = 6, top = 6, right = 93, bottom = 43;
        PlaceInButton(left, top, right, bottom, 16, 10, c.placement, c.kind);
        EXPECT_EQ(std::tie(left, top, right, bottom), c.placed);
    }
}

TEST_F(J700PanelTest, TouchKeyTextsSitInTheContentArea)
{
    glyphs.Fill(kGlyphSet8x8, 'O');
    glyphs.Fill(kGlyphSet8x8, 'K');
    const RasterString ok("OK"), empty("");
    const auto firstLit = [](const ColorScreen& screen) {
        for (std::uint32_t y = 0; y < screen.GetHeight(); ++y)
            for (std::uint32_t x = 0; x < screen.GetWidth(); ++x)
                if (screen.GetPixelValue(int(x), int(y)) == 1)
                    return std::pair{int(x), int(y)};
        return std::pair{-1, -1};
    };
    {
        // "OK" in font 2 at MidCenter: block 16 x 10 at (41, 19), the line from top 21.
        TestDrawing drawing(100, 50);
        DrawTouchKey_J700(0, 0, 99, 49, 7, kRectangularButton, {}, 0, {&ok, nullptr, nullptr, nullptr, nullptr}, 1, 2, 4, 0, 0,
                          0);
        EXPECT_EQ(firstLit(drawing.screen), std::pair(41, 21));
    }
    // Five empty texts with a character count draw no text, whatever the placement or font.
    for (const auto& [placement, font] : {std::pair{4, std::uint8_t(2)}, std::pair{9, std::uint8_t(2)},
                                         std::pair{4, kScaledFont}}) {
        TestDrawing drawing(100, 50);
        DrawTouchKey_J700(0, 0, 99, 49, 7, kCircularButton, {}, 0, {&empty, &empty, &empty, &empty, &empty}, 1, font,
                          placement, 0, 0, 6);
        EXPECT_EQ(firstLit(drawing.screen), std::pair(-1, -1));
    }
}

TEST_F(J700PanelTest, SystemMonitorRunsToTheDisplaysCorner)
{
    DisplayTerminal terminal(320, 240, 16, false);
    ScopedCurrentTerminal current(&terminal);
    for (const auto& [margin, right] : {std::pair{28, 292}, std::pair{43, 277}}) {
        TestDrawing drawing(320, 240);
        DrawSystemMonitor(0, 0, 2, 7, 1, margin);
        std::uint32_t left = 0, top = 0, dirtyRight = 0, bottom = 0;
        drawing.screen.GetDirtyRect(left, top, dirtyRight, bottom);
        EXPECT_EQ(std::tuple(left, top, dirtyRight, bottom), std::tuple(0u, 0u, std::uint32_t(right), 239u));
    }
}

TEST_F(J700PanelTest, PromptKeysFillTheBoxWidth)
{
    for (const int columns : {12, 13, 0}) {
        SCOPED_TRACE(columns);
        int left = 0, top = 0, right = 0, bottom = 0;
        {
            const ScopedTextContext context(2, 2, 0);
            GetTextBoxRect(left, top, right, bottom, 2, columns, 1, false);
        }
        const int width = right - left + 1;
        TestDrawing drawing(200, 80);
        DrawTcpIpPrompt_J700(0, 0, "ping 192.168.1.1", 2, 1, columns, 0, 7, 1, true, true);
        // Each raised key starts with its light left edge (15) inside the key row.
        std::vector<int> starts;
        for (int x = 0; x < 200; ++x)
            if (drawing.screen.GetPixelValue(x, bottom + 5) == 15 &&
                (x == 0 || drawing.screen.GetPixelValue(x - 1, bottom + 5) != 15))
                starts.push_back(x);
        std::vector<int> widths;
        for (std::size_t i = 0; i < starts.size(); ++i)
            widths.push_back((i + 1 < starts.size() ? starts[i + 1] : right + 1) - starts[i]);
        std::vector<int> expected;
        if (width >= 5)
            for (int i = 0; i < 5; ++i)
                expected.push_back(width / 5 + (i < width % 5 ? 1 : 0));
        EXPECT_EQ(widths, expected) << width;
    }
}

// Keys and panels of every kind in one picture, as a golden dump.
TEST_F(J700PanelTest, KeysAndPanelsMatchTheirGolden)
{
    glyphs.Pattern();
    DisplayTerminal terminal(320, 240, 16, false);
    ScopedCurrentTerminal current(&terminal);
    TestDrawing drawing(320, 240, 0);
    DrawSystemMonitor(200, 150, 1, 8, 15, 28);
    DrawKeyBox_J700(0, 0, 40, 3, 7);
    const RasterString start("START"), stop("STOP"), scaled("GO");
    DrawTouchKey_J700(50, 5, 149, 54, 7, kRectangularButton, {}, 0, {&start, nullptr, &stop, nullptr, nullptr}, 0, 2, 4, 1, 0,
                      0);
    DrawTouchKey_J700(160, 5, 259, 64, 2, kCircularButton, {}, 0, {&stop, nullptr, nullptr, nullptr, nullptr}, 15, 1, 0, 0, 0,
                      0);
    DrawTouchKey_J700(270, 5, 315, 44, 0, 3, {}, 0, {nullptr, &scaled, nullptr, nullptr, nullptr}, 14, kScaledFont, 4, 1, 0,
                      0);
    DrawTcpIpPrompt_J700(50, 80, "ping 192.168.1.1", 1, 3, 20, 1, 7, 0, true, true);
    DrawTcpIpPrompt_J700(50, 180, "ping 192.168.1.1", 0, 2, 12, 0, 1, 15, false, true);
    ExpectGolden("j700-panels.txt", DumpScreen(drawing.screen));
}

} // namespace
