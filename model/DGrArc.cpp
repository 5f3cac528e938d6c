/*
 * Ties an arc's two angles to the current terminal. Whether an angle is offered comes from the arc
 * rules, while whether a value is accepted comes from the field adapter. Storing, copying,
 * comparing and purging first let DGrPrimitive do its part and then run EnumFields over the
 * angles.
 */
#include "model/DGrArc.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/TGrPrimitiveRules.h"

namespace {

const TGrArcRules* ArcRules()
{
    // Null when there are no rules or they are not arc rules; both angles then count as
    // unavailable.
    return dynamic_cast<const TGrArcRules*>(TGrPrimitiveRules::Of(kTypeGrArc));
}

// Whether the arc adapter's field check accepts a copy of the field holding the value.
template <class Field>
bool AcceptedByArcAdapter(const Field& field, std::uint32_t value)
{
    ObjectAdapter* adapter = CurrentModelHasKind(kTypeGrArc) ? FindCurrentFieldAdapter(kTypeGrArc) : nullptr;
    if (!adapter)
        return false;
    // The value is tried on a copy, so asking about it leaves the arc's own field unchanged.
    Field candidate(field);
    candidate.SetValue(value);
    const int code = adapter->ValidateField(candidate);
    return code == kValid || code == kValidNoMessage;
}

} // namespace

const RuntimeClass DGrArc::kRuntimeClass = {"DGrArc", 0, &DGrPrimitive::kRuntimeClass,
                                             [] { return std::unique_ptr<DBase>(new DGrArc); }};

bool DGrArc::StartAngleField::IsAvailable() const
{
    const TGrArcRules* rules = ArcRules();
    return rules && rules->IsStartAngleUsed(*this);
}

bool DGrArc::StartAngleField::IsInRange(std::uint32_t n) const
{
    return AcceptedByArcAdapter(*this, n);
}

bool DGrArc::EndAngleField::IsAvailable() const
{
    const TGrArcRules* rules = ArcRules();
    return rules && rules->IsEndAngleUsed(*this);
}

bool DGrArc::EndAngleField::IsInRange(std::uint32_t n) const
{
    return AcceptedByArcAdapter(*this, n);
}

DGrArc::DGrArc()
{
    ApplyAdapterDefaults();
}

bool DGrArc::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& arc = static_cast<DGrArc&>(object);
    DDataField* const fields[] = {&arc.m_startAngle, &arc.m_endAngle};
    return ref.Select(fields, index);
}

FieldEnumerator DGrArc::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    // Level 0 is the arc's own angles; level 1 becomes the base's level 0, and so on.
    return level == 0 ? &EnumFields : DGrPrimitive::GetFieldEnumerator(level - 1);
}

void DGrArc::Serialize(Archive& archive)
{
    // The base part comes first in the archive; changing the order would make stored arcs
    // unreadable.
    DGrPrimitive::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrArc::CopyFrom(const DBase& source)
{
    DGrPrimitive::CopyFrom(source);
    CopyFields(source, &EnumFields);
    RecalcSize();
}

bool DGrArc::IsEquivalent(const DBase& other) const
{
    // The type test must precede CompareFields, because EnumFields casts the other object to
    // DGrArc unchecked.
    return DGrPrimitive::IsEquivalent(other) && IsSameType(other) && CompareFields(other, &EnumFields);
}

bool DGrArc::PurgeUnsupported(bool apply)
{
    const bool placed = DGrPrimitive::PurgeUnsupported(apply);
    // Both steps have to run. With placed as the left operand, a change in the base would skip the
    // angles.
    return ApplyTerminalDefaults(apply, &EnumFields) || placed;
}
