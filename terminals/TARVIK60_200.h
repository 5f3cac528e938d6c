/*
 * Presents the ZAVJ600_400 as the TARVIK60_200, with its own identity and painter and one replaced
 * adapter name.
 */
#pragma once

#include "terminals/ZAVJ600_400.h"

// The J600 as the TARVIK 60, with the TARVIK 30's demo driver and speed.
class TARVIK60_200 : public ZAVJ600_400
{
public:
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 93; }
    std::string GetDisplayName() const override { return "TARVIK 60 V2.00"; }
    // The qualified call bypasses virtual dispatch, so this stays the TARVIK30_100's 9600 whatever
    // the classes in between override.
    int GetDefaultBaudrate() const override { return TARVIK30_100::GetDefaultBaudrate(); }
    DriverSelectionTexts GetDefaultDriver() const override { return TARVIK30_100::GetDefaultDriver(); }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = ZAVJ600_400::GetHardwareSpec();
        spec.screenPainter = "TARVIK60";
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // The same expansion port adapter as on the TARVIK30_200.
        if (kind == AdapterKind::SetupExpansionPorts)
            return "TOSetupExpansionPorts_TARVIK30_200";
        return ZAVJ600_400::GetAdapterVariant(kind);
    }
};
