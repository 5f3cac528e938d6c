/*
 * Adjusts the ZAVJ300_400's spec, adapter names and block 990 for the TARVIK30_200.
 */
#include "terminals/TARVIK30_200.h"


namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SetupCardVR128J, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK30_200"},
});

} // namespace

HardwareSpec TARVIK30_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ300_400::GetHardwareSpec();
    // The qualified call builds the TARVIK30_100's whole spec just to read its painter, so both
    // models follow one setting.
    spec.screenPainter = TARVIK30_100::GetHardwareSpec().screenPainter;
    return spec;
}

const char* TARVIK30_200::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ300_400::GetAdapterVariant(kind));
}

ReservedBlockContents TARVIK30_200::GetGraphicBlock990Contents() const
{
    return AlarmBlockVariant::Tarvik30;
}
