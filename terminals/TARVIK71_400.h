#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK71_300.h"

// Firmware 4 of the TARVIK 71; the base of the TARVIK 67, 69 and 41 touch panels.
class TARVIK71_400 : public GraphicTextFirmware400<TARVIK71_300, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 114; }
    std::string GetDisplayName() const override { return "TARVIK 71 V4.00"; }
};
