/*
 * Exercises the dialogs for function keys, the key field, text strips and LEDs on a project opened
 * by the shared fixture. A test opens a model first, because the dialogs and helpers work on the
 * current terminal, then constructs a dialog for the block, a keyboard or a number and acts on it
 * as a user would. Results show in three places: the stored objects, the hints collected by the
 * host, and the messages collected by the recording user. Answers to questions are queued before
 * the action that asks, since the question is answered inside that call.
 */
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/CDiaLed.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/items/DiaKeyField.h"

#include "model/DGrObject.h"
#include "model/DJkey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DLEDContainer.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DTextStripContainer.h"
#include "model/TKeyFieldRules.h"
#include "platform/RecordingUserInteraction.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "tests/support/ObjectSheetFixture.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// TARVIK 30 V4.00: local keys, key fields, LEDs and text strips.
constexpr std::uint32_t kModelWithKeyFields = 111;
// Its keys offer every function, macros among them.
constexpr const char* kModelWithAllKeyFunctions = "TARVIK70_410";

// Adds to the object sheet fixture a host that collects hints, a user that collects messages and
// gives queued answers, and helpers that imitate a user's choice in lists and combo boxes.
class ItemDialogs : public ObjectSheetFixture
{
protected:
    // Opens the model and checks what the tests take for granted, so that an unsuitable model
    // fails here and not in the middle of a dialog.
    void OpenModel(std::uint32_t model = kModelWithKeyFields)
    {
        ASSERT_TRUE(Open(model));
        const Terminal& terminal = *GetCurrentTerminal();
        ASSERT_NE(terminal.GetBlockFunctionKeys(), nullptr);
        // The tests address rows 0 to 2 of the key list.
        ASSERT_GT(terminal.GetBlockFunctionKeys()->GetCount(), 2);
        ASSERT_NE(terminal.GetPainter(), nullptr);
        // The LED test asks for row 3, which needs at least four LEDs.
        ASSERT_GT(terminal.GetLeds()->GetCount(), 3);
    }

    // The cast is dereferenced at once, so the block's key container has to be a DKeyContainer.
    DKeyContainer& Keys() const { return *dynamic_cast<DKeyContainer*>(block->GetKeyContainer()); }
    // Number of the key in row 0 of the key list. Row r therefore stands for key FirstKey() + r,
    // and the key container is searched by that number, not by the row.
    int FirstKey() const { return GetCurrentTerminal()->GetBlockFunctionKeys()->GetFirst(); }

    // Gives null when the id is absent or when its widget is of another class than the one asked
    // for.
    template <class Widget>
    Widget* At(QWidget& dialog, int id)
    {
        return dynamic_cast<Widget*>(FindControl(dialog, id));
    }

    // The user's choice of rows, as a click on the list makes it.
    static void Choose(CQMListCtrl& list, std::initializer_list<int> rows)
    {
        // Clears the earlier selection first, so that exactly the given rows end up selected.
        list.SetItemSelected(-1, false);
        for (int row : rows)
            list.SetItemSelected(row, true);
        // Sent once after the last row is set, so the handlers see the complete selection.
        Q_EMIT list.selectionChangedByUser();
    }

    // Changing the index from code does not make QComboBox emit activated, so the signal is sent
    // by hand. A text that is not in the list gives index -1, which means no choice.
    static void Pick(QComboBox& combo, const QString& text)
    {
        combo.setCurrentIndex(combo.findText(text));
        Q_EMIT combo.activated(combo.currentIndex());
    }

    RecordingHost host;
    RecordingUserInteraction user;
    // The initializer installs the recorder and keeps the one it replaces. It must stay below
    // user, as members are initialized in the order of their declaration.
    UserInteraction* previousUser = SetUserInteraction(&user);

    // Puts the former user back before the recorder is destroyed, because members are destroyed
    // after this body.
    ~ItemDialogs() override { SetUserInteraction(previousUser); }
};

// ---- Local function keys ----

