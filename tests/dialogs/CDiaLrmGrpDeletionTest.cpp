/*
 * Exercises the dialog that removes an alarm group while alarms still name it: either those alarms
 * are deleted or they are moved to another group. A dialog is built from the group to remove and a
 * proposed name, in 8-bit or 16-bit text, and its target list can be read straight after
 * construction, so the groups must be in place first. The tests call OnDelete or OnMove directly
 * instead of running the dialog. They then check the dialog result, the shared alarm container,
 * the banners and the recorded messages.
 */
#include "dialogs/items/CDiaLrmGrpDeletion.h"

#include "core/DMultiLangString.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DGrTerminalKinds.h"
#include "model/ProjectAccessors.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/CUniComboBox.h"
#include "uikit/DialogBuilder.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kModelWithGroups = 115;

// A project with the groups PUMPS, TANKS and VALVES; the groups and alarms carry
// their names as 8-bit and as 16-bit text.
class GroupDeletionTest : public ObjectSheetFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // rely on an open project.
        ASSERT_TRUE(Open(kModelWithGroups));
        for (const char* name : {"PUMPS", "TANKS", "VALVES"}) {
            DAlarmGroup group;
            Name(group.m_groupName, name);
            DAlarmGroup* added = GetAlarmGroupContainer()->AddGroupCopy(group);
            ASSERT_NE(added, nullptr);
            // The stored group is named again, so the group in the container carries both text
            // forms whatever the copy took over.
            Name(added->m_groupName, name);
        }
        // The offered targets are compared as whole lists, so a remaining default group would
        // count as an unexpected entry.
        GetAlarmGroupContainer()->RemoveDefaultGroup();
    }
    // Writes the same name in both forms. The 16-bit text is made by widening one char at a time,
    // which gives equal text for plain ASCII names like those used here.
    static void Name(DMultiLangString& field, const std::string& name)
    {
        field.SetTextEx(name, false);
        field.SetWideTextEx(std::u16string(name.begin(), name.end()), false);
    }
    // Appends one alarm per entry in the given order. When the container starts empty, the
    // position in the list is therefore also the alarm's index.
    void AddAlarms(std::initializer_list<const char*> groups)
    {
        for (const char* name : groups) {
            DAlarm* added = GetAlarmContainer()->AppendCopy(DAlarm());
            ASSERT_NE(added, nullptr);
            Name(added->m_groupName, name);
        }
    }
    // Returns the 8-bit group names in container order, so comparing the result checks both which
    // alarms are left and their order.
    static std::vector<std::string> AlarmGroups()
    {
        std::vector<std::string> names;
        DAlarmContainer* alarms = GetAlarmContainer();
        // The condition declares the pointer, so the loop relies on GetAlarmAt returning null for
        // the first index past the end.
        for (std::size_t index = 0; DAlarm* alarm = alarms->GetAlarmAt(index); ++index)
            names.push_back(alarm->m_groupName.GetText());
        return names;
    }
    // Reads the combo box in the form that belongs to the dialog under test. The 16-bit text is
    // narrowed char by char, so one expected list serves both forms as long as the names are
    // ASCII.
    static std::vector<std::string> Offered(const CDiaLrmGrpDeletion& dialog, bool wide)
    {
        std::vector<std::string> items;
        const CUniComboBox& combo = Targets(dialog);
        for (int index = 0; index < combo.count(); ++index) {
            const std::u16string text = combo.GetUnicodeText(index);
            items.push_back(wide ? std::string(text.begin(), text.end()) : combo.GetLBText(index));
        }
        return items;
    }
    // Gives a modifiable combo box even from a const dialog. The control must exist and be a
    // CUniComboBox, because the cast result is dereferenced at once.
    static CUniComboBox& Targets(const CDiaLrmGrpDeletion& dialog)
    {
        return *dynamic_cast<CUniComboBox*>(FindControl(dialog, CDiaLrmGrpDeletion::IDC_TARGET));
    }

    // Messages add up over a whole test, so a test with several cases must compare against the
    // count taken before each case.
    RecordingUserInteraction m_user;
};

using Names = std::vector<std::string>;

TEST_F(GroupDeletionTest, DeleteRemovesTheAlarmsOfTheGroupInEitherForm)
{
    // TANKS stands first, in the middle and last, so a removal that skips a neighbour or disturbs
    // the order of the others would show.
    AddAlarms({"TANKS", "PUMPS", "TANKS", "VALVES", "TANKS"});
    CDiaLrmGrpDeletion eightBit("TANKS", "");
    eightBit.OnDelete();
    EXPECT_EQ(eightBit.result(), QDialog::Accepted);
    EXPECT_EQ(AlarmGroups(), (Names{"PUMPS", "VALVES"}));

    // Works on what the first dialog left, PUMPS and VALVES, so only PUMPS may remain.
    CDiaLrmGrpDeletion sixteenBit(u"VALVES", u"");
    sixteenBit.OnDelete();
    EXPECT_EQ(AlarmGroups(), (Names{"PUMPS"}));
}

