/*
 * Decides which fields of a diagram are used, checks them singly and together, and supplies
 * default values and a minimum size. The m_family record steers this: IsFieldUsed says whether a
 * field counts, CheckField judges one value, and ValidateObject combines both before it compares
 * fields with each other. Current chooses the rules for the current terminal, trying the adapter
 * itself, then the Variant table, then a base object. Colours and frame types are judged by the
 * terminal, and without one they are not checked.
 */
#include "model/TGrDiagramRules.h"

#include "core/FieldChecks.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "drivers/DriverInterface.h"
#include "model/DGrDiagram.h"
#include "terminals/AdapterKind.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The data types of 32-bit registers, which a diagram cannot read as coordinates, and those of
// 16-bit registers, which it can even where the driver does not call the address a word.
constexpr std::uint32_t kDoubleWordTypes = LD_TYPE_INT32 | LD_TYPE_FLOAT | LD_TYPE_UINT32 | LD_TYPE_BCD32;
constexpr std::uint32_t kWordTypes = LD_TYPE_INT16 | LD_TYPE_BCD16 | LD_TYPE_UINT16;

bool IsColourField(int field)
{
    return field == kDgBgColor || field == kDgScaleColor || field == kDgCurveColor || field == kDgGridColor;
}

// Signed 64 bits hold any unsigned 32-bit value without wrapping.
std::int64_t ValueOf(const DDataField& field)
{
    return FieldValue(field);
}

// The coordinate registers: the I/O check, then no double words (1054) and words only (1012).
int CheckRegisterIO(const DDataField& candidate)
{
    // The check runs on a local copy, so the const candidate stays as it is. The cast is
    // unchecked: the field has to be a DIOValue.
    DIOValue io(static_cast<const DIOValue&>(candidate));
    if (const int code = CheckIO(io); code != kValid)
        return code;
    if (io.IsEmpty())
        return kValid;
    const std::uint32_t dataType = io.GetDataType();
    // Tested before the word test, so a 32-bit register is refused as a double word even if the
    // driver calls it analog. An LD_TYPE_UINT16 register passes below even if the driver does not.
    if (dataType & kDoubleWordTypes)
        return kErrDoubleWord;
    return io.IsAnalog() || (dataType & kWordTypes) ? kValid : kErrIONotWord;
}

// The signals of the operator input: the I/O check, then analog addresses only.
int CheckAnalogIO(const DDataField& candidate)
{
    DIOValue io(static_cast<const DIOValue&>(candidate));
    if (const int code = CheckIO(io); code != kValid)
        return code;
    // Unlike in CheckRegisterIO, the data type plays no part: a 16-bit type does not help an
    // address that is not analog.
    return io.IsEmpty() || io.IsAnalog() ? kValid : kErrIONotWord;
}

// Gives 0 without a terminal or display; ValidateObject hands the width on to CheckScale.
int DisplayWidth()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetPixelWidth() : 0;
}

// The minimum against the maximum of one axis: 1006 when above, 1049 when equal, on the minimum.
int CheckRange(DDataField& minimum, const DDataField& maximum, DDataField*& badField)
{
    // 0 against 100 passes, 100 against 0 gives kErrMinNotBelowMax and 50 against 50 gives
    // kErrMinEqualsMax. Both fields must be DDouble, as the casts are unchecked.
    const double low = static_cast<const DDouble&>(minimum).GetValue();
    const double high = static_cast<const DDouble&>(maximum).GetValue();
    const int code = low > high ? kErrMinNotBelowMax : low == high ? kErrMinEqualsMax : kValid;
    FailsAt(code, minimum, badField);
    return code;
}

} // namespace

// The grid colour goes with the colour fields and not with m_family.grid, so a colour family
// without a grid still uses it on a colour terminal. Fields not listed are used by every family,
// provided the index is in range.
bool TGrDiagramRules::IsFieldUsed(int field) const
{
    switch (field) {
    case kDgBgColor:
    case kDgScaleColor:
    case kDgCurveColor:
    case kDgGridColor: {
        const Terminal* terminal = GetCurrentTerminal();
        return m_family.colourFamily && terminal && terminal->HasColors();
    }
    case kDgFrame: return m_family.colourFamily;
    case kDgGrid: return m_family.grid;
    case kDgCurveThickness:
    case kDgGraphName: return m_family.twoCurveFields;
    case kDgMan:
    case kDgCurrentCursorIO:
    case kDgCurrentCurveIO:
    case kDgXEditStep:
    case kDgYEditStep: return m_family.operatorInput;
    default: return field >= 0 && field < kDgFieldCount;
    }
}

