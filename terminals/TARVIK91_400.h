#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK91_300.h"

// Firmware 4 of the TARVIK 91.
class TARVIK91_400 : public GraphicTextFirmware400<TARVIK91_300, kJ910Line>
{
public:
    std::uint32_t GetModelId() const override { return 116; }
    std::string GetDisplayName() const override { return "TARVIK 91 V4.00"; }
    // A static symbol may name a bitmap file.
    bool IsOption237() const override { return true; }
};
