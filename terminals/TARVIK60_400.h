#pragma once

#include "terminals/TARVIK60_300.h"

// Firmware 4 of the TARVIK 60: as the TARVIK 30 of firmware 4, with the J600's system signals and
// terminal options.
class TARVIK60_400 : public GraphicTextFirmware400<TARVIK60_300>
{
public:
    std::uint32_t GetModelId() const override { return 112; }
    std::string GetDisplayName() const override { return "TARVIK 60 V4.00"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
