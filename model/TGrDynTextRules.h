#pragma once

#include "model/GrRect.h"

#include <cstdint>

class DGrDynText;
class DGrDynTextFixedFont;
class DGrObject;
struct FontSize;

// What the dynamic-text adapter of a model decides for the objects whose size follows from their
// text: width and height from the font, the character count and the frame, the font that fits a
// dragged rectangle, and the font check. A family's adapter derives from TObject and from these
// rules and overrides what it changes; an adapter that does not answers as the base adapter
// written here (character cells).
class TGrDynTextRules
{
public:
    virtual ~TGrDynTextRules() = default;

    // n characters of w x h cells; a frame adds 12 less the font's width class to the width and
    // 12 less its height class to the height.
    virtual std::int32_t GetWidth(const DGrDynText& object) const;
    virtual std::int32_t GetHeight(const DGrDynText& object) const;
    // Places the object at the rectangle with the largest font the model has that fits it (the
    // smallest when none does), then moves it back onto the display.
    virtual void FitFontToRect(DGrDynText& object, const GrRect& rect) const;
    // Fixed-font objects: the characters of a row of w x h cells, in as many rows as the object
    // has (at least one), with the same frame allowance.
    virtual std::int32_t GetFixedWidth(const DGrDynTextFixedFont& object) const;
    virtual std::int32_t GetFixedHeight(const DGrDynTextFixedFont& object) const;
    // Places the object at the rectangle with the largest fixed font the terminal accepts that
    // fits it (the smallest accepted when none does), then moves it back onto the display.
    virtual void FitFixedFontToRect(DGrDynTextFixedFont& object, const GrRect& rect) const;
    // The model's font check.
    virtual int ValidateFont(const FontSize& font) const;
    // How far the text sits inside the object's edge; the base model has none.
    virtual std::int32_t GetTextInsetX(const DGrDynText&) const { return 0; }
    virtual std::int32_t GetTextInsetY(const DGrDynText&) const { return 0; }

    // The current model's rules; null when the model has no dynamic-text adapter.
    static const TGrDynTextRules* Current();
    // Moves the object back onto the display by its bounding rectangle.
    static void KeepOnDisplay(DGrObject& object);

protected:
    static void GetDisplaySize(std::int32_t& width, std::int32_t& height);
};
