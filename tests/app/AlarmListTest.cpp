#include "tests/app/ItemListTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "dialogs/items/CChooseEmail.h"
#include "dialogs/items/CDiaAlarmImport.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DSetupNetServices.h"
#include "model/IONamingDrvInt.h"
#include "model/ProjectAccessors.h"
#include "project/AlarmSync.h"
#include "project/DProject.h"
#include "tests/project/ScriptedTagServer.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"
#include "views/CAlarmEdit.h"
#include "views/CViewAlarm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMimeData>
#include <QRadioButton>
#include <QTimer>

#include <string>

namespace {

class AlarmList : public ItemListTest<CViewAlarm>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        CViewAlarm::ResetSorting();
        Open(kModelTarvik90);
    }
    void TearDown() override
    {
        CViewAlarm::ResetSorting();
        ItemListTest::TearDown();
    }

    void AddAlarm(const char* text, const char* signal)
    {
        Select({});
        SetText(CViewAlarm::IDC_TEXT, text);
        SetText(CViewAlarm::IDC_SIGNAL, signal);
        Click(CViewAlarm::IDC_ADD);
    }
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> cells;
        for (int row = 0; row < List().GetItemCount(); ++row)
            cells.push_back(List().GetItemText(row, column));
        return cells;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        DAlarmContainer* alarms = GetAlarmContainer();
        for (std::size_t index = 0; DAlarm* alarm = alarms->GetAlarmAt(index); ++index)
            texts.push_back(alarm->m_text.GetText());
        return texts;
    }
    std::vector<std::string> GroupNames() const
    {
        std::vector<std::string> names;
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        for (std::size_t index = 0; DAlarmGroup* group = groups->FindGroup(index); ++index)
            names.push_back(group->m_groupName.GetText());
        return names;
    }
    std::string EditedText() const { return Control<QLineEdit>(*m_view, CViewAlarm::IDC_TEXT)->text().toStdString(); }
    std::string Signal() const { return Control<QLineEdit>(*m_view, CViewAlarm::IDC_SIGNAL)->text().toStdString(); }
    void ClickHeader(int column)
    {
        QHeaderView& header = *List().header();
        const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, middle);
    }
};

using Cells = std::vector<std::string>;

TEST_F(AlarmList, AnEmptyProjectShowsABlankAlarmAndOnlyAdd)
{
    EXPECT_EQ(m_view->GetTitleText(), "Alarm messages");
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(EditedText(), "");
    EXPECT_FALSE(Button(CViewAlarm::IDC_DELETE).isEnabled());
    EXPECT_FALSE(Button(CViewAlarm::IDC_UPDATE).isEnabled());
    EXPECT_TRUE(Button(CViewAlarm::IDC_ADD).isEnabled());
    EXPECT_TRUE(Button(CViewAlarm::IDC_ADD).isDefault());
    EXPECT_TRUE(Button(CViewAlarm::IDC_IMPORT).isEnabled());
}

// "Import" opens the alarm import, which closes at once while no range is filled.
TEST_F(AlarmList, ImportOpensTheAlarmImport)
{
    std::string caption;
    QTimer::singleShot(0, [&caption] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle().toStdString();
            Control<QAbstractButton>(*dialog, CDiaAlarmImport::IDC_EXIT)->click();
        }
    });
    Click(CViewAlarm::IDC_IMPORT);
    EXPECT_EQ(caption, "Alarm Import");
}

