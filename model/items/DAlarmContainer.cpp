/*
 * Looks up alarms by their position in the list.
 */
#include "model/items/DAlarmContainer.h"

#include "model/items/DAlarm.h"

const RuntimeClass DAlarmContainer::kRuntimeClass = {"DAlarmContainer", 0, &DContainer::kRuntimeClass,
                                                     &DAlarmContainer::Create};

DAlarm* DAlarmContainer::GetAlarmAt(std::size_t index)
{
    Position position;
    // The cast relies on AcceptsChildType admitting only kTypeAlarm.
    return static_cast<DAlarm*>(FindIndex(index, position));
}
