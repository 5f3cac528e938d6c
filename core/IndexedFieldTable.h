#pragma once

#include "core/DBase.h"

#include <span>

// One entry of a class level's field table that may be an element of a field array: the array
// elements share their key and carry their index as the repeat index, so that the text form
// writes and reads them as "key_N". Single fields keep the repeat index -1.
struct IndexedField
{
    DDataField* field = nullptr;
    int repeatIndex = -1;
};

// Takes entry index of such a table; false past its end.
inline bool SelectIndexed(FieldRef& ref, std::span<const IndexedField> table, int index)
{
    if (index < 0 || index >= int(table.size()))
        return false;
    ref.field = table[std::size_t(index)].field;
    ref.repeatIndex = table[std::size_t(index)].repeatIndex;
    return true;
}
