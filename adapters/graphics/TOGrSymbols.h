#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrRecord.h"
#include "model/TGrKindRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>
#include <string>

enum class GrRole : int;

// One stretch of a symbol object's record.
enum class SymbolRecordPart : std::uint8_t {
    Fields,      // the rows of a record table
    SizePair,    // where the model scales symbols: right and bottom edge of the stored size (0: none)
    SizeTriple,  // the same and a 0
    Names,       // the fields of a role, entries first to last (1-based), a text each
    Zero,        // a 0
};

struct SymbolRecordStretch
{
    SymbolRecordPart part;
    std::span<const GrRecordField> fields = {};
    int first = 1;
    int last = 1;
    GrRole role = GrRole(0);
};

// How a family variant of a symbol object kind differs from the kind's base rules.
struct SymbolObjectVariant
{
    std::uint32_t type;
    const char* tag;
    std::span<const SymbolRecordStretch> record;
    std::span<const SymbolRecordStretch> read;  // what the reader takes, in order
    bool keepsEmpty;                             // the J readers: defaults first, empty fields keep them
    std::span<const GrDefault> extraDefaults;   // set after the base defaults
    std::span<const GrDefault> readDefaults;    // set by the reader after the defaults
    std::span<const GrRole> checkOrder;         // the object check, field by field
    std::span<const GrRole> notAllBlank;        // one of them must hold a name (1040 on the first)
    std::span<const GrRole> checkAfter;         // checked after the blank rule
    bool sizeByScalableFonts;                   // the size pair asks scalable fonts, not scalable symbols
    std::uint32_t fixedSize;                    // the oldest family: a constant size
    int symbolCount;                            // names offered (multiple symbol)
};

// The adapter of the static, digital and multiple symbol of a terminal family: the kind's rules
// with the family's answers, its record and its counted size.
class TOGrSymbolObject : public TOGrObject, public TGrKindRules
{
public:
    TOGrSymbolObject(Terminal& owner, const SymbolObjectVariant& variant);

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return m_variant.tag; }

    bool IsFieldOffered(const DGrObject& object, int role) const override;
    int ValidateField(const DGrObject& object, int role, const DDataField& candidate) const override;
    int ValidateObject(const DGrObject& object, const DDataField*& badField) const override;
    void SetDefaults(DGrObject& object) const override;

    // The symbol names a multiple symbol offers: 8, or 16 on the families that send 16.
    int GetSymbolCount() const { return m_variant.symbolCount; }
    // The static symbol's name: not blank; a bitmap file "<name>.BMP" where the model shows them
    // (1043 for a character a name may not have, 1015 beyond 12 characters); else a name of the
    // symbol library's characters and length that the model or the library has (1043, 1015, 1018).
    int CheckStaticSymbol(std::string_view name) const;

private:
    bool IsResizable() const;
    std::uint32_t CountJ700Size(const DGrObject& object) const;

    const SymbolObjectVariant& m_variant;
};

void InstallSymbolObjectAdapters(NamedCreators<AdapterCreator>& creators);
