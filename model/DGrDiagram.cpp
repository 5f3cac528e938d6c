/*
 * Holds an XY diagram's fields and routes each decision about them to the current model's adapter,
 * TGrDiagramRules::Current(), which is looked up afresh on each use and may be null. The field ids
 * tie the code together: they index the key table, select a member in GetField and number the
 * entries that SelectEntry hands out. Serializing, comparing and purging walk those entries
 * through EnumFields, whose length follows the terminal's curve count, while copying walks all of
 * them through EnumAllFields. Verifying, collecting registers and printing loop over
 * GetCurveCount() curves, which is 0 without an adapter.
 */
#include "model/DGrDiagram.h"

#include "core/ModelQueries.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/RegisterRun.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/GrRect.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <array>

namespace {

struct DiagramKey
{
    const char* key;
    const char* legacyKey;  // read only; both axes answer to it
};

// Indexed directly by field id, so the rows must stay in the order of the id enumeration; a row
// out of place would give a field another field's key.
constexpr DiagramKey kKeys[kDgFieldCount] = {
    {"RegCount", nullptr},     {"YIO", nullptr},        {"YMinValue", "MinValue"},    {"YMaxValue", "MaxValue"},
    {"YScaleDiv", "ScaleDiv"}, {"YScaleTic", "ScaleTic"}, {"XIO", nullptr},           {"XMinValue", "MinValue"},
    {"XMaxValue", "MaxValue"}, {"XScaleDiv", "ScaleDiv"}, {"XScaleTic", "ScaleTic"},  {"ValueForm", nullptr},
    {"BgColor", nullptr},      {"ScaleColor", nullptr}, {"CurveColor", nullptr},      {"Frame", nullptr},
    {"Grid", nullptr},         {"GridColor", nullptr},  {"Man", nullptr},             {"CurveThickness", nullptr},
    {"CurrentCursorIO", nullptr}, {"CurrentCurveIO", nullptr}, {"XEditStep", nullptr}, {"YEditStep", nullptr},
    {"GraphName", nullptr},
};

// The fields that exist once per curve, in the order of curve 1's entries after the shared ones.
constexpr int kCurveFields[] = {kDgRegCount, kDgYIO, kDgXIO, kDgValueForm, kDgCurveColor, kDgMan, kDgGraphName};
// Entries 0 to 24 are the field ids themselves, taken for curve 0. The seven per-curve fields
// follow for curve 1 as entries 25 to 31, which makes 32 entries with two curves.
constexpr int kOneCurveEntries = kDgFieldCount;
constexpr int kTwoCurveEntries = kDgFieldCount + int(std::size(kCurveFields));

constexpr unsigned kIdsDiagram = 14890;
constexpr unsigned kIdsAnalogSignal = 14561;
constexpr unsigned kIdsFrame = 14573;
constexpr unsigned kIdsGrid = 14578;
// The Y axis's labels, then the X axis's in the same order: division, ticks, minimum, maximum.
constexpr unsigned kAxisLabels[] = {14569, 14570, 14562, 14563, 30500, 30501, 30502, 30503};
// Paired with kAxisLabels by position, so both lists must change together: position 4 prints the X
// scale division under label 30500.
constexpr int kAxisFields[] = {kDgYScaleDiv, kDgYScaleTic, kDgYMinValue, kDgYMaxValue,
                               kDgXScaleDiv, kDgXScaleTic, kDgXMinValue, kDgXMaxValue};
constexpr unsigned kIdsPairCount = 30504;
constexpr unsigned kIdsValueForm = 30505;

constexpr std::array kLineBar = std::to_array<EnumEntry>({{1, "Line", 10224}, {2, "Bar", 10225}});
constexpr std::array kThinThick = std::to_array<EnumEntry>({{1, "Thin", 10226}, {2, "Thick", 10227}});

bool IsCurveField(int field)
{
    return std::find(std::begin(kCurveFields), std::end(kCurveFields), field) != std::end(kCurveFields);
}

} // namespace

const char* DiagramKeyName(int field)
{
    // An id outside the table gives null instead of reading past its end; DiagramLegacyKeyName
    // does the same, and also gives null for a field without an older key.
    return field >= 0 && field < kDgFieldCount ? kKeys[field].key : nullptr;
}

