/*
 * Holds one time channel: its signal, its text and four weekly intervals, with their text forms,
 * checks, printing and import. An interval passes nearly every operation on to its four parts in
 * one fixed order, so its comma text, its archive and its text-form lines agree. Times are
 * normalised when set and judged afterwards, while the channel as a whole is judged by the current
 * terminal's adapter. Without that adapter the defaults are not set and the check of the channel
 * fails.
 */
#include "model/DTimeChannel.h"

#include "core/DContainer.h"
#include "core/LanguageText.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TextFormFile.h"
#include "core/Validation.h"
#include "model/LegacySection.h"
#include "model/TItemRules.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

const RuntimeClass DTimeChannel::kRuntimeClass = {"DTimeChannel", 0, &DBase::kRuntimeClass, &DTimeChannel::Create};

namespace {

constexpr unsigned kIdsText = 899;
constexpr unsigned kIdsSignal = 29600;
constexpr unsigned kIdsInterval = 29601;

constexpr EnumEntry kWeekdays[] = {
    {0, "", 0},       {1, "MO", 11272}, {2, "TU", 11273}, {3, "WE", 11274},
    {4, "TH", 11275}, {5, "FR", 11276}, {6, "SA", 11277}, {7, "SU", 11278},
};

// The two numbers as they were read, not yet checked against the clock: "9975" gives 99 and 75.
struct HoursMinutes
{
    int hours = 0;
    int minutes = 0;
};

// Reads a number of at most two characters, a sign counting as one, after any white space, as "%2d"
// does, and moves text past it. A NUL ends the number as it ends a C string.
std::optional<int> ReadTwoCharNumber(std::string_view& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const std::size_t start = at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    int value = 0;
    const std::size_t firstDigit = at;
    // The distance from start includes the sign, so "-12" yields -1 and leaves "2" for the next
    // read.
    for (; at < text.size() && at - start < 2 && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + (text[at] - '0');
    // Without a digit the caller's text stays where it was; it moves only after a successful read.
    if (at == firstDigit)
        return std::nullopt;
    text.remove_prefix(at);
    return negative ? -value : value;
}

// Reads two numbers of at most two characters each, as "%2d%2d" does (without its format parsing,
// as every time of every time channel comes this way while a project is read).
std::optional<HoursMinutes> ReadTime(std::string_view text)
{
    // The first read moves text on, so the second starts behind it. "0830" gives 8 and 30, "8 30"
    // the same, but "830" gives 83 and 0.
    const std::optional<int> hours = ReadTwoCharNumber(text);
    const std::optional<int> minutes = hours ? ReadTwoCharNumber(text) : std::nullopt;
    if (!minutes)
        return std::nullopt;
    return HoursMinutes{*hours, *minutes};
}

// Splits into at most maxParts views, the last of which keeps any further commas: "a,b,c" in two
// parts gives "a" and "b,c". There is always at least one part, empty for an empty text. The views
// point into the caller's characters and must not outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text, std::size_t maxParts)
{
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            break;
        parts.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    parts.push_back(text);
    return parts;
}

} // namespace

DTimeChannel::TimeChDayField::TimeChDayField(const char* keyName) : Field<DEnumerated>(keyName, kWeekdays)
{
}

void DTimeChannel::TimeChDayField::SetText(std::string_view text)
{
    std::uint32_t number = 0;
    // The number must fill the whole text: "5" sets Friday, while "5x" or a name goes to the
    // lookup of the enumeration. The range is not tested here; IsValid turns down values above 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        SetValue(number);
    else
        Field<DEnumerated>::SetText(text);
}

void DTimeChannel::TimeChTimeField::SetText(std::string_view text)
{
    const std::optional<HoursMinutes> time = ReadTime(text);
    // Text without two numbers is stored unchanged, so that an empty time stays empty and a wrong
    // entry can still be turned down by the check.
    if (!time) {
        DString::SetText(text);
        return;
    }
    char normalized[16];
    // Each number has at most two characters, so the result has four: "8 5" becomes "0805".
    std::snprintf(normalized, sizeof normalized, "%02d%02d", time->hours, time->minutes);
    DString::SetText(normalized);
}

bool DTimeChannel::TimeChTimeField::IsValidText(std::string_view text) const
{
    if (text.empty())
        return true;
    // The characters are tested in the raw text, because normalising drops what follows the second
    // number: "0800x" would become a valid "0800".
    const bool digitsAndBlanks =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ' '; });
    TimeChTimeField normalized(GetKeyName());
    normalized.SetText(text);
    const std::optional<HoursMinutes> time = ReadTime(normalized.GetString());
    // 24:00 is accepted as the end of the day, but 24:01 is not.
    const bool inDay = time && time->hours >= 0 && time->minutes >= 0
                       && ((time->hours <= 23 && time->minutes <= 59) || (time->hours == 24 && time->minutes == 0));
    return (digitsAndBlanks && inDay) || GetValidationText(kErrNotValid);
}

