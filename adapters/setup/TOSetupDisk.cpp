/*
 * Fills in and checks the disk settings, with a size range that applies only where the variant
 * asks for it.
 */
#include "adapters/setup/TOSetupDisk.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupUI.h"

#include <string_view>

int TOSetupDisk::ValidateField(DDataField& field)
{
    // Without the variant's size rule, the size gets the base class's check like the other fields.
    if (field.GetKeyName() != std::string_view("Size") || !m_variant.sizeRange)
        return TOSetupObject::ValidateField(field);
    const std::int64_t size = FieldValue(field);
    return CheckNumberRange(size, {128, 2048}, kErrTooSmall, kErrTooLarge);
}

void TOSetupDisk::SetDefaults(DBase& object)
{
    auto& disk = static_cast<DSetupDisk&>(object);
    // The lowest size the range accepts, so a new setup passes the check.
    disk.m_size.SetValue(128);
    disk.m_extension.SetText("SKV");
    disk.m_separator.SetValue(59);
}

int TOSetupDisk::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& disk = static_cast<DSetupDisk&>(object);
    const Step steps[] = {{&disk.m_size}, {&disk.m_extension}, {&disk.m_separator}};
    return ValidateSteps(steps, failing);
}
