/*
 * Drives the property sheets of text-block objects, placed on a text block, held by an alarm text
 * or belonging to neither, and checks which values reach the fields. A test opens a model with
 * OpenText, adds an object with Place, shows its sheet with ShowSheet and acts on the controls
 * through On and Enter; accept() or reject() then ends the editing. The sheet lives in the
 * fixture's `sheet` and refers to the object, so it has to go before the object does. Where a
 * sheet or calculator opens modally, a zero timer queued before the blocking call does the acting.
 */
#include "adapters/core/TObject.h"
#include "core/DDataField.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "core/StringTable.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaInput.h"
#include "dialogs/objects/DiaTxGeneral.h"
#include "dialogs/objects/ObjectFields.h"
#include "dialogs/objects/TextSheetKinds.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/TTxDynamicRules.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrObject.h"
#include "model/DGrTextKinds.h"
#include "model/DAlarm.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TARVIK70_410.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PropertySheetLaunchers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A project with a text block as well, and the text objects' sheets run on it.
class TextObjectSheets : public ObjectSheetFixture
{
protected:
    // Must come before Place, which needs `text`. False means that the model did not open or the
    // block could not be made.
    bool OpenText(const char* model)
    {
        if (!Open(ModelNamed(model)))
            return false;
        // The cast has no check at run time; it relies on a second argument of false giving a text
        // block. Number 12 is the one the jump tests expect to see.
        text = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(12, false));
        Project().SetModified(false);
        return text != nullptr;
    }

    // A default object of the type placed on the text block at the next free row.
    DTxFieldObject& Place(std::uint32_t type)
    {
        // CreateObjectOfType hands back a DBase, while the block takes a DTxObject, so ownership
        // has to change type on the way.
        std::unique_ptr<DBase> made = CreateObjectOfType(type);
        auto* object = dynamic_cast<DTxFieldObject*>(made.get());
        EXPECT_NE(object, nullptr) << type;
        // Gives up ownership before the pointer goes into the new unique_ptr below; two owners
        // would delete the object twice.
        made.release();
        // Each object gets a row of its own in column 0, so no two placed objects share a cell.
        TxCell cell{m_row++, 0};
        text->InsertObjectAt(cell, std::unique_ptr<DTxObject>(object));
        // Inserting is not what the tests measure; after this a set flag comes from the sheet.
        Project().SetModified(false);
        return *object;
    }

    GraphicObjectSheet& ShowSheet(DTxObject& object, bool isNew = false)
    {
        // Replaces the sheet shown before, so a reference returned earlier is no longer valid. The
        // type must have an entry among the sheet kinds, since the result is dereferenced
        // unchecked.
        sheet = GraphicObjectSheet::OnObject(*FindTextSheetKind(object.GetType()), object);
        // Told to the sheet before it is shown, so that a new object's sheet opens with its title
        // already marked.
        sheet->SetNewObject(isNew);
        sheet->show();
        return *sheet;
    }

    // Returns the names in the order of the list below, not in the order of the pages, so expected
    // lists have to follow it. A page class that is not listed here goes unnoticed.
    std::vector<std::string> PageClasses() const
    {
        std::vector<std::string> classes;
        for (const char* name : {"DiaTxAnaBarGraphGeneral", "DiaTxAnaNumericGeneral", "DiaTxDateTimeGeneral",
                                 "DiaTxDigTextGeneral", "DiaTxJumpGeneral", "DiaTxMultipleChoiceAnaIOGeneral",
                                 "DiaTxTextGeneral", "DiaTxLibTextGeneral", "DiaGrAnaNumericInput", "DiaInputMini",
                                 "DiaInputSecurity", "DiaLibTextInput", "DiaDynamics"})
            if (sheet->FindPage(name))
                classes.emplace_back(name);
        return classes;
    }

    // Takes the text of each field in index order, so comparing two results shows a change in any
    // field and not just the edited one.
    static std::vector<std::string> Values(const DTxFieldObject& object)
    {
        std::vector<std::string> values;
        for (int i = 0; i < object.GetFieldCount(); ++i)
            values.push_back(object.GetField(i)->GetText());
        return values;
    }

    // Belongs to the open project's block container, not to the fixture; OpenText sets it anew for
    // each model.
    DTextBlock* text = nullptr;

private:
    // Not reset by OpenText, so after a second model is opened the objects simply start further
    // down.
    std::uint32_t m_row = 0;
};

// Finds the control on the page with this index, whether or not that page is active. Index 0 is
// the General page.
QWidget* On(GraphicObjectSheet& sheet, int pageIndex, int id)
{
    return FindControl(*sheet.GetPage(pageIndex), id);
}

