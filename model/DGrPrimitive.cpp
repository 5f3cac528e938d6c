/*
 * Implements what drawing primitives on a graphic block share: signed sizes, line style,
 * foreground colour and, for shapes, a fill field. Two outside sources steer them. The current
 * terminal's primitive adapter decides which patterns and colours a field may hold, and the rules
 * found by type id supply defaults, fitted rectangles, painted bounds and validation. Project
 * settings seed the line width and pattern. Each class lists its own fields in one enumerator,
 * which storing, copying and comparing all go through after the base class has handled its part.
 */
#include "model/DGrPrimitive.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectCopy.h"
#include "core/Validation.h"
#include "model/ProjectContents.h"
#include "model/TGrPrimitiveRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

namespace {

constexpr std::uint32_t kSolid = 1;
constexpr std::uint32_t kDashed = 2;

// Looked up afresh at each call, so the answer follows a change of terminal. Null without a
// current terminal, and callers must check for it.
ObjectAdapter* PrimitiveAdapter()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetAdapter(AdapterKind::GrPrimitive) : nullptr;
}

// Whether the primitive adapter accepts a field holding the value (0, or 1001: not checked here).
template <class Field, class Value>
bool AcceptedByAdapter(const Field& field, Value value)
{
    ObjectAdapter* adapter = PrimitiveAdapter();
    if (!adapter)
        return false;
    // The value is tried on a copy, so asking about a choice leaves the real field unchanged.
    Field candidate(field);
    candidate.SetValue(value);
    const int code = adapter->ValidateField(candidate);
    return code == kValid || code == kValidNoMessage;
}

} // namespace

const RuntimeClass DGrPrimitive::kRuntimeClass = {"DGrPrimitive", 0, &DGrObject::kRuntimeClass, nullptr};
const RuntimeClass DGrShape::kRuntimeClass = {"DGrShape", 0, &DGrPrimitive::kRuntimeClass, nullptr};

// Without a terminal or adapter the field counts as unavailable.
bool DGrPrimitive::PatternField::IsAvailable() const
{
    ObjectAdapter* adapter = PrimitiveAdapter();
    return adapter && adapter->IsFieldUsed(*this);
}

bool DGrPrimitive::PatternField::IsChoiceAvailable(std::uint32_t n) const
{
    return AcceptedByAdapter(*this, n);
}

bool DGrPrimitive::FgColorField::IsAvailable() const
{
    ObjectAdapter* adapter = PrimitiveAdapter();
    return adapter && adapter->IsFieldUsed(*this);
}

bool DGrPrimitive::FgColorField::IsInRange(std::uint32_t n) const
{
    return AcceptedByAdapter(*this, n);
}

DGrPrimitive::DGrPrimitive()
{
    ApplyProjectLineStyle();
}

// The sizes may be negative. x and y are stored as given here, without the shift that SetX and
// SetY make for a negative size.
DGrPrimitive::DGrPrimitive(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : DGrObject(x, y)
{
    m_xSize.SetValue(width);
    m_ySize.SetValue(height);
    ApplyProjectLineStyle();
}

// Without a project both fields keep the values they had. Writes the fields directly, so unlike
// SetPattern it does not call SetModified.
void DGrPrimitive::ApplyProjectLineStyle()
{
    if (const ProjectContents* project = GetProjectContents()) {
        m_lineWidth.SetValue(project->GetDefaultLineWidth().GetValue());
        m_pattern.SetValue(project->GetDefaultPattern().GetValue());
    }
}

void DGrPrimitive::SetDefaults()
{
    m_xSize.SetValue(0);
    m_ySize.SetValue(0);
    ApplyProjectLineStyle();
}

// The index is the position in this array. A field left out would be missed by Serialize, CopyFrom
// and IsEquivalent alike. The cast is unchecked, so the object must be a DGrPrimitive.
bool DGrPrimitive::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& primitive = static_cast<DGrPrimitive&>(object);
    DDataField* const fields[] = {&primitive.m_xSize, &primitive.m_ySize, &primitive.m_lineWidth,
                                  &primitive.m_pattern, &primitive.m_fgColor};
    return ref.SelectWhole(fields, index);
}

// Level 0 is this class's own list; higher levels go to the base with one level taken off, so
// level 1 here is level 0 of DGrObject.
FieldEnumerator DGrPrimitive::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrObject::GetFieldEnumerator(level - 1);
}

