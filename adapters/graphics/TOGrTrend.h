#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/graphics/TGrTrendRules.h"
#include "terminals/AdapterCreators.h"

// The trend adapter of a terminal family: the trend rules with the family's record. The trend's
// terminal record belongs to the transfer of graphic blocks; this adapter writes none itself.
class TOGrTrend : public TOGrObject, public TGrTrendRules
{
public:
    TOGrTrend(Terminal& owner, const TrendFamily& family) : TOGrObject(owner), TGrTrendRules(family) {}

    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }

    // The trend's fields by their keys go to the family's answers; others to the root's.
    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
};

void InstallTrendAdapters(NamedCreators<AdapterCreator>& creators);
