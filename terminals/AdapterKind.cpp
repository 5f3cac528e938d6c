/*
 * Maps an object's numeric type id to the kind of adapter that serves it. The pairs stand in a
 * readable table, kDispatch, which is turned at compile time into an array indexed by type id, so
 * a lookup is one bounds check and one read. AdapterKindForType answers from that array alone;
 * AdapterKindForFields first handles a few ids that have no row there and passes the rest on. An
 * empty optional means that no kind is known for the id, so callers must check before using the
 * value.
 */
#include "terminals/AdapterKind.h"

#include "core/ObjectTypeIds.h"

#include <array>

namespace {

// One row of the table. Several ids may share a kind, as kTypeNetConnections and kTypeNetConn do,
// but an id belongs in one row only: the index is filled in table order, so a later row would
// silently replace an earlier one.
struct TypeDispatch
{
    std::uint32_t typeId;
    AdapterKind kind;
};

// Type ids 2, 28, 44, 79, 80, 84 and 97 have no registered object type; their kinds are kept so
// that the dispatch covers every id an adapter was ever defined for.
constexpr std::array kDispatch = std::to_array<TypeDispatch>({
    {kTypeTxAnaBar, AdapterKind::TxAnaBar},
    {kTypeTxAnaNumeric, AdapterKind::TxAnaNumeric},
    {kTypeTxDateTime, AdapterKind::TxDateTime},
    {kTypeTxDigText, AdapterKind::TxDigText},
    {kTypeTxJump, AdapterKind::TxJump},
    {kTypeTxLibText, AdapterKind::TxLibText},
    {kTypeTxMultipleChoice, AdapterKind::TxMultipleChoice},
    {kTypeTxStaticChar, AdapterKind::TxStaticChar},
    {kTypeTxStaticString, AdapterKind::TxStaticString},
    {kTypeTxText, AdapterKind::TxText},
    {kTypeKeyField, AdapterKind::KeyField},
    {kTypeTextLibraryTable, AdapterKind::TextLibraryTable},
    {kTypeTextLibraryText, AdapterKind::TextLibraryText},
    {kTypeTextLanguageLibraryText, AdapterKind::TextLibraryText},
    {2, AdapterKind::Kind2},
    {kTypeGrAlarmBanner, AdapterKind::GrAlarmBanner},
    {kTypeGrAnaBar, AdapterKind::GrAnaBar},
    {kTypeGrAnaFill, AdapterKind::GrAnaFill},
    {kTypeGrAnaNumeric, AdapterKind::GrAnaNumeric},
    {kTypeGrAnaSlide, AdapterKind::GrAnaSlide},
    {kTypeGrAnaSMeter, AdapterKind::GrAnaSMeter},
    {kTypeGrAnaVU, AdapterKind::GrAnaVU},
    {kTypeGrArc, AdapterKind::GrArc},
    {kTypeGrAscii, AdapterKind::GrAscii},
    {kTypeGrClockAnalog, AdapterKind::GrClockAnalog},
    {kTypeGrClockDigital, AdapterKind::GrClockDigital},
    {kTypeGrDiagram, AdapterKind::GrDiagram},
    {kTypeGrDigFill, AdapterKind::GrDigFill},
    {kTypeGrDigSymbol, AdapterKind::GrDigSymbol},
    {kTypeGrDigText, AdapterKind::GrDigText},
    {44, AdapterKind::GrDynText},
    {28, AdapterKind::GrDynFontFreeSize},
    {kTypeGrEllipse, AdapterKind::GrEllipse},
    {kTypeGrJump, AdapterKind::GrJump},
    {kTypeGrKeyBox, AdapterKind::GrKeyBox},
    {kTypeGrLibText, AdapterKind::GrLibText},
    {kTypeGrLine, AdapterKind::GrLine},
    {kTypeGrMultipleChoice, AdapterKind::GrMultipleChoice},
    {kTypeGrMultiSymbol, AdapterKind::GrMultiSymbol},
    {kTypeGrNumericTable, AdapterKind::GrNumericTable},
    {kTypeGrOPC, AdapterKind::GrOPC},
    {kTypeGrRectangle, AdapterKind::GrRectangle},
    {kTypeGrStaticSymbol, AdapterKind::GrStaticSymbol},
    {kTypeGrStaticText, AdapterKind::GrStaticText},
    {kTypeGrTouchKey, AdapterKind::GrTouchKey},
    {kTypeGrSysMonitor, AdapterKind::GrSysMonitor},
    {kTypeGrTrend, AdapterKind::GrTrend},
    {kTypeGrTCPIPCmdPrompt, AdapterKind::GrTCPIPCmdPrompt},
    {kTypeTimeChannel, AdapterKind::TimeChannel},
    {kTypeKey, AdapterKind::Key},
    {kTypeAlarm, AdapterKind::Alarm},
    {kTypeLED, AdapterKind::LED},
    {kTypeSymbol, AdapterKind::Symbol},
    {kTypeAlarmGroup, AdapterKind::AlarmGroup},
    {kTypePassword, AdapterKind::Password},
    {kTypeDriverDataExchange, AdapterKind::DDX},
    {kTypeJkey, AdapterKind::Jkey},
    {kTypeLogger, AdapterKind::Logger},
    {kTypeDigitalProperty, AdapterKind::DigitalProperty},
    {kTypeAnalogProperty, AdapterKind::AnalogProperty},
    {kTypeEvent, AdapterKind::Event},
    {kTypeFuncContainer, AdapterKind::FuncContainer},
    {kTypeSizeFunc, AdapterKind::SizeFunc},
    {kTypeMoveFunc, AdapterKind::MoveFunc},
    {kTypeSetupMultiLanguage, AdapterKind::SetupMultiLanguage},
    {kTypeMacroEventContainer, AdapterKind::MacroEventContainer},
    {kTypeMacroKey, AdapterKind::MacroKey},
    {kTypeSetup, AdapterKind::Setup},
    {kTypeSetupAlarm, AdapterKind::SetupAlarm},
    {kTypeSetupCardVRC128J, AdapterKind::SetupCardVR128J},
    {kTypeSetupCardVRC64J, AdapterKind::SetupCardVR64J},
    {kTypeSetupCardMemory, AdapterKind::SetupCardMemory},
    {kTypeSetupCardPBDP, AdapterKind::SetupCardPBDP},
    {kTypeSetupClock, AdapterKind::SetupClock},
    {kTypeSetupCountry, AdapterKind::SetupCountry},
    {kTypeSetupDataBuffert, AdapterKind::SetupDataBuffert},
    {kTypeSetupExpansionPorts, AdapterKind::SetupExpansionPorts},
    {kTypeSetupIndex, AdapterKind::SetupIndex},
    {79, AdapterKind::Kind79},
    {80, AdapterKind::Kind80},
    {kTypeSetupModem, AdapterKind::SetupModem},
    {kTypeSetupOnline, AdapterKind::SetupOnline},
    {kTypeSetupPrinter, AdapterKind::SetupPrinter},
    {84, AdapterKind::SetupSlave},
    {kTypeSetupSystemSignals, AdapterKind::SetupSystemSignals},
    {kTypeSetupRecipeSignals, AdapterKind::SetupRecipeSignals},
    {kTypeSetupTransparentCfg, AdapterKind::SetupTranspCfg},
    {kTypeSetupUI, AdapterKind::SetupUI},
    {kTypeNetConnections, AdapterKind::SetupNetConnection},
    {kTypeNetConn, AdapterKind::SetupNetConnection},
    {kTypeNetAccounts, AdapterKind::SetupNetAccount},
    {kTypeNetAccount, AdapterKind::SetupNetAccount},
    {kTypeNetPort, AdapterKind::NetPort},
    {97, AdapterKind::OstPort},
    {kTypePLCPort, AdapterKind::PLCPort},
    {kTypePTNPort, AdapterKind::PTNPort},
    {kTypeRS232, AdapterKind::PortCfgRS232},
    {kTypeRS422, AdapterKind::PortCfgRS422},
    {kTypePortSel, AdapterKind::PortSel},
    {kTypeGraphicBlock, AdapterKind::GraphicBlock},
    {kTypeSystemBlock, AdapterKind::SystemBlock},
    {kTypeTextBlock, AdapterKind::TextBlock},
});

// Type ids run up to 145; the lookup is a direct index built once from the table.
constexpr std::uint32_t kLastTypeId = 145;

// Entries start empty and only ids with a row get a value. The array has kLastTypeId + 1 = 146
// elements, so that 145 itself is a valid index. Because the lambda runs at compile time, a row
// with a larger id stops the build instead of writing past the end; raise kLastTypeId before
// adding one.
constexpr auto kKindByType = [] {
    std::array<std::optional<AdapterKind>, kLastTypeId + 1> byType{};
    for (const TypeDispatch& row : kDispatch)
        byType[row.typeId] = row.kind;
    return byType;
}();

} // namespace

// The bounds check has to come first, since operator[] of std::array does not promise one: 146
// returns nullopt, 44 reads its element and gives GrDynText, and an id in range without a row
// returns the empty optional stored there.
std::optional<AdapterKind> AdapterKindForType(std::uint32_t typeId)
{
    if (typeId > kLastTypeId)
        return std::nullopt;
    return kKindByType[typeId];
}

// Adds the setup types whose kind is decided here and not in kDispatch; AdapterKindForType gives
// no kind for them. For other ids both functions agree.
std::optional<AdapterKind> AdapterKindForFields(std::uint32_t typeId)
{
    if (typeId == kTypeSetupNoProt)
        return AdapterKind::SetupNoProt;
    if (typeId == kTypeSetupDisk)
        return AdapterKind::SetupDisk;
    // Both ends are included, so the whole run of ids shares one kind. A new type numbered inside
    // this run would get SetupNetService too, and a row for it in kDispatch would not be reached
    // from here.
    if (typeId >= kTypeNetServices && typeId <= kTypeNetServiceWWWSvr)
        return AdapterKind::SetupNetService;
    return AdapterKindForType(typeId);
}
