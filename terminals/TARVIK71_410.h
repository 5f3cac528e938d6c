#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK71_400.h"

// Firmware 4.10 of the TARVIK 71: automatic RUN/TRANSFER switching becomes the user's choice.
class TARVIK71_410 : public GraphicTextFirmware410<TARVIK71_400, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 124; }
    std::string GetDisplayName() const override { return "TARVIK 71 V4.10"; }
};
