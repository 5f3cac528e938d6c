#include "adapters/setup/TOSetupCards.h"

#include "core/Validation.h"
#include "model/setup/DSetupExpansionPorts.h"
#include "terminals/Terminal.h"

#include <string_view>

namespace {

constexpr std::uint32_t kMostKeys = 128;

} // namespace

int TOSetupCardPBDP::ValidateField(DDataField& field)
{
    if (field.GetKeyName() != std::string_view("IOAreaSize"))
        return TOSetupObject::ValidateField(field);
    const std::int64_t size = FieldValue(field);
    return size >= 1 && size <= 200 ? kValid : kErrNotValid;
}

void TOSetupCardPBDP::SetDefaults(DBase& object)
{
    auto& card = static_cast<DSetupCardPBDP&>(object);
    card.m_ioAreaSize.SetValue(32);
    card.m_eightBitDevsPerByte.SetValue(true);
}

int TOSetupCardPBDP::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& card = static_cast<DSetupCardPBDP&>(object);
    const Step steps[] = {{&card.m_ioAreaSize}};
    return ValidateSteps(steps, failing);
}

bool TOSetupCardVR128J::IsFieldUsed(const DDataField& field)
{
    return field.GetKeyName() != std::string_view("AllKeysOnExp") || m_variant.allKeysOnExp;
}

int TOSetupCardVR128J::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "StartIO")
        return CheckBitIO(field);
    if (key == "NumberOfKeys")
        return FieldValue(field) > kMostKeys ? kErrTooLarge : kValid;
    return TOSetupObject::ValidateField(field);
}

void TOSetupCardVR128J::SetDefaults(DBase& object)
{
    auto& card = static_cast<DSetupCardVR128J&>(object);
    card.m_startIO.SetText("");
    card.m_numberOfKeys.SetValue(0);
    card.m_allKeysOnExp.SetValue(false);
}

int TOSetupCardVR128J::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& card = static_cast<DSetupCardVR128J&>(object);
    const Step steps[] = {{&card.m_startIO}, {&card.m_numberOfKeys}};
    if (const int code = ValidateSteps(steps, failing); code != kValid)
        return code;
    const std::uint32_t keys = card.m_numberOfKeys.GetValue();
    const bool blank = card.m_startIO.IsEmpty();
    if (blank && keys > 0) {
        failing = &card.m_startIO;
        return kErrObjectWithoutIO;
    }
    if (!blank && keys == 0) {
        failing = &card.m_numberOfKeys;
        return kErrNotPositive;
    }
    // With every key of the terminal on the card, the card has at least the terminal's own keys.
    if (card.m_allKeysOnExp.GetValue() && keys < std::uint32_t(GetTerminal().GetCount228())) {
        failing = &card.m_numberOfKeys;
        return kErrTooSmall;
    }
    return kValid;
}

int TOSetupCardMemory::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "Use" || key == "Size")
        return value == 1 || value == 2 ? kValid : kErrNotValid;
    if (key == "Manufacturer")
        return value == 1 ? kValid : kErrNotValid;
    return TOSetupObject::ValidateField(field);
}

void TOSetupCardMemory::SetDefaults(DBase& object)
{
    auto& card = static_cast<DSetupCardMemory&>(object);
    card.m_use.SetValue(2);
    card.m_manufacturer.SetValue(1);
    card.m_size.SetValue(1);
}

int TOSetupCardMemory::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& card = static_cast<DSetupCardMemory&>(object);
    const Step steps[] = {{&card.m_use}, {&card.m_manufacturer}, {&card.m_size}};
    return ValidateSteps(steps, failing);
}
