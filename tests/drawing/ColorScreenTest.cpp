/*
 * Checks the frame buffer, one byte per pixel in a device-independent bitmap, and the canvas
 * functions that draw into it. The first tests call the buffer directly and look at its bytes, its
 * dirty rectangle, its clipping and the colours it takes from the current terminal or project. The
 * later ones draw through a pass: the pass names a context, the canvas functions write to that
 * context's screen, and the end of the outermost pass flushes it and resets the dirty rectangle.
 * Clips, pixel mode, line width and line style are shared canvas state held by scoped guards.
 */
#include "tests/raster/RasterTestSupport.h"

#include "drivers/DriverSelection.h"
#include "platform/DibLayout.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/bitmap/DisplayColors.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

using FrameBufferTest = CanvasTest;

// The edges are inclusive: one changed pixel at (0, 0) gives four zeros. An unchanged buffer
// reports its last column and row as left and top and 0 as right and bottom, so that the first
// pixel drawn can only tighten the rectangle.
struct DirtyRect
{
    std::uint32_t left, top, right, bottom;
    bool operator==(const DirtyRect&) const = default;
};

DirtyRect Dirty(const ColorScreen& screen)
{
    DirtyRect rect{};
    screen.GetDirtyRect(rect.left, rect.top, rect.right, rect.bottom);
    return rect;
}

TEST_F(FrameBufferTest, PixelsLieBottomUpAndMarkTheDirtyRectangle)
{
    ColorScreen screen(240, 128, 0);
    EXPECT_EQ(Dirty(screen), (DirtyRect{239, 127, 0, 0}));
    EXPECT_FALSE(screen.IsModified());

    // Row 0 of the screen is the last row in memory, so this pixel lies 127 rows of 240 bytes
    // after the start of the bits.
    screen.SetPixelColor(0, 0, 3);
    const auto layout = ReadDibLayout(screen.GetBitmap());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->stride, 240u);
    EXPECT_EQ(screen.GetBitmap()[layout->bitsOffset + 127 * 240], 3);  // first byte of the last memory row
    EXPECT_EQ(screen.GetPixelValue(0, 0), 3);
    EXPECT_EQ(Dirty(screen), (DirtyRect{0, 0, 0, 0}));
    EXPECT_TRUE(screen.IsModified());

    // Clearing also resets the dirty rectangle, so a cleared buffer counts as unmodified.
    screen.ClearScreen();
    EXPECT_EQ(Dirty(screen), (DirtyRect{239, 127, 0, 0}));
    EXPECT_FALSE(screen.IsModified());
    EXPECT_EQ(screen.GetPixelValue(0, 0), 0);
}

TEST_F(FrameBufferTest, OutsideTheBufferNothingChanges)
{
    ColorScreen screen(240, 16, 0);
    screen.SetPixelColor(-1, 0, 5);
    screen.SetPixelColor(240, 0, 5);
    screen.DrawHLine(250, 10, 5, 2);  // one end outside: the whole span is dropped
    screen.DrawVLine(3, -1, 4, 2);
    screen.FillRectColor(300, 310, 0, 5, 4, false);
    screen.EraseRect(-1, 0, 3, 5);  // compared unsigned: x1 > x2
    EXPECT_FALSE(screen.IsModified());
    // Reading outside gives 0, also in row 16, the first one below the buffer.
    EXPECT_EQ(screen.GetPixelValue(-1, 0), 0);
    EXPECT_EQ(screen.GetPixelValue(0, 16), 0);
    EXPECT_EQ(DumpScreen(screen).find_first_not_of("0\n"), std::string::npos);

    ColorScreen empty(0, 0, 0);  // a buffer that got no bitmap
    empty.SetPixelColor(0, 0, 1);
    empty.FillRectColor(0, 5, 0, 5, 1, false);
    empty.ClearScreen();
    EXPECT_EQ(empty.GetPixelValue(0, 0), 0);
}

