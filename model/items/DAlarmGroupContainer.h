#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

#include <string_view>

class DAlarmGroup;

// The project's alarm groups. On models with alarm groups it always holds the group "DEFAULT".
class DAlarmGroupContainer final : public DItemClass<DAlarmGroupContainer, DContainer, kTypeAlarmGroupContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DAlarmGroupContainer();

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarmGroup; }

    // Where the model has alarm groups and the list is empty, adds the group "DEFAULT".
    void CreateDefaultGroup();
    // The first group whose name equals the text, letter case ignored; null when none.
    DAlarmGroup* FindGroupByName(std::string_view name);
    // The group at a list position; null past the end.
    DAlarmGroup* FindGroup(std::size_t index);
};
