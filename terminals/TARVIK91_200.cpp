/*
 * Adapts the ZAVJ910_400 answers to this model by changing single values and passing the rest
 * through.
 */
#include "terminals/TARVIK91_200.h"

#include "terminals/ModelTables.h"

HardwareSpec TARVIK91_200::GetHardwareSpec() const
{
    HardwareSpec spec = ZAVJ910_400::GetHardwareSpec();
    spec.screenPainter = "TARVIK91";
    return spec;
}

const char* TARVIK91_200::GetAdapterVariant(AdapterKind kind) const
{
    if (kind == AdapterKind::SetupExpansionPorts)
        return "TOSetupExpansionPorts_TARVIK90_200";
    return ZAVJ910_400::GetAdapterVariant(kind);
}

std::span<const BuiltInSymbol> TARVIK91_200::GetBuiltInSymbols() const
{
    // Static, because the returned span must still have its symbols after the call ends.
    static const auto symbols = WithLogo(ZAVJ910_400::GetBuiltInSymbols(), {"U91", 520, 15});
    return symbols;
}
