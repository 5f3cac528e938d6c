#pragma once

#include "terminals/TARVIK60_400.h"

// Firmware 4.10 of the TARVIK 60: as the TARVIK 30 of firmware 4.10.
class TARVIK60_410 : public GraphicTextFirmware410<TARVIK60_400>
{
public:
    std::uint32_t GetModelId() const override { return 118; }
    std::string GetDisplayName() const override { return "TARVIK 60 V4.10"; }
};
