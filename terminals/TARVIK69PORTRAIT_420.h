/*
 * Puts firmware 4.20 on the portrait 4.10 model, which brings the orientation; the display name
 * does not mention portrait.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK69PORTRAIT_410.h"

// Firmware 4.20 of the TARVIK 69 in portrait.
class TARVIK69PORTRAIT_420 : public GraphicTextFirmware420<TARVIK69PORTRAIT_410, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 136; }
    std::string GetDisplayName() const override { return "TARVIK 69 V4.20"; }
};
