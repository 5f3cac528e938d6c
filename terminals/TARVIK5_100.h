/*
 * Presents the ZAVJ50_100 as a TARVIK model with its own id, demo driver and screen painter; the
 * rest of the hardware spec is the base's.
 */
#pragma once

#include "terminals/ZAVJ50_100.h"

// The J50 as the TARVIK 5; it keeps the J50's display name.
class TARVIK5_100 : public ZAVJ50_100
{
public:
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 87; }
    DriverSelectionTexts GetDefaultDriver() const override { return {"DEMO32", "DEMO", "DEMO"}; }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = ZAVJ50_100::GetHardwareSpec();
        spec.screenPainter = "U5";
        return spec;
    }
    // Names the switch without reading its state.
    ModelSwitch GetTextObjectSwitch() const override { return ModelSwitch::U5SupportAscii; }
};
