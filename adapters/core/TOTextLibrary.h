#pragma once

#include "adapters/core/TObject.h"
#include "model/TTextLibraryRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

class DTextLibraryTable;
class DTextLibraryTextBase;

// The text-library table adapter: a table's record ("TL", over as many frames as it needs), its
// defaults and checks and the model's limits of the message library (description length, table
// size, texts per table, 16-bit texts).
class TOTextLibraryTable : public TObject, public TTextLibraryTableRules
{
public:
    struct Variant
    {
        std::uint32_t maxTableSize;
        bool uniCode;
        bool descrByDisplay;  // without multi-language texts the description may fill a display row
    };

    TOTextLibraryTable(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& table) override;
    int ReadObject(TransferMessage& message, DBase& table) override;
    std::string GetKindTag() const override { return "??"; }
    // The headers and overheads of the model, 6 and the description with its end.
    std::uint32_t GetMemorySize(const DBase& table) override;

    // "No" 0.
    void SetDefaults(DTextLibraryTable& table);
    // A message table's number (its failure ends the check), the description, then a language
    // table's size; the failures are reported for the table.
    int ValidateObject(DTextLibraryTable& table, DDataField*& failing) override;
    // 0 to 999, else 1002.
    int CheckNo(DTextLibraryTable& table);
    // Longer than GetMaxDescrLength 1015, a character below 32 1043 (which wins).
    int CheckDescr(DTextLibraryTable& table);

    std::uint32_t GetMaxTextCount() const override { return 512; }
    std::size_t GetMaxDescrLength() const override;
    std::uint32_t GetMaxTableSize() const override { return m_variant.maxTableSize; }
    bool SupportsUnicode() const override { return m_variant.uniCode; }

    // The table's record: the header (name, ENQ, longest text, description, the 16-bit flag where
    // offered), the entries in number order, each whole in one frame, and BEL. Tables 1101 to 1199
    // are not sent. 0 with state 38 when a frame is refused or the header does not fit a frame.
    int WriteTable(TransferMessage& message, DTextLibraryTable& table);
    // One frame of a table's record: the header in the record's first frame, then entries up to
    // the end of the data or the BEL.
    int ReadTable(TransferMessage& message, DTextLibraryTable& table);
    // "LIB0007" with multi-language texts, else "LIB.007".
    std::string TableName(std::uint32_t number) const;

private:
    // Sets the message of a failing code and reports the table's check.
    static int Report(DTextLibraryTable& table, int code);

    const Variant& m_variant;
};

// The text-library entry adapter: the checks, limits and memory sizes of message texts (107) and
// language texts (108). The entries travel inside their table's record.
class TOTextLibraryText : public TObject, public TTextLibraryTextRules
{
public:
    struct Variant
    {
        bool textByDisplay;  // without multi-language texts a text may fill a display row
    };

    TOTextLibraryText(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // An entry inside its table's record: the number, then the text; a 16-bit text as four
    // upper-case hexadecimal digits a unit. 0 for other objects or when a field does not fit.
    int WriteObject(TransferMessage& message, DBase& entry) override;
    // 0 when the number is missing; a 16-bit text ends at the first group that is not hexadecimal.
    int ReadObject(TransferMessage& message, DBase& entry) override;
    std::string GetKindTag() const override { return "??"; }
    // A message text: 21 and its shown length; a language text: the overheads, 3, and its 16-bit
    // text (4 bytes a unit and 2) or its 8-bit text with its end.
    std::uint32_t GetMemorySize(const DBase& entry) override;

    // Number 0 and an empty text (a language entry's 8-bit text).
    void SetDefaults(DTextLibraryTextBase& entry) override;
    // An entry text ("Text" or "TextW"): longer than GetMaxTextLength 1015, an 8-bit character below
    // 32 other than a line end 1043; a number ("No") of 65536 or more 1002.
    int ValidateField(DDataField& field) override;
    // A language text's text (16-bit or 8-bit, as flagged), then the number; a message text's text.
    int ValidateObject(DBase& entry, DDataField*& failing) override;
    std::size_t GetMaxTextLength() const override;

private:
    const Variant& m_variant;
};

// Adds the creators of the text library adapters.
void InstallTextLibraryAdapters(NamedCreators<AdapterCreator>& creators);
