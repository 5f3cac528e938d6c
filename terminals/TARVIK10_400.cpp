/*
 * Layers another adapter table over TARVIK10_200. A listed kind such as Password replaces that
 * class's own entry, while TextBlock is not listed here and still resolves to the variant named
 * there.
 */
#include "terminals/TARVIK10_400.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::TxAnaNumeric, "TOTxAnaNumeric_J300_600"},
    {K::Key, "TOKey_J100_600"},
    {K::Password, "TOPassword_J100_600"},
    {K::DDX, "TODDX"},
    {K::MacroEventContainer, "TOMacroEventContainer"},
    {K::MacroKey, "TOMacroKey_1200"},
    {K::SetupMultiLanguage, "TOSetupMultiLanguage"},
    {K::SetupSystemSignals, "TOSetupSystemSignals_J200_600"},
    {K::SetupRecipeSignals, "TOSetupRecipeSignals_J100_600"},
    {K::SetupTranspCfg, "TOSetupTranspCfg"},
    {K::SetupUI, "TOSetupUI_J200_600"},
});

} // namespace

const char* TARVIK10_400::GetAdapterVariant(AdapterKind kind) const
{
    // The fallback is an ordinary argument, so the parent lookup runs even when the table has the
    // kind.
    return FindAdapterVariant(kAdapters, kind).value_or(TARVIK10_200::GetAdapterVariant(kind));
}
