/*
 * Drives the caret, the selection and the limits of a text block editor on top of the block model.
 * Keys and mouse end up in MoveCaret, which corrects the target cell, moves or extends the
 * selection, scrolls it into view and ends typing when the caret leaves the edited text. The
 * selection runs between an anchor and an end cell and is widened to whole dynamic objects for
 * repainting. Drawing goes through the host given to Bind, or a silent one when there is none.
 */
#include "editors/text/TextBlockEngine.h"

#include "core/StringTable.h"
#include "editors/BlockGrowthQuestion.h"
#include "editors/text/TextBlockEngineParts.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/TTextBlockRules.h"
#include "model/TextBlockTyping.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"

#include <algorithm>

using namespace TextBlockEngineParts;

namespace {

// A host that draws nothing: the engine works before a view binds and after it unbinds.
class NoHost : public TextEngineHost
{
public:
    TextCellSink* BeginCellDrawing() override { return nullptr; }
    void EndCellDrawing(int, int, int, int) override {}
    void InvalidateCells(int, int, int, int) override {}
    void ShiftCells(int, int, int, int, int, int) override {}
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
};

} // namespace

TextBlockEngine::TextBlockEngine() : m_project(::GetProject()) {}

TextBlockEngine::~TextBlockEngine()
{
    // Ends the typing and takes this engine off the block as its listener, so the block keeps no
    // pointer to a destroyed engine.
    Bind(nullptr, nullptr);
}

void TextBlockEngine::Bind(DTextBlock* block, TextEngineHost* host)
{
    // Typing is ended first, while m_block and m_host still name the old block and view. Binding
    // the same block to another host leaves the typing alone.
    if (m_block != block)
        EndTyping();
    if (m_block && m_block != block)
        m_block->SetListener(nullptr);
    m_block = block;
    m_host = host;
    if (m_block)
        m_block->SetListener(this);
}

TextEngineHost& TextBlockEngine::View() const
{
    static NoHost none;
    return m_host ? *m_host : none;
}

// ---- Block geometry ----

int TextBlockEngine::BlockWidth() const
{
    return m_block ? int(m_block->GetBlockWidth()) : 0;
}

TxCell TextBlockEngine::BlockEnd() const
{
    // An empty block ends at the default cell. Otherwise the last child decides, so the children
    // must be in reading order.
    if (!m_block || m_block->Children().empty())
        return {};
    return static_cast<const DTxObject&>(*m_block->Children().back()).GetEnd();
}

bool TextBlockEngine::IsAfterBlockEnd(int row, int col) const
{
    return Cell(row, col) > BlockEnd();
}

int TextBlockEngine::RowEnd(int row) const
{
    // A negative row is taken as row 0, since the block expects an unsigned one.
    return m_block ? int(m_block->GetRowLength(std::uint32_t(std::max(row, 0)))) : 0;
}

int TextBlockEngine::LastObjectEndRow() const
{
    return int(BlockEnd().row);
}

int TextBlockEngine::GetLastCaretRow() const
{
    return int(Rules().GetLastRow());
}

int TextBlockEngine::RowWidthForWindow() const
{
    // A block width of 0 means there is no fixed width; the column limit of the rules then stands
    // in.
    return BlockWidth() > 0 ? BlockWidth() : int(Rules().GetMaxColumns());
}

// ---- Caret ----

