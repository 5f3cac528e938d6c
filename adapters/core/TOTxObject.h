#pragma once

#include "adapters/core/TObject.h"
#include "terminals/AdapterKind.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class DDataField;
class DIOValue;
class DMultiLangString;
class DTxObject;

// The families of text-object adapters. The old ones (base, _50_3, _90) share one record per kind;
// the J families write records of their own.
enum class TxFamily : std::uint8_t { Base, Base50_3, F90, J };

// How one field goes into a text object's record in the family's conventions.
enum class TxItem : std::uint8_t {
    Number,    // PutShort
    UNumber,   // PutUShort (the security level where a kind says so)
    Flag,      // "Y"/"N" in the old families, 1/0 in the J families
    Decimal,   // PutDouble
    IOText,    // the address as the terminal takes it
    IOFormat,  // the address's format code; the J families write it right behind IOText
    Text,      // the transfer form of a multi-language text ("@12" while texts live in the library)
    Direction, // a bar's direction as a number: 1 "Left", 0 "Right"
};

struct TxRecordField
{
    DDataField* field;
    TxItem item;
};

// The base of the adapters of the objects of a text block. An object's record is written and read
// at a row and column of the block; the kinds list their fields and the frame applies the family's
// conventions (position, flags, I/O references and their format codes, what a reader keeps).
class TOTxObject : public TObject
{
public:
    TOTxObject(Terminal& owner, AdapterKind kind, TxFamily family) : TObject(owner), m_kind(kind), m_family(family) {}

    // The object's row and column go to WriteFields; ReadFields' row and column are stored into
    // the object when it succeeds.
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override { return MemorySize(&object); }
    // The size of an object at the kind's defaults.
    std::uint32_t GetDefaultMemorySize() const { return MemorySize(nullptr); }
    // The tag the text block writes before the object; empty for the old families' static character.
    std::string GetKindTag() const override;

    int WriteFields(TransferMessage& message, DTxObject& object, std::uint32_t row, std::uint32_t column)
    {
        return WriteRecord(message, object, row, column);
    }
    int ReadFields(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column)
    {
        return ReadRecord(message, object, row, column);
    }

    // The family's record of the kind's fields (RecordFields): the position where the family
    // carries it, then the fields. Nonzero when every field was written.
    virtual int WriteRecord(TransferMessage& message, DTxObject& object, std::uint32_t row, std::uint32_t column);
    // Reads what WriteRecord writes: the old readers store the fields as read; the _90 readers fail
    // without a position; the J readers start from the kind's defaults at row and column 0 and
    // store only fields that are present and not empty. Nonzero when read.
    virtual int ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column);
    // The kind's defaults.
    virtual void SetDefaults(DTxObject&) const {}
    // What the J readers start from and the J sizes compare with: the defaults unless the kind says other.
    virtual void SetReadDefaults(DTxObject& object) const { SetDefaults(object); }
    // The fields of the kind's record on this family, in record order.
    virtual std::vector<TxRecordField> RecordFields(DTxObject&) const { return {}; }
    // The fields the readers take, in record order: those of the record unless the kind reads
    // more than it writes.
    virtual std::vector<TxRecordField> ReadRecordFields(DTxObject& object) const { return RecordFields(object); }

    TxFamily GetFamily() const { return m_family; }
    bool IsJFamily() const { return m_family == TxFamily::J; }
    // The _90 and J families carry the position in the record.
    bool WritesPosition() const { return m_family == TxFamily::F90 || m_family == TxFamily::J; }

protected:
    // Bytes in terminal memory of the object, or of one at the kind's defaults when null.
    virtual std::uint32_t MemorySize(const DBase* object) const = 0;

    // Row and column, each PutUShort.
    static int PutPosition(TransferMessage& message, std::uint32_t row, std::uint32_t column);
    int PutItem(TransferMessage& message, const TxRecordField& field) const;
    // Every field in order; 0 at the first one that does not fit.
    int PutFields(TransferMessage& message, std::span<const TxRecordField> fields) const;
    static int PutText(TransferMessage& message, const DMultiLangString& text);

    // The _90 readers: row and column as read; false (nothing stored) when either is missing.
    static bool GetPosition90(TransferMessage& message, std::uint32_t& row, std::uint32_t& column);
    // The J readers: row and column, each stored only when present and not empty; the number of
    // the two that were present.
    static int GetPositionJ(TransferMessage& message, std::uint32_t& row, std::uint32_t& column);
    // Reads one field: false when it is missing. The old families store what was read (an empty
    // field too); the J families store only a field that is present and not empty.
    bool GetItem(TransferMessage& message, const TxRecordField& field) const;
    // The fields in order, stopping at the first missing one; the number that were present.
    int GetFields(TransferMessage& message, std::span<const TxRecordField> fields) const;
    // The J reader: the kind's defaults, row and column 0, then row, column and the fields, each
    // stored only when present and not empty; the number of fields present, position included.
    int ReadRecordJ(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column) const;

    // The J families' size counted against a new object of the same kind at its read defaults: 1,
    // then for an object 3 for a row and 3 for a column that differ and DifferingTerms, then both
    // object overheads and 1. With checksModel a model that counts no object memory gives 0.
    std::uint32_t CountedSize(const DBase* object, bool checksModel) const;
    // The terms of the fields that differ from the fresh object's: by default those of RecordFields
    // that are available (format codes pass), each its ItemTerm.
    virtual std::uint32_t DifferingTerms(DTxObject& object, DTxObject& fresh) const;
    // A differing field's term by its item: an I/O reference the model's reference size + 1, a
    // decimal 5, a text TextSizeTerm, a number or flag 2; a format code 0.
    std::uint32_t ItemTerm(const TxRecordField& field) const;
    // The term of a text field that differs: its transfer form's length + 2 unless the kind says other.
    virtual std::uint32_t TextSizeTerm(const DDataField& field) const;
    // Object overhead + second object overhead.
    std::uint32_t Overheads() const;

private:
    AdapterKind m_kind;
    TxFamily m_family;
};
