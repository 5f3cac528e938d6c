/*
 * Puts firmware 4.20 on the portrait panel; the display name equals that of TARVIK67_420, and the
 * model id, 132 against 131, differs.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK67PORTRAIT_410.h"

// Firmware 4.20 of the TARVIK 67 in portrait.
class TARVIK67PORTRAIT_420 : public GraphicTextFirmware420<TARVIK67PORTRAIT_410, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 132; }
    std::string GetDisplayName() const override { return "TARVIK 67 V4.20"; }
};
