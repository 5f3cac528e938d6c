#pragma once

#include "adapters/core/TOSetupObject.h"

// The adapters of the expansion cards that have settings of their own. No model has an adapter of
// the I/O card, so that card has none here.

class DSetupCardMemory;
class DSetupCardPBDP;

// The PROFIBUS-DP card: an I/O area of 1 to 200 bytes.
class TOSetupCardPBDP : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    // A 0, the area size and the eight-bit switch; 0 at the first field that does not fit.
    int WriteFields(TransferMessage& message, DSetupCardPBDP& card);
    // The first field is skipped; the others are stored when not empty. Always 1.
    int ReadFields(TransferMessage& message, DSetupCardPBDP& card);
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

    // The first key's register, the number of keys and, where the variant has it, the all-keys
    // switch; 0 when a field did not fit.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // The register is set even from an empty field; the numbers only from fields that are not empty.
    int ReadObject(TransferMessage& message, DBase& object) override;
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

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    // The use code (MemExp 1, Backup 2), the maker's code, the device code and the size in bytes;
    // 0 at the first field that does not fit.
    int WriteFields(TransferMessage& message, DSetupCardMemory& card);
    // The maker and size follow from the byte count (8388608 is 8MB, any other 4MB) unless the
    // device code and the byte count both came empty. Always 1.
    int ReadFields(TransferMessage& message, DSetupCardMemory& card);
    int ValidateField(DDataField& field) override;
    // Backup, AMD, 4MB.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
};