TEST_F(FrameBufferTest, FilledRectanglesAreClippedAndHalftoned)
{
    ColorScreen screen(8, 4, 0);
    // The arguments are both x ends and then both y ends. The span from -5 to 3 is clipped to
    // columns 0 to 3, and the dirty rectangle holds the clipped span, not the one asked for.
    screen.FillRectColor(-5, 3, 2, 2, 4, false);
    EXPECT_EQ(DumpScreen(screen), "00000000\n00000000\n44440000\n00000000\n");
    EXPECT_EQ(Dirty(screen), (DirtyRect{0, 2, 3, 2}));

    // This covers columns 4 to 7 and rows 0 to 3. The halftone sets the colour where x + y is
    // even, so row 0 gets columns 4 and 6 and row 1 gets 5 and 7.
    screen.FillRectColor(7, 4, 3, 0, 9, true);  // ends given in any order
    EXPECT_EQ(DumpScreen(screen), "00009090\n00000909\n44449090\n00000909\n");

    screen.DrawThickHLine(0, 1, 1, 0, 5, false);  // a width of 0 draws nothing
    // Of the two columns -1 and 0 only the second lies in the buffer, so a single column of 6
    // appears.
    screen.DrawThickVLine(0, 0, 3, 2, 6, false);  // x - 1 .. x, clipped
    EXPECT_EQ(DumpScreen(screen), "60009090\n60000909\n64449090\n60000909\n");
}

TEST_F(FrameBufferTest, AThreeShadeDisplayShowsOtherColoursAsACheckerboard)
{
    DisplayTerminal terminal(8, 4, 16, true);
    // Declared after the terminal, so that it is undone before the terminal it points to goes
    // away.
    ScopedCurrentTerminal current(&terminal);
    EXPECT_TRUE(IsThreeShadeDisplay());

    ColorScreen screen(8, 4, 0);
    // A third shade becomes 15 where x + y is odd and 0 where it is even, so the same colour gives
    // two different results here. 15 itself stays solid, as the vertical line below shows.
    screen.SetPixelColor(1, 0, 7);
    screen.SetPixelColor(0, 0, 7);
    EXPECT_EQ(screen.GetPixelValue(1, 0), 15);
    EXPECT_EQ(screen.GetPixelValue(0, 0), 0);
    screen.DrawHLine(0, 3, 1, 9);
    screen.DrawVLine(7, 0, 3, 15);
    screen.FillRectColor(4, 5, 2, 3, 7, false);  // fills keep their colour
    EXPECT_EQ(DumpScreen(screen), "0f00000f\nf0f0000f\n0000770f\n0000770f\n");

    // The clear has the opposite phase to plotted pixels: it is lit at (0, 0), where a plotted 7
    // is dark.
    ColorScreen grey(8, 2, 7);  // a background of a third shade is cleared as a checkerboard
    EXPECT_EQ(DumpScreen(grey), "f0f0f0f0\n0f0f0f0f\n");
}

TEST_F(FrameBufferTest, TheBackgroundAndColourTableComeFromTheCurrentProjectsDisplay)
{
    UseShippedDrivers();
    DMain main;
    // Makes a project for the named model with that model's default driver and returns it as the
    // current one. The result is checked for null before use.
    const auto newProject = [&main](const char* name) {
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId(name);
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        EXPECT_TRUE(main.NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model))) << name;
        return main.GetCurrentProject();
    };
    const auto tableEntry = [](const ColorScreen& screen, int index) {
        // The colour table follows the 40-byte bitmap header with 4 bytes per entry. The bytes run
        // blue, green, red, so a little-endian read gives red in the high part: 0xFF0000 is red.
        return ReadLe32(screen.GetBitmap().data() + 40 + 4 * index);
    };

    {
        DisplayTerminal terminal(16, 4, 16, false);
        // The terminal is current only inside this block, so the buffers made later take their
        // colours from the project instead.
        const ScopedCurrentTerminal current(&terminal);
        ColorScreen colour(16, 4, 9);
        EXPECT_EQ(colour.GetBackground(), 9);  // passed through
        EXPECT_EQ(colour.GetPixelValue(3, 3), 9);
        EXPECT_EQ(tableEntry(colour, 9), 0x0000FFu);   // blue, green, red: blue
        EXPECT_EQ(tableEntry(colour, 12), 0xFF0000u);  // red
    }

    DProject* twoColour = newProject("TARVIK30_400");
    ASSERT_NE(twoColour, nullptr);
    ColorScreen normal(16, 4, 0);
    EXPECT_EQ(normal.GetBackground(), 1);  // two colours: 1 for 0
    EXPECT_EQ(tableEntry(normal, 0), 0xFFFFFFu);
    EXPECT_EQ(tableEntry(normal, 1), 0x000000u);
    twoColour->m_reverse.SetValue(true);
    // A new buffer is made after the setting changes, because the test reads the background and
    // table a buffer gets when it is made. Reversing swaps the two entries of the table.
    ColorScreen reversed(16, 4, 5);
    EXPECT_EQ(reversed.GetBackground(), 0);  // anything else gives 0
    EXPECT_EQ(tableEntry(reversed, 0), 0x000000u);
    EXPECT_EQ(tableEntry(reversed, 1), 0xFFFFFFu);

    main.SetCurrentProject(nullptr);
    ColorScreen alone(16, 4, 200);  // no terminal: the value as given, a zero table
    EXPECT_EQ(alone.GetBackground(), 200);
    EXPECT_EQ(tableEntry(alone, 15), 0u);
    ResetTestSettings();
}

