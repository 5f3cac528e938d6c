/*
 * Opens the settings dialogs on a live project, works their controls as a user would and checks
 * what reaches the project's fields. The fixture makes a project current before a test runs, since
 * the dialogs' Create functions mostly take no project and the tests reach the same data through
 * accessors such as GetProjectSetup. Two tests run one table of dialog makers over three models
 * and look at the project's text form or at the enabled state of bound controls. The others aim at
 * single dialogs: they find controls by id, close with accept or reject and read the fields back.
 * Messages land in a recording object that also supplies queued answers, so questions can be
 * tested without a person.
 */
#include "dialogs/setup/CDiaDocumentHeader.h"
#include "dialogs/setup/CDiaPassword.h"
#include "dialogs/setup/CDiaSetupAlarm.h"
#include "dialogs/setup/CDiaSetupClock.h"
#include "dialogs/setup/CDiaSetupCountry.h"
#include "dialogs/setup/SettingsDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/setup/SignalDialogs.h"
#include "dialogs/setup/TerminalOptionsDialogs.h"
#include "dialogs/setup/TransparentModeDialogs.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DCommPort.h"
#include "model/DDocHeader.h"
#include "model/DPassword.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupUI.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ900_100.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/TestSettings.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using DialogMaker = std::function<std::unique_ptr<CDiaGeneral>()>;

// One line of the table that the two model-wide tests walk through. It holds a maker and not a
// dialog, because a dialog has to be made after the model is chosen and again for each opening.
struct DialogRow
{
    // Goes into the failure messages, as the loops would otherwise not tell which dialog failed.
    const char* name;
    DialogMaker make;
    bool okKeepsText = true;  // OK without a change leaves the text form as it was
};

// Brings Create functions with different return types to the one type the table stores. It fits
// only functions without arguments; dialogs that need some get a lambda in the table.
template <class Dialog>
DialogMaker Made(std::unique_ptr<Dialog> (*create)())
{
    // The released pointer goes straight into a new unique_ptr of the base class, so ownership
    // passes without a gap. The dialog is later deleted through CDiaGeneral.
    return [create] { return std::unique_ptr<CDiaGeneral>(create().release()); };
}

// Every settings dialog as the program makes it for the current project.
std::vector<DialogRow> AllDialogs()
{
    // The makers look at no project while the table is built, so building it has no effect on the
    // dialogs; the project counts when make is called.
    return {
        {"clock", Made(&CDiaSetupClock::Create)},
        {"country", Made(&CDiaSetupCountry::Create)},
        {"password", Made(&CDiaPassword::Create)},
        {"system signals", Made(&CDiaSetupSystemSignals::Create)},
        {"index registers", Made(&CDiaSetupIndex::Create)},
        {"data buffer", Made(&CDiaSetupBuffer::Create)},
        {"no protocol", Made(&CDiaSetupNoProt::Create)},
        {"alarm", Made(&CDiaSetupAlarm::Create)},
        {"online", Made(&CDiaSetupOnline::Create)},
        {"terminal options", Made(&CDiaSetupTerminal::Create)},
        {"printer", Made(&CDiaSetupPrinter::Create)},
        {"disk", Made(&CDiaSetupDisk::Create)},
        {"modem", Made(&CDlgSetupModem::Create)},
        {"station", Made(&CDiaTranspMode::Create)},
        {"transparent mode",
         [] {
             // GetProjectSetup is called inside the lambda, so the configuration is that of the
             // project current at the time of opening and not at the time the table was built.
             return std::unique_ptr<CDiaGeneral>(
                 std::make_unique<CDiaSetupNetServiceTranspMode>(nullptr, GetProjectSetup()->GetTranspCfg(), true));
         }},
        // An empty signature cell shows its caption, which OK stores.
        {"document header", [] { return std::unique_ptr<CDiaGeneral>(CDiaDocumentHeader::Create("/p/x.tva")); },
         false},
    };
}

// A project of a real model with the shipped drivers, current for the dialogs.
class SettingsDialogsTest : public ShippedDriversTest
{
protected:
    void SetUp() override
    {
        ShippedDriversTest::SetUp();
        NewProject(kFullModel);
    }