TEST_F(AlarmList, AddAppendsTheAlarmInItsDefaultGroupAndStepsTheSignal)
{
    AddAlarm("Pump failed", "M10");
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(Column(0), Cells{"1"});
    EXPECT_EQ(Column(1), Cells{"M10"});
    EXPECT_EQ(Column(2), Cells{"1"});
    EXPECT_EQ(Column(3), Cells{"Pump failed"});
    EXPECT_TRUE(m_host.documentModified);
    // The project had no group: "DEFAULT" was made for it.
    EXPECT_EQ(GroupNames(), Cells{"DEFAULT"});
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_groupName.GetText(), "DEFAULT");

    AddAlarm("Valve failed", "M11");
    // Two alarms on consecutive signals: the next one is proposed.
    EXPECT_EQ(Signal(), "M12");
    Select({});
    SetText(CViewAlarm::IDC_TEXT, "Fan failed");
    SetText(CViewAlarm::IDC_SIGNAL, "M12");
    Click(CViewAlarm::IDC_ADD);
    EXPECT_EQ(Signal(), "M13");
    EXPECT_EQ(Texts(), (Cells{"Pump failed", "Valve failed", "Fan failed"}));
}

TEST_F(AlarmList, SignalKindAndBlankChecksStopAddAndUpdate)
{
    // A digital alarm on a register and an analog one on a flag are refused.
    AddAlarm("Level", "D1");
    EXPECT_EQ(GetAlarmContainer()->GetCount(), 0u);
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Digital alarm can not be used together with a analog IO");
    Control<QRadioButton>(*m_view, CViewAlarm::IDC_ANALOG)->click();
    SetText(CViewAlarm::IDC_SIGNAL, "M1");
    Click(CViewAlarm::IDC_ADD);
    EXPECT_EQ(m_user.Messages().back().text, "Analog alarm can not be used together with a digital IO");

    // Analog without a condition: "Must not be blank" on Add only.
    Control<QRadioButton>(*m_view, CViewAlarm::IDC_DIGITAL)->click();
    Click(CViewAlarm::IDC_ADD);
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
    Select({});
    SetText(CViewAlarm::IDC_TEXT, "High");
    SetText(CViewAlarm::IDC_SIGNAL, "D2");
    Control<QRadioButton>(*m_view, CViewAlarm::IDC_ANALOG)->click();
    Click(CViewAlarm::IDC_ADD);
    EXPECT_EQ(GetAlarmContainer()->GetCount(), 1u);
    EXPECT_EQ(m_user.Messages().back().text, "Must not be blank");

    m_view->SetModified(false);
    Select({0});
    const std::size_t messages = m_user.Messages().size();
    SetText(CViewAlarm::IDC_SIGNAL, "D3");
    Control<QRadioButton>(*m_view, CViewAlarm::IDC_ANALOG)->click();
    auto* condition = Control<QComboBox>(*m_view, CViewAlarm::IDC_CONDITION);
    condition->setCurrentIndex(condition->findText(QStringLiteral("Less than")));
    SetText(CViewAlarm::IDC_VALUE, "100");
    SetText(CViewAlarm::IDC_TEXT, "Level changed");
    Click(CViewAlarm::IDC_UPDATE);
    EXPECT_EQ(m_user.Messages().size(), messages);
    EXPECT_EQ(Texts(), Cells{"Level changed"});
    EXPECT_EQ(Column(2), Cells{"<100"});
}

TEST_F(AlarmList, HeaderClicksSortAndReverseWhileRowsKeepTheirAlarms)
{
    AddAlarm("B", "M20");
    AddAlarm("A", "M5");
    AddAlarm("C", "M7");
    ClickHeader(0);
    EXPECT_EQ(Column(3), (Cells{"B", "A", "C"}));
    ClickHeader(1);
    EXPECT_EQ(Column(1), (Cells{"M5", "M7", "M20"}));
    EXPECT_EQ(Column(0), (Cells{"2", "3", "1"}));
    ClickHeader(1);
    EXPECT_EQ(Column(1), (Cells{"M20", "M7", "M5"}));
    ClickHeader(3);
    EXPECT_EQ(Column(3), (Cells{"A", "B", "C"}));

    // The go-to finds the alarm's row, not the row at its position.
    m_view->SelectAlarm(GetAlarmContainer()->GetAlarmAt(2));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(EditedText(), "C");
    SetText(CViewAlarm::IDC_TEXT, "D");
    Click(CViewAlarm::IDC_UPDATE);
    EXPECT_EQ(Texts(), (Cells{"B", "A", "D"}));
    // Update on the last row goes on to row 0.
    EXPECT_EQ(Selected(), std::vector<int>{0});
}

