/*
 * Layers the 4.10 firmware template over TARVIK90_400 for kJ900Line; only the model id and display
 * name are set here.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK90_400.h"

// Firmware 4.10 of the TARVIK 90.
class TARVIK90_410 : public GraphicTextFirmware410<TARVIK90_400, kJ900Line>
{
public:
    std::uint32_t GetModelId() const override { return 125; }
    std::string GetDisplayName() const override { return "TARVIK 90 V4.10"; }
};
