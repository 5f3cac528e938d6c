/*
 * Declares a model derived from ZAVJ200_100 that mostly answers with constants. TARVIK10_200 and
 * TARVIK20_200 call its GetDefaultDriver by name, and TARVIK20_200 also reuses its family name,
 * baud rate and screen painter, so these values are shared across models.
 */
#pragma once

#include "terminals/ZAVJ200_100.h"

// The J200 as the first TARVIK 20: the TARVIK demo driver, driver download and I/O as text.
class TARVIK20_100 : public ZAVJ200_100
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 89; }
    std::string GetDisplayName() const override { return "TARVIK 20 V1.00"; }
    int GetDefaultBaudrate() const override { return 9600; }
    DriverSelectionTexts GetDefaultDriver() const override { return {"DEMO32", "DEMO", "DEMO"}; }
    bool IsTarvikModel() const override { return true; }
    bool IsLaterGeneration() const override { return true; }
    bool GetAutoSwitchDefault() const override { return true; }
    // The identity is ignored, so no legacy driver is turned away.
    bool IsDriverSupported(const LegacyDriverIdentity&) const override { return true; }
    bool SupportsDriverDownload() const override { return true; }
    bool WritesIOAsText() const override { return true; }
    // Sends the query to the TARVIK port rules in place of the ones the parent would apply.
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesTarvik(function, port); }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
