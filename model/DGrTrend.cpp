/*
 * Implements the trend, a graphic object that plots up to kCurves signals over time: its field
 * table, checks, adaptation to another model, printing and names. What the model allows comes from
 * TGrTrendRules::Current(), looked up at each call; without rules, fields count as unused and
 * checks fail. The rules' curve count limits checking, purging and printing, while EnumFields
 * lists the fields of all curves whatever the model. Names share one space with the data loggers,
 * which NamedObjects gathers from the project for the two name queries.
 */
#include "model/DGrTrend.h"

#include "core/DFuncContainer.h"
#include "core/IndexedFieldTable.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectCopy.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "model/DBlockContainer.h"
#include "model/DColorScheme.h"
#include "model/DFunc.h"
#include "model/DGraphicBlock.h"
#include "model/DLogger.h"
#include "model/DLoggerContainer.h"
#include "model/ProjectContents.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <vector>

namespace {

// String resource numbers of the printed labels. They are not one continuous run, 14579 being
// followed by 14592, which is why each has its value written out.
enum : unsigned {
    kIdsTrend = 14560, kIdsAnalogSignal = 14561, kIdsYMinimum = 14562, kIdsYMaximum = 14563,
    kIdsSampleInt = 14565, kIdsSampleCount = 14566, kIdsTimeRange = 14567, kIdsYScale = 14568,
    kIdsScaleDiv = 14569, kIdsScaleTic = 14570, kIdsTimeScaleDiv = 14571, kIdsTimeScaleTic = 14572,
    kIdsFrame = 14573, kIdsEnableSignal = 14574, kIdsName = 14575, kIdsOffset = 14576, kIdsGain = 14577,
    kIdsGrid = 14578, kIdsYMinRegister = 14579, kIdsYMaxRegister = 14592, kIdsSampleFullLimit = 14593,
    kIdsSampleFullSignal = 14594, kIdsYes = 14001, kIdsNo = 14002,
};
// Texts that name the property an analog dynamic gets when PurgeUnsupported moves a limit register
// into it.
constexpr unsigned kMinimumValueText = 551;
constexpr unsigned kMaximumValueText = 552;
// The scheme's six plot colours, one per curve.
constexpr std::size_t kFirstPlotEntry = 54;

// The name a trend or a data logger carries; null for other objects.
const DDataField* NameOf(const DBase& object)
{
    if (const auto* trend = dynamic_cast<const DGrTrend*>(&object))
        return &trend->GetName();
    if (const auto* logger = dynamic_cast<const DLogger*>(&object))
        return &logger->m_name;
    return nullptr;
}

// Every trend of the current project's graphic blocks (group members too) and every data logger.
std::vector<const DBase*> NamedObjects()
{
    // The pointers are borrowed from the project, so the list is only good while no object is
    // removed. Without a project it is empty.
    std::vector<const DBase*> objects;
    const ProjectContents* project = GetProjectContents();
    if (!project)
        return objects;
    if (const auto* blocks = project->Get<DContainer>(ProjectContents::kBlockList))
        for (const auto& block : blocks->Children())
            if (const auto* graphic = dynamic_cast<const DGraphicBlock*>(block.get())) {
                // AppendChildrenTo flattens the block into one list, which is how trends inside
                // groups are found.
                std::vector<DGrObject*> members;
                graphic->AppendChildrenTo(members);
                for (const DGrObject* member : members)
                    if (member->GetType() == kTypeGrTrend)
                        objects.push_back(member);
            }
    // Children are added without a type test; NameOf returns null for one that is not a logger,
    // and the callers skip it.
    if (const auto* loggers = project->Get<DContainer>(ProjectContents::kLoggers))
        for (const auto& logger : loggers->Children())
            objects.push_back(logger.get());
    return objects;
}

} // namespace

const EnumEntry DGrTrend::kYScales[4] = {
    {1, "None", 11202}, {2, "Left", 11203}, {3, "Right", 11204}, {4, "Both", 11205}};

const RuntimeClass DGrTrend::kRuntimeClass = {"DGrTrend", 0, &DGrDynFontFreeSize::kRuntimeClass,
                                              [] { return std::unique_ptr<DBase>(new DGrTrend); }};

