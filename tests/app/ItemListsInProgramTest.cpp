/*
 * Drives the program's list views for time channels, alarm groups, function keys and LEDs as a
 * user would, and checks what ends up in the project. The fixture starts the application with a
 * new project, and its helpers open a list by menu command, pick a row, fill fields and press
 * buttons. One test carries the entered items through the lists, the terminal picture, a save and
 * reopen, and a download to a scripted terminal. The other fills the containers directly and
 * checks that the object editor lands on the matching row.
 */
#include "tests/app/AppTestSupport.h"

#include "dialogs/items/EditProjectObject.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DKeyContainer.h"
#include "model/DLEDContainer.h"
#include "model/DTimeChContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferOptions.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewFKey.h"
#include "views/CViewLed.h"
#include "views/CViewTimeCh.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kModel = 115;  // TARVIK 90 V4.00: LEDs, function keys, alarm groups, time channels

class ItemListsInProgram : public AppTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the application, and only then a
        // project made inside it.
        AppTest::SetUp();
        StartApp();
        NewProjectOf(kModel);
    }

    // Opens the list from its menu command: the view, or null.
    template <class View>
    View* OpenFromMenu(int commandId)
    {
        Run(commandId);
        // The cast also gives null when a view of another class is active, so a command that opens
        // the wrong list fails the caller's ASSERT_NE.
        return dynamic_cast<View*>(GetActiveView());
    }
    static void Type(QWidget& view, int id, const char* text) { Control<QLineEdit>(view, id)->setText(QString::fromLatin1(text)); }
    // Qt ignores click() on a disabled button, so a greyed button shows up only later, when the
    // container lacks the entry.
    static void Press(QWidget& view, int id) { Control<QPushButton>(view, id)->click(); }
    static void SelectRow(CFormViewGeneral& view, int row)
    {
        // Selecting in code is followed by the signal for a user's choice, emitted by hand so that
        // its listeners react as they would to a real pick.
        view.GetListCtrl()->SelectItem(row);
        Q_EMIT view.GetListCtrl()->selectionChangedByUser();
    }
};

