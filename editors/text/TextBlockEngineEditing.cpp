// The text block engine's editing: typing, deletion and the dynamic objects with their property sheets.
#include "editors/text/TextBlockEngine.h"

#include "core/ObjectTypeTable.h"
#include "core/PropertySheets.h"
#include "editors/BlockGrowthQuestion.h"
#include "editors/text/TextBlockEngineParts.h"
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/TTextBlockRules.h"
#include "model/TextBlockTyping.h"
#include "platform/UserInteraction.h"
#include "project/GrowthConfirmations.h"
#include "uikit/FrameworkHost.h"

#include <algorithm>

using namespace TextBlockEngineParts;

namespace {

// Typing into the block for a scope: the letter as typed goes into the language typed in, while
// the layout moves the 8-bit character in its place.
class LetterTyping
{
public:
    // BeginTyping comes first so that GetTyping can have a typing to answer with. When it still
    // answers null, the letter is dropped and only the 8-bit character reaches the block.
    LetterTyping(DTextBlock& block, std::optional<char16_t> letter, char character) : m_block(block)
    {
        m_block.BeginTyping();
        if (TextBlockTyping* typing = m_block.GetTyping())
            typing->SetTypedLetter(letter, character);
    }
    ~LetterTyping()
    {
        // The typing is asked for again rather than remembered, as it may have ended within the
        // scope. Clearing the letter keeps it from being paired with a character inserted later.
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
    // Hiding and showing are tied to the scope so that the early returns of the callers still
    // bring the caret back.
    explicit HiddenCaret(TextEngineHost& host) : m_host(host) { m_host.HideCaret(); }
    ~HiddenCaret() { m_host.ShowCaret(); }
    HiddenCaret(const HiddenCaret&) = delete;
    HiddenCaret& operator=(const HiddenCaret&) = delete;

private:
    TextEngineHost& m_host;
};

} // namespace

// ---- Typing ----

std::uint32_t TextBlockEngine::GrowthForOverwrite(char character)
{
    // Works out how many bytes overwriting the caret's cell would add, for the question asked
    // before the block changes. It measures scratch objects and leaves the block's own untouched.
    const std::uint32_t row = std::uint32_t(m_caretRow);
    const std::uint32_t col = std::uint32_t(m_caretCol);
    DTxObject* object = m_block->GetObjectAt(row, col);
    const ScopedTextMeasure measure;
    const DTxStaticChar typed(character);
    if (!object)
        return typed.GetSize();
    // One character replaces another, so only the difference counts. It is taken in signed 64 bits
    // because an unsigned difference would wrap to a huge growth when the new character is the
    // smaller one.
    if (object->IsStaticChar()) {
        const std::int64_t growth = std::int64_t(typed.GetSize()) - std::int64_t(object->GetSize());
        return growth > 0 ? std::uint32_t(growth) : 0;
    }
    if (auto* string = dynamic_cast<DTxStaticString*>(object)) {
        // A cell that maps to no character of the string, or to the place just past its last one,
        // gets a new character, so the full size of one is counted.
        std::size_t index = 0;
        if (!string->PositionToIndex(row, col, index) || index >= string->GetTextString().size())
            return typed.GetSize();
        // The overwriting is tried on a copy of the string, which is then measured against the
        // original: 40 bytes becoming 42 gives a growth of 2, and 40 becoming 38 gives 0.
        DTxStaticString changed(string->GetTextString(), string->GetRow(), string->GetCol());
        changed.OverwriteChar(index, character);
        changed.RecalcSize();
        const std::int64_t growth = std::int64_t(changed.GetSize()) - std::int64_t(string->GetSize());
        return growth > 0 ? std::uint32_t(growth) : 0;
    }
    // For other kinds of object no growth is reported, and TypeChar then goes on without asking.
    return 0;
}

// Checks the limits, then either inserts or overwrites at the caret, repaints what moved and
// finally moves the caret. Each refusal returns before the caret is moved to a new cell.
void TextBlockEngine::TypeChar(char character, std::optional<char16_t> letter)
{
    if (!m_block)
        return;
    const int row = m_caretRow;
    const int col = m_caretCol;
    // Taken before the change, because the repainting at the end compares it with the row typed
    // in.
    const int oldEndRow = LastObjectEndRow();
    const TxCell end = BlockEnd();
    const bool unicode = DTextBlock::IsUnicodeProject();
    const bool freeRows = BlockWidth() == 0;
    const std::uint32_t charSize = [character] {
        const ScopedTextMeasure measure;
        return DTxStaticChar(character).GetSize();
    }();
    const int lastRow = GetLastCaretRow();
    // A block that already reaches its last row and column takes no more typing. With a selection
    // the test is skipped, since the selection's cells are given up first.
    if (!m_selectionShown &&
        (int(end.row) > lastRow || (int(end.row) == lastRow && end.col == Rules().GetMaxColumns())))
        return;
    if (RowBeyondLimit(row))
        return;
    const bool selectionShown = m_selectionShown;
    // Overwriting needs an object at or after the caret. With none there, or with a selection to
    // replace, the character is inserted even in overwrite mode.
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
            // The growth is the filling needed to reach the cell plus the character: 30 bytes of
            // filling and 10 for the character ask for 40. Asked before the selection is removed,
            // so a refusal leaves the selected text as it was.
            if (!ConfirmBlockGrowth(m_block->EstimateFillSize(cell.row, cell.col) + charSize))
                return;
            if (selectionShown) {
                RemoveSelection(true);
                // RemoveSelection has put the caret on the selection's start, so the cell read
                // earlier may no longer be the place to insert.
                cell = Cell(m_caretRow, m_caretCol);
            }
            // In a Unicode project a line end is not inserted as a character; the objects from the
            // cell on move down one row instead.
            if (character == kLineEnd && unicode) {
                m_block->ShiftObjects(cell.row, cell.col, 1, 0);
                caretAfter = cell;
            } else {
                // InsertChar advances the position it is given, so it works on a copy: the
                // original cell is still needed for painting, the advanced one for the caret.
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
                    // The visible rest of the row is shifted as pixels and only the cell uncovered
                    // is drawn, which spares repainting the row.
                    ShiftRowCells(r, c, m_leftCol + m_visibleCols, 1);
                    PaintCells(r, c, r, c, true);
                }
            } else {
                // In the last column nothing stands to the right to shift: with a width of 80,
                // column 79 fails the test. The rows below are repainted because text pushed past
                // the width continues there.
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
            // Overwriting with Enter in a Unicode project writes a blank, while the tests below
            // still look at the character typed and so treat it as a line end.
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
            // Typing below the last object also changes the rows between: with the last object on
            // row 4 and the character on row 7, rows 4 to 7 are marked.
            if (int(cell.row) > oldEndRow)
                InvalidateRows(oldEndRow, int(cell.row));
        }
        if (selectionShown)
            RepaintAll();
        UpdateVScrollBar();
    }
    // Runs after the scope above has ended, so the letter is cleared and the caret shown again
    // before it moves.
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
        // The end-of-block object is not something the user deletes, so no deletion is announced
        // for it.
        if (object && object->IsEndOfBlock())
            object = nullptr;
        // Sent before DeleteChar, while the object still exists for the receivers to look at.
        if (object)
            NotifyObject(object, kHintDeleting);
        int row = m_caretRow, col = m_caretCol;
        {
            HiddenCaret hidden(View());
            // A dynamic object goes as a whole, so the caret falls back to its first cell: for one
            // that starts in column 10, deleting from column 12 leaves the caret in column 10.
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
    // The block works out the preceding cell, since stepping back from the start of a row leads to
    // another row. The caret then moves as a typing caret, so the deletion carries on the typing
    // already begun.
    m_block->MovePosition(cell, -1);
    MoveTypingCaret(int(cell.row), int(cell.col), false);
    DeleteAtCaret();
}

