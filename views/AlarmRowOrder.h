#pragma once

// The order of the alarm view's rows: by number, by signal in the controller driver's order, by
// "Alarm when" or by text, each way round.
#include "model/DAlarm.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace AlarmRowOrder {

// A row's signal as the refill, "&Add" or "&Update" found it, as the row's cell shows it: sorting
// by signal compares these and reads no alarm again.
struct RowSignal
{
    std::uint32_t controller;  // as stored: 0 stands for the project's default controller
    std::string address;
};

RowSignal SignalOf(const DAlarm& alarm);

// The "Alarm when" cell: the condition with its value, or the edge the alarm comes on.
std::string AlarmWhenText(DAlarm& alarm);

// The alarms' positions in row order for the sort column and direction; direction 0 keeps the
// container's order. Signals (the rows' signals, one per alarm) in the driver's order, "Alarm when"
// and the texts as texts (the 16-bit texts with multi-language).
std::vector<std::uint32_t> SortedOrder(std::span<DAlarm* const> alarms, std::span<const RowSignal> signals, int column,
                                       int direction, bool multiLanguage);

} // namespace AlarmRowOrder
