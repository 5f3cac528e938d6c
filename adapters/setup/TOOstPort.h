#pragma once

#include "adapters/setup/TOPortObject.h"

#include <cstdint>
#include <span>

// The transfer-port adapter: the ports, baud rates and data bits the model's terminal can talk
// with. Its variants differ only in the baud rates.
class TOOstPort : public TOPortObject
{
public:
    struct Variant
    {
        std::span<const std::uint32_t> baudrates;
    };

    TOOstPort(Terminal& owner, const Variant& variant) : TOPortObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    // Port 1, 9600 baud, no parity, 1 stop bit, 8 data bits.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};
