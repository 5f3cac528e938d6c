#pragma once

#include "terminals/TARVIK30_100.h"

// The J300 of firmware 4: 400 kB of memory, expansion cards with Ethernet, modem transfer, network
// services and the TCP/IP command prompt; the base of the J600 and the later TARVIK 30 and 60.
class ZAVJ300_400 : public TARVIK30_100
{
public:
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    std::string GetFamilyName() const override { return ZAVJ300_100::GetFamilyName(); }
    std::uint32_t GetModelId() const override { return 18; }
    std::string GetDisplayName() const override { return "J300 V4.00"; }
    std::uint32_t GetProjectMemorySize() const override { return WithMemoryCard(*this, 409600, 1); }
    std::uint32_t GetSetupBaseMemory() const override { return 27648; }
    int GetIOReferenceSize() const override { return 18; }
    int GetDefaultBaudrate() const override { return Terminal::GetDefaultBaudrate(); }
    DriverSelectionTexts GetDefaultDriver() const override { return {"FXCPU32", "Orlan FX CPU", "OrlanFXn"}; }
    bool IsTarvikModel() const override { return false; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool HasPort(int port) const override { return HasFirmware400Port(port); }
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesJ(function, port); }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
