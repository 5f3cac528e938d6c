#pragma once

#include "adapters/core/TOSetupObject.h"

// The recipe setup adapter: the recipe directory names and how many of them a model uses. It
// writes and reads the fields of the recipe record "RS", which the recipe setup frames itself.
class TOSetupRecipeSignals : public TOSetupObject, public TRecipeSignalsRules
{
public:
    struct Variant
    {
        int directoryCount;
    };

    TOSetupRecipeSignals(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    // The directory switch, then the names of the model's directories. 0 when a field did not fit;
    // nothing is appended after it.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The switch and the model's directory names, empty ones included; a missing field keeps its
    // value, and so do the directories past the model's count.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // A record's overheads, the switch when it differs from a new setup's, 10 for each named
    // directory of the model's.
    std::uint32_t GetMemorySize(const DBase& object) override;

    int ValidateField(DDataField& field) override;
    // Directories off, the first directory "DEFAULT", the others empty (all 32 of them).
    void SetDefaults(DBase& object) override;

    int GetDirectoryCount() const override { return m_variant.directoryCount; }

private:
    const Variant& m_variant;
};