TEST_F(ItemDialogs, TheKeyListShowsTheLocalGroupAndSelectsTheRequestedKey)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    const TFKey& group = *GetCurrentTerminal()->GetBlockFunctionKeys();
    // The third argument is a key number, not a row: the group's first number plus 2 selects row
    // 2.
    CDiaFKey dialog(block, nullptr, group.GetFirst() + 2);
    dialog.show();
    CQMListCtrl& list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), group.GetCount());
    EXPECT_EQ(list.GetItemText(0, 0), "F" + std::to_string(group.GetFirst()));
    EXPECT_EQ(list.GetSingleSelection(), 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Local function keys"));

    // Two rows: nothing can be edited or stored.
    Choose(list, {0, 1});
    for (int id : {CDiaFKey::kIdIO, CDiaFKey::kIdJump, CDiaFKey::kIdOther, CDiaFKey::kIdUpdate, CDiaFKey::kIdClear})
        EXPECT_FALSE(At<QWidget>(dialog, id)->isEnabled()) << id;
}

TEST_F(ItemDialogs, UpdateStoresTheKeyAndABlankKeyIsRemoved)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    CDiaFKey dialog(block, nullptr, FirstKey());
    dialog.show();
    // "Other function" with nothing chosen takes the first function of its list.
    At<QRadioButton>(dialog, CDiaFKey::kIdOther)->click();
    QComboBox* other = At<QComboBox>(dialog, CDiaFKey::kIdOtherFunction);
    EXPECT_EQ(other->currentIndex(), 0);
    // Stores the key in row 0 and moves the selection on to row 1, so a user can go down the list
    // with repeated updates.
    dialog.Update();
    const DKey* stored = Keys().FindKey(std::uint32_t(FirstKey()));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_type.GetText(), other->itemText(0).toStdString());
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.back().hint, kHintFunctionKeyAdded);
    EXPECT_EQ(dialog.List().GetSingleSelection(), 1);
    EXPECT_EQ(dialog.List().GetItemText(0, 1), other->itemText(0).toStdString());

    // An I/O key without address is no key.
    Choose(dialog.List(), {0});
    // Row 0 was chosen again just before, because the previous update had moved on. The address is
    // empty, so this update removes the stored key instead of replacing it.
    At<QRadioButton>(dialog, CDiaFKey::kIdIO)->click();
    dialog.Update();
    EXPECT_EQ(Keys().FindKey(std::uint32_t(FirstKey())), nullptr);
    EXPECT_EQ(host.hints.back().hint, kHintFunctionKeyRemoved);
    EXPECT_EQ(dialog.List().GetItemText(0, 1), "");
}

TEST_F(ItemDialogs, TheEventNamesTheValueAndAJumpNamesItsBlock)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    // The name lets the jump part prove its lookup: typing block number 7 must bring up "Start".
    block->GetNameField().SetText("Start");
    CDiaFKey dialog(block, nullptr, FirstKey());
    dialog.show();
    At<QRadioButton>(dialog, CDiaFKey::kIdIO)->click();
    QComboBox* events = At<QComboBox>(dialog, CDiaFKey::kIdEvent);
    QLabel* label = At<QLabel>(dialog, CDiaFKey::kIdEventValueLabel);
    ASSERT_TRUE(events->isEnabled());
    // A grouped event needs a number, so the label names it and the edit opens. Toggle takes no
    // value, so picking it empties the label and closes the edit.
    Pick(*events, QStringLiteral("Grouped"));
    EXPECT_EQ(label->text(), QStringLiteral("Group No."));
    EXPECT_TRUE(At<QLineEdit>(dialog, CDiaFKey::kIdEventValue)->isEnabled());
    Pick(*events, QStringLiteral("Toggle"));
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(At<QLineEdit>(dialog, CDiaFKey::kIdEventValue)->isEnabled());

    At<QRadioButton>(dialog, CDiaFKey::kIdJump)->click();
    QComboBox* number = At<QComboBox>(dialog, CDiaFKey::kIdBlockNumber);
    number->setEditText(QStringLiteral("7"));
    EXPECT_EQ(At<QComboBox>(dialog, CDiaFKey::kIdBlockName)->currentText(), QStringLiteral("Start"));
    // No block 999 exists. The jump is still taken over by the update, and the list marks the
    // target as missing instead of refusing it.
    number->setEditText(QStringLiteral("999"));
    dialog.Update();
    EXPECT_EQ(dialog.List().GetItemText(0, 2), "999");
    EXPECT_EQ(dialog.List().GetItemText(0, 3), "*** MISSING BLOCK ***");
}

