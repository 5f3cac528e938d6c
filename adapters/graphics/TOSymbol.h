#pragma once

#include "adapters/core/TObject.h"
#include "model/TSymbolRules.h"
#include "terminals/AdapterCreators.h"
#include "terminals/AdapterQueries.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class DSymbol;
class TransferMessage;

// The symbol adapter of a terminal family: which symbol fields apply, the checks of a symbol, its
// defaults, the name rules of the symbol library (lengths, case), and the symbol record that the
// symbol library sends in as many frames as it needs.
class TOSymbol : public TObject, public TSymbolNaming, public TSymbolRules
{
public:
    // How the family's record carries the pixels.
    enum class Encoding : std::uint8_t {
        Plain,       // one bit a pixel in row order, as hexadecimal digits
        Planes,      // each row as four bit planes, as hexadecimal digits
        Chunks,      // rows packed a byte (16 colours: a nibble) a pixel, LZO-compressed in chunks
    };

    // How the family counts a symbol's terminal memory.
    enum class Size : std::uint8_t {
        Plain,       // 16 (10 on a colour display) and the pixels at 1 (4) bits
        J,           // 10 and the pixels at 1 (4) bits
        Compressed,  // 10, each compressed chunk and 16, then 28
    };

    struct Variant
    {
        bool longName;
        bool colorCount;
        bool maskColor;
        bool checksColorCount;      // 16 or 256 colours (2, 3), else 1066; the others answer 1001
        bool checksMaskColor;       // through the model's colour check; the root answers 1001
        std::uint32_t newColors;    // "NbrOfColors" of a new symbol
        std::size_t maxName;        // normal and extended name length
        std::size_t maxNameExtended;
        bool caseFree;              // names compare without case and are folded to upper case
        bool displayColorIndex;     // the highest mask colour is the display's colour count - 1
        std::size_t maxLongName;    // normal and extended long-name length; 0: no long name
        std::size_t maxLongNameExtended;
        Size size;
        std::uint32_t longNameBytes;  // added to the size where the long name is kept
        Encoding encoding;
    };

    TOSymbol(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::string GetKindTag() const override { return "??"; }
    // "LongName", "NbrOfColors" and "MaskColor" as the family has them.
    bool IsFieldUsed(const DDataField& field) override;
    // "Name", "NbrOfColors" and "MaskColor" through their checks.
    int ValidateField(DDataField& field) override;
    // The bytes of the symbol in terminal memory, compressed as the download packs it where the
    // family compresses; the fixed part without a symbol.
    std::uint32_t GetMemorySize(const DBase& symbol) override;
    // The raw bytes a compressed chunk holds at most.
    static constexpr std::size_t kChunkSize = 2500;

    // The name (its failure names "Name"), then the size: 0 wide or high sets "Illegal symbol size"
    // and gives 1074.
    int ValidateObject(DSymbol& symbol, DDataField*& failing) override;
    int ValidateColorCount(const DDataField& field) const;
    int ValidateMaskColor(const DDataField& field) const;
    // "Source" 1, name, file and position empty, size 0, the family's colour count.
    void SetDefaults(DSymbol& symbol) const override;

    // The part of the symbol's record that fits the frame being written; the header only in the
    // record's first frame. 1 when the record is complete; 0 when the caller must send the frame
    // and call again with the next one (a chunk after the first always starts a frame), or when
    // the header does not fit an empty frame (state 38).
    int WriteFields(TransferMessage& message, DSymbol& symbol);
    // One received frame of the symbol's record; the header only from the record's first frame.
    // 1, or 0 with state 38 and an info text for a size outside the display or damaged pixel data.
    int ReadFields(TransferMessage& message, DSymbol& symbol);

    std::size_t GetMaxNameLength(bool extended) const override
    {
        return extended ? m_variant.maxNameExtended : m_variant.maxName;
    }
    std::size_t GetMaxLongNameLength(bool extended) const override
    {
        return extended ? m_variant.maxLongNameExtended : m_variant.maxLongName;
    }
    bool HasCaseFreeNames() const override { return m_variant.caseFree; }
    bool FoldsNamesToUpper() const override { return m_variant.caseFree; }
    // The built-in symbols' names are upper case in every family variant, which are the variants
    // with case-free names.
    bool HasUpperCaseBuiltInNames() const override { return m_variant.caseFree; }
    int GetMaxColorIndex() const;
    bool IsSymbolNameCaseInsensitive() const override { return HasCaseFreeNames(); }

private:
    const Variant& m_variant;
};

// Adds the creators of the symbol adapters.
void InstallSymbolAdapters(NamedCreators<AdapterCreator>& creators);
