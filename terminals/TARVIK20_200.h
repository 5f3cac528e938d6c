/*
 * Combines two ancestors: ZAVJ200_400 supplies the base behaviour, while the family name, baud
 * rate, default driver and screen painter are fetched from TARVIK20_100 by qualified calls.
 */
#pragma once

#include "terminals/ZAVJ200_400.h"

// The J200 of firmware 4 as the TARVIK 20, with the TARVIK 20's demo driver and speed.
class TARVIK20_200 : public ZAVJ200_400
{
public:
    ReservedBlockContents GetSystemBlock990Contents() const override;
    std::string GetFamilyName() const override { return TARVIK20_100::GetFamilyName(); }
    std::uint32_t GetModelId() const override { return 90; }
    std::string GetDisplayName() const override { return "TARVIK 20 V2.00"; }
    int GetDefaultBaudrate() const override { return TARVIK20_100::GetDefaultBaudrate(); }
    DriverSelectionTexts GetDefaultDriver() const override { return TARVIK20_100::GetDefaultDriver(); }
    bool IsTarvikModel() const override { return true; }

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = ZAVJ200_400::GetHardwareSpec();
        // Builds the other ancestor's whole spec but keeps just its painter, "TARVIK20"; the
        // remaining fields stay those of ZAVJ200_400.
        spec.screenPainter = TARVIK20_100::GetHardwareSpec().screenPainter;
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // TextBlock is the one kind answered here, so a direct comparison replaces the table used
        // by other models.
        return kind == AdapterKind::TextBlock ? "TOTextBlock_TARVIK20" : ZAVJ200_400::GetAdapterVariant(kind);
    }
};