// Does what the kind of control needs: text for edits and combos, a click for buttons and
// switches. A click ignores the value, which is why switches are entered with null.
void Enter(QWidget* control, const char* value)
{
    ASSERT_NE(control, nullptr);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(QString::fromLatin1(value));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(QString::fromLatin1(value));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
}

// One entry of each kind: a value the General page changes and the field text it stores, and a value
// the sheet refuses (an address no controller takes, or positions of 0) where the kind has one.
struct KindCase
{
    std::uint32_t type;
    int control;
    // Null for a switch, which is clicked over.
    const char* entered;
    const char* key;
    // The field's text after OK, or null for a switch, where the test compares the number before
    // and after.
    const char* stored;
    // Zero with a null `refused` for kinds that have no refused value; it is then not looked up.
    int refusedControl;
    const char* refused;
};

// One row per sheet kind; the test below compares the number of rows with TextSheetKinds(), so a
// new kind needs a row here.
const KindCase kKindCases[] = {
    {kTypeTxAnaBar, 222, "5", "Positions", "5", 222, "0"},
    {kTypeTxAnaNumeric, 222, "6", "Positions", "6", 222, "0"},
    {kTypeTxDateTime, 347, nullptr, "Date", nullptr, 0, nullptr},
    {kTypeTxDigText, 343, "OFF", "TextOff", "OFF", 338, "%%"},
    {kTypeTxJump, 342, "12", "BlockNo", "12", 0, nullptr},
    {kTypeTxMultipleChoice, 343, "ZERO", "Text", "ZERO", 338, "%%"},
    {kTypeTxText, 222, "4", "Positions", "4", 222, "0"},
    {kTypeTxLibText, 222, "7", "Positions", "7", 338, "%%"},
};

// Each row edits one object in turn with OK, Cancel and a refused value, then a second object
// opened as new. Cancel and refusal are measured against the state that the first OK left behind.
TEST_F(TextObjectSheets, EveryKindStoresOnOkLeavesAllOnCancelAndKeepsARefusedValueOpen)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    ASSERT_EQ(TextSheetKinds().size(), std::size(kKindCases));
    RecordingUserInteraction user;
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.type);
        // The kind must also have a registered factory, as that is how the program opens the
        // sheet.
        ASSERT_NE(FindPropertySheetKind(c.type)->factory, nullptr);
        // An existing object: OK stores the change and marks the project modified.
        DTxFieldObject& object = Place(c.type);
        // Read before the sheet opens, because a clicked switch can be judged only against its old
        // value.
        const double before = object.GetNumber(c.key);
        ShowSheet(object);
        Enter(On(*sheet, 0, c.control), c.entered);
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        if (c.stored) {
            EXPECT_EQ(object.GetFieldText(c.key), c.stored);
        } else {
            // A Date of 1 must become 0 and a Date of 0 must become 1, whichever the default is.
            EXPECT_EQ(object.GetNumber(c.key), before != 0 ? 0 : 1);  // a switch clicked over
        }
        EXPECT_TRUE(Project().IsModified());

        // Cancel after a change leaves object and project as they were.
        Project().SetModified(false);
        // Taken after the OK above, so it holds the stored value; the refusal further down is
        // compared with it too.
        const std::vector<std::string> kept = Values(object);
        ShowSheet(object);
        // "3" differs from each value entered in the table, so a Cancel that stored it would show;
        // the switch is clicked once more instead.
        Enter(On(*sheet, 0, c.control), c.entered ? "3" : nullptr);
        sheet->reject();
        EXPECT_EQ(Values(object), kept);
        EXPECT_FALSE(Project().IsModified());

        // A refused value: its message, the sheet open, the object untouched.
        if (c.refused) {
            user.Clear();
            ShowSheet(object);
            Enter(On(*sheet, 0, c.refusedControl), c.refused);
            sheet->accept();
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_FALSE(user.Messages().empty());
            EXPECT_EQ(Values(object), kept);
            // The refusal left the sheet open, so it is closed here before the new object gets its
            // own.
            sheet->reject();
        }

        // A new object, not yet in any block: the sheet opens marked and stores on OK.
        std::unique_ptr<DBase> made = CreateObjectOfType(c.type);
        auto& fresh = dynamic_cast<DTxFieldObject&>(*made);
        ShowSheet(fresh, true);
        EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" *")));
        Enter(On(*sheet, 0, c.control), c.entered);
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        if (c.stored) {
            EXPECT_EQ(fresh.GetFieldText(c.key), c.stored);
        }
        // `made` ends with this pass and `sheet` does not, so the sheet is destroyed first.
        sheet.reset();
    }
}

