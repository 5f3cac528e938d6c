/*
 * Checks the dialogs that choose a controller's driver and a terminal, the launcher that runs
 * setup dialogs, and the step that applies a chosen driver to a project. The dialog tests put a
 * dialog on a fake terminal, work its lists directly and read the selection after accept(); the
 * apply tests change a real project and then look at its two controller slots. Settings and driver
 * scan state outlive a single test, so the fixture resets both before and after. A modal dialog
 * blocks its caller, so tests that run one queue the answer on a zero-delay timer first.
 */
#include "dialogs/setup/CDiaSelectPLC.h"
#include "dialogs/setup/CDialogSelectTerminal.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/TerminalTypes.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/TestSettings.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/DialogBuilder.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// A model that accepts every driver (or none) and has the ports a test gives it.
class PortsTerminal : public FakeTerminal
{
public:
    // With the defaults the port set alone decides which drivers are offered, so a test switches
    // on just the one extra rule it is about.
    explicit PortsTerminal(std::set<int> ports, bool acceptsDrivers = true, bool indexedRegisters = false)
        : m_ports(std::move(ports)), m_accepts(acceptsDrivers), m_indexed(indexedRegisters) {}
    bool HasPort(int port) const override { return m_ports.contains(port); }
    // The driver's identity is ignored: false refuses whatever the scan found, which is how a test
    // gets empty lists.
    bool IsDriverSupported(const LegacyDriverIdentity&) const override { return m_accepts; }
    bool HasIndexedRegisterAddresses() const override { return m_indexed; }

private:
    std::set<int> m_ports;
    bool m_accepts;
    bool m_indexed;
};

// Reads the rows in display order, so callers can check the first entry as well as the contents.
// The id must belong to a list of this dialog, since the pointer is used straight away.
std::vector<std::string> Texts(const QDialog& dialog, int id)
{
    std::vector<std::string> texts;
    auto* list = Control<QListWidget>(dialog, id);
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

std::string SelectedText(const QDialog& dialog, int id)
{
    auto* list = Control<QListWidget>(dialog, id);
    // An empty string stands for no selection, so front() is not reached on an empty list.
    return list->selectedItems().isEmpty() ? std::string() : list->selectedItems().front()->text().toStdString();
}

void Select(const QDialog& dialog, int id, const std::string& text)
{
    auto* list = Control<QListWidget>(dialog, id);
    // value(0) gives a null item instead of reading past the end when no row matches exactly.
    // Blanks count: " V4.10" and "V4.10" are different rows.
    list->setCurrentItem(list->findItems(QString::fromStdString(text), Qt::MatchExactly).value(0));
}

class DriverChoiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The resets come before the writes below, so the test starts from these driver entries
        // and not from what an earlier test left.
        ResetTestSettings();
        ResetDriverScanState();
        SetDriverAppFlags(0x02);
        // "Dir" names a whole folder of plugins, while "Demo" and "Fx" each name one driver file.
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DIALOG_PLUGIN_DIR);
        Profile::WriteSharedString("HMI Drivers", "Demo", (fs::path(HMI_DRIVER_DIR) / "DEMO32.so").string());
        Profile::WriteSharedString("HMI Drivers", "Fx", (fs::path(HMI_DRIVER_DIR) / "FXCPU32.so").string());
        Profile::Flush();
    }
    void TearDown() override
    {
        ResetDriverScanState();
        ResetTestSettings();
    }

    // Both serial ports, so a driver that needs RS-422 is not filtered out by accident in tests
    // about something else.
    const std::set<int> kAllSerial{kPortRS232, kPortRS422};
};

