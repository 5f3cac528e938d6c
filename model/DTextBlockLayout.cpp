// The layout of a text block: how its objects occupy character cells and move when text is typed,
// inserted, deleted, copied or pasted, how fixed text is kept as few static strings, and what
// happens when the row width changes.
#include "model/DTextBlock.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "model/DTxStaticText.h"
#include "model/StaticTextEdit.h"
#include "model/TextBlockTyping.h"
#include "model/TTextBlockRules.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned kIdsInconsistency = 9500;
constexpr unsigned kIdsOverlaps = 9501;
constexpr unsigned kIdsDeleteRows = 9502;
constexpr unsigned kIdsAdjustAllText = 9505;
constexpr unsigned kIdsTooManyRows = 17432;
constexpr char kLineEnd = '\r';

DTxStaticString* AsString(DTxObject* object)
{
    return object && object->IsStaticString() ? static_cast<DTxStaticString*>(object) : nullptr;
}

DTxStaticChar* AsChar(DTxObject* object)
{
    return object && object->IsStaticChar() ? static_cast<DTxStaticChar*>(object) : nullptr;
}

// A character that is a line end in some language: in rows of free length its row ends there in
// every language.
bool EndsRowInSomeLanguage(DTxObject& object)
{
    const DTxStaticChar* character = AsChar(&object);
    return character && character->IsLineEndInAnyLanguage();
}

// A line end and nothing else in every language: rows of a width have no place for it.
bool IsLineEndOnly(DTxObject& object)
{
    const DTxStaticChar* character = AsChar(&object);
    return character && character->IsLineEndOnly();
}

// The index of a string's first character at or after a cell: a cell past a line end of the string,
// on a row its text leaves blank, is no character of it.
std::size_t IndexAtOrAfter(const DTxStaticString& string, TxCell cell)
{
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

std::int64_t Linear(TxCell cell, std::uint32_t width)
{
    return std::int64_t(cell.row) * width + cell.col;
}

TxCell FromLinear(std::int64_t index, std::uint32_t width)
{
    index = std::max<std::int64_t>(index, 0);
    return {std::uint32_t(index / width), std::uint32_t(index % width)};
}

// With a row width a cell past the row's end is the cell that many cells further on.
TxCell Normalized(TxCell cell, std::uint32_t width)
{
    return width > 0 && cell.col >= width ? FromLinear(Linear(cell, width), width) : cell;
}

std::uint32_t Shifted(std::uint32_t value, std::int64_t by)
{
    return std::uint32_t(std::clamp<std::int64_t>(std::int64_t(value) + by, 0, 65535));
}

// The text of a piece of fixed text.
// Moves the object at position and every one after it as the block's shift does from its cell on
// row (the column shift only on that row in rows of free length).
void ShiftFrom(DTextBlock& block, DContainer::Position position, std::uint32_t row, int rows, int cols)
{
    block.SetModified(true);
    auto* object = static_cast<DTxObject*>(block.GetAt(position));
    const std::uint32_t width = block.GetBlockWidth();
    if (width > 0) {
        const std::int64_t by = cols + std::int64_t(width) * rows;
        for (; object; object = static_cast<DTxObject*>(block.GetNext(position))) {
            object->SetCell(FromLinear(Linear(object->GetCell(), width) + by, width));
            object->SetModified(true);
        }
        return;
    }
    if (rows == 0 && cols == 0)
        return;
    bool sameRow = true;
    for (; object; object = static_cast<DTxObject*>(block.GetNext(position))) {
        sameRow = sameRow && object->GetRow() == row;
        if (sameRow)
            object->SetCol(Shifted(object->GetCol(), cols));
        object->SetRow(Shifted(object->GetRow(), rows));
        object->SetModified(true);
    }
}

std::string StaticTextOf(DTxObject& object)
{
    if (DTxStaticString* string = AsString(&object))
        return string->GetTextString();
    return std::string(1, static_cast<DTxStaticChar&>(object).GetChar());
}

std::string FormatIds(unsigned id, std::initializer_list<long long> numbers)
{
    return FormatNumbers(LoadResFormat(id), numbers);
}

} // namespace

// ---- hints and list handling ----

void DTextBlock::ForgetObject(const DBase* object)
{
    for (Position* reference : {&m_listPosition, &m_cursorReference, &m_selectionReference})
        if (!object || GetAt(*reference) == object)
            *reference = {};
}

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
    if (m_listener)
        m_listener->ObjectRemoved(*object);
    DeleteAt(position);
}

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
    return row >= 0 && col >= 0 && (GetBlockWidth() == 0 || std::uint32_t(col) < GetBlockWidth());
}