void TextBlockEngine::MoveCaret(int row, int col, bool extend)
{
    // A move to the present cell does nothing at all, not even clearing the selection; MouseDown
    // clears it beforehand for this reason.
    if (!m_block || (row == m_caretRow && col == m_caretCol))
        return;
    row = std::min(row, GetLastCaretRow());
    // An invalid cell is corrected: a negative column becomes 0, and a column at or past a fixed
    // width wraps, so row 3, column 80 in a block 80 wide becomes row 4, column 0. A negative row
    // with a column in range leaves the caret where it is.
    if (!m_block->IsValidPosition(row, col)) {
        const bool rowNegative = row < 0;
        row = std::max(row, 0);
        if (col < 0)
            col = 0;
        else if (BlockWidth() > 0 && col >= BlockWidth())
            ++row, col = 0;
        else if (rowNegative)
            return;
    }
    // This first call repaints the rows of the old selection. The second one, after the caret has
    // moved, puts the anchor on the new cell.
    if (!extend) {
        ClearSelection();
    } else if (IsAfterBlockEnd(row, col)) {
        // A selection cannot reach past the last object, so the caret is held at the block's end.
        const TxCell end = BlockEnd();
        row = int(end.row), col = int(end.col);
    } else if (BlockWidth() == 0 && !(row == m_anchorRow && col == m_anchorCol)) {
        // Without a fixed width, an extending caret goes at most one column past the row's end.
        // The anchor cell is exempt, so that the selection can be closed again from there.
        col = std::min(col, RowEnd(row) + 1);
    }
    m_caretRow = row;
    m_caretCol = col;
    if (!extend)
        ClearSelection();
    EnsureVisible(m_caretRow, m_caretCol);
    if (extend)
        ExtendSelection();
    m_block->SetCursorReference(std::uint32_t(m_caretRow), std::uint32_t(m_caretCol));
    // Leaving the text being typed ends the typing, unless typing itself moved the caret;
    // MoveTypingCaret sets the flag for that.
    if (!m_typingCaret && m_block->GetTyping() && !IsTypingAt(m_caretRow, m_caretCol))
        EndTyping();
}

void TextBlockEngine::MoveTypingCaret(int row, int col, bool extend)
{
    m_typingCaret = true;
    MoveCaret(row, col, extend);
    m_typingCaret = false;
}

bool TextBlockEngine::IsTypingAt(int row, int col) const
{
    // Both ends count, so a caret directly behind the last typed character is still in the text.
    // The block must be set.
    const TxCell cell = Cell(row, col);
    for (const auto& child : m_block->Children()) {
        const auto* text = dynamic_cast<const DTxStaticText*>(child.get());
        if (text && text->GetEdit() && text->GetCell() <= cell && cell <= text->GetEnd())
            return true;
    }
    return false;
}

void TextBlockEngine::EndTyping()
{
    if (!m_block || !m_block->GetTyping())
        return;
    m_block->EndTyping();
    RepaintAll();
}

void TextBlockEngine::CaretLeft()
{
    if (!m_block)
        return;
    TxCell cell = Cell(m_caretRow, m_caretCol);
    m_block->MovePosition(cell, -1);
    MoveCaret(int(cell.row), int(cell.col), View().IsShiftDown());
}

void TextBlockEngine::CaretRight()
{
    if (!m_block)
        return;
    TxCell cell = Cell(m_caretRow, m_caretCol);
    m_block->MovePosition(cell, 1);
    MoveCaret(int(cell.row), int(cell.col), View().IsShiftDown());
}

void TextBlockEngine::CaretUp()
{
    if (m_caretRow > 0)
        MoveCaret(m_caretRow - 1, m_caretCol, View().IsShiftDown());
}

void TextBlockEngine::CaretDown()
{
    if (m_caretRow < GetLastCaretRow())
        MoveCaret(m_caretRow + 1, m_caretCol, View().IsShiftDown());
}

void TextBlockEngine::PageUp()
{
    // Moves by the visible rows, but by at least one: with 20 visible, row 30 goes to 10 and row 5
    // to 0.
    MoveCaret(std::max(m_caretRow - std::max(m_visibleRows, 1), 0), m_caretCol, View().IsShiftDown());
}

void TextBlockEngine::PageDown()
{
    // Paging stops one row before the last caret row, and does nothing from there on; CaretDown
    // still reaches the last one.
    const int last = GetLastCaretRow() - 1;
    if (m_caretRow < last)
        MoveCaret(std::min(m_caretRow + std::max(m_visibleRows, 1), last), m_caretCol, View().IsShiftDown());
}

void TextBlockEngine::CaretHome()
{
    MoveCaret(m_caretRow, 0, View().IsShiftDown());
}

void TextBlockEngine::CaretEnd()
{
    int col = RowEnd(m_caretRow);
    // In a full row of a block 80 wide the caret stops at column 79, because MoveCaret would wrap
    // column 80 to the next row.
    if (BlockWidth() > 0)
        col = std::min(col, BlockWidth() - 1);
    MoveCaret(m_caretRow, col, View().IsShiftDown());
}

