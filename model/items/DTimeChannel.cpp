/*
 * Models a time channel and turns the text form of its weekdays and times into field values. An
 * interval acts as one field made of four parts, and it hands text, copying, storing and checking
 * on to them. Times that can be read are brought to four digits when they are set, and the
 * validity checks run the same conversion on a scratch field, so the field being asked keeps its
 * value.
 */
#include "model/items/DTimeChannel.h"

#include "core/Validation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

const RuntimeClass DTimeChannel::kRuntimeClass = {"DTimeChannel", 0, &DBase::kRuntimeClass, &DTimeChannel::Create};

namespace {

constexpr EnumEntry kWeekdays[] = {
    {0, "", 0},       {1, "MO", 11272}, {2, "TU", 11273}, {3, "WE", 11274},
    {4, "TH", 11275}, {5, "FR", 11276}, {6, "SA", 11277}, {7, "SU", 11278},
};

struct HoursMinutes
{
    int hours = 0;
    int minutes = 0;
};

// Reads two numbers of at most two characters each, as "%2d%2d" does.
std::optional<HoursMinutes> ReadTime(std::string_view text)
{
    HoursMinutes time;
    const std::string copy(text);
    // The copy supplies the terminating null that a string view need not have. Leading blanks are
    // skipped, so "0830" and " 8 30" both give 8 and 30, while "08" holds just one number and
    // fails.
    if (std::sscanf(copy.c_str(), "%2d%2d", &time.hours, &time.minutes) != 2)
        return std::nullopt;
    return time;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text, std::size_t maxParts)
{
    std::vector<std::string_view> parts;
    // The last part keeps the rest of the text with its commas: with a limit of 4, "a,b,c,d,e"
    // gives a, b, c and "d,e". An empty text gives one empty part.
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number has to fill the whole text to be taken as the value, so "3" selects WE. Anything
    // else, such as "MO", an empty text or a number too large for 32 bits, goes to the base class
    // as text.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        SetValue(number);
    else
        Field<DEnumerated>::SetText(text);
}

void DTimeChannel::TimeChTimeField::SetText(std::string_view text)
{
    const std::optional<HoursMinutes> time = ReadTime(text);
    // Text that does not hold two numbers is passed on as it came and not replaced by a made-up
    // time.
    if (!time) {
        DString::SetText(text);
        return;
    }
    char normalized[16];
    // Pads both numbers with zeros, so " 8 5" becomes "0805".
    std::snprintf(normalized, sizeof normalized, "%02d%02d", time->hours, time->minutes);
    DString::SetText(normalized);
}

bool DTimeChannel::TimeChTimeField::IsValidText(std::string_view text) const
{
    if (text.empty())
        return true;
    // The raw text is tested here because reading stops after the second number: "0830x" would
    // otherwise pass as 0830.
    const bool digitsAndBlanks =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ' '; });
    TimeChTimeField normalized(GetKeyName());
    normalized.SetText(text);
    const std::optional<HoursMinutes> time = ReadTime(normalized.GetString());
    // 2400 is accepted as the end of the day, while 2401 and 2360 are refused. The tests against 0
    // are needed because the reading also takes a minus sign.
    const bool inDay = time && time->hours >= 0 && time->minutes >= 0
                       && ((time->hours <= 23 && time->minutes <= 59) || (time->hours == 24 && time->minutes == 0));
    return (digitsAndBlanks && inDay) || GetValidationText(kErrNotValid);
}

std::array<DDataField*, 4> DTimeChannel::IntervalField::Parts()
{
    // This order governs splitting, copying, storing and line exchange, so changing it changes the
    // stored layout. GetText spells the order out itself and has to match.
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
    // Fills up the missing parts with empty texts, so "MO,FR" sets both days and gives both times
    // an empty text.
    values.resize(4);
    std::array<DDataField*, 4> parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i]->SetText(values[i]);
}

void DTimeChannel::IntervalField::CopyFrom(const DDataField& other)
{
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
    // A part that is not available is skipped and does not count as a failure.
    for (const DDataField* part : Parts())
        if (part->IsAvailable() && !part->WriteText(file, repeatIndex))
            return false;
    return true;
}

bool DTimeChannel::IntervalField::ReadText(const TextFormFile& file, int repeatIndex)
{
    // A line holds a single part, so the first part that accepts it ends the search; false leaves
    // the line to other fields.
    for (DDataField* part : Parts())
        if (part->ReadText(file, repeatIndex))
            return true;
    return false;
}

bool DTimeChannel::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& channel = static_cast<DTimeChannel&>(object);
    return FieldTable().Add(channel.m_io).Add(channel.m_text).AddGroup(channel.m_intervals).Select(index, ref);
}

std::string DTimeChannel::GetTypeDisplayName() const
{
    return DBase::GetTypeDisplayName() + " " + m_text.GetText();
}
