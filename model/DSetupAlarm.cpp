/*
 * Holds the alarm-list settings of a terminal and adapts them to the current model. The model's
 * rules come from an adapter looked up afresh on each use; they supply the default font, the unit
 * of the list length and the check of a font name. When the terminal changes, PurgeUnsupported
 * compares the previous model's rules with the current ones. The two field classes translate
 * between stored values and the codes of the setup records, replacing unknown input with a
 * default.
 */
#include "model/DSetupAlarm.h"

#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/Validation.h"
#include "model/TSetupRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <array>
#include <string_view>

namespace {

// Font names by the terminal's font index.
constexpr std::array<std::string_view, 7> kFontNames = {"5x5", "6x8", "8x8", "8x16", "16x8", "16x16", "32x32"};
// Must stay the position of "8x8" in kFontNames, as both font conversions fall back to it.
constexpr int kFontIndex8x8 = 2;

// "SendEmail" values by terminal code: Always, Active, Acknowledge, Inactive.
constexpr std::array<std::uint32_t, 4> kSendEmailByCode = {1, 2, 4, 3};

// Gives null both when there is no adapter and when the adapter is of another class, so every
// caller has to handle null.
TSetupAlarmRules* CurrentAlarmAdapter()
{
    return dynamic_cast<TSetupAlarmRules*>(FindCurrentAdapter(kTypeSetupAlarm));
}

} // namespace

const RuntimeClass DSetupAlarm::kRuntimeClass = {"DSetupAlarm", 0, &DSetupObject::kRuntimeClass, &DSetupAlarm::Create};

const EnumEntry DSetupAlarm::kSymbols[4] = {
    {1, "None", 11500}, {2, "Unacknowledged", 11501}, {3, "Active", 11502}, {4, "Both", 11503},
};
const EnumEntry DSetupAlarm::kBacklights[3] = {{1, "On", 11504}, {2, "Off", 11505}, {3, "Timer", 11506}};
// These values are not the terminal codes: Inactive is value 3 and code 3, but Acknowledge is
// value 4 and code 2.
const EnumEntry DSetupAlarm::kSendEmails[4] = {
    {1, "Always", 21171}, {2, "Active", 11502}, {3, "Inactive", 21172}, {4, "Acknowledge", 14817},
};

DSetupAlarm::DSetupAlarm()
{
    TSetupAlarmRules* adapter = CurrentAlarmAdapter();
    // Without an adapter the font starts as "8x8".
    m_defaultFont.SetText(adapter ? adapter->GetDefaultFontName() : "8x8");
    ApplyModelDefaults();
}

// The object must be a DSetupAlarm, since the cast is unchecked. A field missing from this array
// cannot be reached by index.
bool DSetupAlarm::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupAlarm&>(object);
    DDataField* const fields[] = {
        &o.m_ioActive, &o.m_ioUnAck, &o.m_symbol, &o.m_listLength, &o.m_ioListClear, &o.m_listClearReset,
        &o.m_backlight, &o.m_alarmCursorColor, &o.m_ioEnableAlarms, &o.m_defaultFont, &o.m_sendEmail,
    };
    return ref.Select(fields, index);
}

// Acts only on a change from counting alarms to counting kilobytes, and only when both models have
// alarm rules: a length of 200 alarms would otherwise turn into 200 KB. With apply false the
// change is reported but not made.
bool DSetupAlarm::PurgeUnsupported(bool apply)
{
    bool changed = false;
    Terminal* previous = GetPreviousTerminal();
    TSetupAlarmRules* now = CurrentAlarmAdapter();
    auto* before = previous ? dynamic_cast<TSetupAlarmRules*>(previous->FindAdapter(kType)) : nullptr;
    // A list that counted alarms would be read as kilobytes: take the new model's default length.
    if (now && before && now->IsListSizeInKilobytes() && !before->IsListSizeInKilobytes()) {
        changed = true;
        if (apply)
            m_listLength.SetValue(DSetupAlarm().m_listLength.GetValue());
    }
    // The base call stands first so that it runs even when the length has already changed.
    return DSetupObject::PurgeUnsupported(apply) || changed;
}

bool DSetupAlarm::IsListSizeInKilobytes()
{
    TSetupAlarmRules* adapter = CurrentAlarmAdapter();
    return adapter && adapter->IsListSizeInKilobytes();
}

// Puts the text into a temporary field, so no setup object is touched. Without an adapter, no name
// is accepted.
bool DSetupAlarm::IsValidDefaultFont(std::string_view text)
{
    auto* adapter = dynamic_cast<ObjectAdapter*>(CurrentAlarmAdapter());
    if (!adapter)
        return false;
    DefaultFontField candidate;
    candidate.SetText(text);
    return GetValidationText(adapter->ValidateField(candidate));
}

// The match is exact: "8x16" gives 3 and "16x8" gives 4. An unknown name gives 2, so it comes back
// as "8x8" after a round trip.
int DSetupAlarm::DefaultFontField::GetTerminalCode() const
{
    const std::string name = GetText();
    for (std::size_t i = 0; i < kFontNames.size(); ++i)
        if (kFontNames[i] == name)
            return int(i);
    return kFontIndex8x8;
}

void DSetupAlarm::DefaultFontField::SetFromTerminalCode(int code)
{
    // The range is checked before the cast to an unsigned index; -1 or 7 selects "8x8".
    const bool known = code >= 0 && code < int(kFontNames.size());
    SetText(kFontNames[std::size_t(known ? code : kFontIndex8x8)]);
}

// The code is the position of the value in the table, so value 4 gives code 2. A value not in the
// table gives 0, the code for Always.
int DSetupAlarm::SendEmailField::GetTerminalCode() const
{
    for (std::size_t code = 0; code < kSendEmailByCode.size(); ++code)
        if (kSendEmailByCode[code] == GetValue())
            return int(code);
    return 0;
}

void DSetupAlarm::SendEmailField::SetFromTerminalCode(int code)
{
    // Code 3 gives value 3, while a code outside 0 to 3, such as 4, falls back to entry 0 and so
    // to value 1.
    const bool known = code >= 0 && code < int(kSendEmailByCode.size());
    SetValue(kSendEmailByCode[std::size_t(known ? code : 0)]);
}

// The chain ends at the first line that fails to print. The list size comes before the symbol
// although its id is higher; the list-clear signal, its reset option and the cursor colour are not
// listed.
bool DSetupAlarm::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kTitle = 15120, kActive = 15121, kUnAck = 15122, kSymbol = 15123, kListSize = 15124,
                       kBacklight = 15127, kEnableAlarms = 21173, kDefaultFont = 21174, kSendEmail = 21175;
    return PrintListingHeading(context, kTitle) && PrintListingLineId(context, kActive, m_ioActive, {}) &&
           PrintListingLineId(context, kUnAck, m_ioUnAck, {}) && context.PrintFieldById(kListSize, m_listLength) &&
           PrintChoiceText(context, kSymbol, m_symbol) && PrintChoiceText(context, kBacklight, m_backlight) &&
           context.PrintFieldById(kEnableAlarms, m_ioEnableAlarms) &&
           context.PrintFieldById(kDefaultFont, m_defaultFont) && context.PrintFieldById(kSendEmail, m_sendEmail);
}
