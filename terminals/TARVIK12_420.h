/*
 * A small step over TARVIK12_400 that changes the identity and one capability flag; adapters and
 * hardware spec are inherited.
 */
#pragma once

#include "terminals/TARVIK12_400.h"

// Adds the internal third controller.
class TARVIK12_420 : public TARVIK12_400
{
public:
    std::uint32_t GetModelId() const override { return 127; }
    std::string GetDisplayName() const override { return "TARVIK 12 V4.20"; }
    bool SupportsThirdController() const override { return true; }
};