// Without rules the answer is no for every field, as the model then has no trends.
bool IsTrendFieldUsed(TrendField field)
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    return rules && rules->IsFieldUsed(field);
}

// The candidate carries the value to be tested. The result is true only when rules exist and their
// check accepts it.
bool PassesTrendCheck(TrendField field, DDataField& candidate)
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    return rules && GetValidationText(rules->CheckField(field, candidate));
}

// A curve address has to satisfy both the general rule for I/O values and the model's rule for
// curves; without rules no type is allowed.
bool DGrTrend::IOField::IsDataTypeAllowed(std::uint32_t dataType) const
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    return DIOValue::IsDataTypeAllowed(dataType) && rules && rules->IsCurveDataTypeAllowed(dataType);
}

DGrTrend::DGrTrend()
{
    // A trend made as a copy takes its values from its source, so the defaults are skipped.
    if (IsMakingCopy())
        return;
    if (const TGrTrendRules* rules = TGrTrendRules::Current())
        rules->SetDefaults(*this);
}

// The first two curves among the older fields, the other four and the newer fields behind them.
bool DGrTrend::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& t = static_cast<DGrTrend&>(object);
    // The second number is the repeat index, here the curve number, which tells fields of the same
    // kind apart. The 47 positions are fixed: curve 1's address is at 1, but curve 2's is at 26.
    // Serializing, copying and comparing all use these positions, so a field inserted in the
    // middle would shift those behind it; add new ones at the end.
    const IndexedField table[] = {
        {&t.m_io[0], 0},        {&t.m_io[1], 1},        {&t.m_minValue},        {&t.m_maxValue},
        {&t.m_valueForm},       {&t.m_xSampleInt},      {&t.m_xSampleCount},    {&t.m_xTimeRange},
        {&t.m_yScale},          {&t.m_scaleDiv},        {&t.m_scaleTic},        {&t.m_timeScaleDiv},
        {&t.m_timeScaleTic},    {&t.m_enableIO},        {&t.m_name},            {&t.m_frame},
        {&t.m_bgColor},         {&t.m_scaleColor},      {&t.m_plotColor[0], 0}, {&t.m_plotColor[1], 1},
        {&t.m_gain[0], 0},      {&t.m_gain[1], 1},      {&t.m_offset[0], 0},    {&t.m_offset[1], 1},
        {&t.m_grid},            {&t.m_gridColor},       {&t.m_io[2], 2},        {&t.m_io[3], 3},
        {&t.m_io[4], 4},        {&t.m_io[5], 5},        {&t.m_plotColor[2], 2}, {&t.m_plotColor[3], 3},
        {&t.m_plotColor[4], 4}, {&t.m_plotColor[5], 5}, {&t.m_gain[2], 2},      {&t.m_gain[3], 3},
        {&t.m_gain[4], 4},      {&t.m_gain[5], 5},      {&t.m_offset[2], 2},    {&t.m_offset[3], 3},
        {&t.m_offset[4], 4},    {&t.m_offset[5], 5},    {&t.m_yMinValueIO},     {&t.m_yMaxValueIO},
        {&t.m_sampleFullLimit}, {&t.m_sampleFullIO},    {&t.m_eraseTrendDataIO},
    };
    return SelectIndexed(ref, table, index);
}

FieldEnumerator DGrTrend::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is this class; a higher level is passed to the base class one lower.
    return level == 0 ? &EnumFields : DGrDynFontFreeSize::GetFieldEnumerator(level - 1);
}

