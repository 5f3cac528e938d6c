#pragma once

#include "adapters/core/TOTxObject.h"
#include "model/TTxDynamicRules.h"

#include <cstdint>
#include <span>

class DTxFieldObject;

// The adapters of the text dynamics that show a controller value or the clock: analog numerics
// and bars, digital texts, multiple choices, texts, dates and times, library texts. Each family
// variant is a row of its kind's table: the fields it offers, its limits and defaults (TxRules),
// its record and its size; the kind's class name in the model tables names the row.
class TOTxFieldObject : public TOTxObject, public TTxTraitsRules
{
public:
    // When an entry of a record or of the size terms applies.
    enum class When : std::uint8_t {
        Always,
        Available,       // the field is offered on the model
        Present,         // written when offered, read whenever the record carries it
        SecurityLevels,  // the model has security levels
        NoSecurityLevel, // the object's "SecurityLevel" is not offered
    };

    // One field of a record or of the size terms.
    struct Entry
    {
        const char* key;
        TxItem item;
        int entry = 0;                 // the group entry ("IO" 2 is entry 1)
        When when = When::Always;
        std::uint8_t term = 0;         // bytes when it differs; 0 by the item
    };

    // What a kind does in every family.
    struct Kind
    {
        AdapterKind kind;
        std::span<const Entry> sizeTerms;    // the J families' differing fields
        bool sizeChecksModel = false;        // a model that counts no object memory gives 0
        bool readDefaults = false;           // readers and sizes start from the read defaults
        bool shownTextTerm = false;          // a differing text counts its length as shown + 3
        bool trailingField = false;          // the old readers read one further field and drop it
        bool needsPosition = false;          // the J reader fails without row and column
    };

    struct Variant
    {
        const char* name;
        TxFamily family;
        TxRules rules;
        std::span<const Entry> record;
        const Kind* kind;
    };

    TOTxFieldObject(Terminal& owner, const Variant& variant);

    using TObject::ValidateField;
    using TOTxObject::GetMemorySize;
    using TTxTraitsRules::SetDefaults;
    std::uint32_t GetMemorySize(const DTxFieldObject& object) const override;

    int ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column) override;
    void SetDefaults(DTxObject& object) const override;
    // The analog bar reads back over the whole 16-bit range.
    void SetReadDefaults(DTxObject& object) const override;
    std::vector<TxRecordField> RecordFields(DTxObject& object) const override;
    std::vector<TxRecordField> ReadRecordFields(DTxObject& object) const override;

    const Variant& GetVariant() const { return m_variant; }

protected:
    // The old families' constant; the J families' count.
    std::uint32_t MemorySize(const DBase* object) const override;
    std::uint32_t DifferingTerms(DTxObject& object, DTxObject& fresh) const override;
    std::uint32_t TextSizeTerm(const DDataField& field) const override;

private:
    bool Applies(const DTxFieldObject& object, const Entry& entry) const;
    std::vector<TxRecordField> Fields(DTxObject& object, std::span<const Entry> entries, bool reading = false) const;

    const Variant& m_variant;
};
