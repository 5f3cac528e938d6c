// The layout of a text block: how its objects occupy character cells and move when text is typed,
// inserted or deleted, and what the block's rows and cells hold.
#include "model/DTextBlock.h"

#include "core/StringTable.h"
#include "model/DTextBlockParts.h"
#include "model/DTxStaticText.h"
#include "model/TTextBlockRules.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"

#include <algorithm>
#include <cstdio>

using namespace DTextBlockParts;

namespace {

// WarnTooManyRows shows both texts in one message, this one last.
constexpr unsigned kIdsDeleteRows = 9502;
constexpr unsigned kIdsTooManyRows = 17432;

// The index of a string's first character at or after a cell: a cell past a line end of the string,
// on a row its text leaves blank, is no character of it.
std::size_t IndexAtOrAfter(const DTxStaticString& string, TxCell cell)
{
    // The direct lookup serves a cell that holds a character. Otherwise the characters are
    // searched in order, and the string's length is returned when none lies at or after the cell.
    std::size_t index = 0;
    if (string.PositionToIndex(cell.row, cell.col, index))
        return index;
    const std::size_t length = string.GetLength();
    for (index = 0; index < length; ++index) {
        TxCell at = string.GetCell();
        if (string.IndexToPosition(index, at.row, at.col) && at >= cell)
            return index;
    }
    return length;
}

} // namespace

// ---- hints and list handling ----

void DTextBlock::ForgetObject(const DBase* object)
{
    // A hint left on a deleted object would be followed by the next search. A null object clears
    // the three hints together.
    for (Position* reference : {&m_listPosition, &m_cursorReference, &m_selectionReference})
        if (!object || GetAt(*reference) == object)
            *reference = {};
}

// Keeps the object before the one found, or the last object if nothing lies at or after the cell.
// It starts before the cell, so a later search for that cell can begin there.
void DTextBlock::SetCursorReference(std::uint32_t row, std::uint32_t col)
{
    FindAtOrAfter(row, col);
    Position position = m_listPosition;
    if (position)
        GetPrev(position);
    else
        GetLast(position);
    m_cursorReference = position;
}

// Works like SetCursorReference, but with a hint of its own, so that searches near the cursor and
// near the selection don't displace each other.
void DTextBlock::SetSelectionReference(std::uint32_t row, std::uint32_t col)
{
    FindAtOrAfter(row, col);
    Position position = m_listPosition;
    if (position)
        GetPrev(position);
    else
        GetLast(position);
    m_selectionReference = position;
}

// Returns the position of the new child, or an empty one if the list refused it. An empty before
// appends the child.
DContainer::Position DTextBlock::InsertChild(Position before, std::unique_ptr<DBase> child)
{
    Position position = before;
    if (before) {
        if (!InsertBefore(before, child))
            return {};
        GetPrev(position);
    } else {
        if (!AddTail(std::move(child)))
            return {};
        GetLast(position);
    }
    return position;
}

void DTextBlock::RemoveChild(Position position)
{
    DTxObject* object = Tx(position);
    if (!object)
        return;
    // The listener is told before the deletion, while the object it is handed still exists.
    if (m_listener)
        m_listener->ObjectRemoved(*object);
    DeleteAt(position);
}

// Unlike RemoveChild, this marks the block as modified. The caller's position is cleared, since
// its entry is gone.
bool DTextBlock::RemoveAt(Position& position)
{
    if (!GetAt(position))
        return false;
    RemoveChild(position);
    position = {};
    SetModified(true);
    return true;
}

bool DTextBlock::RemoveObject(DTxObject* object)
{
    Position position = Find(object);
    return position && RemoveAt(position);
}

// ---- queries ----

bool DTextBlock::IsValidPosition(int row, int col) const
{
    // Width 0 stands for free rows with no right edge. With width 16, columns 0 to 15 are valid.
    return row >= 0 && col >= 0 && (GetBlockWidth() == 0 || std::uint32_t(col) < GetBlockWidth());
}