const char* DiagramLegacyKeyName(int field)
{
    return field >= 0 && field < kDgFieldCount ? kKeys[field].legacyKey : nullptr;
}

bool IsDiagramFieldUsed(int field)
{
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    return rules && rules->IsFieldUsed(field);
}

bool PassesDiagramCheck(int field, const DDataField& candidate)
{
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    // Without an adapter the && stops before GetValidationText, so the check fails and the last
    // validation result stays as it was.
    return rules && GetValidationText(rules->CheckField(field, candidate));
}

const RuntimeClass DGrDiagram::kRuntimeClass = {"DGrDiagram", 0, &DGrDynFontFreeSize::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DGrDiagram); }};

// ---- fields

DGrDiagram::ValueFormField::ValueFormField() : JudgedChoice(kLineBar, 1) {}

DGrDiagram::CurveThicknessField::CurveThicknessField() : JudgedChoice(kThinThick, 1) {}

std::size_t DGrDiagram::GraphNameField::GetMaxLength() const
{
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    return rules ? rules->GetGraphNameMaxLength() : DString::GetMaxLength();
}

// ---- the object

DGrDiagram::DGrDiagram()
{
    if (const TGrDiagramRules* rules = TGrDiagramRules::Current())
        rules->SetDefaults(*this);
}

unsigned DGrDiagram::GetCurveCount()
{
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    // The cap protects the two-element member arrays, which callers index with any curve below
    // this count: an adapter reporting 3 still yields 2. The 0 without an adapter makes those
    // loops run no pass at all.
    return rules ? std::min(rules->GetCurveCount(), kMaxCurves) : 0;
}

DDataField& DGrDiagram::GetField(int field, int curve)
{
    // Any curve number other than 1 means curve 0, so the array index stays in range whatever is
    // passed.
    const std::size_t c = curve == 1 ? 1 : 0;
    switch (field) {
    case kDgRegCount: return m_regCount[c];
    case kDgYIO: return m_yIO[c];
    case kDgYMinValue: return m_yMinValue;
    case kDgYMaxValue: return m_yMaxValue;
    case kDgYScaleDiv: return m_yScaleDiv;
    case kDgYScaleTic: return m_yScaleTic;
    case kDgXIO: return m_xIO[c];
    case kDgXMinValue: return m_xMinValue;
    case kDgXMaxValue: return m_xMaxValue;
    case kDgXScaleDiv: return m_xScaleDiv;
    case kDgXScaleTic: return m_xScaleTic;
    case kDgValueForm: return m_valueForm[c];
    case kDgBgColor: return m_bgColor;
    case kDgScaleColor: return m_scaleColor;
    case kDgCurveColor: return m_curveColor[c];
    case kDgFrame: return m_frame;
    case kDgGrid: return m_grid;
    case kDgGridColor: return m_gridColor;
    case kDgMan: return m_man[c];
    case kDgCurveThickness: return m_curveThickness;
    case kDgCurrentCursorIO: return m_currentCursorIO;
    case kDgCurrentCurveIO: return m_currentCurveIO;
    case kDgXEditStep: return m_xEditStep;
    case kDgYEditStep: return m_yEditStep;
    // Takes kDgGraphName and also any id not listed above, so a newly added field id needs its own
    // case or it will silently resolve to the graph name.
    default: return m_graphName[c];
    }
}

const DDataField& DGrDiagram::GetField(int field, int curve) const
{
    // Reuses the switch above so that the mapping exists once; the cast is harmless because the
    // lookup changes nothing, and the result is const again on return.
    return const_cast<DGrDiagram&>(*this).GetField(field, curve);
}