TEST_F(TextObjectSheets, PagesOfTheKindsFollowTheTerminal)
{
    struct Case
    {
        const char* model;
        std::uint32_t type;
        std::vector<std::string> pages;
    };
    // The lists are compared whole, so a page too many fails as well as a missing one, as long as
    // PageClasses knows its name.
    const Case cases[] = {
        {"TARVIK10_200", kTypeTxAnaBar, {"DiaTxAnaBarGraphGeneral"}},
        {"TARVIK10_200", kTypeTxAnaNumeric, {"DiaTxAnaNumericGeneral", "DiaGrAnaNumericInput"}},
        {"TARVIK10_200", kTypeTxJump, {"DiaTxJumpGeneral"}},
        {"TARVIK10_200", kTypeTxLibText, {"DiaTxLibTextGeneral", "DiaLibTextInput"}},
        {"TARVIK10_200", kTypeTxMultipleChoice, {"DiaTxMultipleChoiceAnaIOGeneral", "DiaInputSecurity"}},
        // Without a security level the multiple choice has no Access page.
        {"TARVIK70_410", kTypeTxMultipleChoice, {"DiaTxMultipleChoiceAnaIOGeneral"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.type));
        ASSERT_TRUE(OpenText(c.model));
        ShowSheet(Place(c.type));
        EXPECT_EQ(PageClasses(), c.pages);
        // Equality with the caption also shows that the title has no " *", as the object is not
        // new.
        EXPECT_EQ(sheet->windowTitle().toStdString(), LoadResString(FindTextSheetKind(c.type)->captionId));
        sheet.reset();
    }
}

TEST_F(TextObjectSheets, TheMultipleChoiceBindsItsLevelWithoutLimitsAndItsEightTexts)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    DTxFieldObject& choice = Place(kTypeTxMultipleChoice);
    ShowSheet(choice);
    auto* access = dynamic_cast<DiaInput*>(sheet->FindPage("DiaInputSecurity"));
    ASSERT_NE(access, nullptr);
    // Sixteen rows of text and operator flag in order, then the level of the Access page.
    ControlBinding binding;
    std::vector<std::string> keys;
    // GetBinding returns false past the last binding, which ends the loop.
    for (int i = 0; sheet->GetBinding(i, binding); ++i)
        keys.push_back(std::string(binding.GetField()->GetKeyView()));
    // Eight pairs of "Text" and "Man" and one "SecurityLevel" make 2 * 8 + 1 = 17; bindings for
    // minimum and maximum would raise the count.
    ASSERT_EQ(keys.size(), 17u);
    EXPECT_EQ(keys.front(), "Text");
    EXPECT_EQ(keys[1], "Man");
    EXPECT_EQ(keys.back(), "SecurityLevel");
    // The first two edits are 343 and 344; from text 2 on the number is 394 + 2 * i, so text 2 is
    // 398 and text 7 is 408.
    for (int i = 0; i < 8; ++i)
        Enter(On(*sheet, 0, i == 0 ? 343 : i == 1 ? 344 : 394 + 2 * i), ("T" + std::to_string(i)).c_str());
    // Kept to tell which way the click below turns the switch; control 401 belongs to text 3 (395
    // + 2 * 3).
    const double man3 = choice.GetNumber("Man", 3);
    Enter(On(*sheet, 0, 401), nullptr);  // "Operator selectable " of text 3
    sheet->SetActivePage(access);
    EXPECT_FALSE(access->GetMinimumEdit()->isEnabled());
    EXPECT_FALSE(access->GetMaximumEdit()->isEnabled());
    // The row is the level here: choosing index 3 stores "3".
    access->GetLevelNumbers()->setCurrentIndex(3);
    sheet->accept();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(choice.GetFieldText("Text", i), "T" + std::to_string(i));
    EXPECT_EQ(choice.GetNumber("Man", 3), man3 != 0 ? 0 : 1);
    EXPECT_EQ(choice.GetFieldText("SecurityLevel"), "3");
}