// Works in stages: fields judged alike for every family, then those of the colour family, then the
// two-curve ones. A field no stage claims gets kValidNoMessage, which is no failure. IsFieldUsed
// is left to the caller: for "TOGrDiagram_J700_400" an X edit step of 0 gives kErrTooSmall here,
// yet ValidateObject skips it because that family has no operator input.
int TGrDiagramRules::CheckField(int field, const DDataField& candidate) const
{
    switch (field) {
    case kDgRegCount: return ValueOf(candidate) == 0 ? kErrTooSmall : kValid;
    case kDgYIO:
    case kDgXIO: return CheckRegisterIO(candidate);
    case kDgYMinValue:
    case kDgYMaxValue:
    case kDgYScaleDiv:
    case kDgYScaleTic:
    case kDgXMinValue:
    case kDgXMaxValue:
    case kDgXScaleDiv:
    // Any axis value passes on its own; ValidateObject compares minimum with maximum and checks
    // the scale steps against them.
    case kDgXScaleTic: return kValid;
    case kDgValueForm: return ValueOf(candidate) == 1 || ValueOf(candidate) == 2 ? kValid : kErrNotValid;
    default: break;
    }
    const Terminal* terminal = GetCurrentTerminal();
    if (m_family.colourFamily && terminal) {
        if (IsColourField(field))
            return terminal->ValidateColor(int(ValueOf(candidate)));
        if (field == kDgFrame)
            return terminal->ValidateFrameType(int(ValueOf(candidate)));
        if (field == kDgGrid)
            return kValid;
    }
    if (m_family.twoCurveFields) {
        switch (field) {
        case kDgGraphName:
            return candidate.GetText().size() > GetGraphNameMaxLength() ? kErrStringTooLong : kValid;
        case kDgXEditStep:
        case kDgYEditStep: return ValueOf(candidate) == 0 ? kErrTooSmall : kValid;
        case kDgCurrentCursorIO:
        case kDgCurrentCurveIO: return CheckAnalogIO(candidate);
        case kDgCurveThickness: return kValid;
        default: break;
        }
    }
    return kValidNoMessage;
}

int TGrDiagramRules::ValidateObject(DGrDiagram& diagram, DDataField*& badField) const
{
    // Checks field (of curve) unless the family does not use it; true when it failed.
    const auto fails = [&](int field, int curve, int& code) {
        DDataField& value = diagram.GetField(field, curve);
        // The value of an unused field is not looked at, so a leftover from another family cannot
        // make the diagram fail.
        code = IsFieldUsed(field) ? CheckField(field, value) : kValidNoMessage;
        return FailsAt(code, value, badField);
    };
    int code = kValid;
    // These fields are read with curve index 0. The order of the list fixes which of several bad
    // fields is reported.
    for (int field : {kDgXMinValue, kDgXMaxValue, kDgXScaleDiv, kDgXScaleTic, kDgYMinValue, kDgYMaxValue,
                      kDgYScaleDiv, kDgYScaleTic, kDgBgColor, kDgScaleColor, kDgFrame, kDgGrid, kDgGridColor,
                      kDgCurveThickness, kDgCurrentCursorIO, kDgCurrentCurveIO, kDgXEditStep})
        if (fails(field, 0, code))
            return code;
    // The cap keeps the index below kMaxCurves even if the rules give a larger count. With one
    // curve in the family, the second curve's registers and colour are not checked.
    for (int curve = 0; curve < int(std::min(GetCurveCount(), DGrDiagram::kMaxCurves)); ++curve)
        for (int field : {kDgXIO, kDgYIO, kDgCurveColor, kDgValueForm, kDgRegCount})
            if (fails(field, curve, code))
                return code;

    // Ranges come before scales, so a reversed or empty axis is reported before its scale steps
    // are looked at.
    const std::pair<int, int> axes[] = {{kDgXMinValue, kDgXMaxValue}, {kDgYMinValue, kDgYMaxValue}};
    for (const auto& [minimum, maximum] : axes)
        if (code = CheckRange(diagram.GetField(minimum), diagram.GetField(maximum), badField); code != kValid)
            return code;
    const int scales[][4] = {{kDgXScaleDiv, kDgXScaleTic, kDgXMinValue, kDgXMaxValue},
                             {kDgYScaleDiv, kDgYScaleTic, kDgYMinValue, kDgYMaxValue}};
    for (const auto& scale : scales) {
        // CheckScale reports into a local pointer, so badField changes only when the scale really
        // fails.
        DDataField* failing = nullptr;
        code = CheckScale(diagram.GetField(scale[0]), diagram.GetField(scale[1]), diagram.GetField(scale[2]),
                          diagram.GetField(scale[3]), failing, DisplayWidth());
        if (code != kValid) {
            badField = failing;
            return code;
        }
    }
    // Both names, whatever the number of curves.
    if (m_family.twoCurveFields)
        for (int curve = 0; curve < int(DGrDiagram::kMaxCurves); ++curve) {
            DDataField& name = diagram.GetField(kDgGraphName, curve);
            if (FailsAt(code = CheckField(kDgGraphName, name), name, badField))
                return code;
        }
    return kValid;
}