void TextBlockEngine::CaretToBlockStart()
{
    MoveCaret(0, 0, View().IsShiftDown());
}

void TextBlockEngine::CaretToBlockEnd()
{
    const TxCell end = BlockEnd();
    MoveCaret(int(end.row), int(end.col), View().IsShiftDown());
}

void TextBlockEngine::ToggleOverwrite()
{
    m_overwrite = !m_overwrite;
    View().RecreateCaret(m_overwrite);
    View().PlaceCaret(m_caretRow, m_caretCol);
}

// ---- Selection ----

bool TextBlockEngine::IsInRange(int row, int col, TxCell start, TxCell end)
{
    if (row < 0 || col < 0)
        return false;
    // The start belongs to the range and the end does not, so an empty selection contains no cell.
    const TxCell cell = Cell(row, col);
    return cell >= start && cell < end;
}

bool TextBlockEngine::IsInSelection(int row, int col) const
{
    TxCell start, end;
    GetSelection(start, end);
    return IsInRange(row, col, start, end);
}

void TextBlockEngine::GetSelection(TxCell& start, TxCell& end) const
{
    // The anchor may lie behind the end cell after selecting backwards; callers get the two in
    // reading order.
    start = Cell(m_anchorRow, m_anchorCol);
    end = Cell(m_selEndRow, m_selEndCol);
    if (end < start)
        std::swap(start, end);
}

void TextBlockEngine::GetSelectionSnapped(TxCell& start, TxCell& end) const
{
    GetSelection(start, end);
    if (!m_block)
        return;
    // A dynamic object is taken whole: if one covers columns 10 to 15, a selection from 12 to 13
    // becomes 10 to 15. An end for which IsAt holds does not pull the object in.
    if (const DTxObject* first = m_block->GetObjectAt(start.row, start.col); first && IsDynamic(*first))
        start = first->GetCell();
    if (const DTxObject* last = m_block->GetObjectAt(end.row, end.col); last && IsDynamic(*last) &&
                                                                        !last->IsAt(end.row, end.col))
        end = last->GetEnd();
}

void TextBlockEngine::InvalidateRows(int firstRow, int lastRow)
{
    if (lastRow < firstRow)
        std::swap(firstRow, lastRow);
    View().InvalidateCells(std::max(firstRow, 0), m_leftCol, lastRow, m_leftCol + m_visibleCols);
}

void TextBlockEngine::ClearSelection()
{
    // The rows are worked out before the anchor changes, as afterwards the old selection is no
    // longer known.
    if (m_selectionShown) {
        TxCell start, end;
        GetSelectionSnapped(start, end);
        InvalidateRows(int(start.row), int(end.row));
    }
    m_selectionShown = false;
    // The selection collapses onto the caret, or onto the block's end when the caret stands beyond
    // it. The next extension starts from there.
    int row = m_caretRow, col = m_caretCol;
    if (IsAfterBlockEnd(row, col)) {
        const TxCell end = BlockEnd();
        row = int(end.row), col = int(end.col);
    }
    m_anchorRow = m_selEndRow = row;
    m_anchorCol = m_selEndCol = col;
}

void TextBlockEngine::RepaintSelectionChange(TxCell oldStart, TxCell oldEnd, bool wasShown)
{
    TxCell start, end;
    GetSelectionSnapped(start, end);
    // A selection just shown or just hidden is repainted whole. Otherwise only the rows between an
    // old and a new edge are, with one row more on each side: a start moving from row 4 to 6
    // repaints rows 3 to 7.
    if (!wasShown) {
        InvalidateRows(int(start.row) - 1, int(end.row) + 1);
        return;
    }
    if (!m_selectionShown) {
        InvalidateRows(int(oldStart.row) - 1, int(oldEnd.row) + 1);
        return;
    }
    if (start != oldStart)
        InvalidateRows(int(std::min(start.row, oldStart.row)) - 1, int(std::max(start.row, oldStart.row)) + 1);
    if (end != oldEnd)
        InvalidateRows(int(std::min(end.row, oldEnd.row)) - 1, int(std::max(end.row, oldEnd.row)) + 1);
}

