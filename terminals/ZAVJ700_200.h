#pragma once

#include "terminals/PortEnvironment.h"
#include "terminals/ZAVJ700_120z.h"

// The J700 of firmware 2: a 256-colour display (objects keep the 16-colour scale), 400 kB of memory
// and a memory card in either expansion slot, 16 block function keys, numeric tables. The base of
// the J710 and J900 lines.
class ZAVJ700_200 : public ZAVJ700_120z
{
public:
    std::uint32_t GetModelId() const override { return 31; }
    std::string GetDisplayName() const override { return "J700 V2.00"; }
    std::uint32_t GetProjectMemorySize() const override { return WithMemoryCard(*this, 409600, 2); }
    std::uint32_t GetSetupBaseMemory() const override { return 30720; }
    int GetMaxColorIndex() const override { return 15; }
    TransferMessageKind GetTransferMessageKind() const override { return TransferMessageKind::J300; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override;
    ReservedBlockContents GetGraphicBlock990Contents() const override;

protected:
    HardwareSpec GetHardwareSpec() const override;
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
