// The text block editor on an 80 x 60 cell block of fixed text and dynamic fields, painted at zoom 2
// through the engine into an offscreen image of 8 x 16 cells. A keystroke in the middle of a row
// (the rest of the row moved by a pixel scroll, then the typed cell painted) is timed beside a
// repaint of the whole window and printed as their ratio (x_window) and in microseconds (key_us).
#include "core/ObjectTypeTable.h"
#include "drivers/DriverSelection.h"
#include "editors/text/TextBlockEngine.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWideModel = 125;  // TARVIK 90 V4.10: a 640 x 480 display
constexpr int kRows = 60;
constexpr int kColumns = 80;
constexpr int kZoom = 2;
// Zoomed cells are 16 x 32 pixels, so the whole image is 1280 x 1920.
constexpr int kCellWidth = 8 * kZoom;
constexpr int kCellHeight = 16 * kZoom;

// An offscreen view: each character is a cell of pixels made from its code, zoomed.
class ImageView : public TextEngineHost, public TextCellSink
{
public:
    // Indexed8 holds one byte per pixel, which lets the methods below use a column times
    // kCellWidth as a byte offset and move cells with memset and memmove.
    ImageView() : m_image(kColumns * kCellWidth, kRows * kCellHeight, QImage::Format_Indexed8) {}

    void DrawTextBlockChar(int row, int col, char character, int attribute) override
    {
        // The pixels are written through raw line pointers, so a cell outside the image has to be
        // dropped here.
        if (row < 0 || col < 0 || row >= kRows || col >= kColumns)
            return;
        for (int y = 0; y < kCellHeight; ++y) {
            std::uint8_t* line = m_image.scanLine(row * kCellHeight + y) + col * kCellWidth;
            // Each zoomed pixel column shows one bit of this value. For 'A' (0x41) with attribute
            // 0, the top lines have bits 0 and 6 set, so x 0, 1, 12 and 13 become 1; two lines
            // further down the value is 0x40 and only 12 and 13 remain.
            const int bits = std::uint8_t(character) ^ (y / kZoom) ^ attribute;
            for (int x = 0; x < kCellWidth; ++x)
                line[x] = std::uint8_t((bits >> (x / kZoom)) & 1);
        }
    }
    void DrawTextBlockRun(int row, int col, std::string_view characters) override
    {
        for (char c : characters)
            DrawTextBlockChar(row, col++, c, 0);
    }
    void ClearTextBlockCells(int row, int first, int last) override
    {
        if (row < 0 || row >= kRows)
            return;
        // Both ends are inclusive. A range wholly outside, such as 85 to 90, becomes 85 to 79, and
        // the loop condition then skips it before the negative count could turn into a huge size.
        first = std::max(first, 0), last = std::min(last, kColumns - 1);
        for (int y = 0; y < kCellHeight && first <= last; ++y)
            std::memset(m_image.scanLine(row * kCellHeight + y) + first * kCellWidth, 0,
                        std::size_t(last - first + 1) * kCellWidth);
    }

    // The view is host and sink in one, so the cells the engine draws land straight in the image.
    TextCellSink* BeginCellDrawing() override { return this; }
    void EndCellDrawing(int, int, int, int) override {}
    void InvalidateCells(int, int, int, int) override {}
    void ShiftCells(int firstRow, int firstCol, int lastRow, int lastCol, int rows, int cols) override
    {
        // Only the keystroke's move of one row's cells to the right is needed here.
        if (rows != 0 || cols <= 0 || firstRow != lastRow || firstRow >= kRows)
            return;
        lastCol = std::min(lastCol, kColumns - 1);
        // Cells pushed past the last column are lost: a shift of columns 10 to 79 by 1 moves 69
        // cells, 10 to 78, onto 11 to 79. The freed cell keeps its old pixels until it is painted.
        const int moved = lastCol - firstCol + 1 - cols;
        for (int y = 0; y < kCellHeight && moved > 0; ++y) {
            std::uint8_t* line = m_image.scanLine(firstRow * kCellHeight + y);
            // Source and target overlap, which memmove allows and memcpy does not.
            std::memmove(line + (firstCol + cols) * kCellWidth, line + firstCol * kCellWidth,
                         std::size_t(moved) * kCellWidth);
        }
    }
    void UpdateWindow() override {}
    void HideCaret() override {}
    void ShowCaret() override {}
    void PlaceCaret(int, int) override {}
    void RecreateCaret(bool) override {}
    void ToggleScreenMarks() override {}
    void ShowScrollBar(bool, bool) override {}
    void SetScrollBar(bool, int, int) override {}
    bool IsShiftDown() const override { return false; }
    QWidget* GetViewWidget() override { return nullptr; }
    bool PutClipboardObjects(const std::string&) override { return false; }
    bool GetClipboardObjects(std::string&) override { return false; }

private:
    QImage m_image;
};