void TextBlockEngine::ExtendSelection()
{
    TxCell oldStart, oldEnd;
    GetSelectionSnapped(oldStart, oldEnd);
    const bool wasShown = m_selectionShown;
    // Coming back to the anchor leaves nothing selected.
    if (m_anchorRow == m_caretRow && m_anchorCol == m_caretCol) {
        ClearSelection();
        return;
    }
    m_selectionShown = true;
    int row = m_caretRow, col = m_caretCol;
    if (IsAfterBlockEnd(row, col)) {
        const TxCell end = BlockEnd();
        row = int(end.row), col = int(end.col);
    }
    m_selEndRow = row;
    m_selEndCol = col;
    RepaintSelectionChange(oldStart, oldEnd, wasShown);
}

// ---- Mouse ----

void TextBlockEngine::MouseDown(int row, int col)
{
    if (m_dragging)
        return;
    // Needed even though MoveCaret clears too, because a click on the present caret cell returns
    // from there early.
    ClearSelection();
    m_movedWhileDragging = false;
    m_dragging = true;
    MoveCaret(row, col, View().IsShiftDown());
}

void TextBlockEngine::MouseMove(int row, int col)
{
    m_movedWhileDragging = true;
    if (m_dragging)
        MoveCaret(row, col, true);
}

void TextBlockEngine::MouseUp(int row, int col)
{
    if (!m_dragging)
        return;
    // The final cell extends the selection once more. After a plain click the cell is unchanged,
    // so MoveCaret returns at once and nothing gets selected.
    MoveCaret(row, col, true);
    m_dragging = false;
    m_movedWhileDragging = false;
}

// ---- Change reporting ----

void TextBlockEngine::MarkTextModified(DBase* object)
{
    // Object, block and active document are marked in turn; the object may be null when the change
    // concerns the block alone.
    if (object)
        object->SetModified(true);
    if (m_block)
        m_block->SetModified(true);
    Host().SetActiveDocumentModified(true);
}

void TextBlockEngine::NotifyObject(const DTxObject* object, int hint)
{
    // Views are told only while a reference view is open. The cast is needed because the update
    // call takes a non-const object.
    if (!object || !IsReferenceViewOpen())
        return;
    Host().UpdateActiveDocumentViews(nullptr, hint, const_cast<DTxObject*>(object));
}

// ---- Limits ----

bool TextBlockEngine::DynamicLimitReached(std::size_t adding) const
{
    const Terminal* terminal = GetCurrentTerminal();
    const int limit = terminal ? terminal->GetCount12() : 0;
    // A limit of 0 or less means no limit. With a limit of 12 and 10 objects present, adding 2
    // passes and adding 3 shows the message.
    if (limit <= 0 || !m_block || m_block->CountDynamicObjects() + adding <= std::size_t(limit))
        return false;
    ShowMessage(LoadResString(kStringTooManyDynamicObjects), {}, MessageIcon::Stop);
    return true;
}

bool TextBlockEngine::RowBeyondLimit(int row) const
{
    const std::uint32_t limit = Rules().GetMaxRows();
    return BlockWidth() == 0 && limit != 0 && std::uint32_t(row) > limit;
}

bool TextBlockEngine::ConfirmBlockGrowth(std::uint32_t bytes)
{
    // The project is asked about first, and a refusal there ends it. Switching off the size
    // warnings skips only the question about the block.
    if (m_project && !ConfirmProjectGrowth(*m_project, bytes))
        return false;
    if (const DMain* main = GetMain(); main && main->disableSizeWarnings)
        return true;
    if (!m_block)
        return true;
    const std::uint64_t limit = Rules().GetMaxBlockSize();
    // Added in 64 bits, so that a large size plus the growth cannot wrap round and slip under the
    // limit.
    const std::uint64_t newSize = std::uint64_t(m_block->GetSize()) + bytes;
    if (newSize <= limit)
        return true;
    return AskBlockGrowth(bytes, newSize, limit, LoadResString(kStringMaximumTextBlockSize));
}

bool TextBlockEngine::CanInsertAtCaret()
{
    return m_block && m_block->CanInsertAt(std::uint32_t(m_caretRow), std::uint32_t(m_caretCol), false);
}
