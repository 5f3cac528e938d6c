/*
 * Drives the alarm group view through its edit field, list and buttons, then checks the group
 * container, the list rows, the messages shown and the hints sent. A test opens a new project,
 * acts through Append or through Select, SetText and Click, and compares Names() with the groups
 * it expects. The question asked about a group still in use goes through a replaceable opener,
 * which the tests swap for their own. Message box answers are queued before the click that
 * consumes them.
 */
#include "tests/app/ItemListTestSupport.h"

#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/ProjectAccessors.h"
#include "uikit/UpdateHints.h"
#include "views/CViewAlarmGroup.h"

#include <string>
#include <utility>

namespace {

// The deletion dialog as a test answers it: every call recorded, OK or Cancel as set.
class StandInDeletionDialog
{
public:
    explicit StandInDeletionDialog(bool ok)
    {
        // The setter hands back the opener it replaces, which is kept for the destructor. The
        // lambda captures this, so the object must stay in place while installed; ok is captured
        // by value because the constructor's parameter is gone by the time of a call.
        m_previous = SetAlarmGroupDeletionOpener([this, ok](DAlarmGroup& group, const std::string& newName, const std::u16string&) {
            // The names are stored as strings, not as a reference to the group, because an OK
            // leads to the group's removal.
            calls.emplace_back(group.m_groupName.GetText(), newName);
            return ok;
        });
    }
    ~StandInDeletionDialog() { SetAlarmGroupDeletionOpener(std::move(m_previous)); }

    std::vector<std::pair<std::string, std::string>> calls;

private:
    AlarmGroupDeletionOpener m_previous;
};

class AlarmGroupList : public ItemListTest<CViewAlarmGroup>
{
public:
    // Reads the model, not the list control, so row checks elsewhere in the tests are independent
    // of it. The loop ends at the null that FindGroup returns past the last group.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index)
            names.push_back(group->m_groupName.GetText());
        return names;
    }
    void Append(const char* name)
    {
        Select({});
        SetText(CViewAlarmGroup::IDC_NAME, name);
        Click(CViewAlarmGroup::IDC_APPEND);
    }
    // Puts the alarm straight into the container, without the alarm view, so that the named group
    // counts as in use.
    void AlarmInGroup(const char* name)
    {
        DAlarm alarm;
        alarm.m_groupName.SetText(name);
        GetAlarmContainer()->AppendCopy(alarm);
    }
    bool Refused() const
    {
        // Looks at the latest message only, so a test that expects no refusal clears the messages
        // first.
        return !m_user.Messages().empty() && m_user.Messages().back().text == "Groupname already exists.";
    }
};

using NameList = std::vector<std::string>;

TEST_F(AlarmGroupList, ANewProjectShowsTheDefaultGroupAlone)
{
    Open(kModelTarvik90);
    EXPECT_EQ(m_view->GetTitleText(), "Alarm Group");
    EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(List().GetItemText(0, 0), "1");
    EXPECT_EQ(List().GetItemText(0, 1), "DEFAULT");
    EXPECT_TRUE(WasHinted(kHintAlarmGroupsChanged));
}

TEST_F(AlarmGroupList, TheFirstOwnGroupRemovesTheDefaultGroup)
{
    Open(kModelTarvik90);
    // No alarm uses "DEFAULT" here, so it gives way without a question and the new group takes row
    // 0.
    Append("PUMPS");
    EXPECT_EQ(Names(), (NameList{"PUMPS"}));
    EXPECT_EQ(List().GetItemText(0, 1), "PUMPS");
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_TRUE(m_host.documentModified);
}

TEST_F(AlarmGroupList, AlarmsOfTheDefaultGroupAreAskedAboutFirst)
{
    Open(kModelTarvik90);
    AlarmInGroup("DEFAULT");
    {
        StandInDeletionDialog cancel(false);
        Append("PUMPS");
        ASSERT_EQ(cancel.calls.size(), 1u);
        EXPECT_EQ(cancel.calls[0], std::make_pair(std::string("DEFAULT"), std::string("PUMPS")));
        // Cancel stops the whole step: the old group stays and "PUMPS" is not added either.
        EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
    }
    {
        // Insert takes the same road.
        StandInDeletionDialog cancel(false);
        Select({0});
        SetText(CViewAlarmGroup::IDC_NAME, "VALVES");
        Click(CViewAlarmGroup::IDC_INSERT);
        EXPECT_EQ(cancel.calls.size(), 1u);
        EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
    }
    {
        StandInDeletionDialog ok(true);
        Append("PUMPS");
        EXPECT_EQ(ok.calls.size(), 1u);
        EXPECT_EQ(Names(), (NameList{"PUMPS"}));
    }
}

TEST_F(AlarmGroupList, WithoutTheDeletionDialogAGroupInUseStays)
{
    Open(kModelTarvik90);
    // An empty opener means nobody can be asked. The view then reports the group as still in use
    // and adds nothing.
    const AlarmGroupDeletionOpener previous = SetAlarmGroupDeletionOpener({});
    AlarmInGroup("DEFAULT");
    Append("PUMPS");
    EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
    ASSERT_FALSE(User().Messages().empty());
    EXPECT_EQ(User().Messages().back().text, "Alarms still use the alarm group DEFAULT. It is left as it is.");
    SetAlarmGroupDeletionOpener(previous);
}

