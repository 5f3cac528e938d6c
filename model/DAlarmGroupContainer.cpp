#include "model/DAlarmGroupContainer.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DBlockContainer.h"
#include "model/DGrGroup.h"
#include "model/ProjectAccessors.h"
#include "model/TAlarmRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <functional>

const RuntimeClass DAlarmGroupContainer::kRuntimeClass = {"DAlarmGroupContainer", 0, &DContainer::kRuntimeClass,
                                                          &DAlarmGroupContainer::Create};

namespace {

constexpr unsigned kIdsAlarmGroupsHeading = 29413;
constexpr unsigned kIdsCompactColumns = 29418;

bool IsMultiLanguageActive()
{
    // Without project services the answer is false, so names are then handled as 8-bit texts.
    ProjectServices* services = GetProjectServices();
    return services && services->IsMultiLanguageActive();
}

// The group name field of an object that names a group (an alarm banner); null when it has none.
DMultiLangString* FindGroupNameField(DBase& object)
{
    // Goes through the object's field tables level by level until no enumerator is left, and
    // through each table until an index yields no field. The first field with the key GroupName
    // ends the search, and the result is null if that field is not a multi-language string.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int index = 0; DBase::GetFieldRef(object, enumerator, index, ref); ++index)
            if (ref.field && ref.field->GetKeyName() == std::string_view("GroupName"))
                return dynamic_cast<DMultiLangString*>(ref.field);
    }
    return nullptr;
}

using BannerNameVisitor = std::function<void(DBase& banner, DMultiLangString& name)>;

void VisitBanner(DBase& object, const BannerNameVisitor& visit)
{
    if (object.GetType() != kTypeGrAlarmBanner)
        return;
    DMultiLangString* name = FindGroupNameField(object);
    // A banner whose name field is missing or not available is passed over without a call to the
    // visitor.
    if (name && name->IsAvailable())
        visit(object, *name);
}

// Every alarm banner among the objects, the members of graphic groups included.
void VisitBanners(DContainer& objects, const BannerNameVisitor& visit)
{
    // A graphic group hands over its members as a list, and each goes straight to VisitBanner.
    // Other containers are searched recursively, and whatever remains is tested as a single
    // object.
    for (const auto& child : objects.Children()) {
        if (auto* group = dynamic_cast<DGrGroup*>(child.get())) {
            std::vector<DGrObject*> members;
            group->CollectObjects(members);
            for (DGrObject* member : members)
                VisitBanner(*member, visit);
        } else if (auto* container = dynamic_cast<DContainer*>(child.get())) {
            VisitBanners(*container, visit);
        } else {
            VisitBanner(*child, visit);
        }
    }
}

} // namespace

DAlarmGroupContainer::DAlarmGroupContainer()
{
    // A list read or copied takes its groups from its source: the stand-in's name, a text of its
    // own, enters no language.
    AddDefaultGroup(false);
}

// Has an effect only if the list is empty by now, because the constructor already adds a group
// where the model has alarm groups. That is the case after the list was emptied, or when it was
// built under a model without groups.
void DAlarmGroupContainer::CreateDefaultGroup()
{
    AddDefaultGroup(true);
}

void DAlarmGroupContainer::AddDefaultGroup(bool inLanguages)
{
    // An existing group of whatever name is enough to make this a no-op, and a model without alarm
    // groups keeps an empty list.
    if (GetCount() != 0 || !DAlarmGroup::GetGroupAdapter())
        return;
    auto group = std::make_unique<DAlarmGroup>();
    // When inLanguages is false neither branch runs, and the name stays as the DAlarmGroup
    // constructor set it.
    if (inLanguages && IsMultiLanguageActive())
        group->m_groupName.SetWideTextEx(u"DEFAULT", true);
    else if (inLanguages)
        group->m_groupName.SetText(kDefaultName);
    group->ApplyColorScheme();
    AddTail(std::move(group));
}

int DAlarmGroupContainer::RemoveDefaultGroup()
{
    const bool wide = IsMultiLanguageActive();
    int index = 0;
    for (const auto& child : Children()) {
        const auto& group = static_cast<const DAlarmGroup&>(*child);
        // The 16-bit comparison is exact, while the 8-bit one ignores letter case.
        if (wide ? group.m_groupName.GetWideText() == u"DEFAULT"
                 : EqualsNoCase(group.m_groupName.GetText(), kDefaultName, CodePage::Oem)) {
            // The loop must end with the deletion, since it is standing on the deleted child. For
            // the groups A, DEFAULT, B the result is 1.
            Position position = Find(&group);
            DeleteAt(position);
            return index;
        }
        ++index;
    }
    return -1;
}

