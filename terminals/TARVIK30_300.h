#pragma once

#include "terminals/GraphicTextGenerations.h"
#include "terminals/TARVIK30_200.h"

// Firmware 3 of the TARVIK 30: the J900 line's keys, alarms, modem and network services, and the
// reserved block 993.
class TARVIK30_300 : public TARVIK30_200
{
public:
    std::uint32_t GetModelId() const override { return 102; }
    std::string GetDisplayName() const override { return "TARVIK 30 V3.00"; }
    bool IsOption9() const override { return true; }
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesJ2(function, port); }

protected:
    std::span<const int> GetSpecialBlockNumbers() const override { return GetVersion300SpecialBlocks(); }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return FindAdapterVariant(GetVersion300Adapters(), kind).value_or(TARVIK30_200::GetAdapterVariant(kind));
    }
};
