/*
 * Draws named symbols and compares the screen with the bitmaps they come from. The names reach the
 * drawing code from three sides: a terminal's built-in table, a project's symbol library, and the
 * touch keys and graphic block objects that refer to them. A test first makes a terminal or
 * project current, then opens a TestDrawing, because DrawSymbol returns 0 without a drawing pass.
 * ExpectShown then checks the pixels against the source bitmap, using the scaling rule the test
 * hands it.
 */
#include "drawing/j700/J700Panels.h"
#include "model/DBlockContainer.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "model/SymbolBitmaps.h"
#include "raster/bitmap/DibToolkit.h"
#include "terminals/TDisplay.h"
#include "tests/drawing/GraphicProject.h"
#include "tests/raster/RasterTestSupport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <vector>

namespace {

// The last value is the transparent colour: the 16-colour tests expect the background wherever
// LAMP0 has a pixel of 9.
constexpr auto kColourSymbols = std::to_array<BuiltInSymbol>({{"LAMP0", 1, 9}, {"A_DOWN", 2, -1}});

// An 80 x 48 terminal whose colour count and built-in symbol table the test chooses, so the same
// table can be tried under different colour counts.
class SymbolTerminal : public DisplayTerminal
{
public:
    SymbolTerminal(int colours, std::span<const BuiltInSymbol> symbols)
        : DisplayTerminal(80, 48, colours, false), m_symbols(symbols)
    {
    }
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override { return m_symbols; }
    // Built-in symbols are looked up through the model's symbol adapter.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::Symbol ? "TOSymbol" : DisplayTerminal::GetAdapterVariant(kind);
    }

private:
    // A view, not a copy: the table has to outlive the terminal. kColourSymbols has static storage
    // and does.
    std::span<const BuiltInSymbol> m_symbols;
};

// Expects the w x h area at (x, y) to show the picture: the source pixel that (sx(i), sy(j)) picks,
// or the background where it has the transparent colour.
void ExpectShown(const ColorScreen& screen, int x, int y, int w, int h, std::span<const std::uint8_t> dib,
                 int transparent, const std::function<int(int)>& sx, const std::function<int(int)>& sy)
{
    // Wrong pixels are counted and reported once with the place, so a shifted picture gives one
    // failure instead of hundreds.
    int wrong = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // i and j are offsets from (x, y), and sx and sy turn them into source coordinates.
            // The caller thereby states the scaling it expects.
            const int pixel = GetDibPixel(dib, sx(i), sy(j));
            // Transparent pixels are compared with the background, which holds only where nothing
            // else was drawn before the symbol.
            const int expected = pixel == transparent ? screen.GetBackground() : pixel;
            wrong += screen.GetPixelValue(x + i, y + j) != expected;
        }
    EXPECT_EQ(wrong, 0) << "at " << x << "," << y;
}

// The mapping for a symbol drawn at its own size: offset 5 shows source pixel 5.
int Same(int v)
{
    return v;
}

class SymbolBitmapsTest : public CanvasTest
{
};

