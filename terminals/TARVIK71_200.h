#pragma once

#include "terminals/ZAVJ710_400.h"

// The J710 of firmware 4 as the TARVIK 71, with the TARVIK demo driver, speed and logo.
class TARVIK71_200 : public ZAVJ710_400
{
public:
    std::string GetFamilyName() const override { return "TARVIK 71"; }
    std::uint32_t GetModelId() const override { return 99; }
    std::string GetDisplayName() const override { return "TARVIK 71 V2.00"; }
    int GetDefaultBaudrate() const override { return 9600; }
    DriverSelectionTexts GetDefaultDriver() const override { return {"DEMO32", "DEMO", "DEMO"}; }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
