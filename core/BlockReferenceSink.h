#pragma once

#include <cstdint>

class DBase;

// Where the walk over a project's objects reports the jumps from one block to another that the
// diagram of blocks draws. The diagram implements it; tests record.
class BlockReferenceSink
{
public:
    // A jump made by a macro that an object's event runs.
    static constexpr int kMacroEventJump = 6;
    // The block number of "no block".
    static constexpr std::uint32_t kNoBlock = 65535;

    virtual ~BlockReferenceSink() = default;
    virtual void AddReference(std::uint32_t sourceBlock, std::uint32_t targetBlock, int kind, DBase& object) = 0;
};
