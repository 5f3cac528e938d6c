/*
 * Runs the alarm synchronisation between a project and a scripted tag server and checks what it
 * leaves behind. A case lists the project's alarms, the server's answer and the expected result;
 * the fixture builds the project, attaches the server and records the messages to the user. Alarms
 * are matched by tag id, and those with id 0 belong to the project alone. The synchronisation
 * switch is shared state outside the fixture, so it is set before a test and cleared after it.
 */
#include "drivers/DriverSelection.h"
#include "model/AlarmTagServer.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "project/AlarmSync.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ScriptedTagServer.h"
#include "tests/project/ShippedDrivers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ServerAlarm = AlarmTagServer::Alarm;

// Serves both sides of a case. Signal, acknowledge and history come out the same for the same id
// (5 gives "M5"), so a project alarm and a server alarm differ only in the text or group a case
// gives them.
ServerAlarm Tagged(std::uint32_t tagId, const char* text, const char* group = "DEFAULT")
{
    ServerAlarm alarm;
    alarm.tagId = tagId;
    alarm.ioActive = "M" + std::to_string(tagId);
    alarm.text = text;
    alarm.groupName = group;
    alarm.acknowledge = true;
    alarm.history = true;
    return alarm;
}

// One run: what project and server hold, how the synchronisation is called, and the texts, groups,
// counts and messages expected afterwards.
struct SyncCase
{
    const char* name;
    std::vector<ServerAlarm> project;  // tag id 0 stays local
    std::vector<ServerAlarm> server;
    bool force;
    bool interactive;
    // Name of the server call that is to fail; empty when none does.
    const char* failing;
    std::vector<std::string> texts;  // the project's alarm texts afterwards
    std::vector<std::string> groups;
    int deleted, added, updated;
    std::vector<std::string> messages;
    // Whether the server is called at all, checked against both the outcome and the server's own
    // list of calls.
    bool contacted;
};