// An I/O key stores the value typed for its event in the event's form: a group number as an
// unsigned number, an analog value as a whole signed number.
TEST_F(ItemDialogs, AnIOKeyStoresItsEventValueInTheFormOfItsEvent)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    struct Case { const char* address; const char* event; const char* typed; const char* stored; };
    // For a group number "12abc" ends as 12 and "+7" loses its sign. Analog values keep the minus
    // of -5, 3.5 is cut to 3, and 70000 is stored in full.
    const Case cases[] = {
        {"M1", "Grouped", "12abc", "12"},   {"M1", "Grouped", "+7", "7"},
        {"D1", "Set Analog", "-5", "-5"},   {"D1", "Inc Analog", "3.5", "3"},
        {"D1", "Dec Analog", "70000", "70000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.typed);
        // All cases use the same key, so from the second one on the dialog opens on the key stored
        // by the case before.
        CDiaFKey dialog(block, nullptr, FirstKey());
        dialog.show();
        QLineEdit* address = At<QLineEdit>(dialog, CDiaFKey::kIdAddress);
        // Selects the address of the earlier case, so that typing replaces it instead of adding to
        // it.
        address->selectAll();
        QTest::keyClicks(address, QString::fromLatin1(c.address));
        // The user leaves the address for the event.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(address, &leave);
        Pick(*At<QComboBox>(dialog, CDiaFKey::kIdEvent), QString::fromLatin1(c.event));
        QLineEdit* value = At<QLineEdit>(dialog, CDiaFKey::kIdEventValue);
        ASSERT_TRUE(value->isEnabled());
        // As with the address, a value left from the earlier case must be overwritten.
        value->selectAll();
        QTest::keyClicks(value, QString::fromLatin1(c.typed));
        dialog.Update();
        const DKey* stored = Keys().FindKey(std::uint32_t(FirstKey()));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->m_ioEventType.GetText(), c.event);
        EXPECT_EQ(stored->m_eventValue.GetText(), c.stored);
    }
}

// Macro names may repeat: the key keeps the number of the entry chosen; no entry is refused.
TEST_F(ItemDialogs, AMacroKeyRunsTheChosenMacro)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    // Checks that this model offers macros as a key function; without that the macro choice below
    // would have nothing to test.
    ASSERT_TRUE(DKey().m_type.IsChoiceAvailable(kKeyFunctionMacro));
    // Two macros with one name, so that only the numbers 3 and 5 tell them apart.
    for (std::uint32_t number : {3u, 5u}) {
        DMacroEventContainer macro;
        macro.m_name.SetText("Same");
        macro.m_no.SetValue(number);
        GetMacrosContainer()->AppendMacroCopy(macro);
    }
    CDiaFKey dialog(block, nullptr, FirstKey());
    dialog.show();
    At<QRadioButton>(dialog, CDiaFKey::kIdMacro)->click();
    QComboBox* macros = At<QComboBox>(dialog, CDiaFKey::kIdMacroName);
    ASSERT_EQ(macros->count(), 2);
    // Looks for the number kept as item data. A search by the text "Same" could not tell the two
    // entries apart.
    macros->setCurrentIndex(macros->findData(5u));
    dialog.Update();
    ASSERT_NE(Keys().FindKey(std::uint32_t(FirstKey())), nullptr);
    EXPECT_EQ(Keys().FindKey(std::uint32_t(FirstKey()))->m_value.GetValue(), 5u);

    Choose(dialog.List(), {1});
    At<QRadioButton>(dialog, CDiaFKey::kIdMacro)->click();
    // Index -1 leaves no macro chosen, so the update must report it and store nothing for the
    // second key.
    macros->setCurrentIndex(-1);
    dialog.Update();
    EXPECT_EQ(Keys().FindKey(std::uint32_t(FirstKey() + 1)), nullptr);
    ASSERT_FALSE(user.Messages().empty());
    EXPECT_NE(user.Messages().back().text.find("does not exist in this project"), std::string::npos);
}

