#pragma once

#include "terminals/ZAVJ700_120.h"

// Adds text libraries and library texts to the root line.
class ZAVJ700_120z : public ZAVJ700_120
{
public:
    std::uint32_t GetModelId() const override { return 30; }
    std::string GetDisplayName() const override { return "J700 V1.20z"; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
