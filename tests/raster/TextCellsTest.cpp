/*
 * Checks the cell sizes and margins of the font tables, the boxes text fields get from them, and
 * the font sizes that terminal models offer. Small probes turn the size functions, which write to
 * reference parameters, into functions of one signature, so a test table can name the one a
 * model's codes must agree with. The same code can mean different cells in different probes, so
 * expected values belong to one family.
 */
#include "tests/raster/RasterTestSupport.h"

#include "core/FontSize.h"
#include "raster/canvas/RasterText.h"
#include "raster/canvas/TextCells.h"
#include "terminals/TARVIK30_410.h"
#include "terminals/TARVIK70_410.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ700_100.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

namespace {

using CellOf = std::function<std::pair<int, int>(int code)>;

std::pair<int, int> BaseCell(int code)
{
    // The expected sizes are positive, so a pair still at -1 shows that the function left its
    // outputs alone for this code.
    int w = -1, h = -1;
    GetBaseFontCell(code, w, h);
    return {w, h};
}

std::pair<int, int> MonoCell(int code)
{
    int w = -1, h = -1;
    GetCharCellSize(code, w, h);
    return {w, h};
}

std::pair<int, int> ColorCell(int code)
{
    int w = -1, h = -1;
    GetFontCellSize(std::uint8_t(code), w, h);
    return {w, h};
}

TEST(TextCellsTest, FontTablesGiveEachCodeItsCellAndMargin)
{
    struct Case
    {
        int code;
        std::pair<int, int> base;      // -1 -1: unchanged
        std::pair<int, int> mono;
        std::pair<int, int> monoGap;
    };
    // Of the codes with a cell in both tables, only 0 names the same one: 8 x 16 is base code 2
    // but mono code 3, and 32 x 32 is base 5 but mono 7.
    const Case cases[] = {
        {0, {5, 5}, {5, 5}, {0, 0}},      {1, {8, 8}, {6, 8}, {1, 1}},       {2, {8, 16}, {8, 8}, {1, 1}},
        {3, {16, 8}, {8, 16}, {1, 2}},    {4, {16, 16}, {16, 8}, {2, 1}},    {5, {32, 32}, {12, 16}, {2, 2}},
        {6, {-1, -1}, {16, 16}, {2, 2}},  {7, {-1, -1}, {32, 32}, {4, 2}},   {8, {-1, -1}, {-1, -1}, {0, 0}},
        {32, {-1, -1}, {-1, -1}, {0, 0}}, {-1, {-1, -1}, {-1, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BaseCell(c.code), c.base);
        EXPECT_EQ(MonoCell(c.code), c.mono);
        // Unknown codes expect a margin of 0, 0, not -1: the margin function has to write its
        // outputs even where the size function does not.
        int gx = -1, gy = -1;
        GetCharCellMargin(c.code, gx, gy);
        EXPECT_EQ(std::pair(gx, gy), c.monoGap);
    }
}

class TextFieldExtentTest : public CanvasTest
{
};

// Four characters in one row from (1, 1), as the adapters measure a text field: the right and bottom
// edges of the unframed and of the framed box, in the colour family's fonts and in the J300 family's.
TEST_F(TextFieldExtentTest, BoxEdgesFollowEachFamilysCellsAndSpecialFonts)
{
    struct Case
    {
        bool mono;
        int code;
        std::pair<int, int> unframed;
        std::pair<int, int> framed;
    };
    // Four columns of the mono 16 x 16 font end at 1 + 64 - 1 = 64, but fonts 6 or 8 wide end one
    // pixel further, as in 1 + 4 * 8 = 33. A frame adds 10 to both edges, or 11 to the bottom of
    // an 8-high font.
    const Case cases[] = {
        {false, 0, {19, 5}, {29, 15}},  {false, 1, {25, 8}, {35, 19}},  {false, 2, {33, 8}, {43, 19}},
        {false, 3, {33, 16}, {43, 26}}, {false, 4, {64, 8}, {74, 19}},  {false, 5, {64, 16}, {74, 26}},
        {false, 6, {128, 32}, {138, 42}}, {false, 9, {6, 3}, {16, 13}},
        {true, 0, {19, 5}, {29, 15}},   {true, 1, {25, 8}, {35, 19}},   {true, 2, {33, 8}, {43, 19}},
        {true, 3, {33, 16}, {43, 26}},  {true, 4, {64, 8}, {74, 19}},   {true, 5, {48, 16}, {58, 26}},
        {true, 6, {64, 16}, {74, 26}},  {true, 7, {128, 32}, {138, 42}}, {true, 9, {6, 3}, {16, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mono ? "mono " : "colour ") + std::to_string(c.code));
        for (const bool framed : {false, true}) {
            int x = 1, y = 1, right = 0, bottom = 0;
            if (c.mono)
                GetTextFrameBox(x, y, right, bottom, c.code, 4, 1, framed);
            else
                GetTextBoxRect(x, y, right, bottom, std::uint8_t(c.code), 4, 1, framed);
            // x and y are compared too: these two functions leave the corner in place, framed or
            // not.
            EXPECT_EQ(std::tuple(x, y, right, bottom),
                      std::tuple(1, 1, (framed ? c.framed : c.unframed).first, (framed ? c.framed : c.unframed).second))
                << "framed " << framed;
        }
    }
}

TEST_F(TextFieldExtentTest, FramedTextMovesInsideTheFrameAndRowsStack)
{
    struct Case
    {
        int code, columns, rows;
        bool framed;
        std::tuple<int, int, int, int> rect;
    };
    // In the second case the corner moves to 15, 26; two 8-pixel columns then give 15 + 16 = 31
    // and one row 26 + 16 - 1 = 41.
    const Case cases[] = {
        {0, 4, 1, true, {15, 25, 33, 29}},   // 5 x 5 moves down by 5 only
        {3, 2, 1, true, {15, 26, 31, 41}},   // other fonts by 6
        {5, 3, 2, false, {10, 20, 45, 51}},  // 12 x 16, two rows
        {2, 1, 3, false, {10, 20, 18, 43}},  // 8-high fonts end one pixel higher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // x and y are input and output at once, so each case sets them afresh.
        int x = 10, y = 20, right = 0, bottom = 0;
        GetTextBox(x, y, right, bottom, c.code, c.columns, c.rows, c.framed);
        EXPECT_EQ(std::tuple(x, y, right, bottom), c.rect);
    }
}

// The font codes the models give their font sizes name the same cells in their family's renderer.
TEST_F(TextFieldExtentTest, ModelFontCodesNameTheRenderersCells)
{
    struct Case
    {
        const char* model;
        std::unique_ptr<Terminal> (*create)();
        CellOf cell;
        int count;
    };
    const Case cases[] = {
        {"ZAV90_110", &CreateModel<ZAV90_110>, BaseCell, 6},
        {"ZAVJ700_100", &CreateModel<ZAVJ700_100>, ColorCell, 7},
        {"TARVIK70_410", &CreateModel<TARVIK70_410>, ColorCell, 7},
        {"ZAVJ300_100", &CreateModel<ZAVJ300_100>, MonoCell, 8},
        {"TARVIK30_410", &CreateModel<TARVIK30_410>, MonoCell, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const std::unique_ptr<Terminal> model = c.create();
        ASSERT_NE(model, nullptr);
        int found = 0;
        for (int code = 0; code < 8; ++code) {
            const std::string name = model->GetFontName(code);
            int w = 0, h = 0;
            if (std::sscanf(name.c_str(), "%dx%d", &w, &h) != 2)
                continue;
            ++found;
            EXPECT_EQ(model->GetFontIndex(FontSize(w, h, name)), code) << name;
            EXPECT_EQ(c.cell(code), std::pair(w, h)) << name;
        }
        // Without the count, a model whose names all failed to parse would pass with nothing
        // compared.
        EXPECT_EQ(found, c.count);
    }
}

} // namespace
