#include "tests/app/AppTestSupport.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "core/PrintSelection.h"
#include "dialogs/items/CDiaLrmGrpDeletion.h"
#include "dialogs/items/EditProjectObject.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ProjectPrintout.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferOptions.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CQMListCtrlUni.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QPainterPrintDevice.h"
#include "uikit/QtText.h"
#include "views/CAlarmEdit.h"
#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kModel = 115;

class AlarmsInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CViewAlarm::ResetSorting();
        StartApp();
        NewProjectOf(kModel);
    }
    void TearDown() override
    {
        CViewAlarm::ResetSorting();
        AppTest::TearDown();
    }
    CViewAlarm* OpenAlarms()
    {
        Run(30015);
        return dynamic_cast<CViewAlarm*>(GetActiveView());
    }
    static std::string Text(const DAlarm& alarm) { return alarm.m_text.GetText(); }
};

TEST_F(AlarmsInProgram, AlarmsWrittenInTheirViewAreSavedAndDownloaded)
{
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    auto* signal = Control<QLineEdit>(*view, CViewAlarm::IDC_SIGNAL);
    const char* texts[] = {"Pump 1 failed", "Pump 2 failed", "Pump 3 failed"};
    signal->setText(QStringLiteral("M10"));
    // After each Add the new alarm is shown with the next signal proposed; Add again appends.
    for (int i = 0; i < 3; ++i) {
        Control<QLineEdit>(*view, CViewAlarm::IDC_TEXT)->setText(QString::fromLatin1(texts[i]));
        if (i == 1)
            signal->setText(QStringLiteral("M11"));
        Control<QPushButton>(*view, CViewAlarm::IDC_ADD)->click();
    }
    DAlarmContainer& alarms = *GetAlarmContainer();
    ASSERT_EQ(alarms.GetCount(), 3u);
    EXPECT_EQ(alarms.GetAlarmAt(2)->m_ioActive.GetText(), "M12");

    // Sorted by signal, reversed: the first row shows the last alarm.
    Q_EMIT view->GetListCtrl()->header()->sectionClicked(1);
    Q_EMIT view->GetListCtrl()->header()->sectionClicked(1);
    EXPECT_EQ(view->GetListCtrl()->GetItemText(0, 3), "Pump 3 failed");

    // Copy the first row and paste it at the end.
    view->GetListCtrl()->setFocus();
    view->GetListCtrl()->SelectItem(0);
    Run(ID_EDIT_COPY);
    view->GetListCtrl()->SelectItem(-1);
    Run(ID_EDIT_PASTE);
    ASSERT_EQ(alarms.GetCount(), 4u);
    EXPECT_EQ(Text(*alarms.GetAlarmAt(3)), "Pump 3 failed");

    // The object editor goes to an alarm in the list.
    ASSERT_EQ(EditProjectObject(alarms.GetAlarmAt(1), true), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetListCtrl()->GetItemData(view->GetListCtrl()->GetSingleSelection()), 1u);

    ASSERT_TRUE(SaveCloseAndReopenProject("alarms.tva"));
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 4u);
    EXPECT_EQ(Text(*GetAlarmContainer()->GetAlarmAt(1)), "Pump 2 failed");
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(1)->m_ioActive.GetText(), "M11");

    DProject& project = *GetProject();
    ScriptedMessage link(VariantOf(*project.GetTerminal()));
    link.ActAs(*project.GetTerminal());
    TransferOptions options;
    options.CompleteProject = 1;
    ASSERT_TRUE(project.SendToTerminal(link.message, options));
    std::string sent;
    for (const Bytes& frame : link.terminal.Frames())
        sent.append(frame.begin(), frame.end());
    EXPECT_NE(sent.find("Pump 2 failed"), std::string::npos);
}

