/*
 * Keeps graphic objects together as one group and scales them with its frame. Each member sits in
 * a DGrGroupObject record that owns it and remembers its original corners, while the group
 * remembers the original frame these belong to. LayoutMembers maps those originals to the current
 * frame from scratch, so repeated resizing does not pile up rounding errors. A record that enters
 * the list has to pass through Adopt, which links group, record and member. Drawing, searching and
 * checking walk the records, skip empty ones and reach nested groups through their members.
 */
#include "model/DGrGroup.h"

#include "core/Archive.h"
#include "core/ChildWalks.h"
#include "core/ObjectCopy.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "core/VerifyList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr unsigned kIdsNumberOfObjectsDiffer = 28303;

// A graphic object made from a polymorphic one; null (and the object deleted) for any other.
std::unique_ptr<DGrObject> AsGraphic(std::unique_ptr<DBase> object)
{
    auto* graphic = dynamic_cast<DGrObject*>(object.get());
    if (!graphic)
        return nullptr;
    // Ownership changes hands only after the cast has succeeded; until then the parameter still
    // deletes the object on return.
    object.release();
    return std::unique_ptr<DGrObject>(graphic);
}

// A mapped coordinate, rounded half up for non-negative values and kept within 32 bits.
std::int32_t ToPixel(double value)
{
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // The conversion cuts off the fraction, so the half that rounds must already be in the value:
    // 12.6 arrives as 13.1 and gives 13. NaN is tested first because the clamp would let it
    // through to a conversion with no defined result.
    return std::isnan(value) ? 0 : std::int32_t(std::clamp(value, kLow, kHigh));
}

} // namespace

const RuntimeClass DGrGroupObject::kRuntimeClass = {"DGrGroupObject", 0, &DBase::kRuntimeClass,
                                                     [] { return std::unique_ptr<DBase>(new DGrGroupObject); }};
const RuntimeClass DGrGroup::kRuntimeClass = {"DGrGroup", 0, &DGrDynFreeSize::kRuntimeClass,
                                               [] { return std::unique_ptr<DBase>(new DGrGroup); }};

// ---- DGrGroupObject ----

DGrGroupObject::DGrGroupObject() = default;

// The corners the object has at this moment become the originals the group scales from, so it must
// have its position and size before it is wrapped.
DGrGroupObject::DGrGroupObject(std::unique_ptr<DGrObject> object)
{
    if (object) {
        GrPoint topLeft;
        GrPoint bottomRight;
        object->GetCorners(topLeft, bottomRight);
        m_xOrgTL.SetValue(topLeft.x);
        m_yOrgTL.SetValue(topLeft.y);
        m_xOrgBR.SetValue(bottomRight.x);
        m_yOrgBR.SetValue(bottomRight.y);
    }
    // The link to the group is completed by Adopt once the record is in a group's list.
    SetObject(std::move(object));
}

DGrGroupObject::~DGrGroupObject()
{
    // The member is destroyed only after this body, so it no longer refers to the group by then.
    if (m_object)
        m_object->SetGroup(nullptr);
}

bool DGrGroupObject::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& record = static_cast<DGrGroupObject&>(object);
    DDataField* const fields[] = {&record.m_xOrgTL, &record.m_yOrgTL, &record.m_xOrgBR, &record.m_yOrgBR};
    return ref.Select(fields, index);
}

FieldEnumerator DGrGroupObject::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
}

std::unique_ptr<DGrObject> DGrGroupObject::SetObject(std::unique_ptr<DGrObject> object)
{
    // The previous member goes back to the caller; ignoring the result deletes it.
    std::unique_ptr<DGrObject> previous = std::move(m_object);
    m_object = std::move(object);
    if (m_object) {
        m_object->SetParent(this);
        // The group is found through the record's parent, so a record outside a group gives its
        // member a null group.
        m_object->SetGroup(dynamic_cast<DGrGroup*>(GetParent()));
    }
    return previous;
}

