// The terminal models drive the drawing kits through the drawing environment the terminal picture
// installs: a model's code page reaches the raster text and the base kit, its line style the base kit.
#include "drawing/base/BaseKit.h"
#include "drawing/base/BaseText.h"
#include "raster/canvas/RasterText.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ700_100.h"
#include "tests/drawing/BaseTestSupport.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RasterTextTest : public CanvasTest
{
protected:
    SyntheticGlyphs glyphs;
};

class BaseKitTest : public BaseCanvasTest
{
};

TEST_F(RasterTextTest, CodePagesAreSelectedByTheTerminalModels)
{
    glyphs.Set(kGlyphSet8x8, 1 + 1, 0x80, {0x80});  // 850
    glyphs.Set(kGlyphSet8x8, 1 + 3, 0x80, {0x01});  // 866
    TestDrawing drawing(8, 1);
    EXPECT_EQ(GetRasterCodePage(), 850);
    DrawGlyph8(0, 0, 0x80, 2, TRANSPARENT_COLOR, 1);
    EXPECT_EQ(DumpScreen(drawing.screen), "10000000\n");

    // The J300-family models inherit the J700 family's selection: both kits share the glyph sets.
    const std::unique_ptr<Terminal> model = CreateTerminal(GetTerminalModelRegistry().FindModelId("TARVIK30_400"));
    ASSERT_NE(model, nullptr);
    model->SelectCodePage(866);
    model->SelectCodePage(1252);  // kept
    EXPECT_EQ(GetRasterCodePage(), 866);
    DrawGlyph8(0, 0, 0x80, 2, TRANSPARENT_COLOR, 2);
    EXPECT_EQ(DumpScreen(drawing.screen), "10000002\n");
}

TEST_F(BaseKitTest, TheBaseModelsDriveTheKitsCodePageAndLineStyle)
{
    const std::unique_ptr<Terminal> base = CreateModel<ZAV90_110>();
    const std::unique_ptr<Terminal> j700 = CreateModel<ZAVJ700_100>();
    base->SelectCodePage(437);
    EXPECT_EQ(GetMonoCodePage(), 437);
    j700->SelectCodePage(850);
    EXPECT_EQ(GetMonoCodePage(), 437);
    base->SelectCodePage(850);
    EXPECT_EQ(GetMonoCodePage(), 850);
    SelectDashPattern(2);
    j700->ResetLineStyle();
    EXPECT_EQ(GetDashPattern(), 2);
    base->ResetLineStyle();
    EXPECT_EQ(GetDashPattern(), 0);
}

} // namespace
