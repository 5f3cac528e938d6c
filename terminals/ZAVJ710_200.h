#pragma once

#include "terminals/ZAVJ700_200.h"

// The J700 of firmware 2 with a touch screen: touch keys instead of the key box, eight function
// keys without a place on the screen, 8 LEDs, and automatic RUN/TRANSFER switching always on.
class ZAVJ710_200 : public ZAVJ700_200
{
public:
    std::string GetFamilyName() const override { return "J710"; }
    std::uint32_t GetModelId() const override { return 35; }
    std::string GetDisplayName() const override { return "J710 V2.00"; }
    int GetCount228() const override { return 8; }
    bool IsAutoSwitchForced() const override { return true; }
    bool SupportsAutoSwitch() const override { return false; }
    bool GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const override;
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    ReservedBlockContents GetGraphicBlock990Contents() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