// Rows are reordered in place: alarms of one signal keep their list order in both directions, and
// the selected alarm stays selected on its new row.
TEST_F(AlarmList, SortingBySignalKeepsEqualSignalsInListOrderAndTheSelection)
{
    AddAlarm("B", "M20");
    AddAlarm("A", "M5");
    AddAlarm("C", "M7");
    AddAlarm("D", "M5");
    Select({2});
    ClickHeader(1);
    EXPECT_EQ(Column(1), (Cells{"M5", "M5", "M7", "M20"}));
    EXPECT_EQ(Column(3), (Cells{"A", "D", "C", "B"}));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    ClickHeader(1);
    EXPECT_EQ(Column(3), (Cells{"B", "C", "A", "D"}));
    EXPECT_EQ(Column(0), (Cells{"1", "3", "2", "4"}));
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

// The driver orders its areas X, Y, M, D and each area by number; addresses it reads as one share
// a place and keep their list order. Neither the alphabet nor the texts' order may leak into the
// rows, whether the areas come mixed or the list holds one area.
TEST_F(AlarmList, SortingBySignalFollowsTheDriversOrderOfAreasAndNumbers)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> signals;  // the alarms' texts are "a", "b", ... in this order
        Cells ascending;
        Cells descending;
    };
    const Case cases[] = {
        {"areas", {"D10", "M12", "X3", "M2", "Y1", "D7", "M02", "X3"},
         {"c", "h", "e", "d", "g", "b", "f", "a"}, {"a", "f", "b", "d", "g", "e", "c", "h"}},
        {"one area", {"M12", "M02", "M9", "M2"}, {"b", "d", "c", "a"}, {"a", "c", "b", "d"}},
        // Beyond the driver's range: ordered as texts, against the order of their numbers.
        {"numbers out of range", {"M100005", "M100003", "M00100004", "M100003"}, {"c", "b", "d", "a"},
         {"a", "b", "d", "c"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CViewAlarm::ResetSorting();
        GetAlarmContainer()->DeleteAll();
        for (std::size_t i = 0; i < row.signals.size(); ++i) {
            DAlarm alarm;
            alarm.ResetEditState();
            alarm.m_ioActive.SetText(row.signals[i]);
            alarm.AddStaticText(std::string_view(std::string(1, char('a' + i))), 0, 0);
            GetAlarmContainer()->AppendCopy(alarm);
        }
        m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
        ASSERT_EQ(Column(1), Cells(row.signals.begin(), row.signals.end()));
        ClickHeader(1);
        EXPECT_EQ(Column(3), row.ascending);
        ClickHeader(1);
        EXPECT_EQ(Column(3), row.descending);
    }
}

// Alarms removed without telling the view leave rows that show nothing, and draw safely, until the
// refill that the change's notice brings.
TEST_F(AlarmList, RowsOfAlarmsRemovedBehindTheViewsBackShowNothingUntilTheRefill)
{
    AddAlarm("A", "M1");
    AddAlarm("B", "M2");
    ASSERT_TRUE(GetAlarmContainer()->DeleteAlarmAt(0));
    EXPECT_EQ(Column(3), (Cells{"", ""}));
    EXPECT_FALSE(m_view->grab().isNull());
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_EQ(Column(3), Cells{"B"});
    EXPECT_EQ(Column(0), Cells{"1"});
}

// The refill selects the rows of the alarms that were selected and are still there; an alarm
// removed behind the view's back leaves no row to select, and no other row takes its place.
TEST_F(AlarmList, TheRefillKeepsTheSelectionOfTheAlarmsStillThere)
{
    AddAlarm("A", "M1");
    AddAlarm("B", "M2");
    AddAlarm("C", "M3");
    ClickHeader(1);
    ClickHeader(1);
    ASSERT_EQ(Column(3), (Cells{"C", "B", "A"}));
    Select({0, 2});
    ASSERT_TRUE(GetAlarmContainer()->DeleteAlarmAt(2));
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_EQ(Column(3), (Cells{"B", "A"}));
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

// Sorting by signal orders the rows by the signals the rows show: "&Update" gives a row its
// alarm's new signal, and "&Add" the added alarm's.
TEST_F(AlarmList, SortingBySignalFollowsTheSignalsOfUpdatedAndAddedAlarms)
{
    AddAlarm("A", "M5");
    AddAlarm("B", "M7");
    Select({0});
    SetText(CViewAlarm::IDC_SIGNAL, "M9");
    Click(CViewAlarm::IDC_UPDATE);
    AddAlarm("C", "M6");
    ClickHeader(1);
    EXPECT_EQ(Column(1), (Cells{"M6", "M7", "M9"}));
    EXPECT_EQ(Column(3), (Cells{"C", "B", "A"}));
}

// The refill makes each alarm's text field from its text objects again and drops the reset flag of
// an alarm without an acknowledge signal: nothing could reset that alarm.
TEST_F(AlarmList, TheRefillRemakesTheTextFieldsAndDropsResetsWithoutAcknowledgeSignal)
{
    AddAlarm("Pump failed", "M1");
    AddAlarm("Valve failed", "M2");
    DAlarmContainer& alarms = *GetAlarmContainer();
    for (std::size_t index = 0; index < 2; ++index) {
        DAlarm& alarm = *alarms.GetAlarmAt(index);
        alarm.m_text.SetText("stale");
        alarm.m_ackIOReset.SetValue(true);
    }
    alarms.GetAlarmAt(1)->m_ioAck.SetText("M5");
    m_view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_EQ(Texts(), (Cells{"Pump failed", "Valve failed"}));
    EXPECT_FALSE(alarms.GetAlarmAt(0)->m_ackIOReset.GetValue());
    EXPECT_TRUE(alarms.GetAlarmAt(1)->m_ackIOReset.GetValue());
    EXPECT_EQ(Column(3), (Cells{"Pump failed", "Valve failed"}));
}

TEST_F(AlarmList, DeleteRemovesTheSelectedAlarmsFromTheHighestPositionDown)
{
    m_host.openViewKinds.insert(kViewIOXReference);
    for (const char* text : {"A", "B", "C", "D"})
        AddAlarm(text, "M1");
    DAlarmContainer& alarms = *GetAlarmContainer();
    DAlarm* b = alarms.GetAlarmAt(1);
    DAlarm* d = alarms.GetAlarmAt(3);
    m_host.hints.clear();
    Select({1, 3});
    m_user.QueueAnswer(MessageResult::Yes);
    Click(CViewAlarm::IDC_DELETE);
    EXPECT_EQ(Texts(), (Cells{"A", "C"}));
    std::vector<DBase*> removed;
    for (const RecordingHost::Hint& hint : m_host.hints)
        if (hint.hint == kHintObjectRemoving)
            removed.push_back(hint.object);
    ASSERT_GE(removed.size(), 2u);
    EXPECT_EQ(removed.front(), d);
    EXPECT_NE(std::find(removed.begin(), removed.end(), b), removed.end());

    Select({0});
    m_user.QueueAnswer(MessageResult::No);
    Click(CViewAlarm::IDC_DELETE);
    EXPECT_EQ(Texts(), (Cells{"A", "C"}));
}

TEST_F(AlarmList, PastedAlarmsBringTheirGroupUnlessTheProjectHasIt)
{
    AddAlarm("Hot", "M1");
    GetAlarmGroupContainer()->FindGroup(0)->m_groupName.SetTextEx("BOILER", true);
    GetAlarmContainer()->GetAlarmAt(0)->m_groupName.SetTextEx("BOILER", true);
    List().setFocus();
    Select({0});
    m_view->OnEditCopy();
    ASSERT_TRUE(ClipboardHasObject(kTypeAlarmContainer));

    // Into the same project: the group is there, no group is added.
    Select({});
    m_view->OnEditPaste();
    EXPECT_EQ(Texts(), (Cells{"Hot", "Hot"}));
    EXPECT_EQ(GroupNames(), Cells{"BOILER"});

    // Into a new project: the group comes along and "DEFAULT" goes.
    m_frame.reset();
    Open(kModelTarvik90);
    AddAlarm("Cold", "M2");
    EXPECT_EQ(GroupNames(), Cells{"DEFAULT"});
    List().setFocus();
    Select({0});
    ASSERT_TRUE(m_view->IsEditPasteEnabled());
    m_view->OnEditPaste();
    EXPECT_EQ(Texts(), (Cells{"Hot", "Cold"}));
    EXPECT_EQ(GroupNames(), Cells{"BOILER"});
    // The alarm behind the pasted one stays selected.
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

// A pasted alarm whose group the project has under other letter case takes the group's exact
// name, the one its download sends the group's alarms by.
TEST_F(AlarmList, APastedAlarmTakesTheExactNameOfItsGroup)
{
    AddAlarm("Hot", "M1");
    GetAlarmGroupContainer()->FindGroup(0)->m_groupName.SetTextEx("Pumpen", true);
    GetAlarmContainer()->GetAlarmAt(0)->m_groupName.SetTextEx("Pumpen", true);
    List().setFocus();
    Select({0});
    m_view->OnEditCopy();

    m_frame.reset();
    Open(kModelTarvik90);
    AddAlarm("Cold", "M2");
    GetAlarmGroupContainer()->FindGroup(0)->m_groupName.SetTextEx("PUMPEN", true);
    GetAlarmContainer()->GetAlarmAt(0)->m_groupName.SetTextEx("PUMPEN", true);
    List().setFocus();
    Select({});
    m_view->OnEditPaste();
    EXPECT_EQ(Texts(), (Cells{"Cold", "Hot"}));
    EXPECT_EQ(GroupNames(), Cells{"PUMPEN"});
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(1)->m_groupName.GetText(), "PUMPEN");
}

TEST_F(AlarmList, CutKeepsTheAlarmsTheClipboardDidNotTake)
{
    AddAlarm("Kept", "M1");
    SetClipboardPlacement([](std::unique_ptr<QMimeData>) { return false; });
    List().setFocus();
    Select({0});
    m_view->OnEditCut();
    EXPECT_EQ(Texts(), Cells{"Kept"});
}

TEST_F(AlarmList, ADeclinedDiscardKeepsTheEditsAndTheirMark)
{
    AddAlarm("A", "M1");
    AddAlarm("B", "M2");
    Select({0});
    SetText(CViewAlarm::IDC_TEXT, "Edited");
    m_view->SetModified(true);
    m_user.QueueAnswer(MessageResult::No);
    ClickRow(1);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_EQ(EditedText(), "Edited");
    EXPECT_TRUE(m_view->IsModified());
}

TEST_F(AlarmList, TheTagServerGroupShowsWhereASynchronisationCanRunAndAppliesIt)
{
    // The program attaches no tag server: the group stays hidden.
    EXPECT_FALSE(Control<QGroupBox>(*m_view, CViewAlarm::IDC_SYNC_GROUP)->isVisibleTo(m_view));

    auto server = std::make_shared<ScriptedTagServer>();
    AlarmTagServer::Alarm alarm;
    alarm.tagId = 7;
    alarm.ioActive = "M7";
    alarm.text = "Tank full";
    server->answer = {alarm};
    DProject& project = *GetProject();
    auto& naming = dynamic_cast<IONamingDrvInt&>(*project.GetIONaming(project.GetDefaultController()));
    naming.SetTagServer(server);
    SetAlarmSyncSwitch(true);
    m_view->OnUpdate(nullptr, kHintIONamesChanged, nullptr);
    EXPECT_TRUE(Control<QGroupBox>(*m_view, CViewAlarm::IDC_SYNC_GROUP)->isVisibleTo(m_view));

    Click(CViewAlarm::IDC_SYNC_IMPORT);
    SetAlarmSyncSwitch(false);
    naming.SetTagServer(nullptr);
    EXPECT_EQ(Texts(), Cells{"Tank full"});
    EXPECT_EQ(Column(3), Cells{"Tank full"});
    EXPECT_TRUE(m_host.documentModified);
}

} // namespace

// A terminal with an SMTP client whose address entries 1, 2 and 3 are in use.
class AlarmMailList : public ItemListTest<CViewAlarm>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelWithMail);
        DSetupNetServiceSMTPClient* smtp = FindSmtpClient();
        ASSERT_NE(smtp, nullptr);
        for (const char* address : {"one@plant", "two@plant", "three@plant"})
            ASSERT_TRUE(smtp->AddAddress(address));
    }
    std::vector<std::string> MailLines() const
    {
        std::vector<std::string> lines;
        const auto& box = *Control<CEmailListBox>(*m_view, CViewAlarm::IDC_MAIL);
        for (int line = 0; line < box.count(); ++line)
            lines.push_back(box.item(line)->text().toStdString());
        return lines;
    }
    static constexpr std::uint32_t kModelWithMail = 131;
};

