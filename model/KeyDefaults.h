#pragma once

#include <cstdint>

class DKey;

// The key adapter's default definitions: a model whose key adapter knows default functions for
// its keys answers through this interface.
class KeyDefaults
{
public:
    virtual ~KeyDefaults() = default;
    // Writes the model's default definition of key number into key.
    virtual void ApplyKeyDefaults(std::uint32_t number, DKey& key) = 0;
};