TEST_F(TextObjectSheets, AValueInAnAlarmTextCannotBeEnteredByTheOperator)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    DAlarm alarm;
    auto made = std::make_unique<DTxAnaNumeric>();
    // Taken before the move, because `made` is empty once the alarm owns the object.
    DTxAnaNumeric& numeric = *made;
    alarm.AddTail(std::move(made));
    ShowSheet(numeric);
    auto* access = dynamic_cast<DiaInput*>(sheet->FindPage("DiaGrAnaNumericInput"));
    ASSERT_NE(access, nullptr);
    sheet->SetActivePage(access);
    // The limits, the operator input switch and controls 153 and 154 must all be off, since the
    // object's parent is an alarm.
    for (QWidget* control : std::initializer_list<QWidget*>{access->GetMinimumEdit(), access->GetMaximumEdit(),
                                                             access->GetInputCheck(), FindControl(*access, 153),
                                                             FindControl(*access, 154)})
        EXPECT_FALSE(control->isEnabled());
    // The level stays editable as its field allows.
    EXPECT_EQ(access->GetLevelNumbers()->isEnabled(), numeric.FindField("SecurityLevel")->IsAvailable() &&
                                                          numeric.GetNumber("Man") != 0);
    sheet.reset();

    // The digital text in an alarm: its operator input too.
    auto digital = std::make_unique<DTxDigText>();
    DTxDigText& dig = *digital;
    alarm.AddTail(std::move(digital));
    ShowSheet(dig);
    auto* mini = dynamic_cast<DiaInput*>(sheet->FindPage("DiaInputMini"));
    ASSERT_NE(mini, nullptr);
    sheet->SetActivePage(mini);
    EXPECT_FALSE(mini->GetInputCheck()->isEnabled());
    // The alarm is local to the test while `sheet` belongs to the fixture, so the sheet is dropped
    // before its object is destroyed with the alarm.
    sheet.reset();
}

// The alarm text line inserts its values through the same sheets as the text block editor.
TEST_F(TextObjectSheets, AnAlarmTextInsertsItsValueThroughTheSheet)
{
    ASSERT_TRUE(OpenText("TARVIK70_410"));
    // InsertAnalogNumeric opens its sheet through the registered launchers, so they have to be in
    // place before it is called.
    RegisterPropertySheetLaunchers();
    DAlarm alarm;
    alarm.ResetEditState();
    // Starts as true so that the check below fails if the script never reached the sheet.
    bool inputEnabled = true;
    // Queued first, because InsertAnalogNumeric blocks until the sheet has closed.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        auto* access = dynamic_cast<DiaInput*>(shown->FindPage("DiaGrAnaNumericInput"));
        shown->SetActivePage(access);
        inputEnabled = access->GetInputCheck()->isEnabled();
        // Goes back to the General page, where the positions are entered, before accepting.
        shown->SetActivePage(shown->GetPage(0));
        Control<QLineEdit>(*shown->GetPage(0), 222)->setText(QStringLiteral("4"));
        shown->accept();
    });
    // The value is to take four positions, so the alarm text must have room for them.
    ASSERT_GT(alarm.GetMaxTextLength(), 4u);
    DTxObject* inserted = alarm.InsertAnalogNumeric();
    ASSERT_NE(inserted, nullptr);
    EXPECT_FALSE(inputEnabled);
    EXPECT_EQ(dynamic_cast<DTxFieldObject&>(*inserted).GetNumber("Positions"), 4);
    // The inserted object belongs to the alarm text, which is also what switches off its operator
    // input.
    EXPECT_EQ(inserted->GetParent(), &alarm);
}

TEST_F(TextObjectSheets, AWeekdayAloneClearsAndDisablesOperatorInput)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    DTxFieldObject& clock = Place(kTypeTxDateTime);
    // Weekday and date are on and time is off, so the date alone is what still allows operator
    // input.
    clock.SetNumber("Weekday", 1);
    clock.SetNumber("Date", 1);
    clock.SetNumber("Time", 0);
    clock.SetNumber("Man", 1);
    ShowSheet(clock);
    auto* access = dynamic_cast<DiaInput*>(sheet->FindPage("DiaInputMini"));
    ASSERT_NE(access, nullptr);
    sheet->SetActivePage(access);
    EXPECT_TRUE(access->GetInputCheck()->isChecked());
    EXPECT_TRUE(access->GetInputCheck()->isEnabled());
    // Date off on the General page: back on the Access page the input is off and cannot be set.
    sheet->SetActivePage(sheet->GetPage(0));
    // Clicks the date off, leaving only the weekday. The sheet still holds this unsaved, so the
    // Access page must go by the controls and not by the object.
    Enter(On(*sheet, 0, 347), nullptr);
    sheet->SetActivePage(access);
    EXPECT_FALSE(access->GetInputCheck()->isChecked());
    EXPECT_FALSE(access->GetInputCheck()->isEnabled());
    sheet->accept();
    EXPECT_EQ(clock.GetNumber("Man"), 0);
    EXPECT_EQ(clock.GetNumber("Date"), 0);

    // The same when the Access page is never opened.
    clock.SetNumber("Date", 1);
    clock.SetNumber("Man", 1);
    ShowSheet(clock);
    Enter(On(*sheet, 0, 347), nullptr);
    // OK must clear "Man" from the General page's state alone, since the page that shows the
    // switch was never made active.
    sheet->accept();
    EXPECT_EQ(clock.GetNumber("Man"), 0);
}

