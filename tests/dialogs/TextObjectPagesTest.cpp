/*
 * Drives the property sheets of graphic text objects through their Qt controls and checks what
 * arrives in the object's fields and in the project's modified flag. A test opens a model first,
 * because the model decides which fields and choices the pages offer. It then either runs the
 * sheet modally through Launch, with a script acting from inside the event loop, or shows one page
 * through Show and works on the fixture's `sheet`, which it accepts, rejects or resets itself.
 * Controls are reached by number, stored values by field key or by member.
 */
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/DiaGrFieldPage.h"
#include "dialogs/objects/NumberNameChooser.h"
#include "model/DBlock.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrDigFill.h"
#include "model/DGrKeyBox.h"
#include "model/DGrStaticText.h"
#include "model/DGrTextKinds.h"
#include "model/DGrValueKinds.h"
#include "model/DTextLibrary.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/support/ObjectSheetFixture.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/ControlBinding.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/PropertySheetLaunchers.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Launch, On, Enter, Stored and Copy serve the table-driven test; the other tests use the
// fixture's Show and Control on a sheet that does not block.
class TextObjectPagesTest : public ObjectSheetFixture
{
protected:
    // Runs the object's sheet as the editor does, with the script acting on it once it is up.
    bool Launch(DGrObject& object, bool isNew, std::function<void(GraphicObjectSheet&)> script)
    {
        // Queued before the launch because LaunchPropertySheet does not return until the sheet
        // closes; the zero timer fires once the modal loop is running.
        QTimer::singleShot(0, [script = std::move(script)] {
            auto* shown = qobject_cast<GraphicObjectSheet*>(QApplication::activeModalWidget());
            if (!shown) {
                ADD_FAILURE() << "no sheet";
                // Some other modal window would keep the loop running for good; closing it lets
                // Launch return, so the test fails instead of hanging.
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            script(*shown);
            // A script that leaves the sheet open, for example after a failed expectation, would
            // block the launch, so the sheet is cancelled for it.
            if (shown->isVisible())
                shown->reject();
        });
        // The callers read the result as true after OK and false after Cancel.
        return LaunchPropertySheet(object, isNew);
    }

    static QWidget* On(GraphicObjectSheet& sheet, int id)
    {
        // Looks on the active page only. A missing control is reported and returned as null, which
        // Enter passes over because qobject_cast of null gives null.
        QWidget* control = FindControl(*sheet.GetActivePage(), id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Enter(QWidget* control, const char* text)
    {
        // Setting the text from code bypasses key filtering and validators, so a value such as
        // "Q##" gets as far as the sheet's own check on OK.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(QString::fromLatin1(text));
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setEditText(QString::fromLatin1(text));
    }
    static std::string Stored(DGrObject& object, const char* key, int entry = 0)
    {
        DDataField* field = FindFieldOfKey(object, key, entry);
        return field ? field->GetText() : "<none>";
    }
    static std::unique_ptr<DBase> Copy(const DGrObject& object)
    {
        // CreateNew gives an object of the same type and CopyFrom fills it, so the snapshot stays
        // as it is while the sheet works on the original.
        std::unique_ptr<DBase> copy = object.CreateNew();
        copy->CopyFrom(object);
        return copy;
    }

    // Collects the messages the sheets raise, so a test can read the caption of a refusal.
    RecordingUserInteraction user;
};

// Takes each kind of object through four launches: Cancel, a refused value where the row has one,
// OK, and OK on a new object. The order matters, since the first two must leave the object equal
// to the snapshot and the third changes it.
TEST_F(TextObjectPagesTest, EverySheetStoresOnOkKeepsAllOnCancelAndStaysOpenOnARefusal)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    // A value entered and where it is stored; a value the sheet refuses (none: the page has no such entry).
    struct Row
    {
        const char* name;
        // A function and not an object, because each row adds two: one edited as existing and one
        // opened as new.
        std::function<DGrObject&()> add;
        int control;
        const char* value;  // null: the other entry of the combo box
        const char* key;
        // Index among the fields that share the key; the multiple choice uses 7, the last of its
        // eight texts.
        int entry;
        // Zero together with a null `bad`; it is looked up only when `bad` is set.
        int badControl;
        const char* bad;
    };
    // Digital fill and key box refuse in the same control that takes the good value, so there the
    // bad text replaces it. In the other rows with a bad value the good one stays entered beside
    // it, and the refusal must store neither.
    const Row rows[] = {
        {"static text", [this]() -> DGrObject& { return Add<DGrStaticText>(); }, 296, "Tank", "Text", 0, 0, nullptr},
        {"ASCII", [this]() -> DGrObject& { return Add<DGrAscii>(); }, 222, "7", "Positions", 0, 338, "Q##"},
        {"digital text", [this]() -> DGrObject& { return Add<DGrDigText>(); }, 344, "Open", "TextOn", 0, 338, "Q##"},
        {"multiple choice", [this]() -> DGrObject& { return Add<DGrMultipleChoice>(); }, 408, "Seven", "Text", 7,
         338, "Q##"},
        {"digital fill", [this]() -> DGrObject& { return Add<DGrDigFill>(); }, 338, "M1", "IO", 0, 338, "Q##"},
        {"jump", [this]() -> DGrObject& { return Add<DGrJump>(); }, 342, "7", "BlockNo", 0, 222, "99999"},
        {"key box", [this]() -> DGrObject& { return Add<DGrKeyBox>(); }, 625, "3", "Positions", 0, 625, "99999"},
        {"message", [this]() -> DGrObject& { return Add<DGrLibText>(); }, 222, "12", "Positions", 0, 338, "Q##"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DGrObject& object = row.add();
        // The row means something only if the model offers the field it stores to.
        ASSERT_TRUE(FindFieldOfKey(object, row.key, row.entry)->IsAvailable());
        const std::unique_ptr<DBase> before = Copy(object);
        // Captured by reference in `enter`, so the later comparisons use the text that was really
        // put into the control.
        std::string entered = row.value ? row.value : "";
        const auto enter = [&](GraphicObjectSheet& sheet) {
            QWidget* control = On(sheet, row.control);
            auto* combo = qobject_cast<QComboBox*>(control);
            if (!row.value && combo) {
                ASSERT_GE(combo->count(), 1);
                entered = combo->itemText(combo->currentIndex() == 0 && combo->count() > 1 ? 1 : 0).toStdString();
                combo->setEditText(QString::fromStdString(entered));
            } else {
                Enter(control, row.value);
            }
        };

        // Cancel: the object and the project as they were.
        EXPECT_FALSE(Launch(object, false, [&](GraphicObjectSheet& sheet) {
            // An existing object's sheet opens without the mark that a new object's sheet carries
            // from the start.
            EXPECT_FALSE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
            enter(sheet);
            sheet.reject();
        }));
        EXPECT_TRUE(object.IsEquivalent(*before));
        EXPECT_FALSE(Project().IsModified());

        // A refused value: its message, the sheet still open, nothing stored.
        if (row.bad) {
            // Drops messages of earlier rows, so front() below is the first message of this
            // refusal.
            user.Clear();
            EXPECT_FALSE(Launch(object, false, [&](GraphicObjectSheet& sheet) {
                enter(sheet);
                Enter(On(sheet, row.badControl), row.bad);
                // A refused accept() returns with the sheet still up, so the script has to cancel
                // it to end the launch, which therefore reports false.
                sheet.accept();
                EXPECT_TRUE(sheet.isVisible());
                sheet.reject();
            }));
            // Stops here on an empty list, because front() needs at least one message.
            ASSERT_FALSE(user.Messages().empty());
            // The field's own message, or the framework's when the field gives none.
            const std::string& caption = user.Messages().front().caption;
            EXPECT_TRUE(caption == "Entry is not valid" || caption == "Validation error!") << caption;
            EXPECT_TRUE(object.IsEquivalent(*before));
        }

        // OK on an existing object stores the value and marks the project.
        EXPECT_TRUE(Launch(object, false, [&](GraphicObjectSheet& sheet) {
            enter(sheet);
            sheet.accept();
        }));
        EXPECT_EQ(Stored(object, row.key, row.entry), entered);
        EXPECT_TRUE(Project().IsModified());
        // The flag belongs to the whole project, so it is cleared after each storing launch;
        // otherwise the next row's Cancel check would see it still set.
        Project().SetModified(false);

        // A new object opens marked, with Apply, and OK stores as well.
        DGrObject& fresh = row.add();
        EXPECT_TRUE(Launch(fresh, true, [&](GraphicObjectSheet& sheet) {
            EXPECT_TRUE(sheet.windowTitle().endsWith(QStringLiteral(" *")));
            EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
            enter(sheet);
            sheet.accept();
        }));
        EXPECT_EQ(Stored(fresh, row.key, row.entry), entered);
        Project().SetModified(false);
    }
}

// Gives the eight text and switch pairs different contents and reads them back by index, so a pair
// bound to the wrong entry shows up.
TEST_F(TextObjectPagesTest, TheMultipleChoiceKeepsEightTextsWithTheirOwnSwitchesAndNoDataType)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    DGrMultipleChoice& choice = Add<DGrMultipleChoice>();
    auto& page = Show<DiaGrFieldPage>(choice, "DiaGrMultiChoiceGeneral");
    // No model lets a signal's data type be chosen here: the combo stays hidden, empty and unattached,
    // while the address edit still belongs to the sheet's binder.
    auto* types = Control<QComboBox>(page, 335);
    ASSERT_NE(types, nullptr);
    EXPECT_FALSE(types->isVisible());
    EXPECT_EQ(types->count(), 0);
    EXPECT_EQ(sheet->GetIOFieldBinder()->GetAddressEdit(), Control<CIOEdit>(page, 338));

    // The text edits do not have evenly spaced numbers: 343 and 344 come first, then every second
    // number from 398. The switches run evenly, 395 + 2 * i, so text 2 is edit 398 with switch
    // 399.
    const int edits[] = {343, 344, 398, 400, 402, 404, 406, 408};
    const int checks[] = {395, 397, 399, 401, 403, 405, 407, 409};
    for (int i = 0; i < 8; ++i) {
        auto* edit = Control<QLineEdit>(page, edits[i]);
        auto* check = Control<QCheckBox>(page, checks[i]);
        ASSERT_TRUE(edit && check) << i;
        EXPECT_EQ(check->text(), QStringLiteral("Operator selectable "));
        // Texts go to entries 0, 3 and 6 and switches on to 1, 3, 5 and 7. Entry 3 thus has both,
        // 0 and 6 only a text, 1, 5 and 7 only the switch, 2 and 4 neither, which covers the four
        // combinations.
        edit->setText(i % 3 == 0 ? QStringLiteral("T%1").arg(i) : QString());
        check->setChecked(i % 2 == 1);
    }
    sheet->accept();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(choice.m_texts[i].GetText(), i % 3 == 0 ? "T" + std::to_string(i) : "");
        EXPECT_EQ(choice.m_man[i].GetValue(), i % 2 == 1);
    }
}

TEST_F(TextObjectPagesTest, PositionsTakeFiveDigitsOnlyAndTextsOnlyPrintableCharacters)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    DGrAscii& ascii = Add<DGrAscii>();
    auto& page = Show<DiaGrFieldPage>(ascii, "DiaGrASCIIGeneral");
    auto* positions = Control<QLineEdit>(page, 222);
    ASSERT_NE(positions, nullptr);
    positions->clear();
    // keyClicks sends one key event per character, so the filter sees each of them. The letter and
    // the dash are dropped, the blank counts as a character, and "12 34" fills the five places, so
    // 5, 6 and 7 no longer fit.
    QTest::keyClicks(positions, QStringLiteral("1a2 3-4567"));
    EXPECT_EQ(positions->text(), QStringLiteral("12 34"));
    // Control 151 is enabled and disabled together with the edit.
    EXPECT_EQ(FindControl(page, 151)->isEnabled(), positions->isEnabled());
    sheet->reject();

