#pragma once

#include "core/DIOValue.h"
#include "core/ObjectTypeIds.h"
#include "model/TxFieldKinds.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/GraphicFieldKinds.h"
#include "model/JudgedFields.h"
#include "model/TGrDiagramRules.h"

#include <utility>

// The key and the older key (read only) of each diagram field.
const char* DiagramKeyName(int field);
const char* DiagramLegacyKeyName(int field);
// Whether the current model's diagram adapter uses the field; false without one.
bool IsDiagramFieldUsed(int field);
// Whether the adapter's check passes a temporary field holding the value; the code is recorded
// as the last validation result. False without an adapter.
bool PassesDiagramCheck(int field, const DDataField& candidate);

// A diagram field of kind Kind under its key and older key.
template <class Kind, int Id>
class DiagramKeyed : public Kind
{
public:
    template <class... Args>
    explicit DiagramKeyed(Args&&... args) : Kind(DiagramKeyName(Id), std::forward<Args>(args)...)
    {
    }
    const char* GetLegacyKeyName() const override { return DiagramLegacyKeyName(Id); }
    bool IsKindOf(int kind) const override { return (Id == kDgMan && kind == kKindMan) || Kind::IsKindOf(kind); }
};

// The diagram fields: offered and checked by the current model's diagram adapter.
struct DiagramJudge
{
    static bool IsUsed(int field) { return IsDiagramFieldUsed(field); }
    static bool Passes(int field, const DDataField& candidate) { return PassesDiagramCheck(field, candidate); }
};
template <class Kind, int Id>
using DiagramField = JudgedField<DiagramKeyed<Kind, Id>, DiagramJudge, Id>;
template <class Kind, int Id>
using DiagramNumberField = JudgedNumber<DiagramKeyed<Kind, Id>, DiagramJudge, Id>;
template <class Kind, int Id>
using DiagramChoiceField = JudgedChoice<DiagramKeyed<Kind, Id>, DiagramJudge, Id>;
template <class Kind, int Id>
using DiagramTextField = JudgedText<DiagramKeyed<Kind, Id>, DiagramJudge, Id>;

// The XY diagram: one or two curves, each a run of coordinate pairs read from two blocks of
// consecutive controller registers (X values and Y values), on two fixed axes. Which fields apply,
// the number of curves, the checks and the defaults are up to the current model's diagram adapter.
class DGrDiagram : public DGrDynFontFreeSize
{
public:
    static constexpr unsigned kMaxCurves = 2;

    using RegCountField = DiagramNumberField<DUnsigned, kDgRegCount>;
    using YIOField = DiagramTextField<DIOValue, kDgYIO>;
    using YMinValueField = DiagramField<DFKindDouble<kKindMinValue>, kDgYMinValue>;
    using YMaxValueField = DiagramField<DFKindDouble<kKindMaxValue>, kDgYMaxValue>;
    using YScaleDivField = DiagramField<DFScaleDiv, kDgYScaleDiv>;
    using YScaleTicField = DiagramField<DFScaleTic, kDgYScaleTic>;
    using XIOField = DiagramTextField<DIOValue, kDgXIO>;
    using XMinValueField = DiagramField<DFKindDouble<kKindMinValue>, kDgXMinValue>;
    using XMaxValueField = DiagramField<DFKindDouble<kKindMaxValue>, kDgXMaxValue>;
    using XScaleDivField = DiagramField<DFScaleDiv, kDgXScaleDiv>;
    using XScaleTicField = DiagramField<DFScaleTic, kDgXScaleTic>;
    // 1 "Line", 2 "Bar".
    class ValueFormField : public DiagramChoiceField<DEnumerated, kDgValueForm>
    {
    public:
        ValueFormField();
    };
    using BgColorField = DiagramNumberField<DFKindColor<kKindBgColor>, kDgBgColor>;
    using ScaleColorField = DiagramNumberField<DFScaleColor, kDgScaleColor>;
    using CurveColorField = DiagramNumberField<DFColor, kDgCurveColor>;
    using FrameField = DiagramChoiceField<DFFrame, kDgFrame>;
    using GridField = DiagramField<DFGrid, kDgGrid>;
    using GridColorField = DiagramNumberField<DFGridColor, kDgGridColor>;
    using ManField = DiagramField<DBoolean, kDgMan>;
    // 1 "Thin", 2 "Thick".
    class CurveThicknessField : public DiagramChoiceField<DEnumerated, kDgCurveThickness>
    {
    public:
        CurveThicknessField();
    };
    using CurrentCursorIOField = DiagramTextField<DIOValue, kDgCurrentCursorIO>;
    using CurrentCurveIOField = DiagramTextField<DIOValue, kDgCurrentCurveIO>;
    using XEditStepField = DiagramNumberField<DUnsigned, kDgXEditStep>;
    using YEditStepField = DiagramNumberField<DUnsigned, kDgYEditStep>;
    class GraphNameField : public DiagramTextField<DString, kDgGraphName>
    {
    public:
        GraphNameField() = default;
        // The adapter's longest name; the string kind's own limit without an adapter.
        std::size_t GetMaxLength() const override;
    };

