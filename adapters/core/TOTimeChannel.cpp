/*
 * Checks time channels, moves them to and from the terminal and counts the memory they take there.
 * A channel is a signal, a text and a row of intervals; WriteFields and ReadFields must agree on
 * the order of the fields and on how many intervals the terminal has. In the model day 0 means
 * that no day is set, while on the wire 0 is Sunday and an unset day is an empty field. A table of
 * variants holds the text, time and memory rules by which the adapters differ.
 */
#include "adapters/core/TOTimeChannel.h"

#include "adapters/core/ItemAdapters.h"
#include "core/NumberFormat.h"
#include "core/Validation.h"
#include "model/DTimeChannel.h"
#include "model/ItemRecord.h"
#include "model/TransferValues.h"
#include "terminals/TFunction.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

using V = TOTimeChannel::Variant;

// A memory size of 0 makes GetMemorySize count the channel's contents instead of returning a fixed
// value.
constexpr auto kVariants = std::to_array<V>({
    // name, longest text, control characters refused, end at 24:00, terminal text, memory
    {"TOTimeChannel", 18, true, false, false, 67},
    {"TOTimeChannel_90", 27, false, false, false, 75},
    {"TOTimeChannel_90_11", 27, false, true, false, 75},
    {"TOTimeChannel_J700", 37, false, true, true, 0},
    {"TOTimeChannel_J200", 17, false, true, true, 0},
});

// Builds one creator row per index at compile time, so a variant added to kVariants is registered
// without further changes.
template <std::size_t... I>
void AddRows(NamedCreators<AdapterCreator>& creators, std::index_sequence<I...>)
{
    const AdapterCreatorRow rows[] = {{kVariants[I].name, &CreateVariantAdapterAt<TOTimeChannel, kVariants, I>}...};
    AddAdapterCreators(creators, rows);
}

// The four digits of a time read as one number ("0800" gives 800); the leading digits only.
int TimeNumber(std::string_view time)
{
    int number = 0;
    for (char c : time) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        number = number * 10 + (c - '0');
        // Stops before a long run of digits can overflow the int; the value is by then above any
        // limit it is compared with.
        if (number > 99999)
            break;
    }
    return number;
}

// Sunday cannot be 0 in the model, because 0 there stands for a day that is not set.
constexpr std::uint32_t kSunday = 7;

// Monday to Saturday are 1 to 6 on the wire and Sunday 0.
std::int32_t DayToWire(std::uint32_t day)
{
    return day == kSunday ? 0 : std::int32_t(day);
}
std::uint32_t DayFromWire(long number)
{
    // Any number outside 1 to 6 becomes Sunday, so both 0 and 7 give 7. The caller must sort out
    // empty fields first, or an unset day would turn into Sunday.
    return number >= 1 && number <= 6 ? std::uint32_t(number) : kSunday;
}

// The hours (first two digits) and minutes (last two) of a time "hhmm"; 0 where missing.
std::uint32_t Hours(std::string_view time)
{
    return std::uint32_t(ToLong(time.substr(0, 2)));
}
std::uint32_t Minutes(std::string_view time)
{
    // A time of two characters or fewer has no minutes and gives 0; "0830" gives 30.
    return std::uint32_t(ToLong(time.size() > 2 ? time.substr(time.size() - 2) : std::string_view()));
}

