#pragma once

#include "terminals/J400Firmware.h"
#include "terminals/ZAVJ900_100.h"

// The J900 of firmware 4: network services, the TCP/IP command prompt and the port selection of
// the TARVIK models.
class ZAVJ900_400 : public J400Firmware<ZAVJ900_100>
{
public:
    std::uint32_t GetModelId() const override { return 38; }
    std::string GetDisplayName() const override { return "J900 V4.00"; }
    int GetCount228() const override { return 46; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
