#pragma once

#include "core/ObjectAdapter.h"

#include <cstdint>

class Terminal;

// A stand-in adapter with the root adapter's answers: every value passes, every field applies, no
// memory is counted, and nothing is written or read. Tests below the adapters' floor derive their
// stand-ins from it.
class StandInAdapter : public ObjectAdapter
{
public:
    // Made by an adapter creator for a terminal, which a stand-in does not need.
    explicit StandInAdapter(Terminal&) {}
    int WriteObject(TransferMessage&, DBase&) override { return 0; }
    int ReadObject(TransferMessage&, DBase&) override { return 0; }
    int ValidateField(DDataField&) override { return 0; }
    bool IsFieldUsed(const DDataField&) override { return true; }
    std::uint32_t GetMemorySize(const DBase&) override { return 0; }
};