    // Makes the project current and refreshes m_project, which would otherwise still point to the
    // previous one. A failed ASSERT leaves just this function and not the test that called it, so
    // the caller runs on.
    void NewProject(std::uint32_t model, const char* driver = "DEMO32")
    {
        ASSERT_TRUE(NewProjectFor(m_main, model, driver));
        m_project = m_main.GetCurrentProject();
        ASSERT_NE(GetProjectSetup(), nullptr);
    }

    // Model 8 has the disk and data buffer settings; the program makes no project for it, so a
    // project of another model takes it over.
    void UseModel(std::uint32_t model)
    {
        // For kDiskModel a project of model 111 is made first and its terminal is then exchanged,
        // so UseModel(8) ends with a project whose terminal reports 8. The last check proves the
        // exchange took effect.
        NewProject(model == kDiskModel ? kFullModel : model);
        if (model == kDiskModel)
            m_project->SetTerminal(std::make_unique<ZAV90_110>(), true);
        ASSERT_EQ(m_project->GetTerminal()->GetModelId(), model);
    }

    static constexpr std::uint32_t kFullModel = 111;  // TARVIK 30 V4.00
    static constexpr std::uint32_t kBareModel = 87;   // TARVIK 5: no clock, alarms, printer or passwords
    static constexpr std::uint32_t kDiskModel = 8;

    // The project as its exported text, for comparing two states with one string. Whatever the
    // export writes is covered, so a dialog that changes a field of some other object is noticed
    // too.
    std::string TextForm()
    {
        const fs::path path = TestSettingsDir() / "settings.tva";
        m_project->ExportTextForm(path.string());
        // Binary mode keeps line ends as they were written, so the comparison is byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The stream is closed before the file is removed, because Windows does not delete a file
        // that is still open.
        in.close();
        fs::remove(path);
        return text.str();
    }

