/*
 * Hands out the eight index registers as one repeated field and prints them with numbers counted
 * from 1.
 */
#include "model/DSetupIndex.h"

#include "core/StringTable.h"

#include <string>

const RuntimeClass DSetupIndex::kRuntimeClass = {"DSetupIndex", 0, &DSetupObject::kRuntimeClass, &DSetupIndex::Create};

DSetupIndex::DSetupIndex()
{
    ApplyModelDefaults();
}

bool DSetupIndex::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupIndex&>(object);
    // The range check ends the enumeration and protects the array access.
    if (index < 0 || index >= kRegisterCount)
        return false;
    ref.field = &o.m_registers[std::size_t(index)];
    // The registers share the key "IO", so the repeat index tells them apart.
    ref.repeatIndex = index;
    return true;
}

bool DSetupIndex::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 14960, kRegister = 14961;
    bool result = PrintListingHeading(context, kTitle);
    for (IOField& indexRegister : m_registers) {
        // The stored index counts from 0: register 0 is labelled 1 and register 7 is labelled 8.
        const std::string label = LoadResString(kRegister) + ' ' + std::to_string(indexRegister.GetIndex() + 1);
        result = result && PrintListingLine(context, label, indexRegister, {});
    }
    return result;
}
