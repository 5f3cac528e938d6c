#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrShapes.h"
#include "model/TGrKindRules.h"

#include <span>

// One family variant of the digital fill: which of its pattern and colours apply, the defaults of
// a new fill, its record and how its size is counted.
struct DigFillVariant
{
    GrFamily family;
    GrUse pattern;
    GrUse colours;
    int patternCheck;  // 0, or 1001 where the pattern does not apply
    std::span<const GrDefault> defaults;
    std::span<const GrRecordField> record;
    GrReadRule read;
    std::uint32_t fixedSize;  // 0: counted against a default fill
};

// The digital-fill adapter of a terminal family: the kind's rules with the family's answers and
// its record "FI".
class TOGrDigFill : public TOGrObject, public TGrKindRules
{
public:
    TOGrDigFill(Terminal& owner, const DigFillVariant& variant);

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "FI"; }

    bool IsFieldOffered(const DGrObject& object, int role) const override;
    int ValidateField(const DGrObject& object, int role, const DDataField& candidate) const override;
    void SetDefaults(DGrObject& object) const override;
    void Paint(DGrObject& object) override;

private:
    const DigFillVariant& m_variant;
};

void InstallDigFillAdapters(NamedCreators<AdapterCreator>& creators);
