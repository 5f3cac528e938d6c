#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK70_300.h"

// Firmware 4 of the TARVIK 70: every colour of the display, a second controller, modem transfer,
// macros, events, properties, languages, the resizable font and long transfer frames.
class TARVIK70_400 : public GraphicTextFirmware400<TARVIK70_300, kJ700Line>
{
public:
    std::uint32_t GetModelId() const override { return 113; }
    std::string GetDisplayName() const override { return "TARVIK 70 V4.00"; }
};
