#pragma once

#include "adapters/setup/TOSetupObject.h"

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
    };

    TOSetupCountry(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};
