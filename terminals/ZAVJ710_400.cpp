/*
 * Supplies the adapter names and the block 992 screen for the firmware 4 model of the J710. Its
 * rows come before those of the firmware layer, which wraps ZAVJ710_200, so a kind without a row
 * here still reaches the older names.
 */
#include "terminals/ZAVJ710_400.h"


namespace {

using K = AdapterKind;

// NetPort is null to hide the name from ZAVJ700_110; this model names a PortSel adapter.
constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxLibText, "TOTxLibText_J700_400"},
    {K::GrDiagram, "TOGrDiagram_J700_400"},
    {K::GrLibText, "TOGrLibText_J700_400"},
    {K::GrTouchKey, "TOGrTouchKey_J710_400"},
    {K::GrSysMonitor, "TOGrSysMonitor_J910_400"},
    {K::GrTrend, "TOGrTrend_J700_400"},
    {K::GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"},
    {K::Key, "TOKey_J700_400"},
    {K::Alarm, "TOAlarm_J700_400"},
    {K::Setup, "TOSetup_J700_400"},
    {K::SetupAlarm, "TOSetupAlarm_J700_400"},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_J700_400"},
    {K::SetupModem, "TOSetupModem"},
    {K::SetupOnline, "TOSetupOnline_J700"},
    {K::SetupPrinter, "TOSetupPrinter_J700_400"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK70"},
    {K::SetupNetService, "TOSetupNetService"},
    {K::SetupNetConnection, "TOSetupNetConnection"},
    {K::SetupNetAccount, "TOSetupNetAccount"},
    {K::NetPort, nullptr},
    {K::PortSel, "TOPortSel_TARVIK"},
});

} // namespace

const char* ZAVJ710_400::GetAdapterVariant(AdapterKind kind) const
{
    // The template name without arguments means this class's own base,
    // J400MonitorBlockFirmware<ZAVJ710_200>.
    return FindAdapterVariant(kAdapters, kind).value_or(J400MonitorBlockFirmware::GetAdapterVariant(kind));
}

ReservedBlockContents ZAVJ710_400::GetGraphicBlock992Contents() const
{
    return SystemScreen::J710Monitor;
}