// Returns the first object that does not end before the cell and leaves its place in
// m_listPosition, which many callers read straight afterwards. The list must be in cell order. If
// nothing is found the position is left empty, which InsertChild takes as the end of the list.
DTxObject* DTextBlock::FindAtOrAfter(std::uint32_t row, std::uint32_t col)
{
    const TxCell target{row, col};
    // A hint whose object starts at or before the cell is a safe start: every object before it
    // ends before the cell.
    Position start;
    // Of the usable hints the one whose object starts last is taken, as it leaves the fewest
    // objects to step over.
    for (const Position& hint : {m_listPosition, m_cursorReference, m_selectionReference}) {
        const DTxObject* object = Tx(hint);
        if (object && object->GetCell() <= target && (!start || Tx(start)->GetCell() < object->GetCell()))
            start = hint;
    }
    Position position = start;
    DTxObject* object = start ? Tx(position) : static_cast<DTxObject*>(GetFirst(position));
    while (object && object->EndsBefore(row, col))
        object = static_cast<DTxObject*>(GetNext(position));
    m_listPosition = position;
    return object;
}

// Null means a gap: the object found by the search starts after the cell, or there is none.
DTxObject* DTextBlock::GetObjectAt(std::uint32_t row, std::uint32_t col)
{
    DTxObject* object = FindAtOrAfter(row, col);
    return object && !object->StartsAfter(row, col) ? object : nullptr;
}