    // Presses OK without looking for the button and tells whether the dialog agreed. A dialog that
    // refuses its input stays open with its result at Rejected, which gives false; the same dialog
    // can then be corrected and accepted again.
    static bool Accept(QDialog& dialog)
    {
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

    // Declared before m_main, so it is constructed earlier and destroyed later, and is there for
    // the whole life of m_main.
    RecordingUserInteraction m_user;
    DMain m_main;
    // Not owned here; it follows the current project of m_main and is renewed by NewProject.
    DProject* m_project = nullptr;
};

// Changes every enabled control a user can change.
void TouchEverything(QWidget& dialog)
{
    // Appending a character makes the text differ from what was loaded, even where the field was
    // empty. The search goes through the whole widget tree, so the line edit inside an editable
    // combo box is changed as well.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->isEnabled() && !edit->isReadOnly())
            edit->setText(edit->text() + QStringLiteral("7"));
    // In an exclusive radio group Qt ignores unchecking the checked button, but checking another
    // one moves the mark. With A checked among A, B and C, the loop leaves A, checks B, then
    // checks C, so the group ends on C. The enabled state is asked at each button because an
    // earlier change may have switched it.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isEnabled() && button->isCheckable())
            button->setChecked(!button->isChecked());
}

// Each dialog is opened twice: once changed all over and cancelled, once accepted untouched. Both
// times the project's text must equal the one taken just before.
TEST_F(SettingsDialogsTest, CancelLeavesTheProjectAndOkWithoutChangesKeepsIt)
{
    for (std::uint32_t model : {kFullModel, kBareModel, kDiskModel}) {
        UseModel(model);
        for (const DialogRow& row : AllDialogs()) {
            SCOPED_TRACE(std::string(row.name) + " on model " + std::to_string(model));
            // Taken anew for each dialog, since an OK in an earlier row may rightly have changed
            // the text, as the document header does.
            const std::string before = TextForm();
            std::unique_ptr<CDiaGeneral> dialog = row.make();
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            TouchEverything(*dialog);
            dialog->reject();
            EXPECT_EQ(TextForm(), before);

            dialog = row.make();
            dialog->show();
            // An untouched dialog may still refuse OK on some model. That is no failure here; only
            // an accepted one is compared.
            const bool ok = Accept(*dialog);
            if (ok && row.okKeepsText) {
                EXPECT_EQ(TextForm(), before);
            }
        }
    }
}

// Each bound control of a field the model does not use is disabled.
TEST_F(SettingsDialogsTest, UnusedFieldsAreDisabled)
{
    for (std::uint32_t model : {kFullModel, kBareModel, kDiskModel}) {
        UseModel(model);
        for (const DialogRow& row : AllDialogs()) {
            std::unique_ptr<CDiaGeneral> dialog = row.make();
            dialog->show();
            ControlBinding binding;
            // GetBinding answers false past the last index, which ends the loop. The binding is
            // replaced by an empty one at each step so that nothing of the previous control or
            // field is carried over.
            for (int i = 0; dialog->GetBinding(i, binding); ++i, binding = ControlBinding())
                if (binding.GetField() && !binding.GetField()->IsAvailable() && binding.GetControl()) {
                    EXPECT_FALSE(binding.GetControl()->isEnabled())
                        << row.name << " " << model << " " << binding.GetField()->GetKeyName();
                }
        }
    }
}

// The buttons fill the controls, OK stores them in the clock and leaves the rules in the profile.
// The end of the test then spoils two profile entries to see that a button skips values its fields
// refuse.
TEST_F(SettingsDialogsTest, TheDaylightSavingButtonsSetTheRulesAndTheFirstOkWritesThem)
{
    DSetupClock& clock = *GetSetupClock();
    if (!clock.m_startMonth.IsAvailable())
        GTEST_SKIP() << "the model has no daylight-saving rule";
    struct Case
    {
        int button;
        const char* startOrder;
        const char* startMonth;
        // Compared with the text of control 181 right after the click, before OK.
        const char* endHour;
    } cases[] = {{CDiaSetupClock::IDC_EUROPE, "Last", "March", "3"}, {CDiaSetupClock::IDC_US, "First", "April", "2"}};
    for (const Case& c : cases) {
        auto dialog = CDiaSetupClock::Create();
        dialog->show();
        // A real mouse click, so the button's own handler runs as it does for a user.
        QTest::mouseClick(Control<QPushButton>(*dialog, c.button), Qt::LeftButton);
        EXPECT_EQ(Control<QLineEdit>(*dialog, 181)->text().toStdString(), c.endHour);
        // The control shows the sign, but the field stores the bare number: "+1" here, "1" in
        // m_startAdjust after OK.
        EXPECT_EQ(Control<QLineEdit>(*dialog, CDiaSetupClock::IDC_START_ADJUST)->text(), QStringLiteral("+1"));
        ASSERT_TRUE(Accept(*dialog));
        EXPECT_EQ(clock.m_startOrderWDay.GetKeyword(), c.startOrder);
        EXPECT_EQ(clock.m_startMonth.GetKeyword(), c.startMonth);
        EXPECT_EQ(clock.m_endMonth.GetKeyword(), "October");
        EXPECT_EQ(clock.m_startAdjust.GetText(), "1");
    }
    // By now both rules were accepted, so each section of the profile holds its own set, whichever
    // button was used last.
    EXPECT_EQ(Profile::GetString(CDiaSetupClock::kEuropeSection, "StartWday"), "Sunday");
    EXPECT_EQ(Profile::GetString(CDiaSetupClock::kUSSection, "StartMonth"), "April");
    EXPECT_EQ(Profile::GetString(CDiaSetupClock::kEuropeSection, "EndHour"), "3");

    // A profile value the field does not take leaves the rule as it was.
    Profile::WriteString(CDiaSetupClock::kEuropeSection, "StartMonth", "Smarch");
    Profile::WriteString(CDiaSetupClock::kEuropeSection, "EndHour", "x");
    auto dialog = CDiaSetupClock::Create();
    dialog->show();
    QTest::mouseClick(Control<QPushButton>(*dialog, CDiaSetupClock::IDC_EUROPE), Qt::LeftButton);
    ASSERT_TRUE(Accept(*dialog));
    // The US round came last and left April and 2. The European rule would give March and 3, but
    // "Smarch" and "x" are refused, so the values of the US round remain.
    EXPECT_EQ(clock.m_startMonth.GetKeyword(), "April");
    EXPECT_EQ(clock.m_endHour.GetText(), "2");
}

TEST_F(SettingsDialogsTest, AForwardAdjustShowsItsPlusSign)
{
    DSetupClock& clock = *GetSetupClock();
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {{"1", "+1"}, {"2", "+2"}, {"0", "0"}, {"-1", "-1"}, {"0.5", "0.5"}};
    for (const auto& c : cases) {
        // Set before the dialog is made, as the dialog takes its texts from the field when it
        // opens. It is never accepted, so nothing is written back between the cases.
        clock.m_startAdjust.SetText(c.stored);
        auto dialog = CDiaSetupClock::Create();
        dialog->show();
        EXPECT_EQ(Control<QLineEdit>(*dialog, CDiaSetupClock::IDC_START_ADJUST)->text().toStdString(), c.shown)
            << c.stored;
    }
}

// The filter works on single keys, so the text is typed and not set. "DD1/M2M.Y" loses its digits
// and becomes "DD/MM.Y"; "HH9:MDM" loses the 9 and also the D, which is a letter of the date
// format but not of the time format.
TEST_F(SettingsDialogsTest, TheFormatsTakeOnlyTheirLettersAndSeparators)
{
    auto dialog = CDiaSetupClock::Create();
    dialog->show();
    const struct
    {
        int id;
        const char* typed;
        const char* kept;
    } cases[] = {{CDiaSetupClock::IDC_DATE_FORMAT, "DD1/M2M.Y", "DD/MM.Y"},
                 {CDiaSetupClock::IDC_TIME_FORMAT, "HH9:MDM", "HH:MM"}};
    for (const auto& c : cases) {
        QLineEdit* edit = Control<QComboBox>(*dialog, c.id)->lineEdit();
        // A disabled edit takes no keys, so a model without this format has nothing to check.
        if (!edit->isEnabled())
            continue;
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text().toStdString(), c.kept);
    }
}

