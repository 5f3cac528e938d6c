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
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"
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

// A project file naming the clock of value 0 with a controller 1 driver that lacks the clock
// function is read with the clock of value 1: the "Date / Time Format" dialog shows it, and the
// report after the open names the value the save writes.
TEST_F(SetupDialogsInProgram, AClockTheDriverCannotGiveIsReadAsTheNextOne)
{
    namespace fs = std::filesystem;
    // The shipped drivers and a test driver without the clock function in one driver folder.
    ScopedTempFolder drivers("clock-drivers");
    for (const fs::directory_entry& entry : fs::directory_iterator(ShippedDriverFolder()))
        if (entry.path().extension() == ".so")
            fs::copy_file(entry.path(), drivers.Path() / entry.path().filename());
    fs::copy_file(fs::path(HMI_TEST_PLUGIN_DIR) / "TestGood.so", drivers.Path() / "TestGood.so");

    std::string text = ReadData("TARVIK60_420.tva");
    for (const auto& [from, to] : {std::pair{"PLCDriver=DEMO32", "PLCDriver=TestGood"},
                                   {"PLCProtocol=DEMO", "PLCProtocol=TestProtocol"},
                                   {"PLCModel=DEMO", "PLCModel=TestModel"},
                                   {"UseTermClock=1", "UseTermClock=0"}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string_view(from).size(), to);
    }
    const fs::path path = drivers.Path() / "clock.tva";
    std::ofstream(path, std::ios::binary) << text;

    StartApp();
    Profile::WriteSharedString("HMI Drivers", "Dir", drivers.Path().string());
    ResetDriverScanState();
    COstWinDoc* document = m_app->OpenDocumentFile(path.string());
    ASSERT_NE(document, nullptr);
    DriverDll* driver = document->GetProject()->GetSlotDriver(1);
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->GetName(), "TestGood");
    ASSERT_EQ(driver->IsFunctionSupported(4), 0);

    EXPECT_EQ(ProjectSetup().GetClock().m_useTermClock.GetValue(), 1u);
    EXPECT_TRUE(WasShown("\"UseTermClock=0\"")) << "the report after the open";
    EXPECT_TRUE(Command(30011, [](QDialog& dialog) {
        EXPECT_FALSE(Control<QRadioButton>(dialog, CDiaSetupClock::IDC_TERMINAL)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, CDiaSetupClock::IDC_CONTROLLER1)->isChecked());
    }));
}

} // namespace