TEST_F(ItemDialogs, AnEditNotStoredIsKeptWhenTheDiscardQuestionIsDenied)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    CDiaFKey dialog(block, nullptr, FirstKey());
    dialog.show();
    // Choosing another function is enough to count as a change, without Update having been called.
    At<QRadioButton>(dialog, CDiaFKey::kIdOther)->click();
    ASSERT_TRUE(dialog.IsModified());
    user.QueueAnswer(MessageResult::No);
    // With No the dialog must stay open with its edit; the second reject, answered with Yes,
    // closes it.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Changes have been made. These will be discarded. Proceed?");
    user.QueueAnswer(MessageResult::Yes);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    // Discarding leaves the container without a key, so the edit was not written on the way.
    EXPECT_EQ(Keys().GetCount(), 0u);
}

TEST_F(ItemDialogs, TheKeyFieldColumnShowsTheBlocksKeyTexts)
{
    OpenModel();
    const TFKey& group = *GetCurrentTerminal()->GetKeyFieldKeys();
    DKeyField& field = *block->GetKeyField();
    // Index 0 of the key field is the first key of the key field group, not the first key of the
    // list.
    field.GetUpper(0)->SetText("UP");
    field.GetLower(0)->SetText("LOW");
    CDiaFKey dialog(block, nullptr, group.GetFirst());
    dialog.show();
    ASSERT_EQ(dialog.List().GetColumnCount(), 5);
    // Converts a key number to a list row. If the list begins with key 1 and the group with key 9,
    // the row is 8.
    const int row = group.GetFirst() - FirstKey();
    // The column shows the upper and the lower text joined by a blank.
    EXPECT_EQ(dialog.List().GetItemText(row, CDiaFKey::kKeyFieldColumn), "UP LOW");
    EXPECT_TRUE(At<QPushButton>(dialog, CDiaFKey::kIdKeyField)->isEnabled());
}

// ---- Key field ----

TEST_F(ItemDialogs, TheKeyFieldDialogEnablesItsTextsBySize)
{
    OpenModel();
    const TFKey& group = *GetCurrentTerminal()->GetKeyFieldKeys();
    DKeyField& field = *block->GetKeyField();
    field.SetRowCount(2);
    // The second argument is a key number. The group's first number plus 1 is the second key, so
    // the focus must land in the upper edit with index 1.
    DiaKeyField dialog(field, group.GetFirst() + 1);
    dialog.show();
    // The dialog has kMaxKeys pairs of edits, but a group may have fewer keys. Pairs from this
    // count on must stay disabled at every size.
    const int count = std::min(group.GetCount(), DiaKeyField::kMaxKeys);
    EXPECT_EQ(At<QLabel>(dialog, DiaKeyField::kIdFirstKeyLabel)->text().toStdString(),
              "F" + std::to_string(group.GetFirst()));
    EXPECT_EQ(dialog.focusWidget(), At<QWidget>(dialog, DiaKeyField::kUpperEditIds[1]));
    // The length limit comes from the key field adapter, so it is read here and not written as a
    // number.
    const int limit = int(DKeyField::GetKeyFieldAdapter()->GetMaxTextLength());
    EXPECT_EQ(At<QLineEdit>(dialog, DiaKeyField::kLowerEditIds[0])->maxLength(), limit);

    struct Case { int radio; bool upper; bool lower; };
    // Expected state per size: disabled closes both rows, one line opens the lower row alone, two
    // lines opens both.
    for (const Case c : {Case{DiaKeyField::kIdDisabled, false, false}, Case{DiaKeyField::kIdOneLine, false, true},
                         Case{DiaKeyField::kIdTwoLines, true, true}}) {
        // A size whose button is disabled is passed over, as a user could not choose it either.
        if (!At<QRadioButton>(dialog, c.radio)->isEnabled())
            continue;
        At<QRadioButton>(dialog, c.radio)->click();
        for (int i = 0; i < DiaKeyField::kMaxKeys; ++i) {
            EXPECT_EQ(At<QWidget>(dialog, DiaKeyField::kUpperEditIds[i])->isEnabled(), c.upper && i < count) << i;
            EXPECT_EQ(At<QWidget>(dialog, DiaKeyField::kLowerEditIds[i])->isEnabled(), c.lower && i < count) << i;
        }
        EXPECT_EQ(At<QWidget>(dialog, DiaKeyField::kIdShowEmpty)->isEnabled(), c.radio != DiaKeyField::kIdDisabled);
    }

    // The leading blanks must be gone after OK: "  Go" is stored as "Go".
    At<CUniCodeEdit>(dialog, DiaKeyField::kLowerEditIds[0])->setText(QStringLiteral("  Go"));
    dialog.accept();
    EXPECT_EQ(field.GetLower(0)->GetText(), "Go");
    EXPECT_EQ(field.GetRowCount(), 2u);
}

