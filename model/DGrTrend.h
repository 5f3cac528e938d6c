#pragma once

#include "core/DIOValue.h"
#include "core/ObjectTypeIds.h"
#include "model/TxFieldKinds.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/GraphicFieldKinds.h"
#include "model/JudgedFields.h"
#include "model/TGrTrendRules.h"
#include "model/ItemFields.h"

#include <array>
#include <string_view>
#include <utility>

// Whether the current model's trend rules offer a trend field; false without a trend kind.
bool IsTrendFieldUsed(TrendField field);
// Whether the current model's trend rules accept a temporary field holding a value (code 0 or
// 1001, recorded as the last validation code); false without a trend kind.
bool PassesTrendCheck(TrendField field, DDataField& candidate);

// The trend fields: offered and checked by the current model's trend rules.
struct TrendJudge
{
    static bool IsUsed(TrendField field) { return IsTrendFieldUsed(field); }
    static bool Passes(TrendField field, DDataField& candidate) { return PassesTrendCheck(field, candidate); }
};
template <class Base, TrendField Id>
using DTrendField = JudgedField<Base, TrendJudge, Id>;
template <class Base, TrendField Id>
using DTrendTextField = JudgedText<Base, TrendJudge, Id>;
template <class Base, TrendField Id>
using DTrendNumberField = JudgedNumber<Base, TrendJudge, Id>;
template <class Base, TrendField Id>
using DTrendChoiceField = JudgedChoice<Base, TrendJudge, Id>;
template <TrendField Id>
using DTrendIOField = JudgedAddress<TrendJudge, Id>;

// A field read under a second key too, from text forms of older versions.
template <class Base>
class DLegacyKeyed : public Base
{
public:
    template <class... Args>
    explicit DLegacyKeyed(const char* legacyKey, Args&&... args) : Base(std::forward<Args>(args)...),
                                                                  m_legacyKey(legacyKey)
    {
    }
    const char* GetLegacyKeyName() const override { return m_legacyKey; }

private:
    const char* m_legacyKey;
};

// A trend of a graphic block: up to six analog signals (curves) plotted against time, each scaled
// by its own gain and offset, on a Y axis of fixed or register-given limits. The current model's
// trend adapter decides how many curves apply, which fields, and checks them; elements beyond the
// model's curves stay in the object and are stored like the others.
class DGrTrend : public DGrDynFontFreeSize
{
public:
    static constexpr int kCurves = 6;

    // The curve signal also asks the trend rules whether its data type suits a curve.
    class IOField : public DTrendIOField<TrendField::IO>
    {
    public:
        IOField() : JudgedAddress("IO") {}
        bool IsDataTypeAllowed(std::uint32_t dataType) const override;
    };
    using EnableIOField = DTrendIOField<TrendField::EnableIO>;
    using YMinValueIOField = DTrendIOField<TrendField::YMinValueIO>;
    using YMaxValueIOField = DTrendIOField<TrendField::YMaxValueIO>;
    using SampleFullIOField = DTrendIOField<TrendField::SampleFullIO>;
    using EraseTrendDataIOField = DTrendIOField<TrendField::EraseTrendDataIO>;
    using YMinValueField = DLegacyKeyed<DTrendNumberField<DFMinValue, TrendField::MinValue>>;
    using YMaxValueField = DLegacyKeyed<DTrendNumberField<DFMaxValue, TrendField::MaxValue>>;
    using YScaleDivField = DLegacyKeyed<DTrendNumberField<DFScaleDiv, TrendField::ScaleDiv>>;
    using YScaleTicField = DLegacyKeyed<DTrendNumberField<DFScaleTic, TrendField::ScaleTic>>;
    using GainField = DTrendNumberField<DFGain, TrendField::Gain>;
    using OffsetField = DTrendNumberField<DFOffset, TrendField::Offset>;
    using YValueFormField = DTrendChoiceField<DFValueForm, TrendField::ValueForm>;
    using YScaleField = DTrendChoiceField<DEnumerated, TrendField::YScale>;
    using FrameField = DTrendChoiceField<DFFrame, TrendField::Frame>;
    using XSampleIntField = DTrendTextField<DFTimeHMS, TrendField::XSampleInt>;
    using XTimeRangeField = DTrendTextField<DFTimeHMS, TrendField::XTimeRange>;
    using TimeScaleDivField = DTrendTextField<DFTimeHMS, TrendField::TimeScaleDiv>;
    using TimeScaleTicField = DTrendTextField<DFTimeHMS, TrendField::TimeScaleTic>;
    using NameField = DTrendTextField<DFName, TrendField::Name>;
    using XSampleCountField = DTrendNumberField<DUnsigned, TrendField::XSampleCount>;
    using SampleFullLimitField = DTrendNumberField<DUnsigned, TrendField::SampleFullLimit>;
    using BgColorField = DTrendNumberField<DFBgColor, TrendField::BgColor>;
    using ScaleColorField = DTrendNumberField<DFScaleColor, TrendField::ScaleColor>;
    class PlotColorField : public DTrendNumberField<DFColor, TrendField::PlotColor>
    {
    public:
        PlotColorField() : JudgedNumber("PlotColor") {}
    };
    using GridColorField = DTrendNumberField<DFGridColor, TrendField::GridColor>;
    using GridField = DTrendField<DFGrid, TrendField::Grid>;

