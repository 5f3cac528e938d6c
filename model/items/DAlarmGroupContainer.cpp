/*
 * Keeps the alarm group list from starting empty on models that have alarm groups, and looks
 * groups up by name or position. The constructor seeds the list through CreateDefaultGroup.
 */
#include "model/items/DAlarmGroupContainer.h"

#include "core/TextConversion.h"
#include "model/items/DAlarmGroup.h"

const RuntimeClass DAlarmGroupContainer::kRuntimeClass = {"DAlarmGroupContainer", 0, &DContainer::kRuntimeClass,
                                                          &DAlarmGroupContainer::Create};

DAlarmGroupContainer::DAlarmGroupContainer()
{
    CreateDefaultGroup();
}

void DAlarmGroupContainer::CreateDefaultGroup()
{
    // Both tests matter: a filled list gains no second default, and a model without alarm groups
    // stays empty.
    if (GetCount() == 0 && HasCurrentAdapter(kTypeAlarmGroup))
        AddTail(std::make_unique<DAlarmGroup>());
}

DAlarmGroup* DAlarmGroupContainer::FindGroupByName(std::string_view name)
{
    for (const auto& child : Children()) {
        auto* group = static_cast<DAlarmGroup*>(child.get());
        if (AnsiEqualsNoCase(group->m_groupName.GetText(), name))
            return group;
    }
    return nullptr;
}

DAlarmGroup* DAlarmGroupContainer::FindGroup(std::size_t index)
{
    Position position;
    return static_cast<DAlarmGroup*>(FindIndex(index, position));
}