TEST_F(ItemDialogs, ATextBlocksKeyFieldHasNoShowEmptyChoiceAndCancelKeepsIt)
{
    OpenModel();
    DBlock* text = GetBlockContainer()->CreateBlock(8, false);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsTextBlock());
    DKeyField& field = *text->GetKeyField();
    // Set to true first, so that the last check can tell a written false from a value that was
    // never touched.
    field.SetShowEmpty(true);
    // With -1 no particular key is asked for.
    DiaKeyField dialog(field, -1);
    dialog.show();
    // The choice is hidden and not merely disabled, as a text block does not offer it.
    EXPECT_TRUE(At<QCheckBox>(dialog, DiaKeyField::kIdShowEmpty)->isHidden());
    At<CUniCodeEdit>(dialog, DiaKeyField::kLowerEditIds[0])->setText(QStringLiteral("X"));
    dialog.reject();
    EXPECT_EQ(field.GetLower(0)->GetText(), "");
    DiaKeyField storing(field, -1);
    storing.show();
    // OK writes false over the true set above, because the hidden choice counts as not chosen.
    storing.accept();
    EXPECT_FALSE(field.GetShowEmpty());
}

// ---- Text strips ----

TEST_F(ItemDialogs, AStripWithoutTextIsKeptOnlyOnAColouredBackground)
{
    OpenModel();
    DTextStripContainer& strips = *GetTextStripContainer();
    struct Case { const char* background; bool kept; };
    // Both cases empty the text of the same strip number. On white nothing would be left to draw,
    // so the strip goes; the grey background keeps it.
    for (const Case c : {Case{DTextStrip::kWhite, false}, Case{"192,192,192", true}}) {
        DTextStrip stored(1);
        stored.m_text.SetText("Pump");
        stored.m_colorBg.SetText(c.background);
        strips.SetStrip(1, stored);
        CDiaTextStrip dialog(1, nullptr, nullptr);
        dialog.show();
        dialog.Edit().clear();
        dialog.accept();
        EXPECT_EQ(strips.FindStrip(1) != nullptr, c.kept) << c.background;
        // Expected in both cases, so views hear of a strip that was removed as well as of one that
        // was kept.
        EXPECT_EQ(host.hints.back().hint, kHintTextStripStored);
    }
}