DAlarmGroup* DAlarmGroupContainer::FindGroupByName(std::string_view name)
{
    const bool wide = IsMultiLanguageActive();
    // Only 16-bit names compare by their folded form; the 8-bit ones compare in place.
    const std::u16string key = wide ? FoldCase(OemToUtf16(name)) : std::u16string();
    for (const auto& child : Children()) {
        auto* group = static_cast<DAlarmGroup*>(child.get());
        if (wide ? GroupNameKey(group->m_groupName) == key : EqualsNoCase(group->m_groupName.GetText(), name, CodePage::Oem))
            return group;
    }
    return nullptr;
}

// Takes a name field rather than plain text, so a shared text number can match as well as the
// spelling.
DAlarmGroup* DAlarmGroupContainer::FindGroupNamed(const DMultiLangString& name)
{
    for (const auto& child : Children()) {
        auto* group = static_cast<DAlarmGroup*>(child.get());
        if (SameGroupName(group->m_groupName, name))
            return group;
    }
    return nullptr;
}

std::u16string DAlarmGroupContainer::GroupNameText(const DMultiLangString& name)
{
    return IsMultiLanguageActive() ? name.GetWideText() : OemToUtf16(name.GetText());
}

std::u16string DAlarmGroupContainer::GroupNameKey(const DMultiLangString& name)
{
    return FoldCase(GroupNameText(name));
}

bool DAlarmGroupContainer::SameGroupName(const DMultiLangString& a, const DMultiLangString& b)
{
    // An editor's working copy names the group it spells, whatever entry it was copied from.
    const bool references = !a.GetValue().IsWorkingCopy() && !b.GetValue().IsWorkingCopy();
    // Equal numbers other than 0 settle the match without looking at the spelling. Fields numbered
    // 12 and 15 still name one group if they read Pump and PUMP, and two fields numbered 0 are
    // compared by spelling alone.
    const std::uint32_t number = a.GetValue().GetTextNumber();
    return (references && number != 0 && number == b.GetValue().GetTextNumber()) || GroupNameKey(a) == GroupNameKey(b);
}

// Looks at alarms only, not at banners. Without an alarm container the answer is false.
bool DAlarmGroupContainer::IsNamedByAlarms(const DMultiLangString& name)
{
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (const auto& child : alarms->Children())
            if (SameGroupName(static_cast<const DAlarm&>(*child).m_groupName, name))
                return true;
    return false;
}

void DAlarmGroupContainer::LinkReferences(const DAlarmGroup& group)
{
    const DMultiLangString& name = group.m_groupName;
    const std::uint32_t number = name.GetValue().GetTextNumber();
    const auto link = [&](DBase& owner, DMultiLangString& reference) {
        // Skips names of other groups, and references that already have both the number and the
        // text, so that their owners are not marked as modified. If the group is Pump with number
        // 12, an alarm reading PUMP with number 0 is relinked, while one reading Pump with number
        // 12 is left alone.
        if (!SameGroupName(reference, name)
            || (reference.GetValue().GetTextNumber() == number && reference.GetText() == name.GetText()))
            return;
        reference.AssignFrom(name, true);
        owner.SetModified(true);
    };
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (const auto& child : alarms->Children())
            link(*child, static_cast<DAlarm&>(*child).m_groupName);
    ForEachAlarmBannerGroupName(link);
}

DAlarmGroup* DAlarmGroupContainer::FindGroupByWideName(const std::u16string& name)
{
    for (const auto& child : Children()) {
        auto* group = static_cast<DAlarmGroup*>(child.get());
        // Letter case counts here, unlike in FindGroupByName and FindGroupNamed.
        if (group->m_groupName.GetWideText() == name)
            return group;
    }
    return nullptr;
}

DAlarmGroup* DAlarmGroupContainer::FindGroup(std::size_t index)
{
    Position position;
    return static_cast<DAlarmGroup*>(FindIndex(index, position));
}

DAlarmGroup* DAlarmGroupContainer::AddGroupCopy(const DAlarmGroup& group)
{
    return InsertGroupCopyAt(GetCount(), group);
}

DAlarmGroup* DAlarmGroupContainer::InsertGroupCopyAt(std::size_t index, const DAlarmGroup& group)
{
    // This check keeps names unique, whatever the index. A null result can therefore mean a name
    // in use as well as a failed insertion.
    if (FindGroupNamed(group.m_groupName))
        return nullptr;
    auto copy = std::make_unique<DAlarmGroup>();
    copy->CopyFrom(group);
    DAlarmGroup* added = copy.get();
    Position position;
    if (index < GetCount() && FindIndex(index, position)) {
        std::unique_ptr<DBase> child = std::move(copy);
        return InsertBefore(position, child) ? added : nullptr;
    }
    return AddTail(std::move(copy)) ? added : nullptr;
}

bool DAlarmGroupContainer::DeleteGroupAt(std::size_t index)
{
    Position position;
    return FindIndex(index, position) && DeleteAt(position);
}

