/*
 * Drives the property pages of a touch key through their real widgets and compares what the user
 * sees with what the key stores. A test opens a project for a suitable terminal model, adds a key,
 * shows a sheet on one page, operates its controls and then reads either the sheet's working copy
 * or the key itself. The working copy follows edits while the sheet is open; the key changes when
 * OK is accepted. The tests share the fixture's sheet and a recorder of user messages, so a sheet
 * is accepted or rejected before the next step relies on its outcome. Modal dialogs are answered
 * by timers queued before the click that opens them.
 */
#include "adapters/graphics/TOGrTouchKey.h"
#include "core/DEnumerated.h"
#include "core/Validation.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaGrTouchKeyGeneral.h"
#include "dialogs/objects/DiaGrTouchKeySymbol.h"
#include "dialogs/objects/DiaGrTouchKeyText.h"
#include "dialogs/objects/MacroEditing.h"
#include "dialogs/objects/ObjectFields.h"
#include "model/DBlock.h"
#include "model/DGrTouchKey.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DTextLibrary.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/AdapterCreators.h"
#include "terminals/AdapterKind.h"
#include "terminals/TARVIK41_420.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Control ids as the page builder assigns them; Control and FindControl look widgets up by these
// numbers, so they must match the ids on the General page. Ids used in one place only are written
// out in the tests.
constexpr int kIORadio = 1026;
constexpr int kAddress = 338;
constexpr int kJumpRadio = 1027;
constexpr int kOtherRadio = 1031;
constexpr int kMacroRadio = 1043;
constexpr int kEvents = 565;
constexpr int kValueLabel = 336;
constexpr int kValueEdit = 531;
constexpr int kBlockNumbers = 564;
constexpr int kBlockNames = 1005;
constexpr int kFunctions = 700;
constexpr int kMacros = 701;
constexpr int kEditMacros = 222;
constexpr int kOffsetEdit = 226;
constexpr int kCalc = 341;

// The first model whose touch key is of the family.
std::uint32_t TouchModel(const char* family)
{
    return ModelWhere([family](const Terminal& terminal) {
        // The name may be null for a terminal, and building a std::string from null is undefined,
        // so the pointer is tested before the comparison.
        const char* variant = terminal.GetAdapterVariantName(AdapterKind::GrTouchKey);
        return variant && std::string(variant) == family;
    });
}

// A touch key that offers no action of its own: no I/O, jump or macro, no function, and a "Type"
// the terminal does not show.
class TouchKeyWithoutActions final : public TOGrTouchKey
{
public:
    // The base constructor runs before members of this class exist; kVariant can be passed to it
    // because it is a static constexpr member.
    explicit TouchKeyWithoutActions(Terminal& owner) : TOGrTouchKey(owner, kVariant) {}
    using TOGrTouchKey::ValidateField;
    // Overriding one overload would hide the inherited ones, hence the using declaration above.
    // "Type" is rejected whatever its value, which is how the page learns that no action is on
    // offer; other fields get the base verdict.
    int ValidateField(const DDataField& field) const override
    {
        return field.GetKeyView() == "Type" ? kErrNotValid : TOGrTouchKey::ValidateField(field);
    }
    // "Type" is reported unused before the base is asked, so the field counts as neither valid nor
    // shown.
    bool IsFieldUsed(const DDataField& field) override
    {
        return field.GetKeyView() != "Type" && TOGrTouchKey::IsFieldUsed(field);
    }

private:
    static constexpr TouchKeyVariant kVariant{TouchKeyGeneration::J910_620, 15};
};

// Behaves as its base terminal except for the name of its touch key adapter. That name must equal
// the one registered in the adapter creator table by the test that installs this terminal,
// otherwise the creator is not found.
class ModelWithoutKeyActions final : public TARVIK41_420
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrTouchKey ? "TestTouchKeyWithoutActions" : TARVIK41_420::GetAdapterVariant(kind);
    }
};

