#pragma once

#include "terminals/TARVIK67_420.h"

// The TARVIK 41 touch panel: a 16-level grey display of its own kind, two serial ports and the CFET
// port, its own symbols and default colours, no reserved block 997.
class TARVIK41_420 : public TARVIK67_420
{
public:
    std::uint32_t GetModelId() const override { return 133; }
    std::string GetDisplayName() const override { return "TARVIK 41 V4.20"; }
    DefaultColors GetDefaultColors() const override;
    bool HasPort(int port) const override { return port == kPortRS232 || port == kPortRS422 || port == kPortCfet; }
    std::string GetExpansionNodeText(int nodeKind) const override;
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    ReservedBlockContents GetGraphicBlock992Contents() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const int> GetSpecialBlockNumbers() const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