TEST_F(TextObjectSheets, TheBarGraphsDirectionRadiosShowOnlyLeftAndRight)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    DTxFieldObject& bar = Place(kTypeTxAnaBar);
    struct Case
    {
        double stored;
        bool left, right;
    };
    // 1 is left and 2 is right; 7 matches neither radio and stands for the values that the page
    // cannot show.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{7, false, false}}) {
        bar.SetNumber("Direction", c.stored);
        ShowSheet(bar);
        EXPECT_EQ(qobject_cast<QRadioButton*>(On(*sheet, 0, 349))->isChecked(), c.left) << c.stored;
        EXPECT_EQ(qobject_cast<QRadioButton*>(On(*sheet, 0, 350))->isChecked(), c.right) << c.stored;
        // No radio picked keeps the value.
        sheet->accept();
        EXPECT_EQ(bar.GetNumber("Direction"), c.stored);
    }
    // The object still holds 7 from the last case, so a click on the right radio must replace it
    // with 2.
    ShowSheet(bar);
    Enter(On(*sheet, 0, 350), nullptr);
    sheet->accept();
    EXPECT_EQ(bar.GetNumber("Direction"), 2);
}

TEST_F(TextObjectSheets, TheJumpShowsItsBlockAndFindsTheTargetByNumberOrName)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    // `block` is the fixture's own block, number 7. Block 12 keeps no name, so the two lists
    // differ.
    block->GetNameField().SetText("PUMPS");
    DTxFieldObject& jump = Place(kTypeTxJump);
    ShowSheet(jump);
    QWidget* current = On(*sheet, 0, 223);
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(current)->text().toStdString(), "12");
    auto* numbers = qobject_cast<QComboBox*>(On(*sheet, 0, 342));
    auto* names = qobject_cast<QComboBox*>(On(*sheet, 0, 312));
    ASSERT_TRUE(numbers && names);
    // The object sets the limit; three characters are enough for numbers up to 999.
    EXPECT_EQ(numbers->lineEdit()->maxLength(), int(jump.GetBlockNoTextLimit()));
    EXPECT_EQ(numbers->lineEdit()->maxLength(), 3);
    // Every block by number, only the named ones by name.
    EXPECT_GE(numbers->findText(QStringLiteral("7")), 0);
    EXPECT_GE(numbers->findText(QStringLiteral("12")), 0);
    EXPECT_EQ(names->findText(QString()), -1);
    ASSERT_GE(names->findText(QStringLiteral("PUMPS")), 0);
    QTest::keyClicks(numbers->lineEdit(), QStringLiteral("7"));
    EXPECT_EQ(names->currentText().toStdString(), "PUMPS");
    // Moves the number away from 7 first; otherwise choosing the name could leave it unchanged and
    // the check would prove nothing.
    numbers->setEditText(QStringLiteral("12"));
    names->setCurrentIndex(names->findText(QStringLiteral("PUMPS")));
    // The signal is raised by hand, because setCurrentIndex alone does not count as a choice by
    // the user.
    names->activated(names->currentIndex());
    EXPECT_EQ(numbers->currentText().toStdString(), "7");
    sheet->accept();
    EXPECT_EQ(jump.GetNumber("BlockNo"), 7);
}

TEST_F(TextObjectSheets, TheMessageIsChosenFromTheMessageLibrariesOnly)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    // Both tables get the same name, so finding "VALVES" must lead to message library 3 and not to
    // language table 1000.
    for (std::uint32_t number : {3u, 1000u}) {
        DTextLibraryTable table(number >= DTextLibraryTable::kFirstUserLanguage);
        table.SetNumber(number);
        table.m_descr.SetText("VALVES");
        ASSERT_NE(Project().Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(table), nullptr);
    }
    DTxFieldObject& message = Place(kTypeTxLibText);
    ShowSheet(message);
    auto* numbers = qobject_cast<QComboBox*>(On(*sheet, 0, 721));
    auto* names = qobject_cast<QComboBox*>(On(*sheet, 0, 720));
    ASSERT_TRUE(numbers && names);
    EXPECT_GE(numbers->findText(QStringLiteral("3")), 0);
    EXPECT_EQ(numbers->findText(QStringLiteral("1000")), -1);
    names->setCurrentIndex(names->findText(QStringLiteral("VALVES")));
    names->activated(names->currentIndex());
    sheet->accept();
    EXPECT_EQ(message.GetNumber("No"), 3);
}

