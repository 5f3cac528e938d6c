/*
 * Fixes the identity, defaults and abilities of the TARVIK30_100 as short inline overrides, and
 * leaves the spec, adapter names and block 990 to the source file. TARVIK30_200 and TARVIK60_200
 * call the default speed and driver here by qualified name, so a value changed here reaches them
 * too.
 */
#pragma once

#include "terminals/ZAVJ300_110.h"

// The J300 as the first TARVIK 30: graphic blocks by default, the TARVIK demo driver, driver
// download and I/O as text; a fieldbus port beside the built-in ones.
class TARVIK30_100 : public ZAVJ300_110
{
public:
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 91; }
    std::string GetDisplayName() const override { return "TARVIK 30 V1.00"; }
    bool IsTextBlockDefault() const override { return false; }
    int GetDefaultBaudrate() const override { return 9600; }
    DriverSelectionTexts GetDefaultDriver() const override { return {"DEMO32", "DEMO", "DEMO"}; }
    bool IsTarvikModel() const override { return true; }
    bool IsLaterGeneration() const override { return true; }
    bool GetAutoSwitchDefault() const override { return true; }
    // The driver identity is ignored, so every legacy driver is accepted.
    bool IsDriverSupported(const LegacyDriverIdentity&) const override { return true; }
    bool SupportsDriverDownload() const override { return true; }
    bool WritesIOAsText() const override { return true; }
    // Ports outside these three are reported absent, whatever the base offers.
    bool HasPort(int port) const override { return port == kPortRS232 || port == kPortRS422 || port == kPortVrcpbdp; }
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesTarvik(function, port); }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
