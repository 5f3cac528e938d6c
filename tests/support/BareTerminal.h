#pragma once

#include "terminals/Terminal.h"

#include <cstdint>
#include <string>
#include <string_view>

// A terminal model with no adapters, for tests below the adapters' floor.
class BareTerminal : public Terminal
{
public:
    // The model identity questions every model answers; the tests ask none of them.
    std::string GetFamilyName() const override { return "TEST"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }
};
