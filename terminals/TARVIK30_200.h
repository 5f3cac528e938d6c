#pragma once

#include "terminals/ZAVJ300_400.h"

// The J300 of firmware 4 as the TARVIK 30, with the TARVIK 30's demo driver, speed and painter.
class TARVIK30_200 : public ZAVJ300_400
{
public:
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    std::string GetFamilyName() const override { return TARVIK30_100::GetFamilyName(); }
    std::uint32_t GetModelId() const override { return 92; }
    std::string GetDisplayName() const override { return "TARVIK 30 V2.00"; }
    int GetDefaultBaudrate() const override { return TARVIK30_100::GetDefaultBaudrate(); }
    DriverSelectionTexts GetDefaultDriver() const override { return TARVIK30_100::GetDefaultDriver(); }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