// An alarm text with accents, written in the view and kept through a save, is listed on the page
// as it was written: the alarm holds it in the terminal's OEM set and the listing shows it in ANSI.
TEST_F(AlarmsInProgram, AnAccentedAlarmTextIsPrintedAsWritten)
{
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    const QString written = QString::fromUtf8("St\u00f6rung \u00d6lpumpe \u00e9 \u00c4\u00dc\u00df");
    Control<QLineEdit>(*view, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
    Control<QLineEdit>(*view, CViewAlarm::IDC_TEXT)->setText(written);
    Control<QPushButton>(*view, CViewAlarm::IDC_ADD)->click();
    ASSERT_TRUE(SaveCloseAndReopenProject("accents.tva"));

    ScopedTempFolder folder("alarm-printout");
    QPdfWriter writer(QString::fromStdString((folder.Path() / "printout.pdf").string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QPainterPrintDevice device(painter, writer);
    PrintSelection selection;
    selection.printAll = 1;
    const ProjectPrintout out = PrintProject(*GetProject(), device, selection);
    painter.end();
    ASSERT_TRUE(out.printed);
    const std::string ansi = "St\xF6rung \xD6lpumpe \xE9 \xC4\xDC\xDF";
    const bool listed = std::ranges::any_of(out.texts, [&](const std::vector<std::string>& page) {
        return std::ranges::any_of(page, [&](const std::string& text) { return text.find(ansi) != std::string::npos; });
    });
    EXPECT_TRUE(listed);
}

// A paste of a copied part that the alarm text has no room for, by its shortcut and from the Edit
// menu, leaves the text and its selection as they were and says why; one that fits takes the
// selection's place.
TEST_F(AlarmsInProgram, APasteWithoutRoomLeavesTheTextAndItsSelectionAndSaysWhy)
{
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    auto& editor = *Control<CAlarmEdit>(*view, CViewAlarm::IDC_TEXT);
    const std::size_t maximum = editor.GetAlarm().GetMaxTextLength();
    ASSERT_GT(maximum, 30u);
    // The editor holds the focus of the active main window, as after a click into it.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    editor.setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor.hasFocus());
    // Three characters short of the longest text.
    std::u16string text = u"Kühlwasser Überlauf Fußbodenheizung ÄÖÜ ";
    text.resize(maximum - 3, u'x');
    TypeKeys(editor, text);
    ASSERT_EQ(editor.text().toStdU16String(), text);
    const auto key = [&editor](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&editor, pressed, modifiers);
    };
    key(Qt::Key_Home);
    key(Qt::Key_Right, Qt::ShiftModifier, 10);
    key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text().toStdU16String(), text.substr(0, 10));

    // Ten characters in place of the last two: the line may hold four more, one short of the longest.
    const auto selectTail = [&](int length) {
        key(Qt::Key_End);
        key(Qt::Key_Left, Qt::ShiftModifier, length);
    };
    const std::uint32_t end = std::uint32_t(text.size());
    for (const bool byShortcut : {true, false}) {
        SCOPED_TRACE(byShortcut ? "Ctrl+V" : "Edit > Paste");
        selectTail(2);
        m_user.Clear();
        if (byShortcut)
            key(Qt::Key_V, Qt::ControlModifier);
        else
            Run(ID_EDIT_PASTE);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        EXPECT_EQ(m_user.Messages().front().text,
                  "The copied part takes 10 characters, and this alarm text has room for 4 more: nothing was pasted.");
        EXPECT_EQ(editor.text().toStdU16String(), text);
        EXPECT_EQ(editor.selectedText().toStdU16String(), text.substr(text.size() - 2));
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        ASSERT_TRUE(editor.GetAlarm().HasSelection());
        editor.GetAlarm().GetSelection(first, last);
        EXPECT_EQ(first, end - 2);
        EXPECT_EQ(last, end);
    }

    // In place of the last twelve there is room.
    selectTail(12);
    m_user.Clear();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(editor.text().toStdU16String(), text.substr(0, text.size() - 12) + text.substr(0, 10));
}

// A project whose current language holds 16-bit texts.
class SixteenBitAlarmsInProgram : public AlarmsInProgram
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CViewAlarm::ResetSorting();
        ChooseUnicodeFont();
        StartApp();
        ASSERT_NE(NewProjectOf(kSixteenBitModel), nullptr);
        DProject& project = *GetProject();
        ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
        ASSERT_EQ(project.AddTextTable(nullptr, "Russian"), 1);
        ProjectTextIndex::ConvertTableEncoding(*project.FindTextTable(1), true);
        project.SelectTextTable(1, true);
        ASSERT_TRUE(project.IsMultiLanguageActive());
    }

    static void AddAlarm(const std::u16string& text, const char* signal)
    {
        DAlarm alarm;
        alarm.ResetEditState();
        alarm.m_ioActive.SetText(signal);
        alarm.AddStaticText(std::u16string_view(text), 0, 0);
        ASSERT_NE(GetAlarmContainer()->AppendCopy(alarm), nullptr);
    }

    static std::vector<std::u16string> WideTexts(CQMListCtrlUni& list)
    {
        std::vector<std::u16string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetCellUnicodeText(row, 3));
        return texts;
    }
    static std::vector<std::string> Cells(CQMListCtrl& list, int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < list.GetItemCount(); ++row)
            cells.push_back(list.GetItemText(row, column));
        return cells;
    }

    static constexpr std::uint32_t kSixteenBitModel = 117;
};

