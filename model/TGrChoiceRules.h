#pragma once

#include "model/TGrKindRules.h"

// The adapter answers of the graphic multiple choice and library text: the base adapter of each
// kind and its named variants, which differ in the longest text, the dynamic texts, the colours,
// the index range and the defaults of a new object.
class TGrChoiceRules : public TGrKindRules
{
public:
    struct Traits
    {
        std::uint32_t maxChars = 7;   // longest text of a multiple choice
        bool colours = false;         // "TextColor" and "BgColor" on a graphic display
        bool dynamicTexts = false;    // "Right" alignment; a multiple choice's "TEXT0".."TEXT7" texts
        bool indexRange = false;      // "SecurityLevel", "StartIndex", "EndIndex" of a library text
        bool familyDefaults = false;  // a new object takes the terminal's colours and the frame below
        std::uint32_t frame = 0;      // frame of a new object with the family defaults
    };

    TGrChoiceRules(std::uint32_t type, Traits traits) : TGrKindRules(type), m_traits(traits) {}

    bool IsFieldOffered(const DGrObject& object, int role) const override;
    int ValidateField(const DGrObject& object, int role, const DDataField& candidate) const override;
    // The fields in the kind's check order, then a library text's index range against "StartIndex".
    int ValidateObject(const DGrObject& object, const DDataField*& badField) const override;
    void SetDefaults(DGrObject& object) const override;
    std::uint32_t GetMaxChars() const override { return m_traits.maxChars; }
    bool OffersDynamicTexts() const { return m_traits.dynamicTexts; }

    // The current model's variant of the kind, else the kind's base adapter; null for other kinds
    // and where there is no terminal.
    static const TGrChoiceRules* ForModel(std::uint32_t type);
    // A named variant; null for other names.
    static const TGrChoiceRules* Variant(const char* name);

private:
    Traits m_traits;
};