void TGrDiagramRules::SetDefaults(DGrDiagram& diagram) const
{
    // This first part applies to every family and needs no terminal. Its axis values satisfy
    // CheckRange, as 0 is below 100.
    diagram.m_regCount[0].SetValue(10);
    for (unsigned curve = 0; curve < DGrDiagram::kMaxCurves; ++curve) {
        diagram.m_xIO[curve].SetText("");
        diagram.m_yIO[curve].SetText("");
    }
    const std::pair<int, double> axes[] = {
        {kDgYMinValue, 0.0},  {kDgYMaxValue, 100.0}, {kDgYScaleDiv, 20.0}, {kDgYScaleTic, 10.0},
        {kDgXMinValue, 0.0},  {kDgXMaxValue, 100.0}, {kDgXScaleDiv, 20.0}, {kDgXScaleTic, 10.0},
    };
    for (const auto& [field, value] : axes)
        static_cast<DDouble&>(diagram.GetField(field)).SetValue(value);
    diagram.m_valueForm[0].SetValue(1);
    const Terminal* terminal = GetCurrentTerminal();
    // Outside the colour family, or without a terminal, the colours, frame, grid, edit steps and
    // the second curve's register count and value form keep the values they had.
    if (!m_family.colourFamily || !terminal)
        return;
    const DefaultColors colours = terminal->GetDefaultColors();
    diagram.m_bgColor.SetValue(std::uint32_t(colours.background));
    diagram.m_scaleColor.SetValue(std::uint32_t(terminal->GetDefaultFgColor()));
    diagram.m_gridColor.SetValue(std::uint32_t(colours.trendGrid));
    diagram.m_curveColor[0].SetValue(std::uint32_t(colours.trendCurve1));
    diagram.m_curveColor[1].SetValue(std::uint32_t(colours.trendCurve2));
    diagram.m_frame.SetValue(m_family.defaultFrame);
    // Set for the whole colour family, even where the field is unused: "TOGrDiagram_J300" has no
    // grid, yet m_grid becomes 1, and IsFieldUsed keeps it out of the check.
    diagram.m_grid.SetValue(1);
    diagram.m_regCount[1].SetValue(10);
    diagram.m_curveThickness.SetValue(1);
    diagram.m_xEditStep.SetValue(10);
    diagram.m_yEditStep.SetValue(10);
    diagram.m_valueForm[1].SetValue(1);
}

GrRect TGrDiagramRules::FitRect(const DGrDiagram&, const GrRect& rect) const
{
    // Only enlarges, and treats each side by itself: a wide, low rectangle keeps its width and
    // gains height.
    GrRect fitted = rect;
    if (fitted.Width() < GetMinimumSide())
        fitted.SetWidth(GetMinimumSide());
    if (fitted.Height() < GetMinimumSide())
        fitted.SetHeight(GetMinimumSide());
    return fitted;
}

// Goes from the most specific answer to the most general. A null adapter makes the dynamic_cast
// give null, so the search goes on by name, and an unknown name ends at the base object. Null
// comes back only without a terminal or without the diagram kind, and callers must test for it.
const TGrDiagramRules* TGrDiagramRules::Current()
{
    const Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->HasAdapterKind(AdapterKind::GrDiagram))
        return nullptr;
    if (const auto* rules = dynamic_cast<const TGrDiagramRules*>(terminal->GetAdapter(AdapterKind::GrDiagram)))
        return rules;
    if (const TGrDiagramRules* family = Variant(terminal->GetAdapterVariantName(AdapterKind::GrDiagram)))
        return family;
    static const TGrDiagramRules base;
    return &base;
}

// The result points into a static table that lives until the program ends, so it may be kept but
// not deleted.
const TGrDiagramRules* TGrDiagramRules::Variant(const char* name)
{
    if (!name)
        return nullptr;
    // curves, colour family, grid, two-curve fields, operator input, default frame
    static const std::pair<const char*, TGrDiagramRules> families[] = {
        {"TOGrDiagram", TGrDiagramRules()},
        {"TOGrDiagram_J700", TGrDiagramRules({1, true, true, false, false, 1})},
        {"TOGrDiagram_J300", TGrDiagramRules({1, true, false, false, false, 0})},
        {"TOGrDiagram_J900", TGrDiagramRules({2, true, true, true, true, 1})},
        {"TOGrDiagram_J700_400", TGrDiagramRules({2, true, true, true, false, 1})},
        {"TOGrDiagram_J910_400", TGrDiagramRules({2, true, true, true, false, 1})},
    };
    // Compares the text, not the pointers, and only whole names match. "TOGrDiagram_J900" gives
    // two curves, colours, a grid, the two-curve fields, operator input and default frame 1.
    for (const auto& [familyName, rules] : families)
        if (std::strcmp(familyName, name) == 0)
            return &rules;
    return nullptr;
}