DTxObject* DTextBlock::FindAtOrAfter(std::uint32_t row, std::uint32_t col)
{
    const TxCell target{row, col};
    // A hint whose object starts at or before the cell is a safe start: every object before it
    // ends before the cell.
    Position start;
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

DTxObject* DTextBlock::GetObjectAt(std::uint32_t row, std::uint32_t col)
{
    DTxObject* object = FindAtOrAfter(row, col);
    return object && !object->StartsAfter(row, col) ? object : nullptr;
}

bool DTextBlock::GetRowText(std::uint32_t row, std::uint32_t col1, std::uint32_t col2, std::string& text)
{
    text.clear();
    if (Children().empty() || col2 < col1)
        return false;
    if (static_cast<const DTxObject&>(*Children().back()).EndsBefore(row, col1))
        return false;
    text.assign(col2 - col1 + 1, ' ');
    DTxObject* object = FindAtOrAfter(row, col1);
    Position position = m_listPosition;
    while (object && !object->StartsAfter(row, col2)) {
        object->GetRowText(text, row, col1, col2);
        object = static_cast<DTxObject*>(GetNext(position));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return true;
}

int DTextBlock::GetStringRowLength(const DTxStaticString& string, std::uint32_t row) const
{
    if (IsUnicodeProject())
        return string.GetRow() == row ? int(string.GetCol() + string.GetLength()) : -1;
    std::string text;
    if (!string.GetTextFromRow(row, text) || text.empty())
        return -1;
    return int((string.GetRow() == row ? string.GetCol() : 0) + string.GetRowLength(row));
}

std::uint32_t DTextBlock::GetRowLength(std::uint32_t row)
{
    std::uint32_t used = 0;
    DTxObject* object = FindAtOrAfter(row, 0);
    Position position = m_listPosition;
    for (; object && object->GetRow() <= row; object = static_cast<DTxObject*>(GetNext(position))) {
        if (const DTxStaticString* string = AsString(object)) {
            used = std::max(used, std::uint32_t(std::max(GetStringRowLength(*string, row), 0)));
        } else if (object->IsLineEnd()) {
            if (object->GetRow() == row)
                used = std::max(used, object->GetCol());
        } else {
            const TxCell end = object->GetEnd();
            if (end.row == row)
                used = std::max(used, end.col);
            else if (end.row > row)
                used = std::max(used, GetBlockWidth() > 0 ? GetBlockWidth() : end.col);
        }
    }
    return used;
}

void DTextBlock::MovePosition(TxCell& cell, int n)
{
    const std::uint32_t width = GetBlockWidth();
    for (int i = 0; i < n; ++i)
        if (++cell.col >= width && width > 0)
            ++cell.row, cell.col = 0;
    for (int i = 0; i < -n; ++i) {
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
    if ((width > 0 && cell.col + 1 >= width) || (width == 0 && typed == kLineEnd))
        return {cell.row + 1, 0};
    return {cell.row, cell.col + 1};
}

bool DTextBlock::CanInsertAt(std::uint32_t row, std::uint32_t col, bool asStaticText)
{
    const DTxObject* object = GetObjectAt(row, col);
    if (!object || object->IsAt(row, col))
        return true;
    return object->IsStaticText() && (asStaticText || !IsUnicodeLanguageCurrent());
}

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
    const std::uint32_t limit = rules ? rules->GetMaxRows() : 0;
    if (limit == 0 || Children().empty())
        return false;
    const TxCell end = static_cast<const DTxObject&>(*Children().back()).GetEnd();
    return end.row > limit + 1 || (end.row == limit + 1 && end.col > 0);
}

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
    constexpr char kRefused[] = {0, 2, 3, 5, 6, 7, 21};
    return std::find(std::begin(kRefused), std::end(kRefused), character) == std::end(kRefused);
}

std::uint32_t DTextBlock::EstimateFillSize(std::uint32_t row, std::uint32_t col)
{
    // The cost of a padding blank and of a line end on the terminal, measured once per model.
    static const Terminal* measuredFor = nullptr;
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
        if (!object->Covers(row, col)) {
            Position position = m_listPosition;
            object = static_cast<DTxObject*>(GetPrev(position));
            if (!object || !object->IsStaticText())
                return 0;
        }
        if (object->IsStaticChar()) {
            if (object->GetRow() != row)
                return 0;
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
        const std::int64_t cells = Linear({row, col}, width) - Linear(end, width);
        return cells > 0 ? blank * std::uint32_t(cells) : 0;
    }
    if (IsUnicodeProject() || TxCell{row, col} < end)
        return 0;
    return lineEnd * (row - end.row) + blank * (row == end.row ? col - end.col : col);
}

// ---- editing ----

bool DTextBlock::ShiftObjects(std::uint32_t row, std::uint32_t col, int rows, int cols)
{
    const TxCell from = Normalized({row, col}, GetBlockWidth());
    row = from.row;
    col = from.col;
    DTxObject* object = FindAtOrAfter(row, col);
    Position position = m_listPosition;
    if (object && !object->IsAt(row, col) && !object->StartsAfter(row, col))
        object = static_cast<DTxObject*>(GetNext(position));
    if (!object)
        return false;
    ShiftFrom(*this, position, row, rows, cols);
    return true;
}

bool DTextBlock::PrepareCell(std::uint32_t row, std::uint32_t col)
{
    if (GetBlockWidth() > 0)
        return true;
    const bool unicode = IsUnicodeProject();
    if (DTxObject* object = FindAtOrAfter(row, col)) {
        if (!object->Covers(row, col) || (object->GetRow() == row && object->GetCol() >= col))
            return true;
        if (DTxStaticChar* character = AsChar(object)) {
            if (character->GetRow() != row || (unicode && character->GetCol() != col))
                return false;
            character->SetCol(col);
            character->SetModified(true);
        } else if (DTxStaticString* string = AsString(object)) {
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
        TxCell end = Children().empty() ? TxCell{} : static_cast<const DTxObject&>(*Children().back()).GetEnd();
        for (; end.row < row; end = {end.row + 1, 0})
            AddTail(MakeChar(kLineEnd, end));
    }
    return true;
}

void DTextBlock::InsertIntoList(std::uint32_t row, std::uint32_t col, std::unique_ptr<DTxObject> object)
{
    const TxCell cell{row, col};
    DTxObject* found = FindAtOrAfter(row, col);
    Position before = m_listPosition;
    DTxStaticString* string = AsString(found);
    std::size_t index = 0;
    const bool insideString = string && string->Covers(row, col) && !string->IsAt(row, col) &&
                              string->PositionToIndex(row, col, index) && index > 0;
    if (found && found->GetCell() < cell)
        GetNext(before);

    if (!object->IsStaticText()) {
        const TxCell end = object->GetEndForWidth(GetBlockWidth());
        if (insideString && m_typing)
            EditOf(*string);  // measured as the typing sees it
        const TxCell stringEnd = insideString ? string->GetEnd() : TxCell{};
        std::unique_ptr<DTxStaticString> tail = insideString ? CutForObject(*string, index, cell) : nullptr;
        const DTxObject& added = *object;
        const Position at = InsertChild(before, std::move(object));
        if (m_listener && at)
            m_listener->ObjectAdded(added);
        if (tail) {
            tail->SetCell(end);
            const TxCell tailEnd = tail->GetEnd();
            Position after = at;
            GetNext(after);
            InsertChild(after, std::move(tail));
            // A tail that keeps a whole translation may take more cells than the string had after
            // the cell: what follows it moves on.
            const std::uint32_t width = GetBlockWidth();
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
        InsertChild(before, std::move(object));
    }
    NormalizeAt(row, col);
}

bool DTextBlock::InsertObject(std::unique_ptr<DTxObject> object)
{
    if (!object)
        return false;
    TxCell cell = object->GetCell();
    return InsertObjectAt(cell, std::move(object));
}

// An object of no cells could be neither found nor moved: it is refused.
bool DTextBlock::InsertObjectAt(TxCell& cell, std::unique_ptr<DTxObject> object)
{
    if (!object || object->GetLength() == 0 || !CanInsertAt(cell.row, cell.col, object->IsStaticText()) || !PrepareCell(cell.row, cell.col))
        return false;
    object->SetCell(cell);
    if (m_typing && object->IsStaticText() && InsertIntoTypedString(cell, *object)) {
        SetModified(true);
        return true;
    }
    if (object->IsStaticChar() && static_cast<DTxStaticChar&>(*object).GetChar() == ' ' &&
        ContinueTypedText(FindAtOrAfter(cell.row, cell.col), cell, true))
        return true;
    const TxCell end = object->GetEndForWidth(GetBlockWidth());
    ShiftObjects(cell.row, cell.col, int(end.row) - int(cell.row), int(end.col) - int(cell.col));
    InsertIntoList(cell.row, cell.col, std::move(object));
    SetModified(true);
    cell = end;
    return true;
}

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
    object->SetCell(cell);
    object->SetModified(true);
    const TxCell end = object->GetEndForWidth(GetBlockWidth());
    // Only fixed text gives way under the object's cells; nothing else moves.
    DTxObject* other = FindAtOrAfter(cell.row, cell.col);
    for (Position at = m_listPosition; other && other->GetCell() < end; other = static_cast<DTxObject*>(GetNext(at)))
        if (!other->IsStaticText())
            return false;
    {
        DTxObject* covered = FindAtOrAfter(cell.row, cell.col);
        Position position = m_listPosition;
        while (covered && covered->GetCell() < end && covered->IsStaticText()) {
            Position next = position;
            GetNext(next);
            DTxStaticString* string = AsString(covered);
            std::size_t first = 0;
            std::size_t last = 0;
            if (string && string->GetCell() < cell) {
                if (string->PositionToIndex(cell.row, cell.col, first) && first > 0) {
                    std::unique_ptr<DTxStaticString> tail = string->SplitAt(first);
                    if (tail)
                        InsertChild(next, std::move(tail));
                    next = position;
                    GetNext(next);
                }
            } else if (string && !string->EndsBefore(end.row, end.col) && string->PositionToIndex(end.row, end.col, last)) {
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
    const TxCell next = GetNextCell(cell, character);
    if (!object)
        return InsertChar(cell, character);
    const bool freeRows = GetBlockWidth() == 0;
    const auto splitRow = [&] { ShiftObjects(row, col + 1, 1, -1 - int(col)); };
    const auto joinRow = [&] { ShiftObjects(row + 1, 0, -1, int(col) + 1); };

    if (!object->Covers(row, col)) {
        if (character != ' ') {
            if (freeRows && character == kLineEnd)
                splitRow();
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
            if (m_typing && EditOf(*existing).IsBlankEverywhere())
                RemoveChild(objectPosition);
            NormalizeAt(row, col);
        }
    } else if (DTxStaticString* string = AsString(object)) {
        if (m_typing)
            EditOf(*string);  // its text is the one typed in from now on, also in a 16-bit language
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
        return InsertChar(cell, character);
    } else {
        return false;
    }
    SetModified(true);
    cell = next;
    return true;
}

bool DTextBlock::DeleteRange(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2, std::uint32_t col2)
{
    if (Children().empty())
        return false;
    TxCell start = Normalized({row1, col1}, GetBlockWidth());
    TxCell end = Normalized({row2, col2}, GetBlockWidth());
    if (start > static_cast<const DTxObject&>(*Children().back()).GetEnd())
        return false;
    if (m_typing && DeleteInTypedString(start, end))
        return true;
    DTxObject* object = FindAtOrAfter(start.row, start.col);
    if (object && !object->IsStaticText() && object->Covers(start.row, start.col))
        start = object->GetCell();
    Position position = m_listPosition;
    bool first = true;
    bool endInside = false;
    SetModified(true);
    while (object && object->GetCell() < end) {
        Position next = position;
        GetNext(next);
        DTxStaticString* string = AsString(object);
        if (string && m_typing)
            EditOf(*string);
        const TxCell objectEnd = object->GetEnd();
        if (string && !(string->GetCell() >= start && objectEnd <= end)) {
            std::size_t from = 0;
            std::size_t to = string->GetTextString().size();
            if (string->GetCell() < start)
                from = IndexAtOrAfter(*string, start);
            if (objectEnd > end) {
                to = IndexAtOrAfter(*string, end);
                endInside = true;
            }
            to = std::max(to, from);
            if (from == 0) {
                std::uint32_t row = string->GetRow();
                std::uint32_t col = string->GetCol();
                string->IndexToPosition(to, row, col);
                string->DeleteChars(0, to - from);
                string->SetCell({row, col});
            } else {
                string->DeleteChars(from, to - from);
            }
            if (m_typing ? EditOf(*string).Cells() == 0 : string->GetTextString().empty())
                RemoveChild(position);
        } else {
            if (first && object->GetRow() != start.row)
                start = {object->GetRow(), 0};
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
        const DTxObject* after = FindAtOrAfter(end.row, end.col);
        if (after && after->GetRow() != end.row)
            end = after->GetCell();
    }
    ShiftObjects(end.row, end.col, int(start.row) - int(end.row), int(start.col) - int(end.col));
    if (m_typing)
        KeepApart(start);
    NormalizeAt(start.row, start.col);
    return true;
}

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
        end = FromLinear(Linear(start, width) + 1, width);
    } else if (object && object->IsStaticChar()) {
        end = object->GetEnd();
    } else if (DTxStaticString* string = AsString(object)) {
        std::size_t index = 0;
        if (string->PositionToIndex(row, col, index))
            string->IndexToPosition(index + 1, end.row, end.col);
    }
    return DeleteRange(start.row, start.col, end.row, end.col);
}

std::unique_ptr<DTextBlock> DTextBlock::CopyRange(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2,
                                                  std::uint32_t col2)
{
    const std::uint32_t width = GetBlockWidth();
    TxCell start = Normalized({row1, col1}, width);
    TxCell end = Normalized({row2, col2}, width);
    if (Children().empty()) {
        start = end = {};
    } else {
        const TxCell last = static_cast<const DTxObject&>(*Children().back()).GetEnd();
        end = std::min(end, last);
        if (width == 0) {
            if (end.row < last.row && end.col > GetRowLength(end.row))
                end = {end.row + 1, 0};
            if (start.row < last.row && start.col > GetRowLength(start.row))
                start = {start.row + 1, 0};
        }
    }
    auto block = std::make_unique<DTextBlock>();
    block->SetModified(true);
    block->CopyBlock(*this);
    block->StoreWidth(width);

    DTxObject* object = FindAtOrAfter(start.row, start.col);
    if (object && !object->IsStaticString() && object->Covers(start.row, start.col) && !object->IsAt(start.row, start.col))
        start = object->GetCell();
    Position position = m_listPosition;
    for (; object && object->GetCell() < end; object = static_cast<DTxObject*>(GetNext(position))) {
        std::unique_ptr<DBase> copy = object->CreateNew();
        if (!copy)
            return nullptr;
        copy->CopyFrom(*object);
        auto& copied = static_cast<DTxObject&>(*copy);
        if (DTxStaticString* string = AsString(object)) {
            if (m_typing)
                EditOf(*string);  // its text as typed in, also in a 16-bit language
            const std::string text = string->GetTextString();
            std::size_t from = 0;
            std::size_t to = text.size();
            if (string->GetCell() < start)
                string->PositionToIndex(start.row, start.col, from);
            if (string->GetEnd() > end)
                string->PositionToIndex(end.row, end.col, to);
            // The string takes the cells of its longest language, so the range may reach past the
            // shown text: a range holding all of it copies the whole text, one past its end holds
            // only blanks of it and copies nothing.
            const bool whole = from == 0 && to >= text.size();
            from = std::min(from, text.size());
            to = std::min(std::max(from, to), text.size());
            if (!whole && from == to)
                continue;
            TxCell cell = string->GetCell();
            string->IndexToPosition(from, cell.row, cell.col);
            auto& part = static_cast<DTxStaticString&>(copied);
            if (!m_typing) {
                part.SetTextUnlinked(text.substr(from, to - from));
            } else if (!whole) {
                // A part is a text of its own, in every language the part typed in; it enters the
                // library where it is pasted.
                part.SetTextNumber(0);
                part.GetTextField().AssignLocalText(text.substr(from, to - from));
                part.SetEdit(m_typing->NewTyped(EditOf(*string).EditedText().substr(from, to - from)));
                part.RecalcSize();
            }
            copied.SetCell(cell);
        } else if (!object->IsStaticText() && object->GetEnd() > end) {
            end = object->GetEnd();
        }
        if (!block->AddTail(std::move(copy)))
            return nullptr;
    }
    block->AddTail(std::make_unique<DTxEndOfBlock>(end.row, end.col));
    block->ShiftObjects(start.row, start.col, -int(start.row), -int(start.col));
    NormalizeAt(0, 0);
    return block;
}

bool DTextBlock::PasteBlock(TxCell& cell, DTextBlock& source)
{
    const std::uint32_t width = GetBlockWidth();
    source.SetBlockWidth(width);
    if (source.Children().empty())
        return false;
    const auto& marker = static_cast<const DTxObject&>(*source.Children().back());
    if (!CanInsertAt(cell.row, cell.col, false) || !PrepareCell(cell.row, cell.col))
        return false;
    const std::uint32_t row = cell.row;
    const std::uint32_t col = cell.col;
    DTxObject* found = FindAtOrAfter(row, col);
    std::size_t index = 0;
    if (DTxStaticString* string = AsString(found); string && string->Covers(row, col) && !string->IsAt(row, col) &&
                                                   string->PositionToIndex(row, col, index) && index > 0) {
        if (std::unique_ptr<DTxStaticString> tail = CutForObject(*string, index, cell)) {
            Position after = m_listPosition;
            GetNext(after);
            InsertChild(after, std::move(tail));
        }
    }
    const TxCell extent = marker.GetCell();
    const int cols = width > 0 || extent.row == 0 ? int(extent.col) : int(extent.col) - int(col);
    ShiftObjects(row, col, int(extent.row), cols);

    bool dropColumn = false;
    for (const auto& child : source.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        if (&object == &marker)
            break;
        TxCell target = width > 0 ? FromLinear(Linear(object.GetCell(), width) + Linear({row, col}, width), width)
                                  : TxCell{object.GetRow() + row, object.GetCol() + (dropColumn ? 0 : col)};
        if (width == 0 && object.IsStaticText() && object.GetEndRow() != object.GetRow())
            dropColumn = true;
        std::unique_ptr<DBase> copy = object.CreateNew();
        if (!copy)
            return false;
        copy->CopyFrom(object);
        static_cast<DTxObject&>(*copy).SetCell(target);
        DTxObject* at = FindAtOrAfter(target.row, target.col);
        Position before = m_listPosition;
        if (at && at->GetCell() < target)
            GetNext(before);
        const DTxObject& added = static_cast<const DTxObject&>(*copy);
        if (InsertChild(before, std::move(copy)) && m_listener)
            m_listener->ObjectAdded(added);
    }
    AdjustAllText(1);
    KeepApart({row, col});
    if (width > 0)
        cell = FromLinear(Linear({row, col}, width) + Linear(extent, width), width);
    else
        cell = extent.row == 0 ? TxCell{row, col + extent.col} : TxCell{row + extent.row, extent.col};
    SetModified(true);
    return true;
}

void DTextBlock::SetBlockWidth(std::uint32_t width)
{
    TxCell carried;
    SetBlockWidth(width, carried);
}

void DTextBlock::SetBlockWidth(std::uint32_t width, TxCell& carried)
{
    const std::uint32_t old = GetBlockWidth();
    if (width == old)
        return;
    SetModified(true);
    ForgetObject(nullptr);
    if (old > 0 && width > 0 && width < old) {
        for (const auto& child : Children()) {
            auto& object = static_cast<DTxObject&>(*child);
            object.SetCell(FromLinear(Linear(object.GetCell(), old), width));
        }
        carried = FromLinear(Linear(carried, old), width);
        StoreWidth(width);
    } else if (old > 0 && width > 0) {
        const EveryLanguage languages(*this);
        BreakStaticText();
        StoreWidth(width);
        AdjustAllText(1);
    } else if (old == 0) {
        const EveryLanguage languages(*this);
        FreeToFixed(width, carried);
    } else {
        const EveryLanguage languages(*this);
        FixedToFree(carried);
    }
    ForgetObject(nullptr);
}

void DTextBlock::BreakStaticText()
{
    if (m_typing) {
        AdjustAllText(0);
        return;
    }
    const ScopedMergeLimits single({0, 1});
    AdjustAllText(1);
}

// Every free row begins a row of the fixed layout (a row longer than the width runs on over the
// next rows); the line ends that ended the free rows have no place there and go.
void DTextBlock::FreeToFixed(std::uint32_t width, TxCell& carried)
{
    BreakStaticText();
    const DTxObject* follow = FindAtOrAfter(carried.row, carried.col);
    TxCell followCell = Children().empty() ? TxCell{} : static_cast<const DTxObject&>(*Children().back()).GetEnd();
    bool followed = false;
    std::int64_t base = 0;
    std::uint32_t freeRow = 0;
    std::uint32_t used = 0;
    Position position;
    for (DTxObject* object = static_cast<DTxObject*>(GetFirst(position)); object;) {
        for (; freeRow < object->GetRow(); ++freeRow, used = 0)
            base += std::max<std::int64_t>(1, (used + width - 1) / width) * width;
        const std::uint32_t col = object->GetCol();
        const TxCell target = FromLinear(base + col, width);
        if (object == follow)
            followCell = target, followed = true;
        Position next = position;
        DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        if (IsLineEndOnly(*object)) {
            RemoveChild(position);
        } else {
            used = std::max(used, col + object->GetLength());
            object->SetCell(target);
        }
        position = next;
        object = following;
    }
    StoreWidth(width);
    ForgetObject(nullptr);
    if (!followed && !Children().empty())
        followCell = static_cast<const DTxObject&>(*Children().back()).GetEnd();
    carried = followCell;
    AdjustAllText(1);
}

// Every row of the fixed layout becomes a free row, ended by a line end; a line end inside a row
// sends the rest of it to the next free row.
void DTextBlock::FixedToFree(TxCell& carried)
{
    BreakStaticText();
    const DTxObject* follow = FindAtOrAfter(carried.row, carried.col);
    std::uint32_t extraRows = 0;
    std::uint32_t colOffset = 0;
    std::uint32_t fixedRow = 0;
    bool followed = false;
    for (const auto& child : Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (object.GetRow() != fixedRow)
            fixedRow = object.GetRow(), colOffset = 0;
        const TxCell target{object.GetRow() + extraRows, object.GetCol() - std::min(colOffset, object.GetCol())};
        if (EndsRowInSomeLanguage(object))
            ++extraRows, colOffset = object.GetCol() + 1;
        object.SetCell(target);
        if (&object == follow)
            carried = target, followed = true;
    }
    StoreWidth(0);
    ForgetObject(nullptr);
    if (!followed && !Children().empty())
        carried = static_cast<const DTxObject&>(*Children().back()).GetEnd();
    InsertLineEnds();
}

// ---- static text normal form ----

std::int64_t DTextBlock::GetGap(const DTxObject& first, const DTxObject& next) const
{
    const std::uint32_t width = GetBlockWidth();
    const TxCell end = first.GetEnd();
    if (width > 0)
        return Linear(next.GetCell(), width) - Linear(end, width);
    return std::int64_t(next.GetCol()) - end.col;
}

// Pieces of fixed text join over a gap of few blanks, into a string no longer than the limit; in
// a block with rows of free length only on the row where the first piece ends.
bool DTextBlock::CanMerge(const DTxObject& first, const DTxObject& next) const
{
    if (!first.IsStaticText() || !next.IsStaticText())
        return false;
    const std::int64_t gap = GetGap(first, next);
    if (gap < 0 || gap > std::int64_t(s_limits.gap) || first.GetLength() + gap >= s_limits.longest)
        return false;
    // In rows of free length a Unicode block joins only text within one row: a line end stays a
    // piece of its own, since a string's line ends would not end the row at column 0.
    const bool oneRow =
        first.GetRow() == next.GetRow() && (GetBlockWidth() > 0 || next.GetEndRow() == next.GetRow());
    if (IsUnicodeProject() && !oneRow)
        return false;
    return GetBlockWidth() > 0 || first.GetEndRow() == next.GetRow();
}

void DTextBlock::BreakRun(Position& position)
{
    if (m_typing) {
        BreakTypedRun(position);
        return;
    }
    while (DTxObject* object = Tx(position)) {
        if (!object->IsStaticText())
            return;
        Position next = position;
        GetNext(next);
        if (DTxStaticString* string = AsString(object)) {
            const std::string text = string->GetTextString();
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] == ' ')
                    continue;
                TxCell cell = string->GetCell();
                string->IndexToPosition(i, cell.row, cell.col);
                InsertChild(position, std::make_unique<DTxStaticChar>(text[i], cell.row, cell.col));
            }
            RemoveChild(position);
        }
        position = next;
    }
}

bool DTextBlock::MergeRun(Position& position)
{
    const bool unicode = IsUnicodeProject();
    while (DTxObject* object = Tx(position)) {
        if (!object->IsStaticText())
            return true;
        Position next = position;
        DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        DTxStaticString* string = AsString(object);
        if (!string) {
            if (following && CanMerge(*object, *following)) {
                const std::string text = StaticTextOf(*object) + std::string(std::size_t(GetGap(*object, *following)), ' ') +
                                         StaticTextOf(*following);
                const Position joined = InsertChild(position, std::make_unique<DTxStaticString>(text, object->GetRow(),
                                                                                               object->GetCol()));
                if (!joined)
                    return false;
                RemoveChild(next);
                RemoveChild(position);
                position = joined;
                continue;
            }
            position = next;
            continue;
        }
        std::string text = string->GetTextString();
        const std::size_t lead = text.find_first_not_of(' ');
        if (lead == std::string::npos) {
            RemoveChild(position);
            position = next;
            continue;
        }
        const std::size_t trail = text.find_last_not_of(' ');
        if (lead > 0 || trail + 1 < text.size()) {
            TxCell cell = string->GetCell();
            string->IndexToPosition(lead, cell.row, cell.col);
            string->SetText(std::string_view(text).substr(lead, trail + 1 - lead));
            string->SetCell(cell);
            continue;
        }
        if (const std::size_t run = text.find(std::string(s_limits.gap + 1, ' ')); run != std::string::npos) {
            std::unique_ptr<DTxStaticString> tail = string->SplitAt(text.find_first_not_of(' ', run));
            if (!tail || !InsertChild(next, std::move(tail)))
                return false;
            continue;
        }
        if (following && CanMerge(*string, *following)) {
            string->InsertText(text.size(), std::string(std::size_t(GetGap(*string, *following)), ' ') +
                                                StaticTextOf(*following), std::string::npos);
            RemoveChild(next);
            continue;
        }
        if (!unicode && text.size() == 1) {
            const Position single =
                InsertChild(position, std::make_unique<DTxStaticChar>(text[0], string->GetRow(), string->GetCol()));
            if (!single)
                return false;
            RemoveChild(position);
            position = single;
            continue;
        }
        if (text.size() > s_limits.longest) {
            std::unique_ptr<DTxStaticString> tail = string->SplitAt(s_limits.longest);
            if (!tail || !InsertChild(next, std::move(tail)))
                return false;
            continue;
        }
        position = next;
    }
    return true;
}

bool DTextBlock::MergeStaticText(Position position, int mode)
{
    if (mode == 0) {
        BreakRun(position);
        return true;
    }
    return m_typing ? MergeTypedRun(position) : MergeRun(position);
}

void DTextBlock::NormalizeAt(std::uint32_t row, std::uint32_t col)
{
    // A text may now reach further in another language than the one edited: what follows it moves on.
    const KeptApart apart(*this, {row, col});
    const DTxObject* object = GetObjectAt(row, col);
    if (!object || !object->IsStaticText())
        return;
    Position position = m_listPosition;
    Position previous = position;
    const DTxObject* before = static_cast<DTxObject*>(GetPrev(previous));
    MergeStaticText(before && before->IsStaticText() ? previous : position, 1);
}

bool DTextBlock::AdjustAllText(int mode)
{
    DBase* parent = GetParent();
    if (parent) {
        parent->AdjustChildrenSize(-int(GetSize()));
        SetParent(nullptr);
    }
    bool merged = true;
    {
        const DTxStaticString::ScopedSizeRecalcOff recalc;
        RemoveOverlaps();
        Position position;
        GetFirst(position);
        while (merged && position) {
            if (Tx(position)->IsStaticText())
                merged = mode == 0 ? (BreakRun(position), true) : m_typing ? MergeTypedRun(position) : MergeRun(position);
            else
                GetNext(position);
        }
    }
    RecalcSize();
    if (parent) {
        SetParent(parent);
        parent->AdjustChildrenSize(int(GetSize()));
    }
    if (!merged)
        ShowErrorBox(LoadResString(kIdsAdjustAllText), {});
    return merged;
}

// ---- whole block ----

void DTextBlock::SortObjects()
{
    ForgetObject(nullptr);
    Sort([](const DBase& a, const DBase& b) {
        const TxCell x = static_cast<const DTxObject&>(a).GetCell();
        const TxCell y = static_cast<const DTxObject&>(b).GetCell();
        return x < y ? -1 : y < x ? 1 : 0;
    });
}

bool DTextBlock::RemeasureObjects()
{
    bool changed = false;
    std::vector<DTxObject*> objects;
    for (const auto& child : Children())
        objects.push_back(static_cast<DTxObject*>(child.get()));
    for (DTxObject* object : objects) {
        const std::uint32_t before = object->GetLength();
        object->RecomputeSize();
        const int delta = int(object->GetLength()) - int(before);
        if (delta != 0) {
            ShiftObjects(object->GetRow(), object->GetCol() + 1, 0, delta);
            changed = true;
        }
    }
    return changed;
}

int DTextBlock::RemoveOverlaps()
{
    int removed = 0;
    TxCell firstRemoved;
    const bool unicode = IsUnicodeProject();
    Position position;
    DTxObject* previous = static_cast<DTxObject*>(GetFirst(position));
    DTxObject* object = static_cast<DTxObject*>(GetNext(position));
    while (object) {
        // Where the text before ends in every language: an object that only a longer translation
        // reaches is the user's design of the shorter ones, and stays where it is.
        const TxCell end = previous->GetEndInEveryLanguage();
        if (object->GetCell() >= end) {
            previous = object;
            object = static_cast<DTxObject*>(GetNext(position));
            continue;
        }
        if (unicode && object->GetRow() == previous->GetRow() && end.row == object->GetRow()) {
            ShiftObjects(object->GetRow(), object->GetCol(), 0, int(end.col) - int(object->GetCol()));
            previous = object;
            object = static_cast<DTxObject*>(GetNext(position));
            continue;
        }
        if (removed++ == 0)
            firstRemoved = object->GetCell();
        Position next = position;
        object = static_cast<DTxObject*>(GetNext(next));
        RemoveChild(position);
        position = next;
    }
    if (removed > 0)
        ShowErrorBox(FormatIds(kIdsOverlaps, {removed, firstRemoved.row, firstRemoved.col}),
                     FormatIds(kIdsInconsistency, {GetNumber()}));
    return removed;
}

void DTextBlock::RepairOverlaps()
{
    SortObjects();
    if (RemoveOverlaps() > 0)
        SetModified(true);
}

void DTextBlock::InsertLineEnds()
{
    std::uint32_t row = 0;
    TxCell reached;
    Position position;
    for (DTxObject* object = static_cast<DTxObject*>(GetFirst(position)); object;
         object = static_cast<DTxObject*>(GetNext(position))) {
        for (; object->GetRow() > row; reached = {++row, 0})
            InsertChild(position, std::make_unique<DTxStaticChar>(kLineEnd, row, reached.row == row ? reached.col : 0));
        Position next = position;
        const DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        if (EndsRowInSomeLanguage(*object) && following && following->GetRow() == object->GetRow())
            ShiftObjects(object->GetRow(), object->GetCol() + 1, 1, -int(object->GetCol()) - 1);
        reached = std::max(reached, object->GetEnd());
        row = std::max(row, reached.row);
    }
    ForgetObject(nullptr);
    AdjustAllText(1);
}

void DTextBlock::UpdateLanguageTexts()
{
    // Laid out in the language now current, joined and split in every language.
    const EveryLanguage languages(*this);
    SortObjects();
    AdjustAllText(1);
    ForgetObject(nullptr);
}

void DTextBlock::RelayoutTexts(bool converting)
{
    // Static texts now stand for library entries: sort anew and, while converting, merge them again.
    SortObjects();
    if (converting)
        AdjustAllText(1);
    ForgetObject(nullptr);
}

void DTextBlock::RemoveLineEnds()
{
    Position position;
    GetLast(position);
    while (DTxObject* object = Tx(position)) {
        Position previous = position;
        GetPrev(previous);
        if (DTxStaticString* string = AsString(object);
            string && string->GetTextString().find(string->GetLineEndChar()) != std::string::npos) {
            std::vector<std::unique_ptr<DTxStaticString>> rows;
            string->SplitLines(rows);
            for (auto& piece : rows)
                InsertChild(position, std::move(piece));
            RemoveChild(position);
        } else if (object->IsLineEnd()) {
            RemoveChild(position);
        }
        position = previous;
    }
    ForgetObject(nullptr);
}

void DTextBlock::RemoveLineEndChars()
{
    Position position;
    GetFirst(position);
    while (DTxObject* object = Tx(position)) {
        Position next = position;
        GetNext(next);
        if (object->IsStaticChar() && object->IsLineEnd())
            RemoveChild(position);
        position = next;
    }
}

void DTextBlock::PaintRange(TextCellSink& sink, int row1, int col1, int row2, int col2)
{
    const std::uint32_t r1 = std::uint32_t(std::max(std::min(row1, row2), 0));
    const std::uint32_t c1 = std::uint32_t(std::max(std::min(col1, col2), 0));
    const std::uint32_t r2 = std::uint32_t(std::max(std::max(row1, row2), 0));
    const std::uint32_t c2 = std::uint32_t(std::max(std::max(col1, col2), 0));
    DTxObject* object = FindAtOrAfter(r1, c1);
    Position position = m_listPosition;
    for (; object && !object->StartsAfter(r2, c2); object = static_cast<DTxObject*>(GetNext(position)))
        if (object->OverlapsSpan(r1, c1, r2, c2))
            object->Paint(sink, 0);
}

// ---- while the text block editor types: fixed text in every language ----

std::unique_ptr<DTxStaticChar> DTextBlock::MakeChar(char character, TxCell cell) const
{
    if (!m_typing)
        return std::make_unique<DTxStaticChar>(character, cell.row, cell.col);
    auto made = std::make_unique<DTxStaticChar>();
    made->SetCell(cell);
    made->SetEdit(m_typing->NewTyped(std::u16string(1, m_typing->Unit(character))));
    made->RecalcSize();
    return made;
}

std::unique_ptr<DTxStaticString> DTextBlock::MakeString(std::string_view text, TxCell cell,
                                                        std::u16string_view letters) const
{
    if (!m_typing)
        return std::make_unique<DTxStaticString>(text, cell.row, cell.col);
    return MakeString(m_typing->NewTypedFromOem(text, letters), cell);
}

std::unique_ptr<DTxStaticString> DTextBlock::MakeString(std::unique_ptr<StaticTextEdit> edit, TxCell cell)
{
    auto made = std::make_unique<DTxStaticString>();
    made->SetCell(cell);
    made->SetEdit(std::move(edit));
    made->RecalcSize();
    return made;
}

StaticTextEdit& DTextBlock::EditOf(DTxObject& text)
{
    return m_typing->EditOf(static_cast<DTxStaticText&>(text));
}

bool DTextBlock::IsTypedOver(DTxObject& text, std::size_t index, char character)
{
    if (!m_typing)
        return static_cast<DTxStaticText&>(text).GetText().substr(index, 1) == std::string(1, character);
    const std::u16string& typed = EditOf(text).EditedText();
    return index < typed.size() && typed[index] == m_typing->Unit(character);
}

bool DTextBlock::MergeTypedRun(Position& position)
{
    while (DTxObject* object = Tx(position)) {
        if (!object->IsStaticText())
            return true;
        Position next = position;
        DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        if (EditOf(*object).IsBlankEverywhere()) {
            RemoveChild(position);
            position = next;
            continue;
        }
        DTxStaticString* string = AsString(object);
        // A text typed on right after a blank typed at a string's end joins it before the blank
        // could be trimmed away.
        if (string && following && following->GetCell() == string->GetEnd() && CanMerge(*object, *following) &&
            JoinTyped(position, next, *object, *following))
            continue;
        if (string && (TrimTyped(*string) || SplitTypedRun(position, *string)))
            continue;
        if (following && CanMerge(*object, *following) && JoinTyped(position, next, *object, *following))
            continue;
        if (string && !IsUnicodeProject() && EditOf(*string).IsSingleCharacter()) {
            auto single = std::make_unique<DTxStaticChar>();
            single->SetCell(string->GetCell());
            single->GetUnlistedText()->SetTextNumber(string->GetUnlistedText()->GetValue().GetTextNumber());
            single->SetEdit(string->TakeEdit());
            single->RecalcSize();
            const Position at = InsertChild(position, std::move(single));
            if (!at)
                return false;
            RemoveChild(position);
            position = at;
            continue;
        }
        if (string && EditOf(*string).Cells() > s_limits.longest) {
            TxCell cell = string->GetCell();
            string->IndexToPosition(s_limits.longest, cell.row, cell.col);
            auto tail = MakeString(std::make_unique<StaticTextEdit>(EditOf(*string).SplitCells(s_limits.longest)), cell);
            string->RecalcSize();
            if (!InsertChild(next, std::move(tail)))
                return false;
            continue;
        }
        position = next;
    }
    return true;
}

// Leading blanks go where every language has them, trailing blanks in every language.
bool DTextBlock::TrimTyped(DTxStaticString& string)
{
    StaticTextEdit& edit = EditOf(string);
    const std::size_t lead = edit.CommonLeadingBlanks();
    bool trailing = false;
    for (std::size_t language = 0; language < edit.Count() && !trailing; ++language) {
        const std::u16string text = edit.Text(language);
        trailing = !text.empty() && text.back() == u' ';
    }
    if (lead == 0 && !trailing)
        return false;
    TxCell cell = string.GetCell();
    string.IndexToPosition(lead, cell.row, cell.col);
    edit.DropLeading(lead);
    edit.TrimTrailingBlanks();
    string.SetCell(cell);
    string.RecalcSize();
    return true;
}

bool DTextBlock::SplitTypedRun(Position position, DTxStaticString& string)
{
    const std::string text = string.GetTextString();
    const std::size_t run = text.find(std::string(s_limits.gap + 1, ' '));
    const std::size_t tailStart = run == std::string::npos ? run : text.find_first_not_of(' ', run);
    if (tailStart == std::string::npos)
        return false;
    TxCell tailCell = string.GetCell();
    string.IndexToPosition(tailStart, tailCell.row, tailCell.col);
    std::optional<StaticTextEdit::Parts> parts =
        EditOf(string).SplitAtBlanks(run, tailStart, string.GetCell(), tailCell, GetGeometry());
    if (!parts)
        return false;
    string.SetEdit(std::make_unique<StaticTextEdit>(std::move(parts->head)));
    string.RecalcSize();
    Position next = position;
    GetNext(next);
    return bool(InsertChild(next, MakeString(std::make_unique<StaticTextEdit>(std::move(parts->tail)), tailCell)));
}

bool DTextBlock::JoinTyped(Position& position, Position next, DTxObject& object, DTxObject& following)
{
    std::optional<StaticTextEdit> joined = StaticTextEdit::Join(EditOf(object), object.GetCell(), EditOf(following),
                                                                following.GetCell(), GetGeometry(), s_limits.gap,
                                                                s_limits.longest);
    if (!joined)
        return false;
    if (DTxStaticString* string = AsString(&object)) {
        string->SetEdit(std::make_unique<StaticTextEdit>(std::move(*joined)));
        string->RecalcSize();
        RemoveChild(next);
        return true;
    }
    // A character and what follows it become one string, under the character's entry.
    auto made = MakeString(std::make_unique<StaticTextEdit>(std::move(*joined)), object.GetCell());
    made->SetTextNumber(static_cast<DTxStaticText&>(object).GetUnlistedText()->GetValue().GetTextNumber());
    const Position at = InsertChild(position, std::move(made));
    if (!at)
        return false;
    RemoveChild(next);
    RemoveChild(position);
    position = at;
    return true;
}

void DTextBlock::BreakTypedRun(Position& position)
{
    while (DTxObject* object = Tx(position)) {
        if (!object->IsStaticText())
            return;
        Position next = position;
        GetNext(next);
        DTxStaticString* string = AsString(object);
        std::vector<StaticTextEdit::Piece> pieces =
            string ? EditOf(*string).BreakRows(string->GetCell(), GetGeometry()) : std::vector<StaticTextEdit::Piece>{};
        if (pieces.size() > 1 || (pieces.size() == 1 && pieces.front().lineEnd)) {
            // The string keeps the first piece and its entry, unless that piece is a line end.
            auto piece = pieces.begin();
            if (!piece->lineEnd) {
                string->SetCell(piece->cell);
                string->SetEdit(std::make_unique<StaticTextEdit>(std::move(piece->edit)));
                string->RecalcSize();
                ++piece;
            }
            for (; piece != pieces.end(); ++piece) {
                std::unique_ptr<DTxStaticText> made;
                if (piece->lineEnd)
                    made = std::make_unique<DTxStaticChar>();
                else
                    made = std::make_unique<DTxStaticString>();
                made->SetCell(piece->cell);
                made->SetEdit(std::make_unique<StaticTextEdit>(std::move(piece->edit)));
                made->RecalcSize();
                InsertChild(next, std::move(made));
            }
            if (pieces.front().lineEnd)
                RemoveChild(position);
        }
        position = next;
    }
}

// A blank typed in the cell just after a string's text in the language typed in is that string's:
// the letters typed after it then continue the same text in that language instead of starting a
// text of their own in every language. Inserted, it moves what follows by the cells the string grew.
bool DTextBlock::ContinueTypedText(DTxObject* following, TxCell& cell, bool inserting)
{
    if (!m_typing)
        return false;
    Position position;
    if (following)
        position = Find(following), GetPrev(position);
    else
        GetLast(position);
    DTxStaticString* string = position ? AsString(Tx(position)) : nullptr;
    if (!string)
        return false;
    StaticTextEdit& edit = EditOf(*string);
    const TextGeometry geometry = GetGeometry();
    if (edit.EditedText().empty() || geometry.CellAfter(edit.EditedText(), string->GetCell()) != cell)
        return false;
    const TxCell before = string->GetEnd();
    edit.Insert(edit.EditedText().size(), u" ", geometry, string->GetCell());
    string->RecalcSize();
    const TxCell now = string->GetEnd();
    if (inserting && now != before)
        ShiftObjects(before.row, before.col, int(now.row) - int(before.row), int(now.col) - int(before.col));
    SetModified(true);
    cell = GetNextCell(cell, ' ');
    return true;
}

bool DTextBlock::InsertIntoTypedString(TxCell& cell, DTxObject& typed)
{
    DTxStaticString* string = AsString(GetObjectAt(cell.row, cell.col));
    std::size_t index = 0;
    if (!string || !string->PositionToIndex(cell.row, cell.col, index))
        return false;
    const TxCell after = typed.GetEndForWidth(GetBlockWidth());
    EditOf(*string);
    const TxCell before = string->GetEnd();
    EditOf(*string).Insert(index, EditOf(typed).EditedText(), GetGeometry(), string->GetCell());
    string->RecalcSize();
    const TxCell now = string->GetEnd();
    if (now != before)
        ShiftObjects(before.row, before.col, int(now.row) - int(before.row), int(now.col) - int(before.col));
    NormalizeAt(cell.row, cell.col);
    cell = after;
    return true;
}

bool DTextBlock::DeleteInTypedString(TxCell start, TxCell end)
{
    DTxStaticString* string = AsString(GetObjectAt(start.row, start.col));
    if (string)
        EditOf(*string);
    std::size_t from = 0;
    std::size_t to = 0;
    const TxCell before = string ? string->GetEnd() : TxCell{};
    // A string wholly inside the range goes with every language's text, as any object there does.
    const bool whole = string && string->GetCell() >= start && before <= end;
    if (!string || whole || before < end || !string->PositionToIndex(start.row, start.col, from) ||
        !string->PositionToIndex(end.row, end.col, to) || to <= from)
        return false;
    SetModified(true);
    const TxCell origin = string->GetCell();
    string->DeleteChars(from, to - from);
    TxCell now = string->GetEnd();
    if (EditOf(*string).Cells() == 0) {
        Position position = Find(string);
        RemoveChild(position);
        now = origin;
    }
    if (now != before)
        ShiftObjects(before.row, before.col, int(now.row) - int(before.row), int(now.col) - int(before.col));
    NormalizeAt(start.row, start.col);
    return true;
}

std::unique_ptr<DTxStaticString> DTextBlock::CutForObject(DTxStaticString& string, std::size_t index, TxCell objectCell)
{
    if (!m_typing)
        return string.SplitAt(index);
    TxCell cell = string.GetCell();
    string.IndexToPosition(index, cell.row, cell.col);
    StaticTextEdit::Parts parts = EditOf(string).SplitForObject(index, string.GetCell(), objectCell, GetGeometry());
    if (parts.tail.Cells() == 0)
        return nullptr;
    string.SetEdit(std::make_unique<StaticTextEdit>(std::move(parts.head)));
    string.RecalcSize();
    return MakeString(std::make_unique<StaticTextEdit>(std::move(parts.tail)), cell);
}

void DTextBlock::KeepApart(TxCell from)
{
    // A text cut in one language can come to stand after an object of a later cell in another:
    // the list takes the row and column order again first, and is kept apart from its start.
    const auto disordered = std::adjacent_find(Children().begin(), Children().end(), [](const auto& a, const auto& b) {
        return static_cast<const DTxObject&>(*b).GetCell() < static_cast<const DTxObject&>(*a).GetCell();
    });
    if (disordered != Children().end()) {
        SortObjects();
        from = {};
    }
    FindAtOrAfter(from.row, from.col);
    Position position = m_listPosition;
    if (!position)
        return;
    // From the object before: its text may reach on.
    if (!GetPrev(position))
        GetFirst(position);
    const DTxObject* previous = Tx(position);
    while (const DTxObject* object = static_cast<DTxObject*>(GetNext(position))) {
        const TxCell end = previous->GetEnd();
        // From this object on (another one may stand at its very cell).
        if (object->GetCell() < end)
            ShiftFrom(*this, position, object->GetRow(), int(end.row) - int(object->GetRow()),
                      int(end.col) - int(object->GetCol()));
        previous = object;
    }
}
