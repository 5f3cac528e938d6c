#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK70_200.h"

// Firmware 3 of the TARVIK 70: the J900 line's keys, alarms, modem and network services, and the reserved block 993.
class TARVIK70_300 : public GraphicTextFirmware300<TARVIK70_200, kJ700Line>
{
public:
    std::uint32_t GetModelId() const override { return 104; }
    std::string GetDisplayName() const override { return "TARVIK 70 V3.00"; }
};
