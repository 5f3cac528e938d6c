#pragma once

#include "terminals/TARVIK67_400.h"

// The TARVIK 69 touch panel: the TARVIK 67 with a 256-colour display.
class TARVIK69_400 : public TARVIK67_400
{
public:
    std::uint32_t GetModelId() const override { return 96; }
    std::string GetDisplayName() const override { return "TARVIK 69 V4.00"; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