// Once controller 1 is the source of the clock, copying the clock into controller 1 makes no
// sense, so its check box must be cleared and disabled together with the controls that belong to
// it.
TEST_F(SettingsDialogsTest, TheClockSourceDecidesTheCopiesIntoTheControllers)
{
    auto dialog = CDiaSetupClock::Create();
    dialog->show();
    auto* terminal = Control<QRadioButton>(*dialog, CDiaSetupClock::IDC_TERMINAL);
    auto* dump1 = Control<QCheckBox>(*dialog, CDiaSetupClock::IDC_DUMP1);
    // Without a controller 2 driver neither its clock nor a copy into it is offered.
    EXPECT_FALSE(Control<QRadioButton>(*dialog, CDiaSetupClock::IDC_CONTROLLER2)->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(*dialog, CDiaSetupClock::IDC_DUMP2)->isEnabled());
    // The terminal has to be the source first, since the copy into controller 1 is then open to
    // choice.
    if (terminal->isEnabled() && !terminal->isChecked())
        terminal->click();
    if (!dump1->isEnabled())
        GTEST_SKIP() << "the model copies no clock";
    // The click runs the handler, but it may have unchecked a box that was already on. Setting it
    // afterwards gives a checked box in both cases, so that the later EXPECT_FALSE shows a real
    // change.
    dump1->click();
    dump1->setChecked(true);
    auto* controller1 = Control<QRadioButton>(*dialog, CDiaSetupClock::IDC_CONTROLLER1);
    controller1->setEnabled(true);  // a driver without the clock function would keep it off
    controller1->click();
    EXPECT_FALSE(dump1->isChecked());
    EXPECT_FALSE(dump1->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(*dialog, CDiaSetupClock::IDC_INTERVAL1)->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(*dialog, 169)->isEnabled());
}

