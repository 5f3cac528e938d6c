#pragma once

#include "terminals/TARVIK60_410.h"

// Firmware 4.20 of the TARVIK 60: the internal third controller, the CFET card, the 4.20 alarm
// banner and symbols.
class TARVIK60_420 : public TARVIK60_410
{
public:
    std::uint32_t GetModelId() const override { return 130; }
    std::string GetDisplayName() const override { return "TARVIK 60 V4.20"; }
    bool SupportsThirdController() const override { return true; }
    bool HasPort(int port) const override
    {
        return port == kPortCfet ? IsCfetPortOffered() : TARVIK60_410::HasPort(port);
    }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion420Adapters(), kind).value_or(TARVIK60_410::GetAdapterVariant(kind));
    }
};
