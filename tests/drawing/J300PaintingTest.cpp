/*
 * Paints model objects through the adapters of the current terminal, covering the path from an
 * object's fields to the pixels. The fixture first makes a graphic project, whose terminal
 * supplies the adapters, the fonts and the display size. Each painting then gets a model object
 * with the fields that matter, a test screen and the adapter for its type id, and the checks look
 * at single pixels or at the amount of ink.
 */
#include "adapters/core/TOKeyField.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/TOGrAlarmBanner.h"
#include "adapters/graphics/TOGrAnalog.h"
#include "adapters/graphics/TOGrDiagram.h"
#include "adapters/graphics/TOGrTCPIPCmdPrompt.h"
#include "adapters/graphics/TOGrTextKinds.h"
#include "adapters/graphics/TOGrTrend.h"
#include "core/ObjectTypeIds.h"
#include "drawing/j300/J300Instruments.h"
#include "drawing/j300/J300Values.h"
#include "model/DGrDiagram.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrTextKinds.h"
#include "model/DGrTrend.h"
#include "model/DGrValueKinds.h"
#include "model/DKeyField.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "tests/drawing/GraphicProject.h"
#include "tests/raster/GlyphFixture.h"
#include "tests/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Ink(const ColorScreen& screen)
{
    int n = 0;
    for (int y = 0; y < int(screen.GetHeight()); ++y)
        for (int x = 0; x < int(screen.GetWidth()); ++x)
            n += screen.GetPixelValue(x, y) == 1;
    return n;
}

template <class Adapter>
Adapter& AdapterOf(std::uint32_t type)
{
    // The cast checks that the handler registered for the type id really is of the class the test
    // asks for, so id and class must be given as a matching pair.
    auto* adapter = dynamic_cast<Adapter*>(GetCurrentTerminal()->GetObjectHandler(type));
    EXPECT_NE(adapter, nullptr);
    return *adapter;
}

class J300PaintingTest : public CanvasTest
{
protected:
    GraphicProject m_project{"YY-MM-DD", "HH:MM:SS"};
    SyntheticGlyphs m_glyphs;
};

TEST_F(J300PaintingTest, TrendTimeLabelsDropTheirSeconds)
{
    const std::uint32_t range = 600, division = 120;
    std::string labels;
    // The sample time 23:00 is the right end of the trend. With 600 / 120 = 5 the loop makes six
    // labels, from 22:50 in steps of two minutes. The clock picture has seconds, but a division of
    // 60 or more leaves them out.
    for (std::uint32_t k = 0; k <= range / division; ++k)
        labels += FormatTimeOfDay(kJ300TrendSampleTime - range + k * division, division >= 60) + " ";
    EXPECT_EQ(labels, "22:50 22:52 22:54 22:56 22:58 23:00 ");
}

TEST_F(J300PaintingTest, ObjectsPaintThroughTheirModelsAdapters)
{
    // Texts need glyphs with ink here, as the static text is checked by its ink alone.
    m_glyphs.Pattern();
    {
        DGrRectangle rectangle;
        rectangle.SetRect({10, 10, 40, 30});
        rectangle.SetFilled(false);
        TestDrawing drawing(240, 128, 15);  // the block background: white, display colour 0
        PaintJ300Rectangle(AdapterOf<TOGrRectangle>(kTypeGrRectangle), rectangle);
        EXPECT_EQ(drawing.screen.GetPixelValue(10, 20), 1);
        EXPECT_EQ(drawing.screen.GetPixelValue(25, 20), 0);
        EXPECT_EQ(GetPixelMode(), 0);  // the paint's ink ends with it
    }
    {
        DGrStaticText text;
        text.GetTextField().SetText("Tank");
        text.SetX(5);
        text.SetY(5);
        TestDrawing drawing(240, 128, 15);
        PaintJ300StaticText(AdapterOf<TOGrStaticText>(kTypeGrStaticText), text);
        EXPECT_GT(Ink(drawing.screen), 0);
    }
    {
        DGrAnaBar bar;
        bar.SetRect({0, 0, 29, 119});
        bar.SetNumber("Scale", 1);
        bar.SetNumber("ScaleDiv", 25);
        bar.SetNumber("MaxValue", 100);
        // A size the layout is expected to replace, so that a font written back by the paint can
        // be noticed.
        bar.GetFontField().SetSize("32x32");
        TestDrawing drawing(240, 128, 15);
        TOGrAnaBar& adapter = AdapterOf<TOGrAnaBar>(kTypeGrAnaBar);
        PaintJ300Bar(adapter, bar);
        EXPECT_GT(Ink(drawing.screen), 0);
        int font = -1;
        // Asks for the layout again after the paint, to learn the font number it chose. Its name
        // must now stand in the model, and the check against 32x32 rules out that the field was
        // merely left alone.
        adapter.GetBarArea(bar, bar.GetRect(), font);
        EXPECT_EQ(bar.GetFontField().GetSizeText(), GetCurrentTerminal()->GetFontName(font));  // written back
        EXPECT_NE(bar.GetFontField().GetSizeText(), "32x32");
    }
    {
        DGrTrend trend;
        trend.SetRect({0, 0, 119, 79});
        DGrDiagram diagram;
        diagram.SetRect({120, 0, 239, 79});
        TestDrawing drawing(240, 128, 15);
        PaintJ300Trend(AdapterOf<TOGrTrend>(kTypeGrTrend), trend);
        EXPECT_GT(Ink(drawing.screen), 0);
        // Trend and diagram share one screen, in columns 0 to 119 and 120 to 239. The ink after
        // the trend is kept, since only a growing count shows that the diagram drew something too.
        const int trendInk = Ink(drawing.screen);
        PaintJ300Diagram(AdapterOf<TOGrDiagram>(kTypeGrDiagram), diagram);
        EXPECT_GT(Ink(drawing.screen), trendInk);
    }
    {
        DGrTCPIPCmdPrompt prompt;
        prompt.SetX(0);
        prompt.SetY(0);
        prompt.SetNumber("Frame", 1);
        TestDrawing drawing(240, 128, 15);
        PaintJ300CmdPrompt(AdapterOf<TOGrTCPIPCmdPrompt>(kTypeGrTCPIPCmdPrompt), prompt);
        EXPECT_EQ(drawing.screen.GetPixelValue(0, 0), 1);  // the frame
    }
}

TEST_F(J300PaintingTest, EmptyKeyLabelsShowTheirBars)
{
    Terminal& terminal = *GetCurrentTerminal();
    // At 40 pixels a label, no more than six fit on the 240 columns, even if the terminal has more
    // keys.
    const int keys = std::min(terminal.GetKeyFieldKeys()->GetCount(), 6);
    const int height = terminal.GetDisplay()->GetPixelHeight();
    DKeyField keyField;
    keyField.SetShowEmpty(true);
    TestDrawing drawing(240, std::uint32_t(height), 15);
    AdapterOf<TOKeyField>(kTypeKeyField).Paint(keyField);
    int bars = 0;
    // These are the left edges of the six labels. Each probe adds 10 to land well inside a bar,
    // and the sum of the pixel values is the number of bars found.
    for (int left : {0, 41, 81, 121, 161, 201})
        bars += drawing.screen.GetPixelValue(left + 10, height - 4);
    EXPECT_EQ(bars, keys);
    // A bar takes 8 rows, so 12 rows up from the bottom would be inside a second row of labels.
    EXPECT_EQ(drawing.screen.GetPixelValue(10, height - 12), 0);  // one row: size 1
}

} // namespace
