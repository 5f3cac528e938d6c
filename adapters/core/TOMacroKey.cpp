#include "adapters/core/TOMacroKey.h"

#include "adapters/core/ItemAdapters.h"
#include "core/Validation.h"
#include "model/items/DMacroKey.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::uint32_t kAnalogEvents[] = {6, 7, 8};
constexpr std::uint32_t kStepEvents[] = {2, 3, 4, 6, 7, 8};

bool IsOneOf(std::span<const std::uint32_t> set, std::uint32_t value)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

} // namespace

int TOMacroKey::ValidateType(std::uint32_t type)
{
    return type == kKeyFunctionIO || type == kKeyFunctionBlockJump ? kValid : kErrNotValid;
}

int TOMacroKey::ValidateIOEventType(std::uint32_t event)
{
    return IsOneOf(kStepEvents, event) ? kValid : kErrNotValid;
}

int TOMacroKey::ValidateValue(std::int64_t value)
{
    return std::int32_t(std::uint32_t(value)) < 0 ? kErrTooSmall : kValid;
}

int TOMacroKey::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Type")
        return ValidateType(std::uint32_t(FieldValue(field)));
    if (key == "IOEventType")
        return ValidateIOEventType(std::uint32_t(FieldValue(field)));
    if (key == "IO")
        return ValidateIO(field);
    if (key == "Value")
        return ValidateValue(FieldValue(field));
    return kValid;
}

int TOMacroKey::ValidateMacroKey(DMacroKey& step, DDataField*& failing) const
{
    const auto fail = [&](DDataField& field, int code) {
        failing = code == kValid ? nullptr : &field;
        return code;
    };
    failing = nullptr;
    const std::uint32_t type = step.m_type.GetValue();
    if (const int code = ValidateType(type); code != kValid)
        return fail(step.m_type, code);
    if (HasSecurityLevels())
        if (const int code = ::ValidateSecurityLevel(step.m_securityLevel.GetValue()); code != kValid)
            return fail(step.m_securityLevel, code);
    if (type != kKeyFunctionIO)
        return kValid;
    const std::uint32_t event = step.m_ioEventType.GetValue();
    if (const int code = ValidateIOEventType(event); code != kValid)
        return fail(step.m_ioEventType, code);
    if (const int code = ValidateIO(step.m_io); code != kValid)
        return fail(step.m_io, code);
    if (IsOneOf(kAnalogEvents, event))
        return fail(step.m_io, step.m_io.IsAnalog() ? kValid : kErrAnalogEventDigitalIO);
    return fail(step.m_io, step.m_io.IsEmpty() || step.m_io.IsDigital() ? kValid : kErrDigitalEventAnalogIO);
}

void TOMacroKey::SetDefaults(DMacroKey& step)
{
    step.m_no.SetValue(0);
    step.m_type.SetValue(kKeyFunctionIO);
    step.m_io.SetText("");
    step.m_blockNo.SetValue(0);
    step.m_value.SetValue(1);
    step.m_ioEventType.SetValue(1);
    step.m_eventValue.SetText("");
}

void TOMacroKey::InitNewKey(std::uint32_t, DMacroKey& step)
{
    SetDefaults(step);
}

void AddMacroAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOMacroKey", &CreateAdapter<TOMacroKey>},
        {"TOMacroKey_1200", &CreateAdapter<TOMacroKey>},
        {"TOMacroEventContainer", &CreateAdapter<TOMacroEventContainer>},
    };
    AddAdapterCreators(creators, rows);
}
