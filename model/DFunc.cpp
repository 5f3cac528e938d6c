/*
 * Checks and lists the functions of an object's dynamics and looks up the properties the current
 * terminal offers. Each concrete kind names its stored fields in EnumFields and its rules in
 * Check, whose code DFunc::Verify records. Its PrintBody pairs fields with labels and leaves the
 * choice between a compact line and a full listing to PrintFunction. The property lookups share
 * one filter, IsOffered, so their answers change with the current model. The diagram hook is
 * shared by all properties and has to be installed before entries with flag 3 can be offered.
 */
#include "model/DFunc.h"

#include "core/DFuncContainer.h"
#include "core/ModelQueries.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DynPropertyTable.h"
#include "model/TGrTrendRules.h"
#include "platform/TextConversion.h"

namespace {

constexpr unsigned kIdsDynamics = 539;
constexpr unsigned kIdsIO = 581;
constexpr unsigned kIdsPropertyName = 28694;
constexpr unsigned kIdsObjectId = 28695;
constexpr unsigned kIdsOffValue = 28696;
constexpr unsigned kIdsOnValue = 28697;
constexpr unsigned kIdsLength = 28698;
// DMoveFunc prints X1, Y1, X2 and Y2 under these four labels too, so a changed id affects both
// listings.
constexpr unsigned kIdsMinXSize = 29100;
constexpr unsigned kIdsMinYSize = 29101;
constexpr unsigned kIdsMaxXSize = 29102;
constexpr unsigned kIdsMaxYSize = 29103;
constexpr unsigned kIdsValueMinSize = 29104;
constexpr unsigned kIdsValueMaxSize = 29105;
constexpr unsigned kIdsOrigin = 29106;
constexpr unsigned kIdsValueFrom = 29107;
constexpr unsigned kIdsValueTo = 29108;

// The value 2 must stay equal to DSizeFunc::kOriginUpperLeft, because SetMovePresent stores that
// number directly.
constexpr EnumEntry kOriginChoices[] = {
    {1, "LowerLeft", 14443},
    {2, "UpperLeft", 14437},
    {3, "UpperRight", 14439},
    {4, "LowerRight", 14445},
};

DProp::DiagramManHook g_diagramManHook = nullptr;

// An address that is set and that the controller's driver does not call a word.
bool IsSetAndNotWord(const DIOValue& io)
{
    // An empty address passes, since a size or move function may use one axis alone; a separate
    // rule catches both being empty.
    return !io.IsEmpty() && !io.IsAnalog();
}

// One test of a function's check: when it fails, the check ends with its code and field.
struct CheckRule
{
    // Already evaluated when the array is built, so a condition cannot rely on an earlier rule
    // having passed.
    bool fails;
    const DDataField* field;
    int code;
};

// The order of the rules decides which failure is reported when several apply. badField is written
// only on failure, so the caller has to initialize it.
int FirstFailure(std::span<const CheckRule> rules, const DDataField*& badField)
{
    for (const CheckRule& rule : rules)
        if (rule.fails) {
            badField = rule.field;
            return rule.code;
        }
    return kValid;
}

} // namespace

// Without a create function, DFunc cannot be made from its runtime class; only the four concrete
// kinds can.
const RuntimeClass DFunc::kRuntimeClass = {"DFunc", 0, &DBase::kRuntimeClass, nullptr};
const RuntimeClass DDigProp::kRuntimeClass = {"DDigProp", 0, &DFunc::kRuntimeClass, &DDigProp::Create};
const RuntimeClass DAnaProp::kRuntimeClass = {"DAnaProp", 0, &DFunc::kRuntimeClass, &DAnaProp::Create};
const RuntimeClass DSizeFunc::kRuntimeClass = {"DSizeFunc", 0, &DFunc::kRuntimeClass, &DSizeFunc::Create};
const RuntimeClass DMoveFunc::kRuntimeClass = {"DMoveFunc", 0, &DFunc::kRuntimeClass, &DMoveFunc::Create};

// ---- DFunc

bool DFunc::Verify(std::uint32_t)
{
    // The field is dropped here because only the code is recorded; a caller that wants the field
    // calls Check itself.
    const DDataField* badField = nullptr;
    return GetValidationText(Check(badField));
}

int DFunc::Check(const DDataField*&) const
{
    // A kind that does not override Check therefore fails validation, and badField stays as the
    // caller set it.
    return kErrNotValid;
}

