/*
 * Stores a background colour and a number of positions and leaves what depends on the terminal
 * (defaults, field checks, geometry) to the current key-box rules. EnumFields lists the two fields
 * once for storing, copying, comparing and resetting. Without rules the fields are unavailable and
 * Verify fails, while GetRect and SetRect fall back on base rules. After a model change
 * PurgeUnsupported is the entry: it adapts the object or lets ConvertToTouchKeys put touch keys in
 * its place. ReplaceObject works the other way and puts a key box where another object stood.
 */
#include "model/DGrKeyBox.h"

#include "core/DContainer.h"
#include "core/ModelQueries.h"
#include "core/ObjectCopy.h"
#include "core/Validation.h"
#include "model/DGrGroup.h"
#include "model/DGrTouchKey.h"
#include "model/TGrKeyBoxRules.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the rules accept a copy of the field holding value n.
template <class Field>
bool PassesWith(const Field& field, std::uint32_t n, int (TGrKeyBoxRules::*check)(const DDataField&) const)
{
    const TGrKeyBoxRules* rules = TGrKeyBoxRules::Current();
    if (!rules)
        return false;
    // The value is tried on a copy, so asking about a value never alters the field itself.
    Field candidate(field);
    candidate.SetValue(n);
    return GetValidationText((rules->*check)(candidate));
}

} // namespace

const RuntimeClass DGrKeyBox::kRuntimeClass = {"DGrKeyBox", 0, &DGrDynFreeSize::kRuntimeClass,
                                                [] { return std::unique_ptr<DBase>(new DGrKeyBox); }};

// ---- fields

bool DGrKeyBox::BgColorField::IsAvailable() const
{
    const TGrKeyBoxRules* rules = TGrKeyBoxRules::Current();
    return rules && rules->IsBgColorUsed(*this);
}

bool DGrKeyBox::BgColorField::IsInRange(std::uint32_t n) const
{
    return PassesWith(*this, n, &TGrKeyBoxRules::ValidateBgColor);
}

bool DGrKeyBox::PositionsField::IsAvailable() const
{
    return TGrKeyBoxRules::Current() != nullptr;
}

bool DGrKeyBox::PositionsField::IsInRange(std::uint32_t n) const
{
    return PassesWith(*this, n, &TGrKeyBoxRules::ValidatePositions);
}

// ---- the object

DGrKeyBox::DGrKeyBox()
{
    // During a copy the defaults are skipped, since CopyFrom fills the fields from the source.
    if (const TGrKeyBoxRules* rules = IsMakingCopy() ? nullptr : TGrKeyBoxRules::Current())
        rules->SetDefaults(*this);
    RecalcSize();
}

bool DGrKeyBox::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& box = static_cast<DGrKeyBox&>(object);
    DDataField* const fields[] = {&box.m_bgColor, &box.m_positions};
    return ref.SelectWhole(fields, index);
}

FieldEnumerator DGrKeyBox::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrDynFreeSize::GetFieldEnumerator(level - 1);
}

void DGrKeyBox::Serialize(Archive& archive)
{
    DGrDynFreeSize::Serialize(archive);
    SerializeFields(archive, &EnumFields);
}

void DGrKeyBox::CopyFrom(const DBase& source)
{
    DGrDynFreeSize::CopyFrom(source);
    CopyFields(source, &EnumFields);
    RecalcSize();
}

bool DGrKeyBox::IsEquivalent(const DBase& other) const
{
    // The type test must stand before CompareFields: EnumFields casts its object to DGrKeyBox
    // unchecked, which is valid only for a key box.
    return DGrDynFreeSize::IsEquivalent(other) && IsSameType(other) && CompareFields(other, &EnumFields);
}

bool DGrKeyBox::SupportsDigitalDynamics() const
{
    return CurrentModelHasKind(kTypeDigitalProperty);
}

bool DGrKeyBox::SupportsAnalogDynamics() const
{
    return CurrentModelHasKind(kTypeAnalogProperty);
}

bool DGrKeyBox::SupportsMoveDynamics() const
{
    return CurrentModelHasKind(kTypeMoveFunc);
}

bool DGrKeyBox::Verify(std::uint32_t)
{
    const TGrKeyBoxRules* rules = TGrKeyBoxRules::Current();
    const DDataField* badField = nullptr;
    return ReportCheckResult(rules && GetValidationText(rules->ValidateObject(*this, badField)));
}

bool DGrKeyBox::Adapt(bool apply)
{
    const bool purged = DGrDynFreeSize::PurgeUnsupported(apply);
    // ApplyTerminalDefaults stands left of the || so that it runs even when the purge already
    // reported a change; swapped, the fields would then miss their reset.
    return ApplyTerminalDefaults(apply, &EnumFields) || purged;
}

bool DGrKeyBox::PurgeUnsupported(bool apply)
{
    if (!apply)
        return Adapt(false);
    if (!GetParent())
        return IsSupportedByTerminal() ? Adapt(true) : true;
    if (CurrentModelHasKind(kTypeGrKeyBox) || !CurrentModelHasKind(kTypeGrTouchKey))
        return Adapt(true);
    // Deletes this key box: nothing of it may be used afterwards.
    ConvertToTouchKeys();
    return true;
}

