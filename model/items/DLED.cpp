/*
 * Lists an LED's number and signal by index, and builds its display name from the type's name and
 * the number.
 */
#include "model/items/DLED.h"

const RuntimeClass DLED::kRuntimeClass = {"DLED", 0, &DBase::kRuntimeClass, &DLED::Create};

bool DLED::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& led = static_cast<DLED&>(object);
    return FieldTable().Add(led.m_no).Add(led.m_io).Select(index, ref);
}

std::string DLED::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + " L" + std::to_string(GetNumber());
}