    static const RuntimeClass kRuntimeClass;

    // The adapter gives a new diagram its defaults.
    DGrDiagram();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    // Both curves, whatever the current terminal offers; then the size is recalculated.
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrDiagram; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrDiagram>(); }
    // Curve 0 and the shared fields; curve 1 too while the current terminal offers two curves.
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsSizeDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The adapter's object check, then, in a project test, a diagram none of whose curves has
    // both its registers is reported as not connected.
    bool Verify(std::uint32_t context) override;
    // The graphic object's purge, then the fields the new model does not offer reset.
    bool PurgeUnsupported(bool apply) override;
    // Every register field, then each curve's X and Y register runs after their first registers.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    // Fitted by the current model's diagram rules (the colour families widen a small rectangle).
    void SetRect(const GrRect& rect) override;
    // A compact listing: a line per curve with its pair count, then the curves' Y and X registers.
    // Else a title, the registers, the axes, each curve's pair count and value form, frame and grid.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    unsigned GetKindNameId() const override { return 14890; }
    // The scale colour is the foreground.
    bool GetFgColor(DFColor& colour) const override;
    bool SetFgColor(const DFColor& colour) override;
    bool GetBgColor(DFColor& colour) const override;
    bool SetBgColor(const DFColor& colour) override;

    // The current terminal's number of curves; 0 without a diagram adapter.
    static unsigned GetCurveCount();
    // Field `field` (a DiagramFieldId) of curve `curve`; the shared fields ignore the curve.
    DDataField& GetField(int field, int curve = 0);
    const DDataField& GetField(int field, int curve = 0) const;
    // Whether curve 0's operator input is offered: the property dynamics ask it.
    static bool IsCurveManOffered();

    RegCountField& GetRegCount(int curve) { return m_regCount[curve]; }
    XIOField& GetXIO(int curve) { return m_xIO[curve]; }
    YIOField& GetYIO(int curve) { return m_yIO[curve]; }
    GraphNameField& GetGraphName(int curve) { return m_graphName[curve]; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    // Both curves, for copies.
    static bool EnumAllFields(DBase& object, int index, FieldRef& ref);

private:
    friend class TGrDiagramRules;

    // The table of entries 0 to 31 (the first count of them handed out).
    static bool SelectEntry(DBase& object, int index, FieldRef& ref, int count);

    RegCountField m_regCount[kMaxCurves];
    YIOField m_yIO[kMaxCurves];
    YMinValueField m_yMinValue;
    YMaxValueField m_yMaxValue;
    YScaleDivField m_yScaleDiv;
    YScaleTicField m_yScaleTic;
    XIOField m_xIO[kMaxCurves];
    XMinValueField m_xMinValue;
    XMaxValueField m_xMaxValue;
    XScaleDivField m_xScaleDiv;
    XScaleTicField m_xScaleTic;
    ValueFormField m_valueForm[kMaxCurves];
    BgColorField m_bgColor;
    ScaleColorField m_scaleColor;
    CurveColorField m_curveColor[kMaxCurves];
    FrameField m_frame;
    GridField m_grid;
    GridColorField m_gridColor;
    ManField m_man[kMaxCurves];
    CurveThicknessField m_curveThickness;
    CurrentCursorIOField m_currentCursorIO;
    CurrentCurveIOField m_currentCurveIO;
    XEditStepField m_xEditStep;
    YEditStepField m_yEditStep;
    GraphNameField m_graphName[kMaxCurves];
};