// This order is shared by SetText, CopyFrom, the archive and the text form. Changing it would make
// stored archives read their values into the wrong parts, and GetText names the same order by
// hand.
std::array<DDataField*, 4> DTimeChannel::IntervalField::Parts()
{
    return {&m_startDay, &m_endDay, &m_startTime, &m_endTime};
}

std::array<const DDataField*, 4> DTimeChannel::IntervalField::Parts() const
{
    return {&m_startDay, &m_endDay, &m_startTime, &m_endTime};
}

std::string DTimeChannel::IntervalField::GetText() const
{
    return m_startDay.GetText() + ',' + m_endDay.GetText() + ',' + m_startTime.GetText() + ',' + m_endTime.GetText();
}

void DTimeChannel::IntervalField::SetText(std::string_view text)
{
    std::vector<std::string_view> values = SplitAtCommas(text, 4);
    // Missing parts become empty views, so old values are cleared: "Monday,Friday" sets both days
    // and empties both times.
    values.resize(4);
    std::array<DDataField*, 4> parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i]->SetText(values[i]);
}

void DTimeChannel::IntervalField::CopyFrom(const DDataField& other)
{
    // The cast is unchecked: the caller must pass another interval.
    const auto& interval = static_cast<const IntervalField&>(other);
    std::array<DDataField*, 4> parts = Parts();
    std::array<const DDataField*, 4> sources = interval.Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i]->CopyFrom(*sources[i]);
}

void DTimeChannel::IntervalField::Serialize(Archive& archive)
{
    for (DDataField* part : Parts())
        part->Serialize(archive);
}

bool DTimeChannel::IntervalField::IsValidText(std::string_view text) const
{
    // The text is tried on a scratch interval, so the field being edited does not change whatever
    // the result.
    IntervalField candidate;
    candidate.SetText(text);
    return candidate.IsValid();
}

bool DTimeChannel::IntervalField::IsValid() const
{
    return m_startDay.IsValid() && m_endDay.IsValid() && m_startTime.IsValid() && m_endTime.IsValid();
}

bool DTimeChannel::IntervalField::WriteText(TextFormFile& file, int repeatIndex) const
{
    for (const DDataField* part : Parts())
        if (part->IsAvailable() && !part->WriteText(file, repeatIndex))
            return false;
    return true;
}

bool DTimeChannel::IntervalField::ReadText(const TextFormFile& file, int repeatIndex)
{
    // A part's key ends in a letter, and its numbered form in the interval's digit: a line of another
    // interval is turned down at once, not offered to each part in turn.
    if (repeatIndex >= 0 && repeatIndex <= 9) {
        const std::string_view key = file.GetKeyView();
        const char last = key.empty() ? '\0' : key.back();
        // A key ending in a digit must end in this interval's digit; one without a digit belongs
        // to interval 0. With index 1, "StartDay_2" and "StartDay" are both refused, and
        // "StartDay_1" goes on to the parts.
        if (last >= '0' && last <= '9' ? last != char('0' + repeatIndex) : repeatIndex != 0)
            return false;
    }
    for (DDataField* part : Parts())
        if (part->ReadText(file, repeatIndex))
            return true;
    return false;
}

bool DTimeChannel::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& channel = static_cast<DTimeChannel&>(object);
    return FieldTable().Fixed().Add(channel.m_io).Add(channel.m_text).AddGroup(channel.m_intervals).Select(index, ref);
}

std::string DTimeChannel::GetTypeDisplayName() const
{
    return Utf16ToOem(GetShownName());
}

std::u16string DTimeChannel::GetShownName() const
{
    // The base's name must be called with its class: a plain call would reach this class's
    // override, which calls back here without end. The text is joined as UTF-16, and only
    // GetTypeDisplayName narrows the result to the OEM set.
    return OemToUtf16(DBase::GetTypeDisplayName() + " ") + LanguageText(m_text);
}

std::size_t DTimeChannel::TextField::GetMaxLength() const
{
    const TTimeChannelRules* adapter = GetTimeChannelAdapter();
    return adapter ? adapter->GetMaxTextLength() : Field<MultiLangKind>::GetMaxLength();
}

bool DTimeChannel::TextField::IsValidText(std::string_view text) const
{
    // A scratch field carries the text to the adapter, so checking an entry leaves the channel's
    // own text alone.
    TextField candidate;
    candidate.AssignLocalText(std::string(text));
    return DDataField::ValidateWithAdapter(kTypeTimeChannel, candidate);
}

TTimeChannelRules* DTimeChannel::GetTimeChannelAdapter()
{
    // Null stands both for no adapter and for one of another class, so callers have one case to
    // test.
    return dynamic_cast<TTimeChannelRules*>(FindCurrentAdapter(kTypeTimeChannel));
}

