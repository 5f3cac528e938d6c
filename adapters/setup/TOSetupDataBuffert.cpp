#include "adapters/setup/TOSetupDataBuffert.h"

#include "core/Validation.h"
#include "model/setup/DSetupOnline.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <string_view>

bool TOSetupDataBuffert::IsFieldUsed(const DDataField& field)
{
    return field.GetKeyName() != std::string_view("IORead");
}

int TOSetupDataBuffert::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "IOControl")
        return CheckWordIO(field);
    if (key == "IORead")
        return kValidNoMessage;
    if (key == "Size")
        return FieldValue(field) > GetMaxSize() / 2 ? kErrTooLarge : kValid;
    return TOSetupObject::ValidateField(field);
}

void TOSetupDataBuffert::SetDefaults(DBase& object)
{
    auto& buffer = static_cast<DSetupDataBuffert&>(object);
    buffer.m_ioControl.SetText("");
    buffer.m_ioRead.SetText("");
    buffer.m_size.SetValue(0);
}

int TOSetupDataBuffert::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& buffer = static_cast<DSetupDataBuffert&>(object);
    const Step steps[] = {{&buffer.m_ioControl}, {&buffer.m_ioRead}, {&buffer.m_size}};
    return ValidateSteps(steps, failing);
}

std::uint32_t TOSetupDataBuffert::GetMaxSize() const
{
    return std::min<std::uint32_t>(GetTerminal().GetProjectMemorySize(), 65535);
}

std::uint32_t TOSetupDataBuffert::GetMemorySize(const DBase& object)
{
    const std::uint32_t size = static_cast<const DSetupDataBuffert&>(object).m_size.GetValue();
    return size > 0 ? 2 * size + 5 : 0;
}
