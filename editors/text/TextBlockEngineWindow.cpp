// The text block engine's window of cells: its size, scrolling, scroll bars and painting.
#include "editors/text/TextBlockEngine.h"

#include "editors/text/TextBlockEngineParts.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/TTextBlockRules.h"
#include "uikit/FrameworkHost.h"

#include <algorithm>

using namespace TextBlockEngineParts;

// ---- Window and scrolling ----

void TextBlockEngine::SetVisibleSize(int rows, int cols)
{
    m_visibleRows = std::max(rows, 0);
    m_visibleCols = std::max(cols, 0);
    // The caret's cell comes first, since showing it may move the window. The bars follow even if
    // it stays, as the room to scroll depends on the size.
    EnsureVisible(m_caretRow, m_caretCol);
    UpdateHScrollBar();
    UpdateVScrollBar();
    RepaintAll();
}

int TextBlockEngine::GetBlockWidthForScroll() const
{
    // A block with no fixed width is scrolled as if it were kScrollWidthFreeRows wide.
    return BlockWidth() > 0 ? BlockWidth() : kScrollWidthFreeRows;
}

// Works out the window position that shows the cell; ScrollTo does the move. With 10 visible rows
// and the top at 0, row 9 leaves the top alone and row 12 moves it to 3.
void TextBlockEngine::EnsureVisible(int row, int col)
{
    int top = m_topRow;
    int left = m_leftCol;
    // A window of no cells (before the view has its size) keeps its first cell.
    if (m_visibleRows > 0 && row >= top + m_visibleRows - 1)
        top = row - m_visibleRows + 1;
    if (row < top)
        top = row;
    top = std::max(top, 0);
    if (m_visibleCols > 0 && col >= left + m_visibleCols - 1)
        left = col - m_visibleCols + 1;
    if (col < left)
        left = col;
    const int rowWidth = RowWidthForWindow();
    // A nonzero row width that fits in the window starts at column 0. Otherwise one column past
    // the block's width can still be shown: a width of 80 with 30 visible columns lets the left
    // column reach 51.
    if (left < 0)
        left = 0;
    else if (rowWidth != 0 && rowWidth < m_visibleCols - 1)
        left = 0;
    else
        left = std::max(std::min(left, GetBlockWidthForScroll() + 1 - m_visibleCols), 0);
    ScrollTo(top, left);
}

void TextBlockEngine::ScrollTo(int top, int left)
{
    // An unchanged position needs no repaint, but the caret may have moved within the window.
    if (top == m_topRow && left == m_leftCol) {
        View().PlaceCaret(m_caretRow, m_caretCol);
        return;
    }
    View().HideCaret();
    if (m_block)
        m_block->SetSelectionReference(std::uint32_t(std::max(top, 0)), std::uint32_t(std::max(left, 0)));
    const bool topChanged = top != m_topRow;
    const bool leftChanged = left != m_leftCol;
    // Both fields are set before the bars are updated, because the bar methods and RepaintAll read
    // them.
    m_topRow = top;
    m_leftCol = left;
    if (topChanged)
        UpdateVScrollBar();
    if (leftChanged)
        UpdateHScrollBar();
    RepaintAll();
    View().UpdateWindow();
    View().ShowCaret();
    View().PlaceCaret(m_caretRow, m_caretCol);
}

void TextBlockEngine::ScrollUp(int n)
{
    if (m_topRow > 0)
        ScrollTo(std::max(m_topRow - std::max(n, 1), 0), m_leftCol);
}

void TextBlockEngine::ScrollLeft(int n)
{
    if (m_leftCol > 0)
        ScrollTo(m_topRow, std::max(m_leftCol - std::max(n, 1), 0));
}

void TextBlockEngine::ScrollRight(int n)
{
    // The step is cut to the room left: with a width of 80, 30 visible columns and the left column
    // at 45 the room is 6, so a step of 10 ends at 51.
    if (const int room = GetRoomRight(); room > 0)
        ScrollTo(m_topRow, m_leftCol + std::min(std::max(n, 1), room));
}

void TextBlockEngine::ScrollDown(int n)
{
    ScrollTo(m_topRow + std::max(n, 1), m_leftCol);
}

void TextBlockEngine::VScrollTo(int position)
{
    if (position < m_topRow)
        ScrollUp(m_topRow - position);
    else if (position > m_topRow)
        ScrollDown(position - m_topRow);
}

