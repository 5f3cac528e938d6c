/*
 * Puts firmware 4.20 on top of TARVIK67_410; TARVIK41_420 builds on this class, so changes here
 * reach it too.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK67_410.h"

// Firmware 4.20 of the TARVIK 67.
class TARVIK67_420 : public GraphicTextFirmware420<TARVIK67_410, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 131; }
    std::string GetDisplayName() const override { return "TARVIK 67 V4.20"; }
};
