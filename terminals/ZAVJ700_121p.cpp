/*
 * Gives ZAVJ700_120z other port adapters and another logo symbol, leaving the remaining lookups to
 * it.
 */
#include "terminals/ZAVJ700_121p.h"

#include "terminals/ModelTables.h"

namespace {

using K = AdapterKind;

constexpr auto kAdapters = std::to_array<AdapterVariantRow>({
    {K::PLCPort, "TOPLCPort_J700_121p"},
    {K::PTNPort, "TOPTNPort_J700_121p"},
});

} // namespace

const char* ZAVJ700_121p::GetAdapterVariant(AdapterKind kind) const
{
    return FindAdapterVariant(kAdapters, kind).value_or(ZAVJ700_120z::GetAdapterVariant(kind));
}

std::span<const BuiltInSymbol> ZAVJ700_121p::GetBuiltInSymbols() const
{
    // The caller gets a view, so the table is static: built on the first call and kept for later
    // ones.
    static const auto symbols = WithLogo(ZAVJ700_120z::GetBuiltInSymbols(), {"R2000", 332, 2});
    return symbols;
}