    // The Y scale's places: 1 "None", 2 "Left", 3 "Right", 4 "Both".
    static const EnumEntry kYScales[4];

    static const RuntimeClass kRuntimeClass;

    // The current model's trend adapter gives a new trend its defaults.
    DGrTrend();

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    // Copies, then recalculates the size in terminal memory.
    void CopyFrom(const DBase& source) override;
    std::uint32_t GetType() const override { return kTypeGrTrend; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DGrTrend>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool IsSupportedByTerminal() const override;
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsSizeDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The adapter's object check; in a project check, a trend without any curve signal below the
    // model's curve count is reported as not connected.
    // A project holding more trends than the model allows fails with "Too many trends in project".
    bool Verify(std::uint32_t context) override;
    // Fitted by the current model's trend adapter.
    void SetRect(const GrRect& rect) override;
    // The graphic object's purge; curves beyond the model's count lose their signals; with analog
    // dynamics the Y registers become "Minimum value" and "Maximum value" property dynamics; then
    // the fields the new model does not offer are reset.
    bool PurgeUnsupported(bool apply) override;
    // The scheme by type and key, then the six curve colours from the scheme's six plot entries.
    bool ApplyColorScheme() override;
    // The compact listing: one line with the name and the sampling, then the signals of the
    // model's curves and the enable signal; else the documentation's title and field lines.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    unsigned GetKindNameId() const override { return 14560; }
    // The background is "BgColor", the foreground "ScaleColor".
    bool GetBgColor(DFColor& colour) const override;
    bool SetBgColor(const DFColor& colour) override;
    bool GetFgColor(DFColor& colour) const override;
    bool SetFgColor(const DFColor& colour) override;

    // 1 when the name that candidate carries (a trend's "Name" or a data logger's name) is not
    // empty and another trend of a graphic block (in groups too) or a data logger of the current
    // project has it (exact comparison); the object being edited never counts. Else 0.
    static int IsNameInUse(const DBase* edited, const DBase& candidate);
    // How many trends of the current project's graphic blocks and data loggers carry the name.
    static int CountNameUses(std::string_view name);
    // How many trends the current project's graphic blocks hold (in groups too).
    static int CountProjectTrends();
    // The input mode of the curve page's gain calculator (the adapter's; 0 without one).
    static unsigned QueryGainCalcMode();
    // Whether the current model's trend edits its Y limits as integers; false without a trend.
    static bool HasIntegerLimits();

    IOField& GetCurveIO(int curve) { return m_io[std::size_t(curve)]; }
    PlotColorField& GetPlotColor(int curve) { return m_plotColor[std::size_t(curve)]; }
    GainField& GetGain(int curve) { return m_gain[std::size_t(curve)]; }
    OffsetField& GetOffset(int curve) { return m_offset[std::size_t(curve)]; }
    EnableIOField& GetEnableIO() { return m_enableIO; }
    YMinValueField& GetMinValue() { return m_minValue; }
    YMaxValueField& GetMaxValue() { return m_maxValue; }
    YValueFormField& GetValueForm() { return m_valueForm; }
    XSampleIntField& GetXSampleInt() { return m_xSampleInt; }
    XSampleCountField& GetXSampleCount() { return m_xSampleCount; }
    XTimeRangeField& GetXTimeRange() { return m_xTimeRange; }
    YScaleField& GetYScale() { return m_yScale; }
    YScaleDivField& GetScaleDiv() { return m_scaleDiv; }
    YScaleTicField& GetScaleTic() { return m_scaleTic; }
    TimeScaleDivField& GetTimeScaleDiv() { return m_timeScaleDiv; }
    TimeScaleTicField& GetTimeScaleTic() { return m_timeScaleTic; }
    NameField& GetName() { return m_name; }
    const NameField& GetName() const { return m_name; }
    FrameField& GetFrameField() { return m_frame; }
    BgColorField& GetBgColorField() { return m_bgColor; }
    ScaleColorField& GetScaleColorField() { return m_scaleColor; }
    GridField& GetGrid() { return m_grid; }
    GridColorField& GetGridColor() { return m_gridColor; }
    YMinValueIOField& GetYMinValueIO() { return m_yMinValueIO; }
    YMaxValueIOField& GetYMaxValueIO() { return m_yMaxValueIO; }
    SampleFullLimitField& GetSampleFullLimit() { return m_sampleFullLimit; }
    SampleFullIOField& GetSampleFullIO() { return m_sampleFullIO; }
    EraseTrendDataIOField& GetEraseTrendDataIO() { return m_eraseTrendDataIO; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    bool PrintListing(PrintContext& context);
    bool PrintDocumentation(PrintContext& context);
    // Moves a Y register into a new analog property dynamic of the property named by the first
    // line of string textId.
    void MoveRegisterToDynamic(DIOValue& reg, unsigned textId);

    std::array<IOField, kCurves> m_io;
    YMinValueField m_minValue{"YMinValue"};
    YMaxValueField m_maxValue{"YMaxValue"};
    YValueFormField m_valueForm;
    XSampleIntField m_xSampleInt{"XSampleInt"};
    XSampleCountField m_xSampleCount{"XSampleCount"};
    XTimeRangeField m_xTimeRange{"XTimeRange"};
    YScaleField m_yScale{"YScale", kYScales, 3};
    YScaleDivField m_scaleDiv{"YScaleDiv", "ScaleDiv"};
    YScaleTicField m_scaleTic{"YScaleTic", "ScaleTic"};
    TimeScaleDivField m_timeScaleDiv{"TimeScaleDiv", TGrTrendRules::GetTextFieldMaxLength()};
    TimeScaleTicField m_timeScaleTic{"TimeScaleTic", TGrTrendRules::GetTextFieldMaxLength()};
    EnableIOField m_enableIO{"EnableIO"};
    NameField m_name{"Name", TGrTrendRules::GetTextFieldMaxLength()};
    FrameField m_frame;
    BgColorField m_bgColor;
    ScaleColorField m_scaleColor{"ScaleColor"};
    std::array<PlotColorField, kCurves> m_plotColor;
    std::array<GainField, kCurves> m_gain;
    std::array<OffsetField, kCurves> m_offset;
    GridField m_grid;
    GridColorField m_gridColor{"GridColor"};
    YMinValueIOField m_yMinValueIO{"YMinValueIO"};
    YMaxValueIOField m_yMaxValueIO{"YMaxValueIO"};
    SampleFullLimitField m_sampleFullLimit{"SampleFullLimit"};
    SampleFullIOField m_sampleFullIO{"SampleFullIO"};
    EraseTrendDataIOField m_eraseTrendDataIO{"EraseTrendDataIO"};
};