std::string TwoDigits(long value)
{
    std::string text = FormatDecimal(std::uint32_t(value));
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

const TOTimeChannel::Variant* TOTimeChannel::FindVariant(std::string_view name)
{
    for (const Variant& variant : kVariants)
        if (variant.name == name)
            return &variant;
    return nullptr;
}

int TOTimeChannel::ValidateText(std::string_view text) const
{
    if (text.size() > m_variant.maxTextLength)
        return kErrStringTooLong;
    if (text.empty())
        return kErrMustNotBeBlank;
    if (m_variant.refusesControlCharacters
        && std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return kErrInvalidCharacter;
    return kValid;
}

// An interval with nothing set is unused and valid. Otherwise part is set to the first field that
// fails, in the order start day, start time, end time.
int TOTimeChannel::ValidateInterval(DTimeChannel::IntervalField& interval, DDataField*& part) const
{
    part = nullptr;
    const std::string start = interval.m_startTime.GetString();
    const std::string end = interval.m_endTime.GetString();
    if (interval.m_startDay.GetValue() == 0 && interval.m_endDay.GetValue() == 0 && start.empty() && end.empty())
        return kValid;
    // Midnight at the end of a day can be written as "2400" only as an end time, and only where
    // the variant allows it; a start time stops at 2399 everywhere.
    const int lastEnd = m_variant.endTimeMay2400 ? 2400 : 2399;
    if (interval.m_startDay.GetValue() == 0)
        part = &interval.m_startDay;
    else if (start.empty() || TimeNumber(start) > 2399)
        part = &interval.m_startTime;
    else if (end.empty() || TimeNumber(end) > lastEnd)
        part = &interval.m_endTime;
    return part ? kErrTimeInterval : kValid;
}

int TOTimeChannel::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Text")
        return ValidateText(field.GetText());
    if (key == "IO")
        return ValidateIO(field);
    if (auto* interval = dynamic_cast<DTimeChannel::IntervalField*>(&field)) {
        DDataField* part = nullptr;
        // The failing part is dropped, as this method returns only a code; ValidateTimeChannel
        // passes it on.
        return ValidateInterval(*interval, part);
    }
    return kValid;
}

// Stops at the first failure in the order text, signal, intervals. The intervals are all checked,
// even those beyond the count that the terminal takes.
int TOTimeChannel::ValidateTimeChannel(DTimeChannel& channel, DDataField*& failing) const
{
    const auto fail = [&](DDataField& field, int code) {
        failing = code == kValid ? nullptr : &field;
        return code;
    };
    if (const int code = ValidateText(channel.m_text.GetText()); code != kValid)
        return fail(channel.m_text, code);
    if (const int code = ValidateIO(channel.m_io); code != kValid)
        return fail(channel.m_io, code);
    for (DTimeChannel::IntervalField& interval : channel.m_intervals) {
        DDataField* part = nullptr;
        // Part can be dereferenced here because ValidateInterval returns a failing code only when
        // it has set it.
        if (const int code = ValidateInterval(interval, part); code != kValid)
            return fail(*part, code);
    }
    // The signal is just a placeholder argument: with a valid code the helper clears failing.
    return fail(channel.m_io, kValid);
}

int TOTimeChannel::GetIntervalCount() const
{
    const TTimeChFunction* function = GetTerminal().GetTimeChannelFunction();
    // The clamp keeps the loops that index m_intervals inside the array; a terminal without the
    // function uses all intervals.
    return function ? std::clamp(function->GetValue(), 0, DTimeChannel::kIntervalCount) : DTimeChannel::kIntervalCount;
}

int TOTimeChannel::WriteFields(TransferMessage& message, const DTimeChannel& channel) const
{
    RecordWriter record(message, GetTerminal());
    record.IO(channel.m_io).Text(m_variant.terminalText ? channel.m_text.GetIndexText() : channel.m_text.GetText());
    for (int i = 0; i < GetIntervalCount(); ++i) {
        const DTimeChannel::IntervalField& interval = channel.m_intervals[std::size_t(i)];
        // An unset day goes out as an empty field, since a 0 would be read as Sunday.
        for (const auto* day : {&interval.m_startDay, &interval.m_endDay})
            day->GetValue() != 0 ? record.Short(DayToWire(day->GetValue())) : record.Empty();
        const std::string start = interval.m_startTime.GetString();
        const std::string end = interval.m_endTime.GetString();
        // Both hours go before both minutes. Monday to Sunday, "0800" to "1630", is sent as 1, 0,
        // 8, 16, 0, 30. Without a start day four empty fields hold the places, so that the next
        // interval still starts at the right field.
        if (interval.m_startDay.GetValue() != 0)
            record.UShort(Hours(start)).UShort(Hours(end)).UShort(Minutes(start)).UShort(Minutes(end));
        else
            record.Empty().Empty().Empty().Empty();
    }
    return record.Fitted() ? 1 : 0;
}

int TOTimeChannel::ReadFields(TransferMessage& message, DTimeChannel& channel) const
{
    RecordReader record(message);
    std::string text;
    bool empty = true;
    // Only a missing first field makes the read fail. A day missing later keeps its value, while a
    // missing time becomes empty.
    if (!record.Raw(text, empty))
        return 0;
    channel.m_io.SetText(empty ? std::string() : TransferTextToIO(text));
    if (record.Raw(text, empty)) {
        if (m_variant.terminalText)
            channel.m_text.AssignIndexText(empty ? std::string() : text);
        else
            channel.m_text.SetText(empty ? std::string() : text);
    }
    for (int i = 0; i < GetIntervalCount(); ++i) {
        DTimeChannel::IntervalField& interval = channel.m_intervals[std::size_t(i)];
        for (auto* day : {&interval.m_startDay, &interval.m_endDay})
            if (record.Raw(text, empty))
                day->SetValue(empty ? 0 : DayFromWire(ToLong(text)));
        // Start hour, end hour, start minute, end minute; a time without either part stays empty.
        std::string parts[4];
        bool present[4] = {};
        for (int n = 0; n < 4; ++n)
            if (record.Raw(parts[n], empty))
                present[n] = !empty;
        const auto time = [&](int hour, int minute) {
            if (!present[hour] && !present[minute])
                return std::string();
            // A part that is missing beside a present one counts as 0, and both are padded: hour 8
            // with no minute gives "0800".
            return TwoDigits(present[hour] ? ToLong(parts[hour]) : 0) + TwoDigits(present[minute] ? ToLong(parts[minute]) : 0);
        };
        // The indices pair each hour with its own minute: 0 with 2 for the start, 1 with 3 for the
        // end.
        interval.m_startTime.SetText(time(0, 2));
        interval.m_endTime.SetText(time(1, 3));
    }
    return 1;
}

// The object must be a DTimeChannel, as the cast does not check it; the same holds for ReadObject
// and for a counted GetMemorySize.
int TOTimeChannel::WriteObject(TransferMessage& message, DBase& object)
{
    message.BeginMessage(kCodeTimeChannel);
    if (!WriteFields(message, static_cast<const DTimeChannel&>(object)))
        return FailRecordTooLarge(message, "TO");
    return message.SendAndConfirm(GetMemorySize(object), false) ? 1 : 0;
}

int TOTimeChannel::ReadObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateTimeChannels);
    if (!ReadFields(message, static_cast<DTimeChannel&>(object))) {
        message.SetState(kStateMemoryAllocFailed);
        return 0;
    }
    // Sized after the read, because in the variants that count their memory the size depends on
    // the contents just read.
    message.AddBytesDone(GetMemorySize(object));
    return 1;
}

