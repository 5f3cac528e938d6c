#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

class DAlarm;

// The project's alarm list, in the order of the terminal's list.
class DAlarmContainer final : public DItemClass<DAlarmContainer, DContainer, kTypeAlarmContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarm; }

    // The alarm at a list position; null past the end.
    DAlarm* GetAlarmAt(std::size_t index);
};
