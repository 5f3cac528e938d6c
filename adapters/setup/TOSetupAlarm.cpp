/*
 * Decides, from the variant it holds, which alarm list options a model offers, which values they
 * accept, what a new setup starts with and how much terminal memory the list takes. Fields are
 * told apart by key name, so the strings compared here must match the model's keys exactly. The
 * two symbol functions need no variant: they only turn the stored choice into its record code and
 * back.
 */
#include "adapters/setup/TOSetupAlarm.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupAlarm.h"
#include "terminals/Terminal.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 5> kDefaultFonts = {"5x5", "6x8", "8x8", "8x16", "16x16"};

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys)
{
    for (std::string_view k : keys)
        if (k == key)
            return true;
    return false;
}

} // namespace

bool TOSetupAlarm::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (IsOneOf(key, {"IOListClear", "ListClearReset"}))
        return m_variant.listClear;
    if (key == "Backlight")
        return m_variant.backlight;
    if (key == "AlarmCursorColor")
        return m_variant.cursorColor;
    if (IsOneOf(key, {"IOEnableAlarms", "DefaultFont", "SendEmail"}))
        return m_variant.mailFontEnable;
    // A key not named above counts as used, so a further model-dependent field needs its own test
    // here.
    return true;
}

int TOSetupAlarm::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (IsOneOf(key, {"Symbol", "SendEmail"}))
        return value >= 1 && value <= 4 ? kValid : kErrNotValid;
    // Without the backlight option the stored value is not judged; with it, 1 to 3 pass, while 0
    // or 4 gives kErrNotValid.
    if (key == "Backlight")
        return !m_variant.backlight ? kValidNoMessage : value >= 1 && value <= 3 ? kValid : kErrNotValid;
    if (key == "ListLength") {
        // The cast turns a huge length negative: 4294967295 becomes -1, which lies below the lower
        // limit of 1.
        const auto length = std::int32_t(value);
        if (m_variant.listMax == 0)
            return kValid;
        return CheckNumberRange(length, {1, std::int64_t(m_variant.listMax)}, kErrTooSmall, kErrTooLarge);
    }
    if (key == "DefaultFont") {
        const std::string name = field.GetText();
        for (std::string_view font : kDefaultFonts)
            if (font == name)
                return kValid;
        return m_variant.font32 && name == "32x32" ? kValid : kErrNotValid;
    }
    if (key == "AlarmCursorColor")
        return GetTerminal().ValidateColor(int(value));
    // Must stand before the bit check below, which also names IOListClear and would otherwise
    // judge an option the model lacks.
    if (IsOneOf(key, {"IOListClear", "ListClearReset"}) && !m_variant.listClear)
        return kValidNoMessage;
    if (IsOneOf(key, {"IOActive", "IOUnAck", "IOListClear", "IOEnableAlarms"}))
        return CheckBitIO(field);
    return TOSetupObject::ValidateField(field);
}

void TOSetupAlarm::SetDefaults(DBase& object)
{
    auto& alarm = static_cast<DSetupAlarm&>(object);
    alarm.m_ioActive.SetText("");
    alarm.m_ioUnAck.SetText("");
    if (m_variant.unit == ListUnit::Unused) {
        alarm.m_symbol.SetValue(4);
        alarm.m_listLength.SetValue(32);
        alarm.m_ioListClear.SetText("");
        alarm.m_listClearReset.SetValue(0);
        alarm.m_backlight.SetValue(1);
        alarm.m_alarmCursorColor.SetValue(0);
        return;
    }
    // The fields not set here keep what they hold. The length starts at 1 where it counts
    // kilobytes, because 32 would there mean 32 * 1024 bytes, taken twice.
    alarm.m_symbol.SetValue(2);
    alarm.m_listLength.SetValue(IsListSizeInKilobytes() ? 1 : 32);
}

int TOSetupAlarm::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& a = static_cast<DSetupAlarm&>(object);
    DDataField* const fields[] = {&a.m_ioActive, &a.m_ioUnAck, &a.m_listLength, &a.m_ioListClear,
                                  &a.m_listClearReset, &a.m_symbol, &a.m_backlight};
    return ValidateInOrder(fields, failing, true);
}

std::uint32_t TOSetupAlarm::GetMemorySize(const DBase& object)
{
    const auto* alarm = dynamic_cast<const DSetupAlarm*>(&object);
    if (!alarm)
        return 0;
    const std::uint32_t length = alarm->m_listLength.GetValue();
    switch (m_variant.unit) {
    case ListUnit::Alarms:
        return length * 8;
    case ListUnit::Kilobytes: {
        const Terminal& terminal = GetTerminal();
        const auto headers = std::uint32_t(terminal.GetObjectHeaderSize1() + terminal.GetObjectHeaderSize2() + terminal.GetObjectHeaderSize3());
        // The doubling covers the headers too: length 1 takes 2 * (headers + 1024) bytes.
        return 2 * (headers + length * 1024);
    }
    default:
        return 0;
    }
}

int TOSetupAlarm::GetSymbolCode(std::uint32_t symbol)
{
    // Choices 2, 3 and 4 go as 1, 2 and 3. Anything else goes as 0, which SymbolFromCode turns
    // back into 1.
    return symbol >= 2 && symbol <= 4 ? int(symbol) - 1 : 0;
}

std::uint32_t TOSetupAlarm::SymbolFromCode(int code)
{
    return code >= 1 && code <= 3 ? std::uint32_t(code) + 1 : 1;
}
