#pragma once

#include "terminals/CharacterDisplayFirmware.h"
#include "terminals/TARVIK20_200.h"

// Firmware 4 of the TARVIK 20: a second controller, modem transfer, macros and languages.
class TARVIK20_400 : public CharacterDisplayFirmware400<TARVIK20_200>
{
public:
    std::uint32_t GetModelId() const override { return 110; }
    std::string GetDisplayName() const override { return "TARVIK 20 V4.00"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
