#pragma once

#include "terminals/TARVIK71_400.h"

// The TARVIK 67 touch panel: a 16-level grey display in landscape or portrait, no keys and no LEDs,
// touch keys only. The base of the TARVIK 69 and 41 panels.
class TARVIK67_400 : public TARVIK71_400
{
public:
    std::string GetFamilyName() const override { return GetModelName(); }
    std::uint32_t GetModelId() const override { return 94; }
    std::string GetDisplayName() const override { return "TARVIK 67 V4.00"; }
    int GetCount228() const override { return 0; }
    bool IsOption239() const override { return true; }
    bool GetFunctionKeyRect(int, ScreenRect&, int&) const override { return false; }
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    ReservedBlockContents GetGraphicBlock992Contents() const override;

protected:
    // The display is built from the orientation (IsPortraitModel).
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
