// The setup records of the J-series chain: the J700 record, the fields each later class appends to
// its parent's, the short J50 record and the flat J900 record.
#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/SetupRecordRuns.h"
#include "adapters/setup/TOSetup.h"
#include "terminals/AdapterCreators.h"
#include "transfer/TransferCodes.h"

#include <algorithm>
#include <array>

namespace {

using E = TOSetup::Encoding;
using Item = TOSetup::Item;
using namespace setup_fields;

constexpr std::uint8_t kAll = TOSetup::kAllFamilies;
constexpr std::uint8_t kAvailable = TOSetup::kWhenAvailable;
constexpr std::uint8_t kColors = TOSetup::kWhenColors;
constexpr std::uint8_t kNetPort = TOSetup::kWhenNetPort;
constexpr std::uint8_t kDiskGroup = TOSetup::kWhenDiskGroup;
constexpr std::uint8_t kSlots = TOSetup::kWhenExpansion;

// The J700 record: the driver code, the shared language, clock and index fields, then its own.
constexpr Item kJ700Lead[] = {{nullptr, E::DriverCodeLess1}};
constexpr Item kJ700Panel[] = {
    {&IOBacklight, E::IO},
    {&IONoProtCtrl, E::IO},
    {&IOCursorCtrl, E::IO, kAll, kAvailable},
    {&BgColor, E::UShort, kAll, kColors},
    {&FgColor, E::UShort, kAll, kColors},
    {&WindowColor, E::UShort, kAll, kColors},
};
// The alarm list's clearing, then the printer, controller and network ports.
constexpr Item kJ700ListClearAndPorts[] = {
    {&IOListClear, E::IO},
    {&ListClearReset, E::Flag4},
    {&PtnBaudrate, E::BaudText},
    {&PtnParity, E::Parity},
    {&PtnStopBits, E::Short},
    {&PtnDataBits, E::Short},
    {&PtnStation, E::Short},
    {&PtnPort, E::Port},
    {&PlcBaudrate, E::BaudText},
    {&PlcParity, E::Parity},
    {&PlcStopBits, E::Short},
    {&PlcDataBits, E::Short},
    {&PlcStation, E::Short},
    {&PlcPort, E::Port},
    {&NetBaudrate, E::BaudText, kAll, kNetPort},
    {&NetParity, E::Parity, kAll, kNetPort},
    {&NetStopBits, E::Short, kAll, kNetPort},
    {&NetDataBits, E::Short, kAll, kNetPort},
    {&NetStation, E::Station, kAll, kNetPort},
    {&NetPort, E::Port, kAll, kNetPort},
};
constexpr Item kJ700GrSize[] = {{&GrSize, E::GrSizeWhenOffered, kAll, kAvailable}};
constexpr Item kJ700Disk[] = {
    {&GrOrientation, E::EnumMinus1, kAll, kAvailable},
    {&DiskSize, E::DiskShort, kAll, kDiskGroup},
    {&DiskExtension, E::DiskText, kAll, kDiskGroup},
    {&DiskSeparator, E::DiskUShort, kAll, kDiskGroup},
};

// Appended by each later class of the chain.
constexpr Item kJ700_110Fields[] = {
    {&Card1Type, E::CardType, kAll, kSlots},
    {&Card1Type, E::CardSubCode, kAll, kSlots},
    {&Card1Area, E::UShort, kAll, kSlots},
    {&Card1EightBit, E::Short, kAll, kSlots},
    {&Card2Type, E::CardType, kAll, kSlots},
    {&Card2Type, E::CardSubCode, kAll, kSlots},
    {&Card2Area, E::UShort, kAll, kSlots},
    {&Card2EightBit, E::Short, kAll, kSlots},
    {&IORecipeCtrl, E::IO},
    {&KeyDelayTime, E::UShort},
};
constexpr Item kJ700_120Fields[] = {
    {nullptr, E::KeyboardCard, kAll, kSlots},
};
constexpr Item kJ300Fields[] = {
    {&ThisNode, E::Short},
};
constexpr Item kJ200Fields[] = {
    {&IOCurrentRecipe, E::IO},
};
constexpr Item kJ700_200Fields[] = {
    {&Backlight, E::Backlight, kAll, TOSetup::kWhenBacklight},
    {&IOCurrentRecipe, E::IO},
    {nullptr, E::MemoryCard},
};

// The J900 record: the J700_200 record's items drawn flat, with its own driver code, a 0 for the
// graphic size and the printer at the end. Its I/O fields go as they stand, and an upload leaves the
// project's controller as it is.
constexpr Item kJ900Lead[] = {{nullptr, E::DriverCodeNotRead}};
constexpr Item kJ900GrSize[] = {{nullptr, E::Zero}};
constexpr Item kJ900Printer[] = {
    {&PrinterType, E::PrinterType},
    {&PrinterPort, E::PrinterPort},
    {&PaperType, E::PaperType},
    {&TextOrientation, E::TextOrientation},
    {&ScreenDump, E::ScreenDump},
};

// The short record of the J50: its own fields around the port configurations and selection.
constexpr Item kJ50Record[] = {
    {&Language, E::Language},
    {&CharacterSet, E::CharacterSet},
    {&IODisplay, E::IO},
    {&IONewDisplay, E::IO},
    {&IOBacklight, E::IO},
};
constexpr Item kJ50Commands[] = {{&Commands, E::OemText}};

using Group = std::span<const Item>;

// A class's groups: its parent's, then its own.
template <std::size_t n, class... Own>
constexpr std::array<Group, n + sizeof...(Own)> Chain(const std::array<Group, n>& parent, const Own&... own)
{
    std::array<Group, n + sizeof...(Own)> groups{};
    std::copy(parent.begin(), parent.end(), groups.begin());
    std::size_t next = n;
    ((groups[next++] = Group(own)), ...);
    return groups;
}

constexpr std::array<Group, 9> kChainJ700 = {kClockItems, kIndexItems, kJ700Panel, kAlarmListItems,
                                             kJ700ListClearAndPorts, kPrintoutItems, kJ700GrSize, kJ700Disk,
                                             kDaylightSavingItems};
constexpr auto kChain110 = Chain(kChainJ700, kJ700_110Fields);
constexpr auto kChain120 = Chain(kChain110, kJ700_120Fields);
constexpr auto kChainJ300 = Chain(kChain120, kJ300Fields);
constexpr auto kChainJ200 = Chain(kChainJ300, kJ200Fields);
constexpr auto kChainJ700_200 = Chain(kChainJ300, kJ700_200Fields);
constexpr Group kJ900Groups[] = {kClockItems, kCountedIndexItems, kJ700Panel, kAlarmListItems,
                                 kJ700ListClearAndPorts, kPrintoutItems, kJ900GrSize, kJ700Disk,
                                 kDaylightSavingItems, kJ700_110Fields, kJ700_120Fields, kJ300Fields,
                                 kJ700_200Fields, kJ900Printer};
constexpr Group kJ50Groups[] = {kPortConfigItems, kJ50Commands};

// Card types: "VRC-PBDP" 2, "VRC-50J" 3, "VRC-128J" 4, "VRC-MEM" 6.
using Card = TOSetup::CardCode;
constexpr Card kCards110[] = {{2, 1}, {3, 2}};
constexpr Card kCards120[] = {{2, 1}, {3, 2}, {4, 3}};
constexpr Card kCards700_200[] = {{2, 1}, {3, 2}, {4, 3}, {6, 4}};
// The J900 adds "VRC-GA" 7 and "VRC-PI" 8.
constexpr Card kCardsJ900[] = {{2, 1}, {3, 2}, {4, 3}, {6, 4}, {7, 5}, {8, 6}};

constexpr auto kSetup = kCodeSetup;
constexpr TOSetup::Variant kJ700{"SU", kSetup, true, kJ700Lead, kAll, false, kChainJ700, {}, true};
constexpr TOSetup::Variant kJ700_110{"SU", kSetup, true, kJ700Lead, kAll, false, kChain110, kCards110, true};
constexpr TOSetup::Variant kJ700_120{"SU", kSetup, true, kJ700Lead, kAll, false, kChain120, kCards120, true};
constexpr TOSetup::Variant kJ300{"SU", kSetup, true, kJ700Lead, kAll, false, kChainJ300, kCards120, true};
constexpr TOSetup::Variant kJ200{"SU", kSetup, true, kJ700Lead, kAll, false, kChainJ200, kCards120, true};
constexpr TOSetup::Variant kJ700_200{"SU", kSetup, true, kJ700Lead, kAll, false, kChainJ700_200, kCards700_200, true};
constexpr TOSetup::Variant kJ50{"SU", kSetup, true, kJ50Record, kAll, false, kJ50Groups, kCards120, true};
constexpr TOSetup::Variant kJ900{"SU", kSetup, true, kJ900Lead, kAll, false, kJ900Groups, kCardsJ900, true, true};

const AdapterCreatorRow kJSeriesSetups[] = {
    {"TOSetup_J700", &CreateVariantAdapter<TOSetup, kJ700>},
    {"TOSetup_J700_110", &CreateVariantAdapter<TOSetup, kJ700_110>},
    {"TOSetup_J700_120", &CreateVariantAdapter<TOSetup, kJ700_120>},
    {"TOSetup_J300", &CreateVariantAdapter<TOSetup, kJ300>},
    {"TOSetup_J200", &CreateVariantAdapter<TOSetup, kJ200>},
    {"TOSetup_J700_200", &CreateVariantAdapter<TOSetup, kJ700_200>},
    {"TOSetup_J50_100", &CreateVariantAdapter<TOSetup, kJ50>},
    {"TOSetup_J900", &CreateVariantAdapter<TOSetup, kJ900>},
};

} // namespace

void AddJSeriesSetupCreators(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kJSeriesSetups);
}