// Runs through masking, the length limit, Cancel and OK, in this order. The first two hold for any
// model; the rest needs a model with passwords.
TEST_F(SettingsDialogsTest, PasswordsAreMaskedUntilShownAndStoredOnOk)
{
    DPassword& passwords = *GetPasswordObject();
    auto dialog = CDiaPassword::Create();
    dialog->show();
    // The array counts from 0, so index 2 is the third level.
    QLineEdit* level3 = Control<QLineEdit>(*dialog, CDiaPassword::kPasswordEdits[2]);
    EXPECT_EQ(level3->echoMode(), QLineEdit::Password);
    Control<QCheckBox>(*dialog, CDiaPassword::IDC_SHOW)->click();
    EXPECT_EQ(level3->echoMode(), QLineEdit::Normal);
    // Two digits at most for the time-out.
    QLineEdit* timeout = Control<QLineEdit>(*dialog, CDiaPassword::IDC_TIMEOUT);
    timeout->clear();
    // Three digits are typed and the third is dropped, which leaves "12".
    QTest::keyClicks(timeout, QStringLiteral("123"));
    EXPECT_EQ(timeout->text(), QStringLiteral("12"));
    if (!level3->isEnabled())
        GTEST_SKIP() << "the model has no passwords";
    level3->setText(QStringLiteral("333"));
    dialog->reject();
    EXPECT_EQ(passwords.m_passwords[2].GetText(), "");
    // The assignment destroys the first dialog, and level3 and timeout with it. The controls are
    // therefore looked up again in the new one.
    dialog = CDiaPassword::Create();
    dialog->show();
    Control<QLineEdit>(*dialog, CDiaPassword::kPasswordEdits[2])->setText(QStringLiteral("333"));
    Control<QLineEdit>(*dialog, CDiaPassword::IDC_TIMEOUT)->setText(QStringLiteral("12"));
    ASSERT_TRUE(Accept(*dialog));
    EXPECT_EQ(passwords.m_passwords[2].GetText(), "333");
    EXPECT_EQ(passwords.m_timeoutLimit.GetValue(), 12u);
}

// The reset box depends on the erase address: it is offered while an address is there, and loses
// both its mark and its enabled state when the address is cleared.
TEST_F(SettingsDialogsTest, ResetFollowsTheListEraseAddressAndTheFontsEndBeforeResizable)
{
    auto dialog = CDiaSetupAlarm::Create();
    dialog->show();
    auto* reset = Control<QCheckBox>(*dialog, CDiaSetupAlarm::IDC_RESET);
    auto* erase = Control<QLineEdit>(*dialog, CDiaSetupAlarm::IDC_LIST_CLEAR);
    erase->setText(QStringLiteral("M100"));
    // On a model without the erase field the box must stay disabled despite the text, hence the
    // comparison with IsAvailable and not with true.
    EXPECT_EQ(reset->isEnabled(), GetSetupAlarm()->m_ioListClear.IsAvailable());
    reset->setChecked(true);
    erase->clear();
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_FALSE(reset->isChecked());
    auto* fonts = Control<QComboBox>(*dialog, CDiaSetupAlarm::IDC_FONT);
    // findText answers -1 for an entry that is not in the list.
    EXPECT_EQ(fonts->findText(QStringLiteral("Resizable")), -1);
    const QString label = Control<QLabel>(*dialog, CDiaSetupAlarm::IDC_LIST_LENGTH_LABEL)->text();
    EXPECT_EQ(label.toStdString(), DSetupAlarm::IsListSizeInKilobytes() ? "List size (Kilobytes):"
                                                                        : "List size (nbr of alarms):");
}

// The order of the ids is not the order of the values: radio 196 stores 3, while 211, 212 and 213
// store 0, 1 and 2. A mapping that took the position in the group for the value would fail here.
TEST_F(SettingsDialogsTest, TheRadioGroupsMapTheirIndexesToTheFieldsValues)
{
    DSetupPrinter& printer = *GetSetupPrinter();
    struct Case
    {
        int radio;
        std::uint32_t value;
    } cases[] = {{196, 3}, {211, 0}, {212, 1}, {213, 2}};
    for (const Case& c : cases) {
        auto dialog = CDiaSetupPrinter::Create();
        dialog->show();
        auto* radio = Control<QRadioButton>(*dialog, c.radio);
        // A radio button the model does not offer is passed over without a check.
        if (!radio->isEnabled())
            continue;
        radio->click();
        ASSERT_TRUE(Accept(*dialog)) << c.radio;
        EXPECT_EQ(printer.m_newLine.GetValue(), c.value) << c.radio;
    }
}

