#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK70_410.h"

// Firmware 4.20 of the TARVIK 70: the internal third controller, the CFET card and data loggers.
class TARVIK70_420 : public GraphicTextFirmware420<TARVIK70_410, kJ700Line>
{
public:
    std::uint32_t GetModelId() const override { return 137; }
    std::string GetDisplayName() const override { return "TARVIK 70 V4.20"; }
};