bool DGrDiagram::SelectEntry(DBase& object, int index, FieldRef& ref, int count)
{
    // An index past the offered count returns false and leaves ref untouched.
    if (index < 0 || index >= count)
        return false;
    auto& diagram = static_cast<DGrDiagram&>(object);
    if (index < kOneCurveEntries) {
        ref.field = &diagram.GetField(index, 0);
        // Per-curve fields carry their curve number as repeat index and shared ones -1. Entry 0,
        // the pair count, gets 0, while the background colour gets -1.
        ref.repeatIndex = IsCurveField(index) ? 0 : -1;
    } else {
        // Curve 1 holds just the repeated fields, so the index is translated through kCurveFields:
        // entry 25 is its pair count and entry 31 its graph name.
        ref.field = &diagram.GetField(kCurveFields[index - kOneCurveEntries], 1);
        ref.repeatIndex = 1;
    }
    return true;
}

bool DGrDiagram::EnumFields(DBase& object, int index, FieldRef& ref)
{
    return SelectEntry(object, index, ref, GetCurveCount() > 1 ? kTwoCurveEntries : kOneCurveEntries);
}

bool DGrDiagram::EnumAllFields(DBase& object, int index, FieldRef& ref)
{
    return SelectEntry(object, index, ref, kTwoCurveEntries);
}

FieldEnumerator DGrDiagram::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is this class's own table; higher levels go to the base class one lower, so level 1
    // here is the base's level 0.
    return level == 0 ? &EnumFields : DGrDynFontFreeSize::GetFieldEnumerator(level - 1);
}

void DGrDiagram::Serialize(Archive& archive)
{
    DGrDynFontFreeSize::Serialize(archive);
    // The entry count depends on the current model, so curve 1 takes part just while two curves
    // are offered. The base class's part has to come first in the archive.
    SerializeFields(archive, &EnumFields);
}

void DGrDiagram::CopyFrom(const DBase& source)
{
    DGrDynFontFreeSize::CopyFrom(source);
    // Uses the full table so that curve 1's values survive a copy made while the current terminal
    // offers a single curve.
    CopyFields(source, &EnumAllFields);
    RecalcSize();
}

bool DGrDiagram::IsEquivalent(const DBase& other) const
{
    const bool same = DGrDynFontFreeSize::IsEquivalent(other);
    // A base difference normally ends the comparison. In verify mode the diagram's fields are
    // still compared, though the result remains false; another type ends it in both modes.
    if (!IsSameType(other) || (!same && !GetVerifyMode()))
        return false;
    return CompareFields(other, &EnumFields) && same;
}

bool DGrDiagram::SupportsDigitalDynamics() const
{
    // This and the three queries below depend on the current model having the matching function
    // kind, not on the diagram's own fields.
    return CurrentModelHasKind(kTypeDigitalProperty);
}

bool DGrDiagram::SupportsAnalogDynamics() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

bool DGrDiagram::SupportsSizeDynamics() const
{
    return CurrentModelHasKind(kTypeSizeFunc);
}

bool DGrDiagram::SupportsMoveDynamics() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

bool DGrDiagram::Verify(std::uint32_t)
{
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    DDataField* badField = nullptr;
    const bool result = ReportCheckResult(rules && GetValidationText(rules->ValidateObject(*this, badField)));
    // A register field the adapter does not use counts as set, so a model without X registers
    // needs Y alone. Dereferencing rules is sound here because without an adapter the loop below
    // has no curves and the lambda is not called.
    const auto isSet = [&](const DIOValue& io, int field) { return !io.IsEmpty() || !rules->IsFieldUsed(field); };
    for (unsigned curve = 0; curve < GetCurveCount(); ++curve)
        if (isSet(m_xIO[curve], kDgXIO) && isSet(m_yIO[curve], kDgYIO))
            return result;
    if (!IsProjectTestActive())
        return result;
    // Curve 0 stands for the whole diagram in the report: its empty registers are the ones
    // checked, even when two curves are offered.
    CheckFieldNotEmpty(m_xIO[0]);
    CheckFieldNotEmpty(m_yIO[0]);
    return false;
}

bool DGrDiagram::PurgeUnsupported(bool apply)
{
    const bool purged = DGrDynFontFreeSize::PurgeUnsupported(apply);
    // The terminal defaults are applied before the || looks at purged, so this step runs even when
    // the base class has already purged something.
    return ApplyTerminalDefaults(apply, &EnumFields) || purged;
}