    DGrStaticText& text = Add<DGrStaticText>();
    auto& general = Show<DiaGrFieldPage>(text, "DiaGrTextGeneral");
    auto* edit = Control<QLineEdit>(general, 296);
    ASSERT_NE(edit, nullptr);
    // The tab is dropped while the letters around it are kept.
    QTest::keyClicks(edit, QStringLiteral("A\tB"));
    EXPECT_EQ(edit->text(), QStringLiteral("AB"));
    // The limit comes from the object, not from a constant of the page.
    EXPECT_EQ(std::size_t(edit->maxLength()), text.GetMaxTextLength());
}

// Under "Use terminal font" the text edit holds the stored OEM text itself and typing adds OEM
// letters; without it the text is shown and taken back in ANSI.
TEST_F(TextObjectPagesTest, TextEditsFollowTheTerminalFontMode)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    for (const bool terminalFont : {true, false}) {
        SCOPED_TRACE(terminalFont);
        RecordingHost host;
        // Set before Show, because the edit is checked right afterwards for the mode it was built
        // in.
        host.oemFont = terminalFont;
        DGrStaticText& text = Add<DGrStaticText>();
        // Both passes store the same byte; only the way the edit shows it differs.
        text.GetTextField().SetText("Caf\x82");  // OEM 850 e acute
        auto& general = Show<DiaGrFieldPage>(text, "DiaGrTextGeneral");
        auto* edit = Control<QLineEdit>(general, 296);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(IsAnsiTextControl(edit), !terminalFont);
        EXPECT_EQ(edit->text(), terminalFont ? ToQt("Caf\x82") : QString::fromUtf16(u"Caf\u00e9"));
        // Puts the cursor at the end without a selection, so the typed letter is appended and does
        // not replace the text.
        edit->end(false);
        // The event carries the letter as its text, so the result does not depend on a keyboard
        // layout.
        QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(u'\u00fc')));
        QApplication::sendEvent(edit, &umlaut);
        sheet->accept();
        // Both modes end in the same bytes, since 0x81 is u umlaut in code page 850.
        EXPECT_EQ(text.GetTextField().GetText(), "Caf\x82\x81");
    }
}

