/*
 * Adds the 4.20 firmware template to TARVIK91_410 for kJ910Line; the class body itself changes
 * only the model's identity.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK91_410.h"

// Firmware 4.20 of the TARVIK 91.
class TARVIK91_420 : public GraphicTextFirmware420<TARVIK91_410, kJ910Line>
{
public:
    std::uint32_t GetModelId() const override { return 140; }
    std::string GetDisplayName() const override { return "TARVIK 91 V4.20"; }
};
