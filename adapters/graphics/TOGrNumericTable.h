#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/TOGrAnalog.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <vector>

struct GrRecordField;

// The numeric table's adapter of a terminal family ("NT"): the value rules with the colours
// checked by the model, a new table in font code 1, the record (the colours only on models with
// colours; the table's right and bottom edges and the font effects on models with scalable fonts)
// and the size counted against a new table.
class TOGrNumericTable : public TOGrObject, public TGrValueRules
{
public:
    TOGrNumericTable(Terminal& owner, const GrFamily& family) : TOGrObject(owner), m_family(family) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The defaults, then the fields that came; a scalable table takes its rectangle from the edges.
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "NT"; }
    // The J700 family draws it with its kit.
    void Paint(DGrObject& object) override;

    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    void SetDefaults(GrValueFields& object) const override;

private:
    // The record's fields on this model.
    std::vector<GrRecordField> Record() const;

    const GrFamily& m_family;
};

void InstallNumericTableAdapters(NamedCreators<AdapterCreator>& creators);