void TextBlockEngine::HScrollTo(int position)
{
    if (position < m_leftCol)
        ScrollLeft(m_leftCol - position);
    else if (position > m_leftCol)
        ScrollRight(position - m_leftCol);
}

int TextBlockEngine::GetRoomRight() const
{
    return std::max(GetBlockWidthForScroll() + 1 - m_visibleCols - m_leftCol, 0);
}

int TextBlockEngine::GetRoomBelow() const
{
    // Without objects there is no last row to measure from, and rules that do not scroll leave no
    // room.
    if (!m_block || m_block->Children().empty() || !Rules().IsScrollable())
        return 0;
    return std::max(LastObjectEndRow() + 1 - m_visibleRows - m_topRow, 0);
}

void TextBlockEngine::UpdateHScrollBar()
{
    // A window already scrolled needs its bar even with no room left, as the way back.
    const bool needed = m_leftCol > 0 || GetRoomRight() > 0;
    // Inside a scroll message the bar is neither shown nor hidden; the pending flag leaves that to
    // RepeatPendingScrollBars. Range and position are still set below.
    if (m_hScrollNesting == 0) {
        View().ShowScrollBar(true, needed);
        m_hScrollPending = false;
    } else {
        m_hScrollPending = true;
    }
    if (needed)
        View().SetScrollBar(true, std::max(GetBlockWidthForScroll() - m_visibleCols, 1), m_leftCol);
}

void TextBlockEngine::UpdateVScrollBar()
{
    const bool needed = m_topRow > 0 || GetRoomBelow() > 0;
    if (m_vScrollNesting == 0) {
        View().ShowScrollBar(false, needed);
        m_vScrollPending = false;
    } else {
        m_vScrollPending = true;
    }
    if (needed)
        View().SetScrollBar(false, std::max(LastObjectEndRow() + 1 - m_visibleRows, 1), m_topRow);
}

void TextBlockEngine::BeginScrollMessage(bool horizontal)
{
    ++(horizontal ? m_hScrollNesting : m_vScrollNesting);
}

void TextBlockEngine::EndScrollMessage(bool horizontal)
{
    int& nesting = horizontal ? m_hScrollNesting : m_vScrollNesting;
    // Held at 0, because a negative count would not equal 0 and would keep the bar pending.
    nesting = std::max(nesting - 1, 0);
}

void TextBlockEngine::RepeatPendingScrollBars()
{
    if (m_hScrollPending && m_hScrollNesting == 0)
        UpdateHScrollBar();
    if (m_vScrollPending && m_vScrollNesting == 0)
        UpdateVScrollBar();
}

// ---- Painting ----

void TextBlockEngine::PaintCells(int firstRow, int firstCol, int lastRow, int lastCol, bool now)
{
    if (firstCol == m_leftCol && m_leftCol != 0)
        firstCol = m_leftCol - 1;  // the partly shown cell at the window's left edge
    // Painting at once fails without a block or a drawing sink; the cells are then invalidated
    // instead.
    if (!now || !PaintRange(firstRow, firstCol, lastRow, lastCol))
        View().InvalidateCells(firstRow, firstCol, lastRow, lastCol);
}

void TextBlockEngine::RepaintAll()
{
    View().InvalidateCells(m_topRow, m_leftCol - 1, m_topRow + m_visibleRows, m_leftCol + m_visibleCols);
}

void TextBlockEngine::RepaintFromRow(int row, bool now)
{
    const int last = BlockWidth() > 0 ? BlockWidth() - 1 : m_leftCol + m_visibleCols;
    const int lastRow = m_topRow + m_visibleRows;
    if (row <= lastRow)
        PaintCells(std::max(row, m_topRow), m_leftCol, lastRow, last, now);
}

void TextBlockEngine::RepaintRowFrom(int row, int col, bool now)
{
    const int last = BlockWidth() > 0 ? BlockWidth() - 1 : m_leftCol + m_visibleCols;
    PaintCells(row, std::max(col, m_leftCol), row, last, now);
}

void TextBlockEngine::ShiftRowCells(int row, int firstCol, int lastCol, int n)
{
    if (n == 0 || firstCol > lastCol)
        return;
    // The shown cells move first, then only the uncovered ones are painted. For columns 3 to 10, a
    // shift of 2 repaints 3 and 4, and a shift of -2 repaints 9 and 10.
    View().ShiftCells(row, firstCol, row, lastCol, 0, n);
    // The cells uncovered by the move: at its left end for a move to the right, else at the right.
    if (n > 0)
        PaintCells(row, firstCol, row, std::min(firstCol + n - 1, lastCol), true);
    else
        PaintCells(row, std::max(lastCol + n + 1, firstCol), row, lastCol, true);
}

