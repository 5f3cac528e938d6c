#pragma once

#include "adapters/core/TObject.h"
#include "adapters/graphics/GrFamily.h"
#include "model/TGrDynFontFreeSizeRules.h"
#include "model/TGrDynTextRules.h"
#include "terminals/AdapterCreators.h"

// The dynamic-text adapter of a terminal family. It writes no record of its own; it sizes the
// objects whose size follows from their text. The J-series families give the resizable font the
// dragged rectangle's size and set a framed text 5 pixels in from the frame; the J700 family
// measures fixed fonts by the text field its screens draw.
class TOGrDynText : public TObject, public TGrDynTextRules
{
public:

    TOGrDynText(Terminal& owner, GrFamily family) : TObject(owner), m_family(family) {}

    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }

    // J-series, resizable font: its stored size, plus 10 on each axis with a frame. J700, fixed
    // font: the framed text field of the characters from (1, 1), less 10 without a frame; the
    // height is that of one row times the object's rows.
    std::int32_t GetWidth(const DGrDynText& object) const override;
    std::int32_t GetHeight(const DGrDynText& object) const override;
    // J-series: a resizable font takes the rectangle's size (less the frame, at least 5 pixels per
    // character and 5 high, italic text half its height wider); otherwise the largest fixed size
    // the model accepts that fits, the smallest accepted when none does.
    void FitFontToRect(DGrDynText& object, const GrRect& rect) const override;
    // J-series: 5 with a frame.
    std::int32_t GetTextInsetX(const DGrDynText& object) const override;
    std::int32_t GetTextInsetY(const DGrDynText& object) const override;

private:
    bool IsJSeries() const { return m_family != GrFamily::ZAV90; }
    bool UsesStoredSize(const DGrDynText& object) const;
    // The framed text field of the object's characters in one row, from (1, 1).
    void GetTextFieldExtent(const DGrDynText& object, std::int32_t& right, std::int32_t& bottom) const;

    GrFamily m_family;
};

// The font adapter of the free-size objects that carry a font; it writes no record either, and its
// answers are those of the rules' base: the font never applies, every font text passes.
class TOGrDynFontFreeSize : public TObject, public TGrDynFontFreeSizeRules
{
public:
    using TObject::TObject;

    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
};

void InstallDynTextAdapters(NamedCreators<AdapterCreator>& creators);
