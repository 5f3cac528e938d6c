#pragma once

#include <cstdint>

class DDataField;
class DGrTouchKey;
class GrRect;

// What the touch-key adapter of a model decides: the defaults of a new key, which of the optional
// fields the model offers, the checks of each value and of the whole key, its minimum size and
// the longest text it shows. A family's adapter derives from TObject and from these rules and
// overrides what it changes; an adapter that does not answers as the root family's adapter here.
class TGrTouchKeyRules
{
public:
    virtual ~TGrTouchKeyRules() = default;

    // Type 1, BlockNo 0, a 41 x 41 key at (0, 0), BgColor 7, a rectangular face, IOEvent 1,
    // SecurityLevel 0, EventValue "0", MinValue -32768, MaxValue 32767, Offset 0, Gain 1.
    virtual void SetDefaults(DGrTouchKey& key) const;
    // The twelve optional fields (texts, symbol, placements, text colour, alignment, event value,
    // macro number, limits and scaling): none in the root family.
    virtual bool IsOptionalFieldUsed(const DDataField& field) const;
    // The check of a value held by a temporary field of the key's class, by the field's key.
    virtual int ValidateField(const DDataField& field) const;
    // Every field the key stores, in its order: the first failing code and its field.
    virtual int ValidateObject(const DGrTouchKey& key, const DDataField*& badField) const;
    // The rectangle after raising it to the key's minimum size (texts, face, symbol).
    virtual GrRect FitRect(const DGrTouchKey& key, const GrRect& rect) const;
    // The longest text of a key; 0 in the root family.
    virtual std::uint32_t GetMaxTextLength() const { return 0; }

    // The current model's rules; null when the model has no touch keys.
    static const TGrTouchKeyRules* Current();
};
