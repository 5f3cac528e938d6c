#pragma once

#include "terminals/ZAVJ300_400.h"

// The J600: a 240 x 128 display with four function keys on each side of the screen and six more
// along its top edge; numeric tables and the J600 trends.
class ZAVJ600_400 : public ZAVJ300_400
{
public:
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    std::string GetFamilyName() const override { return "J600"; }
    std::uint32_t GetModelId() const override { return 21; }
    std::string GetDisplayName() const override { return "J600 V4.00"; }
    bool IsTextBlockDefault() const override { return false; }
    DefaultColors GetDefaultColors() const override { return {.background = 1}; }
    int GetCount228() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool GetFunctionKeyRect(int key, ScreenRect& rect, int& group) const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