void DGrTrend::Serialize(Archive& archive)
{
    DGrDynFontFreeSize::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrTrend::CopyFrom(const DBase& source)
{
    DGrDynFontFreeSize::CopyFrom(source);
    CopyFields(source, &EnumFields);
    // Done last, so that the size follows from the copied values.
    RecalcSize();
}

bool DGrTrend::IsEquivalent(const DBase& other) const
{
    // IsSameType guards CompareFields, since EnumFields casts the other object to DGrTrend without
    // a check.
    return DGrDynFontFreeSize::IsEquivalent(other) && IsSameType(other) && CompareFields(other, &EnumFields);
}

bool DGrTrend::IsSupportedByTerminal() const
{
    // A model supports trends exactly when it supplies trend rules.
    return TGrTrendRules::Current() != nullptr;
}

bool DGrTrend::SupportsDigitalDynamics() const
{
    return CurrentModelHasKind(kTypeDigitalProperty);
}

bool DGrTrend::SupportsAnalogDynamics() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

bool DGrTrend::SupportsSizeDynamics() const
{
    return CurrentModelHasKind(kTypeSizeFunc);
}

bool DGrTrend::SupportsMoveDynamics() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

// Checks the trend's own fields first, then the number of trends in the project, then that a curve
// is connected. The first failure decides the result.
bool DGrTrend::Verify(std::uint32_t)
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    // A missing signal only matters during a project test; otherwise the trend counts as connected
    // and the last check passes.
    bool connected = true;
    if (IsProjectTestActive()) {
        connected = false;
        // Looks only at curves the model has, and never beyond the array: an address left in a
        // curve the model lacks does not count as a connection.
        for (int c = 0; rules && c < int(rules->GetCurveCount()) && c < kCurves; ++c)
            if (!m_io[std::size_t(c)].GetText().empty()) {
                connected = true;
                break;
            }
    }
    DDataField* failing = nullptr;
    if (!ReportCheckResult(rules && GetValidationText(rules->ValidateObject(*this, failing))))
        return false;
    // Using rules here without a test relies on the return above, taken when there are none. A
    // limit of 0 means no limit; with a limit of 4, the fifth trend makes the check fail.
    if (const unsigned most = rules->GetMaxTrendCount(); most != 0 && CountProjectTrends() > int(most))
        return ReportCheckResult(GetValidationText(kErrTooManyTrends));
    // One connected curve is enough. With none, the check is made on the first curve's address, so
    // that is the field the user is pointed to.
    return connected || CheckFieldNotEmpty(m_io[0]);
}

void DGrTrend::SetRect(const GrRect& rect)
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    // Unlike the touch key, a trend without rules takes the rectangle as given.
    DGrDynFontFreeSize::SetRect(rules ? rules->FitRect(*this, rect) : rect);
}

// Counts over the whole block list of the project; without a project or list the result is 0.
int DGrTrend::CountProjectTrends()
{
    const ProjectContents* project = GetProjectContents();
    const auto* blocks = project ? project->Get<DContainer>(ProjectContents::kBlockList) : nullptr;
    return blocks ? DGraphicBlock::CountTrendsIn(*blocks) : 0;
}

// Turns a Y limit register into an analog property dynamic of this trend and empties the register,
// so a second purge finds nothing left to move.
void DGrTrend::MoveRegisterToDynamic(DIOValue& reg, unsigned textId)
{
    if (!GetFuncContainer())
        SetFuncContainer(std::make_unique<DFuncContainer>());
    auto dynamic = std::make_unique<DAnaProp>();
    std::string name;
    // The name is set only if the text is found among the property names for trends; otherwise the
    // dynamic keeps the name it was created with.
    if (dynamic->FindPropertyName(LoadResString(textId), name, kTypeGrTrend))
        dynamic->GetPropertyName().SetText(name);
    // The address must be copied before the register is emptied below. The container owns the
    // dynamic once it is added.
    dynamic->GetIO().Assign(reg);
    GetFuncContainer()->AddTail(std::move(dynamic));
    reg.SetText("");
}

