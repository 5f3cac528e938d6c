#pragma once

#include "adapters/core/TOSetupObject.h"

#include <string_view>

// The clock setup adapter. Both variants share the defaults and checks; only the J700 variant
// offers the daylight-saving rule.
class TOSetupClock : public TOSetupObject, public TSetupClockRules
{
public:
    struct Variant
    {
        bool daylightSaving;
    };

    TOSetupClock(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

    // The longest date or time format: the display's text columns.
    std::size_t GetFormatMaxLength() const override;

    // The format rule: letter groups from letters (D, H, M, S, Y) of two characters (four for Y),
    // each group once, separated by other characters; no digits and no other letters.
    static bool IsValidFormat(std::string_view text, std::string_view letters);

private:
    const Variant& m_variant;
};
