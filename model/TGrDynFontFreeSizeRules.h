#pragma once

struct FontSize;

// What a model's font adapter for free-size objects decides: whether their font applies and
// whether a font passes. The one adapter the models have answers as written here: the font never
// applies and every font text is accepted without a message.
class TGrDynFontFreeSizeRules
{
public:
    virtual ~TGrDynFontFreeSizeRules() = default;

    virtual bool IsFontAvailable() const { return false; }
    virtual int ValidateFont(const FontSize& font) const;

    // The current model's rules; null when the model has no such adapter.
    static const TGrDynFontFreeSizeRules* Current();
};
