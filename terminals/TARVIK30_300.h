#pragma once

#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK30_200.h"

// Firmware 3 of the TARVIK 30: the J900 line's keys, alarms, modem and network services, and the
// reserved block 993.
class TARVIK30_300 : public GraphicTextFirmware300<TARVIK30_200>
{
public:
    std::uint32_t GetModelId() const override { return 102; }
    std::string GetDisplayName() const override { return "TARVIK 30 V3.00"; }
};