class AlarmSync : public testing::TestWithParam<SyncCase>
{
protected:
    void SetUp() override
    {
        UseShippedDrivers();
        // The terminal is made just to learn its default driver, with which the project is then
        // created.
        const DriverSelectionTexts driver = CreateTerminal(115)->GetDefaultDriver();
        ASSERT_TRUE(m_main.NewProjectFor(115, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        // Drops whatever creating the project reported, so that the messages compared later come
        // from the synchronisation.
        m_user.Clear();
        m_project = GetProject();
        auto* naming = dynamic_cast<IONamingDrvInt*>(m_project->GetIONaming(m_project->GetDefaultController()));
        // The cast gives null for a naming of another type; without this stop the next line would
        // go through a null pointer.
        ASSERT_NE(naming, nullptr);
        naming->SetTagServer(m_server);
        SetAlarmSyncSwitch(true);
        GetAlarmGroupContainer()->CreateDefaultGroup();
    }
    // The switch outlives the fixture and would otherwise stay on for later tests.
    void TearDown() override { SetAlarmSyncSwitch(false); }

    // Turns a server alarm into a project alarm, so a case can describe both sides in the same
    // terms. The container gets a copy, as the local alarm ends with this call.
    void AddProjectAlarm(const ServerAlarm& values)
    {
        DAlarm alarm;
        alarm.m_tagID.SetValue(values.tagId);
        alarm.m_ioActive.SetText(values.ioActive);
        alarm.m_text.SetText(values.text);
        alarm.AddStaticText(std::string_view(values.text), 0, 0);
        alarm.m_groupName.SetTextEx(values.groupName, true);
        alarm.m_acknowledge.SetValue(values.acknowledge);
        alarm.m_history.SetValue(values.history);
        GetAlarmContainer()->AppendCopy(alarm);
    }
    // Keeps the container's order, so a case also fixes where alarms end up.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& child : GetAlarmContainer()->Children())
            texts.push_back(static_cast<const DAlarm&>(*child).m_text.GetText());
        return texts;
    }
    std::vector<std::string> Groups() const
    {
        std::vector<std::string> names;
        // The loop ends at the first index for which FindGroup gives null.
        for (std::size_t index = 0; DAlarmGroup* group = GetAlarmGroupContainer()->FindGroup(index); ++index)
            names.push_back(group->m_groupName.GetText());
        return names;
    }

    // Declared before m_main, so it is there before the main object is built and until after that
    // is destroyed.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
    // Shared with the project's naming; the test keeps its own hold to script the answers and look
    // at the calls afterwards.
    std::shared_ptr<ScriptedTagServer> m_server = std::make_shared<ScriptedTagServer>();
};

TEST_P(AlarmSync, AppliesTheServersAnswerByTagId)
{
    const SyncCase& c = GetParam();
    for (const ServerAlarm& alarm : c.project)
        AddProjectAlarm(alarm);
    m_server->answer = c.server;
    m_server->failing = c.failing;
    const AlarmSyncOutcome outcome = SynchronizeAlarms(*m_project, c.force, c.interactive);
    EXPECT_EQ(outcome.contacted, c.contacted);
    EXPECT_EQ(m_server->calls.empty(), !c.contacted);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(Groups(), c.groups);
    EXPECT_EQ(outcome.deleted, c.deleted);
    EXPECT_EQ(outcome.added, c.added);
    EXPECT_EQ(outcome.updated, c.updated);
    std::vector<std::string> messages;
    for (const MessageRequest& message : m_user.Messages())
        messages.push_back(message.text);
    EXPECT_EQ(messages, c.messages);
    // Untagged alarms never reach the server.
    for (const ServerAlarm& sent : m_server->sent)
        EXPECT_NE(sent.tagId, 0u);
}

const std::vector<ServerAlarm> kProject{Tagged(1, "One"), Tagged(2, "Two"), Tagged(3, "Three"), Tagged(0, "Local")};
const std::vector<ServerAlarm> kIdentical{Tagged(1, "One"), Tagged(2, "Two"), Tagged(3, "Three")};
// The report for one alarm each deleted, added and updated; the blank at its end belongs to the
// text.
const char* const kReport =
    "Panelforge Alarm Tag Synchronisation made changes to the project:\n1 alarms were deleted.\n1 alarms were "
    "added.\n1 alarms were updated. ";

// In the first case id 3 is missing on the server and is deleted, id 2 has a new text, id 4 is
// appended behind "Local", and the server's alarm with id 0 is not taken over. A changed group
// alone counts as an update. When the enumeration fails, the alarms already delivered are dropped
// as well. An automatic run reports nothing without changes, but asks before it deletes. The
// lambda gives the tests their names, which must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmSync,
    testing::Values(
        SyncCase{"DeletedUpdatedAddedAndLocalLeftAlone", kProject,
                 {Tagged(1, "One"), Tagged(2, "Two new"), Tagged(4, "Four"), Tagged(0, "Zero")}, false, true, "",
                 {"One", "Two new", "Local", "Four"}, {"DEFAULT"}, 1, 1, 1, {kReport}, true},
        SyncCase{"IdenticalAlarmsChangeNothing", kProject, kIdentical, false, true, "",
                 {"One", "Two", "Three", "Local"}, {"DEFAULT"}, 0, 0, 0,
                 {"Panelforge Alarm Tag Synchronisation made no changes to the project."}, true},
        SyncCase{"AMissingGroupIsMadeInPlaceOfDefault", {Tagged(1, "One")}, {Tagged(1, "One", "PUMPS")}, true, true,
                 "", {"One"}, {"PUMPS"}, 0, 0, 1,
                 {"Panelforge Alarm Tag Synchronisation made changes to the project:\n0 alarms were deleted.\n0 "
                  "alarms were added.\n1 alarms were updated. "},
                 true},
        SyncCase{"AnAutomaticRunWithoutChangeIsSilent", kProject, kIdentical, false, false, "",
                 {"One", "Two", "Three", "Local"}, {"DEFAULT"}, 0, 0, 0, {}, true},
        SyncCase{"NothingTaggedContactsNoServer", {Tagged(0, "Local")}, {Tagged(5, "Five")}, false, true, "",
                 {"Local"}, {"DEFAULT"}, 0, 0, 0, {}, false},
        SyncCase{"AFailingEnumerationChangesNothing", kProject, {Tagged(9, "Nine"), Tagged(10, "Ten")}, false, true,
                 "GetNextAlarm", {"One", "Two", "Three", "Local"}, {"DEFAULT"}, 0, 0, 0,
                 {"The tag server did not answer. The alarms were not synchronised."}, true},
        SyncCase{"AnAutomaticRunAsksBeforeDeletingAndNoKeeps", kProject, {Tagged(1, "One"), Tagged(2, "Two")}, false,
                 false, "", {"One", "Two", "Three", "Local"}, {"DEFAULT"}, 0, 0, 0,
                 {"The tag server no longer knows 1 alarms of the project. Delete them?"}, true}),
    [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// A plain test on the parameterised fixture, so GetParam must not be used in it.
TEST_F(AlarmSync, WithoutTheSwitchOrAServerNothingIsAvailable)
{
    EXPECT_TRUE(IsAlarmSyncAvailable(*m_project));
    SetAlarmSyncSwitch(false);
    EXPECT_FALSE(IsAlarmSyncAvailable(*m_project));
    // A tagged alarm is needed: without one the server would not be contacted anyway, and the
    // empty call list would prove nothing about the switch.
    AddProjectAlarm(Tagged(1, "One"));
    SynchronizeAlarms(*m_project, true, true);
    EXPECT_TRUE(m_server->calls.empty());
    // On again, so that the last check depends on the missing server alone.
    SetAlarmSyncSwitch(true);
    dynamic_cast<IONamingDrvInt*>(m_project->GetIONaming(m_project->GetDefaultController()))->SetTagServer(nullptr);
    EXPECT_FALSE(IsAlarmSyncAvailable(*m_project));
}

} // namespace