TEST_F(SettingsDialogsTest, StandardTextSwitchesBetweenGraphicSizeAndTextOrientation)
{
    // The printer types belong to the J900 family, which the program makes no project for.
    m_project->SetTerminal(std::make_unique<ZAVJ900_100>(), true);
    // Counts the types tried, so that an empty list cannot let the test pass without a single
    // comparison.
    int typesSeen = 0;
    {
        auto dialog = CDiaSetupPrinter::Create();
        dialog->show();
        auto* type = Control<QComboBox>(*dialog, 905);
        ASSERT_TRUE(type->isEnabled());
        for (int i = 0; i < type->count(); ++i, ++typesSeen) {
            type->setCurrentIndex(i);
            // For "Standard text" control 535 must be enabled and 900 disabled; for any other type
            // it is the other way round. Each half is checked only if the model has the field
            // concerned.
            const bool standard = type->currentText() == QStringLiteral("Standard text");
            if (GetSetupPrinter()->m_grSize.IsAvailable()) {
                EXPECT_EQ(Control<QComboBox>(*dialog, 535)->isEnabled(), standard);
            }
            if (GetSetupPrinter()->m_textOrientation.IsAvailable()) {
                EXPECT_EQ(Control<QComboBox>(*dialog, 900)->isEnabled(), !standard);
            }
        }
    }
    EXPECT_GT(typesSeen, 1);
}

// The no-protocol dialog checks its addresses without writing them: a refused second address and
// Cancel leave the first one as it was.
TEST_F(SettingsDialogsTest, AFailedAddressCheckWritesNothing)
{
    DSetupNoProt& noProt = GetProjectSetup()->GetNoProt();
    const std::string before = TextForm();
    auto dialog = CDiaSetupNoProt::Create();
    dialog->show();
    Control<QLineEdit>(*dialog, 139)->setText(QStringLiteral("D10"));
    Control<QLineEdit>(*dialog, 991)->setText(QStringLiteral("??"));
    EXPECT_FALSE(Accept(*dialog));
    dialog->reject();
    EXPECT_EQ(noProt.m_noProtCtrl.GetText(), "");
    EXPECT_EQ(TextForm(), before);
}

// Stations run from 0 to 32 and the steps go round at both ends: one up from 32 gives 0, one down
// from 0 gives 32. Typing is not bounded in this way, so 33 is caught at OK.
TEST_F(SettingsDialogsTest, TheStationStepsRoundAndTheModemTimeOutKeepsItsRange)
{
    auto station = CDiaTranspMode::Create();
    station->show();
    auto* edit = Control<QLineEdit>(*station, CDiaTranspMode::IDC_STATION);
    edit->setText(QStringLiteral("32"));
    station->Step(1);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    station->Step(-1);
    EXPECT_EQ(edit->text(), QStringLiteral("32"));
    edit->setText(QStringLiteral("33"));
    EXPECT_FALSE(Accept(*station));

    auto modem = CDlgSetupModem::Create();
    modem->show();
    auto* timeout = Control<QLineEdit>(*modem, CDlgSetupModem::IDC_TIMEOUT);
    // 10 is refused and leaves the dialog open, so 600 can be tried in the same one.
    timeout->setText(QStringLiteral("10"));
    EXPECT_FALSE(Accept(*modem));
    timeout->setText(QStringLiteral("600"));
    if (!GetProjectSetup()->GetModem().m_timeOut.IsAvailable())
        return;
    EXPECT_TRUE(Accept(*modem));
    EXPECT_EQ(GetProjectSetup()->GetModem().m_timeOut.GetValue(), 600u);
}

