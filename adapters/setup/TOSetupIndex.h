#pragma once

#include "adapters/core/TOSetupObject.h"

// The index setup adapter: how many index registers the model has, each a word register.
class TOSetupIndex : public TOSetupObject
{
public:
    struct Variant
    {
        int registerCount;
    };

    TOSetupIndex(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int GetIndexCount() const { return m_variant.registerCount; }

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};
