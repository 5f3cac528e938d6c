#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "model/TGrKeyBoxRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>

struct GrRecordField;

// One family variant of the key box: its most keys, its key rows, the keys of a new box and its
// record.
struct KeyBoxVariant
{
    std::uint32_t maxKeys;
    std::uint32_t fixedRows;  // the family's key rows whatever the display; 0: by the display height
    std::uint32_t newKeys;
    std::span<const GrRecordField> record;
    int countedReads;         // the leading fields whose reads count in the reader's result
    GrFamily family;
};

// The key-box adapter of a terminal family: the key-box rules with the family's answers and its
// record "KF".
class TOGrKeyBox : public TOGrObject, public TGrKeyBoxRules
{
public:
    TOGrKeyBox(Terminal& owner, const KeyBoxVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The defaults, the fields that came, then the height of the positions' rows.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // Three coordinates and the overheads, whatever the box holds.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "KF"; }
    // The J700 family draws it with its kit.
    void Paint(DGrObject& object) override;
    void InitNewObject(DGrObject& object) override;

    std::uint32_t GetMaxKeys() const override { return m_variant.maxKeys; }
    std::uint32_t GetKeyRows() const override;
    // The model's background colour, the family's keys, 41 pixels wide at the origin.
    void SetDefaults(DGrKeyBox& object) const override;
    // Whole key rows (1 to the most keys), at least 10 pixels wide.
    void SetRect(DGrKeyBox& object, const GrRect& rect) const override;

private:
    const KeyBoxVariant& m_variant;
};

void InstallKeyBoxAdapters(NamedCreators<AdapterCreator>& creators);
