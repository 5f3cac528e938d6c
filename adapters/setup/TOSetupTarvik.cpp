// The setup records of the TARVIK20 and TARVIK30 classes and of the J700_400 generation (record
// code 12): each one table of fields with the conditions under which the record holds them.
#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/SetupRecordHead.h"
#include "adapters/setup/TOSetup.h"
#include "terminals/AdapterCreators.h"
#include "transfer/TransferCodes.h"

namespace {

using E = TOSetup::Encoding;
using Item = TOSetup::Item;
using namespace setup_fields;

constexpr std::uint8_t kBoth = TOSetup::kAllFamilies;
constexpr std::uint8_t k20 = TOSetup::kFamilyTarvik20;
constexpr std::uint8_t k30 = TOSetup::kFamilyTarvik30;
constexpr std::uint16_t kAvailable = TOSetup::kWhenAvailable;
constexpr std::uint16_t kSecond = TOSetup::kWhenSecondController;

// The TARVIK record behind the shared language, clock and index fields; the family bits tell the
// TARVIK20 class from the TARVIK30 class.
constexpr Item kTarvikFields[] = {
    {&IOReverse, E::IO, k30, kAvailable},
    {&IOBacklight, E::IO},
    {&IOLibraryIndex, E::IO},
    {&NoProtCtrl, E::IO},
    {&NoProtOn, E::IO},
    {&IOCursorCtrl, E::IO, k30},
    {&OnlineTimeCh, E::YN},
    {&Beep, E::YN},
    {&Repeat, E::YN},
    {&IOActive, E::IO},
    {&IOUnAck, E::IO},
    {&AlarmSymbol, E::AlarmSymbol},
    {&ListLength, E::Short},
    {nullptr, E::ListClearIO},
    {&ScreenSaveTime, E::UShort},
    {&NewLine, E::NewLine},
    {&PageLength, E::Short},
    {&Handshake, E::Handshake},
    {&GrSize, E::GrSize, k30},
    {&GrOrientation, E::EnumMinus1, k30},
    {&IOPrinterDisable, E::IO},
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
    {&IORecipeCtrl, E::IO},
    {&KeyDelayTime, E::UShort},
    {&IOCurrentRecipe, E::IO},
    {nullptr, E::PortCfg232},
    {nullptr, E::PortCfg422},
    {nullptr, E::PortSelection},
    {&PrinterType, E::PrinterType, k30, kAvailable},
    {&PaperType, E::PaperType, k30, kAvailable},
    {&TextOrientation, E::TextOrientation, k30, kAvailable},
    {&ScreenDump, E::ScreenDump, k30, kAvailable},
    {&TrendStorage, E::TrendStorage, k30},
    {&IOEnableAlarms, E::IO, kBoth, kAvailable},
    {&AlarmDefaultFont, E::AlarmFont, k30, kAvailable},
    {&SendEmail, E::SendEmail, kBoth, kAvailable},
    {&IOCursorMove, E::IO, k30, kAvailable},
    {nullptr, E::LanguagePart, kBoth, TOSetup::kWhenMultiLanguage},
    {&IOCurrentRecipeDirectory, E::IOAlways, kBoth, kAvailable},
    {nullptr, E::SecondControllerPort, kBoth, kSecond},
    {&DumpToDevice2, E::YN, kBoth, kSecond},
    {&IODump2, E::IOAlways, kBoth, kSecond},
    {&Interval2, E::Short, kBoth, kSecond},
    {nullptr, E::TranspMode, kBoth, kSecond},
    {&IOPrinterStatus, E::IOAlways, kBoth, kAvailable},
    {&Delimiter, E::Delimiter, k20, kSecond},
    {&Delimiter, E::Delimiter, k30, kAvailable},
    {nullptr, E::PadlixPort},
    {&IODimBackLight, E::IOAlways, k20, kAvailable},
    {nullptr, E::FontPart, k30, TOSetup::kWhenUnicode},
    {nullptr, E::Controller8, kBoth, TOSetup::kWhenController8},
};

// The J700_400 record behind the shared language, clock and index fields: written whole by its class,
// not appended to the J-series chain.
constexpr Item kJ700_400Fields[] = {
    {&IOBacklight, E::IO},
    {&IOLibraryIndex, E::IO},
    {&NoProtCtrl, E::IO},
    {&NoProtOn, E::IO},
    {&IOCursorCtrl, E::IO},
    {&BgColor, E::UShort},
    {&FgColor, E::UShort},
    {&WindowColor, E::UShort},
    {&OnlineTimeCh, E::YN},
    {&Beep, E::YN},
    {&Repeat, E::YN},
    {&IOActive, E::IO},
    {&IOUnAck, E::IO},
    {&AlarmSymbol, E::AlarmSymbol},
    {&ListLength, E::Short},
    {nullptr, E::ListClearIO},
    {&ScreenSaveTime, E::UShort},
    {&NewLine, E::NewLine},
    {&PageLength, E::Short},
    {&Handshake, E::Handshake},
    {&GrSize, E::GrSize},
    {&GrOrientation, E::EnumMinus1},
    {&PrinterType, E::PrinterType, kBoth, kAvailable},
    {&PaperType, E::PaperType, kBoth, kAvailable},
    {&TextOrientation, E::TextOrientation, kBoth, kAvailable},
    {&ScreenDump, E::ScreenDump, kBoth, kAvailable},
    {&IOPrinterDisable, E::IO},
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
    {&IORecipeCtrl, E::IO},
    {&KeyDelayTime, E::UShort},
    {&Backlight, E::Backlight},
    {&IOCurrentRecipe, E::IO},
    {nullptr, E::PortCfg232},
    {nullptr, E::PortCfg422},
    {nullptr, E::PortSelection},
    {&AlarmCursorColor, E::UShort},
    {&TrendStorage, E::TrendStorage, kBoth, kAvailable},
    {nullptr, E::Orientation, kBoth, TOSetup::kWhenPortraitFlag},
    {&IOEnableAlarms, E::IO, kBoth, kAvailable},
    {&AlarmDefaultFont, E::AlarmFont, kBoth, kAvailable},
    {&SendEmail, E::SendEmail, kBoth, kAvailable},
    {&IOCursorMove, E::IO, kBoth, kAvailable},
    {nullptr, E::LanguagePart, kBoth, TOSetup::kWhenMultiLanguage},
    {&IOCurrentRecipeDirectory, E::IOAlways, kBoth, kAvailable},
    {nullptr, E::SecondControllerPort, kBoth, kSecond},
    {&DumpToDevice2, E::YN, kBoth, kSecond},
    {&IODump2, E::IOAlways, kBoth, kSecond},
    {&Interval2, E::Short, kBoth, kSecond},
    {nullptr, E::TranspMode, kBoth, kSecond},
    {&IOPrinterStatus, E::IOAlways, kBoth, kAvailable},
    {&Delimiter, E::Delimiter, kBoth, kAvailable},
    {nullptr, E::PadlixPort},
    {nullptr, E::FontPart, kBoth, TOSetup::kWhenUnicode},
    {nullptr, E::Controller8, kBoth, TOSetup::kWhenController8},
    {&IODimBackLight, E::IOAlways, kBoth, kAvailable},
};

constexpr auto kLater = kCodeSetupLater;
constexpr std::span<const Item> kTarvikRest[] = {kTarvikFields};
constexpr std::span<const Item> kJ700_400Rest[] = {kJ700_400Fields};
constexpr TOSetup::Variant kTarvik20{"SN", kLater, true, kClockAndIndexItems, k20, false, kTarvikRest, {}, true};
constexpr TOSetup::Variant kTarvik30{"SN", kLater, true, kClockAndIndexItems, k30, false, kTarvikRest, {}, true};
constexpr TOSetup::Variant kJ700_400{"SN", kLater, true, kClockAndIndexItems, kBoth, false, kJ700_400Rest, {}, true};

const AdapterCreatorRow kTarvikSetups[] = {
    {"TOSetup_TARVIK20", &CreateVariantAdapter<TOSetup, kTarvik20>},
    {"TOSetup_TARVIK30", &CreateVariantAdapter<TOSetup, kTarvik30>},
    {"TOSetup_J700_400", &CreateVariantAdapter<TOSetup, kJ700_400>},
};

} // namespace

void AddTarvikSetupCreators(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kTarvikSetups);
}