TEST_F(SymbolBitmapsTest, BuiltInSymbolDrawsAtItsOwnSizeAndStretched)
{
    // The terminal is declared before the scope object that makes it current. Locals are destroyed
    // in reverse order, so the scope ends while the terminal still exists.
    SymbolTerminal terminal(16, kColourSymbols);
    const ScopedCurrentTerminal current(&terminal);
    std::uint32_t width = 0, height = 0;
    EXPECT_TRUE(GetSymbolSize("LAMP0", width, height));
    EXPECT_EQ(std::tie(width, height), std::make_tuple(20u, 20u));
    ResourceBitmap* record = ResourceBitmap::Find("LAMP0");
    ASSERT_NE(record, nullptr);
    const PackedDib& dib = record->GetDib();
    // The placeholder: a frame on the mask colour's paper.
    EXPECT_NE(GetDibPixel(dib, 0, 0), 9);
    EXPECT_EQ(GetDibPixel(dib, 1, 1), 9);
    {
        TestDrawing drawing(80, 48);
        // A right and bottom of 0 ask for the symbol's own size. From (4, 2), 20 x 20 pixels end
        // at (23, 21), since the dirty rectangle includes both corners.
        EXPECT_EQ(DrawSymbol("LAMP0", 4, 2, 0, 0), 1);
        std::uint32_t left, top, right, bottom;
        drawing.screen.GetDirtyRect(left, top, right, bottom);
        EXPECT_EQ(std::tie(left, top, right, bottom), std::make_tuple(4u, 2u, 23u, 21u));
        ExpectShown(drawing.screen, 4, 2, 20, 20, dib, 9, Same, Same);
        // Drawing has to give back its use of the record; a count left above 0 would mean a load
        // without its release.
        EXPECT_EQ(record->GetUseCount(), 0);
    }
    {
        TestDrawing drawing(80, 48);
        DrawSymbol("LAMP0", 0, 0, 39, 29);
        // Corners are inclusive, so 0..39 by 0..29 is 40 x 30. Each source column shows twice,
        // while rows grow by one half: rows 0 and 1 show source row 0, row 2 shows 40 / 30 = 1,
        // and row 29 shows 580 / 30 = 19, the last one.
        ExpectShown(drawing.screen, 0, 0, 40, 30, dib, 9, [](int x) { return x / 2; },
                    [](int y) { return y * 20 / 30; });
    }
}

// A circular touch key puts its symbol's top-left corner on the ellipse's upper-left diagonal
// point, not at the rectangle's corner.
TEST_F(SymbolBitmapsTest, ACircularTouchKeyPlacesItsSymbolOnTheEllipse)
{
    SymbolTerminal terminal(16, kColourSymbols);
    const ScopedCurrentTerminal current(&terminal);
    int left = 0, top = 0, right = 59, bottom = 39;
    // left and top are changed in place. The 60 x 40 key has radii of about 30 and 20, and the
    // diagonal point lies about 0.293 of a radius in from each side: roughly 8.8 and 5.9, which
    // come out as 9 and 6.
    PlaceInButton(left, top, right, bottom, 20, 20, 0, kCircularButton);
    EXPECT_EQ(std::pair(left, top), std::pair(9, 6));
    // Draws the same key on a fresh screen with or without a symbol and returns the pixels row by
    // row, so that two results can be compared index by index.
    const auto pixelsWith = [](std::string_view symbol) {
        TestDrawing drawing(80, 48);
        DrawTouchKey_J700(0, 0, 59, 39, 2, kCircularButton, symbol, 0, {}, 1, 2, 4, 0, 0, 0);
        std::vector<int> pixels;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 80; ++x)
                pixels.push_back(drawing.screen.GetPixelValue(x, y));
        return pixels;
    };
    const std::vector<int> plain = pixelsWith({});
    const std::vector<int> withSymbol = pixelsWith("LAMP0");
    // The symbol's frame is what changes: exactly its 20 x 20 square at the placed corner.
    int changedLeft = 80, changedTop = 48, changedRight = -1, changedBottom = -1;
    // Index i is column i % 80 and row i / 80. The bounds start inverted, so the first differing
    // pixel sets all four; if nothing differed they would stay at 80, 48, -1, -1 and fail the
    // check below.
    for (int i = 0; i < 80 * 48; ++i)
        if (plain[std::size_t(i)] != withSymbol[std::size_t(i)]) {
            changedLeft = std::min(changedLeft, i % 80);
            changedTop = std::min(changedTop, i / 80);
            changedRight = std::max(changedRight, i % 80);
            changedBottom = std::max(changedBottom, i / 80);
        }
    // Both corners are inclusive: 9 + 20 - 1 = 28 and 6 + 20 - 1 = 25.
    EXPECT_EQ(std::tie(changedLeft, changedTop, changedRight, changedBottom), std::make_tuple(9, 6, 28, 25));
}