// Controller 2 may go without a driver, hence the "<None>" row. Controller 1 gets no such row: its
// list is simply empty when nothing fits, as the next test shows.
TEST_F(DriverChoiceTest, ControllerTwoListsNoneFirstAndOneBrandPerName)
{
    PortsTerminal terminal(kAllSerial);
    CDiaSelectPLC dialog(terminal, {}, {}, 2);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select driver for controller 2");
    const std::vector<std::string> brands = Texts(dialog, CDiaSelectPLC::kBrandList);
    ASSERT_FALSE(brands.empty());
    EXPECT_EQ(brands.front(), "<None>");
    EXPECT_EQ(std::count(brands.begin(), brands.end(), "Acme"), 1);
    // Only drivers that run beside another controller's are offered for controller 2.
    EXPECT_EQ(std::count(brands.begin(), brands.end(), "Alone"), 0);
    // Choosing a brand fills the protocol list, so that list is read after the selection. Two
    // protocols under one "Acme" row show that equal brand names are merged without losing a
    // driver.
    Select(dialog, CDiaSelectPLC::kBrandList, "Acme");
    const std::vector<std::string> protocols = Texts(dialog, CDiaSelectPLC::kProtocolList);
    EXPECT_EQ(std::count(protocols.begin(), protocols.end(), "Acme one"), 1);
    EXPECT_EQ(std::count(protocols.begin(), protocols.end(), "Acme two"), 1);

    // OK on "<None>" removes controller 2's driver.
    Select(dialog, CDiaSelectPLC::kBrandList, "<None>");
    // "<None>" leaves no model to pick, yet OK must still work, unlike OK on an empty brand list.
    EXPECT_TRUE(Texts(dialog, CDiaSelectPLC::kModelList).empty());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetSelection().IsEmpty());
}

TEST_F(DriverChoiceTest, TheModelAndItsPortsFilterTheDrivers)
{
    struct Case
    {
        const char* name;
        std::set<int> ports;
        bool accepts;
        bool serialOffered;  // the driver that needs RS-422
        bool anyOffered;
    } cases[] = {
        {"both serial ports", {kPortRS232, kPortRS422}, true, true, true},
        {"no RS-422", {kPortRS232, kPortEthernetTp}, true, false, true},
        {"accepts no driver", {kPortRS232, kPortRS422}, false, false, false},
    };
    for (const Case& c : cases) {
        PortsTerminal terminal(c.ports, c.accepts);
        CDiaSelectPLC dialog(terminal, {}, {}, 1);
        const std::vector<std::string> brands = Texts(dialog, CDiaSelectPLC::kBrandList);
        EXPECT_EQ(std::count(brands.begin(), brands.end(), "Serial") == 1, c.serialOffered) << c.name;
        EXPECT_EQ(!brands.empty(), c.anyOffered) << c.name;
        if (!c.anyOffered) {
            EXPECT_TRUE(Texts(dialog, CDiaSelectPLC::kProtocolList).empty());
            EXPECT_TRUE(Texts(dialog, CDiaSelectPLC::kModelList).empty());
            dialog.accept();  // nothing to choose: OK does nothing
            // A new QDialog's result is already Rejected, so the check is that accept() did not
            // turn it into Accepted.
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        }
    }
    // Five ports give four resource numbers. Comparing whole vectors also fixes their order, which
    // follows neither size nor the order of the port set.
    PortsTerminal ethernet({kPortRS232, kPortEthernetTp, kPortCfet, kPortVrcpbdp, kPortVrcga});
    CDiaSelectPLC dialog(ethernet, {}, {}, 1);
    EXPECT_EQ(dialog.GetPortResources(), (std::vector<std::uint16_t>{1, 10, 9, 11}));
}

// Where register addresses may be indexed, the driver must run with the model's interface versions.
TEST_F(DriverChoiceTest, ADriverOutsideTheModelsInterfaceVersionsIsNotOffered)
{
    for (bool indexed : {false, true}) {
        PortsTerminal terminal(kAllSerial, true, indexed);
        CDiaSelectPLC dialog(terminal, {}, {}, 1);
        const std::vector<std::string> brands = Texts(dialog, CDiaSelectPLC::kBrandList);
        // "Future" is there when indexed is false and gone when it is true. "Acme" is checked both
        // times, so an empty list cannot pass for a correct filter.
        EXPECT_EQ(std::count(brands.begin(), brands.end(), "Future"), indexed ? 0 : 1) << indexed;
        EXPECT_EQ(std::count(brands.begin(), brands.end(), "Acme"), 1) << indexed;
    }
}

