#pragma once

#include "model/GrRect.h"

#include <cstdint>

class DDataField;
class DGrObject;

// What the adapter of a ruled graphic kind (digital fill, digital symbol, digital text, multiple
// symbol, jump, OPC object, static symbol) decides on a terminal family: which fields apply, the
// checks of a value and of a whole object, the defaults of a new object and the kind's limits. A
// family's adapter derives from TObject and from these rules and overrides what it changes; one
// that does not answers as the kind's base adapter written here.
class TGrKindRules
{
public:
    explicit TGrKindRules(std::uint32_t type) : m_type(type) {}
    virtual ~TGrKindRules() = default;

    std::uint32_t GetKindType() const { return m_type; }

    // Base: the colours of fills, digital texts and jumps and the vertical move signal do not
    // apply; the security level where the model has levels; every other field applies.
    virtual bool IsFieldOffered(const DGrObject& object, int role) const;
    // Validation code of a temporary field holding a value for the field of that role.
    virtual int ValidateField(const DGrObject& object, int role, const DDataField& candidate) const;
    // The kind's fields in its check order (those that apply), then its blank rule: the first
    // failing code and its field, or 0.
    virtual int ValidateObject(const DGrObject& object, const DDataField*& badField) const;
    virtual void SetDefaults(DGrObject& object) const;
    // Most characters of a digital text (7) or a jump (18) text.
    virtual std::uint32_t GetMaxChars() const;
    // Whether the character count is part of the object's record.
    virtual bool UsesCharCount() const { return false; }
    // Characters of a block number in the jump's property page.
    virtual std::uint32_t GetBlockNoDigits() const { return 3; }
    // The area a digital fill's point paints: 2 pixels around it.
    virtual GrRect GetBoundingRect(const DGrObject& object) const;

    // The current model's rules of a kind; null when the model lacks it.
    static const TGrKindRules* Current(std::uint32_t type);

protected:
    // The check of the field of an object, as ValidateField.
    int CheckOwnField(const DGrObject& object, const DDataField& field) const;
    // A text the terminal shows: 1015 when longer than maxChars, 1043 for a control character.
    static int CheckText(const DDataField& text, std::uint32_t maxChars);

private:
    std::uint32_t m_type;
};
