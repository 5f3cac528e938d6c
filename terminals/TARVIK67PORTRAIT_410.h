/*
 * Puts firmware 4.10 on the portrait panel; the display name equals that of TARVIK67_410, and the
 * model id, 120 against 119, differs.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK67PORTRAIT_400.h"

// Firmware 4.10 of the TARVIK 67 in portrait.
class TARVIK67PORTRAIT_410 : public GraphicTextFirmware410<TARVIK67PORTRAIT_400, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 120; }
    std::string GetDisplayName() const override { return "TARVIK 67 V4.10"; }
};