TEST_F(DriverChoiceTest, ReopeningSelectsTheCurrentChoiceAndOkKeepsIt)
{
    PortsTerminal terminal(kAllSerial);
    // The selection holds the driver's own names, while the lists show texts: "OtherModel" appears
    // as "Other model". Since "Acme" covers two protocols, the brand row alone would not bring
    // back this driver.
    const DriverSelection current("DlgAcmeTwo", "SecondProtocol", "OtherModel");
    CDiaSelectPLC dialog(terminal, current, {}, 1);
    EXPECT_EQ(SelectedText(dialog, CDiaSelectPLC::kBrandList), "Acme");
    EXPECT_EQ(SelectedText(dialog, CDiaSelectPLC::kModelList), "Other model");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Nothing was touched between opening and OK, so all three names have to survive the trip
    // through the lists.
    EXPECT_EQ(dialog.GetSelection(), current);
    EXPECT_EQ(dialog.GetModelText(), "Other model");
}

TEST_F(DriverChoiceTest, TheTerminalChooserSplitsAtTheLastBlank)
{
    QComboBox names;
    // "TARVIK 60 V4.20" splits into "TARVIK 60" and " V4.20"; the version keeps its blank, so
    // joining both parts restores the name. The two TARVIK 90 names share one family row, and
    // "SOLO", having no blank, goes under the empty family.
    for (const char* name : {"TARVIK 60 V4.20", "TARVIK 90 V4.10", "TARVIK 90 V4.20", "SOLO"})
        names.addItem(QString::fromLatin1(name));
    struct Case
    {
        const char* current;
        const char* family;   // selected after the click, to be chosen
        const char* version;
        const char* result;   // null: the dialog stays open
    } cases[] = {
        {"TARVIK 90 V4.20", nullptr, nullptr, "TARVIK 90 V4.20"},
        {"TARVIK 60 V4.20", "TARVIK 90", " V4.10", "TARVIK 90 V4.10"},
        {"SOLO", nullptr, nullptr, "SOLO"},
    };
    for (const Case& c : cases) {
        CDialogSelectTerminal dialog;
        dialog.SetTerminalList(names, c.current);
        dialog.show();
        EXPECT_EQ(Texts(dialog, CDialogSelectTerminal::kFamilyList),
                  (std::vector<std::string>{"TARVIK 60", "TARVIK 90", ""}));
        if (c.family) {
            // The family comes first because " V4.10" belongs to TARVIK 90 alone and could not be
            // picked under TARVIK 60.
            Select(dialog, CDialogSelectTerminal::kFamilyList, c.family);
            Select(dialog, CDialogSelectTerminal::kVersionList, c.version);
        }
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.current;
        EXPECT_EQ(dialog.GetTerminalName(), c.result);
    }
    // OK without a version chosen stays open.
    CDialogSelectTerminal dialog;
    dialog.SetTerminalList(names, "TARVIK 90 V4.20");
    dialog.show();
    Control<QListWidget>(dialog, CDialogSelectTerminal::kVersionList)->clearSelection();
    dialog.accept();
    // Staying open is judged by visibility, so the dialog had to be shown; one that was never
    // shown would fail here whatever accept() did.
    EXPECT_TRUE(dialog.isVisible());
}

