#pragma once

#include "terminals/GraphicTextGenerations.h"
#include "terminals/TARVIK60_200.h"

// Firmware 3 of the TARVIK 60: as the TARVIK 30 of firmware 3, with the J600's terminal options.
class TARVIK60_300 : public TARVIK60_200
{
public:
    std::uint32_t GetModelId() const override { return 103; }
    std::string GetDisplayName() const override { return "TARVIK 60 V3.00"; }
    bool IsOption9() const override { return true; }
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesJ2(function, port); }

protected:
    std::span<const int> GetSpecialBlockNumbers() const override { return GetVersion300SpecialBlocks(); }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::SetupUI)
            return "TOSetupUI_J600_500";
        return FindAdapterVariant(GetVersion300Adapters(), kind).value_or(TARVIK60_200::GetAdapterVariant(kind));
    }
};