// The radios of a field follow what the model offers, one by one; an unoffered field disables its group.
TEST_F(TextObjectPagesTest, RadiosAndFieldsFollowTheModel)
{
    // Counts the controls found left out. The loop goes through the models until one has at least
    // one, and checks those that offer everything on the way.
    int disabled = 0;
    for (const ModelTableRow& model : TerminalModelRegistry::GetModelTable()) {
        if (disabled > 0)
            break;
        // Passes over table entries for which no terminal can be created or no project opened.
        if (!CreateTerminal(model.id) || !Open(model.id))
            continue;
        SCOPED_TRACE(model.id);
        DGrAscii& ascii = Add<DGrAscii>();
        auto& page = Show<DiaGrFieldPage>(ascii, "DiaGrASCIIGeneral");
        // Pairs radios with field values by index: for "Adjust", radio 411 stands for 2, 412 for 3
        // and 566 for 1.
        struct Group { const char* key; int group; int radios[3]; int values[3]; };
        for (const Group& group : {Group{"Adjust", 410, {411, 412, 566}, {2, 3, 1}},
                                   Group{"Frame", 404, {196, 553, 554}, {0, 1, 2}}}) {
            auto* field = dynamic_cast<DEnumerated*>(FindFieldOfKey(ascii, group.key));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(FindControl(page, group.group)->isEnabled(), field->IsAvailable());
            for (int i = 0; i < 3; ++i) {
                // An unavailable field offers no choice at all, so its three radios are expected
                // disabled and the count grows by three.
                const bool offered = field->IsAvailable() && field->IsChoiceAvailable(std::uint32_t(group.values[i]));
                EXPECT_EQ(FindControl(page, group.radios[i])->isEnabled(), offered) << group.key << i;
                disabled += offered ? 0 : 1;
            }
        }
        struct Keyed { const char* key; int id; };
        for (const auto& [key, id] : {Keyed{"Positions", 222}, Keyed{"TextColor", 572}, Keyed{"BgColor", 570}}) {
            const bool offered = FindFieldOfKey(ascii, key)->IsAvailable();
            EXPECT_EQ(FindControl(page, id)->isEnabled(), offered) << key;
            disabled += offered ? 0 : 1;
        }
        // The sheet works on an object of the project now open, so it goes before the loop opens
        // another model.
        sheet.reset();
    }
    // Without this the test would pass even if no disabled control had ever been seen.
    EXPECT_GT(disabled, 0) << "some model leaves a choice out";
}