TEST(SetupLaunchers, CancelAnswersZeroAndAMissingDialogOpensNothing)
{
    // An empty factory unregisters the dialog, and the call hands back the former one. It is kept
    // and registered again at the end, which also drops the lambda below before the counter it
    // refers to goes out of scope.
    SetupDialogFactory previous = RegisterSetupDialog(SetupDialog::Password, {});
    EXPECT_FALSE(HasSetupDialog(SetupDialog::Password));
    EXPECT_EQ(RunSetupDialog(SetupDialog::Password), 0);
    int made = 0;
    RegisterSetupDialog(SetupDialog::Password, [&made](const SetupDialogArguments& arguments) -> std::unique_ptr<QDialog> {
        ++made;
        return arguments.mode == 9 ? nullptr : std::make_unique<QDialog>();
    });
    for (bool accept : {false, true}) {
        // Queued before the launch because RunSetupDialog does not return until the dialog closes;
        // the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [accept] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(RunSetupDialog(SetupDialog::Password), accept ? 1 : 0);
    }
    EXPECT_EQ(RunSetupDialog(SetupDialog::Password, {9}), 0);  // refused when made: nothing runs
    // Two runs that opened a dialog plus the one refused with mode 9. The very first run had no
    // factory to call and does not count.
    EXPECT_EQ(made, 3);
    RegisterSetupDialog(SetupDialog::Password, std::move(previous));
}

// The driver choice applied to a project of a real model.
class ApplyDriverTest : public DriverChoiceTest
{
protected:
    void SetUp() override
    {
        // The driver settings must be in place before a project is made with a driver.
        DriverChoiceTest::SetUp();
        // Falls back to a project without a driver when DEMO32 is not accepted for the model, so
        // tests must not assume which driver slot 1 starts with.
        ASSERT_TRUE(m_main.NewProjectFor(kModel, DriverSelection("DEMO32", "", "")) ||
                    m_main.NewProjectFor(kModel, {}));
        m_project = m_main.GetCurrentProject();
        ASSERT_NE(m_project, nullptr);
    }

    // Reads the slot from the project at each call and returns a copy, so a value taken earlier
    // can be compared with the state after a change. Slots count from 1; the model id is not
    // needed here.
    DriverSelection Slot(int slot)
    {
        std::uint32_t id = 0;
        DriverSelection selection;
        m_project->GetModelAndDriverInfo(id, selection, slot);
        return selection;
    }

    static constexpr std::uint32_t kModel = 130;
    // Declared before m_main, so it outlives the project and can take messages until the project
    // is gone.
    RecordingUserInteraction m_user;
    DMain m_main;
    DProject* m_project = nullptr;
};

TEST_F(ApplyDriverTest, ADriverThatCannotShareTheTerminalDropsControllerTwo)
{
    // The result tells whether the project changed: true here, false when the same choice is
    // applied again below.
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 2, DriverSelection("DlgAcmeOne", "TestProtocol", "TestModel")));
    EXPECT_EQ(Slot(2).GetDriver(), "DlgAcmeOne");
    // The same choice again changes nothing.
    EXPECT_FALSE(ApplyControllerDriver(*m_project, 2, Slot(2)));
    // DlgAlone cannot run beside another controller's driver, so giving it to controller 1 empties
    // slot 2 as a side effect.
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 1, DriverSelection("DlgAlone", "TestProtocol", "TestModel")));
    EXPECT_EQ(Slot(1).GetDriver(), "DlgAlone");
    EXPECT_TRUE(Slot(2).IsEmpty());
    EXPECT_TRUE(m_project->IsModified());
}

TEST_F(ApplyDriverTest, AnOldDriverThatNoLongerLoadsKeepsTheAddressesAndSaysSo)
{
    const fs::path folder = TestSettingsDir() / "gone";
    fs::create_directories(folder);
    // A copy under another name can be deleted again without touching the built plugin that the
    // last step still needs.
    fs::copy_file(fs::path(HMI_DIALOG_PLUGIN_DIR) / "DlgAlone.so", folder / "DlgGone.so");
    Profile::WriteSharedString("HMI Drivers", "Gone", (folder / "DlgGone.so").string());
    Profile::Flush();
    ResetDriverScanState();
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 1, DriverSelection("DlgGone", "TestProtocol", "TestModel")));
    ASSERT_EQ(Slot(1).GetDriver(), "DlgGone");
    fs::remove_all(folder);
    // Without this second reset the scan could still answer for DlgGone from before its file was
    // removed.
    ResetDriverScanState();
    // Leaves just the messages of the next change to look through.
    m_user.Clear();
    // Only the conversion is given up: the driver change itself still succeeds.
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 1, DriverSelection("DlgAlone", "TestProtocol", "TestModel")));
    EXPECT_TRUE(std::ranges::any_of(m_user.Messages(), [](const MessageRequest& message) {
        return message.text.find("were not converted") != std::string::npos;
    }));
}

