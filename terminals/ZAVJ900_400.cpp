/*
 * Puts the firmware 4 adapter names in front of those reached through J400Firmware<ZAVJ900_100>.
 * Kinds without a row, such as GrDiagram, get the answer of that base.
 */
#include "terminals/ZAVJ900_400.h"

namespace {

using K = AdapterKind;

// The null NetPort row must stay, or the name from ZAVJ700_110 could come through beside the
// PortSel adapter.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxLibText, "TOTxLibText_J700_400"},
    {K::GrAlarmBanner, "TOGrAlarmBanner_J900"},
    {K::GrLibText, "TOGrLibText_J700_400"},
    {K::GrTrend, "TOGrTrend_J700_400"},
    {K::GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"},
    {K::Key, "TOKey_J700_400"},
    {K::Alarm, "TOAlarm_J900_400"},
    {K::Setup, "TOSetup_J700_400"},
    {K::SetupAlarm, "TOSetupAlarm_J700_400"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J900_400"},
    {K::SetupPrinter, "TOSetupPrinter_J700_400"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK70"},
    {K::SetupNetService, "TOSetupNetService"},
    {K::SetupNetConnection, "TOSetupNetConnection"},
    {K::SetupNetAccount, "TOSetupNetAccount"},
    {K::NetPort, nullptr},
    {K::PortSel, "TOPortSel_TARVIK"},
});

} // namespace

const char* ZAVJ900_400::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(J400Firmware::GetAdapterVariant(kind));
}