// The editor places a new object when Apply hands it over; a later OK keeps it there.
TEST_F(TextObjectSheets, WritingBackKeepsTheCellTheEditorGaveTheObject)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.type);
        DTxFieldObject& object = Place(c.type);
        ShowSheet(object);
        Enter(On(*sheet, 0, c.control), c.entered);
        // Plays the editor's part by moving the object while its sheet is open. The new cell
        // differs from the one Place chose, so a sheet that wrote back its own copy of the cell
        // would show.
        object.SetCell({40, 3});
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        EXPECT_EQ(object.GetCell(), (TxCell{40, 3}));
    }
}

// Choosing a data type for the signal applies the driver's range to the Access page's limits; the
// General page's scaling follows only where the terminal scales text numerics (not on the J50 family).
TEST_F(TextObjectSheets, ADataTypeSetsTheLimitsAndTheScalingWhereTheTerminalScales)
{
    struct Case
    {
        const char* model;
        const char* positionsAfter;
    };
    // Positions start at 3. The first model does not scale text numerics and keeps 3; on the
    // second they become 6, as many characters as "-32768" takes.
    for (const Case& c : {Case{"TARVIK5_100", "3"}, Case{"TARVIK10_200", "6"}}) {
        SCOPED_TRACE(c.model);
        ASSERT_TRUE(OpenText(c.model));
        DTxFieldObject& numeric = Place(kTypeTxAnaNumeric);
        // The address is set before the sheet opens, because the data types offered depend on the
        // signal.
        numeric.SetFieldText("IO", "D10");
        numeric.SetNumber("Positions", 3);
        ShowSheet(numeric);
        auto* access = dynamic_cast<DiaInput*>(sheet->FindPage("DiaGrAnaNumericInput"));
        ASSERT_NE(access, nullptr);
        // Opens the Access page once and leaves it, so the range has to reach limit edits that are
        // already filled.
        sheet->SetActivePage(access);
        sheet->SetActivePage(sheet->GetPage(0));
        auto* types = qobject_cast<QComboBox*>(On(*sheet, 0, 335));
        ASSERT_NE(types, nullptr);
        const int row = types->findText(QStringLiteral("16-bit signed"));
        ASSERT_GE(row, 0);
        types->setCurrentIndex(row);
        // Raised by hand like a choice by the user; setCurrentIndex alone does not emit it.
        types->activated(row);
        sheet->SetActivePage(access);
        EXPECT_EQ(access->GetMinimumEdit()->text().toStdString(), "-32768");
        EXPECT_EQ(access->GetMaximumEdit()->text().toStdString(), "32767");
        EXPECT_EQ(qobject_cast<QLineEdit*>(On(*sheet, 0, 222))->text().toStdString(), c.positionsAfter);
        EXPECT_EQ(On(*sheet, 0, 341)->isEnabled(), numeric.FindField("Gain")->IsAvailable());
        sheet.reset();
    }
}

// No shipped model lets a signal's data type be chosen; this one does.
class DataTypeTerminal : public TARVIK70_410
{
public:
    // The rest is inherited from TARVIK70_410, so a difference between the two passes of the test
    // below comes from this answer alone.
    bool SupportsIODataTypes() const override { return true; }
};