std::uint32_t TOTimeChannel::GetMemorySize(const DBase& object)
{
    if (m_variant.memorySize)
        return m_variant.memorySize;
    // Each part costs only where it differs from a new channel's: no text, no signal, no days
    // (0) and no times (hours and minutes 0). Compared with those values directly, as sizing runs
    // for every channel of a project that is opened.
    const auto& channel = static_cast<const DTimeChannel&>(object);
    const Terminal& terminal = GetTerminal();
    // A text costs the same whatever its length; only whether there is one matters.
    std::uint32_t size = channel.m_text.GetText().empty() ? 1 : 83;
    if (!channel.m_io.IsEmpty())
        size += std::uint32_t(terminal.GetIOReferenceSize() + 1);
    // Each part costs once when it differs in any interval.
    bool differs[6] = {};
    // One interval from Monday to Friday, "0800" to "1630", with a text and no signal costs 83 + 5
    // + 5 + 9 + 9 + 9 = 120 before the overheads; the start minute is 0 and adds nothing. A second
    // interval with the same parts set adds nothing either.
    for (const DTimeChannel::IntervalField& interval : channel.m_intervals) {
        const std::string& start = interval.m_startTime.GetString();
        const std::string& end = interval.m_endTime.GetString();
        differs[0] |= interval.m_startDay.GetValue() != 0;
        differs[1] |= interval.m_endDay.GetValue() != 0;
        differs[2] |= Hours(start) != 0;
        differs[3] |= Minutes(start) != 0;
        differs[4] |= Hours(end) != 0;
        differs[5] |= Minutes(end) != 0;
    }
    constexpr std::uint32_t kCost[6] = {5, 5, 9, 9, 9, 9};
    for (std::size_t n = 0; n < 6; ++n)
        size += differs[n] ? kCost[n] : 0;
    return size + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2() + 1);
}

void AddTimeChannelAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    AddRows(creators, std::make_index_sequence<kVariants.size()>{});
}
