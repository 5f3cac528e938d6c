#pragma once

#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/TOSetup.h"

#include <array>
#include <cstdint>
#include <utility>

// The runs of items that several setup records hold in the same order and encodings; a record's
// table names the runs it is made of.
namespace setup_fields {

// The language and clock fields that open the J700 record (behind its driver code), the J900 record,
// the TARVIK records and the J700_400 record.
inline constexpr TOSetup::Item kClockItems[] = {
    {&Language, TOSetup::Encoding::Language},
    {&CharacterSet, TOSetup::Encoding::CharacterSet},
    {&UseTermClock, TOSetup::Encoding::ClockMode},
    {&DumpToDevice, TOSetup::Encoding::YN},
    {&IODump, TOSetup::Encoding::IOAlways},
    {&Interval, TOSetup::Encoding::Short},
    {&DateFormat, TOSetup::Encoding::Text},
    {&TimeFormat, TOSetup::Encoding::Text},
    {&IODisplay, TOSetup::Encoding::IO},
    {&IONewDisplay, TOSetup::Encoding::IO},
    {&IOBeep, TOSetup::Encoding::IO},
};

template <std::size_t... n>
constexpr std::array<TOSetup::Item, sizeof...(n)> IndexRegisterItems(std::uint16_t when, std::index_sequence<n...>)
{
    return {TOSetup::Item{&IndexRegister<n>, TOSetup::Encoding::IO, TOSetup::kAllFamilies, when}...};
}

// The eight index registers behind the clock fields: always held, or on the J900 only where the
// model's index setup counts them.
inline constexpr auto kIndexItems = IndexRegisterItems(0, std::make_index_sequence<8>());
inline constexpr auto kCountedIndexItems =
    IndexRegisterItems(TOSetup::kWhenIndexCounted, std::make_index_sequence<8>());

// The online and alarm list fields.
inline constexpr TOSetup::Item kAlarmListItems[] = {
    {&OnlineTimeCh, TOSetup::Encoding::YN},
    {&Beep, TOSetup::Encoding::YN},
    {&Repeat, TOSetup::Encoding::YN},
    {&IOActive, TOSetup::Encoding::IO},
    {&IOUnAck, TOSetup::Encoding::IO},
    {&AlarmSymbol, TOSetup::Encoding::AlarmSymbol},
    {&ListLength, TOSetup::Encoding::Short},
};

// The screen saver and the printout's layout.
inline constexpr TOSetup::Item kPrintoutItems[] = {
    {&ScreenSaveTime, TOSetup::Encoding::UShort},
    {&NewLine, TOSetup::Encoding::NewLine},
    {&PageLength, TOSetup::Encoding::Short},
    {&Handshake, TOSetup::Encoding::Handshake},
};

// The daylight-saving period and the command line that follows it.
inline constexpr TOSetup::Item kDaylightSavingItems[] = {
    {&StartWDay, TOSetup::Encoding::Short},
    {&StartOrderWDay, TOSetup::Encoding::Short},
    {&StartMonth, TOSetup::Encoding::Short},
    {&StartAdjust, TOSetup::Encoding::Double},
    {&StartHour, TOSetup::Encoding::UShort},
    {&EndWDay, TOSetup::Encoding::Short},
    {&EndOrderWDay, TOSetup::Encoding::Short},
    {&EndMonth, TOSetup::Encoding::Short},
    {&EndAdjust, TOSetup::Encoding::Double},
    {&EndHour, TOSetup::Encoding::UShort},
    {&Commands, TOSetup::Encoding::OemText},
};

// The port configurations' own fields and the port roles.
inline constexpr TOSetup::Item kPortConfigItems[] = {
    {nullptr, TOSetup::Encoding::PortCfg232},
    {nullptr, TOSetup::Encoding::PortCfg422},
    {nullptr, TOSetup::Encoding::PortSelection},
};

} // namespace setup_fields
