/*
 * Stacks the 4.20 firmware template on TARVIK90_410, so all but the model id and display name
 * comes through that chain.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK90_410.h"

// Firmware 4.20 of the TARVIK 90.
class TARVIK90_420 : public GraphicTextFirmware420<TARVIK90_410, kJ900Line>
{
public:
    std::uint32_t GetModelId() const override { return 139; }
    std::string GetDisplayName() const override { return "TARVIK 90 V4.20"; }
};
