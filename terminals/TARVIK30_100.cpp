/*
 * Turns the ZAVJ300_110 into the TARVIK30_100 by changing what the base returns: one field of the
 * hardware spec, some adapter names and the contents of graphic block 990.
 */
#include "terminals/TARVIK30_100.h"


namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::Key, "TOKey_TARVIK30"},
    {K::Alarm, "TOAlarm_J700_400"},
    {K::Setup, "TOSetup_TARVIK30"},
    {K::SetupCardVR128J, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK"},
    {K::SetupPrinter, "TOSetupPrinter_TARVIK30"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK30"},
    {K::NetPort, nullptr},
    {K::PortSel, "TOPortSel_TARVIK"},
});

} // namespace

HardwareSpec TARVIK30_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ300_110::GetHardwareSpec();
    spec.screenPainter = "TARVIK30";
    return spec;
}

const char* TARVIK30_100::GetAdapterVariant(AdapterKind kind) const
{
    // A row holding nullptr counts as found, so NetPort yields null even where the base names an
    // adapter.
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ300_110::GetAdapterVariant(kind));
}

ReservedBlockContents TARVIK30_100::GetGraphicBlock990Contents() const
{
    return AlarmBlockVariant::Tarvik30;
}
