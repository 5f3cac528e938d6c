#include "tests/app/CommandDialogTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "dialogs/items/CDiaPrint.h"
#include "dialogs/setup/CDiaSelectPLC.h"
#include "dialogs/setup/CDiaSetupClock.h"
#include "dialogs/setup/ControllerDriverChoice.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupClock.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TransferMessageFactory.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"
#include "transfer/TransferMessage.h"
#include "uikit/COstFileDialog.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The settings dialogs tried as a new user opens them: through the commands of the running program.
namespace {

class SetupDialogsInProgram : public CommandDialogTest
{
};

TEST_F(SetupDialogsInProgram, EachPortDialogOpensFromItsCommand)
{
    StartApp();
    m_app->OnFileNew();
    ASSERT_NE(GetActiveDocument(), nullptr);
    const struct
    {
        int id;
        const char* screenshot;
    } commands[] = {
        {30006, "port-controller.png"},      {30007, "port-printer.png"},   {30158, "port-parameters-1.png"},
        {30159, "port-parameters-2.png"},    {30160, "port-selection.png"},
    };
    for (const auto& command : commands)
        EXPECT_TRUE(Command(command.id, [&](QDialog& dialog) { Screenshot(dialog, command.screenshot); }))
            << command.id;
    // The station network port belongs to the earlier model generations only.
    EXPECT_FALSE(IsEnabled(30009));

    // The print selection, as the print command will show it.
    QPrinter printer;
    CDiaPrint print(&printer);
    print.Parts().resize(print.Parts().sizeHint());
    print.Parts().show();
    Screenshot(print.Parts(), "print-parts.png");
}

TEST_F(SetupDialogsInProgram, AnotherDriverAndAMovedPortFunctionAreKeptInTheSavedProject)
{
    // The graphic model the user chose for new projects.
    Profile::WriteString("General", "Terminal", "TARVIK60_400");
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetProject()->GetTerminal()->GetModelId(), 112u);

    // Controller 1 gets the FX driver in the driver choice.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto choose = [dialog](int id, const char* text) {
            auto* list = Control<QListWidget>(*dialog, id);
            const QList<QListWidgetItem*> items = list->findItems(QString::fromLatin1(text), Qt::MatchContains);
            ASSERT_FALSE(items.isEmpty()) << text;
            list->setCurrentItem(items.front());
        };
        choose(CDiaSelectPLC::kBrandList, "Orlan");
        choose(CDiaSelectPLC::kProtocolList, "FX");
        Screenshot(*dialog, "driver-choice.png");
        dialog->accept();
    });
    ASSERT_EQ(SelectControllerDriver(1), 1);
    ASSERT_EQ(document->GetProject()->GetSlotDriver(1)->GetName(), "FXCPU32");

    // A port function moves to another port in the port selection.
    const std::pair<int, int> rows[] = {{986, DPortSel::kRolePrinter}, {988, DPortSel::kRoleNoProt},
                                        {992, DPortSel::kRoleTranspMode}, {998, DPortSel::kRoleTcpIp1},
                                        {1002, DPortSel::kRoleModem}, {990, DPortSel::kRoleController1}};
    int role = 0;
    std::string shown;
    EXPECT_TRUE(Command(30160, [&](QDialog& dialog) {
        for (const auto& [id, rowRole] : rows) {
            auto* combo = Control<QComboBox>(dialog, id);
            if (!combo->isEnabled() || combo->count() < 2)
                continue;
            const int other = combo->currentIndex() == combo->count() - 1 ? 0 : combo->count() - 1;
            combo->setCurrentIndex(other);
            Q_EMIT combo->activated(other);
            role = rowRole;
            shown = combo->currentText().toStdString();
            break;
        }
        Screenshot(dialog, "port-selection-moved.png");
        dialog.accept();
    }));
    ASSERT_NE(role, 0);
    EXPECT_EQ(ProjectSetup().GetPortSel().GetFieldByRole(role)->GetText(), shown);
    const std::uint32_t port = ProjectSetup().GetPortSel().GetRolePort(role);

    const std::string path = (TestSettingsDir() / "trial.tva").string();
    ASSERT_TRUE(document->DoSave(path, true));
    document->OnCloseDocument();
    COstWinDoc* reopened = m_app->OpenDocumentFile(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetProject()->GetSlotDriver(1)->GetName(), "FXCPU32");
    EXPECT_EQ(ProjectSetup().GetPortSel().GetRolePort(role), port);
}

