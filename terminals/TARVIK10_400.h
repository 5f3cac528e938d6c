#pragma once

#include "terminals/CharacterDisplayFirmware.h"
#include "terminals/TARVIK10_200.h"

// Firmware 4 of the TARVIK 10: a second controller, modem transfer, macros and languages.
class TARVIK10_400 : public CharacterDisplayFirmware400<TARVIK10_200>
{
public:
    std::uint32_t GetModelId() const override { return 108; }
    std::string GetDisplayName() const override { return "TARVIK 10 V4.00"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
