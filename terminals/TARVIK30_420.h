#pragma once

#include "terminals/TARVIK30_410.h"

// Firmware 4.20 of the TARVIK 30: the internal third controller, the CFET card, and historical
// trends and data loggers where the profile enables them.
class TARVIK30_420 : public GraphicTextFirmware420<TARVIK30_410>
{
public:
    std::uint32_t GetModelId() const override { return 129; }
    std::string GetDisplayName() const override { return "TARVIK 30 V4.20"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