TEST_F(AlarmMailList, TheRecipientsShowAsAddressesAndTheChooserChangesThem)
{
    Select({});
    SetText(CViewAlarm::IDC_TEXT, "Pump failed");
    SetText(CViewAlarm::IDC_SIGNAL, "M10");
    Click(CViewAlarm::IDC_ADD);
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
    GetAlarmContainer()->GetAlarmAt(0)->m_mailTo.SetText("2,5");
    Select({0});
    EXPECT_EQ(MailLines(), (Cells{"two@plant", "<empty>"}));
    EXPECT_TRUE(Control<CEmailListBox>(*m_view, CViewAlarm::IDC_MAIL)->isVisible());
    ASSERT_TRUE(Button(CViewAlarm::IDC_CHOOSE_MAIL).isEnabled());

    // The chooser adds the first predefined address (entry 1), takes away the unused number 5 (the
    // alarm refuses an address that is not defined) and is confirmed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CChooseEmail*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        Control<CQMListCtrl>(*dialog, CChooseEmail::IDC_PREDEFINED)->SetItemSelected(0, true);
        dialog->Add();
        CQMListCtrl& chosen = *Control<CQMListCtrl>(*dialog, CChooseEmail::IDC_CHOSEN);
        chosen.SetItemSelected(-1, false);
        chosen.SetItemSelected(2, true);
        dialog->Remove();
        dialog->accept();
    });
    Click(CViewAlarm::IDC_CHOOSE_MAIL);
    EXPECT_EQ(MailLines(), (Cells{"one@plant", "two@plant"}));
    EXPECT_TRUE(m_view->IsModified());
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_mailTo.GetText(), "2,5");

    Click(CViewAlarm::IDC_UPDATE);
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_mailTo.GetText(), "2,1");

    // Cancel leaves the recipients as they were.
    Select({0});
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CChooseEmail*>(QApplication::activeModalWidget())) {
            dialog->Remove();
            dialog->reject();
        }
    });
    Click(CViewAlarm::IDC_CHOOSE_MAIL);
    EXPECT_EQ(MailLines(), (Cells{"one@plant", "two@plant"}));
    EXPECT_FALSE(m_view->IsModified());
}

TEST_F(AlarmMailList, SeveralSelectedAlarmsHideTheRecipients)
{
    for (int count = 0; count < 2; ++count)
        ASSERT_NE(GetAlarmContainer()->AppendCopy(DAlarm()), nullptr);
    ShowView();
    Select({0, 1});
    EXPECT_FALSE(Control<CEmailListBox>(*m_view, CViewAlarm::IDC_MAIL)->isVisible());
    EXPECT_FALSE(Button(CViewAlarm::IDC_CHOOSE_MAIL).isEnabled());
    EXPECT_FALSE(FindControl(*m_view, CViewAlarm::IDC_MAIL_LABEL)->isEnabled());
}