// The hidden data-type combo of the multiple choice and message pages takes part (the binder fills
// it) only where the model lets a signal's data type be chosen; it is never shown. The digital
// text's never takes part.
TEST_F(TextObjectSheets, AHiddenDataTypeComboTakesPartOnlyWhereTheModelOffersDataTypes)
{
    struct Case
    {
        const char* name;
        std::function<DBase&()> add;
        const char* pageClass;  // null: a text-block object, its General page first
        int combo;
        const char* signal;
        // Whether the combo is filled once the model offers data types; without that offer it must
        // stay empty in each row.
        bool offeredAttaches;
    };
    const auto graphic = [this](std::unique_ptr<DGrObject> made) -> DBase& {
        // The reference is taken before the move; afterwards the block owns the object and `made`
        // is empty.
        DGrObject& object = *made;
        block->AddTail(std::move(made));
        return object;
    };
    const Case cases[] = {
        {"multiple choice", [&]() -> auto& { return graphic(std::make_unique<DGrMultipleChoice>()); },
         "DiaGrMultiChoiceGeneral", 335, "D10", true},
        {"message", [&]() -> auto& { return graphic(std::make_unique<DGrLibText>()); }, "DiaGrLibTextGeneral", 335,
         "D10", true},
        {"digital text", [&]() -> auto& { return graphic(std::make_unique<DGrDigText>()); }, "DiaGrDigTextGeneral",
         335, "M0", false},
        {"text multiple choice", [&]() -> auto& { return Place(kTypeTxMultipleChoice); }, nullptr, 335, "D10", true},
        {"text message", [&]() -> auto& { return Place(kTypeTxLibText); }, nullptr, 1059, "D10", true},
        {"text digital text", [&]() -> auto& { return Place(kTypeTxDigText); }, nullptr, 335, "M0", false},
    };
    // Declared outside the loop, because the scope that makes it current refers to it and must end
    // first.
    DataTypeTerminal standIn;
    for (bool offered : {false, true}) {
        ASSERT_TRUE(OpenText("TARVIK70_410"));
        // Optional, so that only the second pass replaces the terminal, while the replacement
        // still lasts to the end of that pass.
        std::optional<ScopedCurrentTerminal> current;
        if (offered)
            current.emplace(&standIn);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (offered ? " (offered)" : ""));
            // A signal the binder takes, so that an attached combo gets the driver's data types.
            DBase& object = c.add();
            DDataField* signal = FindFieldOfKey(object, "IO");
            signal->SetText(c.signal);
            // An address the model refuses would leave the combo empty for the wrong reason.
            ASSERT_TRUE(signal->IsValid());
            if (c.pageClass)
                Show<CPropertyPageGeneral>(static_cast<DGrObject&>(object), c.pageClass);
            else
                ShowSheet(static_cast<DTxObject&>(object));
            auto* types = qobject_cast<QComboBox*>(On(*sheet, 0, c.combo));
            ASSERT_NE(types, nullptr);
            // Filled only if both hold: the model offers data types and this page lets its combo
            // take part. The digital texts thus stay empty in both passes.
            EXPECT_EQ(types->count() > 0, offered && c.offeredAttaches);
            EXPECT_FALSE(types->isVisible());
            // Attached or not, the address edit is the binder's.
            EXPECT_EQ(sheet->GetIOFieldBinder()->GetAddressEdit(), On(*sheet, 0, 338));
            sheet.reset();
        }
    }
}

// In a multi-language project the digital text's texts are edited as 16-bit library texts: Cancel
// leaves the library as it was, OK changes the texts under their numbers.
TEST_F(TextObjectSheets, InAMultiLanguageProjectTheDigitalTextsAreEditedAs16Bit)
{
    ASSERT_TRUE(OpenText("TARVIK70_410"));
    DTextLibraryTable* table = Project().FindTextTable(Project().AddTextTable(nullptr, "L0"));
    ASSERT_NE(table, nullptr);
    table->SetUniCode(true);
    ASSERT_TRUE(Project().IsMultiLanguageActive());
    DTxFieldObject& digital = Place(kTypeTxDigText);
    struct Text
    {
        int edit;
        const char* key;
        std::u16string before, after;
        // Points into `digital`, which outlives the loop; the sheet changes the text behind it.
        DMultiLangString* field = nullptr;
        std::uint32_t number = 0;
    };
    // The omega and the Cyrillic letter are in neither Windows-1252 nor code page 850, so a detour
    // through 8-bit text would alter them.
    Text texts[] = {{344, "TextOn", u"Open", u"\u03a9 auf"}, {343, "TextOff", u"Shut", u"\u0416 zu"}};
    for (Text& text : texts) {
        text.field = dynamic_cast<DMultiLangString*>(digital.FindField(text.key));
        ASSERT_NE(text.field, nullptr);
        text.field->SetWideTextEx(text.before, true);
        text.number = text.field->GetValue().GetTextNumber();
        // A number other than zero shows that the text really lies in the library.
        ASSERT_NE(text.number, 0u);
    }
    // Snapshot of the table, taken after both texts are in it, so later differences come from the
    // sheet.
    const std::unique_ptr<DBase> library = table->CreateNew();
    library->CopyFrom(*table);
    Project().SetModified(false);

    // Cancel comes first, because both passes expect to find the old texts and OK replaces them.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ShowSheet(digital);
        for (const Text& text : texts) {
            auto* edit = qobject_cast<QLineEdit*>(On(*sheet, 0, text.edit));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text().toStdU16String(), text.before);
            edit->setText(QString::fromStdU16String(text.after));
        }
        if (ok)
            sheet->accept();
        else
            sheet->reject();
        // The table may differ from the snapshot after OK only.
        EXPECT_EQ(table->IsEquivalent(*library), !ok);
        EXPECT_EQ(Project().IsModified(), ok);
        for (const Text& text : texts) {
            EXPECT_EQ(text.field->GetWideText(), ok ? text.after : text.before);
            // The texts change under their old numbers, so the fields go on pointing to the same
            // entries.
            EXPECT_EQ(text.field->GetValue().GetTextNumber(), text.number);
        }
    }
}

