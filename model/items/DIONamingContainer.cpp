/*
 * Lists the controller number as a text-only field and decides when two name lists count as equal.
 */
#include "model/items/DIONamingContainer.h"

const RuntimeClass DIONamingContainer::kRuntimeClass = {"DIONamingContainer", 0, &DContainer::kRuntimeClass,
                                                        &DIONamingContainer::Create};

bool DIONamingContainer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return FieldTable().AddTextOnly(static_cast<DIONamingContainer&>(object).m_driverIndex).Select(index, ref);
}

bool DIONamingContainer::IsEquivalent(const DBase& other) const
{
    // The short circuit skips IsEquivalentBody in verify mode, whatever the lists hold.
    return GetVerifyMode() || IsEquivalentBody(other);
}