void TextBlockEngine::ShiftRowsCells(int firstRow, int firstCol, int lastRow, int lastCol, int rows, int cols)
{
    if (firstRow > lastRow || firstCol > lastCol)
        return;
    View().ShiftCells(firstRow, firstCol, lastRow, lastCol, rows, cols);
    // For rows 4 to 9, a move by 2 repaints rows 4 and 5, and a move by -2 repaints 8 and 9.
    if (rows > 0)
        PaintCells(firstRow, firstCol, std::min(firstRow + rows - 1, lastRow), lastCol, true);
    else if (rows < 0)
        PaintCells(std::max(lastRow + rows + 1, firstRow), firstCol, lastRow, lastCol, true);
}

// Draws the objects in the range and clears the gaps between them in one pass; row and col mark
// the first cell not yet dealt with. False means that nothing was drawn, for want of a block or a
// sink.
bool TextBlockEngine::PaintRange(int r1, int c1, int r2, int c2)
{
    TextCellSink* sink = m_block ? View().BeginCellDrawing() : nullptr;
    if (!sink)
        return false;
    // Captures by reference, so EndCellDrawing gets the range as clamped below. It must run on
    // every return once there is a sink, the empty range included.
    const auto finish = [&] { View().EndCellDrawing(r1, c1, r2, c2); };
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    if (BlockWidth() > 0)
        c2 = std::min(c2, BlockWidth() - 1);
    if (c2 < c1 || r2 < r1) {
        finish();
        return true;
    }
    View().ToggleScreenMarks();
    View().HideCaret();
    TxCell selStart, selEnd;
    GetSelection(selStart, selEnd);
    const bool notify = IsReferenceViewOpen();
    int row = r1, col = c1;
    // Clears from the current cell up to the target, which is left out. With columns 0 to 9, going
    // from row 1 column 6 to row 3 column 2 clears 6 to 9, then all of row 2, then 0 and 1.
    const auto blanks = [&](int toRow, int toCol) {
        for (; row < toRow && row <= r2; ++row, col = c1)
            if (col <= c2)
                sink->ClearTextBlockCells(row, col, c2);
        if (row == toRow && row <= r2 && col < toCol && col <= c2)
            sink->ClearTextBlockCells(row, col, std::min(toCol - 1, c2));
    };
    DTxObject* object = m_block->FindAtOrAfter(std::uint32_t(r1), std::uint32_t(c1));
    DContainer::Position position = m_block->GetFoundPosition();
    for (; object && !object->StartsAfter(std::uint32_t(r2), std::uint32_t(c2));
         object = static_cast<DTxObject*>(m_block->GetNext(position))) {
        blanks(int(object->GetRow()), int(object->GetCol()));
        if (object->IsStaticText()) {
            // Static text is judged by its first cell alone, a dynamic object by overlap. The
            // selection's end is exclusive there, so an object starting at it is not selected.
            const int selected = m_selectionShown && IsInRange(int(object->GetRow()), int(object->GetCol()),
                                                               selStart, selEnd);
            object->PaintInRange(*sink, row, c1, r2, c2, selected);
        } else if (!object->IsEndOfBlock()) {
            const bool selected = m_selectionShown && !object->EndsBefore(selStart.row, selStart.col) &&
                                  !(object->GetCell() >= selEnd);
            object->PaintInRange(*sink, r1, c1, r2, c2, selected ? 1 : 0);
            if (notify)
                Host().UpdateActiveDocumentViews(nullptr, kHintChanged, object);
        }
        const TxCell end = object->IsEndOfBlock() ? object->GetCell() : object->GetEnd();
        // An object that ends before the current cell must not pull it back, or cells already
        // drawn would be cleared.
        if (int(end.row) > row || (int(end.row) == row && int(end.col) > col))
            row = int(end.row), col = int(end.col);
        col = std::max(col, c1);
    }
    // Row r2 + 1 lies past the range, so this clears whatever is left down to r2.
    blanks(r2 + 1, c1);
    View().ToggleScreenMarks();
    View().ShowCaret();
    finish();
    return true;
}