// With apply false, only tells whether something would change. Each step stores its result
// separately and they are joined at the end, so an early hit does not keep later steps from
// running.
bool DGrTrend::PurgeUnsupported(bool apply)
{
    const bool purged = DGrDynFontFreeSize::PurgeUnsupported(apply);
    bool changed = false;
    const TGrTrendRules* rules = TGrTrendRules::Current();
    // On a model with 4 curves the loop clears the addresses of curves 4 and 5. Without rules the
    // count is 0, and the addresses of all curves go.
    const int curves = rules ? int(rules->GetCurveCount()) : 0;
    for (int c = curves; c < kCurves; ++c)
        if (!m_io[std::size_t(c)].IsEmpty()) {
            changed = true;
            if (apply)
                m_io[std::size_t(c)].SetText("");
        }
    // Must run before ApplyTerminalDefaults, which could reset a register the model lacks and lose
    // its address before the dynamic has taken it over.
    if (SupportsAnalogDynamics())
        for (auto [reg, textId] : {std::pair<DIOValue*, unsigned>{&m_yMinValueIO, kMinimumValueText},
                                   std::pair<DIOValue*, unsigned>{&m_yMaxValueIO, kMaximumValueText}})
            if (!reg->IsEmpty()) {
                changed = true;
                if (apply)
                    MoveRegisterToDynamic(*reg, textId);
            }
    const bool reset = ApplyTerminalDefaults(apply, &EnumFields);
    return reset || purged || changed;
}

bool DGrTrend::ApplyColorScheme()
{
    const bool applied = DGrDynFontFreeSize::ApplyColorScheme();
    const ModelQueries* model = GetCurrentModel();
    const ProjectContents* project = GetProjectContents();
    const DColorScheme* scheme = project ? project->GetColorScheme() : nullptr;
    // Plot colours are replaced only on a model with colours and in a project with a scheme. Curve
    // 0 takes entry 54 and curve 5 entry 59; all six are set, even where the model has fewer
    // curves.
    if (model && model->HasColors() && scheme)
        for (int c = 0; c < kCurves; ++c)
            m_plotColor[std::size_t(c)].SetValue(scheme->GetColor(kFirstPlotEntry + std::size_t(c)));
    return applied;
}

bool DGrTrend::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    return selection.compact != 0 ? PrintListing(context) : PrintDocumentation(context);
}

// The short form: one line with name, sample count and interval, then the connected signals.
// Printing stops with false at the first line that fails.
bool DGrTrend::PrintListing(PrintContext& context)
{
    // The last column joins both numbers with a comma: 100 samples at interval 5 print as "100,5".
    if (!PrintListingLineById(context, kIdsTrend, "", OemToAnsi(m_name.GetText()),
                              m_xSampleCount.GetText() + "," + m_xSampleInt.GetText()))
        return false;
    const TGrTrendRules* rules = TGrTrendRules::Current();
    for (int c = 0; rules && c < int(rules->GetCurveCount()) && c < kCurves; ++c) {
        IOField& io = m_io[std::size_t(c)];
        std::string label = LoadResString(kIdsAnalogSignal);
        // Curves are numbered from 0 in print too, and the tab ends the label column.
        label.append(" ").append(std::to_string(c)).append("\t");
        if (!io.IsEmpty() && !PrintColumnsLine(context, label, FormatFieldListing(context, io, "", 0)))
            return false;
    }
    // An empty enable signal is no failure: the line is left out and the result is true.
    return m_enableIO.IsEmpty() || PrintColumnsLine(context, LoadResString(kIdsEnableSignal) + "\t",
                                                    FormatFieldListing(context, m_enableIO, "", 0));
}