// The cells a deletion or a copy of the selection takes: up to the end of the block; in rows of free
// length of 8-bit texts a row's line end only when its cell is selected (the selection ends past
// it, as the copy of a range takes it), so that Shift+End leaves it.
void TextBlockEngine::GetSelectionTaken(TxCell& start, TxCell& end) const
{
    GetSelection(start, end);
    const TxCell blockEnd = BlockEnd();
    // Clamping the end can leave it at or before the start when the selection lies wholly past the
    // text; RemoveSelection tests for that before it deletes a range.
    end = std::min(end, blockEnd);
    if (BlockWidth() == 0 && !DTextBlock::IsUnicodeProject()) {
        // If RowEnd gives 12, an end column of 13 includes the line end and becomes column 0 of
        // the next row, while an end column of 12 stays and keeps the line end.
        if (end.row < blockEnd.row && end.col > std::uint32_t(RowEnd(int(end.row))))
            end = {end.row + 1, 0};
        if (start.row < blockEnd.row && start.col > std::uint32_t(RowEnd(int(start.row))))
            start = {start.row + 1, 0};
    }
}

void TextBlockEngine::DeleteSelection()
{
    RemoveSelection(false);
}

void TextBlockEngine::RemoveSelection(bool typedOver)
{
    if (!m_block || !m_selectionShown)
        return;
    TxCell start, end;
    GetSelectionTaken(start, end);
    {
        HiddenCaret hidden(View());
        m_block->BeginTyping();
        // Typed over, the selection's fixed text changes in the language typed in only.
        const bool cleared = typedOver && m_block->ClearForTyping(start, end);
        // DeleteRange runs only when ClearForTyping did not do the work, and only for a range that
        // is not empty. The selection is cleared and the caret moved in either case.
        if (cleared || (start < end && m_block->DeleteRange(start.row, start.col, end.row, end.col)))
            MarkTextModified(nullptr);
        // The caret is set directly, not through MoveCaret, so scrolling it into view is left to
        // EnsureVisible below.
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
    // The insertion cell is kept apart from the caret, because both Apply and OK insert there
    // after the property sheet has been open.
    m_insertRow = m_caretRow;
    m_insertCol = m_caretCol;
    if (DynamicLimitReached(1) || RowBeyondLimit(m_insertRow) || !CanInsertAtCaret())
        return;
    std::unique_ptr<DBase> created = CreateObjectOfType(type);
    auto* object = dynamic_cast<DTxObject*>(created.get());
    if (!object)
        return;
    // Ownership passes to m_pendingObject only once the cast has succeeded; an object of another
    // kind is still destroyed by created.
    created.release();
    m_pendingObject.reset(object);
    object->SetEditor(this);
    m_savedLength = object->GetLength();
    m_insertedByApply = false;
    m_pendingInserted = nullptr;
    // While this is set, the first Apply makes ApplyObjectProperties put the object into the block
    // instead of only updating its length.
    m_newObjectPending = true;

    // Opened as the graphic editor opens a new object: marked new, Apply enabled.
    const bool accepted = EditNewObjectProperties(*object);
    m_newObjectPending = false;
    // Cancelling destroys the object only if no Apply has inserted it; after an Apply the block
    // owns it and it stays.
    if (!accepted && !m_insertedByApply) {
        DeletePending();
        return;
    }
    if (m_insertedByApply) {
        // The block holds the object already; the dialog's later changes are in place.
        m_pendingObject.reset();
        // Null when ObjectRemoved reported the inserted object gone while the sheet was open, in
        // which case there is nothing left to update.
        if (m_pendingInserted)
            AfterObjectLengthChange(*m_pendingInserted, m_savedLength);
        m_pendingInserted = nullptr;
        m_block->WarnTooManyRows();
        return;
    }
    // Reached when the sheet was accepted without an Apply having inserted the object, so the
    // insertion happens here.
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

// Answers 1 when the change was taken and 0 when it was refused. The first call for a new object
// inserts it; later calls only move what follows by the change in length.
int TextBlockEngine::ApplyObjectProperties(std::uint32_t oldLength, DTxObject& object)
{
    if (!m_block)
        return 0;
    if (m_newObjectPending && m_pendingObject) {
        // Cleared during the insertion, so a nested call goes straight to the length update and
        // does not insert again. The refusals below set it once more.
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
        // The object went in at its current length, so this becomes the old length; otherwise the
        // update below could shift the row for a difference already accounted for.
        oldLength = inserted->GetLength();
        m_block->WarnTooManyRows();
    }
    AfterObjectLengthChange(object, oldLength);
    return 1;
}

// The notification brings no old length, so the one saved at the last update or at the opening of
// the sheet is used.
void TextBlockEngine::ObjectChanged(DTxObject& object)
{
    ApplyObjectProperties(m_savedLength, object);
}

void TextBlockEngine::ObjectRemoved(const DTxObject& object)
{
    // Only the pointer is dropped, as the block owned the object; InsertDynamicObject would
    // otherwise use it after the sheet closes.
    if (&object == m_pendingInserted)
        m_pendingInserted = nullptr;
}

// The object's new length moves the rest of its row; the rows from its row down are repainted.
void TextBlockEngine::AfterObjectLengthChange(DTxObject& object, std::uint32_t oldLength)
{
    MarkTextModified(&object);
    UpdateVScrollBar();
    const std::uint32_t length = object.GetLength();
    // An object in column 10 growing from 5 to 8 cells moves what starts from column 11 on by 3;
    // shrinking back moves it by -3, hence the casts to int. An object that is not in this block
    // moves nothing.
    if (length != oldLength && object.GetParent() == m_block)
        m_block->ShiftObjects(object.GetRow(), object.GetCol() + 1, 0, int(length) - int(oldLength));
    RepaintFromRow(int(object.GetRow()), false);
    UpdateVScrollBar();
    // The next Apply measures from here, so repeated changes move the row only by what was added
    // since the last one.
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
    // The object is already in the block, so an Apply from its sheet must not take the path that
    // inserts a pending one.
    m_newObjectPending = false;
    if (!object->EditProperties(0))
        return;
    // Each Apply has updated m_savedLength, so closing with OK shifts the row only by what changed
    // after the last Apply.
    AfterObjectLengthChange(*object, m_savedLength);
}

void TextBlockEngine::RelayoutText()
{
    if (!m_block)
        return;
    const CommandChange change(*this);
    m_block->AdjustAllText(1);
    MarkTextModified(nullptr);
    // A new layout can move text in any row, so the whole window is repainted and the scroll bar
    // set again.
    RepaintAll();
    UpdateVScrollBar();
}

