/*
 * Adjusts the ZAVJ900_400 to the TARVIK90_200, with its own painter and logo and one replaced
 * adapter name.
 */
#include "terminals/TARVIK90_200.h"

#include "terminals/ModelTables.h"

HardwareSpec TARVIK90_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ900_400::GetHardwareSpec();
    spec.screenPainter = "TARVIK90";
    return spec;
}

const char* TARVIK90_200::GetAdapterVariant(AdapterKind kind) const
{
    if (kind == AdapterKind::SetupExpansionPorts)
        return "TOSetupExpansionPorts_TARVIK90_200";
    return ZAVJ900_400::GetAdapterVariant(kind);
}

std::span<const BuiltInSymbol> TARVIK90_200::GetBuiltInSymbols() const
{
    // The base's list is read once, on the first call; later calls return the same stored list.
    static const auto symbols = WithLogo(ZAVJ900_400::GetBuiltInSymbols(), {"U90", 510, 15});
    return symbols;
}
