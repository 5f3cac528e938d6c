/*
 * Changes the identity and two adapter kinds of TARVIK20_400.
 */
#pragma once

#include "terminals/TARVIK20_400.h"

// Firmware 4.20 of the TARVIK 20: the TARVIK 12's serial port configuration.
class TARVIK20_420 : public TARVIK20_400
{
public:
    std::uint32_t GetModelId() const override { return 128; }
    std::string GetDisplayName() const override { return "TARVIK 20 V4.20"; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // RS232 and RS422 share one variant, as they do in TARVIK12_400; other kinds go to the
        // parent.
        if (kind == AdapterKind::PortCfgRS232 || kind == AdapterKind::PortCfgRS422)
            return "TOPortCfg_TARVIK12";
        return TARVIK20_400::GetAdapterVariant(kind);
    }
};
