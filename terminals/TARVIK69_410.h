/*
 * Puts firmware 4.10 on the landscape TARVIK69_400, passing kJ710Line as the line, and replaces
 * the inherited id and name.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK69_400.h"

// Firmware 4.10 of the TARVIK 69.
class TARVIK69_410 : public GraphicTextFirmware410<TARVIK69_400, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 121; }
    std::string GetDisplayName() const override { return "TARVIK 69 V4.10"; }
};
