/*
 * Puts firmware 4.10 on the portrait panel; the display name equals that of TARVIK69_410, and the
 * model id, 122 against 121, differs.
 */
#pragma once

#include "terminals/GraphicLineGenerations.h"
#include "terminals/GraphicTextFirmware.h"
#include "terminals/TARVIK69PORTRAIT_400.h"

// Firmware 4.10 of the TARVIK 69 in portrait.
class TARVIK69PORTRAIT_410 : public GraphicTextFirmware410<TARVIK69PORTRAIT_400, kJ710Line>
{
public:
    std::uint32_t GetModelId() const override { return 122; }
    std::string GetDisplayName() const override { return "TARVIK 69 V4.10"; }
};
