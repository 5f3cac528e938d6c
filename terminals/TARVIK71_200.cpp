/*
 * Adjusts the ZAVJ710_400 to the TARVIK71_200, with its own painter and logo and one replaced
 * adapter name.
 */
#include "terminals/TARVIK71_200.h"

#include "terminals/ModelTables.h"

HardwareSpec TARVIK71_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ710_400::GetHardwareSpec();
    spec.screenPainter = "TARVIK71";
    return spec;
}

const char* TARVIK71_200::GetAdapterVariant(AdapterKind kind) const
{
    if (kind == AdapterKind::SetupExpansionPorts)
        return "TOSetupExpansionPorts_TARVIK90_200";
    return ZAVJ710_400::GetAdapterVariant(kind);
}

std::span<const BuiltInSymbol> TARVIK71_200::GetBuiltInSymbols() const
{
    // Static, because the returned span only refers to the list and must outlive the call.
    static const auto symbols = WithLogo(ZAVJ710_400::GetBuiltInSymbols(), {"U71", 519, 15});
    return symbols;
}