TEST_F(AlarmGroupList, TheDefaultNameIsRefusedForNewGroupsOnly)
{
    Open(kModelTarvik90);
    Append("PUMPS");
    // The list holds only "PUMPS" at this point, so this is no duplicate: the default name itself
    // is refused, with the same message as a name already taken.
    Append("DEFAULT");
    EXPECT_TRUE(Refused());
    Select({0});
    SetText(CViewAlarmGroup::IDC_NAME, "DEFAULT");
    Click(CViewAlarmGroup::IDC_INSERT);
    EXPECT_TRUE(Refused());
    Append("pumps");
    EXPECT_TRUE(Refused()) << "names compare without letter case";
    EXPECT_EQ(Names(), (NameList{"PUMPS"}));

    // Renaming the only group to the default name is allowed.
    User().Clear();
    Select({0});
    SetText(CViewAlarmGroup::IDC_NAME, "DEFAULT");
    Click(CViewAlarmGroup::IDC_UPDATE);
    EXPECT_FALSE(Refused());
    EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
}

TEST_F(AlarmGroupList, DeletingTheLastGroupCreatesTheDefaultGroupAgain)
{
    Open(kModelTarvik90);
    Append("PUMPS");
    Select({0});
    User().QueueAnswer(MessageResult::Ok);
    Click(CViewAlarmGroup::IDC_DELETE);
    EXPECT_EQ(User().Messages().back().text, "Alarm group PUMPS will be deleted.");
    EXPECT_EQ(User().Messages().back().caption, "Alarm group");
    // Removing "PUMPS" would leave the list empty, so the default group is made again in the same
    // step.
    EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
    EXPECT_EQ(List().GetItemText(0, 1), "DEFAULT");

    // An unused default group stays, and nothing is asked.
    User().Clear();
    Select({0});
    Click(CViewAlarmGroup::IDC_DELETE);
    EXPECT_TRUE(User().Messages().empty());
    EXPECT_EQ(Names(), (NameList{"DEFAULT"}));
}

TEST_F(AlarmGroupList, TheModelsGroupLimitHoldsForAppendInsertAndPaste)
{
    Open(kModelTarvik30);
    // "A" replaces the default group, so three groups exist afterwards and one of the model's four
    // places is free.
    for (const char* name : {"A", "B", "C"})
        Append(name);
    List().setFocus();
    Select({0, 1, 2});
    m_view->OnEditCopy();
    // The renaming frees the names "A", "B" and "C". Without it the paste would skip them as
    // already present, and the limit would not be what stops it.
    const char* renamed[] = {"X", "Y", "Z"};
    for (int row = 0; row < 3; ++row) {
        Select({row});
        SetText(CViewAlarmGroup::IDC_NAME, renamed[row]);
        Click(CViewAlarmGroup::IDC_UPDATE);
    }
    // Of the three pasted groups only the first fits the model's four.
    List().setFocus();
    Select({});
    m_view->OnEditPaste();
    EXPECT_EQ(Names(), (NameList{"X", "Y", "Z", "A"}));
    // With a row selected, only the full list can be the reason for both buttons being disabled.
    Select({1});
    EXPECT_FALSE(Button(CViewAlarmGroup::IDC_APPEND).isEnabled());
    EXPECT_FALSE(Button(CViewAlarmGroup::IDC_INSERT).isEnabled());
}

TEST_F(AlarmGroupList, CutRemovesTheGroupsThroughDeletesQuestions)
{
    Open(kModelTarvik90);
    for (const char* name : {"X", "Y", "Z"})
        Append(name);
    m_host.openViewKinds.insert(kViewIOXReference);
    // Drops the hints sent while the groups were being added, so that the count below covers the
    // cut alone.
    m_host.hints.clear();
    List().setFocus();
    Select({0, 1});
    // The questions come from the highest selected row down, so the first answer belongs to row 1
    // and the second to row 0.
    User().QueueAnswer(MessageResult::Ok);      // "Y" goes
    User().QueueAnswer(MessageResult::Cancel);  // "X" stays
    m_view->OnEditCut();
    EXPECT_EQ(Names(), (NameList{"X", "Z"}));
    int removals = 0;
    for (const RecordingHost::Hint& hint : m_host.hints)
        removals += hint.hint == kHintObjectRemoving;
    EXPECT_EQ(removals, 1) << "only the group really deleted is announced";

    // The clipboard holds both; the name already there is not pasted again.
    List().setFocus();
    Select({});
    m_view->OnEditPaste();
    // "X" is skipped because it was never removed. "Y" is added at the end, since no row is
    // selected: X, Z becomes X, Z, Y.
    EXPECT_EQ(Names(), (NameList{"X", "Z", "Y"}));
}

} // namespace