std::unique_ptr<DGrObject> DGrGroupObject::ReleaseObject()
{
    // Only the group link is cleared here. The parent still points at this record until the caller
    // resets it, as RemoveAllMembers does.
    if (m_object)
        m_object->SetGroup(nullptr);
    return std::move(m_object);
}

void DGrGroupObject::Serialize(Archive& archive)
{
    DBase::Serialize(archive);
    SerializeFields(archive, &EnumFields);
    if (archive.IsStoring()) {
        archive.WriteObject(m_object.get());
        return;
    }
    std::unique_ptr<DBase> read = archive.ReadObject(&DGrObject::kRuntimeClass);
    std::unique_ptr<DGrObject> object = AsGraphic(std::move(read));
    if (read)
        archive.Fail("a group member is no graphic object");
    SetObject(std::move(object));
}

void DGrGroupObject::CopyFrom(const DBase& source)
{
    CopyFromBody(source);
    CopyFields(source, &EnumFields);
    const auto* record = dynamic_cast<const DGrGroupObject*>(&source);
    std::unique_ptr<DGrObject> copy;
    // The member itself is copied, so each record owns its own. A source that is no record, or an
    // empty one, leaves this record empty.
    if (record && record->m_object)
        copy = AsGraphic(CreateCopyOf(*record->m_object));
    SetObject(std::move(copy));
}

bool DGrGroupObject::IsEquivalent(const DBase& other) const
{
    const auto* record = dynamic_cast<const DGrGroupObject*>(&other);
    if (!record || !DBase::IsEquivalent(other))
        return ReportIfFailed(false, {});
    const bool verify = GetVerifyMode();
    bool equal = CompareFields(other, &EnumFields);
    // In verify mode the comparison goes on after a difference, so that the members are compared
    // as well.
    if (!equal && !verify)
        return false;
    // Two empty records are equal if their fields are; an empty and a filled one are not.
    if (!m_object || !record->m_object)
        return ReportIfFailed(equal && !m_object && !record->m_object, {});
    // The member comparison stands on the left so that it runs even when the fields already
    // differ.
    return m_object->IsEquivalent(*record->m_object) && equal;
}

bool DGrGroupObject::WriteText(TextFormFile& file)
{
    return DBase::WriteText(file) && (!m_object || WriteNestedSection(file, *m_object));
}

bool DGrGroupObject::ReadText(TextFormFile& file)
{
    // The old member goes first, so a text with no nested section leaves the record empty.
    SetObject(nullptr);
    DBase::ReadText(file);
    std::unique_ptr<DGrObject> pending;
    return ReadNestedSections(
        file, *this,
        [&](std::uint32_t type) -> DBase* {
            // The new object waits in pending, which owns it while its section is read; the second
            // callback then moves it into the record. A type that gives no graphic object yields
            // null.
            pending = type != kTypeNone ? AsGraphic(CreateObjectOfType(type)) : nullptr;
            if (pending)
                pending->SetParent(this);
            return pending.get();
        },
        [&](DBase&) {
            SetObject(std::move(pending));
            return true;
        });
}

// ---- DGrGroup ----

DGrGroup::DGrGroup() = default;

// Original and current frame start out equal, so a layout before any resize maps the recorded
// corners onto themselves.
DGrGroup::DGrGroup(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) : DGrDynFreeSize(x, y)
{
    SetWidth(width);
    SetHeight(height);
    m_xOrg.SetValue(x);
    m_yOrg.SetValue(y);
    m_xOrgSize.SetValue(width);
    m_yOrgSize.SetValue(height);
}

DGrGroup::~DGrGroup() = default;

bool DGrGroup::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& group = static_cast<DGrGroup&>(object);
    DDataField* const fields[] = {&group.m_xOrg, &group.m_yOrg, &group.m_xOrgSize, &group.m_yOrgSize, &group.m_name};
    return ref.Select(fields, index);
}

FieldEnumerator DGrGroup::GetFieldEnumerator(int level) const
{
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumFields : DGrDynFreeSize::GetFieldEnumerator(level - 1);
}