// A driver of another notation re-expresses the changed controller's addresses only.
TEST_F(ApplyDriverTest, ADriverChangeConvertsTheChangedControllersAddresses)
{
    RecordingHost host;
    FrameworkHost* previousHost = SetFrameworkHost(&host);
    // Applying the driver that is already set returns false, so the second half accepts a project
    // that started with exactly this choice.
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 1, DriverSelection("DEMO32", "DEMO", "DEMO")) ||
                Slot(1).GetDriver() == "DEMO32");
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 2, DriverSelection("DEMO32", "DEMO", "DEMO")));
    DSetupAlarm& alarm = m_project->Get<DSetup>(DProject::kSetup)->GetAlarm();
    // Both fields get the same text and differ only in their controller, so any difference later
    // comes from the controller alone.
    alarm.m_ioActive.SetText("X10");
    alarm.m_ioActive.SetController(1);
    alarm.m_ioUnAck.SetText("X10");
    alarm.m_ioUnAck.SetController(2);
    // Drops the hints raised while preparing, so that hint 16 below must come from the driver
    // change.
    host.hints.clear();

    // Decimal inputs become octal for controller 1 and stay for controller 2.
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 1, DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n")));
    // Input ten is "X10" in decimal and "X12" in octal: the text changes so that the input stays
    // the same.
    EXPECT_EQ(alarm.m_ioActive.GetText(), "X12");
    EXPECT_EQ(alarm.m_ioUnAck.GetText(), "X10");
    EXPECT_TRUE(std::ranges::any_of(host.hints, [](const RecordingHost::Hint& hint) { return hint.hint == 16; }));
    // And the other way round.
    ASSERT_TRUE(ApplyControllerDriver(*m_project, 2, DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n")));
    // Controller 1's address must not be converted twice: "X12" read as decimal again would become
    // "X14".
    EXPECT_EQ(alarm.m_ioActive.GetText(), "X12");
    EXPECT_EQ(alarm.m_ioUnAck.GetText(), "X12");
    SetFrameworkHost(previousHost);
}

} // namespace

namespace {

// Answers the next modal dialog: OK (cancelled when OK leaves it open) or Cancel.
void AnswerNextDialog(bool ok)
{
    // Call this before the code that opens the dialog. The timer waits for the event loop, which
    // the modal dialog runs while its caller is blocked.
    QTimer::singleShot(0, [ok] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (ok)
            dialog->accept();
        // A dialog that refuses OK would keep its loop running and hang the test, so it is
        // cancelled. After a successful accept() it is hidden and this does nothing.
        if (dialog->isVisible())
            dialog->reject();
    });
}

TEST_F(ApplyDriverTest, TheChoiceOpensOnTheCurrentDriverAndOkThereChangesNothing)
{
    const DriverSelection before = Slot(1);
    // Making the project and giving it a driver may have marked it as changed, so the mark is
    // cleared before it is used as evidence.
    m_project->SetModified(false);
    AnswerNextDialog(true);
    // The answer is 1 for OK even though nothing changed; it reports how the dialog ended, not
    // whether the project was touched.
    EXPECT_EQ(SelectControllerDriver(1), 1);
    EXPECT_EQ(Slot(1), before);
    EXPECT_FALSE(m_project->IsModified());
    AnswerNextDialog(false);
    EXPECT_EQ(SelectControllerDriver(1), 0);
}

} // namespace
