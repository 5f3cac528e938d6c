#include "editors/text/TextBlockEngine.h"

#include "adapters/core/TOTextBlock.h"
#include "core/ObjectTypeTable.h"
#include "core/PropertySheets.h"
#include "core/StringTable.h"
#include "editors/BlockGrowthQuestion.h"
#include "editors/text/TextClipboardBlock.h"
#include "model/CopyModeGuard.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/TTextBlockRules.h"
#include "model/TextBlockTyping.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"

#include <QByteArray>

#include <algorithm>
#include <exception>

namespace {

enum : unsigned {
    kStringMaximumTextBlockSize = 34000,
    kStringTooManyDynamicObjects = 34001,
    kStringClipboardUnreadable = 34002,
};

enum : int { kHintDeleting = 18, kHintChanged = 19 };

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

const TTextBlockRules& Rules()
{
    const TTextBlockRules* rules = DTextBlock::GetTextBlockRules();
    return rules ? *rules : TTextBlockRules::Base();
}

TxCell Cell(int row, int col)
{
    return {std::uint32_t(std::max(row, 0)), std::uint32_t(std::max(col, 0))};
}

bool IsDynamic(const DTxObject& object)
{
    return !object.IsStaticText() && !object.IsEndOfBlock();
}

// Typing into the block for a scope: the letter as typed goes into the language typed in, while
// the layout moves the 8-bit character in its place.
class LetterTyping
{
public:
    LetterTyping(DTextBlock& block, std::optional<char16_t> letter, char character) : m_block(block)
    {
        m_block.BeginTyping();
        if (TextBlockTyping* typing = m_block.GetTyping())
            typing->SetTypedLetter(letter, character);
    }
    ~LetterTyping()
    {
        if (TextBlockTyping* typing = m_block.GetTyping())
            typing->SetTypedLetter(std::nullopt, 0);
    }
    LetterTyping(const LetterTyping&) = delete;
    LetterTyping& operator=(const LetterTyping&) = delete;

private:
    DTextBlock& m_block;
};

// Keeps the caret hidden for a scope.
class HiddenCaret
{
public:
    explicit HiddenCaret(TextEngineHost& host) : m_host(host) { m_host.HideCaret(); }
    ~HiddenCaret() { m_host.ShowCaret(); }
    HiddenCaret(const HiddenCaret&) = delete;
    HiddenCaret& operator=(const HiddenCaret&) = delete;

private:
    TextEngineHost& m_host;
};

} // namespace

// A command's change of the block: the typing before it ends first, and the text library takes
// the command's own change at once.
class TextBlockEngine::CommandChange
{
public:
    explicit CommandChange(TextBlockEngine& engine) : m_engine(engine)
    {
        m_engine.EndTyping();
        if (m_engine.m_block)
            m_engine.m_block->BeginTyping();
    }
    ~CommandChange() { m_engine.EndTyping(); }
    CommandChange(const CommandChange&) = delete;
    CommandChange& operator=(const CommandChange&) = delete;

private:
    TextBlockEngine& m_engine;
};

TextBlockEngine::TextBlockEngine() : m_project(::GetProject()) {}

TextBlockEngine::~TextBlockEngine()
{
    Bind(nullptr, nullptr);
}

void TextBlockEngine::Bind(DTextBlock* block, TextEngineHost* host)
{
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
    return BlockWidth() > 0 ? BlockWidth() : int(Rules().GetMaxColumns());
}

// ---- Caret ----

