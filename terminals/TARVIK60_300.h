#pragma once

#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK60_200.h"

// Firmware 3 of the TARVIK 60: as the TARVIK 30 of firmware 3, with the J600's terminal options.
class TARVIK60_300 : public GraphicTextFirmware300<TARVIK60_200>
{
public:
    std::uint32_t GetModelId() const override { return 103; }
    std::string GetDisplayName() const override { return "TARVIK 60 V3.00"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::SetupUI ? "TOSetupUI_J600_500"
                                            : GraphicTextFirmware300<TARVIK60_200>::GetAdapterVariant(kind);
    }
};