// A new buffer holds exactly what clearing it gives: the background in every byte of its rows,
// the padding of rows whose width is no multiple of four included, and the display's colour table.
TEST_F(FrameBufferTest, ANewBufferIsTheClearedBuffer)
{
    DisplayTerminal terminal(16, 4, 16, false);
    const ScopedCurrentTerminal current(&terminal);
    for (const std::uint8_t background : {std::uint8_t(0), std::uint8_t(9), std::uint8_t(15)}) {
        SCOPED_TRACE(int(background));
        // Three pixels are padded to a row of 4 bytes, so two rows hold 8 bytes, two of them
        // padding.
        ColorScreen screen(3, 2, background);
        const auto layout = ReadDibLayout(screen.GetBitmap());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->stride, 4u);
        // A copy is needed because the clear below writes into the same bitmap.
        const PackedDib made(screen.GetBitmap().begin(), screen.GetBitmap().end());
        // Counting starts at the pixel bits, since bytes of the header or the table could happen
        // to equal the background.
        EXPECT_EQ(std::count(made.begin() + std::ptrdiff_t(layout->bitsOffset), made.end(), background), 8);
        screen.ClearScreen();
        EXPECT_TRUE(std::equal(made.begin(), made.end(), screen.GetBitmap().begin(), screen.GetBitmap().end()));
    }
}

TEST_F(FrameBufferTest, CanvasOperationsDrawOnlyInsideAPassAndObeyTheirClips)
{
    PlotPixel(0, 0, 1);  // no pass: nothing to draw into, nothing happens
    EXPECT_EQ(GetScreenPixel(0, 0), 0);

    TestDrawing drawing(8, 4);
    ColorScreen& screen = drawing.screen;
    PlotPixel(1, 1, TRANSPARENT_COLOR);
    FillScreenRect(0, 0, 7, 3, TRANSPARENT_COLOR);
    // Unlike the buffer's own fill, which takes its ends in any order, this one draws nothing when
    // they are reversed.
    FillScreenRect(0, 3, 7, 0, 2);  // y1 > y2
    EXPECT_FALSE(screen.IsModified());

    {
        // The clip leaves columns 2 and 3. Pixels and the vertical line obey it, the latter by its
        // start point alone, while the horizontal line fills its whole row.
        const ScopedPlotClip clip(2, 0, 3, 3);
        PlotPixel(1, 0, 5);
        PlotPixel(2, 0, 5);
        DrawScreenVLine(1, 1, 2, 6);  // the start point is clipped: nothing
        DrawScreenHLine(0, 3, 7, 7);  // no clip
    }
    // Column 7 lies outside the clip of the block, so this pixel shows that the guard has lifted
    // it.
    PlotPixelFg(7, 0);
    EXPECT_EQ(DumpScreen(screen), "00500001\n00000000\n00000000\n77777777\n");

    {
        // Mode 2 ignores the given 9 and inverts what is there: (0, 0) goes from 0 to 1 and (2, 0)
        // from 5 to 0.
        const ScopedPixelMode mode(2);
        PlotPixelMode(0, 0, 9);  // 0 becomes 1
        PlotPixelMode(2, 0, 9);  // anything else becomes 0
        // The clip starts in row 1, so (7, 0) keeps its 1; without the clip it would have been
        // inverted to 0.
        const ScopedStyleClip clip(0, 1, 7, 3);
        PlotPixelMode(7, 0, 9);  // outside the style clip
    }
    {
        const ScopedPixelMode mode(3);
        PlotPixelMode(4, 0, 9);  // the given colour
    }
    EXPECT_EQ(DumpScreen(screen).substr(0, 9), "10009001\n");

    screen.ClearScreen();
    DrawFrame(1, 0, 5, 1, 5);  // two rows high: only the sides
    DrawFrame(6, 0, 7, 3, 253);  // drawn as 255
    // Two rows of the dump are 18 characters with their line ends. The dump shows 255 only as a
    // question mark, so the exact value is read from the pixels below.
    EXPECT_EQ(DumpScreen(screen).substr(0, 18), "050005??\n050005??\n");
    EXPECT_EQ(screen.GetPixelValue(6, 3), 255);
    EXPECT_EQ(screen.GetPixelValue(7, 1), 255);

    screen.ClearScreen();
    EXPECT_EQ(DrawStyledLine(0, 0, 5, 5, 1, 0), 0);
    EXPECT_FALSE(screen.IsModified());
    EXPECT_EQ(DrawStyledLine(0, 1, 7, 1, 1, 1), 1);  // halftone: colour 1 where x + y is even
    {
        const ScopedLineStyle style(0);
        DrawStyledVLine(7, 0, 3);
    }
    // Takes away the dot at column 1 and leaves those at 3, 5 and 7 of the halftone row.
    EraseScreenRect(0, 1, 2, 1);
    EXPECT_EQ(DumpScreen(screen), "00000001\n00010101\n00000001\n00000001\n");
}