// The base part goes first, and this order fixes the archive's layout.
void DGrPrimitive::Serialize(Archive& archive)
{
    DGrObject::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrPrimitive::CopyFrom(const DBase& source)
{
    DGrObject::CopyFrom(source);
    CopyFields(source, &EnumFields);
}

bool DGrPrimitive::IsEquivalent(const DBase& other) const
{
    return DGrObject::IsEquivalent(other) && CompareFields(other, &EnumFields);
}

// With a negative x size the stored x is the right end, so the requested left edge is shifted: x
// 10 with a width of 5 stores 5 + 10 - 1 = 14. The sign is read at the time of the call, so set
// the size first. GrClamp takes the 64-bit sum, which cannot overflow.
void DGrPrimitive::SetX(std::int32_t x)
{
    DGrObject::SetX(m_xSize.GetValue() >= 0 ? x : GrClamp(std::int64_t(GetWidth()) + x - 1));
}

void DGrPrimitive::SetY(std::int32_t y)
{
    DGrObject::SetY(m_ySize.GetValue() >= 0 ? y : GrClamp(std::int64_t(GetHeight()) + y - 1));
}

bool DGrPrimitive::GetPattern(DFPattern& pattern) const
{
    pattern.SetValue(m_pattern.GetValue());
    return true;
}

bool DGrPrimitive::GetLineWidth(DFLineWidth& width) const
{
    width.SetValue(m_lineWidth.GetValue());
    return true;
}

bool DGrPrimitive::GetFgColor(DFColor& colour) const
{
    colour.SetValue(m_fgColor.GetValue());
    return true;
}

bool DGrPrimitive::SetPattern(const DFPattern& pattern)
{
    m_pattern.SetValue(pattern.GetValue());
    // Dashed lines are one pixel wide here; SetLineWidth keeps the same rule from its side by
    // turning wider lines solid.
    if (pattern.GetValue() == kDashed)
        m_lineWidth.SetValue(1);
    SetModified(true);
    return true;
}

bool DGrPrimitive::SetLineWidth(const DFLineWidth& width)
{
    m_lineWidth.SetValue(width.GetValue());
    if (width.GetValue() > 1)
        m_pattern.SetValue(kSolid);
    SetModified(true);
    return true;
}

bool DGrPrimitive::SetFgColor(const DFColor& colour)
{
    m_fgColor.SetValue(colour.GetValue());
    return true;
}

// This and the next three answers depend on the current model alone, not on the object's state.
bool DGrPrimitive::SupportsDigitalDynamics() const
{
    return CurrentModelHasKind(kTypeDigitalProperty);
}

bool DGrPrimitive::SupportsAnalogDynamics() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

bool DGrPrimitive::SupportsSizeDynamics() const
{
    return CurrentModelHasKind(kTypeSizeFunc);
}

bool DGrPrimitive::SupportsMoveDynamics() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

// A type without rules skips the validation and reports false. The field that ValidateObject
// singles out is not passed on.
bool DGrPrimitive::Verify(std::uint32_t)
{
    const TGrPrimitiveRules* rules = TGrPrimitiveRules::Of(GetType());
    const DDataField* badField = nullptr;
    return ReportCheckResult(rules && GetValidationText(rules->ValidateObject(*this, badField)));
}

// The adapter's defaults, and the size the kind takes in terminal memory (a drawing kind's size
// depends on the model only), so that a new object counts from the start. A copy in construction
// takes only the size: its source's values replace the defaults.
void DGrPrimitive::ApplyAdapterDefaults()
{
    if (const TGrPrimitiveRules* rules = IsMakingCopy() ? nullptr : TGrPrimitiveRules::Of(GetType()))
        rules->SetDefaults(*this);
    RecalcSize();
}

// The rules fit the rectangle first, then the base places it. The qualified call avoids virtual
// dispatch, so a SetRect override may call this without recursing.
void DGrPrimitive::SetRectByAdapter(const GrRect& rect)
{
    const TGrPrimitiveRules* rules = TGrPrimitiveRules::Of(GetType());
    DGrObject::SetRect(rules ? rules->FitRect(*this, rect) : rect);
}

GrRect DGrPrimitive::GetBoundingRectByAdapter() const
{
    const TGrPrimitiveRules* rules = TGrPrimitiveRules::Of(GetType());
    return rules ? rules->GetBoundingRect(*this) : GetRect();
}

bool DGrShape::EnumShapeFields(DBase& object, int index, FieldRef& ref)
{
    auto& shape = static_cast<DGrShape&>(object);
    DDataField* const fields[] = {&shape.m_filled};
    return ref.SelectWhole(fields, index);
}

// Level 0 is the fill field, level 1 the primitive's five fields, and level 2 onwards belongs to
// DGrObject.
FieldEnumerator DGrShape::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumShapeFields : DGrPrimitive::GetFieldEnumerator(level - 1);
}

void DGrShape::Serialize(Archive& archive)
{
    DGrPrimitive::Serialize(archive);
    SerializeFields(archive, &EnumShapeFields);
}

void DGrShape::CopyFrom(const DBase& source)
{
    DGrPrimitive::CopyFrom(source);
    CopyFields(source, &EnumShapeFields);
}

// The fill is compared only once the primitive part has matched.
bool DGrShape::IsEquivalent(const DBase& other) const
{
    return DGrPrimitive::IsEquivalent(other) && CompareFields(other, &EnumShapeFields);
}
