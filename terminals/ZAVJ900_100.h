#pragma once

#include "terminals/ZAVJ700_200.h"

// The first large-display model: 640 x 480 pixels, 22 function keys, 20 LEDs, 1.6 MB of memory and
// the system-monitor block 992; the base of the J900 and J910 lines.
class ZAVJ900_100 : public ZAVJ700_200
{
public:
    std::string GetFamilyName() const override { return "J900"; }
    std::uint32_t GetModelId() const override { return 37; }
    std::string GetDisplayName() const override { return "J900 V1.00"; }
    int GetCount12() const override { return 256; }
    std::uint32_t GetProjectMemorySize() const override { return WithMemoryCard(*this, 1638400, 2); }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool HasPort(int port) const override;
    int GetPortCapabilities(int function, int port) const override;
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    ReservedBlockContents GetGraphicBlock992Contents() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const int> GetSpecialBlockNumbers() const override;
    std::span<const int> GetGraphicSpecialBlockNumbers() const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
