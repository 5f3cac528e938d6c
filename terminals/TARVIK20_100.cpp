/*
 * Supplies the hardware spec, adapter variants and block 990 contents that set this model apart
 * from ZAVJ200_100. Later models call some of these methods by qualified name, so edits here can
 * reach them too.
 */
#include "terminals/TARVIK20_100.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::Key, "TOKey_TARVIK20"},
    {K::Alarm, "TOAlarm_TARVIK20"},
    {K::Setup, "TOSetup_TARVIK20"},
    {K::SetupPrinter, "TOSetupPrinter_TARVIK20"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK20"},
    {K::PortSel, "TOPortSel_TARVIK"},
});

} // namespace

HardwareSpec TARVIK20_100::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ200_100::GetHardwareSpec();
    spec.screenPainter = "TARVIK20";
    return spec;
}

const char* TARVIK20_100::GetAdapterVariant(AdapterKind kind) const
{
    // A kind without a row gets the ZAVJ200_100 variant.
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ200_100::GetAdapterVariant(kind));
}

ReservedBlockContents TARVIK20_100::GetSystemBlock990Contents() const
{
    return AlarmBlockVariant::Tarvik20;
}
