#pragma once

#include "terminals/ZAV50_230.h"

// Adds block function keys, index registers, usable time channels and bit addresses.
class ZAV50_300 : public ZAV50_230
{
public:
    std::uint32_t GetModelId() const override { return 6; }
    int DecodeIOAddress(std::uint32_t code, IOAddressParts& parts) const override;
    std::uint32_t EncodeIOAddress(const IOAddressParts& parts) const override;
    int GetPortCapabilities(int function, int port) const override;
    // The terminals of this line expect the fixed version "340".
    std::string GetProgramVersionText(const std::string&) const override { return "340"; }

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
