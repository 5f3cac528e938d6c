#include "adapters/core/TOTimeChannel.h"

#include "adapters/core/ItemAdapters.h"
#include "core/Validation.h"
#include "model/items/DTimeChannel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

using V = TOTimeChannel::Variant;

constexpr auto kVariants = std::to_array<V>({
    {"TOTimeChannel", 18, true, false},
    {"TOTimeChannel_90", 27, false, false},
    {"TOTimeChannel_90_11", 27, false, true},
    {"TOTimeChannel_J700", 37, false, true},
    {"TOTimeChannel_J200", 17, false, true},
});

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
        if (number > 99999)
            break;
    }
    return number;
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

int TOTimeChannel::ValidateInterval(const DDataField& field) const
{
    const auto* interval = dynamic_cast<const DTimeChannel::IntervalField*>(&field);
    if (!interval)
        return kValid;
    const std::string start = interval->m_startTime.GetString();
    const std::string end = interval->m_endTime.GetString();
    if (interval->m_startDay.GetValue() == 0 && interval->m_endDay.GetValue() == 0 && start.empty() && end.empty())
        return kValid;
    if (interval->m_startDay.GetValue() == 0 || start.empty() || end.empty())
        return kErrTimeInterval;
    const int lastEnd = m_variant.endTimeMay2400 ? 2400 : 2399;
    return TimeNumber(start) > 2399 || TimeNumber(end) > lastEnd ? kErrTimeInterval : kValid;
}

int TOTimeChannel::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Text")
        return ValidateText(field.GetText());
    if (key == "IO")
        return ValidateIO(field);
    if (key == "Interval")
        return ValidateInterval(field);
    return kValid;
}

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
    for (DDataField& interval : channel.m_intervals)
        if (const int code = ValidateInterval(interval); code != kValid)
            return fail(interval, code);
    return fail(channel.m_io, kValid);
}

void TOTimeChannel::SetDefaults(DTimeChannel& channel)
{
    channel.m_io.SetText("");
    channel.m_text.SetText("");
    for (DTimeChannel::IntervalField& interval : channel.m_intervals)
        interval.SetText("");
}

void AddTimeChannelAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    AddRows(creators, std::make_index_sequence<kVariants.size()>{});
}
