/*
 * Puts firmware 4.20 on the TARVIK71_410, whose model id and display name it replaces with its
 * own.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK71_410.h"

// Firmware 4.20 of the TARVIK 71.
class TARVIK71_420 : public GraphicTextFirmware420<TARVIK71_410, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 138; }
    std::string GetDisplayName() const override { return "TARVIK 71 V4.20"; }
};