// "Calc..." on the analog numeric works on the Access page's limits also before that page was shown.
TEST_F(TextObjectSheets, TheCalculatorTakesAndGivesTheAccessPagesLimits)
{
    ASSERT_TRUE(OpenText("TARVIK10_200"));
    DTxFieldObject& numeric = Place(kTypeTxAnaNumeric);
    // The calculator must find these limits although the Access page has not been shown.
    numeric.SetNumber("MinValue", 0);
    numeric.SetNumber("MaxValue", 100);
    numeric.SetNumber("Gain", 1);
    ShowSheet(numeric);
    // Stays empty if the calculator never opens, and the comparison with "100" then fails.
    std::string panelHigh;
    // Queued before the click, because the click does not return until the calculator closes.
    QTimer::singleShot(0, [&] {
        auto* calc = qobject_cast<CDiaOffsetGainCalc*>(QApplication::activeModalWidget());
        if (!calc)
            return;
        panelHigh = calc->Edit(CDiaOffsetGainCalc::kPanelHigh)->text().toStdString();
        // 200 on the panel for 1000 in the controller gives a gain of 200 / 1000 = 0.2, which is
        // checked on the page and again in the stored field.
        calc->Edit(CDiaOffsetGainCalc::kPanelHigh)->setText(QStringLiteral("200"));
        calc->Edit(CDiaOffsetGainCalc::kControllerHigh)->setText(QStringLiteral("1000"));
        calc->Recalculate();
        calc->accept();
    });
    qobject_cast<QAbstractButton*>(On(*sheet, 0, 341))->click();
    EXPECT_EQ(panelHigh, "100");
    EXPECT_EQ(qobject_cast<QLineEdit*>(On(*sheet, 0, 227))->text().toStdString(), "0.2");
    auto* access = dynamic_cast<DiaInput*>(sheet->FindPage("DiaGrAnaNumericInput"));
    // The new limit was given back to a page not yet shown; opening it must show 200 and not load
    // the object's old 100.
    sheet->SetActivePage(access);
    EXPECT_EQ(access->GetMaximumEdit()->text().toStdString(), "200");
    sheet->accept();
    EXPECT_EQ(numeric.GetNumber("MaxValue"), 200);
    EXPECT_DOUBLE_EQ(numeric.GetNumber("Gain"), 0.2);
}

// A text multiple choice opens its sheet only on models whose multiple choice takes 20 choices or
// more: 30 from the J300 family on, 7 in the older families.
TEST_F(TextObjectSheets, TheTextMultipleChoiceOpensOnlyWhereItTakesTwentyChoices)
{
    // Zero covers both a terminal without this adapter and an adapter that states no capacity, as
    // dynamic_cast gives null in either case.
    const auto choices = [](const Terminal& terminal) {
        const auto* capacity =
            dynamic_cast<const TextChoiceCapacity*>(terminal.GetAdapter(AdapterKind::TxMultipleChoice));
        return capacity ? capacity->GetChoiceCount() : 0;
    };
    const std::uint32_t many = ModelWhere([&](const Terminal& t) { return choices(t) >= 20; });
    // Asks for more than zero, so a model without any multiple choice is not taken for one with
    // few choices.
    const std::uint32_t few = ModelWhere([&](const Terminal& t) { return choices(t) > 0 && choices(t) < 20; });
    ASSERT_NE(many, 0u);
    // Static, so that the factory lambda below can count without capturing anything.
    static int made = 0;
    // Swaps in a factory that only counts its calls and returns no dialog, so nothing blocks. The
    // previous one is kept and put back at the end, because the registration is shared with other
    // tests.
    const PropertySheetFactory previous = SetPropertySheetFactory(
        kTypeTxMultipleChoice, [](DBase&, int) -> std::unique_ptr<QDialog> { return ++made, nullptr; });
    for (const auto& [model, opens] : {std::pair{many, true}, std::pair{few, false}}) {
        if (!model)
            continue;  // the program builds no model of the older families
        ASSERT_TRUE(Open(model));
        // Counts afresh for each model, so the expected number is exactly one or zero.
        made = 0;
        DTxMultipleChoice choice;
        LaunchPropertySheet(choice, false);
        EXPECT_EQ(made, opens ? 1 : 0) << model;
    }
    SetPropertySheetFactory(kTypeTxMultipleChoice, previous);
}

} // namespace
