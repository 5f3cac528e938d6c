/*
 * Declares a model that inherits from ZAVJ100_400 and overrides its identity, defaults and key
 * layout, while further models build on it in turn.
 */
#pragma once

#include "terminals/ZAVJ100_400.h"

// The J100 as the TARVIK 10: three function keys, all of them along the top edge.
class TARVIK10_200 : public ZAVJ100_400
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 88; }
    std::string GetDisplayName() const override { return "TARVIK 10 V2.00"; }
    int GetDefaultBaudrate() const override { return 9600; }
    // The qualified call runs the ancestor's version directly on this object, so a change to the
    // driver texts there also changes this model.
    DriverSelectionTexts GetDefaultDriver() const override { return TARVIK20_100::GetDefaultDriver(); }
    bool IsTarvikModel() const override { return true; }
    bool GetAutoSwitchDefault() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    TopEdgeKeyLayout GetTopEdgeKeyLayout() const override
    {
        // Each key takes a third of the width: at 120 pixels, key 2 starts at 40 and is 40 wide.
        return {.lastKey = 3, .firstTop = 1, .lastTop = 3, .divisor = 3};
    }
};
