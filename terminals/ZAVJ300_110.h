#pragma once

#include "terminals/PortEnvironment.h"
#include "terminals/ZAVJ300_100.h"

// Firmware 1.10 of the J300: a memory card in the first expansion slot adds to project memory.
class ZAVJ300_110 : public ZAVJ300_100
{
public:
    ReservedBlockContents GetGraphicBlock990Contents() const override;
    std::uint32_t GetModelId() const override { return 17; }
    std::string GetDisplayName() const override { return "J300 V1.10"; }
    std::uint32_t GetProjectMemorySize() const override { return WithMemoryCard(*this, 128000, 1); }
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
