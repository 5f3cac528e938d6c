/*
 * Lets a test run the text engine without a window: one type keeps drawn cells as short strings,
 * the other answers the engine's requests and records them in public fields. The host hands out
 * its own sink when drawing begins, so a test drives the engine, then reads cells through Row and
 * the rest from the fields. Nothing here resets between calls, so counts, shifts and cells add up
 * until the test clears them.
 */
#pragma once

#include "editors/text/TextBlockEngine.h"
#include "model/DTxObject.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The cells a view would show: characters by cell, "*" marking a selected one.
class GridSink : public TextCellSink
{
public:
    void DrawTextBlockChar(int row, int col, char character, int attribute) override
    {
        cells[{row, col}] = std::string(1, character) + (attribute ? "*" : "");
    }
    void DrawTextBlockRun(int row, int col, std::string_view characters) override
    {
        for (char c : characters)
            cells[{row, col++}] = std::string(1, c);
    }
    void ClearTextBlockCells(int row, int first, int last) override
    {
        for (int col = first; col <= last; ++col)
            cells[{row, col}].assign(1, '.');
    }
    // A cell that was never written gives "?", a cleared one ".". A selected cell gives two
    // characters, so A, a selected B and an untouched cell read "AB*?".
    std::string Row(int row, int first, int last) const
    {
        std::string text;
        for (int col = first; col <= last; ++col) {
            const auto found = cells.find({row, col});
            text += found == cells.end() ? "?" : found->second;
        }
        return text;
    }

    std::map<std::pair<int, int>, std::string> cells;
};

// The view: records what the engine asks of it and keeps the clipboard's bytes.
class RecordingTextHost : public TextEngineHost
{
public:
    TextCellSink* BeginCellDrawing() override { return canDraw ? &sink : nullptr; }
    void EndCellDrawing(int, int, int, int) override {}
    void InvalidateCells(int, int, int, int) override { ++invalidations; }
    void ShiftCells(int r1, int c1, int r2, int c2, int rows, int cols) override
    {
        shifts.push_back({r1, c1, r2, c2, rows, cols});
    }
    void UpdateWindow() override {}
    // A balance, not a count: it is back at 0 when each hide has had its show.
    void HideCaret() override { ++caretHidden; }
    void ShowCaret() override { --caretHidden; }
    void PlaceCaret(int, int) override {}
    void RecreateCaret(bool) override {}
    void ToggleScreenMarks() override {}
    void ShowScrollBar(bool horizontal, bool show) override { (horizontal ? hBar : vBar) = show; }
    void SetScrollBar(bool horizontal, int maximum, int position) override
    {
        (horizontal ? hRange : vRange) = {maximum, position};
    }
    bool IsShiftDown() const override { return shift; }
    QWidget* GetViewWidget() override { return nullptr; }
    // A refused put leaves the earlier clipboard bytes as they were.
    bool PutClipboardObjects(const std::string& bytes) override
    {
        if (clipboardTakes)
            clipboard = bytes;
        return clipboardTakes;
    }
    // An empty clipboard reports failure, yet the caller's string is still overwritten.
    bool GetClipboardObjects(std::string& bytes) override
    {
        bytes = clipboard;
        return !clipboard.empty();
    }

    GridSink sink;
    bool canDraw = true;
    bool shift = false;
    bool clipboardTakes = true;
    std::string clipboard;
    int invalidations = 0;
    int caretHidden = 0;
    bool hBar = false, vBar = false;
    std::pair<int, int> hRange, vRange;
    std::vector<std::vector<int>> shifts;
};
