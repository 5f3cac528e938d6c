#pragma once

#include "terminals/ZAVJ900_400.h"

// The J900 of firmware 4 with a touch screen: no function keys, no LEDs, touch keys instead, and
// automatic RUN/TRANSFER switching always on.
class ZAVJ910_400 : public ZAVJ900_400
{
public:
    std::string GetFamilyName() const override { return "J910"; }
    std::uint32_t GetModelId() const override { return 40; }
    std::string GetDisplayName() const override { return "J910 V4.00"; }
    int GetCount228() const override { return 0; }
    bool IsAutoSwitchForced() const override { return true; }
    bool SupportsAutoSwitch() const override { return false; }
    // No key has a place on the screen.
    bool GetFunctionKeyRect(int, ScreenRect&, int&) const override { return false; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    ReservedBlockContents GetGraphicBlock992Contents() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