// Adds to the sheet fixture the helpers that build keys, macros and blocks and that operate combo
// boxes the way a user would.
class TouchKeyPagesTest : public ObjectSheetFixture
{
protected:
    // A model whose keys have texts, symbols, macros and the analog events.
    bool OpenFullModel() { return Open(TouchModel("TOGrTouchKey_J910_620")); }

    // The type is set before a sheet is opened, because the page picks its checked radio from it
    // when it loads.
    DGrTouchKey& AddKey(std::uint32_t type = DGrTouchKey::kTypeIO)
    {
        DGrTouchKey& key = Add<DGrTouchKey>();
        key.GetTypeField().SetValue(type);
        return key;
    }

    // Opens a fresh sheet for the key on its General page and leaves it in the fixture's sheet
    // member, so a later sheet->accept() or reject() refers to this one. The returned page belongs
    // to that sheet and must not be used after the next Show.
    DiaGrTouchKeyGeneral& General(DGrTouchKey& key) { return Show<DiaGrTouchKeyGeneral>(key, "DiaGrTouchKeyGeneral"); }

    // The container takes a copy, so the local macro may go out of scope. ASSERT macros return
    // from the enclosing function, which is why this helper and the ones below that use them
    // return void; a failure ends the helper, not the test.
    static void AddMacro(const char* name, std::uint32_t number)
    {
        DMacroEventContainer macro;
        macro.m_name.SetText(name);
        macro.m_no.SetValue(number);
        ASSERT_NE(GetMacrosContainer()->AppendMacroCopy(macro), nullptr);
    }

    static void NameBlock(std::uint32_t number, const char* name)
    {
        // An existing block is reused, so naming a number twice renames the block instead of
        // making a second one.
        DBlock* made = GetBlockContainer()->FindBlock(number);
        if (!made)
            made = GetBlockContainer()->CreateBlock(number, true);
        ASSERT_NE(made, nullptr) << number;
        made->GetNameField().SetText(name);
    }

    // Chooses an entry of a combo box as the user does.
    static void Choose(QWidget& page, int id, const char* text)
    {
        auto* combo = Control<QComboBox>(page, id);
        ASSERT_NE(combo, nullptr) << id;
        // findText returns -1 for a missing entry; the check below stops there, since
        // setCurrentIndex(-1) would silently clear the selection.
        const int index = combo->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to reach handlers connected to it.
        Q_EMIT combo->activated(index);
    }

    static void TypeBlockNumber(QWidget& page, const char* text)
    {
        auto* numbers = Control<QComboBox>(page, kBlockNumbers);
        // clear() emits textChanged but not textEdited, so emptying the edit here does not count
        // as user input. Key clicks do emit textEdited, once per character: "12" passes through
        // "1" before it is complete. An empty text has no keys to click, so that branch emits the
        // signal itself.
        numbers->lineEdit()->clear();
        numbers->lineEdit()->setFocus();
        if (*text)
            QTest::keyClicks(numbers->lineEdit(), QString::fromLatin1(text));
        else
            Q_EMIT numbers->lineEdit()->textEdited(QString());
    }

    // The sheet's working copy of the key.
    DGrTouchKey& Copy() const { return dynamic_cast<DGrTouchKey&>(sheet->GetWorkingCopy()); }

    // Works for any widget type, as it needs no cast. The id must exist on the page, because the
    // result of the lookup is used unchecked.
    static bool Enabled(QWidget& page, int id) { return FindControl(page, id)->isEnabled(); }
    static QString Text(QWidget& page, int id) { return Control<QComboBox>(page, id)->currentText(); }

    // The latest message, or an empty string if none was recorded, so it can be streamed into a
    // failed assertion without a check.
    std::string Told() const { return m_user.Messages().empty() ? std::string() : m_user.Messages().back().text; }

    // Messages pile up over a whole test; a step that expects a new one has to compare counts, not
    // just look for a message.
    RecordingUserInteraction m_user;
};

