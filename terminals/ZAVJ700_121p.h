#pragma once

#include "terminals/ZAVJ700_120z.h"

// The J700 built for one controller maker: only that maker's controllers, its own port adapters
// and its logo. No model id builds it.
class ZAVJ700_121p : public ZAVJ700_120z
{
public:
    std::uint32_t GetModelId() const override { return 86; }
    std::string GetDisplayName() const override { return "J700 V1.21p"; }
    bool IsDriverSupported(const LegacyDriverIdentity& driver) const override { return driver.modelCode == 39; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
    std::span<const BuiltInSymbol> GetBuiltInSymbols() const override;
};