// A context that counts its flushes instead of showing anything. It keeps only a reference, so the
// screen must outlive it.
class CountingContext : public DrawContext
{
public:
    explicit CountingContext(ColorScreen& screen) : m_screen(screen) {}
    ColorScreen* GetScreen() override { return &m_screen; }
    void FlushPass(ColorScreen&) override { ++flushes; }
    int flushes = 0;

private:
    ColorScreen& m_screen;
};

TEST_F(FrameBufferTest, APassInsideAPassFlushesOnceAtTheOutermostEnd)
{
    ColorScreen outerScreen(8, 4, 0), innerScreen(8, 4, 0);
    CountingContext outer(outerScreen), inner(innerScreen);
    {
        const DrawingPass pass(outer);
        {
            // The outer context stays in force, so the pixel plotted in this block goes to the
            // outer screen. The end of the inner pass must neither flush nor end the outer one.
            const DrawingPass nested(inner);  // does nothing
            EXPECT_EQ(GetDrawContext(), &outer);
            PlotPixel(1, 1, 4);
        }
        EXPECT_EQ(outer.flushes, 0);
        EXPECT_EQ(GetCurrentScreen(), &outerScreen);
        EXPECT_TRUE(outerScreen.IsModified());
    }
    EXPECT_EQ(outer.flushes, 1);
    EXPECT_EQ(inner.flushes, 0);
    EXPECT_FALSE(outerScreen.IsModified());  // the dirty rectangle is reset after the flush
    EXPECT_EQ(outerScreen.GetPixelValue(1, 1), 4);
    EXPECT_EQ(GetCurrentScreen(), nullptr);
    EXPECT_EQ(GetDrawContext(), nullptr);
}

TEST_F(FrameBufferTest, GuardsRestoreTheCanvasWhenAnExceptionPasses)
{
    ColorScreen screen(8, 4, 0);
    CountingContext context(screen);
    // Set outside the try block to a value of its own, so that the check for 3 at the end proves a
    // return to the previous width and not to a default.
    const ScopedLineWidth width(3);
    try {
        // Made first and therefore undone last: the exception unwinds the clips, width, mode and
        // style before it reaches the pass.
        const DrawingPass pass(context);
        const ScopedPlotClip plot(1, 1, 2, 2);
        const ScopedStyleClip style(0, 0, 1, 1);
        const ScopedLineWidth inner(7);
        const ScopedPixelMode mode(2);
        const ScopedLineStyle line(1);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(context.flushes, 0);  // an interrupted pass shows nothing
    EXPECT_EQ(GetCurrentScreen(), nullptr);
    EXPECT_EQ(GetDrawContext(), nullptr);
    EXPECT_FALSE(GetPlotClip().on);
    EXPECT_FALSE(GetStyleClip().on);
    EXPECT_EQ(GetLineWidth(), 3);
    EXPECT_EQ(GetPixelMode(), 0);
    EXPECT_EQ(GetLineStyle(), 0);
}

} // namespace
