#pragma once

#include <cstdint>

class DDataField;
class DGrStaticText;
class DMultiLangString;

// What the static-text adapter of a model decides: which fields apply, the checks of values and of
// the whole object, the defaults of a new static text and its longest text. A family's adapter
// derives from TObject and from these rules and overrides what it changes; an adapter that does not
// answers as the base adapter written here (text only: no frame, alignment or colours).
class TGrStaticTextRules
{
public:
    virtual ~TGrStaticTextRules() = default;

    virtual bool IsFrameAvailable(const DDataField&) const { return false; }
    virtual bool IsAdjustAvailable(const DDataField&) const { return false; }
    virtual bool IsBgColorAvailable(const DDataField&) const { return false; }
    virtual bool IsTextColorAvailable(const DDataField&) const { return false; }
    // A frame or background value: 1001 where the field does not apply, else the model's check.
    virtual int ValidateFrame(const DDataField& frame) const;
    virtual int ValidateBgColor(const DDataField& colour) const;
    virtual int ValidateTextColor(const DDataField& colour) const;
    // The text shown: 1040 when empty, 1015 when longer than GetMaxTextLength, 1043 for a control
    // character.
    virtual int ValidateText(const DMultiLangString& text) const;
    // The text, the text colour where it applies, then a framed text too long for the display's
    // frame (1015 on the text). The first failing code and its field.
    virtual int ValidateObject(const DGrStaticText& object, const DDataField*& badField) const;
    // A new static text has an empty text.
    virtual void SetDefaults(DGrStaticText& object) const;
    // The display's text columns.
    virtual std::uint32_t GetMaxTextLength() const;

    // The current model's rules; null when the model has no static texts.
    static const TGrStaticTextRules* Current();
};
