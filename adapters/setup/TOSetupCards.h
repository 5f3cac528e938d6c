#pragma once

#include "adapters/setup/TOSetupObject.h"

// The adapters of the expansion cards that have settings of their own. No model has an adapter of
// the I/O card, so that card has none here.

// The PROFIBUS-DP card: an I/O area of 1 to 200 bytes.
class TOSetupCardPBDP : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;

    int ValidateField(DDataField& field) override;
    // An area of 32 bytes, eight bit devices per byte.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
};

// The expansion keyboard card: the first bit of its keys and their number.
class TOSetupCardVR128J : public TOSetupObject
{
public:
    struct Variant
    {
        bool allKeysOnExp;  // the option that the terminal's own keys are on the card too
    };

    TOSetupCardVR128J(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};

// The memory card: its use, maker and size, each one of its table's values.
class TOSetupCardMemory : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;

    int ValidateField(DDataField& field) override;
    // Backup, AMD, 4MB.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
};
