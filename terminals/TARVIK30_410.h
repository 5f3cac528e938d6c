#pragma once

#include "terminals/TARVIK30_400.h"

// Firmware 4.10 of the TARVIK 30: the expansion keyboard, the 4.10 graphic text objects and the
// eight fixed font sizes of the text line beside the resizable font.
class TARVIK30_410 : public GraphicTextFirmware410<TARVIK30_400>
{
public:
    std::uint32_t GetModelId() const override { return 117; }
    std::string GetDisplayName() const override { return "TARVIK 30 V4.10"; }
};