bool DGrTrend::PrintDocumentation(PrintContext& context)
{
    if (!PrintTitleLineById(context, kIdsTrend))
        return false;
    if (!m_name.GetText().empty() && !context.PrintLabelValue(LoadResString(kIdsName), m_name.GetText()))
        return false;
    const TGrTrendRules* rules = TGrTrendRules::Current();
    // Here each curve of the model is passed on for printing with its offset and gain, even one
    // without an address, which the short listing leaves out.
    for (int c = 0; rules && c < int(rules->GetCurveCount()) && c < kCurves; ++c) {
        std::string number(1, ' ');
        number += std::to_string(c);
        const std::size_t i = std::size_t(c);
        if (!PrintListingLine(context, LoadResString(kIdsAnalogSignal) + number, m_io[i], "") ||
            !context.PrintField(LoadResString(kIdsOffset) + number, m_offset[i]) ||
            !context.PrintField(LoadResString(kIdsGain) + number, m_gain[i]))
            return false;
    }
    if (!PrintListingLine(context, LoadResString(kIdsEnableSignal), m_enableIO, ""))
        return false;
    // The fixed Y limits only where no register gives them.
    const bool fixedMinimum = !m_yMinValueIO.IsAvailable() && m_yMinValueIO.IsEmpty();
    // A limit counts as fixed only if its register is both unavailable and empty; an address left
    // over from another model still suppresses the fixed value.
    const bool fixedMaximum = !m_yMaxValueIO.IsAvailable() && m_yMaxValueIO.IsEmpty();
    // The order here is the order in print. A null field marks a line to leave out, which keeps
    // each limit next to its register.
    const std::pair<unsigned, const DDataField*> fields[] = {
        {kIdsScaleDiv, &m_scaleDiv},
        {kIdsScaleTic, &m_scaleTic},
        {kIdsYMinRegister, &m_yMinValueIO},
        {kIdsYMinimum, fixedMinimum ? &m_minValue : nullptr},
        {kIdsYMaxRegister, &m_yMaxValueIO},
        {kIdsYMaximum, fixedMaximum ? &m_maxValue : nullptr},
        {kIdsSampleInt, &m_xSampleInt},
        {kIdsSampleCount, &m_xSampleCount},
        {kIdsTimeRange, &m_xTimeRange},
        {kIdsTimeScaleDiv, &m_timeScaleDiv},
        {kIdsTimeScaleTic, &m_timeScaleTic},
        {kIdsYScale, &m_yScale},
    };
    for (const auto& [label, field] : fields)
        if (field && !context.PrintFieldById(label, *field))
            return false;
    // The joined calls print in this order and stop at the first failure. The grid flag is printed
    // as a yes or no text instead of its stored value.
    return PrintFrameLineById(context, kIdsFrame, m_frame) &&
           context.PrintLabelValueById(kIdsGrid, LoadResString(m_grid.GetValue() ? kIdsYes : kIdsNo)) &&
           context.PrintFieldById(kIdsSampleFullLimit, m_sampleFullLimit) &&
           context.PrintFieldById(kIdsSampleFullSignal, m_sampleFullIO);
}

bool DGrTrend::GetBgColor(DFColor& colour) const
{
    colour.SetValue(m_bgColor.GetValue());
    return true;
}

bool DGrTrend::SetBgColor(const DFColor& colour)
{
    m_bgColor.SetValue(colour.GetValue());
    return true;
}

bool DGrTrend::GetFgColor(DFColor& colour) const
{
    // The foreground colour of a trend is its scale colour; the curves keep their own plot
    // colours.
    colour.SetValue(m_scaleColor.GetValue());
    return true;
}

bool DGrTrend::SetFgColor(const DFColor& colour)
{
    m_scaleColor.SetValue(colour.GetValue());
    return true;
}

// Compares exactly, including case, and counts the bearer itself, so a name used once gives 1. An
// empty name counts the unnamed objects.
int DGrTrend::CountNameUses(std::string_view name)
{
    int count = 0;
    for (const DBase* object : NamedObjects())
        if (const DDataField* field = NameOf(*object); field && field->GetText() == name)
            ++count;
    return count;
}

// Returns 1 if another trend or logger already bears the candidate's name, otherwise 0. An object
// without a name field, or with an empty name, never collides.
int DGrTrend::IsNameInUse(const DBase* edited, const DBase& candidate)
{
    const DDataField* candidateName = NameOf(candidate);
    if (!candidateName)
        return 0;
    const std::string name = candidateName->GetText();
    if (name.empty())
        return 0;
    // Both the stored object being edited and the candidate are skipped by address. Without that,
    // leaving a name unchanged in an edit would collide with itself. A null edited skips nothing.
    for (const DBase* object : NamedObjects())
        if (object != edited && object != &candidate)
            if (const DDataField* field = NameOf(*object); field && field->GetText() == name)
                return 1;
    return 0;
}

unsigned DGrTrend::QueryGainCalcMode()
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    // The mode is 0 when there are no rules.
    return rules ? rules->GetGainCalcMode() : 0;
}

bool DGrTrend::HasIntegerLimits()
{
    const TGrTrendRules* rules = TGrTrendRules::Current();
    return rules && rules->HasIntegerLimits();
}
