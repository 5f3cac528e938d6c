// Fixed text typed in the text block editor, kept in every language.
#include "model/DTextBlock.h"

#include "model/DTextBlockParts.h"
#include "model/DTxStaticText.h"
#include "model/StaticTextEdit.h"
#include "model/TextBlockTyping.h"

using namespace DTextBlockParts;

namespace {

// Some language's text ends in a blank.
bool EndsInBlank(const StaticTextEdit& edit)
{
    for (std::size_t language = 0; language < edit.Count(); ++language)
        if (const std::u16string text = edit.Text(language); !text.empty() && text.back() == u' ')
            return true;
    return false;
}

} // namespace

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
    if (lead == 0 && !EndsInBlank(edit))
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
    TxCell headEnd = string.GetCell();
    string.IndexToPosition(run, headEnd.row, headEnd.col);
    // Blanks typed split the text as typing does; a text laid out again keeps each language's letters.
    std::optional<StaticTextEdit::Parts> parts =
        m_layingOut ? EditOf(string).SplitAtCells(headEnd, tailCell, string.GetCell(), GetGeometry())
                    : EditOf(string).SplitAtBlanks(run, tailStart, string.GetCell(), tailCell, GetGeometry());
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

void DTextBlock::TrimTypedTexts()
{
    std::vector<TxCell> cells;
    for (const auto& child : Children()) {
        const DTxStaticString* string = AsString(static_cast<DTxObject*>(child.get()));
        const StaticTextEdit* edit = string ? string->GetEdit() : nullptr;
        if (edit && (edit->CommonLeadingBlanks() > 0 || EndsInBlank(*edit)))
            cells.push_back(string->GetCell());
    }
    // From the last on, so that the cells of the strings before stay where they were.
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell)
        NormalizeAt(cell->row, cell->col);
}

bool DTextBlock::InsertIntoTypedString(TxCell& cell, DTxObject& typed)
{
    DTxObject* found = GetObjectAt(cell.row, cell.col);
    // Typed in at a character of several languages, the letter goes into its text in the language
    // typed in, as into a string's, so that the other languages keep their text as it was: the
    // character becomes a string of the same letters.
    if (DTxStaticChar* character = AsChar(found);
        character && !character->IsLineEndInAnyLanguage() && EditOf(typed).Count() > 1) {
        EditOf(*character);
        auto string = MakeString(character->TakeEdit(), character->GetCell());
        string->SetTextNumber(character->GetUnlistedText()->GetValue().GetTextNumber());
        Position position = Find(character);
        const Position at = InsertChild(position, std::move(string));
        RemoveChild(position);
        found = Tx(at);
    }
    DTxStaticString* string = AsString(found);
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

bool DTextBlock::ClearForTyping(TxCell start, TxCell end)
{
    const TextGeometry geometry = GetGeometry();
    start = Normalized(start, geometry.width);
    end = Normalized(end, geometry.width);
    if (!m_typing || !(start < end) || (geometry.width == 0 && start.row != end.row))
        return false;
    std::vector<Position> texts;
    DTxObject* object = FindAtOrAfter(start.row, start.col);
    for (Position position = m_listPosition; object && object->GetCell() < end;
         object = static_cast<DTxObject*>(GetNext(position))) {
        if (!object->IsStaticText())
            return false;
        StaticTextEdit& edit = EditOf(*object);
        // A later text keeps its cells in the other languages: its letters of the language typed in
        // must end among the cells, or they would move to its first cell.
        if (edit.Count() < 2 || (!texts.empty() && end < geometry.CellAfter(edit.EditedText(), object->GetCell())))
            return false;
        texts.push_back(position);
    }
    if (texts.empty())
        return false;

    SetModified(true);
    // The first text, a string that the typing can go into, starts at the first cell.
    auto* first = static_cast<DTxStaticText*>(Tx(texts.front()));
    if (first->IsStaticChar()) {
        auto string = MakeString(first->TakeEdit(), first->GetCell());
        string->SetTextNumber(first->GetUnlistedText()->GetValue().GetTextNumber());
        const Position at = InsertChild(texts.front(), std::move(string));
        RemoveChild(texts.front());
        texts.front() = at;
        first = static_cast<DTxStaticText*>(Tx(at));
    }
    if (start < first->GetCell()) {
        EditOf(*first).StartEarlier(*geometry.Distance(start, first->GetCell()));
        first->SetCell(start);
    }
    for (const Position& position : texts) {
        auto& text = static_cast<DTxStaticText&>(*Tx(position));
        StaticTextEdit& edit = EditOf(text);
        const std::u16string& typed = edit.EditedText();
        const std::size_t from = geometry.IndexAt(typed, text.GetCell(), start);
        const std::size_t to = geometry.IndexAt(typed, text.GetCell(), end);
        if (from < to)
            edit.Erase(from, to - from, geometry);
        text.RecalcSize();
        text.SetModified(true);
    }
    for (Position& position : texts)
        if (EditOf(*Tx(position)).IsBlankEverywhere())
            RemoveChild(position);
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
