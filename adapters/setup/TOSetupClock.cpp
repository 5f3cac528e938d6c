/*
 * Decides which clock settings a terminal offers, fills in a new clock and checks entered values.
 * The key name of a field steers both whether it is offered and how it is checked, so a renamed
 * key has to be changed here too. Date and time formats share one static rule and differ only in
 * the letters they allow. The variant is held by reference and must outlive the adapter.
 */
#include "adapters/setup/TOSetupClock.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DSetupClock.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr std::string_view kDateLetters = "YMD ";
constexpr std::string_view kTimeLetters = "HMS ";

constexpr std::string_view kDaylightKeys[] = {
    "StartWDay", "StartOrderWDay", "StartMonth", "StartHour", "StartAdjust",
    "EndWDay", "EndOrderWDay", "EndMonth", "EndHour", "EndAdjust",
};
constexpr std::string_view kSecondDumpKeys[] = {"DumpToDevice2", "IODump2", "Interval2"};

template <std::size_t N>
bool Contains(const std::string_view (&keys)[N], std::string_view key)
{
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Tells whether a run of one group letter may stop here. A run of 0 means that no group was open,
// 2 is the normal length and 4 is for Y alone: "YYYY" passes, "YYY" and "MMMM" fail.
bool RunEndsWell(int run, char previous)
{
    return run == 0 || run == 2 || (run == 4 && previous == 'Y');
}

} // namespace

// Walks the text once, counts the run of the current group letter and checks its length when the
// character changes. "YY-MM-DD" closes runs of 2, 0, 2, 0 and 2 and passes; "YY-YY" fails at the
// second group because Y was already seen.
bool TOSetupClock::IsValidFormat(std::string_view text, std::string_view letters)
{
    if (text.empty())
        return false;
    constexpr std::string_view kGroups = "DHMSY";
    bool seen[kGroups.size()] = {};
    char previous = 0;
    int run = 0;
    for (const char raw : text) {
        // Lower case counts as upper case. The cast is needed because the character functions are
        // undefined for negative values, which a plain char can hold.
        const char c = char(std::toupper(static_cast<unsigned char>(raw)));
        const bool isLetter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if ((isLetter && letters.find(c) == std::string_view::npos) || std::isdigit(static_cast<unsigned char>(c)))
            return false;
        // A change of character closes the run, so "HHMM" holds two groups even without a
        // separator.
        if (c != previous) {
            if (!RunEndsWell(run, previous))
                return false;
            run = 0;
        }
        if (const auto group = kGroups.find(c); group != std::string_view::npos) {
            if (seen[group] && c != previous)
                return false;
            seen[group] = true;
            ++run;
        }
        previous = c;
    }
    // The last run has no following character to close it; "HH:M" is refused only here.
    return RunEndsWell(run, previous);
}

bool TOSetupClock::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (Contains(kDaylightKeys, key))
        return m_variant.daylightSaving;
    if (Contains(kSecondDumpKeys, key))
        return HasFirmware4Features(GetTerminal());
    return true;
}

int TOSetupClock::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    // Zero is accepted as an interval.
    if (key == "Interval" || key == "Interval2")
        return FieldValue(field) < 0 ? kErrTooSmall : kValid;
    if (key == "IODump" || key == "IODump2")
        return CheckWordIO(field);
    if (key == "DateFormat")
        return IsValidFormat(field.GetText(), kDateLetters) ? kValid : kErrDateFormat;
    if (key == "TimeFormat")
        return IsValidFormat(field.GetText(), kTimeLetters) ? kValid : kErrTimeFormat;
    return TOSetupObject::ValidateField(field);
}

// Also sets the daylight-saving and second-dump fields where they are not offered. The two
// adjustments, 1.0 and -1.0, cancel each other.
void TOSetupClock::SetDefaults(DBase& object)
{
    auto& clock = static_cast<DSetupClock&>(object);
    clock.m_useTermClock.SetValue(0);
    clock.m_dumpToDevice.SetValue(0);
    clock.m_ioDump.SetText("");
    clock.m_interval.SetValue(60);
    clock.m_dateFormat.SetText("YY-MM-DD");
    clock.m_timeFormat.SetText("HH:MM:SS");
    clock.m_startWDay.SetValue(0);
    clock.m_startOrderWDay.SetValue(4);
    clock.m_startMonth.SetValue(3);
    clock.m_startHour.SetValue(2);
    clock.m_startAdjust.SetValue(1.0);
    clock.m_endWDay.SetValue(0);
    clock.m_endOrderWDay.SetValue(4);
    clock.m_endMonth.SetValue(10);
    clock.m_endHour.SetValue(3);
    clock.m_endAdjust.SetValue(-1.0);
    clock.m_dumpToDevice2.SetValue(0);
    clock.m_ioDump2.SetText("");
    clock.m_interval2.SetValue(60);
}

int TOSetupClock::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& clock = static_cast<DSetupClock&>(object);
    // "Interval", "DateFormat" and "TimeFormat" are always offered, so one walk over the offered
    // fields checks each in its place.
    DDataField* const fields[] = {&clock.m_ioDump, &clock.m_interval, &clock.m_dateFormat,
                                  &clock.m_timeFormat, &clock.m_ioDump2, &clock.m_interval2};
    return ValidateInOrder(fields, failing, true);
}

std::size_t TOSetupClock::GetFormatMaxLength() const
{
    // A negative column count becomes 0 before the cast; -1 would otherwise turn into a huge
    // unsigned length.
    return std::size_t(std::max(0, DisplayTextColumns(GetTerminal())));
}