// The dialog derives the controller from the port settings. Controller 1 has no port and
// controller 2 has one, so controller 2 is marked and both buttons are locked.
TEST_F(SettingsDialogsTest, ASerialTransparentPortFixesTheControllerAndWithoutPassThroughOnlyPassthroughIsLeft)
{
    DPortSel& ports = GetProjectSetup()->GetPortSel();
    // The ports must be set before the dialog is made, because it decides on them which controls
    // to offer.
    ports.GetFieldByRole(DPortSel::kRoleTranspMode)->SetValue(DPortSel::kPortRS232);
    ports.GetFieldByRole(DPortSel::kRoleController1)->SetValue(DPortSel::kPortNone);
    ports.GetFieldByRole(DPortSel::kRoleController2)->SetValue(DPortSel::kPortRS422);
    CDiaSetupNetServiceTranspMode dialog(nullptr, GetProjectSetup()->GetTranspCfg(), false);
    dialog.show();
    EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER2)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER2)->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER1)->isEnabled());
    // No driver on controller 2, so nothing can pass through it transparently.
    EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaSetupNetServiceTranspMode::IDC_PASSTHROUGH)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaSetupNetServiceTranspMode::IDC_TRANSPARENT)->isEnabled());
    // A null pointer means the control is not in the dialog at all, which is more than being
    // disabled.
    EXPECT_EQ(FindControl(dialog, CDiaSetupNetServiceTranspMode::IDC_PORT_NUMBER), nullptr);
}

