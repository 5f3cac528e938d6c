/*
 * Checks which text the J300 text and value objects show, and where tables and key labels put
 * their pixels. Object pictures are compared with the same text drawn plainly, so a wrong sample,
 * substitute or padding changes the dump. Tables and key bars are probed pixel by pixel instead,
 * and a golden text covers the objects side by side.
 */
#include "drawing/j300/J300Kit.h"
#include "drawing/j300/J300Objects.h"
#include "drawing/j300/J300Text.h"
#include "raster/canvas/TextCells.h"
#include "tests/drawing/J300TestSupport.h"
#include "tests/raster/GlyphFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// Every character has a pattern of its own, so a picture tells which text an object shows.
class J300ObjectsTest : public J300CanvasTest
{
protected:
    void SetUp() override
    {
        J300CanvasTest::SetUp();
        m_glyphs.Pattern();
    }
    static std::string Picture(const std::function<void()>& draw)
    {
        TestDrawing drawing(320, 40);
        draw();
        return DumpScreen(drawing.screen);
    }

    SyntheticGlyphs m_glyphs;
};

TEST_F(J300ObjectsTest, ObjectsShowTheirSampleOrSubstitute)
{
    const std::string none;
    // Each case pairs an object with the text it must look like. A banner of 60 positions stops at
    // 48 characters, and a jump without text falls back to JUMP unless it is framed. The choice
    // list shows its first text that is not empty, padded to the longest: B and six spaces for the
    // 7 characters of LONGEST. A number of width 7 with 2 decimals fills up to ---0.00.
    const struct
    {
        const char* name;
        std::function<void()> draw;
        std::string shown;  // what the plain text at (0, 0) looks like
        bool framed;
    } cases[] = {
        {"banner of 60 positions", [] { DrawAlarmBanner(0, 0, 1, 60, 0, 0, 0, 0); }, std::string(48, 'A'), false},
        {"empty jump", [] { DrawJumpObject(0, 0, 1, 4, 0, "", 0, 0, 0, 0); }, "JUMP", false},
        {"empty framed jump", [] { DrawJumpObject(0, 0, 1, 4, 0, "", 2, 0, 0, 0); }, "", true},
        {"digital text on only", [] { DrawDigTextObject(0, 0, 1, 0, 0, "RUN", "", 0, 0, 0, 0); }, "RUN", false},
        {"digital text both", [] { DrawDigTextObject(0, 0, 1, 0, 0, "RUN", "STOP", 0, 0, 0, 0); }, "STOP", false},
        {"digital text none", [] { DrawDigTextObject(0, 0, 1, 0, 0, "", "", 0, 0, 0, 0); }, "DIGTX", false},
        {"choices", [] { DrawMultipleChoice(0, 0, 1, 0, 0, {"", "", "B", "LONGEST", "", "", "", ""}, 0, 0, 0, 0); }, "B      ",
         false},
        {"no choices", [] { DrawMultipleChoice(0, 0, 1, 0, 0, {"", "", "", "", "", "", "", ""}, 0, 0, 0, 0); }, "MULTX", false},
        {"numeric", [] { DrawNumericObject(0, 0, 1, 7, 2, false, 0, 0, 1, 0, 0, 0, 0); }, "---0.00", false},
        {"numeric zero fill", [] { DrawNumericObject(0, 0, 1, 7, 2, true, 0, 0, 1, 0, 0, 0, 0); }, "0000.00", false},
        {"library text", [] { DrawLibTextObject(0, 0, 1, 5, 0, 0, 0, 0, 0); }, "LLLLL", false},
        {"ascii", [] { DrawAsciiObject(0, 0, 1, 3, 2, 0, 0, 0, 0); }, "AAA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected picture uses the same glyphs and screen size as the object, so the
        // comparison does not depend on what the glyphs look like.
        const std::string expected = Picture([&] {
            if (c.framed) {
                int x = 0, y = 0, x2 = 0, y2 = 0;
                // The box is asked for 4 characters in font 1, matching the length and font of the
                // framed jump.
                GetTextFrameBox(x, y, x2, y2, 1, 4, 1, true);
                DrawTextFrame(0, 0, x2, y2);
            }
            DrawTerminalText(0, 0, c.shown, 1);
        });
        EXPECT_EQ(Picture(c.draw), expected);
    }
}

TEST_F(J300ObjectsTest, NumericTableCells)
{
    SyntheticGlyphs blank;  // no ink from the texts: the erased cells show
    TestDrawing drawing(120, 60);
    // The whole table area starts as ink, so that an erased cell can be told from one that was
    // never touched.
    FillPatternRect(0, 0, 119, 59, false);
    DrawNumericTable(10, 10, 109, 50, 1, 3, 0, false, 0, 0, 1, 0, false, 3, 2, false, 0);
    EXPECT_EQ(drawing.screen.GetPixelValue(12, 12), 0);
    EXPECT_EQ(drawing.screen.GetPixelValue(41, 28), 0);  // the first cell ends at (x + 31, y + 18)
    EXPECT_EQ(drawing.screen.GetPixelValue(42, 20), 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(20, 29), 1);
    EXPECT_EQ(drawing.screen.GetPixelValue(45, 12), 0);  // the second cell, 33 further
    EXPECT_EQ(drawing.screen.GetPixelValue(12, 32), 0);  // the second row, 20 lower
    EXPECT_EQ(drawing.screen.GetPixelValue(11, 11), 1);
}

TEST_F(J300ObjectsTest, KeyLabelsAreBarsOnTheBottomRows)
{
    TestDrawing drawing(240, 64);
    // Labels repeat every 40 pixels, so keys 0 to 5 fill the 240 columns and key 6 falls beyond
    // the right edge.
    for (int k = 0; k <= 6; ++k)
        DrawKeyLabel(k, 0, "", 1, 64);
    for (int x : {0, 39, 41, 79, 201, 239})
        EXPECT_EQ(drawing.screen.GetPixelValue(x, 56), 1) << x;
    // Columns 40, 80 and 200 are the gaps between bars. The first bar runs from 0 to 39, the later
    // ones start one pixel after a gap, at 41 or 201.
    for (int x : {40, 80, 200})
        EXPECT_EQ(drawing.screen.GetPixelValue(x, 60), 0) << x;
    // Row 55 is empty and row 56 is inked, so a bar takes the bottom 8 of the 64 rows.
    EXPECT_EQ(drawing.screen.GetPixelValue(20, 55), 0);
}

TEST_F(J300ObjectsTest, TextAndValueObjectsPicture)
{
    TestDrawing drawing(240, 128);
    DrawStaticTextObject(2, 2, 1, 0, 0, "Tank", 0, 40, 12, 0, false);
    DrawStaticTextObject(60, 2, kFontResizable, 0, 0, "Tank", 2, 140, 30, kTextItalic, true);
    DrawAlarmBanner(2, 34, 0, 20, 2, 0, 0, 0);
    DrawJumpObject(150, 2, 2, 6, 2, "Go", 2, 0, 0, 0);
    DrawDigTextObject(2, 52, 1, 0, 1, "RUN", "STOPPED", 2, 0, 0, 0);
    // Here a negative value meets zero fill, a combination the cases above do not have.
    DrawNumericObject(100, 52, 3, 7, 2, true, 0, -1.5f, 1, 2, 0, 0, 0);
    DrawNumericTable(2, 72, 110, 104, 0, 4, 1, false, 0, 0, 1, 0, true, 2, 2, true, 0);
    DrawKeyBoxes(200, 34, 236, 2, 64);
    DrawTcpipPrompt(120, 72, 0, 20, 3, 2);
    DrawKeyLabel(0, 0, "F1", 1, 128);
    DrawKeyLabel(1, 0, "Stop", 1, 128);
    // Key 1 gets a label in row 0 and another in row 1, so the golden text also fixes how the two
    // stack.
    DrawKeyLabel(1, 1, "Upper text", 1, 128);
    ExpectGolden("j300-objects.txt", DumpScreen(drawing.screen));
}

} // namespace