// The digital fill lists the patterns the model offers, sorted; a held pattern that is not listed
// (no model offers 0) selects nothing.
TEST_F(TextObjectPagesTest, TheDigitalFillListsThePatternsOfTheModel)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    // Sorted by text, "Dashed" (2) comes before "Solid" (1), so a list in the order of the values
    // would fail.
    const QStringList offered = {QStringLiteral("Dashed"), QStringLiteral("Solid")};
    struct Case { std::uint32_t held; const char* shown; };
    for (const Case& c : {Case{2, "Dashed"}, Case{1, "Solid"}, Case{0, ""}}) {
        SCOPED_TRACE(c.held);
        DGrDigFill& fill = Add<DGrDigFill>();
        // Set before Show, so the page finds the pattern when it loads the object.
        fill.m_pattern.SetValue(c.held);
        auto& page = Show<DiaGrFieldPage>(fill, "DiaGrDigFillGeneral");
        auto* patterns = Control<QComboBox>(page, 415);
        ASSERT_NE(patterns, nullptr);
        QStringList listed;
        for (int i = 0; i < patterns->count(); ++i)
            listed << patterns->itemText(i);
        EXPECT_EQ(listed, offered);
        EXPECT_EQ(patterns->currentText().toStdString(), c.shown);
        sheet.reset();
    }
}