// Walks one key through four sheets in turn. The jump to block 7 stored by the first is the
// baseline that the three later ones must leave untouched.
TEST_F(TouchKeyPagesTest, TheSheetStoresOnOkKeepsAllOnCancelAndRefusesAMacroKeyWithoutMacro)
{
    ASSERT_TRUE(OpenFullModel());
    DGrTouchKey& key = AddKey();

    // A new key opens on its I/O action with the first event.
    sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrTouchKey), key);
    // The sheet is built by hand here instead of through General, because it has to be marked as
    // editing a new object before it is shown.
    sheet->SetNewObject(true);
    sheet->show();
    QWidget* page = sheet->GetActivePage();
    ASSERT_NE(dynamic_cast<DiaGrTouchKeyGeneral*>(page), nullptr);
    EXPECT_TRUE(Control<QRadioButton>(*page, kIORadio)->isChecked());
    EXPECT_EQ(Text(*page, kEvents).toStdString(), "Momentary");
    // Block numbers belong to the jump action, so the combo is closed while the I/O radio is
    // checked.
    EXPECT_FALSE(Enabled(*page, kBlockNumbers));
    EXPECT_TRUE(Control<QRadioButton>(*page, 1009)->isChecked()) << "a rectangular face";
    EXPECT_TRUE(sheet->FindPage("DiaGrTouchKeyText") && sheet->FindPage("DiaFont"));

    // Jump to block 7, OK: the key and the project are changed.
    Control<QRadioButton>(*page, kJumpRadio)->click();
    TypeBlockNumber(*page, "7");
    sheet->accept();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(key.GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    EXPECT_EQ(key.GetBlockNoField().GetValue(), 7u);
    EXPECT_TRUE(Project().IsModified());

    // An existing key: Cancel leaves key and project as they were.
    Project().SetModified(false);
    page = &General(key);
    EXPECT_TRUE(Control<QRadioButton>(*page, kJumpRadio)->isChecked());
    EXPECT_EQ(Text(*page, kBlockNumbers).toStdString(), "7");
    Control<QRadioButton>(*page, kOtherRadio)->click();
    sheet->reject();
    EXPECT_EQ(key.GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    EXPECT_FALSE(Project().IsModified());

    // The macro action without a macro to run: OK tells why and the sheet stays open.
    page = &General(key);
    Control<QRadioButton>(*page, kMacroRadio)->click();
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    // No macro was chosen, so the name between the quotes is empty. The text is compared in full,
    // which ties the test to the exact wording.
    EXPECT_EQ(Told(), "The macro \"\" does not exist in this project.");
    EXPECT_EQ(key.GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    EXPECT_FALSE(Project().IsModified());
    sheet->reject();

    // A signal the driver refuses keeps the sheet open on its address.
    page = &General(key);
    Control<QRadioButton>(*page, kIORadio)->click();
    auto* address = Control<QLineEdit>(*page, kAddress);
    address->setText(QStringLiteral("Q##"));
    // The refused macro has already left a message, so the count is taken just before OK and must
    // grow; testing for a non-empty list would pass without a new message.
    const std::size_t told = m_user.Messages().size();
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_GT(m_user.Messages().size(), told);
    EXPECT_EQ(key.GetTypeField().GetValue(), DGrTouchKey::kTypeBlockJump);
    sheet->reject();
}

// Uses one page throughout, so each choice also has to undo the state left by the previous one.
TEST_F(TouchKeyPagesTest, TheEventNamesTheValueAndOpensTheScaling)
{
    ASSERT_TRUE(OpenFullModel());
    DGrTouchKey& key = AddKey();
    DiaGrTouchKeyGeneral& page = General(key);
    struct Case
    {
        const char* event;
        const char* label;
        bool value;
        bool scaling;
    };
    // The order matters: "Input Analog" follows an event with a value and must close the value
    // edit, and "Momentary" follows it and must close the offset edit and the calculator button
    // again.
    const Case cases[] = {
        {"Grouped", "Group No.", true, false},     {"Set Analog", "Value", true, false},
        {"Inc Analog", "Value", true, false},      {"Dec Analog", "Value", true, false},
        {"Input Analog", "", false, true},         {"Momentary", "", false, false},
        {"Toggle", "", false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.event);
        Choose(page, kEvents, row.event);
        EXPECT_EQ(Control<QLabel>(page, kValueLabel)->text().toStdString(), row.label);
        EXPECT_EQ(Enabled(page, kValueEdit), row.value);
        EXPECT_EQ(Enabled(page, kOffsetEdit), row.scaling);
        EXPECT_EQ(Enabled(page, kCalc), row.scaling);
    }
    // "Set" and "On" share a text: the list shows it once.
    auto* events = Control<QComboBox>(page, kEvents);
    // Each comparison adds 0 or 1, so the sum is the number of entries that read exactly "Set"; a
    // second event with the same text would make it 2.
    int sets = 0;
    for (int i = 0; i < events->count(); ++i)
        sets += events->itemText(i) == QStringLiteral("Set");
    EXPECT_EQ(sets, 1);

    // The calculator fills the scaling of "Input Analog", which leaving the page stores.
    Choose(page, kEvents, "Input Analog");
    // The click below blocks in the calculator's modal loop until that dialog closes. The timer is
    // therefore queued first and fires inside that loop, where the calculator is the active modal
    // window.
    QTimer::singleShot(0, [] {
        auto* calculator = qobject_cast<CDiaOffsetGainCalc*>(QApplication::activeModalWidget());
        if (!calculator)
            return;
        using C = CDiaOffsetGainCalc;
        for (const auto& [id, text] : {std::pair{C::kPanelLow, "-50"}, {C::kPanelHigh, "50"},
                                       {C::kControllerLow, "0"}, {C::kControllerHigh, "1000"}}) {
            // Key clicks insert into what the edit already holds, so any preset value is removed
            // first.
            calculator->Edit(id)->clear();
            QTest::keyClicks(calculator->Edit(id), QString::fromLatin1(text));
        }
        calculator->accept();
    });
    Control<QPushButton>(page, kCalc)->click();
    // Leaving the page writes its controls into the working copy, which is why Copy() is read
    // below and not the key, which waits for OK.
    ASSERT_TRUE(page.OnKillActive());
    // The panel range -50 to 50 spans 100 and the controller range 0 to 1000 spans 1000, so the
    // gain is 100 / 1000 = 0.1. Controller value 0 stands for panel value -50, which is the
    // offset.
    EXPECT_EQ(Copy().GetOffsetField().GetValue(), -50.0);
    EXPECT_EQ(Copy().GetGainField().GetValue(), 0.1);

    // A group number is stored as an unsigned number, with the event chosen.
    Choose(page, kEvents, "Grouped");
    QLineEdit* value = Control<QLineEdit>(page, kValueEdit);
    // The leading zeros show that the text goes through a number: "0012" comes back as "12".
    value->setText(QStringLiteral("0012"));
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(Copy().GetIOEventField().GetValue(), DGrTouchKey::kEventGrouped);
    EXPECT_EQ(Copy().GetEventValueField().GetText(), "12");

    // Off the I/O action the event list is closed and shows the first event again.
    Control<QRadioButton>(page, kOtherRadio)->click();
    // "Grouped" was the last event chosen, so the list has to be reset, not merely disabled.
    EXPECT_FALSE(Enabled(page, kEvents));
    EXPECT_EQ(Text(page, kEvents).toStdString(), "Momentary");
}

// The number and name combos describe one block, and a change in either has to update the other
// and the working copy at once, without leaving the page.
TEST_F(TouchKeyPagesTest, TheBlockCombosKeepInStep)
{
    ASSERT_TRUE(OpenFullModel());
    // Two blocks share a name on purpose, and 12 is created before 13, which makes the name
    // ambiguous but the expected choice certain.
    NameBlock(12, "Pumps");
    NameBlock(13, "Pumps");
    NameBlock(7, "Alarms");
    DGrTouchKey& key = AddKey(DGrTouchKey::kTypeBlockJump);
    DiaGrTouchKeyGeneral& page = General(key);
    struct Case
    {
        const char* typed;
        const char* name;  // null: no name selected
        std::uint32_t stored;
    };
    // 999 names no block yet is stored as typed, with no name selected; an emptied edit stores 0.
    // The row after "Pumps" and "Alarms" also shows that an old name does not linger.
    const Case cases[] = {{"12", "Pumps", 12}, {"7", "Alarms", 7}, {"999", nullptr, 999}, {"", nullptr, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        TypeBlockNumber(page, row.typed);
        auto* names = Control<QComboBox>(page, kBlockNames);
        if (row.name)
            EXPECT_EQ(names->currentText().toStdString(), row.name);
        else
            EXPECT_EQ(names->currentIndex(), -1);
        EXPECT_EQ(Copy().GetBlockNoField().GetValue(), row.stored);
    }
    // Of two blocks of one name the first in the project's order is taken.
    Choose(page, kBlockNames, "Pumps");
    // The last row left the number empty and 0 stored, so 12 can only come from the name just
    // chosen.
    EXPECT_EQ(Text(page, kBlockNumbers).toStdString(), "12");
    EXPECT_EQ(Copy().GetBlockNoField().GetValue(), 12u);
    // Choosing a number from the list selects its name.
    Choose(page, kBlockNumbers, "7");
    EXPECT_EQ(Text(page, kBlockNames).toStdString(), "Alarms");
    EXPECT_EQ(Copy().GetBlockNoField().GetValue(), 7u);
}

// Runs each action to OK on a fresh key whose other fields hold distinct values, so a page that
// writes a field of an action not chosen is caught.
TEST_F(TouchKeyPagesTest, EachActionStoresOnlyItsOwnFields)
{
    ASSERT_TRUE(OpenFullModel());
    NameBlock(12, "Pumps");
    AddMacro("START", 4);
    AddMacro("ALARM", 9);
    struct Case
    {
        const char* name;
        int radio;
        void (*choose)(QWidget& page);
        std::uint32_t type;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case; a
    // capture would no longer compile.
    const Case cases[] = {
        {"jump", kJumpRadio, [](QWidget& page) { TypeBlockNumber(page, "12"); }, DGrTouchKey::kTypeBlockJump},
        {"function", kOtherRadio, [](QWidget& page) { Choose(page, kFunctions, "Show alarm list"); },
         DGrTouchKey::kTypeAlarmList},
        {"macro", kMacroRadio, [](QWidget& page) { Choose(page, kMacros, "START"); }, DGrTouchKey::kTypeMacro},
        {"I/O", kIORadio,
         [](QWidget& page) {
             auto* address = Control<QLineEdit>(page, kAddress);
             address->setFocus();
             QTest::keyClicks(address, QStringLiteral("M10"));
             Choose(page, kEvents, "Toggle");
         },
         DGrTouchKey::kTypeIO},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A key whose every action has its own values.
        DGrTouchKey& key = AddKey(row.type == DGrTouchKey::kTypeIO ? DGrTouchKey::kTypeMain : DGrTouchKey::kTypeIO);
        // The key starts with a type other than the row's, I/O for most rows and the main type for
        // the I/O row, so clicking the radio is a real change. The values below differ from what
        // any row enters.
        key.GetIOEventField().SetValue(DGrTouchKey::kEventGrouped);
        key.GetEventValueField().SetText("5");
        key.GetBlockNoField().SetValue(7);
        key.GetValueField().SetValue(9);
        QWidget& page = General(key);
        Control<QRadioButton>(page, row.radio)->click();
        row.choose(page);
        sheet->accept();
        ASSERT_FALSE(sheet->isVisible()) << Told();
        EXPECT_EQ(key.GetTypeField().GetValue(), row.type);
        const bool io = row.type == DGrTouchKey::kTypeIO;
        // "Toggle" is stored as 2. In the other rows the event list shows its first entry while
        // closed, yet the grouped event must survive OK.
        EXPECT_EQ(key.GetIOEventField().GetValue(), io ? 2u : DGrTouchKey::kEventGrouped);
        // The value stays "5" in the I/O row too, although "Toggle" takes no value and its edit is
        // closed.
        EXPECT_EQ(key.GetEventValueField().GetText(), "5");
        if (io) {
            EXPECT_EQ(key.GetIOField().GetText(), "M10");
        }
        // Only the jump row turns 7 into 12.
        EXPECT_EQ(key.GetBlockNoField().GetValue(), row.type == DGrTouchKey::kTypeBlockJump ? 12u : 7u);
        // A macro key keeps the macro's number in its value field: choosing START turns 9 into 4.
        // The other rows leave 9 alone.
        EXPECT_EQ(key.GetValueField().GetValue(), row.type == DGrTouchKey::kTypeMacro ? 4u : 9u);
    }
}

TEST_F(TouchKeyPagesTest, AMacroKeyOnATerminalWithoutMacrosStaysShown)
{
    ASSERT_TRUE(Open(TouchModel("TOGrTouchKey_J910_500")));
    // Installs an opener that shows nothing and keeps the previous one. The opener outlives this
    // test, so it is put back at the end for the tests that follow.
    const MacroEditorOpener before = SetMacroEditorOpener([](QWidget*) { return false; });
    DGrTouchKey& key = AddKey(DGrTouchKey::kTypeMacro);
    QWidget& page = General(key);
    // The radio shows the stored type though it is closed on this terminal, while the macro list
    // and its edit button stay open, so the key's macro can still be seen and changed.
    EXPECT_TRUE(Control<QRadioButton>(page, kMacroRadio)->isChecked());
    EXPECT_FALSE(Enabled(page, kMacroRadio));
    EXPECT_TRUE(Enabled(page, kMacros));
    EXPECT_TRUE(Enabled(page, kEditMacros));
    // The older terminal has no analog events and no macro among its functions.
    EXPECT_EQ(Control<QComboBox>(page, kEvents)->findText(QStringLiteral("Set Analog")), -1);
    EXPECT_EQ(Control<QComboBox>(page, kFunctions)->findText(QStringLiteral("Run macro")), -1);
    EXPECT_FALSE(sheet->FindPage("DiaGrTouchKeyText")) << "no texts on this terminal";
    sheet->reject();
    SetMacroEditorOpener(before);
}

TEST_F(TouchKeyPagesTest, TheTextPageBindsLinesAlignmentAndPlacement)
{
    ASSERT_TRUE(OpenFullModel());
    DGrTouchKey& key = AddKey(DGrTouchKey::kTypeMain);
    struct Case
    {
        std::uint32_t adjust;
        int adjustRadio;
        std::uint32_t position;
        int placementRadio;  // 0: none checked
    };
    // Placements 1 to 9 have a radio each. 10 is the symbol page's Stretch and has none here, so
    // that row expects nothing checked and OK must still keep 10.
    const Case cases[] = {{1, 566, 1, 1575}, {2, 411, 5, 1580}, {3, 412, 9, 1584}, {3, 412, 10, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.position);
        // The lookup returns a general field pointer; the cast is unchecked and relies on "Adjust"
        // being an enumerated field.
        static_cast<DEnumerated*>(FindFieldOfKey(key, "Adjust"))->SetValue(row.adjust);
        key.GetTextPositionField().SetValue(row.position);
        auto& page = Show<DiaGrTouchKeyText>(key, "DiaGrTouchKeyText");
        EXPECT_TRUE(Control<QRadioButton>(page, row.adjustRadio)->isChecked());
        // The ids follow the placements but skip 1578: 1575 to 1577 are placements 1 to 3, and
        // 1579 to 1584 are 4 to 9. So 1580 is placement 5.
        for (int id : {1575, 1576, 1577, 1579, 1580, 1581, 1582, 1583, 1584})
            EXPECT_EQ(Control<QRadioButton>(page, id)->isChecked(), id == row.placementRadio) << id;
        EXPECT_EQ(FindControl(page, 1578), nullptr) << "no Stretch radio on the Text page";
        sheet->accept();
        ASSERT_FALSE(sheet->isVisible()) << Told();
        EXPECT_EQ(key.GetTextPositionField().GetValue(), row.position) << "OK keeps the placement";
    }

    // Lines take at most 40 printable characters.
    auto& page = Show<DiaGrTouchKeyText>(key, "DiaGrTouchKeyText");
    QLineEdit* line = Control<QLineEdit>(page, 398);
    line->setFocus();
    // Typing 45 characters obeys the edit's length limit key by key; the last five are dropped and
    // the first 40 remain.
    QTest::keyClicks(line, QString(45, QLatin1Char('x')));
    EXPECT_EQ(line->text().size(), 40);
    Control<QRadioButton>(page, 1577)->click();
    Control<QRadioButton>(page, 411)->click();
    sheet->accept();
    ASSERT_FALSE(sheet->isVisible()) << Told();
    EXPECT_EQ(key.GetTextField(2).GetText(), std::string(40, 'x'));
    EXPECT_EQ(key.GetTextPositionField().GetValue(), 3u);
    EXPECT_EQ(FindFieldOfKey(key, "Adjust")->GetText(), "Left");
}

// The stored name is in the OEM character set and the edit shows it converted, so every way from
// edit to field has to convert back to the same bytes.
TEST_F(TouchKeyPagesTest, TheSymbolPageFindsSymbolsByTheirShownNameAndKeepsTheStoredName)
{
    ASSERT_TRUE(OpenFullModel());
    // A library symbol whose name has a letter beyond ASCII (OEM 0x8E, ANSI 0xC4).
    const std::string name = "PUMP\x8e";
    std::unique_ptr<DSymbol> symbol = GetSymbolContainer()->CreateSymbol();
    // The symbol needs a bitmap of some size, because the preview label is later expected to hold
    // a picture.
    ASSERT_NE(symbol->CreateBlankBitmap(8, 8), 0);
    symbol->m_name.SetText(name);
    // The container keeps its own copy; the local symbol is only a template.
    ASSERT_NE(GetSymbolContainer()->AddSymbolCopy(*symbol), nullptr);
    DGrTouchKey& key = AddKey(DGrTouchKey::kTypeMain);
    key.GetSymbolField().SetText(name);
    key.GetSymbolPositionField().SetValue(10);

    auto& page = Show<DiaGrTouchKeySymbol>(key, "DiaGrTouchKeySymbol");
    QLineEdit* edit = Control<QLineEdit>(page, 423);
    EXPECT_EQ(edit->text(), QStringLiteral("PUMP\u00c4"));
    EXPECT_TRUE(Control<QRadioButton>(page, 1578)->isChecked()) << "Stretch is placement 10";
    // One conversion too many or too few would change the last letter on each round. Repeating
    // refresh and store shows that the name is stable, not just right the first time.
    for (int redraw = 0; redraw < 3; ++redraw) {
        page.RefreshSymbol();
        page.StoreSymbol();
    }
    EXPECT_EQ(page.GetSymbolName(), name);
    EXPECT_EQ(Copy().GetSymbolField().GetText(), name);
    ASSERT_NE(Control<QLabel>(page, 514), nullptr);
    EXPECT_FALSE(Control<QLabel>(page, 514)->pixmap().isNull());

    struct Case
    {
        const QString typed;
        const char* stored;
    };
    const Case cases[] = {{QStringLiteral("PUMP\u00c4"), "PUMP\x8e"}, {QStringLiteral("NOSUCH"), ""}, {QString(), ""}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed.toStdString());
        // setText does not count as typing, so StoreSymbol is called directly to take over the
        // text.
        edit->setText(row.typed);
        page.StoreSymbol();
        EXPECT_EQ(Copy().GetSymbolField().GetText(), row.stored);
        // An empty stored name must go with an empty edit: "NOSUCH" clears both, while the known
        // name stays visible.
        EXPECT_EQ(edit->text().isEmpty(), !*row.stored) << "a text that names no symbol empties the edit";
    }

    // "Select" takes the chosen symbol and marks the page changed.
    QTimer::singleShot(0, [] {
        // Runs inside the modal loop started by the click on "Select" and accepts the dialog with
        // its current choice. That choice comes from the edit, which the last row emptied and
        // which is therefore filled again before the click.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    edit->setText(QStringLiteral("PUMP\u00c4"));
    Control<QPushButton>(page, 758)->click();
    EXPECT_EQ(page.GetSymbolName(), name);
    EXPECT_TRUE(page.IsModified());
    Control<QRadioButton>(page, 1580)->click();
    sheet->accept();
    ASSERT_FALSE(sheet->isVisible()) << Told();
    EXPECT_EQ(key.GetSymbolField().GetText(), name);
    // Radio 1580 is placement 5 on this page as on the text page, replacing the Stretch the key
    // started with.
    EXPECT_EQ(key.GetSymbolPositionField().GetValue(), 5u);
}

TEST_F(TouchKeyPagesTest, InAMultiLanguageProjectTheLinesAreEditedAs16BitTexts)
{
    ASSERT_TRUE(OpenFullModel());
    // The table has to be marked as Unicode before the project counts as multi-language, which is
    // asserted before a key is made, since the text page depends on it.
    DTextLibraryTable* table = Project().FindTextTable(Project().AddTextTable(nullptr, "L0"));
    ASSERT_NE(table, nullptr);
    table->SetUniCode(true);
    ASSERT_TRUE(Project().IsMultiLanguageActive());
    DGrTouchKey& key = AddKey(DGrTouchKey::kTypeMain);
    key.GetTextField(1).SetWideTextEx(u"Start", true);

    auto& page = Show<DiaGrTouchKeyText>(key, "DiaGrTouchKeyText");
    QLineEdit* line = Control<QLineEdit>(page, 344);
    EXPECT_EQ(line->text(), QStringLiteral("Start"));
    // The Greek capital omega lies outside Latin-1, so it would be lost if the line were narrowed
    // to that set on its way to the key.
    line->setText(QString::fromStdU16String(u"\u03a9 Pumpe"));
    sheet->accept();
    ASSERT_FALSE(sheet->isVisible()) << Told();
    EXPECT_EQ(key.GetTextField(1).GetWideText(), u"\u03a9 Pumpe");
}

TEST_F(TouchKeyPagesTest, WithoutAnyActionEveryRadioIsClosedAndLeavingKeepsTheType)
{
    // Static storage keeps the rows alive after the test has ended. The name must match the one
    // ModelWithoutKeyActions returns.
    static const AdapterCreatorRow kRows[] = {
        {"TestTouchKeyWithoutActions", &CreateAdapter<TouchKeyWithoutActions>}};
    AddAdapterCreators(AdapterCreators(), kRows);
    ASSERT_TRUE(Open(ModelNamed("TARVIK41_420")));
    // The project is opened with the ordinary model and then given the special terminal. The
    // creator is registered beforehand, so the adapter's name can be resolved once a key asks for
    // it.
    Project().SetTerminal(std::make_unique<ModelWithoutKeyActions>(), true);
    DGrTouchKey& key = AddKey(DGrTouchKey::kTypeMain);
    auto& page = General(key);
    for (int id : {kIORadio, kJumpRadio, kOtherRadio, kMacroRadio})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_EQ(Control<QComboBox>(page, kFunctions)->count(), 0);
    // With no action to choose, leaving the page still succeeds and must not replace the key's
    // type with a default such as I/O.
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(Copy().GetTypeField().GetValue(), DGrTouchKey::kTypeMain);
}

} // namespace
