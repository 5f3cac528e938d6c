#pragma once

#include "core/DContainer.h"
#include "model/DItemClass.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class DAlarmGroup;
class DMultiLangString;

// The project's alarm groups. On models with alarm groups it always holds at least one group, at
// first "DEFAULT"; no two groups share a name (letter case ignored).
class DAlarmGroupContainer final : public DItemClass<DAlarmGroupContainer, DContainer, kTypeAlarmGroupContainer>
{
public:
    static const RuntimeClass kRuntimeClass;
    // The name of the group that stands in while the project has no group of its own.
    static constexpr const char* kDefaultName = "DEFAULT";

    DAlarmGroupContainer();

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarmGroup; }
    // Each group record is followed by the alarms of its group.
    bool WriteToTerminal(TransferMessage& message) override;
    // One group record; a group of a new name joins the list, and the alarms read next belong to it.
    bool ReadFromTerminal(TransferMessage& message) override;
    // Groups beyond the new model's count go; a model that gains alarm groups gets "DEFAULT".
    // The query pass answers true for either.
    bool PurgeUnsupported(bool apply) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    // Where the model has alarm groups and the list is empty, adds the group "DEFAULT" in the
    // project's colour scheme.
    void CreateDefaultGroup();
    // Deletes the group "DEFAULT"; its former position, -1 when there was none.
    int RemoveDefaultGroup();
    // The first group whose name equals the 8-bit text, letter case ignored; while 16-bit texts
    // are active the name is compared in its 16-bit form. Null when none.
    DAlarmGroup* FindGroupByName(std::string_view name);
    // The first group of the same name as a name field (see SameGroupName); null when none.
    DAlarmGroup* FindGroupNamed(const DMultiLangString& name);
    // Whether two name fields name one group: the same library text, or their 16-bit texts while
    // 16-bit texts are active, else their shown 8-bit texts, letter case ignored.
    static bool SameGroupName(const DMultiLangString& a, const DMultiLangString& b);
    // The shown name as a 16-bit text: its 16-bit text while 16-bit texts are active, else its 8-bit one.
    static std::u16string GroupNameText(const DMultiLangString& name);
    // The shown name in the form names are compared in: GroupNameText folded (letter case ignored).
    static std::u16string GroupNameKey(const DMultiLangString& name);
    // Whether an alarm names the group of that name.
    static bool IsNamedByAlarms(const DMultiLangString& name);
    // Every alarm and alarm banner that names the group takes the group's own name, so that all
    // of them refer to one text in every language.
    static void LinkReferences(const DAlarmGroup& group);
    // The first group whose 16-bit name equals the text exactly; null when none.
    DAlarmGroup* FindGroupByWideName(const std::u16string& name);
    // The group at a list position; null past the end.
    DAlarmGroup* FindGroup(std::size_t index);
    // A copy of the group appended, or inserted before the group at the index (appended past the
    // end); null when its name is used or the list refuses it.
    DAlarmGroup* AddGroupCopy(const DAlarmGroup& group);
    DAlarmGroup* InsertGroupCopyAt(std::size_t index, const DAlarmGroup& group);
    bool DeleteGroupAt(std::size_t index);
    // The group at the index takes the source's values (an editor's working copy of the name is
    // committed into the group's own text); a new name reaches every alarm and alarm banner that
    // named the old one. Null past the end.
    DAlarmGroup* RenameGroup(std::size_t index, const DAlarmGroup& source);

private:
    // CreateDefaultGroup; inLanguages false leaves the name a text of the group's own.
    void AddDefaultGroup(bool inLanguages);
};

// Visits the group name of every alarm banner in the project's graphic blocks, the members of
// graphic groups included.
void ForEachAlarmBannerGroupName(const std::function<void(DBase& banner, DMultiLangString& name)>& visit);