// The list draws each alarm's 16-bit text and sorts by it, before and after a save and reopen.
TEST_F(SixteenBitAlarmsInProgram, TheListShowsAndSortsTheSixteenBitTexts)
{
    const std::u16string pump = u"\u041d\u0430\u0441\u043e\u0441 \u00c4\u00d6\u00dc\u00df";  // "Насос ÄÖÜß"
    const std::u16string tank = u"\u0401\u043c\u043a\u043e\u0441\u0442\u044c \u00e9";        // "Ёмкость é"
    const std::u16string valve = u"\u0412\u0435\u043d\u0442\u0438\u043b\u044c";               // "Вентиль"
    AddAlarm(pump, "M2");
    AddAlarm(tank, "M3");
    AddAlarm(valve, "M1");
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    auto& list = static_cast<CQMListCtrlUni&>(*view->GetListCtrl());
    EXPECT_EQ(WideTexts(list), (std::vector<std::u16string>{pump, tank, valve}));
    // The cell itself holds a 'W' for each character: the column fit measures that.
    EXPECT_EQ(list.GetItemText(2, 3), "WWWWWWW");

    Q_EMIT list.header()->sectionClicked(3);
    EXPECT_EQ(WideTexts(list), (std::vector<std::u16string>{tank, valve, pump}));
    EXPECT_EQ(Cells(list, 0), (std::vector<std::string>{"2", "3", "1"}));
    Q_EMIT list.header()->sectionClicked(1);
    EXPECT_EQ(Cells(list, 1), (std::vector<std::string>{"M1", "M2", "M3"}));
    EXPECT_FALSE(view->grab().isNull());

    ASSERT_TRUE(SaveCloseAndReopenProject("wide-alarms.tva"));
    GetProject()->SelectTextTable(1, true);
    view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    auto& reopened = static_cast<CQMListCtrlUni&>(*view->GetListCtrl());
    EXPECT_EQ(WideTexts(reopened), (std::vector<std::u16string>{valve, pump, tank}));
}

