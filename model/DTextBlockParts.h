#pragma once

// What the files of the text block's layout share: the line end, the kinds of fixed text, cells
// counted along rows of a width and the shift of the objects from a position on.
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"

#include <algorithm>
#include <cstdint>

namespace DTextBlockParts {

constexpr char kLineEnd = '\r';

inline DTxStaticString* AsString(DTxObject* object)
{
    return object && object->IsStaticString() ? static_cast<DTxStaticString*>(object) : nullptr;
}

inline DTxStaticChar* AsChar(DTxObject* object)
{
    return object && object->IsStaticChar() ? static_cast<DTxStaticChar*>(object) : nullptr;
}

// A character that is a line end in some language: in rows of free length its row ends there in
// every language.
inline bool EndsRowInSomeLanguage(DTxObject& object)
{
    const DTxStaticChar* character = AsChar(&object);
    return character && character->IsLineEndInAnyLanguage();
}

inline std::int64_t Linear(TxCell cell, std::uint32_t width)
{
    return std::int64_t(cell.row) * width + cell.col;
}

inline TxCell FromLinear(std::int64_t index, std::uint32_t width)
{
    index = std::max<std::int64_t>(index, 0);
    return {std::uint32_t(index / width), std::uint32_t(index % width)};
}

// With a row width a cell past the row's end is the cell that many cells further on.
inline TxCell Normalized(TxCell cell, std::uint32_t width)
{
    return width > 0 && cell.col >= width ? FromLinear(Linear(cell, width), width) : cell;
}

inline std::uint32_t Shifted(std::uint32_t value, std::int64_t by)
{
    return std::uint32_t(std::clamp<std::int64_t>(std::int64_t(value) + by, 0, 65535));
}

// Moves the object at position and every one after it as the block's shift does from its cell on
// row (the column shift only on that row in rows of free length).
inline void ShiftFrom(DTextBlock& block, DContainer::Position position, std::uint32_t row, int rows, int cols)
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

} // namespace DTextBlockParts
