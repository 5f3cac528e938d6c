#pragma once

#include "terminals/TARVIK30_300.h"

// Firmware 4 of the TARVIK 30: a second controller, modem transfer, macros, events, properties,
// languages, the resizable font and scalable symbols; long transfer frames.
class TARVIK30_400 : public GraphicTextFirmware400<TARVIK30_300>
{
public:
    std::uint32_t GetModelId() const override { return 111; }
    std::string GetDisplayName() const override { return "TARVIK 30 V4.00"; }
};
