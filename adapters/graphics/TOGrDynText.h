#pragma once

#include "adapters/core/TObject.h"
#include "model/graphics/TGrDynFontFreeSizeRules.h"
#include "model/graphics/TGrDynTextRules.h"
#include "terminals/AdapterCreators.h"

// The dynamic-text adapter of a terminal family. It writes no record of its own; it sizes the
// objects whose size follows from their text. The J-series families give the resizable font the
// dragged rectangle's size and set a framed text 5 pixels in from the frame.
class TOGrDynText : public TObject, public TGrDynTextRules
{
public:
    TOGrDynText(Terminal& owner, bool jSeries) : TObject(owner), m_jSeries(jSeries) {}

    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }

    // J-series, resizable font: its stored size, plus 10 on each axis with a frame.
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
    bool UsesStoredSize(const DGrDynText& object) const;

    bool m_jSeries;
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
