#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK90_300.h"

// Firmware 4 of the TARVIK 90.
class TARVIK90_400 : public GraphicTextFirmware400<TARVIK90_300, kJ900Line>
{
public:
    std::uint32_t GetModelId() const override { return 115; }
    std::string GetDisplayName() const override { return "TARVIK 90 V4.00"; }
    // A static symbol may name a bitmap file.
    bool IsOption237() const override { return true; }
};
