// The setup records of the TARVIK20 and TARVIK30 classes and of the J700_400 generation (record
// code 12): each a list of runs of fields with the conditions under which the record holds them.
#include "adapters/setup/SetupRecordFields.h"
#include "adapters/setup/SetupRecordRuns.h"
#include "adapters/setup/TOSetup.h"
#include "terminals/AdapterCreators.h"
#include "transfer/TransferCodes.h"

namespace {

using E = TOSetup::Encoding;
using Item = TOSetup::Item;
using namespace setup_fields;

// Short names for the family bits and conditions, which form the third and fourth members of an
// Item below.
constexpr std::uint8_t kBoth = TOSetup::kAllFamilies;
constexpr std::uint8_t k20 = TOSetup::kFamilyTarvik20;
constexpr std::uint8_t k30 = TOSetup::kFamilyTarvik30;
constexpr std::uint16_t kAvailable = TOSetup::kWhenAvailable;
constexpr std::uint16_t kSecond = TOSetup::kWhenSecondController;

// The runs the TARVIK record shares with the J700_400 record. The family bits tell the TARVIK20 class
// from the TARVIK30 class; the J700_400 record holds the items of both.
constexpr Item kTarvikPanel[] = {
    {&IOBacklight, E::IO},
    {&IOLibraryIndex, E::IO},
    {&NoProtCtrl, E::IO},
    {&NoProtOn, E::IO},
    {&IOCursorCtrl, E::IO, k30},
};
// An item with a null field has no single model field behind it; its encoding alone says what goes
// there.
constexpr Item kListClear[] = {{nullptr, E::ListClearIO}};
// A run of its own because its place differs: the TARVIK record has it after the port
// configuration, the J700_400 record before the printer disable address.
constexpr Item kPrinterOptions[] = {
    {&PrinterType, E::PrinterType, k30, kAvailable},
    {&PaperType, E::PaperType, k30, kAvailable},
    {&TextOrientation, E::TextOrientation, k30, kAvailable},
    {&ScreenDump, E::ScreenDump, k30, kAvailable},
};
constexpr Item kPrinterDisable[] = {{&IOPrinterDisable, E::IO}};
constexpr Item kRecipeAndKeys[] = {
    {&IORecipeCtrl, E::IO},
    {&KeyDelayTime, E::UShort},
};
// Kept apart from the run above because the J700_400 record puts its backlight item between the
// two.
constexpr Item kCurrentRecipe[] = {{&IOCurrentRecipe, E::IO}};
// The five items under kSecond share one condition, so they enter or leave the record together, in
// the middle of the run. The printer status follows them either way.
constexpr Item kAlarmsToPrinterStatus[] = {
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
};

// The TARVIK record's own items.
constexpr Item kTarvikReverse[] = {{&IOReverse, E::IO, k30, kAvailable}};
constexpr Item kTarvikGraphics[] = {
    {&GrSize, E::GrSize, k30},
    {&GrOrientation, E::EnumMinus1, k30},
};
constexpr Item kTarvikTrend[] = {{&TrendStorage, E::TrendStorage, k30}};
// The delimiter stands twice because its condition depends on the class: TARVIK20 holds it with a
// second controller, TARVIK30 when it is available. Each class matches one of the two rows, so a
// record never gets it twice.
constexpr Item kTarvikTail[] = {
    {&Delimiter, E::Delimiter, k20, kSecond},
    {&Delimiter, E::Delimiter, k30, kAvailable},
    {nullptr, E::PadlixPort},
    {&IODimBackLight, E::IOAlways, k20, kAvailable},
    {nullptr, E::FontPart, k30, TOSetup::kWhenUnicode},
    {nullptr, E::Controller8, kBoth, TOSetup::kWhenController8},
};

// The J700_400 record's own items: written whole by its class, not appended to the J-series chain.
constexpr Item kJ700_400Colors[] = {
    {&BgColor, E::UShort},
    {&FgColor, E::UShort},
    {&WindowColor, E::UShort},
};
// The same fields as in kTarvikGraphics, without the family bits, since only one record uses this
// run.
constexpr Item kJ700_400Graphics[] = {
    {&GrSize, E::GrSize},
    {&GrOrientation, E::EnumMinus1},
};
constexpr Item kJ700_400Backlight[] = {{&Backlight, E::Backlight}};
// Unlike kTarvikTrend, the trend storage here also depends on being available.
constexpr Item kJ700_400Screen[] = {
    {&AlarmCursorColor, E::UShort},
    {&TrendStorage, E::TrendStorage, kBoth, kAvailable},
    {nullptr, E::Orientation, kBoth, TOSetup::kWhenPortraitFlag},
};
// This record takes the items of both families, so the TARVIK tail would match both of its
// delimiter rows; here the delimiter has a single row. The dimmed backlight also moves, from
// before the font part to the very end.
constexpr Item kJ700_400Tail[] = {
    {&Delimiter, E::Delimiter, kBoth, kAvailable},
    {nullptr, E::PadlixPort},
    {nullptr, E::FontPart, kBoth, TOSetup::kWhenUnicode},
    {nullptr, E::Controller8, kBoth, TOSetup::kWhenController8},
    {&IODimBackLight, E::IOAlways, kBoth, kAvailable},
};

// Both records open with the shared language and clock fields.
using Group = std::span<const Item>;
// The order of the runs is the order of the fields in the record, so moving one shifts everything
// behind it. TARVIK20 and TARVIK30 share this list, and the family bits pick the items:
// kTarvikPanel, for example, yields four items for TARVIK20 and five for TARVIK30.
constexpr Group kTarvikGroups[] = {
    kIndexItems, kTarvikReverse, kTarvikPanel, kAlarmListItems, kListClear, kPrintoutItems, kTarvikGraphics,
    kPrinterDisable, kDaylightSavingItems, kRecipeAndKeys, kCurrentRecipe, kPortConfigItems, kPrinterOptions,
    kTarvikTrend, kAlarmsToPrinterStatus, kTarvikTail};
// Reuses the shared runs in this record's own order, with the colours, backlight and screen items
// set between them. A change to a shared run therefore alters both records.
constexpr Group kJ700_400Groups[] = {
    kIndexItems, kTarvikPanel, kJ700_400Colors, kAlarmListItems, kListClear, kPrintoutItems, kJ700_400Graphics,
    kPrinterOptions, kPrinterDisable, kDaylightSavingItems, kRecipeAndKeys, kJ700_400Backlight, kCurrentRecipe,
    kPortConfigItems, kJ700_400Screen, kAlarmsToPrinterStatus, kJ700_400Tail};

constexpr auto kLater = kCodeSetupLater;
// The two TARVIK variants differ in the family bits alone; the J700_400 one carries both bits and
// its own groups.
constexpr TOSetup::Variant kTarvik20{"SN", kLater, true, kClockItems, k20, false, kTarvikGroups, {}, true};
constexpr TOSetup::Variant kTarvik30{"SN", kLater, true, kClockItems, k30, false, kTarvikGroups, {}, true};
constexpr TOSetup::Variant kJ700_400{"SN", kLater, true, kClockItems, kBoth, false, kJ700_400Groups, {}, true};

// Each variant is a template argument, so it has to be a constant, and each row gets its own
// creator function. The text is the name under which the creator is registered.
const AdapterCreatorRow kTarvikSetups[] = {
    {"TOSetup_TARVIK20", &CreateVariantAdapter<TOSetup, kTarvik20>},
    {"TOSetup_TARVIK30", &CreateVariantAdapter<TOSetup, kTarvik30>},
    {"TOSetup_J700_400", &CreateVariantAdapter<TOSetup, kJ700_400>},
};

} // namespace

// The table is local to this file, so its creators become available only once this has run on the
// collection.
void AddTarvikSetupCreators(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kTarvikSetups);
}
