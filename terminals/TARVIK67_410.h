/*
 * Puts firmware 4.10 on the landscape TARVIK67_400, passing kJ710Line as the line, and replaces
 * the inherited id and name.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK67_400.h"

// Firmware 4.10 of the TARVIK 67.
class TARVIK67_410 : public GraphicTextFirmware410<TARVIK67_400, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 119; }
    std::string GetDisplayName() const override { return "TARVIK 67 V4.10"; }
};