void ForEachAlarmBannerGroupName(const std::function<void(DBase& banner, DMultiLangString& name)>& visit)
{
    // Blocks of other types are skipped, and without a block container nothing is visited.
    if (DBlockContainer* blocks = GetBlockContainer())
        for (const auto& block : blocks->Children())
            if (block->GetType() == kTypeGraphicBlock)
                VisitBanners(static_cast<DContainer&>(*block), visit);
}

DAlarmGroup* DAlarmGroupContainer::RenameGroup(std::size_t index, const DAlarmGroup& source)
{
    DAlarmGroup* group = FindGroup(index);
    if (!group)
        return nullptr;
    // The old name as it reads now: once the group's own text takes the new name, its number
    // alone no longer tells which references spelled the old one.
    const std::uint32_t oldNumber = group->m_groupName.GetValue().GetTextNumber();
    // Number, key and text must be saved before CopyFrom overwrites the name, because the
    // references are matched against them afterwards.
    const std::u16string oldKey = GroupNameKey(group->m_groupName);
    const std::string oldText = group->m_groupName.GetText();
    group->CopyFrom(source);
    // Has to come before the new name is compared and handed out, so that the references take the
    // committed text and not an editor's working copy.
    CommitWorkingCopies(*group, false);
    const DMultiLangString& newName = group->m_groupName;
    // With the name unchanged no reference needs an update. The other values, such as colours and
    // signals, have already been copied.
    if (newName.GetValue().GetTextNumber() == oldNumber && newName.GetText() == oldText)
        return group;
    const auto rename = [&](DBase& owner, DMultiLangString& name) {
        const std::uint32_t number = name.GetValue().GetTextNumber();
        // Either sign of the old name is enough. When Pump with number 12 is renamed to Motor, an
        // alarm with number 12 follows, and so does one that only reads PUMP.
        if ((oldNumber != 0 && number == oldNumber) || GroupNameKey(name) == oldKey) {
            name.AssignFrom(newName, true);
            owner.SetModified(true);
        }
    };
    if (DAlarmContainer* alarms = GetAlarmContainer())
        for (const auto& child : alarms->Children())
            rename(*child, static_cast<DAlarm&>(*child).m_groupName);
    ForEachAlarmBannerGroupName(rename);
    return group;
}

bool DAlarmGroupContainer::WriteToTerminal(TransferMessage& message)
{
    message.SetState(kStateAlarmGroup);
    return DContainer::WriteToTerminal(message);
}

bool DAlarmGroupContainer::ReadFromTerminal(TransferMessage& message)
{
    message.SetState(kStateAlarmGroup);
    DAlarmGroup group;
    const bool read = group.ReadFromTerminal(message);
    // A group whose name is already in the list keeps its present values, and those of the record
    // are dropped. A record named PUMP adds nothing when Pump exists.
    if (read && !FindGroupByName(group.m_groupName.GetText()))
        AddGroupCopy(group);
    // The name is passed on even if the group was already known, since the alarm records that
    // follow belong to it.
    message.SetCurrentName(group.m_groupName.GetText());
    return read;
}

bool DAlarmGroupContainer::PurgeUnsupported(bool apply)
{
    // The base pass runs first, so when changes are applied the count below covers only the groups
    // that are left.
    bool changed = DContainer::PurgeUnsupported(apply);
    const TAlarmGroupRules* adapter = DAlarmGroup::GetGroupAdapter();
    if (!adapter)
        return changed;
    const std::size_t maxGroups = std::size_t(adapter->GetMaxGroups());
    if (GetCount() > maxGroups) {
        changed = true;
        if (apply)
            while (GetCount() > maxGroups)
                DeleteGroupAt(maxGroups);
    }
    const Terminal* previous = GetPreviousTerminal();
    if (GetCount() == 0 && previous && !previous->HasAdapterKind(AdapterKind::AlarmGroup)) {
        changed = true;
        if (apply) {
            auto group = std::make_unique<DAlarmGroup>();
            group->m_groupName.SetText(kDefaultName);
            AddHead(std::move(group));
        }
    }
    return changed;
}

bool DAlarmGroupContainer::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (GetCount() == 0)
        return true;
    const bool compact = selection.compact != 0;
    // The four compact stops match the four cells that DAlarmGroup::PrintBody ends with tabs:
    // number with name, then three signals.
    PrintTabStops stops = compact ? PrintTabStops{25, 20, 20, 20} : PrintTabStops{9, 26, 13, 2, 2, 1, 2};
    ScopedTabStops installed(context, stops);
    if (!context.PrintDoubleRule() || !context.PrintHeading(LoadResString(kIdsAlarmGroupsHeading)))
        return false;
    if (compact && (!context.PrintColumnHeadings(LoadResString(kIdsCompactColumns)) || !context.PrintRule(false)))
        return false;
    return DContainer::PrintBody(context, pageData, selection);
}

bool DAlarmGroupContainer::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DAlarmGroupContainer::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DAlarmGroupContainer::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    // Groups have no print option of their own and are listed whenever the alarms are.
    return selection.alarms != 0;
}
