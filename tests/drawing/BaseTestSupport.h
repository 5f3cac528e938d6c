#pragma once

#include "drawing/base/BaseKit.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_110.h"
#include "tests/drawing/GraphicProject.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include <memory>
#include <set>
#include <utility>

// Every base-kit test starts and ends with the canvas and the kit as the program starts them, and
// draws with synthetic glyphs.
class BaseCanvasTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        ResetMonoKit();
    }
    void TearDown() override
    {
        ResetMonoKit();
        CanvasTest::TearDown();
    }

    using Ink = std::set<std::pair<int, int>>;

    static Ink InkOn(const ColorScreen& screen)
    {
        Ink ink;
        for (int y = 0; y < int(screen.GetHeight()); ++y)
            for (int x = 0; x < int(screen.GetWidth()); ++x)
                if (screen.GetPixelValue(x, y) == 1)
                    ink.insert({x, y});
        return ink;
    }

    // The ink of a drawing in a fresh frame buffer (passes do not nest: one at a time).
    template <class Draw>
    static Ink InkOf(int width, int height, Draw draw)
    {
        TestDrawing drawing{std::uint32_t(width), std::uint32_t(height)};
        draw();
        return InkOn(drawing.screen);
    }

    SyntheticGlyphs m_glyphs;
};

// A base-family model made current over a project with the clock pictures a test chooses: the base
// models serve only as bases of later ones, so no project of their own can be made.
struct BaseModelProject
{
    BaseModelProject(const char* datePicture, const char* timePicture) : project(datePicture, timePicture) {}

    GraphicProject project;
    std::unique_ptr<Terminal> model = CreateModel<ZAV90_110>();
    ScopedCurrentTerminal current{model.get()};
};