// The text column is painted from the 16-bit texts, not from the 'W's its cells hold: a Cyrillic
// text looks unlike a text of as many 'W's, and like itself in another row.
TEST_F(SixteenBitAlarmsInProgram, TheTextColumnIsPaintedFromTheSixteenBitTexts)
{
    const std::u16string pump = u"\u041d\u0430\u0441\u043e\u0441";  // "Насос"
    AddAlarm(u"-", "M1");
    AddAlarm(pump, "M2");
    AddAlarm(u"WWWWW", "M3");
    AddAlarm(pump, "M4");
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    auto& list = static_cast<CQMListCtrlUni&>(*view->GetListCtrl());
    ASSERT_EQ(list.GetItemCount(), 4);
    ASSERT_EQ(list.GetItemText(1, 3), list.GetItemText(2, 3));
    list.clearSelection();
    list.setCurrentIndex(list.model()->index(0, 0));
    QCoreApplication::processEvents();
    const QImage painted = list.viewport()->grab().toImage();
    const auto cell = [&](int row) { return painted.copy(list.visualRect(list.model()->index(row, 3))); };
    ASSERT_FALSE(cell(1).isNull());
    EXPECT_TRUE(cell(1) == cell(3)) << "one text drawn alike in two rows";
    EXPECT_FALSE(cell(1) == cell(2)) << "the Cyrillic text drawn as its placeholder";
}

// Deleting a group that alarms name asks the deletion dialog: a target that is no group is refused,
// a remaining one typed in small letters takes the alarms, and the group goes.
TEST_F(AlarmsInProgram, DeletingAGroupInUseMovesItsAlarmsThroughTheDeletionDialog)
{
    Run(30078);
    auto* view = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    for (const char* name : {"PUMPS", "TANKS"}) {
        view->GetListCtrl()->SelectItem(-1);
        Q_EMIT view->GetListCtrl()->selectionChangedByUser();
        FindControl(*view, CViewAlarmGroup::IDC_NAME)->setProperty("text", QString::fromLatin1(name));
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
    }
    DAlarmGroupContainer& groups = *GetAlarmGroupContainer();
    ASSERT_EQ(groups.GetCount(), 2u);
    for (const char* name : {"PUMPS", "TANKS", "PUMPS"}) {
        DAlarm alarm;
        alarm.m_groupName.SetText(name);
        GetAlarmContainer()->AppendCopy(alarm);
    }

    std::string caption;
    std::vector<std::string> offered;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDiaLrmGrpDeletion*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle().toStdString();
        auto* targets = dynamic_cast<QComboBox*>(FindControl(*dialog, CDiaLrmGrpDeletion::IDC_TARGET));
        for (int index = 0; index < targets->count(); ++index)
            offered.push_back(targets->itemText(index).toStdString());
        targets->setEditText(QStringLiteral("nowhere"));
        Control<QPushButton>(*dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
        if (dialog->isVisible()) {
            targets->setEditText(QStringLiteral("tanks"));
            Control<QPushButton>(*dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
        }
    });
    view->GetListCtrl()->SelectItem(0);
    Q_EMIT view->GetListCtrl()->selectionChangedByUser();
    Control<QPushButton>(*view, CViewAlarmGroup::IDC_DELETE)->click();

    EXPECT_EQ(caption, "Deleting or replacing an Alarmgroup");
    EXPECT_EQ(offered, std::vector<std::string>{"TANKS"});
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Please specify an alarmgroup!");
    ASSERT_EQ(groups.GetCount(), 1u);
    EXPECT_EQ(groups.FindGroup(0)->m_groupName.GetText(), "TANKS");
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(index)->m_groupName.GetText(), "TANKS");
}

