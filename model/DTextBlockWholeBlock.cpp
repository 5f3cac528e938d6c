// The whole text block at once: order, measures, overlaps, line ends and painting.
#include "model/DTextBlock.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "model/DTextBlockParts.h"
#include "model/DTxStaticText.h"
#include "platform/UserInteraction.h"

#include <algorithm>

using namespace DTextBlockParts;

namespace {

constexpr unsigned kIdsInconsistency = 9500;
constexpr unsigned kIdsOverlaps = 9501;

std::string FormatIds(unsigned id, std::initializer_list<long long> numbers)
{
    return FormatNumbers(LoadResFormat(id), numbers);
}

} // namespace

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
    // With 16-bit texts a row ends where the next begins: no line end stands for it.
    const bool rowsEndInLineEnds = !IsUnicodeProject();
    std::uint32_t row = 0;
    TxCell reached;
    Position position;
    for (DTxObject* object = static_cast<DTxObject*>(GetFirst(position)); object;
         object = static_cast<DTxObject*>(GetNext(position))) {
        // A line end the layout adds is a line end in every language.
        for (; object->GetRow() > row; reached = {++row, 0})
            if (rowsEndInLineEnds)
                InsertChild(position, MakeChar(kLineEnd, {row, reached.row == row ? reached.col : 0}));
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
    RestoreLostLineEnds();
    AdjustAllText(1);
    ForgetObject(nullptr);
}

// A fixed character whose entry every language has lost holds no letter. Where it ends a row of free
// length it is the row's line end (every row before the last ends with one), and becomes one again;
// elsewhere the normal form takes it out, as any text of no letters.
void DTextBlock::RestoreLostLineEnds()
{
    if (!m_typing || GetBlockWidth() > 0 || IsUnicodeProject())
        return;
    Position position;
    for (DTxObject* object = static_cast<DTxObject*>(GetFirst(position)); object;) {
        Position next = position;
        DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        if (object->IsStaticChar() && following && following->GetRow() > object->GetRow() &&
            EditOf(*object).Cells() == 0) {
            InsertChild(position, MakeChar(kLineEnd, object->GetCell()));
            RemoveChild(position);
        }
        position = next;
        object = following;
    }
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
