/*
 * Puts firmware 3 on the TARVIK71_200, passing kJ710Line as the line, under a new model id and
 * name.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK71_200.h"

// Firmware 3 of the TARVIK 71.
class TARVIK71_300 : public GraphicTextFirmware300<TARVIK71_200, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 105; }
    std::string GetDisplayName() const override { return "TARVIK 71 V3.00"; }
};
