#pragma once

#include "terminals/ZAVJ700_400.h"

// The J700 of firmware 4 as the TARVIK 70: 16 LEDs, the TARVIK demo driver and speed, its logo.
class TARVIK70_200 : public ZAVJ700_400
{
public:
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 98; }
    std::string GetDisplayName() const override { return "TARVIK 70 V2.00"; }
    int GetDefaultBaudrate() const override { return 9600; }
    DriverSelectionTexts GetDefaultDriver() const override { return {"DEMO32", "DEMO", "DEMO"}; }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
