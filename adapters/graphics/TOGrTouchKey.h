#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrTouchKeyRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class DIOValue;

// The touch-key families, oldest first; each accepts what the older ones do.
enum class TouchKeyGeneration : std::uint8_t { J710_200, J710_400, J910_500, J910_600, J910_620 };

// One family variant of the touch key.
struct TouchKeyVariant
{
    TouchKeyGeneration generation;
    std::uint32_t bgColor;  // of a new key
};

// The touch-key adapter of a terminal family: the touch-key rules with the family's answers and the
// record "TK", sent against a key at its defaults (fields equal to its values go empty).
class TOGrTouchKey : public TOGrObject, public TGrTouchKeyRules
{
public:
    TOGrTouchKey(Terminal& owner, const TouchKeyVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The defaults, then the fields that came; 0 when a counted field is missing.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 1, the fields that differ from a default key, the dynamics and the overheads.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "TK"; }
    // Every touch-key variant is of the J700 family and draws it with its kit.
    void Paint(DGrObject& object) override;
    int ValidateField(DDataField& field) override { return ValidateField(std::as_const(field)); }
    // The security level where the model has security levels; the optional fields by the family.
    bool IsFieldUsed(const DDataField& field) override;

    void SetDefaults(DGrTouchKey& key) const override;
    bool IsOptionalFieldUsed(const DDataField& field) const override;
    int ValidateField(const DDataField& field) const override;
    int ValidateObject(const DGrTouchKey& key, const DDataField*& badField) const override;
    std::uint32_t GetMaxTextLength() const override;

    // The key function a record text stands for: a mnemonic, "BL" or "MACRO" with a number, else
    // an I/O address (1).
    static std::uint32_t KeyFunctionFromMnemonic(std::string_view text);
    // The record text of a key function without its number; empty for I/O, Macro and unknown ones.
    static std::string KeyFunctionMnemonic(std::uint32_t function);

private:
    bool IsAtLeast(TouchKeyGeneration generation) const { return m_variant.generation >= generation; }
    int CheckType(std::uint32_t function) const;
    int CheckKeyIO(const DIOValue& io) const;

    const TouchKeyVariant& m_variant;
};

void InstallTouchKeyAdapters(NamedCreators<AdapterCreator>& creators);
