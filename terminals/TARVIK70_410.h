#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK70_400.h"

// Firmware 4.10 of the TARVIK 70: the expansion keyboard and the 4.10 graphic text objects.
class TARVIK70_410 : public GraphicTextFirmware410<TARVIK70_400, kJ700Line>
{
public:
    std::uint32_t GetModelId() const override { return 123; }
    std::string GetDisplayName() const override { return "TARVIK 70 V4.10"; }
};