TEST_F(GroupDeletionTest, TheTargetsAreTheOtherGroupsAndTheProposedName)
{
    struct Case
    {
        bool wide;
        const char* proposed;
        Names offered;
        // Index of the preselected target, or -1 for none. The proposed name comes after the two
        // remaining groups, hence 2.
        int selected;
    };
    const Case cases[] = {
        {false, "", {"PUMPS", "VALVES"}, -1},
        {false, "VESSELS", {"PUMPS", "VALVES", "VESSELS"}, 2},
        {true, "", {"PUMPS", "VALVES"}, -1},
        {true, "VESSELS", {"PUMPS", "VALVES", "VESSELS"}, 2},
    };
    for (const Case& test : cases) {
        const std::string proposed = test.proposed;
        const auto made = test.wide
                              ? std::make_unique<CDiaLrmGrpDeletion>(u"TANKS", std::u16string(proposed.begin(), proposed.end()))
                              : std::make_unique<CDiaLrmGrpDeletion>("TANKS", proposed);
        const CDiaLrmGrpDeletion& dialog = *made;
        SCOPED_TRACE(std::string(test.wide ? "16-bit " : "8-bit ") + test.proposed);
        EXPECT_EQ(Offered(dialog, test.wide), test.offered);
        EXPECT_EQ(Targets(dialog).currentIndex(), test.selected);
        // The field for the new name and its label are usable just when a name was proposed.
        EXPECT_EQ(FindControl(dialog, CDiaLrmGrpDeletion::IDC_NEW_NAME)->isEnabled(), !proposed.empty());
        EXPECT_EQ(FindControl(dialog, CDiaLrmGrpDeletion::IDC_NEW_NAME_LABEL)->isEnabled(), !proposed.empty());
        if (!test.wide) {
            EXPECT_EQ(Control<QLineEdit>(dialog, CDiaLrmGrpDeletion::IDC_GROUP)->text().toStdString(), "TANKS");
        }
    }
}

// 8-bit: a typed target is upper-cased; it must be a remaining group or the proposed name.
TEST_F(GroupDeletionTest, MoveTakesARemainingGroupOrTheProposedNameAndRefusesAnyOther)
{
    struct Case
    {
        const char* typed;
        const char* message;  // empty: moved
        Names after;
    };
    // Typed text is upper-cased before it is looked up: "tanks" becomes TANKS, the group being
    // removed, and is refused, while "vessels" becomes VESSELS and matches the proposed name.
    const Case cases[] = {
        {"", "Field must not be blank", {"TANKS", "PUMPS", "TANKS"}},
        {"nowhere", "Please specify an alarmgroup!", {"TANKS", "PUMPS", "TANKS"}},
        {"tanks", "Please specify an alarmgroup!", {"TANKS", "PUMPS", "TANKS"}},
        {"valves", "", {"VALVES", "PUMPS", "VALVES"}},
        {"vessels", "", {"VESSELS", "PUMPS", "VESSELS"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // The project lives through all the cases, so alarms moved by the previous case must go
        // before new ones are added.
        while (GetAlarmContainer()->GetCount() != 0)
            GetAlarmContainer()->DeleteAlarmAt(0);
        AddAlarms({"TANKS", "PUMPS", "TANKS"});
        const std::size_t messages = m_user.Messages().size();
        CDiaLrmGrpDeletion dialog("TANKS", "VESSELS");
        Targets(dialog).setEditText(QString::fromLatin1(test.typed));
        dialog.OnMove();
        EXPECT_EQ(AlarmGroups(), test.after);
        if (*test.message) {
            ASSERT_EQ(m_user.Messages().size(), messages + 1);
            EXPECT_EQ(m_user.Messages().back().text, test.message);
            // Rejected is also the result of a QDialog that was never closed, so this shows that a
            // refused move did not accept the dialog.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(m_user.Messages().size(), messages);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

// 16-bit: the selected item's text is stored unchanged; banners follow the alarms.
TEST_F(GroupDeletionTest, MoveInTheSixteenBitFormStoresTheSelectedTextInAlarmsAndBanners)
{
    AddAlarms({"TANKS", "PUMPS"});
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    // A banner of another group serves as the counterpart: it must keep PUMPS when the alarms of
    // TANKS move.
    DGrAlarmBanner& other = Add<DGrAlarmBanner>();
    if (!banner.GetGroupName().IsAvailable())
        GTEST_SKIP() << "the model's banner names no group";
    Name(banner.GetGroupName(), "TANKS");
    Name(other.GetGroupName(), "PUMPS");
    CDiaLrmGrpDeletion dialog(u"TANKS", u"Vessels");
    // Selecting the mixed-case entry shows that this form keeps the spelling; upper-casing would
    // store VESSELS instead.
    Targets(dialog).setCurrentIndex(Targets(dialog).FindUnicodeStringExact(0, u"Vessels"));
    dialog.OnMove();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_groupName.GetWideText(), u"Vessels");
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(1)->m_groupName.GetWideText(), u"PUMPS");
    EXPECT_EQ(banner.GetGroupName().GetWideText(), u"Vessels");
    EXPECT_EQ(other.GetGroupName().GetWideText(), u"PUMPS");
}

} // namespace
