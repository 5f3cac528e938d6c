/*
 * Tests the dialogs for serial ports, for their parameters and for the assignment of functions to
 * ports, along with the launchers that open them. A dialog works on the current project's setup,
 * so a project is made first, values are set, and the dialog is shown before its controls are
 * used. Changes reach the project on accept; to prove that a reject or a failed check stored
 * nothing, the whole project is exported as text and compared. The last tests cover how the
 * launcher picks a transparent mode dialog from the terminal.
 */
#include "dialogs/setup/CDiaSetupPort.h"
#include "dialogs/setup/CDiaSetupPortParam.h"
#include "dialogs/setup/CDiaSetupPortSelection.h"
#include "dialogs/setup/PortLineControls.h"
#include "dialogs/setup/SetupDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/dialogs/ShippedDriversTest.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TestSettings.h"
#include "uikit/DialogBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Setting the index from code does not emit activated, which Qt sends for a user's pick, so it is
// emitted by hand to run the dialog's handlers.
void Choose(QDialog& dialog, int id, const char* text)
{
    auto* combo = Control<QComboBox>(dialog, id);
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// A project of a real model with the shipped drivers, current for the dialogs.
class PortDialogsTest : public ShippedDriversTest
{
protected:
    void SetUp() override
    {
        ShippedDriversTest::SetUp();
        // Runs after the base SetUp, since the project is made with the drivers set up there.
        NewProject(130);
    }

    void NewProject(std::uint32_t model)
    {
        ASSERT_TRUE(NewProjectFor(m_main, model));
        // TextForm exports from this pointer, so it is renewed with each project.
        m_project = m_main.GetCurrentProject();
        ASSERT_NE(GetProjectSetup(), nullptr);
    }

    DSetup& ProjectSetup() { return *GetProjectSetup(); }

    // Goes through a temporary file, read in binary so that the comparison sees its exact bytes,
    // and removes it again.
    std::string TextForm()
    {
        const fs::path path = TestSettingsDir() / "ports.tva";
        m_project->ExportTextForm(path.string());
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        fs::remove(path);
        return text.str();
    }

    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(PortDialogsTest, EachModeEditsItsPortAndRefusesUnknownModes)
{
    EXPECT_EQ(CDiaSetupPort::Create(3), nullptr);
    EXPECT_EQ(CDiaSetupPortParam::Create(0), nullptr);
    RegisterSetupDialogs();
    // An unknown mode makes the launcher return 0, the same result as a cancelled dialog.
    EXPECT_EQ(RunSetupDialog(SetupDialog::PortParam, {7}), 0);

    struct Case
    {
        int mode;
        std::uint32_t cardType;
        const char* caption;
        bool portOffered;
        bool stationComboShown;
    } cases[] = {
        {CDiaSetupPort::kControllerPort, CDiaSetupPort::kCardNotUsed, "Controller communication", true, false},
        {CDiaSetupPort::kNetworkPort, CDiaSetupPort::kCardNotUsed, "Network", true, true},
        {CDiaSetupPort::kNetworkPort, CDiaSetupPort::kCardVrc50j, "Network", false, true},
        {CDiaSetupPort::kPrinterPort, CDiaSetupPort::kCardNotUsed, "Printer/Transp/NoProt", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        DNetPort& net = ProjectSetup().GetNetPort();
        // Set afresh for each case, so the later check for 3 shows that accepting the card's
        // dialog left the port alone.
        net.m_port.SetValue(3);
        auto dialog = CDiaSetupPort::Create(c.mode, c.cardType);
        ASSERT_NE(dialog, nullptr);
        // The visibility checks below need a shown dialog, as a child of a hidden window never
        // counts as visible.
        dialog->show();
        EXPECT_EQ(dialog->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(Control<QComboBox>(*dialog, CDiaSetupPort::IDC_PORT)->isEnabled(), c.portOffered);
        EXPECT_EQ(Control<QComboBox>(*dialog, CDiaSetupPort::IDC_STATION_COMBO)->isVisible(), c.stationComboShown);
        EXPECT_EQ(Control<QLineEdit>(*dialog, CDiaSetupPort::IDC_STATION)->isVisible(), !c.stationComboShown);
        // The card's port is fixed: neither its 7 data bits nor the port are offered or stored.
        if (c.cardType == CDiaSetupPort::kCardVrc50j) {
            EXPECT_FALSE(Control<QRadioButton>(*dialog, PortLineControls::IDC_DATABITS_7)->isEnabled());
            dialog->accept();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(net.m_port.GetValue(), 3u);
        }
    }
}

TEST_F(PortDialogsTest, TheControllerTakesRS422FromThePrinterPort)
{
    // The controller starts on 2 and the printer on 3. Choosing RS-422, stored as 3, would put
    // both on one port, so the printer gets the controller's former 2.
    ProjectSetup().GetPLCPort().m_port.SetValue(2);
    ProjectSetup().GetPTNPort().m_port.SetValue(3);
    auto dialog = CDiaSetupPort::Create(CDiaSetupPort::kControllerPort);
    dialog->show();
    Choose(*dialog, CDiaSetupPort::IDC_PORT, "RS-422");
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(ProjectSetup().GetPLCPort().m_port.GetValue(), 3u);
    EXPECT_EQ(ProjectSetup().GetPTNPort().m_port.GetValue(), 2u);
}

// "Use C24" shows the defaults of the module choice; only OK would store them.
TEST_F(PortDialogsTest, UseC24ThenCancelThroughTheLauncherChangesNothing)
{
    RegisterSetupDialogs();
    // Differs from the 9600 expected in the dialog, so the change made by the click can be seen.
    ProjectSetup().GetPLCPort().m_baudrate.SetValue(19200);
    const std::string before = TextForm();
    std::string shownBaudrate;
    // The launcher blocks in its modal dialog, so the steps are queued beforehand and run inside
    // it; the reject lets the launcher return.
    QTimer::singleShot(0, [&shownBaudrate] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* box = Control<QCheckBox>(*dialog, CDiaSetupPort::IDC_USE_C24);
        // A click on a disabled box would do nothing, so it is enabled first.
        box->setEnabled(true);
        box->click();
        shownBaudrate = Control<QComboBox>(*dialog, PortLineControls::IDC_BAUDRATE)->currentText().toStdString();
        dialog->reject();
    });
    EXPECT_EQ(RunSetupDialog(SetupDialog::ControllerPort), 0);
    EXPECT_EQ(shownBaudrate, "9600");
    EXPECT_EQ(TextForm(), before);
}

TEST_F(PortDialogsTest, AFailedCheckKeepsTheDialogOpenOnItsControl)
{
    struct Case
    {
        const char* name;
        int mode;
        int control;  // the control emptied or filled wrongly
        const char* text;
    } cases[] = {
        {"station out of range", CDiaSetupPort::kPrinterPort, CDiaSetupPort::IDC_STATION, "40"},
        {"no baud rate", CDiaSetupPort::kControllerPort, PortLineControls::IDC_BAUDRATE, nullptr},
    };
    ProjectSetup().GetPLCPort().m_port.SetValue(2);
    ProjectSetup().GetPTNPort().m_port.SetValue(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = TextForm();
        auto dialog = CDiaSetupPort::Create(c.mode);
        dialog->show();
        // The id decides the way: a line edit gets the wrong text, and where the lookup finds no
        // line edit the combo is left without a choice by index -1.
        if (auto* edit = Control<QLineEdit>(*dialog, c.control))
            edit->setText(QString::fromLatin1(c.text));
        else
            Control<QComboBox>(*dialog, c.control)->setCurrentIndex(-1);
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(GetControlId(dialog->focusWidget()), c.control);
        dialog->reject();
        EXPECT_EQ(TextForm(), before);
    }
    // A parity the port needs and the user left unset.
    auto dialog = CDiaSetupPortParam::Create(1);
    dialog->show();
    for (int id :
         {PortLineControls::IDC_PARITY_NONE, PortLineControls::IDC_PARITY_EVEN, PortLineControls::IDC_PARITY_ODD}) {
        auto* radio = Control<QRadioButton>(*dialog, id);
        // An exclusive radio that is checked cannot be unchecked by itself, so exclusivity goes
        // first; otherwise one parity would stay set.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
    }
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(qobject_cast<QGroupBox*>(dialog->focusWidget())->title().toStdString(), "Parity");
}

TEST_F(PortDialogsTest, TheTwoPortsAreKeptOnDifferentConnections)
{
    NewProject(109);
    DPortConfig& rs232 = ProjectSetup().GetRS232Config();
    DPortConfig& rs422 = ProjectSetup().GetRS422Config();
    ASSERT_TRUE(rs232.m_connection.IsAvailable());
    rs422.m_connection.SetValue(1);  // as a file may hold it
    auto dialog = CDiaSetupPortParam::Create(1);
    dialog->show();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Port 1");
    // Both ports would now hold connection 1. Port 1 keeps the one chosen in its dialog, and on
    // accept the RS-422 port moves to 2.
    Choose(*dialog, CDiaSetupPortParam::IDC_CONNECTION, "RS-232C");
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(rs232.m_connection.GetValue(), 1u);
    EXPECT_EQ(rs422.m_connection.GetValue(), 2u);
}

TEST_F(PortDialogsTest, ThePortSelectionMovesFunctionsOnItsCopyUntilOk)
{
    DPortSel& selection = ProjectSetup().GetPortSel();
    // A function the model lacks is disabled and keeps its value.
    DPortSel::PortField* missing = nullptr;
    for (DPortSel::PortField& field : selection.m_roles)
        if (!field.IsAvailable())
            missing = &field;
    ASSERT_NE(missing, nullptr);
    missing->SetValue(DPortSel::kPortRS232);
    {
        auto dialog = CDiaSetupPortSelection::Create();
        dialog->show();
        int disabled = 0;
        for (QComboBox* combo : dialog->findChildren<QComboBox*>())
            disabled += combo->isEnabled() ? 0 : 1;
        EXPECT_GT(disabled, 0);
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(missing->GetPort(), DPortSel::kPortRS232);
    }

    // Taken after the accept above, which may have changed the project, so that it is the right
    // base for the cancelled round.
    const std::string before = TextForm();
    const std::uint32_t controllerPort = selection.GetRolePort(DPortSel::kRoleController1);
    // Picks the port the controller is not on, so that the choice is a real change.
    const char* other = controllerPort == DPortSel::kPortRS232 ? "RS-422" : "RS-232C";
    // The cancelled round comes first and must leave the project as it was; the second round
    // repeats the choice in a new dialog and stores it.
    for (bool ok : {false, true}) {
        auto dialog = CDiaSetupPortSelection::Create();
        dialog->show();
        Choose(*dialog, 990, other);
        EXPECT_EQ(Control<QComboBox>(*dialog, 990)->currentText().toStdString(), other);
        if (!ok) {
            dialog->reject();
            EXPECT_EQ(TextForm(), before);
            continue;
        }
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_NE(selection.GetRolePort(DPortSel::kRoleController1), controllerPort);
    }
}

// A model of a family, with or without transparent mode as a network service.
class FamilyTerminal : public FakeTerminal
{
public:
    FamilyTerminal(const char* family, bool service) : m_family(family), m_service(service) {}
    std::string GetFamilyName() const override { return m_family; }
    bool UsesTranspModeService() const override { return m_service; }

private:
    // Keeps the pointer and not a copy, so the text must outlive the object; the string literals
    // in the table do.
    const char* m_family;
    bool m_service;
};

TEST(TransparentModeLauncher, ChoosesTheDialogByFamilyServiceAndSharedPort)
{
    struct Case
    {
        const char* family;
        bool service;
        bool shared;
        TransparentModeDialog expected;
    } cases[] = {
        {"50", false, false, kTranspModeDialog},       {"90", false, false, kTranspModeDialog},
        {"60", false, false, kNoTransparentModeDialog}, {"60", true, false, kTranspModeServiceDialog},
        {"60", false, true, kTranspModeServiceDialog},  {"90", false, true, kTranspModeServiceDialog},
    };
    // Family 60 alone gets no dialog, but the service or a shared port brings the service dialog.
    // A shared port also outranks the family: 90 changes from the plain dialog to the service one.
    for (const Case& c : cases) {
        FamilyTerminal terminal(c.family, c.service);
        EXPECT_EQ(ChooseTransparentModeDialog(terminal, c.shared), c.expected)
            << c.family << " " << c.service << " " << c.shared;
    }
}

TEST_F(PortDialogsTest, TheTransparentModeLauncherHandsItsDialogTheService)
{
    std::vector<SetupDialogArguments> made;
    // The factory notes its arguments and returns no dialog, so the launcher's choice can be read
    // from made without anything opening.
    SetupDialogFactory previous =
        RegisterSetupDialog(SetupDialog::TransparentMode, [&made](const SetupDialogArguments& arguments) {
            made.push_back(arguments);
            return std::unique_ptr<QDialog>();
        });
    EXPECT_EQ(RunSetupDialog(SetupDialog::TransparentMode), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].mode, kTranspModeServiceDialog);
    EXPECT_NE(made[0].object, nullptr);
    // A model of another family without the service opens nothing.
    NewProject(92);
    EXPECT_EQ(RunSetupDialog(SetupDialog::TransparentMode), 0);
    // Both runs return 0, so the unchanged count is what shows that the factory was not called for
    // model 92.
    EXPECT_EQ(made.size(), 1u);
    // The lambda refers to the local made, so the former factory goes back before the test ends.
    RegisterSetupDialog(SetupDialog::TransparentMode, std::move(previous));
}

} // namespace