// The clock setup on a driver for controller 1 that gives the clock (DEMO32) and on one that does
// not (the test plug-in TestGood).
class ClockOfController1 : public SetupDialogsInProgram
{
protected:
    void SetUp() override
    {
        SetupDialogsInProgram::SetUp();
        namespace fs = std::filesystem;
        // The shipped drivers and a test driver without the clock function in one driver folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(ShippedDriverFolder()))
            if (entry.path().extension() == ".so")
                fs::copy_file(entry.path(), m_folder.Path() / entry.path().filename());
        fs::copy_file(fs::path(HMI_TEST_PLUGIN_DIR) / "TestGood.so", m_folder.Path() / "TestGood.so");
        StartApp();
        Profile::WriteSharedString("HMI Drivers", "Dir", m_folder.Path().string());
        ResetDriverScanState();
    }

    // A copy of the TARVIK 60 fixture naming the clock stored, on the driver given for controller 1.
    std::string WriteProject(bool clockDriver, const char* stored)
    {
        std::string text = ReadData("TARVIK60_420.tva");
        std::vector<std::pair<std::string, std::string>> changes = {
            {"UseTermClock=1", std::string("UseTermClock=") + stored}};
        if (!clockDriver)
            changes.insert(changes.end(), {{"PLCDriver=DEMO32", "PLCDriver=TestGood"},
                                           {"PLCProtocol=DEMO", "PLCProtocol=TestProtocol"},
                                           {"PLCModel=DEMO", "PLCModel=TestModel"}});
        for (const auto& [from, to] : changes) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        const std::string path = (m_folder.Path() / (std::string("clock-") + stored + ".tva")).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::uint32_t Clock() { return ProjectSetup().GetClock().m_useTermClock.GetValue(); }

    // What the "Date / Time Format" dialog shows of the clock: the radio checked, and whether
    // "Controller 1" may be chosen.
    std::pair<int, bool> ClockShown()
    {
        std::pair<int, bool> shown{-1, false};
        EXPECT_TRUE(Command(kClockDialog, [&shown](QDialog& dialog) {
            const int radios[] = {CDiaSetupClock::IDC_TERMINAL, CDiaSetupClock::IDC_CONTROLLER1,
                                  CDiaSetupClock::IDC_CONTROLLER2};
            for (int i = 0; i < 3; ++i)
                if (Control<QRadioButton>(dialog, radios[i])->isChecked())
                    shown.first = i;
            shown.second = Control<QRadioButton>(dialog, CDiaSetupClock::IDC_CONTROLLER1)->isEnabled();
        }));
        return shown;
    }

    // Chooses the clock's radio in the dialog and confirms it.
    void ChooseClock(int radio)
    {
        EXPECT_TRUE(Command(kClockDialog, [radio](QDialog& dialog) {
            auto* button = Control<QRadioButton>(dialog, radio);
            ASSERT_TRUE(button->isEnabled());
            button->click();
            dialog.accept();
        }));
    }

    // The clock mode the transfer file's setup record sends: it follows the language and the
    // character set.
    std::string ClockSent()
    {
        const std::filesystem::path file = m_folder.Path() / "clock.dat";
        OnNextDialog([&file](QDialog& dialog) {
            static_cast<COstFileDialog&>(dialog).SetFileName(QString::fromStdString(file.string()));
            dialog.done(QDialog::Accepted);
        });
        Run(kExportTransferFile);
        const std::string bytes = ReadFile(file);
        const std::size_t header = 3 + TransferMessage(VariantOf(*GetProject()->GetTerminal())).GetSequenceDigits();
        for (std::size_t at = bytes.find('\x02'); at != std::string::npos; at = bytes.find('\x02', at + 1)) {
            if (bytes.compare(at + 1, 1, "0") != 0 || bytes.compare(at + header, 2, "SN") != 0)
                continue;
            std::istringstream fields(bytes.substr(at + header + 5, std::stoul(bytes.substr(at + header + 2, 3))));
            std::string field;
            for (int i = 0; i < 3; ++i)
                std::getline(fields, field);
            return field;
        }
        ADD_FAILURE() << "no setup record";
        return {};
    }

    static constexpr int kClockDialog = 30011;
    static constexpr int kExportTransferFile = 30285;
    ScopedTempFolder m_folder{"clock-drivers"};
};

// A project file's clock read on each driver: controller 1's clock that the driver cannot give is
// read as the terminal's, and the report after the open says why; every other clock stays. The
// dialog shows the clock read and offers "Controller 1" only with the driver's clock; the setup
// record sends what was read: "M" the terminal's clock, "P" the controller's.
TEST_F(ClockOfController1, AStoredClockIsKeptUnlessController1sDriverCannotGiveIt)
{
    struct Case
    {
        bool clockDriver;
        const char* stored;
        std::uint32_t read;
        bool reported;
        const char* sent;
    };
    const Case cases[] = {
        {true, "0", 0, false, "M"},
        {true, "1", 1, false, "P"},
        {false, "0", 0, false, "M"},
        {false, "1", 0, true, "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clockDriver ? "clock driver" : "driver without clock") + ", stored " + c.stored);
        m_user.Clear();
        COstWinDoc* document = m_app->OpenDocumentFile(WriteProject(c.clockDriver, c.stored));
        ASSERT_NE(document, nullptr);
        DriverDll* driver = document->GetProject()->GetSlotDriver(1);
        ASSERT_NE(driver, nullptr);
        ASSERT_EQ(driver->IsFunctionSupported(4) != 0, c.clockDriver);

        EXPECT_EQ(Clock(), c.read);
        EXPECT_EQ(WasShown("\"UseTermClock"), c.reported);
        if (c.reported)
            EXPECT_TRUE(WasShown("\"UseTermClock=1\" needs the clock of controller 1, which the driver of controller 1 "
                                 "cannot give, saved as \"0\""));
        EXPECT_EQ(ClockShown(), std::pair(int(c.read), c.clockDriver));
        EXPECT_EQ(ClockSent(), c.sent);
        document->OnCloseDocument();
        QCoreApplication::processEvents();
    }
}

// The clock chosen in the dialog is saved and read back as chosen: "Controller 1" with the driver's
// clock, "Terminal" where the driver cannot give it.
TEST_F(ClockOfController1, TheClockChosenInTheDialogIsReadBackAsChosen)
{
    for (const bool clockDriver : {true, false}) {
        SCOPED_TRACE(clockDriver ? "clock driver" : "driver without clock");
        const std::string path = WriteProject(clockDriver, clockDriver ? "0" : "1");
        ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
        const std::uint32_t chosen = clockDriver ? 1 : 0;
        ChooseClock(clockDriver ? CDiaSetupClock::IDC_CONTROLLER1 : CDiaSetupClock::IDC_TERMINAL);
        EXPECT_EQ(Clock(), chosen);
        // The file was read otherwise than it stands: saving over it asks first.
        if (!clockDriver)
            m_user.QueueAnswer(MessageResult::Yes);
        ASSERT_TRUE(GetActiveDocument()->DoSave(path, true));
        EXPECT_NE(ReadFile(path).find("UseTermClock=" + std::to_string(chosen)), std::string::npos);
        GetActiveDocument()->OnCloseDocument();
        QCoreApplication::processEvents();

        m_user.Clear();
        COstWinDoc* reopened = m_app->OpenDocumentFile(path);
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(reopened->GetOpenReport().Empty()) << reopened->GetOpenReport().Describe();
        EXPECT_EQ(Clock(), chosen);
        EXPECT_EQ(ClockShown(), std::pair(int(chosen), clockDriver));
        EXPECT_EQ(ClockSent(), clockDriver ? "P" : "M");
        reopened->OnCloseDocument();
        QCoreApplication::processEvents();
    }
}

} // namespace
