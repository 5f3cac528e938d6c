/*
 * Gives typed access to the exchange list by position: the generic FindIndex does the search and
 * its result is cast.
 */
#include "model/items/DDDXContainer.h"

#include "model/items/DDriverDataExchange.h"

const RuntimeClass DDDXContainer::kRuntimeClass = {"DDDXContainer", 0, &DContainer::kRuntimeClass,
                                                   &DDDXContainer::Create};

DDriverDataExchange* DDDXContainer::GetAt(std::size_t index)
{
    Position position;
    return static_cast<DDriverDataExchange*>(FindIndex(index, position));
}
