/*
 * Decides which user-interface options a terminal model offers, how their values are checked and
 * what they start with. The differences between models come from the Variant given to the
 * constructor, while the methods here hold the rules that read it. It is kept by reference, so it
 * must outlive the adapter. The static functions at the end translate trend storage and delimiter
 * to and from the form used in records, and need no adapter.
 */
#include "adapters/setup/TOSetupUI.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/DEnumerated.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupUI.h"
#include "terminals/ModelSwitches.h"
#include "terminals/Terminal.h"

#include <string_view>

namespace {

// "TrendStorage": changed values 1, all values 2. "Delimiter": tab 1, semicolon 2, comma 3.
constexpr std::uint32_t kStoreChanged = 1;
constexpr std::uint32_t kStoreAll = 2;
constexpr std::uint32_t kTab = 1;
constexpr std::uint32_t kSemicolon = 2;
constexpr std::uint32_t kComma = 3;

bool IsColorKey(std::string_view key)
{
    return key == "BgColor" || key == "FgColor" || key == "WindowColor";
}

} // namespace

bool TOSetupUI::IsOffered(Offer offer) const
{
    // Three of the offers are fixed or depend on the terminal, while Profile asks a program-wide
    // switch. The return after the switch answers for a value outside the enumeration.
    switch (offer) {
    case Offer::No:
        return false;
    case Offer::Yes:
        return true;
    case Offer::ColorDisplay:
        return HasColorDisplay(GetTerminal());
    case Offer::Profile:
        return IsModelSwitchOn(ModelSwitch::J300HistoricalTrend);
    case Offer::NetServices:
        return GetTerminal().HasAdapterKind(AdapterKind::SetupNetService);
    }
    return false;
}

// A key that is not named here counts as used, so a new field shows on every variant until it gets
// a line of its own.
bool TOSetupUI::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Beep")
        return m_variant.beep;
    if (key == "Luminance" || key == "Speed")
        return m_variant.luminanceSpeed;
    if (key == "Reverse")
        return m_variant.reverse;
    if (key == "ScreenSaveTime")
        return m_variant.screenSaveTime;
    if (IsColorKey(key))
        return IsOffered(m_variant.colors);
    if (key == "KeyDelayTime")
        return m_variant.keyDelayTime;
    if (key == "TrendStorage")
        return IsOffered(m_variant.trendStorage);
    if (key == "Delimiter")
        return IsOffered(m_variant.delimiter);
    return true;
}

int TOSetupUI::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    const Checks checks = m_variant.checks;
    if (key == "Luminance") {
        if (checks != Checks::Root)
            return kValidNoMessage;
        // Only the four steps pass: 75 is valid, 60 gives kErrNotValid.
        return value == 25 || value == 50 || value == 75 || value == 100 ? kValid : kErrNotValid;
    }
    if (key == "Speed")
        return checks != Checks::Root ? kValidNoMessage : CheckNumberRange(value, {0, 255}, kErrOutOfRange);
    // The test is the reverse of the two above: here Root accepts any value, and the other two
    // kinds check for 0 to 99.
    if (key == "ScreenSaveTime")
        return checks == Checks::Root ? kValidNoMessage : CheckNumberRange(value, {0, 99}, kErrNotValid);
    if (IsColorKey(key))
        return checks != Checks::JSeries ? kValidNoMessage : GetTerminal().ValidateColor(int(value));
    // Keys without a rule here get the general check of the base class.
    return TOSetupObject::ValidateField(field);
}

void TOSetupUI::SetDefaults(DBase& object)
{
    auto& ui = static_cast<DSetupUI&>(object);
    const Defaults& d = m_variant.defaults;
    ui.m_beep.SetValue(true);
    ui.m_repeat.SetValue(true);
    ui.m_luminance.SetValue(75);
    ui.m_speed.SetValue(20);
    ui.m_reverse.SetValue(false);
    ui.m_screenSaveTime.SetValue(d.screenSaveTime);
    // Without a default in the variant the field keeps the value it had; trend storage below does
    // the same.
    if (d.keyDelayTime)
        ui.m_keyDelayTime.SetValue(*d.keyDelayTime);
    ui.m_bgColor.SetValue(d.bgColor);
    ui.m_fgColor.SetValue(d.fgColor);
    ui.m_windowColor.SetValue(d.windowColor);
    if (d.trendStorage)
        ui.m_trendStorage.SetValue(*d.trendStorage);
}

int TOSetupUI::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& ui = static_cast<DSetupUI&>(object);
    // These are the fields for which ValidateField has a rule of its own.
    const Step steps[] = {{&ui.m_luminance, true}, {&ui.m_speed},        {&ui.m_screenSaveTime},
                          {&ui.m_bgColor, true},   {&ui.m_fgColor, true}, {&ui.m_windowColor, true}};
    return ValidateSteps(steps, failing);
}

int TOSetupUI::GetTrendStorageCode(std::uint32_t storage)
{
    // Everything but kStoreChanged goes out as 1, so kStoreAll (2) becomes 1 and comes back as 2.
    return storage == kStoreChanged ? 0 : 1;
}

int TOSetupUI::SetTrendStorageFromCode(int code, DEnumerated& field)
{
    field.SetValue(code == 0 ? kStoreChanged : kStoreAll);
    return 1;
}

std::string TOSetupUI::GetDelimiterText(std::uint32_t delimiter)
{
    // The tab is the fallback, also for a value that is none of the three constants.
    return delimiter == kSemicolon ? ";" : delimiter == kComma ? "," : "\t";
}

bool TOSetupUI::SetDelimiterFromText(std::string_view text, DEnumerated& field)
{
    // 0 can stand for "no match" because the delimiter constants start at 1.
    const std::uint32_t delimiter = text == "\t" ? kTab : text == ";" ? kSemicolon : text == "," ? kComma : 0;
    if (delimiter == 0)
        return false;
    field.SetValue(delimiter);
    return true;
}
