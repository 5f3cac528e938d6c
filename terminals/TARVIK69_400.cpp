/*
 * Turns the TARVIK67_400's grey display into a 256-colour one, with three adapter names and a logo
 * of its own; the display size still follows the orientation.
 */
#include "terminals/TARVIK69_400.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SetupUI, "TOSetupUI_J700_600"},
    {K::Block, "TOBlock_J700_500"},
    {K::TextBlock, "TOTextBlock_J700_200"},
});

} // namespace

HardwareSpec TARVIK69_400::GetHardwareSpec() const
{
    HardwareSpec spec = TARVIK67_400::GetHardwareSpec();
    spec.display->colorCount = 256;
    spec.display->greyPalette = false;
    return spec;
}

const char* TARVIK69_400::GetAdapterVariant(AdapterKind kind) const
{
    // Key has no row here, so the null row of TARVIK67_400 still answers it.
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK67_400::GetAdapterVariant(kind));
}

std::span<const BuiltInSymbol> TARVIK69_400::GetBuiltInSymbols() const
{
    static const auto symbols = WithLogo(TARVIK67_400::GetBuiltInSymbols(), {"U69", 630, 15});
    return symbols;
}
