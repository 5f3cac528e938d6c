#pragma once

#include "terminals/TARVIK20_100.h"

// The J200 of firmware 4: modem transfer and longer I/O references; the base of the J100, J50 and
// the later TARVIK 5, 10, 12 and 20 models.
class ZAVJ200_400 : public TARVIK20_100
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return ZAVJ200_100::GetFamilyName(); }
    std::uint32_t GetModelId() const override { return 15; }
    std::string GetDisplayName() const override { return "J200 V4.00"; }
    int GetIOReferenceSize() const override { return 18; }
    int GetDefaultBaudrate() const override { return Terminal::GetDefaultBaudrate(); }
    DriverSelectionTexts GetDefaultDriver() const override { return {"FXCPU32", "Orlan FX CPU", "OrlanFXn"}; }
    bool IsTarvikModel() const override { return false; }
    int GetPortCapabilities(int function, int port) const override;

protected:
    // GetPortCapabilities with controller 2 on the ports of controller 1 (models with a second
    // controller).
    int GetPortCapabilitiesWithController2(int function, int port) const;

    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
