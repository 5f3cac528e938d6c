#include "model/DSetupIndex.h"

const RuntimeClass DSetupIndex::kRuntimeClass = {"DSetupIndex", 0, &DSetupObject::kRuntimeClass, &DSetupIndex::Create};

DSetupIndex::DSetupIndex()
{
    ApplyModelDefaults();
}

bool DSetupIndex::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupIndex&>(object);
    if (index < 0 || index >= kRegisterCount)
        return false;
    ref.field = &o.m_registers[std::size_t(index)];
    ref.repeatIndex = index;
    return true;
}
