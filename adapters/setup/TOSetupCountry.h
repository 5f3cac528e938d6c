#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>
#include <initializer_list>
#include <span>

// The country setup adapter: which languages and character sets a model accepts.
class TOSetupCountry : public TOSetupObject
{
public:
    struct Variant
    {
        std::span<const std::uint32_t> languages;
        std::span<const std::uint32_t> characterSets;
        bool unicodeWhenSupported;  // character set 13 where the model's texts may be 16-bit
        // The setup records' codes: the value of each code from 0 on. A value the table does not
        // hold is sent as 0; a code beyond it reads back as the value of code 0.
        std::span<const std::uint32_t> languageCodes;
        std::span<const std::uint32_t> characterSetCodes;
    };

    TOSetupCountry(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

    int LanguageToCode(std::uint32_t language) const { return ToCode(m_variant.languageCodes, language); }
    std::uint32_t CodeToLanguage(int code) const { return FromCode(m_variant.languageCodes, code); }
    int CharacterSetToCode(std::uint32_t set) const { return ToCode(m_variant.characterSetCodes, set); }
    std::uint32_t CodeToCharacterSet(int code) const { return FromCode(m_variant.characterSetCodes, code); }

private:
    static int ToCode(std::span<const std::uint32_t> values, std::uint32_t value);
    static std::uint32_t FromCode(std::span<const std::uint32_t> values, int code);

    const Variant& m_variant;
};