// A group named in Cyrillic letters is named whole in the question before it is deleted, and in the
// warning that alarms still use it.
TEST_F(SixteenBitAlarmsInProgram, TheGroupMessagesNameARussianGroupInItsOwnLetters)
{
    const std::u16string name = u"\u0410\u0411\u0410\u041E\u0410";  // "АБАОА"
    Run(30078);
    auto* view = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* edit = Control<QLineEdit>(*view, CViewAlarmGroup::IDC_NAME);
    edit->clear();
    TypeKeys(*edit, name);
    Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
    DAlarmGroupContainer& groups = *GetAlarmGroupContainer();
    ASSERT_EQ(groups.GetCount(), 1u);
    ASSERT_EQ(groups.FindGroup(0)->m_groupName.GetWideText(), name);

    const auto deleteFirstRow = [&] {
        m_user.Clear();
        view->GetListCtrl()->SelectItem(0);
        Q_EMIT view->GetListCtrl()->selectionChangedByUser();
        Control<QPushButton>(*view, CViewAlarmGroup::IDC_DELETE)->click();
        return m_user.Messages().empty() ? std::u16string() : m_user.Messages().back().wideText;
    };
    // Without the dialog that moves the alarms, a group in use stays, and the user is told.
    DAlarm alarm;
    alarm.m_groupName.AssignFrom(groups.FindGroup(0)->m_groupName, true);
    ASSERT_NE(GetAlarmContainer()->AppendCopy(alarm), nullptr);
    {
        const AlarmGroupDeletionOpener previous = SetAlarmGroupDeletionOpener({});
        EXPECT_EQ(deleteFirstRow(), u"Alarms still use the alarm group " + name + u". It is left as it is.");
        SetAlarmGroupDeletionOpener(previous);
    }
    GetAlarmContainer()->DeleteAlarmAt(0);
    m_user.QueueAnswer(MessageResult::Cancel);
    EXPECT_EQ(deleteFirstRow(), u"Alarm group " + name + u" will be deleted.");
    EXPECT_EQ(m_user.Messages().back().caption, "Alarm group");
    EXPECT_EQ(groups.GetCount(), 1u);
}

// After Update the list shows the updated row's new values and moves on to the next row, whose
// values fill the edit area: in the alarm view and in the alarm group view.
TEST_F(AlarmsInProgram, UpdateMovesOnToTheNextRow)
{
    // The groups first: the first own group would otherwise ask about the alarms of "DEFAULT".
    Run(30078);
    auto* groups = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(groups, nullptr);
    auto* name = Control<QLineEdit>(*groups, CViewAlarmGroup::IDC_NAME);
    for (const char* group : {"PUMPS", "TANKS", "VALVES"}) {
        groups->GetListCtrl()->SelectItem(-1);
        Q_EMIT groups->GetListCtrl()->selectionChangedByUser();
        name->setText(QString::fromLatin1(group));
        Control<QPushButton>(*groups, CViewAlarmGroup::IDC_APPEND)->click();
    }
    ASSERT_EQ(groups->GetListCtrl()->GetItemCount(), 3);
    groups->GetListCtrl()->SelectItem(1);
    Q_EMIT groups->GetListCtrl()->selectionChangedByUser();
    name->setText(QStringLiteral("SILOS"));
    Control<QPushButton>(*groups, CViewAlarmGroup::IDC_UPDATE)->click();
    EXPECT_EQ(groups->GetListCtrl()->GetSingleSelection(), 2);
    EXPECT_EQ(groups->GetListCtrl()->GetItemText(1, 1), "SILOS");
    EXPECT_EQ(name->text(), QStringLiteral("VALVES"));

    CViewAlarm* alarms = OpenAlarms();
    ASSERT_NE(alarms, nullptr);
    Control<QLineEdit>(*alarms, CViewAlarm::IDC_SIGNAL)->setText(QStringLiteral("M10"));
    for (const char* text : {"Pumpe \xC4", "Pumpe \xD6", "Pumpe \xDC"}) {
        Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT)->setText(QString::fromLatin1(text));
        Control<QPushButton>(*alarms, CViewAlarm::IDC_ADD)->click();
    }
    ASSERT_EQ(alarms->GetListCtrl()->GetItemCount(), 3);
    alarms->GetListCtrl()->SelectItem(1);
    Q_EMIT alarms->GetListCtrl()->selectionChangedByUser();
    Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT)->setText(QString::fromLatin1("Pumpe \xDF"));
    Control<QPushButton>(*alarms, CViewAlarm::IDC_UPDATE)->click();
    EXPECT_EQ(alarms->GetListCtrl()->GetSingleSelection(), 2);
    EXPECT_EQ(Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT)->text(), QString::fromLatin1("Pumpe \xDC"));
}

