/*
 * Checks how a drawing session converts between terminal and window pixels, picks a code page,
 * nests its drawing passes and moves bitmaps. A pass runs from Begin to End: Begin makes the frame
 * buffer the current screen, drawing functions write to it, and the outermost End paints the
 * changed part into the window and clears the current screen. The mapping tests use a bare
 * session, while the others use the fixture's session, bound to a project and to an image whose
 * pixels can be read back.
 */
#include "tests/editors/EditorTestSupport.h"

#include "core/DFColor.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/canvas/ColorScreen.h"

namespace {

using DrawingSessionTest = EditorTest;

TEST(DrawingSessionMapping, TerminalAndWindowPixelsMapBothWays)
{
    DrawingSession session;
    session.SetZoom(3, 3);
    session.SetOrigin(20, 20);
    // Rectangles include their right and bottom edges: at zoom 3 and origin 20, terminal pixel 0
    // covers window pixels 20 to 22, and 23 belongs to pixel 1.
    EXPECT_EQ(session.TerminalToWindowRect(GrRect(0, 0, 0, 0)), (WindowRect{20, 20, 22, 22}));
    EXPECT_EQ(session.WindowToTerminalX(22), 0);
    EXPECT_EQ(session.WindowToTerminalX(23), 1);
    // A point maps to the top left corner of its enlarged pixel: 20 + 2 * 3 = 26 and 20 + 1 * 3 =
    // 23.
    EXPECT_EQ(session.TerminalToWindowPoint(GrPoint(2, 1)), GrPoint(26, 23));

    // Left of the origin the division truncates toward zero.
    session.SetZoom(2, 2);
    session.SetOrigin(10, 10);
    session.SetScroll(5, 0);
    // (9 - 10) / 2 gives 0, and the scroll of 5 is added afterwards. Rounding down would give 4
    // instead.
    EXPECT_EQ(session.WindowToTerminalX(9), 5);
    EXPECT_EQ(session.WindowToTerminalRect(WindowRect{10, 10, 13, 11}), GrRect(5, 0, 6, 0));
    // Without a project the screen is one pixel.
    EXPECT_EQ(session.GetScreenWidth(), 1u);
    EXPECT_EQ(session.GetScreenHeight(), 1u);
}

TEST(DrawingSessionMapping, LanguageCharacterSetsChooseTheFontsCodePage)
{
    // The second row holds character sets without a code page of their own, among them -1; they
    // fall back to 850.
    const std::pair<int, int> cases[] = {{1, 437}, {2, 437}, {9, 866}, {10, 852}, {12, 869},
                                         {0, 850}, {3, 850}, {11, 850}, {-1, 850}};
    for (const auto& [charSet, codePage] : cases)
        EXPECT_EQ(DrawingSession::CodePageForCharSet(charSet), codePage) << charSet;
}

TEST_F(DrawingSessionTest, PassesNestAndOnlyTheOutermostShowsItsChanges)
{
    session.SetZoom(2, 2);
    session.SetOrigin(0, 0);
    bool outer = false, inner = false;
    // Begin reports through its argument whether it started the pass, and End needs that same flag
    // back. Swapping the flags of two nested passes would end the drawing too early.
    ASSERT_TRUE(session.Begin(outer));
    EXPECT_TRUE(outer);
    ASSERT_NE(GetCurrentScreen(), nullptr);
    EXPECT_EQ(GetCurrentScreen()->GetWidth(), 320u);
    EXPECT_EQ(GetDrawContext(), &session);
    ASSERT_TRUE(session.Begin(inner));
    EXPECT_FALSE(inner);
    PlotPixel(3, 4, 12);
    session.End(inner);
    EXPECT_TRUE(window.paints.empty());
    EXPECT_EQ(GetCurrentScreen(), session.GetScreen());

    session.End(outer);
    EXPECT_EQ(GetCurrentScreen(), nullptr);
    EXPECT_EQ(GetDrawContext(), nullptr);
    EXPECT_EQ(window.opened, 1);
    EXPECT_EQ(window.closed, 1);
    ASSERT_EQ(window.paints.size(), 1u);
    // Terminal pixel (3, 4) is the 2 x 2 square at window (6, 8); memory rows count from the bottom.
    EXPECT_EQ(window.paints[0].dest, (WindowRect{6, 8, 7, 9}));
    // The display has 240 rows, so row 4 from the top is row 239 - 4 = 235 in memory.
    EXPECT_EQ(window.paints[0].source, (WindowRect{3, 235, 3, 235}));
    const QRgb drawn = window.image.pixel(6, 8);
    EXPECT_NE(drawn, window.image.pixel(5, 8));
    for (const QPoint p : {QPoint(7, 8), QPoint(6, 9), QPoint(7, 9)})
        EXPECT_EQ(window.image.pixel(p), drawn);
    EXPECT_NE(window.image.pixel(8, 8), drawn);

    window.canOpen = false;  // a window that cannot be drawn on: no pass
    EXPECT_FALSE(session.Begin(outer));
    EXPECT_FALSE(outer);
    EXPECT_EQ(GetCurrentScreen(), nullptr);
}

TEST_F(DrawingSessionTest, BlitsAreCutToTheDisplay)
{
    session.SetZoom(1, 1);
    session.SetOrigin(0, 0);
    bool created = false;
    ASSERT_TRUE(session.Begin(created));
    PlotPixel(319, 239, 4);
    const GrRect beyond(300, 230, 400, 300);
    session.BlitToWindow(&beyond);
    ASSERT_EQ(window.paints.size(), 1u);
    EXPECT_EQ(window.paints[0].dest, (WindowRect{300, 230, 319, 239}));
    // The rows 230 to 239 left after cutting become 239 - 239 = 0 to 239 - 230 = 9 in memory.
    EXPECT_EQ(window.paints[0].source, (WindowRect{300, 0, 319, 9}));
    session.End(created);
    EXPECT_EQ(window.paints.size(), 1u);  // the blit reset the dirty rectangle
}

TEST_F(DrawingSessionTest, RendersAndPutsBitmapsOfARegion)
{
    static_cast<DFColor&>(block->GetHeaderField(DBlock::kBgColor)).SetValue(15);
    // The box covers 5 to 7 across and 5 to 6 down. In a bitmap starting at (5, 5) its last pixel
    // is (2, 1), while (3, 1) and (0, 2) lie just outside.
    EditorBox* box = AddBox(5, 5, 3, 2);
    box->colour = 9;
    // Needs no Begin around it, and leaves no current screen behind.
    const PackedDib dib = session.RenderToDib(5, 5, 10, 10, false);
    ASSERT_EQ(GetDibWidth(dib), 10u);
    ASSERT_EQ(GetDibHeight(dib), 10u);
    EXPECT_EQ(GetDibPixel(dib, 0, 0), 9);
    EXPECT_EQ(GetDibPixel(dib, 2, 1), 9);
    EXPECT_EQ(GetDibPixel(dib, 3, 1), 15);  // the block's background colour
    EXPECT_EQ(GetDibPixel(dib, 0, 2), 15);
    EXPECT_EQ(GetCurrentScreen(), nullptr);

    // The block's own service renders the whole display through the current project.
    const PackedDib whole = RenderBlockToDib(*block);
    EXPECT_EQ(GetDibWidth(whole), 320u);
    EXPECT_EQ(GetDibPixel(whole, 6, 6), 9);

    bool created = false;
    ASSERT_TRUE(session.Begin(created));
    session.PutDib(100, 100, 10, 10, dib, 15);  // the background colour stays out
    EXPECT_EQ(session.GetScreen()->GetPixelValue(100, 100), 9);
    EXPECT_EQ(session.GetScreen()->GetPixelValue(103, 100), 15);
    // Forgets the changes of the first PutDib, so that IsModified answers for the second alone.
    // That one would reach column 324 on a display that ends at 319.
    session.GetScreen()->ResetDirtyRect();
    session.PutDib(315, 100, 10, 10, dib, 254);  // does not fit: nothing
    EXPECT_FALSE(session.GetScreen()->IsModified());
    session.End(created);
}

} // namespace
