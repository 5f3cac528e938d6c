#pragma once

#include "model/GrRect.h"

#include <cstddef>
#include <cstdint>

class DDataField;
class DGrDiagram;

// The fields of a diagram, in the order of its field table; the curve fields (the pair count, the
// registers, the value form, the colour, the operator input and the name) exist once per curve.
enum DiagramFieldId : int {
    kDgRegCount,
    kDgYIO,
    kDgYMinValue,
    kDgYMaxValue,
    kDgYScaleDiv,
    kDgYScaleTic,
    kDgXIO,
    kDgXMinValue,
    kDgXMaxValue,
    kDgXScaleDiv,
    kDgXScaleTic,
    kDgValueForm,
    kDgBgColor,
    kDgScaleColor,
    kDgCurveColor,
    kDgFrame,
    kDgGrid,
    kDgGridColor,
    kDgMan,
    kDgCurveThickness,
    kDgCurrentCursorIO,
    kDgCurrentCurveIO,
    kDgXEditStep,
    kDgYEditStep,
    kDgGraphName,
    kDgFieldCount
};

// What sets a diagram adapter family apart from the base family.
struct DiagramFamily
{
    unsigned curves = 1;
    // The first colour family and those derived from it: frame, colours (with colour schemes),
    // the terminal's colour and frame checks, the default colours, frame, grid and edit steps.
    bool colourFamily = false;
    bool grid = false;
    // The two-curve families: line thickness and curve names, their checks and those of the edit
    // steps and the current-cursor and current-curve signals.
    bool twoCurveFields = false;
    // The one family with operator input on the curves.
    bool operatorInput = false;
    std::uint32_t defaultFrame = 1;
};

// What the diagram adapter of a terminal family decides: the number of curves, which fields apply,
// the checks of values and of the whole diagram, the defaults of a new diagram and the fitting of
// its rectangle. A family's adapter derives from TObject and from these rules, built with its
// family's answers; a model whose adapter does not derive from them answers as its named family
// (or, for a name these rules do not know, as the base family).
class TGrDiagramRules
{
public:
    explicit TGrDiagramRules(const DiagramFamily& family = {}) : m_family(family) {}
    virtual ~TGrDiagramRules() = default;

    virtual unsigned GetCurveCount() const { return m_family.curves; }
    // The longest curve name: 40 in the two-curve families, 0 (not offered) in the others.
    virtual std::size_t GetGraphNameMaxLength() const { return m_family.twoCurveFields ? 40 : 0; }
    virtual bool IsFieldUsed(int field) const;
    // Validation code of a temporary field holding a value for field `field` (0 or 1001: valid).
    virtual int CheckField(int field, const DDataField& candidate) const;
    // The whole diagram: the first failing code and its field, or 0.
    virtual int ValidateObject(DGrDiagram& diagram, DDataField*& badField) const;
    virtual void SetDefaults(DGrDiagram& diagram) const;
    // The least width and height a drawn rectangle is widened to: 30 pixels in the colour families.
    virtual std::int32_t GetMinimumSide() const { return m_family.colourFamily ? 30 : 0; }

    // The rectangle a diagram takes when asked for rect: here widened to the least side; the
    // family's adapter also keeps it inside the display with a plot area that is not empty.
    virtual GrRect FitRect(const DGrDiagram& diagram, const GrRect& rect) const;

    const DiagramFamily& GetFamily() const { return m_family; }

    // The current model's rules; null when the model has no diagrams.
    static const TGrDiagramRules* Current();
    // The rules of a named family; null for a name they do not know.
    static const TGrDiagramRules* Variant(const char* name);

private:
    DiagramFamily m_family;
};
