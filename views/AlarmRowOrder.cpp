#include "views/AlarmRowOrder.h"

#include "core/ControllerAddressing.h"
#include "core/ProjectServices.h"
#include "platform/ByteHash.h"
#include "platform/TextConversion.h"
#include "views/CViewAlarmParts.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <unordered_map>

using namespace CViewAlarmParts;

namespace AlarmRowOrder {

namespace {

// The alarms' positions sorted by one key each, made before the sort: compare (a, b) < 0 puts a
// first; the direction turns the order round; equal keys keep the container's order.
template <class Key, class Compare>
void SortByKeys(std::vector<std::uint32_t>& order, const std::vector<Key>& keys, int direction, Compare compare)
{
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return compare(keys[a], keys[b]) * direction < 0;
    });
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// A guess at a driver's order that costs no driver call: numbers by their value ("M9" before
// "M10"), letters without case. The key compares as bytes; it is written at out, which has room
// for three bytes a character (a one-digit number takes three), and its end is returned.
char* WriteGuessedOrderKey(std::string_view text, char* out)
{
    // Letters are lowered through a table made once: a list has thousands of signals.
    static const std::array<char, 256> lower = [] {
        std::array<char, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte)
            table[byte] = AnsiCharToLower(char(byte));
        return table;
    }();
    const auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (std::size_t i = 0; i < text.size();) {
        if (!isDigit(i)) {
            *out++ = lower[std::uint8_t(text[i++])];
            continue;
        }
        while (isDigit(i + 1) && text[i] == '0')
            ++i;
        std::size_t end = i;
        while (isDigit(end))
            ++end;
        // Below every letter, then the count of digits: a longer number is the larger.
        *out++ = '\x01';
        *out++ = char(std::min<std::size_t>(end - i, 0xFF));
        out = std::copy(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(end), out);
        i = end;
    }
    return out;
}

// The first eight bytes of a key as a number that orders as the bytes do, a shorter key padded
// with zero bytes: keys whose numbers differ are ordered by them, equal numbers leave it to the
// whole keys.
std::uint64_t KeyStart(std::string_view key)
{
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < 8; ++i)
        start = start << 8 | (i < key.size() ? std::uint8_t(key[i]) : 0U);
    return start;
}

// Merges the ascending runs of items that begin at bounds (0 first, the end last) pairwise, stably.
template <class Less>
void MergeRuns(std::vector<std::uint32_t>& items, std::vector<std::size_t> bounds, Less less)
{
    while (bounds.size() > 2) {
        std::vector<std::size_t> merged{0};
        std::size_t k = 0;
        for (; k + 2 < bounds.size(); k += 2) {
            std::inplace_merge(items.begin() + std::ptrdiff_t(bounds[k]), items.begin() + std::ptrdiff_t(bounds[k + 1]),
                               items.begin() + std::ptrdiff_t(bounds[k + 2]), less);
            merged.push_back(bounds[k + 2]);
        }
        if (k + 1 < bounds.size())
            merged.push_back(bounds.back());
        bounds = std::move(merged);
    }
}