// Sets links only and leaves the recorded corners alone, so it can be repeated for a record that
// is already in the list, as Serialize does after storing.
void DGrGroup::Adopt(DGrGroupObject& record)
{
    record.SetParent(this);
    if (DGrObject* object = record.GetObject()) {
        object->SetParent(&record);
        object->SetGroup(this);
    }
}

bool DGrGroup::AddObject(std::unique_ptr<DGrObject> object)
{
    m_records.push_back(std::make_unique<DGrGroupObject>(std::move(object)));
    Adopt(*m_records.back());
    return true;
}

bool DGrGroup::AddObjectAtHead(std::unique_ptr<DGrObject> object)
{
    // The place in the list matters: FindObjectAt and ActionAt take the first record that is hit,
    // so a member at the head is found before the others.
    m_records.insert(m_records.begin(), std::make_unique<DGrGroupObject>(std::move(object)));
    Adopt(*m_records.front());
    return true;
}

DGrObject* DGrGroup::GetFirstObject(std::ptrdiff_t& position) const
{
    position = -1;
    return GetNextObject(position);
}

DGrObject* DGrGroup::GetNextObject(std::ptrdiff_t& position) const
{
    for (++position; position >= 0 && position < std::ptrdiff_t(m_records.size()); ++position)
        if (DGrObject* object = m_records[std::size_t(position)]->GetObject())
            return object;
    // The end mark is also the start value: another call with it would begin again at the first
    // record, so callers must stop at null.
    position = -1;
    return nullptr;
}

DGrObject* DGrGroup::GetLastObject(std::ptrdiff_t& position) const
{
    position = std::ptrdiff_t(m_records.size());
    return GetPrevObject(position);
}

DGrObject* DGrGroup::GetPrevObject(std::ptrdiff_t& position) const
{
    for (--position; position >= 0 && position < std::ptrdiff_t(m_records.size()); --position)
        if (DGrObject* object = m_records[std::size_t(position)]->GetObject())
            return object;
    // Unlike in the forward walk, another call from here steps to -2, fails the range test and
    // returns null again.
    position = -1;
    return nullptr;
}

DGrGroupObject* DGrGroup::FindRecord(const DGrObject* object) const
{
    if (!object)
        return nullptr;
    for (const auto& record : m_records)
        if (record->GetObject() == object)
            return record.get();
    return nullptr;
}

void DGrGroup::DeleteRecord(std::size_t index)
{
    // The record is held until the function returns, so it leaves the list first and is destroyed
    // afterwards. The index must be below the record count.
    std::unique_ptr<DGrGroupObject> doomed = std::move(m_records[index]);
    m_records.erase(m_records.begin() + std::ptrdiff_t(index));
}

bool DGrGroup::RemoveMember(const DGrObject* object)
{
    // The test for a null argument matters because an empty record also returns null and would
    // match it.
    for (std::size_t i = 0; object && i < m_records.size(); ++i)
        if (m_records[i]->GetObject() == object) {
            DeleteRecord(i);
            return true;
        }
    return false;
}

bool DGrGroup::RemoveMemberDeep(const DGrObject* object)
{
    if (RemoveMember(object))
        return true;
    // Nested groups are searched only when no direct member matched. A nested group that loses its
    // last member here stays in its record.
    for (const auto& record : m_records)
        if (DGrObject* member = record->GetObject(); member && member->IsGroup())
            if (static_cast<DGrGroup*>(member)->RemoveMemberDeep(object))
                return true;
    return false;
}

bool DGrGroup::ReplaceMember(const DGrObject* oldObject, std::unique_ptr<DGrObject> newObject)
{
    if (m_records.empty())
        return false;
    // The record and its original corners stay, so the next layout gives the new member the place
    // of the old one.
    if (DGrGroupObject* record = FindRecord(oldObject))
        record->SetObject(std::move(newObject));
    return true;
}

std::vector<std::unique_ptr<DGrObject>> DGrGroup::RemoveAllMembers(bool keep)
{
    std::vector<std::unique_ptr<DGrObject>> kept;
    // The records are moved out first, so the group is already empty while they and their members
    // are destroyed.
    Records records = std::move(m_records);
    m_records.clear();
    if (keep)
        for (auto& record : records)
            if (std::unique_ptr<DGrObject> object = record->ReleaseObject()) {
                // ReleaseObject has cleared the group link; the parent link must go too, because
                // the record it points at is destroyed on return.
                object->SetParent(nullptr);
                kept.push_back(std::move(object));
            }
    return kept;
}

