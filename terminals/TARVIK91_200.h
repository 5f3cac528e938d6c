#pragma once

#include "terminals/ZAVJ910_400.h"

// The J910 as the TARVIK 91: the TARVIK speed and logo; it keeps the J910's default driver.
class TARVIK91_200 : public ZAVJ910_400
{
public:
    std::string GetFamilyName() const override { return "TARVIK 91"; }
    std::uint32_t GetModelId() const override { return 101; }
    std::string GetDisplayName() const override { return "TARVIK 91 V2.00"; }
    int GetDefaultBaudrate() const override { return 9600; }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