TEST_F(SymbolBitmapsTest, TwoColourDisplayLeavesColourZeroOut)
{
    {
        // The 16-colour terminal looks the symbol up first, so a picture wrongly kept from it
        // would turn up again under the two-colour terminal below.
        SymbolTerminal colour(16, kColourSymbols);
        const ScopedCurrentTerminal current(&colour);
        ASSERT_NE(ResourceBitmap::Find("LAMP0"), nullptr);
        EXPECT_EQ(ResourceBitmap::Find("LAMP0")->GetWidth(), 20u);
    }
    SymbolTerminal terminal(2, kColourSymbols);  // the same table: its own picture all the same
    const ScopedCurrentTerminal current(&terminal);
    ResourceBitmap* record = ResourceBitmap::Find("LAMP0");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->Load());
    // The DIB is fetched between Load and Release and held by value here, as it is still read
    // after the release.
    const PackedDib dib = record->GetDib();
    record->Release();
    int otherColours = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            otherColours += GetDibPixel(dib, x, y) > 1;
    EXPECT_EQ(otherColours, 0);
    // Both backgrounds: 0 maps to 1 on a two-colour display, other values to 0.
    for (const std::uint8_t background : {0, 5}) {
        TestDrawing drawing(80, 48, background);
        DrawSymbol("LAMP0", 10, 10, 0, 0);
        // Colour 0 is the transparent one here, not the 9 from the table, so source pixels of 0
        // must show the background.
        ExpectShown(drawing.screen, 10, 10, 20, 20, dib, 0, Same, Same);
    }
}

TEST_F(SymbolBitmapsTest, UnknownNamesAndPlacesOutsideDrawNothing)
{
    SymbolTerminal terminal(16, kColourSymbols);
    const ScopedCurrentTerminal current(&terminal);
    std::uint32_t width = 0, height = 0;
    // An unknown name still succeeds and gives 10 x 10, so the result does not tell whether the
    // symbol exists.
    EXPECT_TRUE(GetSymbolSize("NOSUCH", width, height));
    EXPECT_EQ(std::tie(width, height), std::make_tuple(10u, 10u));
    EXPECT_EQ(DrawSymbol("A_DOWN", 0, 0, 0, 0), 0);  // no drawing pass

    TestDrawing drawing(80, 48);
    // The result separates the cases: 0 for a name that is not found, 1 for a symbol that was
    // found, even when its place keeps it from being drawn.
    EXPECT_EQ(DrawSymbol("NOSUCH", 0, 0, 0, 0), 0);
    EXPECT_EQ(DrawSymbol("A_DOWN", 61, 0, 0, 0), 1);   // does not fit: released, not drawn
    EXPECT_EQ(DrawSymbol("A_DOWN", 0, 0, 80, 10), 1);  // one column too wide
    EXPECT_EQ(DrawSymbol("A_DOWN", 10, 10, 5, 20), 1); // an empty rectangle
    EXPECT_FALSE(drawing.screen.IsModified());
}

// A project of a model that scales symbols, its library holding the 6 x 4 symbol "PUMP".
class ProjectSymbolTest : public SymbolBitmapsTest
{
protected:
    void SetUp() override
    {
        SymbolBitmapsTest::SetUp();
        auto pump = GetSymbolContainer()->CreateSymbol();
        pump->m_name.SetText("PUMP");
        ASSERT_EQ(pump->CreateBlankBitmap(6, 4), 1);
        // Flipping the picture upside down would move (1, 1) to (1, 2), which is not set, so a
        // wrong row order shows up in the comparison.
        pump->SetPixel(1, 1, 1);
        pump->SetPixel(4, 2, 1);
        // Taken before the move, because the container owns the symbol afterwards and pump is
        // empty. m_pump is valid only while the container keeps the symbol.
        m_pump = pump.get();
        ASSERT_TRUE(GetSymbolContainer()->AddTail(std::move(pump)));
        const TDisplay* display = GetCurrentTerminal()->GetDisplay();
        // On a two-colour display colour 0 is left out; otherwise -1 stands for no transparent
        // colour.
        m_transparent = display->GetColorCount() == 2 ? 0 : -1;
        m_width = std::uint32_t(display->GetPixelWidth());
        m_height = std::uint32_t(display->GetPixelHeight());
    }