std::string DFunc::GetTypeDisplayName() const
{
    std::string name = LoadResString(kIdsDynamics);
    name.append("; ").append(DBase::GetTypeDisplayName());
    // The direct parent is the container, so the object that carries the function is two levels
    // up. A function outside a container gets no owner part.
    if (const DBase* container = GetParent())
        if (const DBase* owner = container->GetParent())
            name.append("; ").append(owner->GetTypeDisplayName());
    return name;
}

bool DFunc::PrintTitleById(PrintContext& context, unsigned id)
{
    return PrintTitle(context, LoadResString(id));
}

bool DFunc::PrintTitle(PrintContext& context, std::string_view text)
{
    if (!context.PrintRule(false))
        return false;
    return context.PrintLabelValueLine(AnsiToUpper(text), {});
}

bool DFunc::PrintLineById(PrintContext& context, unsigned id, std::string_view text2, std::string_view text3,
                          std::string_view text4)
{
    return PrintLine(context, LoadResString(id), text2, text3, text4);
}

bool DFunc::PrintLine(PrintContext& context, std::string_view label, std::string_view text2, std::string_view text3,
                      std::string_view text4)
{
    std::string rest(text2);
    // The tabs are written even for empty texts, so the columns keep their places: a compact line
    // ends in two bare tabs after its text.
    rest.append("\t").append(text3).append("\t").append(text4);
    std::string line = AnsiToUpper(label);
    // Only the texts are converted from the OEM character set; the label is already ANSI, and
    // converting it would garble its accented letters.
    line.append("\t").append(OemToAnsi(rest));
    context.PrintText(line, PrintContext::kWrap);
    return context.ShouldContinue();
}

bool DFunc::PrintFunction(PrintContext& context, const PrintSelection& selection, std::string_view compactText,
                          std::span<const DDataField* const> fields, std::span<const unsigned> labelIds)
{
    // The qualified call skips DFunc's override, which would put the dynamics prefix and the
    // owner's name into the heading.
    const std::string kind = DBase::GetTypeDisplayName();
    if (selection.compact)
        return PrintLine(context, kind, compactText, {}, {});
    if (!PrintTitle(context, kind))
        return false;
    // Labels and fields pair up by position, and the loop ends with the shorter list, so a field
    // added without a label is not printed.
    for (std::size_t i = 0; i < fields.size() && i < labelIds.size(); ++i)
        if (!context.PrintFieldById(labelIds[i], *fields[i]))
            return false;
    return true;
}

std::string DFunc::JoinFieldTexts(std::span<const DDataField* const> fields)
{
    std::string text;
    // An empty field still gets its separator, which keeps positions countable: "10", "" and "20"
    // give "10 , ,20".
    for (std::size_t i = 0; i < fields.size(); ++i)
        text.append(i == 0 ? "" : " ,").append(fields[i]->GetText());
    return text;
}

// ---- DProp and the property table

void DProp::SetDiagramManHook(DiagramManHook hook)
{
    g_diagramManHook = hook;
}

int DProp::GetPropertyCount()
{
    return kDynPropertyCount;
}

bool DProp::IsPropertyAvailable(int index)
{
    if (index < 0 || index >= kDynPropertyCount)
        return false;
    const std::uint32_t flag = kDynPropertyTable[index].flag;
    // Unconditional entries are answered before the model is asked, so they are offered even when
    // there is no current terminal.
    if (flag == 0)
        return true;
    // The other conditions ask the current terminal; without one they are not offered.
    const ModelQueries* model = GetCurrentModel();
    if (!model)
        return false;
    switch (flag) {
    // Needs trend rules that allow at least six curves; no rules count as not offered.
    case 1: {
        const TGrTrendRules* trend = TGrTrendRules::Current();
        return trend && trend->GetMaxCurves() >= 6;
    }
    case 2: return !model->HasColors();
    case 3: return g_diagramManHook && g_diagramManHook();
    // An unknown flag hides the entry, so a new flag value in the table needs its own case here.
    default: return false;
    }
}

std::string DProp::LoadDisplayText(std::uint32_t id)
{
    std::string text = LoadResString(id);
    if (const auto end = text.find('\n'); end != std::string::npos)
        text.erase(end);
    return text;
}

namespace {

std::string EntryText(int index)
{
    // Neither this function nor IsOffered checks the index, so callers must bound it first. The
    // suffix is added after the cut at the line feed and is therefore kept.
    const DynPropertyEntry& entry = kDynPropertyTable[index];
    return DProp::LoadDisplayText(entry.textId) + entry.suffix;
}

bool IsOffered(int index, std::uint32_t type)
{
    return kDynPropertyTable[index].type == type && DProp::IsPropertyAvailable(index);
}

} // namespace

