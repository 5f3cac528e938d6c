/*
 * Adjusts the ZAVJ700_400's spec, adapter names and symbols for the TARVIK70_200, each starting
 * from the base's answer.
 */
#include "terminals/TARVIK70_200.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SetupCardVR128J, nullptr},
    {K::SetupExpansionPorts, "TOSetupExpansionPorts_TARVIK90_200"},
});

} // namespace

HardwareSpec TARVIK70_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ700_400::GetHardwareSpec();
    spec.leds = 16;
    spec.screenPainter = "TARVIK70";
    return spec;
}

const char* TARVIK70_200::GetAdapterVariant(AdapterKind kind) const
{
    // SetupCardVR128J is found with a null name, and that null is returned in place of the base's
    // answer.
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_400::GetAdapterVariant(kind));
}

std::span<const BuiltInSymbol> TARVIK70_200::GetBuiltInSymbols() const
{
    static const auto symbols = WithLogo(ZAVJ700_400::GetBuiltInSymbols(), {"U70", 511, 15});
    return symbols;
}
