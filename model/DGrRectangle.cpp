/*
 * Implements a rectangle that adds a single frame field to the shape it derives from. Whether the
 * frame is offered, and which values it takes, is asked of the current rectangle rules at each
 * call, and without rules the answer is no. Saving, copying and comparing handle the base part
 * first and then the one-entry table in EnumFields.
 */
#include "model/DGrRectangle.h"

#include "core/Validation.h"
#include "model/TGrPrimitiveRules.h"

namespace {

// Null when no rules are found and also when they are of another class, so callers must test the
// result.
const TGrRectangleRules* RectangleRules()
{
    return dynamic_cast<const TGrRectangleRules*>(TGrPrimitiveRules::Of(kTypeGrRectangle));
}

} // namespace

const RuntimeClass DGrRectangle::kRuntimeClass = {"DGrRectangle", 0, &DGrShape::kRuntimeClass,
                                                   [] { return std::unique_ptr<DBase>(new DGrRectangle); }};

bool DGrRectangle::FrameField::IsAvailable() const
{
    const TGrRectangleRules* rules = RectangleRules();
    return rules && rules->IsFrameUsed(*this);
}

bool DGrRectangle::FrameField::IsChoiceAvailable(std::uint32_t n) const
{
    const TGrRectangleRules* rules = RectangleRules();
    if (!rules)
        return false;
    // The value is tried on a copy, so the field keeps its own value whatever the rules answer.
    FrameField candidate(*this);
    candidate.SetValue(n);
    const int code = rules->ValidateFrame(candidate);
    return code == ::kValid || code == kValidNoMessage;
}

DGrRectangle::DGrRectangle()
{
    ApplyAdapterDefaults();
}

// The adapter's defaults, then the given geometry, which the defaults of some families reset.
DGrRectangle::DGrRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : DGrShape(x, y, width, height)
{
    ApplyAdapterDefaults();
    DGrObject::SetX(x);
    DGrObject::SetY(y);
    SetWidth(width);
    SetHeight(height);
}

bool DGrRectangle::EnumFields(DBase& object, int index, FieldRef& ref)
{
    DDataField* const fields[] = {&static_cast<DGrRectangle&>(object).m_frame};
    return ref.Select(fields, index);
}

FieldEnumerator DGrRectangle::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrShape::GetFieldEnumerator(level - 1);
}

void DGrRectangle::Serialize(Archive& archive)
{
    DGrShape::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrRectangle::CopyFrom(const DBase& source)
{
    DGrShape::CopyFrom(source);
    CopyFields(source, &EnumFields);
}

bool DGrRectangle::IsEquivalent(const DBase& other) const
{
    // EnumFields casts without a check, so the type test stands before the field comparison.
    return DGrShape::IsEquivalent(other) && IsSameType(other) && CompareFields(other, &EnumFields);
}
