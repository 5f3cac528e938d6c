/*
 * Lists a macro's name and number by index; its steps are child items and do not pass through this
 * table.
 */
#include "model/items/DMacroEventContainer.h"

const RuntimeClass DMacroEventContainer::kRuntimeClass = {"DMacroEventContainer", 0, &DContainer::kRuntimeClass,
                                                          &DMacroEventContainer::Create};

bool DMacroEventContainer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& macro = static_cast<DMacroEventContainer&>(object);
    return FieldTable().Add(macro.m_name).Add(macro.m_no).Select(index, ref);
}
