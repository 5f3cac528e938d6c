// A change of a text block's row width, between rows of a width and rows of free length.
#include "model/DTextBlock.h"

#include "model/DTextBlockParts.h"
#include "model/DTxStaticText.h"

#include <algorithm>

using namespace DTextBlockParts;

namespace {

// A line end and nothing else in every language: rows of a width have no place for it.
bool IsLineEndOnly(DTxObject& object)
{
    const DTxStaticChar* character = AsChar(&object);
    return character && character->IsLineEndOnly();
}

// The character index of the cell inside the static string that holds it: the carried position keeps
// it through the width change. 0 when the object is no string or the cell is its first.
std::size_t IndexInString(const DTxObject* object, TxCell cell)
{
    std::size_t index = 0;
    if (!object || !object->IsStaticString() ||
        !static_cast<const DTxStaticString*>(object)->PositionToIndex(cell.row, cell.col, index))
        return 0;
    return index;
}

// The cell of a character index of a static string laid out at the block's present width.
TxCell CellOfIndex(const DTxObject& string, std::size_t index)
{
    TxCell cell = string.GetCell();
    static_cast<const DTxStaticString&>(string).IndexToPosition(index, cell.row, cell.col);
    return cell;
}

} // namespace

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
    const std::size_t followIndex = IndexInString(follow, carried);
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
    if (followIndex > 0)
        followCell = CellOfIndex(*follow, followIndex);
    else if (!followed && !Children().empty())
        followCell = static_cast<const DTxObject&>(*Children().back()).GetEnd();
    carried = followCell;
    AdjustAllText(1);
}

// Every row of the fixed layout becomes a free row, ended by a line end; a line end inside a row
// sends the rest of it to the next free row. With 16-bit texts rows end with no line end: a line end
// alone has done its part once the rest of its row moved on, and goes.
void DTextBlock::FixedToFree(TxCell& carried)
{
    BreakStaticText();
    const DTxObject* follow = FindAtOrAfter(carried.row, carried.col);
    const bool rowsEndInLineEnds = !IsUnicodeProject();
    const std::size_t followIndex = IndexInString(follow, carried);
    std::uint32_t extraRows = 0;
    std::uint32_t colOffset = 0;
    std::uint32_t fixedRow = 0;
    bool followed = false;
    Position position;
    for (DTxObject* object = static_cast<DTxObject*>(GetFirst(position)); object;) {
        Position next = position;
        DTxObject* following = static_cast<DTxObject*>(GetNext(next));
        if (object->GetRow() != fixedRow)
            fixedRow = object->GetRow(), colOffset = 0;
        const TxCell target{object->GetRow() + extraRows, object->GetCol() - std::min(colOffset, object->GetCol())};
        if (EndsRowInSomeLanguage(*object))
            ++extraRows, colOffset = object->GetCol() + 1;
        object->SetCell(target);
        if (object == follow)
            carried = target, followed = true;
        if (!rowsEndInLineEnds && IsLineEndOnly(*object))
            RemoveChild(position);
        position = next;
        object = following;
    }
    StoreWidth(0);
    ForgetObject(nullptr);
    if (followIndex > 0)
        carried = CellOfIndex(*follow, followIndex);
    else if (!followed && !Children().empty())
        carried = static_cast<const DTxObject&>(*Children().back()).GetEnd();
    InsertLineEnds();
}