// Nested groups count by their contents: two shapes and a group of three give 5, and an empty
// group adds 0. PurgeUnsupported uses that 0 to recognise groups it has emptied.
std::size_t DGrGroup::CountObjects() const
{
    std::size_t count = 0;
    for (const auto& record : m_records)
        if (const DGrObject* object = record->GetObject())
            count += object->IsGroup() ? static_cast<const DGrGroup*>(object)->CountObjects() : 1;
    return count;
}

void DGrGroup::CollectObjects(std::vector<DGrObject*>& list) const
{
    // Runs from the last record to the first, with nested groups opened in place: A, a group of B
    // and C, then D are listed as D, C, B, A.
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record)
        if (DGrObject* object = (*record)->GetObject()) {
            if (object->IsGroup())
                static_cast<const DGrGroup*>(object)->CollectObjects(list);
            else
                list.push_back(object);
        }
}

DGrObject* DGrGroup::FindObjectAt(const GrPoint& point) const
{
    for (const auto& record : m_records) {
        DGrObject* object = record->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        // The first record hit decides the result; later ones are not tried, and a nested group
        // answers with its own member at the point.
        return object->IsGroup() ? static_cast<const DGrGroup*>(object)->FindObjectAt(point) : object;
    }
    return nullptr;
}

bool DGrGroup::HasStaticText() const
{
    for (const auto& record : m_records)
        if (const DGrObject* object = record->GetObject())
            if (object->GetType() == kTypeGrStaticText ||
                (object->IsGroup() && static_cast<const DGrGroup*>(object)->HasStaticText()))
                return true;
    return false;
}

void DGrGroup::LayoutMembers()
{
    const double xOrgSize = m_xOrgSize.GetValue();
    const double yOrgSize = m_yOrgSize.GetValue();
    // A recorded size of 0 or less (only a file can hold one) gives no scale: the members stay.
    if (xOrgSize <= 0 || yOrgSize <= 0)
        return;
    const std::int32_t x = GetX();
    const std::int32_t y = GetY();
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    auto map = [](std::int32_t origin, std::int32_t value, std::int32_t orgOrigin, double orgSize, std::int32_t size) {
        // A frame with no extent puts each corner at the frame's origin.
        if (size <= 0)
            return origin;
        // With an original frame at 100 and 50 wide, and a current one at 10 and 100 wide, a
        // corner at 120 gives 10 + 20 / 50 * 100 + 0.5 = 50.5, cut to 50.
        return ToPixel(origin + (double(value) - orgOrigin) / orgSize * size + 0.5);
    };
    for (const auto& record : m_records) {
        DGrObject* object = record->GetObject();
        // Members the terminal does not support keep their corners, and GetBoundingRect leaves
        // them out in the same way.
        if (!object || !object->IsSupportedByTerminal())
            continue;
        const GrPoint tl = record->GetOrgTopLeft();
        const GrPoint br = record->GetOrgBottomRight();
        const std::int32_t xo = m_xOrg.GetValue();
        const std::int32_t yo = m_yOrg.GetValue();
        // The corners are passed in their recorded order and not normalised, since a member may
        // depend on which comes first, as the text kinds do when they anchor.
        object->SetCorners({map(x, tl.x, xo, xOrgSize, width), map(y, tl.y, yo, yOrgSize, height)},
                           {map(x, br.x, xo, xOrgSize, width), map(y, br.y, yo, yOrgSize, height)});
    }
}

// Makes the current frame the original one but does not touch the corners in the records. Both
// must describe the same state, or the next LayoutMembers moves the members.
void DGrGroup::RecordLayout()
{
    m_xOrg.SetValue(GetX());
    m_yOrg.SetValue(GetY());
    m_xOrgSize.SetValue(GetWidth());
    m_yOrgSize.SetValue(GetHeight());
}