// The signals' places in the driver's order (equal signals share one): the driver compares each
// distinct signal of the list, not each alarm, and the rows are then sorted by number. A driver
// call costs far more than a comparison of texts, so the signals are first put in a guessed
// order that the driver then only has to confirm: most drivers order an area's addresses by
// their numbers. The guess never changes the result, only the number of driver calls.
std::vector<std::uint32_t> SignalRanks(std::span<const RowSignal> signals)
{
    struct Signal
    {
        std::uint32_t controller;
        ControllerAddressing* driver;
        const std::string* address;
    };
    std::vector<Signal> distinct;
    distinct.reserve(signals.size());
    // The distinct signals are found through a table of their positions in distinct plus one (0: a
    // free slot), probed from the signal's hash on: no node per signal to make and free again.
    std::size_t slots = 16;
    while (slots < 2 * signals.size())
        slots *= 2;
    std::vector<std::uint32_t> table(slots, 0);
    std::vector<std::uint32_t> signalOf;
    signalOf.reserve(signals.size());
    // Every signal on the project's default controller resolves it alike: it is looked up once.
    std::optional<std::uint32_t> defaultController;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        std::uint32_t controller = signals[i].controller;
        if (controller == DIOValue::kDefaultController) {
            if (!defaultController)
                defaultController = DIOValue().GetController();
            controller = *defaultController;
        }
        const std::string& address = signals[i].address;
        const std::span<const char> text(address.data(), address.size());
        std::size_t slot = HashBytes(std::as_bytes(text), controller) & (slots - 1);
        for (; table[slot] != 0; slot = (slot + 1) & (slots - 1)) {
            const Signal& known = distinct[table[slot] - 1];
            if (known.controller == controller && *known.address == address)
                break;
        }
        if (table[slot] == 0) {
            distinct.push_back({controller, nullptr, &address});
            table[slot] = std::uint32_t(distinct.size());
        }
        signalOf.push_back(table[slot] - 1);
    }
    std::unordered_map<std::uint32_t, ControllerAddressing*> drivers;
    for (Signal& signal : distinct) {
        const auto [entry, added] = drivers.try_emplace(signal.controller, nullptr);
        if (added)
            entry->second = GetControllerDriver(signal.controller);
        signal.driver = entry->second;
    }
    // As DIOValue::Compare: by controller, then in the controller's driver's order.
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        const Signal& first = distinct[a];
        const Signal& second = distinct[b];
        if (first.controller != second.controller)
            return first.controller > second.controller ? 1 : -1;
        return DIOValue::CompareAddresses(first.driver, *first.address, *second.address);
    };
    // The guess sorts compact entries that mostly decide by the first bytes of the key alone.
    struct Guess
    {
        std::uint32_t controller;
        std::uint64_t keyStart;
        std::uint32_t signal;
    };
    // The keys lie in one buffer, made once with room for the longest each could be.
    std::size_t room = 0;
    for (const Signal& signal : distinct)
        room += 3 * signal.address->size();
    const auto keyBytes = std::make_unique_for_overwrite<char[]>(room);
    std::vector<std::string_view> guessKeys;
    guessKeys.reserve(distinct.size());
    std::vector<Guess> guesses;
    guesses.reserve(distinct.size());
    char* keyEnd = keyBytes.get();
    for (const Signal& signal : distinct) {
        char* const keyBegin = std::exchange(keyEnd, WriteGuessedOrderKey(*signal.address, keyEnd));
        guessKeys.emplace_back(keyBegin, std::size_t(keyEnd - keyBegin));
        guesses.push_back({signal.controller, KeyStart(guessKeys.back()), std::uint32_t(guesses.size())});
    }
    std::sort(guesses.begin(), guesses.end(), [&](const Guess& a, const Guess& b) {
        if (a.controller != b.controller)
            return a.controller < b.controller;
        if (a.keyStart != b.keyStart)
            return a.keyStart < b.keyStart;
        return guessKeys[a.signal] < guessKeys[b.signal];
    });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(guesses.size());
    for (const Guess& guess : guesses)
        sorted.push_back(guess.signal);
    // One driver call per neighbour tells where the guess breaks the driver's order and which
    // neighbours are equal; only a broken guess costs merges and a second look at the neighbours.
    std::vector<int> fromPrevious(sorted.size(), 0);
    std::vector<std::size_t> runs{0};
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        fromPrevious[k] = compare(sorted[k - 1], sorted[k]);
        if (fromPrevious[k] > 0)
            runs.push_back(k);
    }
    runs.push_back(sorted.size());
    if (runs.size() > 2) {
        MergeRuns(sorted, std::move(runs), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        for (std::size_t k = 1; k < sorted.size(); ++k)
            fromPrevious[k] = compare(sorted[k - 1], sorted[k]);
    }
    std::vector<std::uint32_t> rankOf(distinct.size());
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (fromPrevious[k] != 0)
            ++rank;
        rankOf[sorted[k]] = rank;
    }
    // Each signal's place in distinct becomes its rank.
    for (std::uint32_t& signal : signalOf)
        signal = rankOf[signal];
    return signalOf;
}

// The positions in the order of their ranks, which run from 0 up to fewer than the positions:
// counted into place, so equal ranks keep the container's order; direction -1 turns the ranks round.
std::vector<std::uint32_t> OrderByRanks(const std::vector<std::uint32_t>& ranks, int direction)
{
    const std::uint32_t top = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    const auto place = [&](std::uint32_t rank) { return direction < 0 ? top - rank : rank; };
    std::vector<std::uint32_t> next(std::size_t(top) + 2, 0);
    for (std::uint32_t rank : ranks)
        ++next[place(rank) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<std::uint32_t> order(ranks.size());
    for (std::uint32_t position = 0; position < ranks.size(); ++position)
        order[next[place(ranks[position])]++] = position;
    return order;
}

} // namespace

std::string AlarmWhenText(DAlarm& alarm)
{
    if (alarm.m_condition.IsAvailable() && NeedsValue(alarm.m_condition))
        return alarm.m_condition.GetKeyword() + alarm.m_conditionValue.GetText();
    return alarm.m_alarmOnFalling.GetValue() ? "0" : "1";
}

RowSignal SignalOf(const DAlarm& alarm)
{
    return {alarm.m_ioActive.GetController(true), alarm.m_ioActive.GetAddress()};
}

std::vector<std::uint32_t> SortedOrder(std::span<DAlarm* const> alarms, std::span<const RowSignal> signals, int column,
                                       int direction, bool multiLanguage)
{
    std::vector<std::uint32_t> order(alarms.size());
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    if (direction == 0 || column <= 0)
        return order;
    if (column == 1) {
        order = OrderByRanks(SignalRanks(signals), direction);
    } else if (column == 2 || !multiLanguage) {
        std::vector<std::string> keys;
        keys.reserve(alarms.size());
        for (DAlarm* alarm : alarms)
            keys.push_back(column == 2 ? AlarmWhenText(*alarm) : alarm->m_text.GetText());
        if (column == 2)
            SortByKeys(order, keys, direction, [](const std::string& a, const std::string& b) { return Sign(a.compare(b)); });
        else
            SortByKeys(order, keys, direction,
                       [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()); });
    } else {
        std::vector<std::u16string> keys;
        keys.reserve(alarms.size());
        for (DAlarm* alarm : alarms)
            keys.push_back(alarm->GetTextString(alarm->GetMaxTextLength()));
        SortByKeys(order, keys, direction, [](const std::u16string& a, const std::u16string& b) { return Sign(a.compare(b)); });
    }
    return order;
}

} // namespace AlarmRowOrder
