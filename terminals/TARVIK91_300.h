/*
 * Puts the firmware 3 template over TARVIK91_200 for kJ910Line and overrides nothing but the model
 * id and display name.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK91_200.h"

// Firmware 3 of the TARVIK 91.
class TARVIK91_300 : public GraphicTextFirmware300<TARVIK91_200, kJ910Line>
{
public:
    std::uint32_t GetModelId() const override { return 107; }
    std::string GetDisplayName() const override { return "TARVIK 91 V3.00"; }
};