void DTimeChannel::SetDefaults()
{
    m_io.SetText("");
    m_text.SetText("");
    for (IntervalField& interval : m_intervals)
        interval.SetText("");
}

void DTimeChannel::Initialize()
{
    // The base goes first, as the defaults are then written over what it leaves.
    DBase::Initialize();
    if (GetTimeChannelAdapter())
        SetDefaults();
}

bool DTimeChannel::Verify(DDataField*& failing)
{
    // Cleared first, so that a caller never sees a field from an earlier check, even when there is
    // no adapter to name one.
    failing = nullptr;
    const TTimeChannelRules* adapter = GetTimeChannelAdapter();
    if (!adapter || !GetValidationText(adapter->ValidateTimeChannel(*this, failing)))
        return ReportCheckResult(false);
    return CheckFieldNotEmpty(m_io) && ReportCheckResult(true);
}

bool DTimeChannel::Verify(std::uint32_t)
{
    DDataField* failing = nullptr;
    return Verify(failing);
}

bool DTimeChannel::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const DContainer* container = dynamic_cast<const DContainer*>(GetParent());
    // Printed numbers start at 1; a channel outside a container prints as 0.
    const int n = container ? container->IndexOf(this) + 1 : 0;
    const std::string signal = FormatFieldListing(context, m_io, {}, 0);
    bool goesOn = false;
    if (selection.compact) {
        // "<n> <text>", the text right-aligned in 30 letters of the current language, 8-bit or 16-bit.
        char number[16];
        std::snprintf(number, sizeof number, "%4d ", n);
        const std::u16string text = LanguageText(m_text);
        // A text of 12 letters gets 18 blanks before it. One of 30 or more gets none and is not
        // cut, as the subtraction would wrap below zero.
        const std::u16string line = AnsiToUtf16(number) + std::u16string(text.size() < 30 ? 30 - text.size() : 0, u' ') +
                                    text + AnsiToUtf16("\t" + signal);
        goesOn = context.PrintWideText(line);
    } else {
        goesOn = context.PrintField(LoadResString(kIdsText) + " " + std::to_string(n), m_text)
                 && context.PrintLabelText(LoadResString(kIdsSignal), signal);
    }
    if (!goesOn)
        return false;
    const IntervalField& first = m_intervals[0];
    const std::string value = first.m_startDay.GetText().substr(0, 3) + " - "
                              + first.m_endDay.GetText().substr(0, 3) + "\t" + first.m_startTime.GetString()
                              + " - " + first.m_endTime.GetString();
    // The separators alone make 7 characters, " - ", a tab and " - ", so a shorter value than 8
    // means that no part has any text. The line is then left out and the print succeeds.
    return value.size() < 8 || context.PrintLabelValue(LoadResString(kIdsInterval) + " 0", value);
}

int DTimeChannel::ReadLegacyTimeChannelSection(TextFormFile& file)
{
    return ReadLegacySection(file, "TimeChannel", [this](std::string_view name, const std::string& value) {
        if (AnsiEqualsNoCase(name, "IO")) {
            m_io.SetText(value);
            return;
        }
        if (AnsiEqualsNoCase(name, "Text")) {
            m_text.SetText(value);
            return;
        }
        // StartDay1..4, StopDay1..4, StartTime1..4, StopTime1..4 name the parts of intervals 0..3.
        struct Part
        {
            std::string_view prefix;
            bool day;
            DDataField& (*select)(IntervalField&);
        };
        static const Part kParts[] = {
            {"StartDay", true, [](IntervalField& i) -> DDataField& { return i.m_startDay; }},
            {"StopDay", true, [](IntervalField& i) -> DDataField& { return i.m_endDay; }},
            {"StartTime", false, [](IntervalField& i) -> DDataField& { return i.m_startTime; }},
            {"StopTime", false, [](IntervalField& i) -> DDataField& { return i.m_endTime; }},
        };
        for (const Part& part : kParts) {
            // Exactly one character may follow the prefix: "StartDay2" has 9 characters against 8
            // and ends in '2', which is interval 1.
            const bool named = name.size() == part.prefix.size() + 1
                               && AnsiEqualsNoCase(name.substr(0, part.prefix.size()), part.prefix);
            if (!named)
                continue;
            const int index = name.back() - '1';
            // A last character outside 1 to 4 drops the value without an error.
            if (index < 0 || index >= kIntervalCount)
                return;
            DDataField& field = part.select(m_intervals[std::size_t(index)]);
            if (!part.day) {
                field.SetText(value);
                return;
            }
            // The import counts from 0 for Monday and the field from 1, so "4" becomes 5, Friday,
            // and "-1" becomes 0, no day.
            const long day = std::strtol(value.c_str(), nullptr, 10);
            // The cast holds because only the two entries marked as day select a day field. The
            // number is set directly, since SetText would take it without the shift.
            static_cast<TimeChDayField&>(field).SetValue(std::uint32_t(day + 1));
            return;
        }
    });
}
