#pragma once

#include "terminals/TARVIK60_410.h"

// Firmware 4.20 of the TARVIK 60: the internal third controller, the CFET card, the 4.20 alarm
// banner and symbols.
class TARVIK60_420 : public GraphicTextFirmware420<TARVIK60_410>
{
public:
    std::uint32_t GetModelId() const override { return 130; }
    std::string GetDisplayName() const override { return "TARVIK 60 V4.20"; }
};