TEST_F(ItemDialogs, TheStripAlignmentIsShownAndStoredAndCancelStoresNothing)
{
    OpenModel();
    DTextStripContainer& strips = *GetTextStripContainer();
    DTextStrip stored(2);
    stored.m_text.SetText("Fan");
    // The stored value 2 stands for left and 3 for centered. The edit counts differently: its
    // alignment is 1 when centered, so the two scales must not be mixed.
    stored.m_adjust.SetValue(2);
    strips.SetStrip(2, stored);
    {
        CDiaTextStrip dialog(2, nullptr, nullptr);
        dialog.show();
        EXPECT_TRUE(At<QRadioButton>(dialog, CDiaTextStrip::kIdLeft)->isChecked());
        At<QRadioButton>(dialog, CDiaTextStrip::kIdCentered)->click();
        EXPECT_EQ(dialog.Edit().GetAlignment(), 1);
        dialog.accept();
    }
    EXPECT_EQ(strips.FindStrip(2)->m_adjust.GetValue(), 3u);
    {
        // Strip 3 does not exist yet, so Cancel must also not leave an empty one behind.
        CDiaTextStrip dialog(3, nullptr, nullptr);
        dialog.show();
        dialog.Edit().setText(QStringLiteral("New"));
        dialog.reject();
    }
    EXPECT_EQ(strips.FindStrip(3), nullptr);
}

// The strip's text is the one the terminal picture draws and prints: it is shown and stored in the
// program's own character set, letter for letter, never in the terminal's.
TEST_F(ItemDialogs, TheStripTextIsShownAndStoredAsTyped)
{
    OpenModel();
    DTextStripContainer& strips = *GetTextStripContainer();
    DTextStrip stored(5);
    // The escapes are single bytes, F6 for ö and E9 for é. The edit must show those letters, and
    // saving must turn typed letters back into one byte each.
    stored.m_text.SetText("St\xF6rung \xE9");
    strips.SetStrip(5, stored);
    CDiaTextStrip dialog(5, nullptr, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.Edit().text(), QStringLiteral("Störung é"));
    dialog.Edit().setText(QStringLiteral("Pumpe ÄÖÜß"));
    dialog.accept();
    // Ä, Ö, Ü and ß become the bytes C4, D6, DC and DF.
    EXPECT_EQ(strips.FindStrip(5)->m_text.GetString(), "Pumpe \xC4\xD6\xDC\xDF");

    // A strip of two lines keeps both through OK.
    stored.m_text.SetText("K\xFChler\r\nL\xFC" "fter");
    // The number passed to SetStrip decides the place; the strip object itself was made for number
    // 5.
    strips.SetStrip(6, stored);
    CDiaTextStrip twoLines(6, nullptr, nullptr);
    twoLines.show();
    twoLines.accept();
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the f of "fter" is one.
    EXPECT_EQ(strips.FindStrip(6)->m_text.GetString(), "K\xFChler\r\nL\xFC" "fter");
}

TEST_F(ItemDialogs, TheStripEditTakesTheStripsSizeOnPaper)
{
    // At 96 dots per inch 40 mm are 151.2 pixels and 10 mm are 37.8. The expected 152 and 38 show
    // that a started pixel counts in full; plain rounding would give 151.
    EXPECT_EQ(CDiaTextStrip::EditSize(40, 10, 96, 96), QSize(152, 38));
    OpenModel();
    const TerminalPainter* painter = GetCurrentTerminal()->GetPainter();
    const TermObject& strip = *painter->GetStrips().front();
    const TermRect& mm = strip.stripRect;
    CDiaTextStrip dialog(strip.id, nullptr, painter);
    dialog.show();
    // The size is compared only if the strip has a real rectangle: left and top not 0 and a
    // positive width and height. Otherwise the test just opens the dialog.
    if (mm.left != 0 && mm.left < mm.right && mm.top != 0 && mm.top < mm.bottom) {
        // Uses the edit's own resolution, since the pixel size of a millimetre depends on the
        // screen.
        EXPECT_EQ(dialog.Edit().size(), CDiaTextStrip::EditSize(mm.right - mm.left, mm.bottom - mm.top,
                                                                dialog.Edit().logicalDpiX(),
                                                                dialog.Edit().logicalDpiY()));
    }
}

// ---- LEDs ----