std::uint32_t DProp::GetPropertyEntry(std::string& text, std::uint32_t type, int index) const
{
    if (index < 0 || index >= kDynPropertyCount)
        return 0;
    // An entry that is filtered out clears the text but still returns its id. A caller walking the
    // table can thus skip it and stop only at 0, where text is left untouched.
    text = IsOffered(index, type) ? EntryText(index) : std::string();
    return kDynPropertyTable[index].textId;
}

bool DProp::GetPropertyDisplayText(std::string& text, std::string_view name, std::uint32_t type) const
{
    // A name may match under another type or on an entry not offered now; the search then goes on
    // to later entries.
    for (int i = 0; i < kDynPropertyCount; ++i)
        if (name == kDynPropertyTable[i].name && IsOffered(i, type)) {
            text = EntryText(i);
            return true;
        }
    text = name;
    return false;
}

bool DProp::FindPropertyName(std::string_view text, std::string& name, std::uint32_t type) const
{
    // The table's texts are cut at the line feed as well, so a full string-table text still
    // matches. Without a line feed the whole text is kept.
    text = text.substr(0, text.find('\n'));
    for (int i = 0; i < kDynPropertyCount; ++i)
        if (IsOffered(i, type) && EntryText(i) == text) {
            name = kDynPropertyTable[i].name;
            return true;
        }
    return false;
}

std::string DProp::CompactHead()
{
    // Name "Color", id "7" and address "D100" give "Color 7 - D100".
    std::string text = m_propertyName.GetText();
    text.append(" ").append(GetObjectId().GetText()).append(" - ").append(m_io.GetText());
    return text;
}

// ---- DDigProp, DAnaProp

bool DDigProp::EnumFields(DBase& object, int index, FieldRef& ref)
{
    // The cast is unchecked, so the enumerator may only be used on an object of its own kind; this
    // holds for the other kinds as well.
    auto& prop = static_cast<DDigProp&>(object);
    DDataField* const fields[] = {&prop.m_propertyName, &prop.m_io, &prop.m_offValue, &prop.m_onValue};
    return ref.Select(fields, index);
}

bool DDigProp::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeDigitalProperty);
}

int DDigProp::Check(const DDataField*& badField) const
{
    if (!m_io.IsEmpty() && m_io.IsDigital())
        return ::kValid;
    badField = &m_io;
    return kErrIONotBit;
}

bool DDigProp::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    static constexpr unsigned kLabels[] = {kIdsPropertyName, kIdsObjectId, kIdsIO, kIdsOffValue, kIdsOnValue};
    // The object id is printed but is not one of the fields in EnumFields, so this array cannot
    // replace that one.
    const DDataField* const fields[] = {&m_propertyName, &GetObjectId(), &m_io, &m_offValue, &m_onValue};
    const std::string compact = CompactHead() + " " + m_offValue.GetText() + " " + m_onValue.GetText();
    return PrintFunction(context, selection, compact, fields, kLabels);
}

bool DAnaProp::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& prop = static_cast<DAnaProp&>(object);
    DDataField* const fields[] = {&prop.m_propertyName, &prop.m_io, &prop.m_length};
    return ref.Select(fields, index);
}

bool DAnaProp::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

int DAnaProp::Check(const DDataField*& badField) const
{
    // Unlike in the size and move functions, an empty address fails here, with the same code as an
    // address of the wrong kind.
    if (!m_io.IsEmpty() && m_io.IsAnalog())
        return ::kValid;
    badField = &m_io;
    return kErrIONotWord;
}

bool DAnaProp::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    static constexpr unsigned kLabels[] = {kIdsPropertyName, kIdsObjectId, kIdsIO, kIdsLength};
    const DDataField* const fields[] = {&m_propertyName, &GetObjectId(), &m_io, &m_length};
    return PrintFunction(context, selection, CompactHead() + " - " + m_length.GetText(), fields, kLabels);
}

// ---- DSizeFunc, DMoveFunc

DSizeFunc::DSizeFunc() : m_origin("Origin", kOriginChoices, 1)
{
}

bool DSizeFunc::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& f = static_cast<DSizeFunc&>(object);
    DDataField* const fields[] = {&f.m_ioX,     &f.m_ioY,      &f.m_minX,    &f.m_minY,     &f.m_maxX,  &f.m_maxY,
                                  &f.m_valLowX, &f.m_valHighX, &f.m_valLowY, &f.m_valHighY, &f.m_origin};
    return ref.Select(fields, index);
}

