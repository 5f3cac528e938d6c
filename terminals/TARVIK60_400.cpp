/*
 * Gives the TARVIK60_400 two adapter names of its own.
 */
#include "terminals/TARVIK60_400.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::SetupSystemSignals, "TOSetupSystemSignals_J600_600"},
    {K::SetupUI, "TOSetupUI_J600_600"},
});

} // namespace

const char* TARVIK60_400::GetAdapterVariant(AdapterKind kind) const
{
    // The base is asked only when neither row matches, so SetupUI never reaches the TARVIK60_300's
    // choice.
    if (auto variant = FindAdapterVariant(kAdapters, kind))
        return *variant;
    return GraphicTextFirmware400<TARVIK60_300>::GetAdapterVariant(kind);
}
