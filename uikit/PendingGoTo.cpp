/*
 * Keeps one record per list in a function-local static array. Setting an object resets the row to
 * -1 and setting a row nulls the object, so a list never has both pending.
 */
#include "uikit/PendingGoTo.h"

#include <array>
#include <cstddef>

namespace {

struct GoTo
{
    DBase* object = nullptr;
    int row = -1;
};

std::array<GoTo, std::size_t(GoToList::Count)>& Records()
{
    static std::array<GoTo, std::size_t(GoToList::Count)> records;
    return records;
}

GoTo& Record(GoToList list)
{
    return Records()[std::size_t(list)];
}

} // namespace

void SetPendingGoToObject(GoToList list, DBase* object)
{
    Record(list) = {object, -1};
}

void SetPendingGoToRow(GoToList list, int row)
{
    Record(list) = {nullptr, row};
}

DBase* GetPendingGoToObject(GoToList list)
{
    return Record(list).object;
}

int GetPendingGoToRow(GoToList list)
{
    return Record(list).row;
}

void ClearPendingGoTo(GoToList list)
{
    Record(list) = {};
}