void DGrGroup::SetRect(const GrRect& rect)
{
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    GetDisplaySize(displayWidth, displayHeight);
    SetX(rect.Left());
    SetY(rect.Top());
    SetWidth(rect.Width());
    SetHeight(rect.Height());
    // The frame is cut to the display before the first layout, so the loops below only deal with
    // members that reach beyond the frame.
    if (displayWidth < GetWidth())
        SetWidth(displayWidth);
    if (displayHeight < GetHeight())
        SetHeight(displayHeight);
    LayoutMembers();

    // Narrow by 2 pixels while the members paint beyond the display; stop when that changes nothing.
    GrRect bounds;
    // The bounds are measured after each layout because a member need not take the exact size it
    // is given; a text, for one, fits a font. With a display of 320 and bounds of 325, the frame
    // loses 2 pixels per pass until the bounds are 320 or less, repeat their last width, or the
    // frame is under 2 wide.
    for (std::int32_t previous = -1;;) {
        bounds = GetBoundingRect();
        if (GetWidth() < 2 || bounds.Width() <= displayWidth || bounds.Width() == previous)
            break;
        previous = bounds.Width();
        SetWidth(GetWidth() - 2);
        LayoutMembers();
    }
    // Starts from the bounds the loop above measured last, which still hold as no layout followed
    // them, and therefore measures at the end of each pass.
    for (std::int32_t previous = -1;;) {
        if (GetHeight() < 2 || bounds.Height() <= displayHeight || bounds.Height() == previous)
            break;
        previous = bounds.Height();
        SetHeight(GetHeight() - 2);
        LayoutMembers();
        bounds = GetBoundingRect();
    }
    if (bounds.Right() >= displayWidth)
        SetX(GrClamp(std::int64_t(displayWidth) - bounds.Width()));
    if (bounds.Left() < 0)
        SetX(GrClamp(std::int64_t(GetX()) - bounds.Left()));
    if (bounds.Bottom() >= displayHeight)
        SetY(GrClamp(std::int64_t(displayHeight) - bounds.Height()));
    if (bounds.Top() < 0)
        SetY(GrClamp(std::int64_t(GetY()) - bounds.Top()));
    // Changing x and y moves only the frame; the members follow through this layout.
    LayoutMembers();
}

GrRect DGrGroup::GetBoundingRect() const
{
    GrRect bounds = GetRect();
    bool first = true;
    for (const auto& record : m_records) {
        const DGrObject* object = record->GetObject();
        if (!object || !object->IsSupportedByTerminal())
            continue;
        // The first supported member replaces the frame instead of being joined to it, so the
        // bounds can be smaller than the frame. The frame is the answer only when there is no such
        // member.
        if (first)
            bounds = object->GetBoundingRect();
        else
            bounds.Union(object->GetBoundingRect());
        first = false;
    }
    return bounds;
}

bool DGrGroup::ActionAt(const GrPoint& point)
{
    for (const auto& record : m_records)
        if (DGrObject* object = record->GetObject(); object && object->HitTest(point))
            return object->ActionAt(point);
    return false;
}

bool DGrGroup::IsStatic() const
{
    for (const auto& record : m_records)
        if (const DGrObject* object = record->GetObject(); object && !object->IsStatic())
            return false;
    // A group without members counts as static.
    return true;
}

// Calls one parameterless DGrObject method on each member in record order. A virtual method called
// through the pointer still reaches the member's own override, which is how nested groups pass the
// call on.
template <typename Operation>
static void ForEachMember(const DGrGroup::Records& records, Operation operation)
{
    for (const auto& record : records)
        if (DGrObject* object = record->GetObject())
            (object->*operation)();
}

void DGrGroup::Draw()
{
    ForEachMember(m_records, &DGrObject::Draw);
}

void DGrGroup::DrawIfStatic()
{
    ForEachMember(m_records, &DGrObject::DrawIfStatic);
}

void DGrGroup::DrawIfDynamic()
{
    ForEachMember(m_records, &DGrObject::DrawIfDynamic);
}

