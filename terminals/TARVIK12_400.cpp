/*
 * Overlays a screen painter and five adapter kinds on TARVIK10_400. A kind missing from this table
 * passes down the chain through TARVIK10_400 to TARVIK10_200 and on to its parent.
 */
#include "terminals/TARVIK12_400.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SetupCountry, "TOSetupCountry_U12"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_TARVIK12"},
    {K::OstPort, "TOOstPort_J700"},
    {K::PortCfgRS232, "TOPortCfg_TARVIK12"},
    {K::PortCfgRS422, "TOPortCfg_TARVIK12"},
});

} // namespace

HardwareSpec TARVIK12_400::GetHardwareSpec() const
{
    HardwareSpec spec = TARVIK10_400::GetHardwareSpec();
    spec.screenPainter = "TARVIK12";
    return spec;
}

const char* TARVIK12_400::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK10_400::GetAdapterVariant(kind));
}