bool DSizeFunc::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeSizeFunc);
}

void DSizeFunc::SetMovePresent(bool present)
{
    m_movePresent = present;
    // The origin is overwritten, not saved: clearing the flag later leaves it at the upper left.
    if (present)
        m_origin.SetValue(kOriginUpperLeft);
}

int DSizeFunc::Check(const DDataField*& badField) const
{
    // The rule for two missing addresses comes last. A bit address in IO_X with IO_Y empty gives
    // kErrIONotWord on IO_X; with both empty the first two rules pass and kErrDeviceNeeded falls
    // on IO_Y.
    const CheckRule rules[] = {
        {IsSetAndNotWord(m_ioX), &m_ioX, kErrIONotWord},
        {IsSetAndNotWord(m_ioY), &m_ioY, kErrIONotWord},
        {m_ioX.IsEmpty() && m_ioY.IsEmpty(), &m_ioY, kErrDeviceNeeded},
    };
    return FirstFailure(rules, badField);
}

bool DSizeFunc::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    // Both axes use the same label texts, so only the order tells X from Y in the listing. Sizes
    // alternate X and Y, while the value limits come as low and high per axis; move a label only
    // together with its field.
    static constexpr unsigned kLabels[] = {kIdsIO,          kIdsIO,          kIdsMinXSize,     kIdsMinYSize,
                                           kIdsMaxXSize,    kIdsMaxYSize,    kIdsValueMinSize, kIdsValueMaxSize,
                                           kIdsValueMinSize, kIdsValueMaxSize, kIdsOrigin};
    const DDataField* const fields[] = {&m_ioX,     &m_ioY,      &m_minX,    &m_minY,     &m_maxX,  &m_maxY,
                                        &m_valLowX, &m_valHighX, &m_valLowY, &m_valHighY, &m_origin};
    return PrintFunction(context, selection, JoinFieldTexts(fields), fields, kLabels);
}

bool DMoveFunc::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& f = static_cast<DMoveFunc&>(object);
    DDataField* const fields[] = {&f.m_ioX,     &f.m_ioY,      &f.m_x1,      &f.m_y1,      &f.m_x2,
                                  &f.m_y2,      &f.m_valLowX,  &f.m_valHighX, &f.m_valLowY, &f.m_valHighY};
    return ref.Select(fields, index);
}

bool DMoveFunc::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

int DMoveFunc::Check(const DDataField*& badField) const
{
    // Equal limits fail too: X1 = 100 and X2 = 100 give kErrFromNotBelowTo on X1. The ranges of
    // both axes are tested even if only one has an address, and a bad range is reported before
    // missing addresses.
    const CheckRule rules[] = {
        {IsSetAndNotWord(m_ioX), &m_ioX, kErrIONotWord},
        {IsSetAndNotWord(m_ioY), &m_ioY, kErrIONotWord},
        {m_x1.GetValue() >= m_x2.GetValue(), &m_x1, kErrFromNotBelowTo},
        {m_y1.GetValue() >= m_y2.GetValue(), &m_y1, kErrFromNotBelowTo},
        {m_valLowX.GetValue() >= m_valHighX.GetValue(), &m_valLowX, kErrFromNotBelowTo},
        {m_valLowY.GetValue() >= m_valHighY.GetValue(), &m_valLowY, kErrFromNotBelowTo},
        {m_ioX.IsEmpty() && m_ioY.IsEmpty(), &m_ioY, kErrDeviceNeeded},
    };
    return FirstFailure(rules, badField);
}

bool DMoveFunc::PrintBody(PrintContext& context, CPageData&, const PrintSelection& selection)
{
    static constexpr unsigned kLabels[] = {kIdsIO,       kIdsIO,       kIdsMinXSize,  kIdsMinYSize, kIdsMaxXSize,
                                           kIdsMaxYSize, kIdsValueFrom, kIdsValueTo,   kIdsValueFrom, kIdsValueTo};
    const DDataField* const fields[] = {&m_ioX, &m_ioY,     &m_x1,       &m_y1,      &m_x2,
                                        &m_y2,  &m_valLowX, &m_valHighX, &m_valLowY, &m_valHighY};
    // The compact text holds the same fields in the same order as the full listing, so one array
    // serves both.
    return PrintFunction(context, selection, JoinFieldTexts(fields), fields, kLabels);
}