void Fill(DTextBlock& block)
{
    const auto field = [](int positions) {
        std::unique_ptr<DBase> object = CreateObjectOfType(kTypeTxAnaNumeric);
        // The cast is unchecked and relies on this type being a DTxFieldObject. Ownership is
        // released here and taken up again by the pointer returned below.
        auto* numeric = static_cast<DTxFieldObject*>(object.release());
        numeric->SetNumber("Positions", positions);
        return std::unique_ptr<DTxObject>(numeric);
    };
    for (std::uint32_t row = 0; row < kRows; ++row) {
        // The five inserts share this cell and go on from where the one before ended, so their
        // order is the row's order from left to right.
        TxCell cell{row, 0};
        block.InsertString(cell, "Tank " + std::to_string(row) + " level ");
        block.InsertObjectAt(cell, field(8));
        block.InsertString(cell, " m3   pump ");
        block.InsertObjectAt(cell, field(4));
        // The block has free rows (width 0), so the line end closes each row. Row 30 holds 53
        // characters of text and 12 field positions, 65 columns in all.
        block.InsertString(cell, " state of the feed line   ok\r");
    }
}

void BM_TextBlockKeystrokeAgainstWindowRepaint(benchmark::State& state)
{
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("hmi-bench-text-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    {
        // This scope destroys the project, view and engine before the settings are flushed and the
        // folder is removed.
        DMain main;
        const DriverSelectionTexts driver = CreateTerminal(kWideModel)->GetDefaultDriver();
        // GetBlockContainer below takes no project, so a current one has to exist first.
        main.NewProjectFor(kWideModel, DriverSelection(driver.driverId, driver.protocol, driver.model));
        // The false asks for a text block, which the unchecked cast depends on.
        auto& block = static_cast<DTextBlock&>(*GetBlockContainer()->CreateBlock(20, false));
        block.SetBlockWidth(0);
        Fill(block);
        ImageView view;
        TextBlockEngine engine;
        engine.Bind(&block, &view);
        // The whole block is visible, so the caret at row 30 needs no scrolling.
        engine.SetVisibleSize(kRows, kColumns);
        Clock::duration key{}, window{};
        for (auto _ : state) {
            // Column 10 lies inside the word "level" of the first text, so most of the row has to
            // move.
            engine.MoveCaret(30, 10, false);
            const auto start = Clock::now();
            engine.TypeChar('x');
            // One reading ends the keystroke and starts the repaint, so no time falls between the
            // two.
            const auto typed = Clock::now();
            engine.PaintRange(0, 0, kRows - 1, kColumns - 1);
            const auto painted = Clock::now();
            state.PauseTiming();
            // Typing moved the caret on, so it goes back to delete the typed character. Without
            // this row 30 would grow by one in each iteration and pass column 80 after 15 of them.
            engine.MoveCaret(30, 10, false);
            engine.DeleteAtCaret();
            state.ResumeTiming();
            key += typed - start;
            window += painted - typed;
        }
        // Keystroke over repaint, so smaller is better: at the aim of 0.1 a repaint of 2 ms allows
        // a keystroke 200 microseconds.
        state.counters["x_window"] = std::chrono::duration<double>(key) / std::chrono::duration<double>(window);
        state.counters["aim_x_window"] = 0.1;
        state.counters["key_us"] = 1e6 * std::chrono::duration<double>(key).count() / double(state.iterations());
        // The engine lets go of the block and the view before the project that holds the block is
        // closed.
        engine.Bind(nullptr, nullptr);
        main.SetCurrentProject(nullptr);
    }
    // Settings still held in memory are written while their folder exists.
    Profile::Flush();
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_TextBlockKeystrokeAgainstWindowRepaint)->Unit(benchmark::kMicrosecond);
