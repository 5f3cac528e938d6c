#pragma once

#include "adapters/setup/TOSetupObject.h"

#include <cstdint>

// The printer setup adapter: which printer options a model offers, their checks and defaults.
class TOSetupPrinter : public TOSetupObject
{
public:
    // The generations of the printer: the root (handshake, line end, page length), the ZAV90_110
    // one with graphic dumps, and the J900 one that adds printer type, port, paper and text
    // orientation. The J700_400 defaults differ from the J900 ones in the graphic dump only.
    enum class Generation : std::uint8_t { Root, Series90_11, J900, J700_400 };

    struct Variant
    {
        bool ioPrinterDisable;
        bool grSize;
        bool grOrientation;
        Generation generation;
    };

    TOSetupPrinter(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    bool IsAtLeast(Generation generation) const { return m_variant.generation >= generation; }
    // Printer type 3 (a PCL printer) needs the parallel interface card.
    bool AcceptsParallelCard() const;

    const Variant& m_variant;
};
