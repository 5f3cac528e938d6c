/*
 * Offers, clears and checks as many index registers as the model has. The registers share the key
 * "IO", so their index, not their name, tells which ones are offered.
 */
#include "adapters/setup/TOSetupIndex.h"

#include "core/FieldChecks.h"
#include "model/DSetupIndex.h"

#include <string_view>

bool TOSetupIndex::IsFieldUsed(const DDataField& field)
{
    auto* io = dynamic_cast<const DSetupIndex::IOField*>(&field);
    // The index counts from 0: with two registers, 0 and 1 are offered. A field of another type is
    // not offered.
    return io && io->GetIndex() < GetIndexCount();
}

int TOSetupIndex::ValidateField(DDataField& field)
{
    if (std::string_view(field.GetKeyName()) == "IO")
        return CheckWordIO(field);
    return TOSetupObject::ValidateField(field);
}

void TOSetupIndex::SetDefaults(DBase& object)
{
    auto& setup = static_cast<DSetupIndex&>(object);
    // Bounded by the array as well as by the variant's number; registers beyond the model's count
    // keep their text.
    for (int i = 0; i < GetIndexCount() && i < DSetupIndex::kRegisterCount; ++i)
        setup.m_registers[std::size_t(i)].SetText("");
}

int TOSetupIndex::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& setup = static_cast<DSetupIndex&>(object);
    DDataField* fields[DSetupIndex::kRegisterCount];
    std::size_t count = 0;
    for (int i = 0; i < GetIndexCount() && i < DSetupIndex::kRegisterCount; ++i)
        fields[count++] = &setup.m_registers[std::size_t(i)];
    // Just the first count pointers were filled in, so the span must leave out the rest of the
    // array.
    return ValidateInOrder(std::span(fields, count), failing, false);
}