TEST_F(ItemDialogs, TheLedListSelectsTheRequestedLedAndUpdateMovesOnWrapping)
{
    OpenModel();
    const int count = GetCurrentTerminal()->GetLeds()->GetCount();
    // The second argument is a row counted from 0, while LED numbers begin at 1. Row 3 is
    // therefore LED 4, which the label names.
    CDiaLed dialog(nullptr, 3);
    dialog.show();
    ASSERT_EQ(dialog.List().GetItemCount(), count);
    EXPECT_EQ(dialog.List().GetItemText(count - 1, 0), "L" + std::to_string(count));
    EXPECT_EQ(dialog.List().GetSingleSelection(), 3);
    EXPECT_EQ(At<QLabel>(dialog, CDiaLed::kIdLabel)->text(), QStringLiteral("&L4\t"));

    // An empty address removes the LED; Update on the last row goes back to the first.
    DLED defined{std::uint32_t(count)};
    defined.m_io.SetText("M1");
    // LED number count belongs to row count - 1, the last row, where moving on has to wrap.
    GetLEDContainer()->SetLED(std::uint32_t(count), defined);
    Choose(dialog.List(), {count - 1});
    At<QLineEdit>(dialog, CDiaLed::kIdAddress)->clear();
    dialog.Update();
    EXPECT_EQ(GetLEDContainer()->FindLED(std::uint32_t(count)), nullptr);
    EXPECT_EQ(dialog.List().GetItemText(count - 1, 1), "");
    // Behind the last row there is none to move to, so the selection returns to row 0.
    EXPECT_EQ(dialog.List().GetSingleSelection(), 0);
}

// Update tells the cross reference only, Clear also the test list.
TEST_F(ItemDialogs, LedHintsFollowTheOpenViews)
{
    OpenModel();
    // Tells the dialog, through the host, that a project test view is open, which decides the
    // hints that Clear sends.
    host.openViewKinds = {kViewProjectTest};
    DLED defined(1);
    defined.m_io.SetText("M1");
    GetLEDContainer()->SetLED(1, defined);
    CDiaLed dialog(nullptr, 0);
    dialog.show();
    user.QueueAnswer(MessageResult::Yes);
    // Asks before deleting, unlike Update with an empty address, which removes the LED without a
    // question.
    dialog.Clear();
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Selected LED will be deleted. Proceed?");
    EXPECT_EQ(GetLEDContainer()->FindLED(1), nullptr);
    ASSERT_FALSE(host.hints.empty());
    // Checks the first hint, so the notice about the removal has to come before whatever else is
    // sent.
    EXPECT_EQ(host.hints.front().hint, kHintObjectRemoving);
    // Clear moves on to the next row just as Update does.
    EXPECT_EQ(dialog.List().GetSingleSelection(), 1);
}

// An edit not stored is kept when the discard question before another LED is denied; Exit closes
// at once, without the question, and stores nothing.
TEST_F(ItemDialogs, TheLedDialogAsksBeforeAnotherLedButExitsAtOnce)
{
    OpenModel();
    CDiaLed dialog(nullptr, 0);
    dialog.show();
    // Real key events, so that the dialog notes the edit as a user's change.
    QTest::keyClicks(At<QLineEdit>(dialog, CDiaLed::kIdAddress), QStringLiteral("M5"));
    ASSERT_TRUE(dialog.IsModified());
    user.QueueAnswer(MessageResult::No);
    CQMListCtrl& list = dialog.List();
    // A genuine mouse click, because the list itself would already move to row 1. After the denial
    // the dialog has to bring the selection back to row 0.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(1, 0)).center());
    EXPECT_EQ(list.GetSingleSelection(), 0);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "Changes have been made. These will be discarded. Proceed?");

    At<QPushButton>(dialog, CDiaLed::kIdExit)->click();
    EXPECT_FALSE(dialog.isVisible());
    // Still the one message from before, so Exit asked nothing.
    EXPECT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(GetLEDContainer()->FindLED(1), nullptr);
}

} // namespace