// Both columns are included: col1 2 and col2 5 give four characters before trimming. The result is
// false if the columns are reversed or the last object ends before the row's first wanted cell.
bool DTextBlock::GetRowText(std::uint32_t row, std::uint32_t col1, std::uint32_t col2, std::string& text)
{
    text.clear();
    if (Children().empty() || col2 < col1)
        return false;
    if (static_cast<const DTxObject&>(*Children().back()).EndsBefore(row, col1))
        return false;
    // Starting from blanks lets gaps between objects read as blanks, since each object writes just
    // its own part.
    text.assign(col2 - col1 + 1, ' ');
    DTxObject* object = FindAtOrAfter(row, col1);
    Position position = m_listPosition;
    while (object && !object->StartsAfter(row, col2)) {
        object->GetRowText(text, row, col1, col2);
        object = static_cast<DTxObject*>(GetNext(position));
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased. The method still returns true.
    text.erase(text.find_last_not_of(' ') + 1);
    return true;
}

// Gives the column after the string's last character on the row, or -1 if it has none there. A
// string starting in column 4 with 6 characters on that row gives 10. In a Unicode project a
// string counts on its starting row alone.
int DTextBlock::GetStringRowLength(const DTxStaticString& string, std::uint32_t row) const
{
    if (IsUnicodeProject())
        return string.GetRow() == row ? int(string.GetCol() + string.GetLength()) : -1;
    std::string text;
    if (!string.GetTextFromRow(row, text) || text.empty())
        return -1;
    return int((string.GetRow() == row ? string.GetCol() : 0) + string.GetRowLength(row));
}

// The length is the furthest used column over the objects that reach the row, so gaps before that
// column count as used.
std::uint32_t DTextBlock::GetRowLength(std::uint32_t row)
{
    std::uint32_t used = 0;
    DTxObject* object = FindAtOrAfter(row, 0);
    Position position = m_listPosition;
    for (; object && object->GetRow() <= row; object = static_cast<DTxObject*>(GetNext(position))) {
        if (const DTxStaticString* string = AsString(object)) {
            // The -1 for a string without text on this row is raised to 0 before the unsigned
            // comparison.
            used = std::max(used, std::uint32_t(std::max(GetStringRowLength(*string, row), 0)));
        } else if (object->IsLineEnd()) {
            // A line end counts up to its column but not its own cell, so a row with a line end in
            // column 5 has length 5.
            if (object->GetRow() == row)
                used = std::max(used, object->GetCol());
        } else {
            // The end cell lies just behind the object. An object that goes on into a later row
            // fills this one up to the block's width.
            const TxCell end = object->GetEnd();
            if (end.row == row)
                used = std::max(used, end.col);
            else if (end.row > row)
                used = std::max(used, GetBlockWidth() > 0 ? GetBlockWidth() : end.col);
        }
    }
    return used;
}

// Steps forward for positive n and back for negative n; one of the two loops does nothing. Going
// back stops at row 0, column 0.
void DTextBlock::MovePosition(TxCell& cell, int n)
{
    const std::uint32_t width = GetBlockWidth();
    // With width 16 a step from column 15 leads to column 0 of the next row. With free rows a
    // forward step stays on its row.
    for (int i = 0; i < n; ++i)
        if (++cell.col >= width && width > 0)
            ++cell.row, cell.col = 0;
    for (int i = 0; i < -n; ++i) {
        // Going back over a row start leads to the last column of a fixed row, or just behind the
        // used part of a free one.
        if (cell.col > 0)
            --cell.col;
        else if (cell.row > 0)
            --cell.row, cell.col = width > 0 ? width - 1 : GetRowLength(cell.row);
        else
            break;
    }
}

TxCell DTextBlock::GetNextCell(TxCell cell, char typed) const
{
    const std::uint32_t width = GetBlockWidth();
    // With width 16 the cell after column 15 is in the next row, whatever was typed. With free
    // rows just a line end leads there.
    if ((width > 0 && cell.col + 1 >= width) || (width == 0 && typed == kLineEnd))
        return {cell.row + 1, 0};
    return {cell.row, cell.col + 1};
}

// A gap or the first cell of an object can take an insertion, because what stands there moves on.
// Inside an object it must be fixed text, and a dynamic object can't split that text while a
// Unicode language is current.
bool DTextBlock::CanInsertAt(std::uint32_t row, std::uint32_t col, bool asStaticText)
{
    const DTxObject* object = GetObjectAt(row, col);
    if (!object || object->IsAt(row, col))
        return true;
    return object->IsStaticText() && (asStaticText || !IsUnicodeLanguageCurrent());
}

// Stricter than CanInsertAt: the first cell of a dynamic object is refused too, as overwriting
// would not move that object out of the way.
bool DTextBlock::CanOverwriteAt(std::uint32_t row, std::uint32_t col, bool asStaticText)
{
    const DTxObject* object = GetObjectAt(row, col);
    if (!object)
        return true;
    return object->IsStaticText() && (asStaticText || !IsUnicodeLanguageCurrent());
}

bool DTextBlock::HasTooManyRows() const
{
    const TTextBlockRules* rules = GetTextBlockRules();
    // Without rules, or with a limit of 0, there is no limit.
    const std::uint32_t limit = rules ? rules->GetMaxRows() : 0;
    if (limit == 0 || Children().empty())
        return false;
    const TxCell end = static_cast<const DTxObject&>(*Children().back()).GetEnd();
    // The end lies behind the last cell, so with a limit of 4 a block ending at row 5, column 0
    // still passes, while one ending at row 5, column 1 does not.
    return end.row > limit + 1 || (end.row == limit + 1 && end.col > 0);
}

// Returns true after showing the message, so the caller learns that the block is too long.
bool DTextBlock::WarnTooManyRows() const
{
    if (!HasTooManyRows())
        return false;
    ShowMessage(LoadResString(kIdsTooManyRows) + "\n" + LoadResString(kIdsDeleteRows), {}, MessageIcon::Exclamation);
    return true;
}

std::size_t DTextBlock::CountDynamicObjects() const
{
    std::size_t count = 0;
    for (const auto& child : Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        count += object.IsStaticText() || object.IsEndOfBlock() ? 0 : 1;
    }
    return count;
}

bool DTextBlock::IsAllowedChar(char character)
{
    // Just the listed codes are refused; a carriage return and characters above 127 pass.
    constexpr char kRefused[] = {0, 2, 3, 5, 6, 7, 21};
    return std::find(std::begin(kRefused), std::end(kRefused), character) == std::end(kRefused);
}

// Estimates the size of the blanks and line ends needed to reach the cell from the text before it.
// It returns 0 where no filling is counted.
std::uint32_t DTextBlock::EstimateFillSize(std::uint32_t row, std::uint32_t col)
{
    // The cost of a padding blank and of a line end on the terminal, measured once per model.
    static const Terminal* measuredFor = nullptr;
    // The sizes are kept between calls and measured again when the current terminal changes, or on
    // every call while there is none.
    static std::uint32_t blank = 0;
    static std::uint32_t lineEnd = 0;
    if (measuredFor != GetCurrentTerminal() || !measuredFor) {
        measuredFor = GetCurrentTerminal();
        const ScopedTextMeasure measure;
        blank = DTxStaticChar(' ').GetSize();
        lineEnd = DTxStaticChar(kLineEnd).GetSize();
    }
    const std::uint32_t width = GetBlockWidth();
    DTxObject* object = FindAtOrAfter(row, col);
    if (object) {
        if (width > 0 || (object->GetRow() == row && object->GetCol() >= col))
            return 0;
        // When the found object lies behind the cell, the filling would follow the object before
        // it, so that one is looked at instead.
        if (!object->Covers(row, col)) {
            Position position = m_listPosition;
            object = static_cast<DTxObject*>(GetPrev(position));
            if (!object || !object->IsStaticText())
                return 0;
        }
        if (object->IsStaticChar()) {
            if (object->GetRow() != row)
                return 0;
            // A line end leaves its own cell free for filling, another character does not: with a
            // letter in column 3, reaching column 7 takes three blanks, from column 4 on.
            const std::uint32_t usedEnd = object->IsLineEnd() ? object->GetCol() : object->GetCol() + 1;
            return col > usedEnd ? blank * (col - usedEnd) : 0;
        }
        if (const DTxStaticString* string = AsString(object)) {
            const int used = GetStringRowLength(*string, row);
            return used >= 0 && std::uint32_t(used) < col ? blank * (col - std::uint32_t(used)) : 0;
        }
        return 0;
    }
    const TxCell end = Children().empty() ? TxCell{} : static_cast<const DTxObject&>(*Children().back()).GetEnd();
    if (width > 0) {
        // The difference is signed, so a cell before the end gives a negative count and no cost
        // instead of a huge number.
        const std::int64_t cells = Linear({row, col}, width) - Linear(end, width);
        return cells > 0 ? blank * std::uint32_t(cells) : 0;
    }
    if (IsUnicodeProject() || TxCell{row, col} < end)
        return 0;
    // From an end at row 1, column 5 to row 3, column 2 it takes two line ends and two blanks. On
    // the same row just the columns between are counted.
    return lineEnd * (row - end.row) + blank * (row == end.row ? col - end.col : col);
}

// ---- editing ----

bool DTextBlock::ShiftObjects(std::uint32_t row, std::uint32_t col, int rows, int cols)
{
    // A column beyond the width is first turned into the matching cell of a later row, so that the
    // search below looks in the right place.
    const TxCell from = Normalized({row, col}, GetBlockWidth());
    row = from.row;
    col = from.col;
    DTxObject* object = FindAtOrAfter(row, col);
    Position position = m_listPosition;
    // An object that starts before the cell and reaches over it stays where it is; the shift
    // begins with the next one.
    if (object && !object->IsAt(row, col) && !object->StartsAfter(row, col))
        object = static_cast<DTxObject*>(GetNext(position));
    // False means that nothing lay behind the cell, so nothing had to move.
    if (!object)
        return false;
    ShiftFrom(*this, position, row, rows, cols);
    return true;
}

// Makes the cell reachable in a block with free rows, where text must exist up to it. A block with
// a fixed width needs no filling. False means that the cell can't be made ready, and callers then
// give up.
bool DTextBlock::PrepareCell(std::uint32_t row, std::uint32_t col)
{
    if (GetBlockWidth() > 0)
        return true;
    const bool unicode = IsUnicodeProject();
    if (DTxObject* object = FindAtOrAfter(row, col)) {
        if (!object->Covers(row, col) || (object->GetRow() == row && object->GetCol() >= col))
            return true;
        // A single character that starts earlier but covers the cell is moved along the row to the
        // cell. In a Unicode project this is refused.
        if (DTxStaticChar* character = AsChar(object)) {
            if (character->GetRow() != row || (unicode && character->GetCol() != col))
                return false;
            character->SetCol(col);
            character->SetModified(true);
        } else if (DTxStaticString* string = AsString(object)) {
            // The string's text on this row ends before the cell, so blanks are put in behind it:
            // with 4 columns used and column 7 wanted, three are added.
            const int used = GetStringRowLength(*string, row);
            if (used < 0)
                return unicode;
            std::size_t index = 0;
            if (std::uint32_t(used) < col && string->PositionToIndex(row, std::uint32_t(used), index))
                string->InsertChars(index, ' ', col - std::uint32_t(used));
        }
        return true;
    }
    if (!unicode) {
        // Appends line ends until the wanted row exists: from an end at row 1, column 5 to row 3
        // they go to row 1, column 5 and row 2, column 0. The wanted row itself gets no blanks.
        TxCell end = Children().empty() ? TxCell{} : static_cast<const DTxObject&>(*Children().back()).GetEnd();
        for (; end.row < row; end = {end.row + 1, 0})
            AddTail(MakeChar(kLineEnd, end));
    }
    return true;
}

// Puts the object into the list without making room for it; InsertObjectAt shifts the followers
// and PlaceObject clears the cells beforehand. Inside a string, fixed text is merged into it,
// while a dynamic object splits it.
void DTextBlock::InsertIntoList(std::uint32_t row, std::uint32_t col, std::unique_ptr<DTxObject> object)
{
    const TxCell cell{row, col};
    DTxObject* found = FindAtOrAfter(row, col);
    Position before = m_listPosition;
    DTxStaticString* string = AsString(found);
    std::size_t index = 0;
    // An index of 0 is no inside: the object then goes before the string and nothing is split.
    const bool insideString = string && string->Covers(row, col) && !string->IsAt(row, col) &&
                              string->PositionToIndex(row, col, index) && index > 0;
    // The object found starts before the cell, so the new one belongs behind it.
    if (found && found->GetCell() < cell)
        GetNext(before);

    if (!object->IsStaticText()) {
        const TxCell end = object->GetEndForWidth(GetBlockWidth());
        if (insideString && m_typing)
            EditOf(*string);  // measured as the typing sees it
        const TxCell stringEnd = insideString ? string->GetEnd() : TxCell{};
        std::unique_ptr<DTxStaticString> tail = insideString ? CutForObject(*string, index, cell) : nullptr;
        // The reference outlives the move, since ownership of the same object passes to the list.
        // The listener is told just when the insertion worked.
        const DTxObject& added = *object;
        const Position at = InsertChild(before, std::move(object));
        if (m_listener && at)
            m_listener->ObjectAdded(added);
        if (tail) {
            // The cut-off rest continues directly behind the new object.
            tail->SetCell(end);
            // Measured by the block's width: the tail is in no block yet.
            const TxCell tailEnd = tail->GetEndForWidth(GetBlockWidth());
            Position after = at;
            GetNext(after);
            InsertChild(after, std::move(tail));
            // A tail that keeps a whole translation may take more cells than the string had after
            // the cell: what follows it moves on.
            const std::uint32_t width = GetBlockWidth();
            // Where the string's end lands once its followers have moved by the object's size.
            // With free rows, a string end in column 20 and an object from column 5 to 9 give
            // column 24. If the tail reaches further, the followers move on by the difference.
            const TxCell planned = width > 0 ? FromLinear(Linear(stringEnd, width) + Linear(end, width) - Linear(cell, width), width)
                                             : TxCell{stringEnd.row, stringEnd.col + end.col - cell.col};
            if (m_typing && planned < tailEnd && (width > 0 || (end.row == cell.row && planned.row == tailEnd.row)))
                ShiftObjects(planned.row, planned.col, 0,
                             width > 0 ? int(Linear(tailEnd, width) - Linear(planned, width))
                                       : int(tailEnd.col) - int(planned.col));
        }
        NormalizeAt(end.row, end.col);
        return;
    }
    if (insideString) {
        if (DTxStaticString* text = AsString(object.get()))
            string->InsertText(index, text->GetTextString(), text->GetTextString().size());
        else
            string->PutChar(index, static_cast<DTxStaticChar&>(*object).GetChar());
    } else if (!(object->IsStaticChar() && static_cast<DTxStaticChar&>(*object).GetChar() == ' ')) {
        // A lone blank outside a string is not stored at all, since a cell without an object
        // already reads as a blank.
        InsertChild(before, std::move(object));
    }
    NormalizeAt(row, col);
}

bool DTextBlock::InsertObject(std::unique_ptr<DTxObject> object)
{
    if (!object)
        return false;
    // The cell is copied first, because the object is handed over in the call and the callee
    // changes the cell it is given.
    TxCell cell = object->GetCell();
    return InsertObjectAt(cell, std::move(object));
}

// An object of no cells could be neither found nor moved: it is refused.
bool DTextBlock::InsertObjectAt(TxCell& cell, std::unique_ptr<DTxObject> object)
{
    // PrepareCell is tested last because it can change the block; the cheaper refusals come before
    // it.
    if (!object || object->GetLength() == 0 || !CanInsertAt(cell.row, cell.col, object->IsStaticText()) || !PrepareCell(cell.row, cell.col))
        return false;
    object->SetCell(cell);
    // While typing, fixed text may go into the string being typed, which then takes the place of
    // the shift and insertion below.
    if (m_typing && object->IsStaticText() && InsertIntoTypedString(cell, *object)) {
        SetModified(true);
        return true;
    }
    if (object->IsStaticChar() && static_cast<DTxStaticChar&>(*object).GetChar() == ' ' &&
        ContinueTypedText(FindAtOrAfter(cell.row, cell.col), cell, true))
        return true;
    // The object's end is measured from its new cell, as a fixed width can wrap it. With width 16,
    // six cells from row 2, column 14 end at row 3, column 4.
    const TxCell end = object->GetEndForWidth(GetBlockWidth());
    // Followers move before the insertion, so that the new object is not shifted along with them.
    // On success cell ends up behind the object.
    ShiftObjects(cell.row, cell.col, int(end.row) - int(cell.row), int(end.col) - int(cell.col));
    InsertIntoList(cell.row, cell.col, std::move(object));
    SetModified(true);
    cell = end;
    return true;
}

// Puts the object down at the cell it carries, over fixed text and without shifting what follows.
bool DTextBlock::MoveObject(std::unique_ptr<DTxObject> object)
{
    if (!object)
        return false;
    TxCell cell = object->GetCell();
    return PlaceObject(cell, std::move(object));
}

bool DTextBlock::PlaceObject(TxCell& cell, std::unique_ptr<DTxObject> object)
{
    if (!object || object->GetLength() == 0 || !CanOverwriteAt(cell.row, cell.col, object->IsStaticText()) ||
        !PrepareCell(cell.row, cell.col))
        return false;
    // The cell must be set before the end is measured, and the end bounds both passes below.
    object->SetCell(cell);
    object->SetModified(true);
    const TxCell end = object->GetEndForWidth(GetBlockWidth());
    // Only fixed text gives way under the object's cells; nothing else moves.
    DTxObject* other = FindAtOrAfter(cell.row, cell.col);
    // This pass just looks. Text is cut in the second one, after it is known that no dynamic
    // object lies in the way.
    for (Position at = m_listPosition; other && other->GetCell() < end; other = static_cast<DTxObject*>(GetNext(at)))
        if (!other->IsStaticText())
            return false;
    {
        // The search is repeated because the loop above has moved on from its first object.
        DTxObject* covered = FindAtOrAfter(cell.row, cell.col);
        Position position = m_listPosition;
        while (covered && covered->GetCell() < end && covered->IsStaticText()) {
            // The next position is taken before the current object may be deleted.
            Position next = position;
            GetNext(next);
            DTxStaticString* string = AsString(covered);
            std::size_t first = 0;
            std::size_t last = 0;
            if (string && string->GetCell() < cell) {
                // A string that starts before the object is split at the cell. The rest becomes
                // the next object, so the following round trims or removes it.
                if (string->PositionToIndex(cell.row, cell.col, first) && first > 0) {
                    std::unique_ptr<DTxStaticString> tail = string->SplitAt(first);
                    if (tail)
                        InsertChild(next, std::move(tail));
                    // The next position is fetched again to take in the newly inserted rest.
                    next = position;
                    GetNext(next);
                }
            } else if (string && !string->EndsBefore(end.row, end.col) && string->PositionToIndex(end.row, end.col, last)) {
                // The string reaches beyond the object, so just its covered front goes. The new
                // start must be read before DeleteChars, as indexes mean other characters
                // afterwards. A string from column 10 under an object ending at column 14 loses 4
                // characters and starts in column 14.
                std::uint32_t row = end.row;
                std::uint32_t col = end.col;
                string->IndexToPosition(last, row, col);
                string->DeleteChars(0, last);
                string->SetCell({row, col});
            } else {
                RemoveChild(position);
            }
            position = next;
            covered = Tx(position);
        }
    }
    // The string parts on both sides are in place by now, so the object can take its place in the
    // list.
    InsertIntoList(cell.row, cell.col, std::move(object));
    SetModified(true);
    cell = end;
    return true;
}

bool DTextBlock::InsertString(TxCell& cell, std::string_view text, std::u16string_view letters)
{
    return InsertObjectAt(cell, MakeString(text, cell, letters));
}

bool DTextBlock::InsertChar(TxCell& cell, char character)
{
    return InsertObjectAt(cell, MakeChar(character, cell));
}

// Types over the cell: what follows keeps its place unless a line end is added or removed in a
// block with free rows. Cell moves on even when the character was already there.
bool DTextBlock::TypeChar(TxCell& cell, char character)
{
    const std::uint32_t row = cell.row;
    const std::uint32_t col = cell.col;
    if (!CanOverwriteAt(row, col, true))
        return false;
    // A line end typed over a character splits the row in every language: a longer rest in another
    // language takes the objects after it further on.
    const KeptApart apart(*this, cell);
    DTxObject* object = FindAtOrAfter(row, col);
    const Position objectPosition = m_listPosition;
    if (character == ' ' && !(object && object->Covers(row, col)) && ContinueTypedText(object, cell, false))
        return true;
    // Worked out from the unchanged cell, to be handed back after the edits below.
    const TxCell next = GetNextCell(cell, character);
    // Nothing lies at or behind the cell, so typing over is the same as inserting at the end, with
    // the rows before it filled in.
    if (!object)
        return InsertChar(cell, character);
    const bool freeRows = GetBlockWidth() == 0;
    // What stands behind the typed line end goes to the start of the next row: typed in column 4,
    // it moves column 5 by one row and -5 columns, to column 0.
    const auto splitRow = [&] { ShiftObjects(row, col + 1, 1, -1 - int(col)); };
    // The reverse, for a line end typed over: the next row's start comes up to the column behind
    // the cell.
    const auto joinRow = [&] { ShiftObjects(row + 1, 0, -1, int(col) + 1); };

    if (!object->Covers(row, col)) {
        // A blank typed into a gap needs no object. Another character gets one of its own, without
        // a shift to the right, since the cell was free.
        if (character != ' ') {
            if (freeRows && character == kLineEnd)
                splitRow();
            // The shift may have changed m_listPosition, so the insertion point is searched again.
            FindAtOrAfter(row, col);
            InsertChild(m_listPosition, MakeChar(character, cell));
            NormalizeAt(row, col);
        }
    } else if (DTxStaticChar* existing = AsChar(object); existing && existing->IsAt(row, col)) {
        if (!IsTypedOver(*existing, 0, character)) {
            if (freeRows && character == kLineEnd)
                splitRow();
            else if (freeRows && existing->IsLineEnd())
                joinRow();
            // While typing, a character blanked in one language stays for the others.
            if (character == ' ' && !m_typing)
                RemoveChild(objectPosition);
            else
                existing->SetChar(character);
            // Once no language has a visible character left, the object itself goes.
            if (m_typing && EditOf(*existing).IsBlankEverywhere())
                RemoveChild(objectPosition);
            NormalizeAt(row, col);
        }
    } else if (DTxStaticString* string = AsString(object)) {
        if (m_typing)
            EditOf(*string);  // its text is the one typed in from now on, also in a 16-bit language
        // The cell may be covered without holding a character, as behind a line end inside the
        // string. The character is then inserted, which first fills the row up to the cell.
        std::size_t index = 0;
        if (!string->PositionToIndex(row, col, index) || index >= string->GetTextString().size())
            return InsertChar(cell, character);
        const char old = string->GetCharAt(index);
        if (!IsTypedOver(*string, index, character)) {
            if (freeRows && character == kLineEnd)
                splitRow();
            else if (freeRows && old == kLineEnd)
                joinRow();
            string->OverwriteChar(index, character);
            if (character == ' ')
                NormalizeAt(row, col);
        }
    } else if (object->IsStaticChar()) {
        // The single character starts before the cell and merely covers it, so nothing there can
        // be overwritten.
        return InsertChar(cell, character);
    } else {
        return false;
    }
    SetModified(true);
    cell = next;
    return true;
}

// Deletes from the first cell up to, but not including, the second and closes the gap. Strings
// lose just the characters in the range, while other objects it touches go whole. True is returned
// even if the range held no object.
bool DTextBlock::DeleteRange(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2, std::uint32_t col2)
{
    if (Children().empty())
        return false;
    TxCell start = Normalized({row1, col1}, GetBlockWidth());
    TxCell end = Normalized({row2, col2}, GetBlockWidth());
    // Behind the last object there is nothing to delete or to move up.
    if (start > static_cast<const DTxObject&>(*Children().back()).GetEnd())
        return false;
    if (m_typing && DeleteInTypedString(start, end))
        return true;
    DTxObject* object = FindAtOrAfter(start.row, start.col);
    // A dynamic object can't be cut, so a start inside it is moved back to its first cell.
    if (object && !object->IsStaticText() && object->Covers(start.row, start.col))
        start = object->GetCell();
    Position position = m_listPosition;
    bool first = true;
    bool endInside = false;
    SetModified(true);
    while (object && object->GetCell() < end) {
        Position next = position;
        // Fetched before the object may be removed, as its position is then no longer usable.
        GetNext(next);
        DTxStaticString* string = AsString(object);
        if (string && m_typing)
            EditOf(*string);
        // Kept from before the edit, since deleting characters changes where the string ends.
        const TxCell objectEnd = object->GetEnd();
        // True for a string that sticks out of the range on at least one side; a string wholly
        // inside is removed like other objects.
        if (string && !(string->GetCell() >= start && objectEnd <= end)) {
            std::size_t from = 0;
            std::size_t to = string->GetTextString().size();
            if (string->GetCell() < start)
                from = IndexAtOrAfter(*string, start);
            if (objectEnd > end) {
                to = IndexAtOrAfter(*string, end);
                endInside = true;
            }
            // Keeps to - from from wrapping round, as both are unsigned.
            to = std::max(to, from);
            if (from == 0) {
                // The front is cut off, so the string is first set to the cell of its first kept
                // character, and the shift at the end closes the gap. With a string from column 4
                // and a deletion from 2 to 8, it starts at 8 and then moves to 2.
                std::uint32_t row = string->GetRow();
                std::uint32_t col = string->GetCol();
                string->IndexToPosition(to, row, col);
                string->DeleteChars(0, to - from);
                string->SetCell({row, col});
            } else {
                string->DeleteChars(from, to - from);
            }
            // While typing, the string stays as long as it takes cells in its edited form, even if
            // the current text is empty.
            if (m_typing ? EditOf(*string).Cells() == 0 : string->GetTextString().empty())
                RemoveChild(position);
        } else {
            // If the first object to go starts on another row than the range, the gap is closed to
            // the start of that object's row instead.
            if (first && object->GetRow() != start.row)
                start = {object->GetRow(), 0};
            // An object reaching beyond the range goes whole, so the range grows to its end and
            // its remaining cells are closed up too.
            if (objectEnd > end) {
                end = objectEnd;
                endInside = true;
            }
            RemoveChild(position);
        }
        first = false;
        position = next;
        object = Tx(position);
    }
    if (!endInside && GetBlockWidth() == 0 && !IsUnicodeProject()) {
        // With free rows the next object may stand on a later row. The end is then moved to it, so
        // that the shift brings it up to the start of the range.
        const DTxObject* after = FindAtOrAfter(end.row, end.col);
        if (after && after->GetRow() != end.row)
            end = after->GetCell();
    }
    // The shift is start minus end and runs after the removals, so it moves just what is left
    // behind the range.
    ShiftObjects(end.row, end.col, int(start.row) - int(end.row), int(start.col) - int(end.col));
    if (m_typing)
        KeepApart(start);
    // The seam is put in order last, when the objects have their final cells.
    NormalizeAt(start.row, start.col);
    return true;
}

// Works out the range of one character and leaves the deletion to DeleteRange. A dynamic object
// counts as one character, wherever in it the cell lies.
bool DTextBlock::DeleteChar(std::uint32_t row, std::uint32_t col)
{
    const std::uint32_t width = GetBlockWidth();
    DTxObject* object = GetObjectAt(row, col);
    TxCell start{row, col};
    TxCell end{row, col + 1};
    if (object && !object->IsStaticText()) {
        start = object->GetCell();
        end = object->GetEnd();
    } else if (width > 0) {
        // Going through the running cell number carries the end over the right edge: with width 16
        // the cell behind row 2, column 15 is row 3, column 0.
        end = FromLinear(Linear(start, width) + 1, width);
    } else if (object && object->IsStaticChar()) {
        // The object's own end is used because behind a line end it lies on the next row, so
        // deleting the line end joins the two rows.
        end = object->GetEnd();
    } else if (DTxStaticString* string = AsString(object)) {
        std::size_t index = 0;
        // The end is the place of the next character, which lies on the next row if a line end
        // inside the string is deleted.
        if (string->PositionToIndex(row, col, index))
            string->IndexToPosition(index + 1, end.row, end.col);
    }
    return DeleteRange(start.row, start.col, end.row, end.col);
}
