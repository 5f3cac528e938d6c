#pragma once

#include "terminals/ZAV90_100.h"

// Adds alarm banners, diagrams and disk settings.
class ZAV90_110 : public ZAV90_100
{
public:
    std::uint32_t GetModelId() const override { return 8; }
    std::uint32_t GetTypeForTag(std::string_view tag) const override;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override;
};