namespace {

// The key adapter judges the event against the address: an analog event on a digital address and
// a digital event on an analog one are refused with their messages, and nothing is stored.
TEST_F(ItemDialogs, TheKeyAdapterRefusesEventsThatDoNotSuitTheAddress)
{
    // Uses the model whose keys offer all functions; both cases must fail because of the event and
    // address alone.
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    struct Case { const char* address; const char* event; const char* message; };
    const Case cases[] = {
        {"M1", "Set Analog", "Analog event can not be used together with a Digital I/O"},
        {"D1", "Toggle", "Digital event can not be used together with an Analog I/O"},
    };
    for (const Case& c : cases) {
        DKey probe;
        probe.m_io.SetText(c.address);
        // The cases assume that M1 is digital and D1 is not. M1 gives true against false and D1
        // gives false against true, so the test goes on; equal values mean that the driver reads
        // the address the other way, and the whole test is skipped.
        if (probe.m_io.IsDigital() == (c.address[0] == 'D'))
            GTEST_SKIP() << "the project's driver reads the addresses otherwise";
        CDiaFKey dialog(block, nullptr, FirstKey());
        dialog.show();
        At<QLineEdit>(dialog, CDiaFKey::kIdAddress)->setText(QString::fromLatin1(c.address));
        Pick(*At<QComboBox>(dialog, CDiaFKey::kIdEvent), QString::fromLatin1(c.event));
        At<QLineEdit>(dialog, CDiaFKey::kIdEventValue)->setText(QStringLiteral("5"));
        dialog.Update();
        // Counts the whole container, so the second round also confirms that the first left
        // nothing behind.
        EXPECT_EQ(Keys().GetCount(), 0u) << c.event;
        ASSERT_FALSE(user.Messages().empty());
        EXPECT_EQ(user.Messages().back().text, c.message);
    }
}

// A keyboard's keys are numbered from 1 over its key count; its strips are its own.
TEST_F(ItemDialogs, AKeyboardHasItsOwnKeysAndStrips)
{
    OpenModel();
    DJkey keyboard;
    keyboard.m_numFKeys.SetValue(DJkey::kKeyCount);
    // For a keyboard the third argument counts keys from 1, so key 3 is row 2. The dialogs hold on
    // to the keyboard, which is declared before them and so outlives them.
    CDiaFKey keys(block, &keyboard, 3);
    keys.show();
    EXPECT_EQ(keys.List().GetItemCount(), DJkey::kKeyCount);
    EXPECT_EQ(keys.List().GetSingleSelection(), 2);
    EXPECT_TRUE(keys.windowTitle().endsWith(QStringLiteral("-Function key")));

    CDiaTextStrip strip(4, &keyboard, nullptr);
    strip.show();
    strip.Edit().setText(QStringLiteral("Fan"));
    strip.accept();
    // The strip must land in the keyboard's container and not under the same number in the
    // project's, which the next check covers.
    ASSERT_NE(keyboard.GetTextStrips().FindStrip(4), nullptr);
    EXPECT_EQ(GetTextStripContainer()->FindStrip(4), nullptr);
}

// Without a key-field group the key field dialog is not offered.
TEST_F(ItemDialogs, WithoutKeyFieldsTheKeyFieldOpenerAnswersZero)
{
    OpenModel(ModelNamed(kModelWithAllKeyFunctions));
    ASSERT_EQ(GetCurrentTerminal()->GetKeyFieldKeys(), nullptr);
    // The opener answers 0 when the terminal has no key field group, so a caller needs no check of
    // its own.
    EXPECT_EQ(RunKeyFieldDialog(*block->GetKeyField(), -1), 0);
    CDiaFKey dialog(block, nullptr, FirstKey());
    dialog.show();
    // The fifth column, which holds the key field texts, is left out here; code that uses
    // kKeyFieldColumn depends on the terminal having key field keys.
    EXPECT_EQ(dialog.List().GetColumnCount(), 4);
    EXPECT_FALSE(At<QPushButton>(dialog, CDiaFKey::kIdKeyField)->isEnabled());
}

} // namespace
