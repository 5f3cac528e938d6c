#pragma once

#include "terminals/TARVIK10_200.h"

// Firmware 4 of the TARVIK 10: a second controller, modem transfer, macros and languages.
class TARVIK10_400 : public TARVIK10_200
{
public:
    std::uint32_t GetModelId() const override { return 108; }
    std::string GetDisplayName() const override { return "TARVIK 10 V4.00"; }
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::FourK; }
    bool IsIODataTypeAllowed(std::uint32_t) const override { return true; }
    bool SupportsSecondController() const override { return true; }
    bool SupportsModemTransfer() const override { return true; }
    int GetPortCapabilities(int function, int port) const override
    {
        return GetPortCapabilitiesWithController2(function, port);
    }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