// Letters a group name does not take are not dropped in silence: a tip under the edit names them
// and says what a name takes; a name typed of such letters alone is refused as blank with them named.
TEST_F(AlarmsInProgram, TheGroupNameTellsTheLettersItRefusesAndWhatItTakes)
{
    Run(30078);
    auto* view = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* edit = Control<QLineEdit>(*view, CViewAlarmGroup::IDC_NAME);
    edit->clear();
    edit->setFocus();
    const std::string takes =
        "A name takes the letters A to Z and a to z, \xC5, \xC4, \xD6, \xE5, \xE4 and \xF6, the digits and \"_\".";
    TypeKeys(*edit, u"\u00DC");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(FromQt(QToolTip::text()), "\"\xDC\" is not taken here. " + takes);
    TypeKeys(*edit, u"\u00DF");
    EXPECT_EQ(FromQt(QToolTip::text()), "\"\xDF\" is not taken here. " + takes);

    m_user.Clear();
    Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
    ASSERT_FALSE(m_user.Messages().empty());
    const std::string& said = m_user.Messages().back().text;
    EXPECT_EQ(said.rfind("Must not be blank", 0), 0u) << said;
    EXPECT_NE(said.find("\n\"\xDC\xDF\" is not taken here. " + takes), std::string::npos) << said;

    // Typed again with a letter the name takes, the name forgets them.
    TypeKeys(*edit, u"P\u00DC");
    m_user.Clear();
    Control<QPushButton>(*view, CViewAlarmGroup::IDC_APPEND)->click();
    for (const MessageRequest& message : m_user.Messages())
        EXPECT_EQ(message.text.find("is not taken here"), std::string::npos) << message.text;
}

// An alarm made in DEFAULT and selected, then a group "Pumpen" appended in the group view and the
// alarm moved into it (the program's question, answered with its OK): back in the alarm view, open
// all the while, the alarm selected shows its new group in the group box.
TEST_F(AlarmsInProgram, TheOpenAlarmViewShowsTheGroupItsAlarmWasMovedInto)
{
    CViewAlarm* alarms = OpenAlarms();
    ASSERT_NE(alarms, nullptr);
    TypeKeys(*Control<QLineEdit>(*alarms, CViewAlarm::IDC_SIGNAL), u"M10");
    TypeKeys(*Control<QLineEdit>(*alarms, CViewAlarm::IDC_TEXT), u"Pumpe läuft trocken");
    Control<QPushButton>(*alarms, CViewAlarm::IDC_ADD)->click();
    ASSERT_EQ(GetAlarmContainer()->GetCount(), 1u);
    CQMListCtrl& list = *alarms->GetListCtrl();
    const auto clickAlarm = [&list] {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
        QCoreApplication::processEvents();
    };
    clickAlarm();
    auto* box = Control<QComboBox>(*alarms, CViewAlarm::IDC_GROUP);
    ASSERT_EQ(box->currentText(), QStringLiteral("DEFAULT"));

    Run(30078);
    auto* groups = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(groups, nullptr);
    groups->GetListCtrl()->SelectItem(-1);
    Q_EMIT groups->GetListCtrl()->selectionChangedByUser();
    QWidget* name = FindControl(*groups, CViewAlarmGroup::IDC_NAME);
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(*name, u"Pumpen");
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDiaLrmGrpDeletion*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        asked = true;
        Control<QPushButton>(*dialog, CDiaLrmGrpDeletion::IDC_MOVE)->click();
    });
    Control<QPushButton>(*groups, CViewAlarmGroup::IDC_APPEND)->click();
    ASSERT_TRUE(asked);
    ASSERT_EQ(GetAlarmGroupContainer()->GetCount(), 1u);
    EXPECT_EQ(GetAlarmGroupContainer()->FindGroup(0)->m_groupName.GetText(), "PUMPEN");
    EXPECT_EQ(GetAlarmContainer()->GetAlarmAt(0)->m_groupName.GetText(), "PUMPEN");

    ASSERT_EQ(OpenAlarms(), alarms);
    clickAlarm();
    ASSERT_EQ(list.GetSingleSelection(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("PUMPEN"));
}

} // namespace