std::unique_ptr<DBase> DGrKeyBox::ConvertToTouchKeys()
{
    // A key box of no keys becomes one key.
    const std::uint32_t count = std::max<std::uint32_t>(m_positions.GetValue(), 1);
    const auto height = std::uint32_t(GetHeight());
    std::vector<std::unique_ptr<DGrTouchKey>> keys;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto key = std::make_unique<DGrTouchKey>();
        key->SetX(GetX());
        // Each top is worked out from the whole height, so rounding does not add up from key to
        // key: y 10, height 100 and 3 keys give tops 10, 43 and 76, each key 33 high. The product
        // is formed in 64 bits before the division.
        key->SetY(GrClamp(std::int64_t(GetY()) + std::int64_t(height) * i / count));
        key->SetWidth(GetWidth());
        key->SetHeight(std::int32_t(height / count));
        key->GetBgColorField().SetValue(m_bgColor.GetValue());
        key->RecalcSize();
        keys.push_back(std::move(key));
    }
    if (DGrGroup* group = GetGroup()) {
        for (auto& key : keys)
            group->AddObjectAtHead(std::move(key));
        // This deletes the key box with its record, so no member may be touched after it and there
        // is nothing left to hand back.
        group->RemoveMember(this);
        return nullptr;
    }
    auto* container = dynamic_cast<DContainer*>(GetParent());
    if (!container)
        return nullptr;
    // Key 0 takes the box's place and the others go before it: keys 1 .. count - 1, then key 0.
    const DContainer::Position place = container->Find(this);
    std::unique_ptr<DBase> self = std::move(keys.front());
    // ReplaceAt exchanges the two: key 0 moves into the container and self comes back holding the
    // key box, which the caller then deletes by dropping the result.
    if (!container->ReplaceAt(place, self))
        return nullptr;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        std::unique_ptr<DBase> key = std::move(keys[i]);
        container->InsertBefore(place, key);
    }
    return self;
}

GrRect DGrKeyBox::GetRect() const
{
    return TGrKeyBoxRules::CurrentOrBase().GetRect(*this);
}

void DGrKeyBox::SetRect(const GrRect& rect)
{
    TGrKeyBoxRules::CurrentOrBase().SetRect(*this, rect);
}

std::int32_t DGrKeyBox::GetHeight() const
{
    if (const TGrKeyBoxRules* rules = TGrKeyBoxRules::Current()) {
        const GrRect rect = rules->GetRect(*this);
        return rect.Height();
    }
    return GetStoredHeight();
}

void DGrKeyBox::GetKeyCenter(std::uint32_t index, std::int32_t& x, std::int32_t& y) const
{
    const std::int32_t rowHeight = TGrKeyBoxRules::CurrentOrBase().GetRowHeight();
    x = GrClamp(std::int64_t(GetX()) + GetWidth() / 2);
    // Index counts from 0: y 10, row height 25 and index 2 give 50 + 10 + 12 = 72.
    y = GrClamp(std::int64_t(rowHeight) * index + GetY() + rowHeight / 2);
}

bool DGrKeyBox::GetBgColor(DFColor& colour) const
{
    colour.SetValue(m_bgColor.GetValue());
    return true;
}

bool DGrKeyBox::SetBgColor(const DFColor& colour)
{
    m_bgColor.SetValue(colour.GetValue());
    return true;
}

DGrKeyBox* DGrKeyBox::ReplaceObject(DGrObject& object, std::unique_ptr<DGrKeyBox> keyBox)
{
    DGrKeyBox* placed = keyBox.get();
    placed->SetX(object.GetX());
    placed->SetY(object.GetY());
    placed->SetRect(placed->GetRect());
    placed->RecalcSize();
    // ReplaceMember returns false only for an empty group, so FindRecord has to establish first
    // that the object is a member.
    if (DGrGroup* group = object.GetGroup())
        return group->FindRecord(&object) && group->ReplaceMember(&object, std::move(keyBox)) ? placed : nullptr;
    auto* container = dynamic_cast<DContainer*>(object.GetParent());
    const DContainer::Position place = container ? container->Find(&object) : DContainer::Position();
    std::unique_ptr<DBase> replaced = std::move(keyBox);
    // Place is empty when there is no container, so testing it first also guards the container
    // call. On failure the new key box dies with replaced, hence null instead of placed.
    if (!place || !container->ReplaceAt(place, replaced))
        return nullptr;
    replaced.reset();  // the object
    return placed;
}

DGrKeyBox* DGrKeyBox::ReplaceWithDefault(DGrObject& object, std::optional<std::uint32_t> positions)
{
    auto keyBox = std::make_unique<DGrKeyBox>();
    if (positions)
        keyBox->m_positions.SetValue(*positions);
    return ReplaceObject(object, std::move(keyBox));
}
