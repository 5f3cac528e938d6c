#pragma once

#include "adapters/setup/TOSetupObject.h"

// The recipe setup adapter: the recipe directory names and how many of them a model uses.
class TOSetupRecipeSignals : public TOSetupObject
{
public:
    struct Variant
    {
        int directoryCount;
    };

    TOSetupRecipeSignals(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    // Directories off, the first directory "DEFAULT", the others empty (all 32 of them).
    void SetDefaults(DBase& object) override;

    int GetDirectoryCount() const { return m_variant.directoryCount; }

private:
    const Variant& m_variant;
};
