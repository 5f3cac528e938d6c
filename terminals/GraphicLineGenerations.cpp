/*
 * Supplies the adapter variants and font settings of four graphic lines, in the form the firmware
 * templates take as their Line argument. Each generation lists only the kinds it changes; for the
 * others the templates ask the model they derive from. Within a generation the tables are searched
 * from left to right, so rows peculiar to a line stand before the rows it shares.
 */
#include "terminals/GraphicLineGenerations.h"

namespace {

using K = AdapterKind;

// Firmware 3.00: the text line's rows and the graphic line's trend and terminal options.
constexpr auto kGraphic300 = std::to_array<AdapterVariantRow>({
    {K::GrTrend, "TOGrTrend_J700_500"},
    {K::SetupUI, "TOSetupUI_J700_500"},
});
// Has to be searched before GetVersion300Adapters(), which lists the same kind as
// TOAlarm_J700_500.
constexpr auto kJ900Alarm300 = std::to_array<AdapterVariantRow>({{K::Alarm, "TOAlarm_J900_500"}});
constexpr auto kJ710Touch300 = std::to_array<AdapterVariantRow>({{K::GrTouchKey, "TOGrTouchKey_J910_500"}});
// The touch model has no keys of its own: the key kind stays away.
constexpr auto kJ910Touch300 = std::to_array<AdapterVariantRow>({
    {K::Key, nullptr},
    {K::GrTouchKey, "TOGrTouchKey_J910_500"},
});

// Firmware 4.00: the item rows of the text line and the graphic line's own variants.
constexpr auto kGraphic400 = std::to_array<AdapterVariantRow>({
    {K::TxAnaNumeric, "TOTxAnaNumeric_J700_600"},
    {K::TextLibraryTable, "TOTextLibraryTable_J7900"},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J700_600"},
    {K::GrAnaSMeter, "TOGrAnaSMeter_J700_600"},
    {K::Password, "TOPassword_J700_600"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J700_600"},
    {K::SetupUI, "TOSetupUI_J700_600"},
});
constexpr auto kJ700Country400 = std::to_array<AdapterVariantRow>({{K::SetupCountry, "TOSetupCountry_J700_510"}});
// Both kinds recur further along the J900 and J910 lists with J700 variants, the banner in
// kGraphic400 and the alarm in the shared item rows, so these rows count only while they are
// searched first.
constexpr auto kJ900Alarms400 = std::to_array<AdapterVariantRow>({
    {K::GrAlarmBanner, "TOGrAlarmBanner_J900_600"},
    {K::Alarm, "TOAlarm_J900_600"},
});
constexpr auto kJ710Touch400 = std::to_array<AdapterVariantRow>({{K::GrTouchKey, "TOGrTouchKey_J910_600"}});
// The null variant is an answer, not a gap: it ends the search before the shared item rows can
// offer TOKey_J900_600.
constexpr auto kJ910Touch400 = std::to_array<AdapterVariantRow>({
    {K::Key, nullptr},
    {K::GrTouchKey, "TOGrTouchKey_J910_600"},
});

// Firmware 4.10: the expansion keyboard and the 4.10 graphic text objects.
constexpr auto kGraphic410 = std::to_array<AdapterVariantRow>({
    {K::TextLibraryTable, "TOTextLibraryTable_J7900_610"},
    {K::GrAscii, "TOGrAscii_J700_610"},
    {K::GrDigText, "TOGrDigText_J700_610"},
    {K::GrJump, "TOGrJump_J700_610"},
    {K::GrLibText, "TOGrLibText_J700_610"},
    {K::GrMultipleChoice, "TOGrMultipleChoice_J700_610"},
    {K::GrStaticText, "TOGrStaticText_J700_610"},
    {K::GrTrend, "TOGrTrend_J700_600"},
    {K::Jkey, "TOJkey"},
});

// Firmware 4.20: alarm banner, multiple symbols, trends with a data type, symbols and loggers.
constexpr auto kGraphic420 = std::to_array<AdapterVariantRow>({
    {K::GrAlarmBanner, "TOGrAlarmBanner_J700_620"},
    {K::GrMultiSymbol, "TOGrMultiSymbol_J700_620"},
    {K::GrTrend, "TOGrTrend_WithDataType"},
    {K::Symbol, "TOSymbol_J700_620"},
    {K::Logger, "TOLogger"},
});
constexpr auto kJ900Banner420 = std::to_array<AdapterVariantRow>({{K::GrAlarmBanner, "TOGrAlarmBanner_J900_620"}});
constexpr auto kTouch420 = std::to_array<AdapterVariantRow>({{K::GrTouchKey, "TOGrTouchKey_J910_620"}});

// GetResizableFontName compares with this index before it turns to the font cells, so a cell with
// the same index could not be reached by name.
constexpr int kResizableFontIndex = 127;

} // namespace

const FirmwareLine kJ700Line = {
    .v300 = {{kGraphic300, GetVersion300Adapters()}},
    .v400 = {{kJ700Country400, kGraphic400, GetVersion400ItemAdapters()}},
    .v410 = {{kGraphic410}},
    .v420 = {{kGraphic420}},
    .fonts400 = kFontCells7,
    .fonts410 = kFontCells7,
    .resizableFontIndex = kResizableFontIndex,
};

const FirmwareLine kJ900Line = {
    .v300 = {{kJ900Alarm300, kGraphic300, GetVersion300Adapters()}},
    .v400 = {{kJ900Alarms400, kGraphic400, GetVersion400ItemAdapters()}},
    .v410 = {{kGraphic410}},
    .v420 = {{kJ900Banner420, kGraphic420}},
    .fonts400 = kFontCells7,
    .fonts410 = kFontCells7,
    .resizableFontIndex = kResizableFontIndex,
};

const FirmwareLine kJ710Line = {
    .v300 = {{kJ710Touch300, kGraphic300, GetVersion300Adapters()}},
    .v400 = {{kJ710Touch400, kGraphic400, GetVersion400ItemAdapters()}},
    .v410 = {{kGraphic410}},
    .v420 = {{kTouch420, kGraphic420}},
    .fonts400 = kFontCells7,
    .fonts410 = kFontCells7,
    .resizableFontIndex = kResizableFontIndex,
};

// The 3.00 and 4.00 lists fill all four places of FirmwareAdapters, so a further table needs a
// larger array. At 3.00, Key stops at the null in the first table, Alarm finds TOAlarm_J900_500 in
// the second, and SetupModem is found only in the fourth.
const FirmwareLine kJ910Line = {
    .v300 = {{kJ910Touch300, kJ900Alarm300, kGraphic300, GetVersion300Adapters()}},
    .v400 = {{kJ910Touch400, kJ900Alarms400, kGraphic400, GetVersion400ItemAdapters()}},
    .v410 = {{kGraphic410}},
    .v420 = {{kTouch420, kJ900Banner420, kGraphic420}},
    .fonts400 = kFontCells7,
    .fonts410 = kFontCells7,
    .resizableFontIndex = kResizableFontIndex,
};