bool DGrDiagram::CollectIOReferences(IOReferenceCollector& collector)
{
    if (!DGrDynFontFreeSize::CollectIOReferences(collector))
        return true;
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    for (unsigned curve = 0; rules && curve < GetCurveCount(); ++curve)
        for (DIOValue* first : {static_cast<DIOValue*>(&m_xIO[curve]), static_cast<DIOValue*>(&m_yIO[curve])}) {
            // The pointer's address tells which of the two fields it is, since both are handled as
            // plain DIOValue here.
            const int field = first == &m_xIO[curve] ? kDgXIO : kDgYIO;
            if (rules->IsFieldUsed(field) && !AddRegisterRun(collector, *this, *first, m_regCount[curve].GetValue()))
                return true;
        }
    return true;
}

void DGrDiagram::SetRect(const GrRect& rect)
{
    const TGrDiagramRules* rules = TGrDiagramRules::Current();
    // The rectangle is fitted before the base class stores it; without an adapter it passes
    // through unchanged.
    DGrDynFontFreeSize::SetRect(rules ? rules->FitRect(*this, rect) : rect);
}

bool DGrDiagram::GetFgColor(DFColor& colour) const
{
    colour.SetValue(m_scaleColor.GetValue());
    return true;
}

bool DGrDiagram::SetFgColor(const DFColor& colour)
{
    m_scaleColor.SetValue(colour.GetValue());
    return true;
}

bool DGrDiagram::GetBgColor(DFColor& colour) const
{
    colour.SetValue(m_bgColor.GetValue());
    return true;
}

bool DGrDiagram::SetBgColor(const DFColor& colour)
{
    m_bgColor.SetValue(colour.GetValue());
    return true;
}

bool DGrDiagram::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    const unsigned curves = GetCurveCount();
    const std::string signal = LoadResString(kIdsAnalogSignal);
    if (selection.compact != 0) {
        for (unsigned curve = 0; curve < curves; ++curve)
            if (!PrintListingLineById(context, kIdsDiagram, "", m_regCount[curve].GetText(), ""))
                return false;
        // The Y registers carry the suffix 1, the X registers 2.
        for (auto [field, suffix] : {std::pair{kDgYIO, " 1\t"}, std::pair{kDgXIO, " 2\t"}})
            for (unsigned curve = 0; curve < curves; ++curve) {
                // The cast holds because the loop names just kDgYIO and kDgXIO, both DIOValue
                // fields. All Y lines come before the X lines, and registers that are not
                // available are left out.
                auto& registers = static_cast<DIOValue&>(GetField(field, int(curve)));
                if (registers.IsAvailable() &&
                    !PrintColumnsLine(context, signal + suffix, FormatFieldListing(context, registers, "", 0)))
                    return false;
            }
        return true;
    }
    if (!PrintTitleLineById(context, kIdsDiagram))
        return false;
    for (unsigned curve = 0; curve < curves; ++curve) {
        // Curves are numbered from 0 in the listing, so the first one's labels end in ", 0".
        const std::string index = ", " + std::to_string(curve);
        if (!PrintListingLine(context, signal + " X" + index, m_xIO[curve], "") ||
            !PrintListingLine(context, signal + " Y" + index, m_yIO[curve], ""))
            return false;
    }
    for (std::size_t i = 0; i < std::size(kAxisFields); ++i)
        if (!context.PrintLabelValueById(kAxisLabels[i], GetField(kAxisFields[i]).GetText()))
            return false;
    for (auto [labelId, field] : {std::pair{kIdsPairCount, kDgRegCount}, std::pair{kIdsValueForm, kDgValueForm}})
        for (unsigned curve = 0; curve < curves; ++curve)
            if (!context.PrintField(LoadResString(labelId) + ", " + std::to_string(curve), GetField(field, int(curve))))
                return false;
    return PrintFrameLineById(context, kIdsFrame, m_frame) &&
           context.PrintLabelValueById(kIdsGrid, FormatYesNoText(m_grid.GetValue()));
}

bool DGrDiagram::IsCurveManOffered()
{
    // Availability is a question for a field object, so a temporary diagram is built to ask it;
    // its constructor also runs the adapter's defaults.
    const DGrDiagram probe;
    return probe.m_man[0].IsAvailable();
}