    GraphicProject m_project{"", ""};
    DSymbol* m_pump = nullptr;
    int m_transparent = -1;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

TEST_F(ProjectSymbolTest, LibraryBitmapsDrawOnlyWhenTheyPassTheCheck)
{
    TestDrawing drawing{m_width, m_height};
    EXPECT_EQ(DrawSymbol("PUMP", 0, 0, 0, 0), 1);
    ExpectShown(drawing.screen, 0, 0, 6, 4, m_pump->GetBitmap(), m_transparent, Same, Same);
    // A symbol kept in fewer colours draws its colour indexes all the same.
    ASSERT_EQ(m_pump->SetColorCountByNumber(2), 1);
    EXPECT_EQ(DrawSymbol("PUMP", 10, 0, 0, 0), 1);
    ExpectShown(drawing.screen, 10, 0, 6, 4, m_pump->GetBitmap(), m_transparent, Same, Same);

    std::vector<std::uint8_t> truncated = m_pump->GetBitmap();
    truncated.resize(truncated.size() - 4);
    // Two kinds of damage: 60 bytes of one repeated value, and the symbol's own bitmap with its
    // last four bytes cut off, so that the beginning is intact but the data ends early.
    const std::vector<std::vector<std::uint8_t>> bad = {std::vector<std::uint8_t>(60, 0x41), truncated};
    for (const auto& bytes : bad) {
        TestDrawing again{m_width, m_height};
        m_pump->SetBitmapBytes(bytes);
        // Both the natural and the stretched size are tried, as the check must hold for each. A
        // bad bitmap gives 0, like an unknown name.
        EXPECT_EQ(DrawSymbol("PUMP", 0, 0, 0, 0), 0);
        EXPECT_EQ(DrawSymbol("PUMP", 0, 0, 11, 7), 0);
        EXPECT_FALSE(again.screen.IsModified());
    }
}

TEST_F(ProjectSymbolTest, SymbolObjectsOfAGraphicBlockDrawTheirSymbols)
{
    auto* block = dynamic_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(1, true));
    ASSERT_NE(block, nullptr);
    auto fixed = std::make_unique<DGrStaticSymbol>(10, 10);
    fixed->m_symbol.SetText("PUMP");
    auto digital = std::make_unique<DGrDigSymbol>();
    digital->SetX(30);
    digital->SetY(10);
    digital->m_symbolOn.SetText("PUMP");  // shown while the off symbol has no name
    digital->SetStoredWidth(12);
    digital->SetStoredHeight(8);
    auto bitmap = std::make_unique<DGrStaticSymbol>(0, 30);
    bitmap->m_symbol.SetText("pump.bmp");
    bitmap->SetStoredWidth(40);
    bitmap->SetStoredHeight(12);
    // The block takes over the objects and the local pointers are empty from here on, which is why
    // the objects are fetched again through AppendChildrenTo before drawing.
    ASSERT_TRUE(block->AddTail(std::move(fixed)));
    ASSERT_TRUE(block->AddTail(std::move(digital)));
    ASSERT_TRUE(block->AddTail(std::move(bitmap)));

    TestDrawing drawing{m_width, m_height};
    std::vector<DGrObject*> objects;
    block->AppendChildrenTo(objects);
    for (DGrObject* object : objects)
        object->Draw();
    const auto& pump = m_pump->GetBitmap();
    ExpectShown(drawing.screen, 10, 10, 6, 4, pump, m_transparent, Same, Same);
    ExpectShown(drawing.screen, 30, 10, 12, 8, pump, m_transparent, [](int x) { return x / 2; },
                [](int y) { return y / 2; });
    // A dynamic bitmap's place: a raised box of its stored size, its name inside in upper case.
    EXPECT_NE(drawing.screen.GetPixelValue(0, 30), drawing.screen.GetBackground());
    // The corner opposite (0, 30): a stored size of 40 x 12 ends at 0 + 40 - 1 = 39 and 30 + 12 -
    // 1 = 41.
    EXPECT_NE(drawing.screen.GetPixelValue(39, 41), drawing.screen.GetBackground());
}

} // namespace