TEST_F(TextObjectPagesTest, TheJumpChoosesItsBlockByNumberOrNameAndWidensToItsText)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    struct Named { std::uint32_t number; const char* name; };
    // Blocks 12 and 20 share a name and 30 has none, which gives one ambiguous name and one block
    // that can be found by number only.
    for (const Named& row : {Named{12, "Pumps"}, Named{20, "Pumps"}, Named{30, ""}}) {
        DBlock* made = GetBlockContainer()->CreateBlock(row.number, true);
        ASSERT_NE(made, nullptr);
        made->GetNameField().SetText(row.name);
    }
    DGrJump& jump = Add<DGrJump>();
    jump.m_positions.SetValue(10);
    auto& page = Show<DiaGrFieldPage>(jump, "DiaGrJumpGeneral");
    auto* current = Control<QLineEdit>(page, 223);
    auto* numbers = Control<QComboBox>(page, 342);
    auto* names = Control<QComboBox>(page, 312);
    auto* text = Control<QLineEdit>(page, 296);
    auto* positions = Control<QLineEdit>(page, 222);
    ASSERT_TRUE(current && numbers && names && text && positions);
    // Shows the block that holds the jump, for information only, hence disabled.
    EXPECT_EQ(current->text(), QStringLiteral("7"));
    EXPECT_FALSE(current->isEnabled());
    EXPECT_NE(numbers->findText(QStringLiteral("30")), -1);
    EXPECT_EQ(names->findText(QString()), -1);

    // At most three digits or blanks; a typed number selects its block's name.
    numbers->lineEdit()->clear();
    // The edit is cleared before each typing, because keys add to the text already there.
    QTest::keyClicks(numbers->lineEdit(), QStringLiteral("1x23"));
    EXPECT_EQ(numbers->currentText(), QStringLiteral("123"));
    numbers->lineEdit()->clear();
    QTest::keyClicks(numbers->lineEdit(), QStringLiteral("20"));
    EXPECT_EQ(names->currentText(), QStringLiteral("Pumps"));
    names->setCurrentIndex(names->findText(QStringLiteral("Pumps")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    Q_EMIT names->activated(names->currentIndex());
    EXPECT_EQ(numbers->currentText(), QStringLiteral("12")) << "the first block of the name";
    numbers->lineEdit()->clear();
    QTest::keyClicks(numbers->lineEdit(), QStringLiteral("999"));
    // A number without a block deselects the name but stays entered, and OK stores 999 below.
    EXPECT_EQ(names->currentIndex(), -1);

    // Leaving the text widens "Positions" to the text, never narrows it.
    const auto leave = [text] {
        // Sends the focus event straight to the edit, so the test does not depend on which window
        // has the focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(text, &out);
    };
    // Twelve letters against the stored 10 widen the field to 12; against 20 the same text changes
    // nothing.
    text->setText(QStringLiteral("ABCDEFGHIJKL"));
    leave();
    EXPECT_EQ(positions->text(), QStringLiteral("12"));
    positions->setText(QStringLiteral("20"));
    leave();
    EXPECT_EQ(positions->text(), QStringLiteral("20"));
    sheet->accept();
    EXPECT_EQ(jump.m_blockNo.GetValue(), 999u);
    EXPECT_EQ(jump.m_positions.GetValue(), 20u);

    // A text set without leaving its edit still widens the field when it is stored.
    auto& again = Show<DiaGrFieldPage>(jump, "DiaGrJumpGeneral");
    // Four positions against six letters, with no focus event in between: OK itself has to raise
    // the value to 6.
    Control<QLineEdit>(again, 222)->setText(QStringLiteral("4"));
    Control<QLineEdit>(again, 296)->setText(QStringLiteral("ABCDEF"));
    sheet->accept();
    EXPECT_EQ(jump.m_positions.GetValue(), 6u);
}

TEST_F(TextObjectPagesTest, TheMessagePageOffersTheMessageLibrariesOnly)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    auto* library = Project().Get<DTextLibrary>(DProject::kTextLibrary);
    struct Table { std::uint32_t number; const char* name; };
    for (const Table& row : {Table{1, "Alarms"}, Table{2, ""}, Table{1000, "English"}}) {
        // Number 1000 makes a language table, which must not appear among the messages; 1 and 2
        // are message libraries.
        DTextLibraryTable table(row.number >= DTextLibraryTable::kFirstUserLanguage);
        table.SetNumber(row.number);
        table.m_descr.SetText(row.name);
        ASSERT_NE(library->AddTable(table), nullptr);
    }
    DGrLibText& message = Add<DGrLibText>();
    // Starts on the table without a name, so the number combo has an entry for it and the name
    // combo has none.
    message.m_no.SetValue(2);
    auto& page = Show<DiaGrFieldPage>(message, "DiaGrLibTextGeneral");
    auto* numbers = Control<QComboBox>(page, 721);
    auto* names = Control<QComboBox>(page, 720);
    ASSERT_TRUE(numbers && names);
    EXPECT_EQ(numbers->count(), 2);
    EXPECT_EQ(numbers->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(numbers->itemText(1), QStringLiteral("2"));
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(names->currentIndex(), -1) << "table 2 has no name";
    names->setCurrentIndex(0);
    Q_EMIT names->activated(0);
    EXPECT_EQ(numbers->currentText(), QStringLiteral("1"));
    // Reads as a condition: if the stored adjustment is 2, radio 411 must be checked; with another
    // value the line passes.
    EXPECT_TRUE(Control<QRadioButton>(page, 411)->isChecked() || message.m_adjust.GetValue() != 2);
    sheet->accept();
    EXPECT_EQ(message.m_no.GetValue(), 1u);
}

TEST_F(TextObjectPagesTest, InAMultiLanguageProjectTextsAreEditedAs16BitAndKeepTheirNumbers)
{
    ASSERT_TRUE(Open(ModelNamed("TARVIK70_410")));
    const int index = Project().AddTextTable(nullptr, "L0");
    DTextLibraryTable* table = Project().FindTextTable(index);
    ASSERT_NE(table, nullptr);
    // The table must hold 16-bit text before the omega below can be stored in it.
    table->SetUniCode(true);
    ASSERT_TRUE(Project().IsMultiLanguageActive());
    DGrDigText& text = Add<DGrDigText>();
    text.m_textOn.SetWideTextEx(u"Open", true);
    // The field refers to its library text by this number; zero would mean that it has none there.
    const std::uint32_t number = text.m_textOn.GetValue().GetTextNumber();
    ASSERT_NE(number, 0u);
    // Setting up the table and text may mark the project, so the flag is cleared before Cancel is
    // judged.
    Project().SetModified(false);

    auto& page = Show<DiaGrFieldPage>(text, "DiaGrDigTextGeneral");
    auto* on = Control<QLineEdit>(page, 344);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->text(), QStringLiteral("Open"));
    // Capital omega exists in neither Windows-1252 nor code page 850, so a step through 8-bit text
    // would lose it.
    on->setText(QString::fromStdU16String(u"\u03a9 auf"));
    sheet->reject();
    EXPECT_EQ(text.m_textOn.GetWideText(), u"Open") << "Cancel leaves the library text";
    EXPECT_FALSE(Project().IsModified());

    auto& again = Show<DiaGrFieldPage>(text, "DiaGrDigTextGeneral");
    Control<QLineEdit>(again, 344)->setText(QString::fromStdU16String(u"\u03a9 auf"));
    sheet->accept();
    EXPECT_EQ(text.m_textOn.GetWideText(), u"\u03a9 auf");
    // OK changes the text in place; a new number would cut the field off from the entry it had.
    EXPECT_EQ(text.m_textOn.GetValue().GetTextNumber(), number);
    EXPECT_TRUE(Project().IsModified());
}

} // namespace
