#pragma once

#include "terminals/TerminalTypes.h"

#include <cstdint>

// Firmware 4 of the character-display models (TARVIK 10 and TARVIK 20) on top of the model it
// derives from (Base): a second controller, modem transfer and long transfer frames.
template <class Base>
class CharacterDisplayFirmware400 : public Base
{
public:
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::FourK; }
    bool IsIODataTypeAllowed(std::uint32_t) const override { return true; }
    bool SupportsSecondController() const override { return true; }
    bool SupportsModemTransfer() const override { return true; }
    bool UsesTranspModeService() const override { return true; }
    int GetPortCapabilities(int function, int port) const override
    {
        return this->GetPortCapabilitiesWithController2(function, port);
    }
};
