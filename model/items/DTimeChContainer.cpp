/*
 * Gives typed access to the time channels by their place in the list.
 */
#include "model/items/DTimeChContainer.h"

#include "model/items/DTimeChannel.h"

const RuntimeClass DTimeChContainer::kRuntimeClass = {"DTimeChContainer", 0, &DContainer::kRuntimeClass,
                                                      &DTimeChContainer::Create};

DTimeChannel* DTimeChContainer::GetAt(std::size_t index)
{
    Position position;
    // The unchecked cast relies on AcceptsChildType admitting no other type.
    return static_cast<DTimeChannel*>(FindIndex(index, position));
}