// The project's file is shown with every letter of its name.
TEST_F(SettingsDialogsTest, AnEmptySignatureShowsAndStoresItsCaption)
{
    DDocHeader& header = *m_project->Get<DDocHeader>(DProject::kDocHeader);
    // Holds an umlaut and Cyrillic letters, so a conversion through a narrower character set would
    // damage the name and the comparison would show it.
    const std::string path = "/projects/Pr\u00FCfstand_\u041D\u0430\u0441\u043E\u0441/plant.tva";
    auto dialog = CDiaDocumentHeader::Create(path);
    dialog->show();
    EXPECT_EQ(Control<QLineEdit>(*dialog, CDiaDocumentHeader::IDC_SIGN)->text(), QStringLiteral("Sign:"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, CDiaDocumentHeader::IDC_DRAW_NO)->text(), QStringLiteral("Proj No:"));
    EXPECT_EQ(Control<QLineEdit>(*dialog, CDiaDocumentHeader::IDC_PROJECT)->text().toStdString(), path);
    QLineEdit* cell = Control<QLineEdit>(*dialog, CDiaDocumentHeader::kTextEdits[0]);
    // Seventeen letters are typed, from A to Q; the cell keeps sixteen, so the Q is missing both
    // here and in the stored field.
    QTest::keyClicks(cell, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    EXPECT_EQ(cell->text().size(), 16);
    ASSERT_TRUE(Accept(*dialog));
    EXPECT_EQ(header.m_fields[16].GetText(), "Sign:");
    EXPECT_EQ(header.m_fields[0].GetText(), "ABCDEFGHIJKLMNOP");
}

TEST_F(SettingsDialogsTest, HebrewWarnsOfItsHardware)
{
    NewProject(110);  // TARVIK 20 V4.00 shows Hebrew letters
    auto dialog = CDiaSetupCountry::Create();
    dialog->show();
    auto* sets = Control<QComboBox>(*dialog, CDiaSetupCountry::IDC_CHARACTER_SET);
    const int hebrew = sets->findText(QStringLiteral("Hebrew"));
    ASSERT_GE(hebrew, 0);
    // The number of messages so far, as making the project may already have recorded some. Exactly
    // one more must follow.
    const std::size_t shown = m_user.Messages().size();
    sets->setCurrentIndex(hebrew);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    Q_EMIT sets->activated(hebrew);
    ASSERT_EQ(m_user.Messages().size(), shown + 1);
    EXPECT_EQ(m_user.Messages().back().text, "This choice requires special hardware");
    ASSERT_TRUE(Accept(*dialog));
    EXPECT_EQ(GetSetupCountry()->m_characterSet.GetText(), "Hebrew");
}

// The launchers the program registers open their dialogs; a cancelled one answers 0.
TEST_F(SettingsDialogsTest, TheLaunchersOpenTheirDialogs)
{
    RegisterSettingsDialogs();
    const SetupDialog kinds[] = {SetupDialog::Online,   SetupDialog::TerminalOptions, SetupDialog::AlarmSettings,
                                 SetupDialog::Printer,  SetupDialog::Databuffer,      SetupDialog::Password,
                                 SetupDialog::NoProtocol, SetupDialog::Modem};
    for (SetupDialog kind : kinds) {
        EXPECT_TRUE(HasSetupDialog(kind));
        QString title;
        // RunSetupDialog blocks until its dialog closes. The timer is therefore set before the
        // call and fires inside the dialog's own event loop, where it notes the title and cancels.
        // If no dialog came up, the title stays empty and the check below fails.
        QTimer::singleShot(0, [&title] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        EXPECT_EQ(RunSetupDialog(kind), 0);
        EXPECT_FALSE(title.isEmpty()) << int(kind);
    }
    // These kinds are only created and not run, so no timer is needed.
    for (SettingsDialog kind : {SettingsDialog::DateTimeFormat, SettingsDialog::Country, SettingsDialog::SystemSignals,
                                SettingsDialog::IndexRegisters, SettingsDialog::Disk})
        EXPECT_NE(CreateSettingsDialog(kind), nullptr);
}

// The data buffer model with room for exactly 100 more entries.
class SmallMemoryModel final : public ZAV90_110
{
public:
    // The memory size is given by the test, which sets it relative to the size of the project.
    explicit SmallMemoryModel(std::uint32_t memory) : m_memory(memory) {}
    std::uint32_t GetProjectMemorySize() const override { return m_memory; }

private:
    std::uint32_t m_memory;
};

// An entry takes 2 bytes, so 200 free bytes hold 100 more entries without a question. One more,
// 101, needs 202 bytes and makes the dialog ask.
TEST_F(SettingsDialogsTest, AGrowingBufferAsksForItsBytesAndARefusalKeepsTheDialogOpen)
{
    // The project is measured with this model already in place, since its size can depend on the
    // model. Only then is the memory set to that size plus 200.
    m_project->SetTerminal(std::make_unique<SmallMemoryModel>(0), true);
    m_project->RecalcSize();
    m_project->SetTerminal(std::make_unique<SmallMemoryModel>(m_project->GetSize() + 200), true);
    DSetupDataBuffert& buffer = *GetSetupDataBuffert();
    ASSERT_TRUE(buffer.m_size.IsAvailable());
    const std::uint32_t before = buffer.m_size.GetValue();
    const QString grown = QString::number(before + 101);

    // Only the memory question counts here: the model change told of its driver choice.
    const auto questions = [this] {
        int asked = 0;
        // Recognises the question by the number of bytes in its text, 101 times 2.
        for (const MessageRequest& message : m_user.Messages())
            asked += message.text.find("202") != std::string::npos ? 1 : 0;
        return asked;
    };
    auto dialog = CDiaSetupBuffer::Create();
    dialog->show();
    Control<QLineEdit>(*dialog, CDiaSetupBuffer::IDC_SIZE)->setText(QString::number(before + 100));
    EXPECT_TRUE(Accept(*dialog));
    EXPECT_EQ(questions(), 0);

    // The accepted growth is taken back, so the next one starts from the same size.
    buffer.m_size.SetValue(before);
    dialog = CDiaSetupBuffer::Create();
    dialog->show();
    Control<QLineEdit>(*dialog, CDiaSetupBuffer::IDC_SIZE)->setText(grown);
    // Queued before OK, because the question is asked and answered within Accept.
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(Accept(*dialog));
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(m_user.Messages().back().text, "Project size is too large: Buffer size");
    // The refusal puts the focus on the size, where the user has to correct it.
    EXPECT_EQ(dialog->focusWidget(), Control<QLineEdit>(*dialog, CDiaSetupBuffer::IDC_SIZE));
    EXPECT_EQ(buffer.m_size.GetValue(), before);
    // The same dialog, still open with the same text, is accepted once the answer is Yes.
    m_user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(Accept(*dialog));
    EXPECT_EQ(buffer.m_size.GetValue(), before + 101);
}

} // namespace