TEST_F(ItemListsInProgram, ANewProjectGetsItsItemsFromTheListsAndKeepsThem)
{
    auto* channels = OpenFromMenu<CViewTimeCh>(30016);
    ASSERT_NE(channels, nullptr);
    for (const char* text : {"Night", "Weekend"}) {
        SelectRow(*channels, -1);
        Type(*channels, CViewTimeCh::IDC_TEXT, text);
        Type(*channels, CViewTimeCh::IDC_ADDRESS, "M5");
        Press(*channels, CViewTimeCh::IDC_APPEND);
    }

    auto* groups = OpenFromMenu<CViewAlarmGroup>(30078);
    ASSERT_NE(groups, nullptr);
    SelectRow(*groups, -1);
    Type(*groups, CViewAlarmGroup::IDC_NAME, "PUMPS");
    Press(*groups, CViewAlarmGroup::IDC_APPEND);

    auto* keys = OpenFromMenu<CViewFKey>(30013);
    ASSERT_NE(keys, nullptr);
    // Row 0 is key 1: the block number entered here is read back below through FindKey(1).
    SelectRow(*keys, 0);
    Control<QRadioButton>(*keys, CViewFKey::kRadioIds[CViewFKey::kRadioJump])->click();
    Control<QComboBox>(*keys, CViewFKey::IDC_BLOCK_NUMBER)->setEditText(QStringLiteral("0"));
    Press(*keys, CViewFKey::IDC_UPDATE);

    auto* leds = OpenFromMenu<CViewLed>(30014);
    ASSERT_NE(leds, nullptr);
    SelectRow(*leds, 0);
    Type(*leds, CViewLed::IDC_ADDRESS, "D1");
    Press(*leds, CViewLed::IDC_UPDATE);

    // A double click on LED 3 of the terminal picture goes to its row; a key opens the key list on its row.
    TerminalPainter* painter = GetCurrentTerminal()->GetPainter();
    ASSERT_NE(painter, nullptr);
    // Borrowed from the painter's list, not owned; it stays null if no LED has id 3.
    const TermObject* led3 = nullptr;
    for (const auto& item : painter->GetLeds())
        if (item->id == 3)
            led3 = item.get();
    ASSERT_NE(led3, nullptr);
    // Aims at the middle of the LED's rectangle: edges at 10 and 20 would give 15.
    ASSERT_TRUE(painter->EditItemAt(GetBlockContainer()->FindBlock(0), (led3->rect.left + led3->rect.right) / 2,
                                    (led3->rect.top + led3->rect.bottom) / 2));
    QCoreApplication::processEvents();
    // Comparing with the earlier pointer proves that the open list was brought forward, not a
    // second one created.
    ASSERT_EQ(GetActiveView(), leds);
    EXPECT_EQ(leds->GetListCtrl()->GetSingleSelection(), 2);
    GetPictureItemEditors().openFunctionKeyView(4);
    QCoreApplication::processEvents();
    ASSERT_EQ(GetActiveView(), keys);
    // The argument 4 counts from zero while the row's item data holds the key number, hence 5.
    EXPECT_EQ(keys->GetListCtrl()->GetItemData(keys->GetListCtrl()->GetSingleSelection()), 5u);

    // The views and the painter obtained above belong to the project being closed, so the checks
    // below fetch everything afresh through the containers.
    ASSERT_TRUE(SaveCloseAndReopenProject("lists.tva"));
    ASSERT_EQ(GetTimeChContainer()->GetCount(), 2u);
    EXPECT_EQ(GetTimeChContainer()->GetAt(1)->m_text.GetText(), "Weekend");
    ASSERT_EQ(GetAlarmGroupContainer()->GetCount(), 1u);
    EXPECT_EQ(GetAlarmGroupContainer()->FindGroup(0)->m_groupName.GetText(), "PUMPS");
    ASSERT_NE(GetKeyContainer()->FindKey(1), nullptr);
    EXPECT_EQ(GetKeyContainer()->FindKey(1)->m_blockNo.GetText(), "0");
    ASSERT_NE(GetLEDContainer()->FindLED(1), nullptr);
    EXPECT_EQ(GetLEDContainer()->FindLED(1)->m_io.GetText(), "D1");

    // A download carries them to the terminal.
    DProject& project = *GetProject();
    ScriptedMessage link(VariantOf(*project.GetTerminal()));
    link.ActAs(*project.GetTerminal());
    TransferOptions options;
    options.CompleteProject = 1;
    ASSERT_TRUE(project.SendToTerminal(link.message, options));
    std::string sent;
    std::vector<std::string> records;
    // Offset of the two record letters in a frame. With 2 sequence digits it is 5, so the letters
    // are bytes 5 and 6.
    const std::size_t letters = 3 + link.message.GetSequenceDigits();
    for (const Bytes& frame : link.terminal.Frames()) {
        sent.append(frame.begin(), frame.end());
        // The size test keeps both iterators inside the frame: at offset 5, a frame needs at least
        // 8 bytes to be counted.
        if (frame.size() > letters + 2 && frame[0] == 0x02)
            records.emplace_back(frame.begin() + letters, frame.begin() + letters + 2);
    }
    for (const char* text : {"Weekend", "PUMPS", "D1"})
        EXPECT_NE(sent.find(text), std::string::npos) << text;
    // Time channels are checked by their text alone; these letters cover the other three lists.
    for (const char* record : {"AG", "FK", "LD"})
        EXPECT_NE(std::find(records.begin(), records.end(), record), records.end()) << record;
}

// The object editor goes to a time channel or an alarm group in its list, opened or already open.
TEST_F(ItemListsInProgram, TheObjectEditorGoesToTheItemInItsList)
{
    for (const char* text : {"A", "B", "C"}) {
        DTimeChannel channel;
        channel.m_text.SetText(text);
        GetTimeChContainer()->AppendCopy(channel);
    }
    // No list has been opened yet, so this call must open it as well as select the row.
    ASSERT_EQ(EditProjectObject(GetTimeChContainer()->GetAt(2), true), 1);
    QCoreApplication::processEvents();
    auto* channels = dynamic_cast<CViewTimeCh*>(GetActiveView());
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetListCtrl()->GetSingleSelection(), 2);
    EXPECT_EQ(Control<QLineEdit>(*channels, CViewTimeCh::IDC_TEXT)->text().toStdString(), "C");
    // The list is now open, and the same view pointer must show the selection moved from row 2 to
    // row 1.
    EXPECT_EQ(EditProjectObject(GetTimeChContainer()->GetAt(1), true), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(channels->GetListCtrl()->GetSingleSelection(), 1);

    DAlarmGroup group;
    group.m_groupName.SetText("VALVES");
    DAlarmGroup* added = GetAlarmGroupContainer()->AddGroupCopy(group);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(EditProjectObject(added, true), 1);
    QCoreApplication::processEvents();
    auto* groups = dynamic_cast<CViewAlarmGroup*>(GetActiveView());
    ASSERT_NE(groups, nullptr);
    // The expected row comes from the container's index of the stored copy, not of the local
    // group.
    EXPECT_EQ(groups->GetListCtrl()->GetSingleSelection(), GetAlarmGroupContainer()->IndexOf(added));
    EXPECT_EQ(Control<QLineEdit>(*groups, CViewAlarmGroup::IDC_NAME)->text().toStdString(), "VALVES");
}

} // namespace
