// The setup records of the J-series chain: the J700 record, the fields each later class appends to
// its parent's, the short J50 record and the flat J900 record.
#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/SetupRecordHead.h"
#include "adapters/setup/TOSetup.h"
#include "terminals/AdapterCreators.h"
#include "transfer/TransferCodes.h"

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
constexpr Item kJ700Fields[] = {
    {&IOBacklight, E::IO},
    {&IONoProtCtrl, E::IO},
    {&IOCursorCtrl, E::IO, kAll, kAvailable},
    {&BgColor, E::UShort, kAll, kColors},
    {&FgColor, E::UShort, kAll, kColors},
    {&WindowColor, E::UShort, kAll, kColors},
    {&OnlineTimeCh, E::YN},
    {&Beep, E::YN},
    {&Repeat, E::YN},
    {&IOActive, E::IO},
    {&IOUnAck, E::IO},
    {&AlarmSymbol, E::AlarmSymbol},
    {&ListLength, E::Short},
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
    {&ScreenSaveTime, E::UShort},
    {&NewLine, E::NewLine},
    {&PageLength, E::Short},
    {&Handshake, E::Handshake},
    {&GrSize, E::GrSizeWhenOffered, kAll, kAvailable},
    {&GrOrientation, E::EnumMinus1, kAll, kAvailable},
    {&DiskSize, E::DiskShort, kAll, kDiskGroup},
    {&DiskExtension, E::DiskText, kAll, kDiskGroup},
    {&DiskSeparator, E::DiskUShort, kAll, kDiskGroup},
    {&StartWDay, E::Short},
    {&StartOrderWDay, E::Short},
    {&StartMonth, E::Short},
    {&StartAdjust, E::Double},
    {&StartHour, E::UShort},
    {&EndWDay, E::Short},
    {&EndOrderWDay, E::Short},
    {&EndMonth, E::Short},
    {&EndAdjust, E::Double},
    {&EndHour, E::UShort},
    {&Commands, E::OemText},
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

// The J900 record: one flat table drawn from every setup object. Its I/O fields go as they stand,
// and an upload leaves the project's controller as it is.
constexpr std::uint16_t kCounted = TOSetup::kWhenIndexCounted;
constexpr Item kJ900Record[] = {
    {nullptr, E::DriverCodeNotRead},
    {&Language, E::Language},
    {&CharacterSet, E::CharacterSet},
    {&UseTermClock, E::ClockMode},
    {&DumpToDevice, E::YN},
    {&IODump, E::IOAlways},
    {&Interval, E::Short},
    {&DateFormat, E::Text},
    {&TimeFormat, E::Text},
    {&IODisplay, E::IO},
    {&IONewDisplay, E::IO},
    {&IOBeep, E::IO},
    {&IndexRegister<0>, E::IO, kAll, kCounted},
    {&IndexRegister<1>, E::IO, kAll, kCounted},
    {&IndexRegister<2>, E::IO, kAll, kCounted},
    {&IndexRegister<3>, E::IO, kAll, kCounted},
    {&IndexRegister<4>, E::IO, kAll, kCounted},
    {&IndexRegister<5>, E::IO, kAll, kCounted},
    {&IndexRegister<6>, E::IO, kAll, kCounted},
    {&IndexRegister<7>, E::IO, kAll, kCounted},
    {&IOBacklight, E::IO},
    {&IONoProtCtrl, E::IO},
    {&IOCursorCtrl, E::IO, kAll, kAvailable},
    {&BgColor, E::UShort, kAll, kColors},
    {&FgColor, E::UShort, kAll, kColors},
    {&WindowColor, E::UShort, kAll, kColors},
    {&OnlineTimeCh, E::YN},
    {&Beep, E::YN},
    {&Repeat, E::YN},
    {&IOActive, E::IO},
    {&IOUnAck, E::IO},
    {&AlarmSymbol, E::AlarmSymbol},
    {&ListLength, E::Short},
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
    {&ScreenSaveTime, E::UShort},
    {&NewLine, E::NewLine},
    {&PageLength, E::Short},
    {&Handshake, E::Handshake},
    {nullptr, E::Zero},
    {&GrOrientation, E::EnumMinus1, kAll, kAvailable},
    {&DiskSize, E::DiskShort, kAll, kDiskGroup},
    {&DiskExtension, E::DiskText, kAll, kDiskGroup},
    {&DiskSeparator, E::DiskUShort, kAll, kDiskGroup},
    {&StartWDay, E::Short},
    {&StartOrderWDay, E::Short},
    {&StartMonth, E::Short},
    {&StartAdjust, E::Double},
    {&StartHour, E::UShort},
    {&EndWDay, E::Short},
    {&EndOrderWDay, E::Short},
    {&EndMonth, E::Short},
    {&EndAdjust, E::Double},
    {&EndHour, E::UShort},
    {&Commands, E::OemText},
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
    {nullptr, E::KeyboardCard, kAll, kSlots},
    {&ThisNode, E::Short},
    {&Backlight, E::Backlight, kAll, TOSetup::kWhenBacklight},
    {&IOCurrentRecipe, E::IO},
    {nullptr, E::MemoryCard},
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
    {nullptr, E::PortCfg232},
    {nullptr, E::PortCfg422},
    {nullptr, E::PortSelection},
    {&Commands, E::OemText},
};

using Group = std::span<const Item>;
constexpr Group kChainJ700[] = {kClockAndIndexItems, kJ700Fields};
constexpr Group kChain110[] = {kClockAndIndexItems, kJ700Fields, kJ700_110Fields};
constexpr Group kChain120[] = {kClockAndIndexItems, kJ700Fields, kJ700_110Fields, kJ700_120Fields};
constexpr Group kChainJ300[] = {kClockAndIndexItems, kJ700Fields, kJ700_110Fields, kJ700_120Fields, kJ300Fields};
constexpr Group kChainJ200[] = {kClockAndIndexItems, kJ700Fields, kJ700_110Fields, kJ700_120Fields, kJ300Fields,
                                kJ200Fields};
constexpr Group kChainJ700_200[] = {kClockAndIndexItems, kJ700Fields, kJ700_110Fields, kJ700_120Fields, kJ300Fields,
                                    kJ700_200Fields};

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
constexpr TOSetup::Variant kJ50{"SU", kSetup, true, kJ50Record, kAll, false, {}, kCards120, true};
constexpr TOSetup::Variant kJ900{"SU", kSetup, true, kJ900Record, kAll, false, {}, kCardsJ900, true, true};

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
