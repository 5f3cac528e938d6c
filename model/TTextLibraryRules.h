#pragma once

#include <cstddef>
#include <cstdint>

class DBase;
class DDataField;
class DTextLibraryTable;
class DTextLibraryTextBase;
class Terminal;

// What the message library of the model asks of its terminal adapters. The table and entry adapters
// derive from TObject and from the matching interface; the model finds them with dynamic_cast from
// the adapter the terminal hands out.

// The text-library table adapter: the checks of a table and the model's limits of the library.
class TTextLibraryTableRules
{
public:
    virtual ~TTextLibraryTableRules() = default;

    // Whether the model's language tables may hold 16-bit texts (the country setup then offers the
    // "Unicode" character set).
    virtual bool SupportsUnicode() const = 0;
    // The first failing code of the table's checks, with its field in failing; 0 when it passes.
    virtual int ValidateObject(DTextLibraryTable& table, DDataField*& failing) = 0;
    virtual std::uint32_t GetMaxTextCount() const = 0;
    virtual std::size_t GetMaxDescrLength() const = 0;
    virtual std::uint32_t GetMaxTableSize() const = 0;
};

// The text-library entry adapter: the defaults and checks of message and language texts.
class TTextLibraryTextRules
{
public:
    virtual ~TTextLibraryTextRules() = default;

    virtual void SetDefaults(DTextLibraryTextBase& entry) = 0;
    // The first failing code of the entry's checks, with its field in failing; 0 when it passes.
    virtual int ValidateObject(DBase& entry, DDataField*& failing) = 0;
    virtual std::size_t GetMaxTextLength() const = 0;
};

// Whether the model's language tables may hold 16-bit texts: the text-library table adapter's answer.
bool SupportsUnicodeTexts(const Terminal& terminal);

// The longest text a message or language text may have on the model: 150 with multi-language
// texts; otherwise 40, or the display's text columns where byDisplay is set.
std::size_t MaxLibraryTextLength(const Terminal& terminal, bool byDisplay);
