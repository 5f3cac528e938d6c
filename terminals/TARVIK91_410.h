#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK91_400.h"

// Firmware 4.10 of the TARVIK 91: automatic RUN/TRANSFER switching becomes the user's choice.
class TARVIK91_410 : public GraphicTextFirmware410<TARVIK91_400, kJ910Line>
{
public:
    std::uint32_t GetModelId() const override { return 126; }
    std::string GetDisplayName() const override { return "TARVIK 91 V4.10"; }
};