std::uint32_t DGrGroup::GetSize() const
{
    // Summed in 64 bits and capped at the signed 32-bit maximum: two members of 2000000000 give
    // 2147483647 and not a wrapped value.
    std::uint64_t size = 0;
    for (const auto& record : m_records)
        if (const DGrObject* object = record->GetObject())
            size += object->GetSize();
    return std::uint32_t(std::min<std::uint64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

void DGrGroup::RecalcSize()
{
    DGrDynFreeSize::RecalcSize();
    for (const auto& record : m_records)
        if (DGrObject* object = record->GetObject())
            object->RecalcSize();
}

bool DGrGroup::Verify(std::uint32_t context)
{
    // Empty records are left out, so the list handed on holds no null pointers.
    std::vector<DBase*> members;
    for (const auto& record : m_records)
        if (DGrObject* object = record->GetObject())
            members.push_back(object);
    return ChildWalks::VerifyAll(members, context);
}

bool DGrGroup::CheckIOAddresses()
{
    for (const auto& record : m_records)
        if (DGrObject* object = record->GetObject(); object && !object->CheckIOAddresses())
            return false;
    return true;
}

bool DGrGroup::LinkMacroEvents(BlockReferenceSink& sink)
{
    bool result = false;
    for (const auto& record : m_records)
        if (DGrObject* object = record->GetObject())
            result = object->LinkMacroEvents(sink) || result;
    return result;
}

// Every member is visited; a reference that could not be recorded fails the whole group.
bool DGrGroup::CollectIOReferences(IOReferenceCollector& collector)
{
    bool result = true;
    for (const auto& record : m_records)
        if (DGrObject* object = record->GetObject())
            result = object->CollectIOReferences(collector) && result;
    return result;
}

bool DGrGroup::PurgeUnsupported(bool apply)
{
    bool result = DGrDynFreeSize::PurgeUnsupported(apply);
    result = ApplyTerminalDefaults(apply, &EnumFields) || result;
    // With apply false the walk only reports whether something would change, so the first finding
    // is enough to return.
    if (result && !apply)
        return true;
    for (std::size_t i = 0; i < m_records.size();) {
        DGrObject* object = m_records[i]->GetObject();
        if (!object) {
            ++i;
            continue;
        }
        if (!object->IsSupportedByTerminal()) {
            if (!apply)
                return true;
            result = true;
            // The index stays as it is, because the following record moves into this slot.
            DeleteRecord(i);
            continue;
        }
        // A member may replace itself: in its record, or by new members at the head and leaving the
        // group. The walk goes on at the record that followed it; the one just before that is the
        // member's own when it stayed.
        const DGrGroupObject* next = i + 1 < m_records.size() ? m_records[i + 1].get() : nullptr;
        const bool changed = object->PurgeUnsupported(apply);
        if (changed && !apply)
            return true;
        result = changed || result;
        // The following record is looked up by pointer because insertions at the head shift the
        // indexes. If the member at 2 of five records puts three new ones at the head and leaves,
        // its successor moves from 3 to 5 and the walk goes on there, without visiting the new
        // ones.
        i = next ? IndexOfRecord(next) : m_records.size();
        const DGrObject* now = i > 0 ? m_records[i - 1]->GetObject() : nullptr;
        // A nested group left with no objects at any depth is removed with its record; stepping
        // back by one keeps the walk at the same following record.
        if (apply && now && now->IsGroup() && static_cast<const DGrGroup*>(now)->CountObjects() == 0) {
            DeleteRecord(i - 1);
            --i;
        }
    }
    return result;
}

// Gives the record count when the record is not in the list, which ends the walk in
// PurgeUnsupported.
std::size_t DGrGroup::IndexOfRecord(const DGrGroupObject* record) const
{
    std::size_t index = 0;
    while (index < m_records.size() && m_records[index].get() != record)
        ++index;
    return index;
}

void DGrGroup::Serialize(Archive& archive)
{
    DGrDynFreeSize::Serialize(archive);
    SerializeFields(archive, &EnumFields);
    if (archive.IsStoring()) {
        // The records are written without their link back to the group, which is put back whatever
        // happens.
        struct ParentLinks
        {
            DGrGroup& group;
            ~ParentLinks()
            {
                for (auto& record : group.m_records)
                    group.Adopt(*record);
            }
        } restore{*this};
        for (auto& record : m_records)
            record->SetParent(nullptr);
        archive.WriteCount(std::uint32_t(m_records.size()));
        for (auto& record : m_records)
            archive.WriteObject(record.get());
        return;
    }
    // Loading replaces the contents, so the present members are deleted before the count is read.
    RemoveAllMembers(false);
    const std::uint32_t count = archive.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<DBase> read = archive.ReadObject(&DGrGroupObject::kRuntimeClass);
        auto* record = dynamic_cast<DGrGroupObject*>(read.get());
        // The lines below use the record without testing it again and so rely on Fail not
        // returning.
        if (!record)
            archive.Fail("a group member record is missing");
        // The list takes over the same object through record, so read must give it up or it would
        // be deleted twice.
        read.release();
        m_records.emplace_back(record);
        Adopt(*record);
    }
}

void DGrGroup::CopyFrom(const DBase& source)
{
    // Copying a group onto itself would delete the members before they could be copied.
    if (&source == this)
        return;
    RemoveAllMembers(false);
    DGrDynFreeSize::CopyFrom(source);
    CopyFields(source, &EnumFields);
    const auto* group = dynamic_cast<const DGrGroup*>(&source);
    // A source that is no group leaves this one without members.
    if (!group)
        return;
    for (const auto& record : group->m_records) {
        auto copy = std::make_unique<DGrGroupObject>();
        // The parent is set before the copy so that SetObject, called inside CopyFrom, can already
        // link the new member to this group.
        copy->SetParent(this);
        copy->CopyFrom(*record);
        m_records.push_back(std::move(copy));
        Adopt(*m_records.back());
    }
}

bool DGrGroup::IsEquivalent(const DBase& other) const
{
    const bool verify = GetVerifyMode();
    bool equal = DGrDynFreeSize::IsEquivalent(other);
    const auto* group = dynamic_cast<const DGrGroup*>(&other);
    if (!group || !IsSameType(other))
        return false;
    if (!equal && !verify)
        return false;
    equal = CompareFields(other, &EnumFields) && equal;
    if (!equal && !verify)
        return false;
    // The records are compared pair by pair, so different counts end the comparison even in verify
    // mode; the loop would otherwise run past the shorter list. The order of the members counts
    // too.
    if (m_records.size() != group->m_records.size())
        return ReportIfFailed(false, LoadResString(kIdsNumberOfObjectsDiffer));
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        // With the call on the left, verify mode compares the remaining records even after a
        // difference.
        equal = m_records[i]->IsEquivalent(*group->m_records[i]) && equal;
        if (!equal && !verify)
            return false;
    }
    return equal;
}

bool DGrGroup::WriteText(TextFormFile& file)
{
    return DBase::WriteText(file) && WriteMembersText(file);
}

bool DGrGroup::WriteMembersText(TextFormFile& file)
{
    for (const auto& record : m_records)
        if (!WriteNestedSection(file, *record))
            return false;
    return true;
}

bool DGrGroup::ReadText(TextFormFile& file)
{
    RemoveAllMembers(false);
    DGrDynFreeSize::ReadText(file);
    return ReadMembersText(file);
}

bool DGrGroup::ReadMembersText(TextFormFile& file)
{
    std::unique_ptr<DGrGroupObject> pending;
    return ReadNestedSections(
        file, *this,
        [&](std::uint32_t type) -> DBase* {
            // Only sections of the group record type become records; any other type yields null.
            pending = type == kTypeGrGroupObject ? std::make_unique<DGrGroupObject>() : nullptr;
            // Set before the section is read, so that the record's ReadText can link its member to
            // this group through SetObject.
            if (pending)
                pending->SetParent(this);
            return pending.get();
        },
        [&](DBase&) {
            m_records.push_back(std::move(pending));
            Adopt(*m_records.back());
            return true;
        });
}
