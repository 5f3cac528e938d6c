/*
 * Puts firmware 3 on the TARVIK90_200, passing kJ900Line as the line, under a new model id and
 * name.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK90_200.h"

// Firmware 3 of the TARVIK 90.
class TARVIK90_300 : public GraphicTextFirmware300<TARVIK90_200, kJ900Line>
{
public:
    std::uint32_t GetModelId() const override { return 106; }
    std::string GetDisplayName() const override { return "TARVIK 90 V3.00"; }
};