void TextBlockEngine::MoveCaret(int row, int col, bool extend)
{
    if (!m_block || (row == m_caretRow && col == m_caretCol))
        return;
    row = std::min(row, GetLastCaretRow());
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
    if (!extend) {
        ClearSelection();
    } else if (IsAfterBlockEnd(row, col)) {
        const TxCell end = BlockEnd();
        row = int(end.row), col = int(end.col);
    } else if (BlockWidth() == 0 && !(row == m_anchorRow && col == m_anchorCol)) {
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
    MoveCaret(std::max(m_caretRow - std::max(m_visibleRows, 1), 0), m_caretCol, View().IsShiftDown());
}

void TextBlockEngine::PageDown()
{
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
    if (m_selectionShown) {
        TxCell start, end;
        GetSelectionSnapped(start, end);
        InvalidateRows(int(start.row), int(end.row));
    }
    m_selectionShown = false;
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
    MoveCaret(row, col, true);
    m_dragging = false;
    m_movedWhileDragging = false;
}

// ---- Change reporting ----

void TextBlockEngine::MarkTextModified(DBase* object)
{
    if (object)
        object->SetModified(true);
    if (m_block)
        m_block->SetModified(true);
    Host().SetActiveDocumentModified(true);
}

void TextBlockEngine::NotifyObject(const DTxObject* object, int hint)
{
    if (!object || !IsReferenceViewOpen())
        return;
    Host().UpdateActiveDocumentViews(nullptr, hint, const_cast<DTxObject*>(object));
}

// ---- Limits ----

bool TextBlockEngine::DynamicLimitReached(std::size_t adding) const
{
    const Terminal* terminal = GetCurrentTerminal();
    const int limit = terminal ? terminal->GetCount12() : 0;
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
    if (m_project && !ConfirmProjectGrowth(*m_project, bytes))
        return false;
    if (const DMain* main = GetMain(); main && main->disableSizeWarnings)
        return true;
    if (!m_block)
        return true;
    const std::uint64_t limit = Rules().GetMaxBlockSize();
    const std::uint64_t newSize = std::uint64_t(m_block->GetSize()) + bytes;
    if (newSize <= limit)
        return true;
    return AskBlockGrowth(bytes, newSize, limit, LoadResString(kStringMaximumTextBlockSize));
}

bool TextBlockEngine::CanInsertAtCaret()
{
    return m_block && m_block->CanInsertAt(std::uint32_t(m_caretRow), std::uint32_t(m_caretCol), false);
}

// ---- Typing ----

std::uint32_t TextBlockEngine::GrowthForOverwrite(char character)
{
    const std::uint32_t row = std::uint32_t(m_caretRow);
    const std::uint32_t col = std::uint32_t(m_caretCol);
    DTxObject* object = m_block->GetObjectAt(row, col);
    const ScopedTextMeasure measure;
    const DTxStaticChar typed(character);
    if (!object)
        return typed.GetSize();
    if (object->IsStaticChar()) {
        const std::int64_t growth = std::int64_t(typed.GetSize()) - std::int64_t(object->GetSize());
        return growth > 0 ? std::uint32_t(growth) : 0;
    }
    if (auto* string = dynamic_cast<DTxStaticString*>(object)) {
        std::size_t index = 0;
        if (!string->PositionToIndex(row, col, index) || index >= string->GetTextString().size())
            return typed.GetSize();
        DTxStaticString changed(string->GetTextString(), string->GetRow(), string->GetCol());
        changed.OverwriteChar(index, character);
        changed.RecalcSize();
        const std::int64_t growth = std::int64_t(changed.GetSize()) - std::int64_t(string->GetSize());
        return growth > 0 ? std::uint32_t(growth) : 0;
    }
    return 0;
}

void TextBlockEngine::TypeChar(char character, std::optional<char16_t> letter)
{
    if (!m_block)
        return;
    const int row = m_caretRow;
    const int col = m_caretCol;
    const int oldEndRow = LastObjectEndRow();
    const TxCell end = BlockEnd();
    const bool unicode = DTextBlock::IsUnicodeProject();
    const bool freeRows = BlockWidth() == 0;
    const std::uint32_t charSize = [character] {
        const ScopedTextMeasure measure;
        return DTxStaticChar(character).GetSize();
    }();
    const int lastRow = GetLastCaretRow();
    if (!m_selectionShown &&
        (int(end.row) > lastRow || (int(end.row) == lastRow && end.col == Rules().GetMaxColumns())))
        return;
    if (RowBeyondLimit(row))
        return;
    const bool selectionShown = m_selectionShown;
    const bool overwrite = m_overwrite && !selectionShown &&
                           m_block->FindAtOrAfter(std::uint32_t(row), std::uint32_t(col)) != nullptr;
    TxCell cell = Cell(row, col);
    TxCell caretAfter;
    {
        HiddenCaret hidden(View());
        const LetterTyping typing(*m_block, letter, character);
        if (!overwrite) {
            if (!m_block->CanInsertAt(cell.row, cell.col, true))
                return;
            if (!ConfirmBlockGrowth(m_block->EstimateFillSize(cell.row, cell.col) + charSize))
                return;
            if (selectionShown) {
                DeleteSelection();
                cell = Cell(m_caretRow, m_caretCol);
            }
            if (character == kLineEnd && unicode) {
                m_block->ShiftObjects(cell.row, cell.col, 1, 0);
                caretAfter = cell;
            } else {
                TxCell next = cell;
                if (!m_block->InsertChar(next, character))
                    return;
                caretAfter = next;
            }
            MarkTextModified(nullptr);
            const int r = int(cell.row), c = int(cell.col);
            if (m_block->GetTyping()) {
                // A text typed in one language moves what follows by the cells it grew in all.
                RepaintRowFrom(r, 0, false);
                RepaintFromRow(r + 1, false);
            } else if (freeRows) {
                if (character == kLineEnd) {
                    ShiftRowsCells(r + 1, m_leftCol, m_topRow + m_visibleRows, m_leftCol + m_visibleCols, 1, 0);
                    RepaintRowFrom(r, 0, false);
                } else {
                    ShiftRowCells(r, c, m_leftCol + m_visibleCols, 1);
                    PaintCells(r, c, r, c, true);
                }
            } else {
                if (c < BlockWidth() - 1)
                    ShiftRowCells(r, c, BlockWidth() - 1, 1);
                PaintCells(r, c, r, c, true);
                RepaintFromRow(r + 1, false);
            }
            m_block->WarnTooManyRows();
        } else {
            if (!m_block->CanOverwriteAt(cell.row, cell.col, true))
                return;
            if (const std::uint32_t growth = GrowthForOverwrite(character); growth != 0 && !ConfirmBlockGrowth(growth))
                return;
            const char written = character == kLineEnd && unicode ? ' ' : character;
            TxCell next = cell;
            if (!m_block->TypeChar(next, written))
                return;
            caretAfter = next;
            MarkTextModified(nullptr);
            const int r = int(cell.row), c = int(cell.col);
            if (freeRows && character != kLineEnd) {
                RepaintRowFrom(r, c, false);
                RepaintFromRow(r + 1, false);
            } else if (freeRows) {
                ShiftRowsCells(r + 1, m_leftCol, m_topRow + m_visibleRows, m_leftCol + m_visibleCols, 1, 0);
                RepaintRowFrom(r, 0, false);
            } else {
                PaintCells(r, c, r, c, true);
            }
        }
        if (freeRows) {
            InvalidateRows(int(cell.row), int(cell.row));
            if (int(cell.row) > oldEndRow)
                InvalidateRows(oldEndRow, int(cell.row));
        }
        if (selectionShown)
            RepaintAll();
        UpdateVScrollBar();
    }
    MoveTypingCaret(int(caretAfter.row), int(caretAfter.col), false);
    View().PlaceCaret(m_caretRow, m_caretCol);
}

// ---- Deletion ----

void TextBlockEngine::DeleteAtCaret()
{
    if (!m_block)
        return;
    if (m_selectionShown) {
        DeleteSelection();
        RepaintAll();
    } else {
        const DTxObject* object = m_block->GetObjectAt(std::uint32_t(m_caretRow), std::uint32_t(m_caretCol));
        if (object && object->IsEndOfBlock())
            object = nullptr;
        if (object)
            NotifyObject(object, kHintDeleting);
        int row = m_caretRow, col = m_caretCol;
        {
            HiddenCaret hidden(View());
            if (object && IsDynamic(*object))
                row = int(object->GetRow()), col = int(object->GetCol());
            m_block->BeginTyping();
            if (m_block->DeleteChar(std::uint32_t(m_caretRow), std::uint32_t(m_caretCol)))
                MarkTextModified(nullptr);
            RepaintRowFrom(row, col, false);
            RepaintFromRow(row + 1, false);
        }
        MoveTypingCaret(row, col, false);
    }
    UpdateVScrollBar();
}

void TextBlockEngine::Backspace()
{
    if (m_caretRow == 0 && m_caretCol == 0)
        return;
    ClearSelection();
    TxCell cell = Cell(m_caretRow, m_caretCol);
    m_block->MovePosition(cell, -1);
    MoveTypingCaret(int(cell.row), int(cell.col), false);
    DeleteAtCaret();
}

void TextBlockEngine::DeleteSelection()
{
    if (!m_block || !m_selectionShown)
        return;
    TxCell start, end;
    GetSelection(start, end);
    const TxCell blockEnd = BlockEnd();
    end = std::min(end, blockEnd);
    if (BlockWidth() == 0 && !DTextBlock::IsUnicodeProject()) {
        if (end.row < blockEnd.row && end.col >= std::uint32_t(RowEnd(int(end.row))))
            end = {end.row + 1, 0};
        if (start.row < blockEnd.row && start.col >= std::uint32_t(RowEnd(int(start.row))) && start.col > 0)
            start = {start.row + 1, 0};
    }
    {
        HiddenCaret hidden(View());
        m_block->BeginTyping();
        if (start < end && m_block->DeleteRange(start.row, start.col, end.row, end.col))
            MarkTextModified(nullptr);
        m_caretRow = int(start.row);
        m_caretCol = int(start.col);
        ClearSelection();
    }
    EnsureVisible(m_caretRow, m_caretCol);
    m_block->SetCursorReference(start.row, start.col);
}

// ---- Dynamic objects ----

void TextBlockEngine::InsertDynamicObject(std::uint32_t type)
{
    if (!m_block)
        return;
    EndTyping();
    m_insertRow = m_caretRow;
    m_insertCol = m_caretCol;
    if (DynamicLimitReached(1) || RowBeyondLimit(m_insertRow) || !CanInsertAtCaret())
        return;
    std::unique_ptr<DBase> created = CreateObjectOfType(type);
    auto* object = dynamic_cast<DTxObject*>(created.get());
    if (!object)
        return;
    created.release();
    m_pendingObject.reset(object);
    object->SetEditor(this);
    m_savedLength = object->GetLength();
    m_insertedByApply = false;
    m_pendingInserted = nullptr;
    m_newObjectPending = true;

    // Opened as the graphic editor opens a new object: marked new, Apply enabled.
    const bool accepted = EditNewObjectProperties(*object);
    m_newObjectPending = false;
    if (!accepted && !m_insertedByApply) {
        DeletePending();
        return;
    }
    if (m_insertedByApply) {
        // The block holds the object already; the dialog's later changes are in place.
        m_pendingObject.reset();
        if (m_pendingInserted)
            AfterObjectLengthChange(*m_pendingInserted, m_savedLength);
        m_pendingInserted = nullptr;
        m_block->WarnTooManyRows();
        return;
    }
    object->SetCell(Cell(m_insertRow, m_insertCol));
    object->RecalcSize();
    if (!InsertPendingAt(*object))
        return;
    m_block->WarnTooManyRows();
}

void TextBlockEngine::DeletePending()
{
    m_pendingObject.reset();
    m_pendingInserted = nullptr;
    m_newObjectPending = false;
}

// Inserts the pending object at the insertion cell after the growth is agreed; the caret follows it.
bool TextBlockEngine::InsertPendingAt(DTxObject& object)
{
    const CommandChange change(*this);
    TxCell cell = Cell(m_insertRow, m_insertCol);
    const std::uint32_t growth = m_block->EstimateFillSize(cell.row, cell.col) + object.GetSize();
    if (!ConfirmBlockGrowth(growth)) {
        DeletePending();
        return false;
    }
    std::unique_ptr<DTxObject> owned = std::move(m_pendingObject);
    DTxObject* inserted = owned.get();
    if (!m_block->InsertObjectAt(cell, std::move(owned))) {
        DeletePending();
        m_block->WarnTooManyRows();
        return false;
    }
    inserted->SetEditor(this);
    MarkTextModified(inserted);
    UpdateVScrollBar();
    RepaintFromRow(m_insertRow, false);
    MoveCaret(int(cell.row), int(cell.col), false);
    m_pendingInserted = inserted;
    return true;
}

int TextBlockEngine::ApplyObjectProperties(std::uint32_t oldLength, DTxObject& object)
{
    if (!m_block)
        return 0;
    if (m_newObjectPending && m_pendingObject) {
        m_newObjectPending = false;
        object.SetCell(Cell(m_insertRow, m_insertCol));
        DTxObject& pending = *m_pendingObject;
        pending.SetCell(Cell(m_insertRow, m_insertCol));
        pending.RecalcSize();
        if (!m_block->CanInsertAt(std::uint32_t(m_insertRow), std::uint32_t(m_insertCol), false)) {
            m_newObjectPending = true;
            return 0;
        }
        // A refusal keeps the object pending: the sheet stays open and OK may try again.
        const std::uint32_t growth =
            m_block->EstimateFillSize(std::uint32_t(m_insertRow), std::uint32_t(m_insertCol)) + pending.GetSize();
        if (!ConfirmBlockGrowth(growth)) {
            m_newObjectPending = true;
            return 0;
        }
        TxCell cell = Cell(m_insertRow, m_insertCol);
        DTxObject* inserted = m_pendingObject.get();
        const CommandChange change(*this);
        if (!m_block->InsertObjectAt(cell, std::move(m_pendingObject))) {
            m_newObjectPending = true;
            return 0;
        }
        inserted->SetEditor(this);
        MarkTextModified(inserted);
        UpdateVScrollBar();
        RepaintFromRow(m_insertRow, false);
        MoveCaret(int(cell.row), int(cell.col), false);
        m_insertedByApply = true;
        m_pendingInserted = inserted;
        oldLength = inserted->GetLength();
        m_block->WarnTooManyRows();
    }
    AfterObjectLengthChange(object, oldLength);
    return 1;
}

void TextBlockEngine::ObjectChanged(DTxObject& object)
{
    ApplyObjectProperties(m_savedLength, object);
}

void TextBlockEngine::ObjectRemoved(const DTxObject& object)
{
    if (&object == m_pendingInserted)
        m_pendingInserted = nullptr;
}

// The object's new length moves the rest of its row; the rows from its row down are repainted.
void TextBlockEngine::AfterObjectLengthChange(DTxObject& object, std::uint32_t oldLength)
{
    MarkTextModified(&object);
    UpdateVScrollBar();
    const std::uint32_t length = object.GetLength();
    if (length != oldLength && object.GetParent() == m_block)
        m_block->ShiftObjects(object.GetRow(), object.GetCol() + 1, 0, int(length) - int(oldLength));
    RepaintFromRow(int(object.GetRow()), false);
    UpdateVScrollBar();
    m_savedLength = length;
}

void TextBlockEngine::EditObjectAt(int row, int col)
{
    if (!m_block || row < 0 || col < 0)
        return;
    EndTyping();
    DTxObject* object = m_block->GetObjectAt(std::uint32_t(row), std::uint32_t(col));
    if (!object || !IsDynamic(*object))
        return;
    object->SetEditor(this);
    m_savedLength = object->GetLength();
    m_newObjectPending = false;
    if (!object->EditProperties(0))
        return;
    AfterObjectLengthChange(*object, m_savedLength);
}

void TextBlockEngine::RelayoutText()
{
    if (!m_block)
        return;
    const CommandChange change(*this);
    m_block->AdjustAllText(1);
    MarkTextModified(nullptr);
    RepaintAll();
    UpdateVScrollBar();
}

// ---- Clipboard ----

std::unique_ptr<DTextBlock> TextBlockEngine::CopySelectionToBlock()
{
    if (!m_block || !m_selectionShown)
        return nullptr;
    TxCell start, end;
    GetSelection(start, end);
    const CommandChange change(*this);
    const CopyModeGuard shared(m_project ? m_project->GetLangTool() : nullptr);
    return m_block->CopyRange(start.row, start.col, end.row, end.col);
}

bool TextBlockEngine::Copy()
{
    std::unique_ptr<DTextBlock> copy = CopySelectionToBlock();
    if (!copy)
        return false;
    TextClipboardBlock clip(*copy);
    try {
        const QByteArray bytes = WriteProjectClipboardData(clip);
        return View().PutClipboardObjects(std::string(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception& error) {
        ShowErrorBox(error.what(), {});
        return false;
    }
}

bool TextBlockEngine::Cut()
{
    RepaintAll();
    if (!Copy())
        return false;
    const CommandChange change(*this);
    DeleteAtCaret();
    RepaintAll();
    return true;
}

bool TextBlockEngine::Paste()
{
    if (!m_block)
        return false;
    std::string bytes;
    if (!View().GetClipboardObjects(bytes))
        return false;
    // One change for the whole paste: an entry the clipboard's texts got that no text pasted took
    // goes when it ends, also when the clipboard cannot be read.
    const CommandChange change(*this);
    TextClipboardBlock source;
    bool read = false;
    try {
        read = ReadProjectClipboardData(QByteArray(bytes.data(), qsizetype(bytes.size())), source);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        ShowMessage(LoadResString(kStringClipboardUnreadable), {}, MessageIcon::Stop);
        return false;
    }
    source.PurgeUnsupported(true);
    InsertBlock(source);
    RepaintAll();
    UpdateVScrollBar();
    return true;
}

bool TextBlockEngine::PasteBlock(DTextBlock& source)
{
    const CommandChange change(*this);
    return InsertBlock(source);
}

bool TextBlockEngine::InsertBlock(DTextBlock& source)
{
    if (!m_block || DynamicLimitReached(source.CountDynamicObjects()))
        return false;
    std::uint32_t bare = 0;
    if (const auto* adapter = dynamic_cast<const TOTextBlock*>(DTextBlock::GetTextBlockRules()))
        bare = adapter->GetBlockMemorySize(nullptr);
    else
        bare = DTextBlock().GetSize();
    const std::uint32_t size = source.GetSize();
    if (!ConfirmBlockGrowth(size > bare ? size - bare : 0))
        return false;
    if (m_selectionShown)
        DeleteSelection();
    TxCell cell = Cell(m_caretRow, m_caretCol);
    const TxCell pasteCell = cell;
    // The objects pasted take the source's entries.
    const CopyModeGuard shared(m_project ? m_project->GetLangTool() : nullptr);
    if (m_block->PasteBlock(cell, source))
        MarkTextModified(nullptr);
    MoveCaret(int(pasteCell.row), int(pasteCell.col), false);
    m_block->WarnTooManyRows();
    return true;
}

bool TextBlockEngine::PasteText(std::u16string_view text, bool hashAllowed)
{
    if (!m_block)
        return false;
    text = text.substr(0, text.find(u'\0'));
    // Each letter as the terminal's 8-bit character, and as pasted for a 16-bit language.
    std::string converted;
    std::u16string letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t letter = text[i];
        if (letter == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        char c = Utf16ToOem(std::u16string_view(&letter, 1))[0];
        if ((c == '#' && !hashAllowed) || !DTextBlock::IsAllowedChar(c))
            c = '?', letter = u'?';
        converted += c;
        letters += letter;
    }
    if (converted.empty())
        return false;
    // The text is measured in an empty block of the same width before anything changes.
    constexpr std::size_t kChunk = 199;
    const auto insertRun = [&](DTextBlock& into, TxCell& cell, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += kChunk) {
            const std::size_t count = std::min(kChunk, to - at);
            if (!into.InsertString(cell, std::string_view(converted).substr(at, count),
                                   std::u16string_view(letters).substr(at, count)))
                return false;
        }
        return true;
    };
    const auto insert = [&](DTextBlock& into, TxCell cell) {
        if (!DTextBlock::IsUnicodeProject() || into.GetBlockWidth() > 0)
            return insertRun(into, cell, 0, converted.size());
        // Fixed text of a Unicode project keeps to one row: in rows of free length each line end
        // pasted moves what follows down a row, as Enter does, and each line after it starts a row.
        const auto lineEnds = std::count(converted.begin(), converted.end(), kLineEnd);
        if (lineEnds > 0)
            into.ShiftObjects(cell.row, cell.col, int(lineEnds), 0);
        std::size_t from = 0;
        for (std::size_t end = converted.find(kLineEnd); end != std::string::npos;
             end = converted.find(kLineEnd, from)) {
            if (!insertRun(into, cell, from, end))
                return false;
            cell = {cell.row + 1, 0};
            from = end + 1;
        }
        return insertRun(into, cell, from, converted.size());
    };
    const CommandChange change(*this);
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    {
        const ScopedTextMeasure outside;
        DTextBlock measure;
        measure.SetBlockWidth(m_block->GetBlockWidth());
        before = measure.GetSize();
        insert(measure, TxCell{});
        after = measure.GetSize();
    }
    if (!ConfirmBlockGrowth(after > before ? after - before : 0))
        return false;
    if (m_selectionShown)
        DeleteSelection();
    const TxCell cell = Cell(m_caretRow, m_caretCol);
    const bool inserted = insert(*m_block, cell);
    MarkTextModified(nullptr);
    MoveCaret(int(cell.row), int(cell.col), false);
    RepaintAll();
    UpdateVScrollBar();
    return inserted;
}

// ---- Window and scrolling ----

void TextBlockEngine::SetVisibleSize(int rows, int cols)
{
    m_visibleRows = std::max(rows, 0);
    m_visibleCols = std::max(cols, 0);
    EnsureVisible(m_caretRow, m_caretCol);
    UpdateHScrollBar();
    UpdateVScrollBar();
    RepaintAll();
}

int TextBlockEngine::GetBlockWidthForScroll() const
{
    return BlockWidth() > 0 ? BlockWidth() : kScrollWidthFreeRows;
}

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
    if (top == m_topRow && left == m_leftCol) {
        View().PlaceCaret(m_caretRow, m_caretCol);
        return;
    }
    View().HideCaret();
    if (m_block)
        m_block->SetSelectionReference(std::uint32_t(std::max(top, 0)), std::uint32_t(std::max(left, 0)));
    const bool topChanged = top != m_topRow;
    const bool leftChanged = left != m_leftCol;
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
    if (!m_block || m_block->Children().empty() || !Rules().IsScrollable())
        return 0;
    return std::max(LastObjectEndRow() + 1 - m_visibleRows - m_topRow, 0);
}

void TextBlockEngine::UpdateHScrollBar()
{
    const bool needed = m_leftCol > 0 || GetRoomRight() > 0;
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
    if (rows > 0)
        PaintCells(firstRow, firstCol, std::min(firstRow + rows - 1, lastRow), lastCol, true);
    else if (rows < 0)
        PaintCells(std::max(lastRow + rows + 1, firstRow), firstCol, lastRow, lastCol, true);
}

bool TextBlockEngine::PaintRange(int r1, int c1, int r2, int c2)
{
    TextCellSink* sink = m_block ? View().BeginCellDrawing() : nullptr;
    if (!sink)
        return false;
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
        if (int(end.row) > row || (int(end.row) == row && int(end.col) > col))
            row = int(end.row), col = int(end.col);
        col = std::max(col, c1);
    }
    blanks(r2 + 1, c1);
    View().ToggleScreenMarks();
    View().ShowCaret();
    finish();
    return true;
}
