#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "app/MenuTable.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/items/CDiaIOBrowser.h"
#include "drivers/DriverDll.h"
#include "model/DDriverConfig.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TestFiles.h"
#include "uikit/CommandRouting.h"
#include "views/CViewAlarm.h"
#include "views/CViewNameList.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using DriverCommandsTest = AppTest;

bool IsEnabled(COstWinDoc& document, int id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(document.OnUpdateCommand(ui)) << id;
    return ui.IsEnabled();
}

// Hands each modal dialog that comes up while it lives to the answer, noting its caption.
class DialogAnswers
{
public:
    explicit DialogAnswers(std::function<void(QDialog&)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                captions.push_back(dialog->windowTitle().toStdString());
                m_answer(*dialog);
            }
        });
        m_timer.start(5);
    }
    std::vector<std::string> captions;

private:
    std::function<void(QDialog&)> m_answer;
    QTimer m_timer;
};

} // namespace

// "&Driver configuration": a command per controller, enabled while the controller has a driver;
// cancelling the driver's own window changes nothing.
TEST_F(DriverCommandsTest, TheDriverConfigurationCommandsFollowTheControllersDrivers)
{
    StartApp();
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    DProject& project = *document->GetProject();
    ASSERT_NE(project.GetSlotDriver(1), nullptr);
    EXPECT_TRUE(IsEnabled(*document, 30300));
    EXPECT_EQ(IsEnabled(*document, 30301), project.GetSlotDriver(2) != nullptr);

    DDriverConfig before(1);
    before.CopyFrom(*project.Get<DDriverConfig>(DProject::kDriverConfig1));
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_TRUE(document->OnCommand(30300));
    EXPECT_FALSE(project.Get<DDriverConfig>(DProject::kDriverConfig1)->IsDifferent(before));
}

// A project file that names its drivers in another case than their files (DEMO32, FXCPU32) opens
// with those drivers.
TEST_F(DriverCommandsTest, ADriverNamedInAnotherCaseOpensTheDriverOfThatName)
{
    StartApp();
    m_app->OnFileNew();
    const std::uint32_t model = GetProject()->GetTerminal()->GetModelId();
    struct Case
    {
        DriverSelection driver;
        const char* written;
    };
    const Case cases[] = {{DriverSelection("DEMO32", "DEMO", "DEMO"), "demo32"},
                          {DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n"), "fxcpu32"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        m_app->SetNewProjectDialog([&] { return GetMain()->NewProjectFor(model, c.driver); });
        m_app->OnFileNew();
        ASSERT_NE(GetProject()->GetSlotDriver(1), nullptr);
        const auto path = TestSettingsDir() / (std::string(c.written) + ".tva");
        ASSERT_TRUE(GetActiveDocument()->DoSave(path.string(), true));
        GetActiveDocument()->OnCloseDocument();
        std::string text = ReadFile(path);
        const std::string stored = "PLCDriver=" + c.driver.GetDriver() + "\n";
        const std::size_t at = text.find(stored);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, stored.size(), std::string("PLCDriver=") + c.written + "\n");
        std::ofstream(path, std::ios::binary) << text;

        DialogAnswers unexpected([](QDialog& dialog) { dialog.reject(); });
        ASSERT_NE(m_app->OpenDocumentFile(path.string()), nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(unexpected.captions.empty()) << testing::PrintToString(unexpected.captions);
        DriverDll* driver = GetProject()->GetSlotDriver(1);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->GetName(), c.driver.GetDriver());
        GetActiveDocument()->OnCloseDocument();
    }
}

// The name list's "Properties...": after the driver's own window took OK the list is built anew,
// so it shows what the project's list holds now.
TEST_F(DriverCommandsTest, TheNameListIsBuiltAnewAfterTheDriversProperties)
{
    StartApp();
    m_app->SetNewProjectDialog([] { return GetMain()->NewProjectFor(111, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")); });
    m_app->OnFileNew();
    Run(30157);
    auto* view = dynamic_cast<CViewNameList*>(GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 0);
    DIONaming name;
    name.SetAddress("D10");
    name.SetName(AnsiToOem("F\xFC" "llstand"));
    ASSERT_NE(view->GetNameContainer()->AddCopy(name), nullptr);

    DialogAnswers answers([](QDialog& dialog) { dialog.accept(); });
    Control<QPushButton>(*view, CViewNameList::IDC_PROPERTIES)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.captions.size(), 1u);
    ASSERT_EQ(view->GetListCtrl()->GetItemCount(), 1);
    EXPECT_NE(view->GetListCtrl()->GetItemText(0, 0).find("F\xFC" "llstand"), std::string::npos)
        << view->GetListCtrl()->GetItemText(0, 0);
}

// On a model with internal variables, the I/O browser's "Internal variables" sets its I/O button
// to controller 8: the first time, while the internal variables' driver is not configured yet, that
// driver's configuration comes up; choosing them again later does not bring it up again.
TEST_F(DriverCommandsTest, TheFirstChoiceOfTheInternalVariablesOffersTheirConfigurationOnce)
{
    StartApp();
    std::uint32_t model = 0;
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id);
            !model && terminal && terminal->SupportsThirdController() && terminal->HasObjectKind(kTypeAlarm))
            model = row.id;
    ASSERT_NE(model, 0u);
    ASSERT_NE(NewProjectOf(model), nullptr);
    ASSERT_NE(GetProject()->GetSlotDriver(8), nullptr);
    Run(30015);
    auto* alarms = dynamic_cast<CViewAlarm*>(GetActiveView());
    ASSERT_NE(alarms, nullptr);

    // The driver's own window is closed unchanged; the browser's radios are clicked, then it closes.
    DialogAnswers configurations([](QDialog& dialog) {
        if (dynamic_cast<CDiaIOBrowser*>(&dialog))
            return;
        dialog.reject();
    });
    int browsers = 0;
    DialogAnswers answers([&browsers](QDialog& dialog) {
        auto* browser = dynamic_cast<CDiaIOBrowser*>(&dialog);
        if (!browser)
            return;
        ++browsers;
        for (int id : {CDiaIOBrowser::IDC_INTERNAL, CDiaIOBrowser::IDC_CONTROLLER1, CDiaIOBrowser::IDC_INTERNAL}) {
            auto* radio = Control<QRadioButton>(*browser, id);
            ASSERT_TRUE(radio && radio->isEnabled()) << id;
            radio->click();
        }
        browser->reject();
    });
    for (int browse : {CViewAlarm::IDC_SIGNAL_BROWSE, CViewAlarm::IDC_ACK_BROWSE}) {
        Control<QPushButton>(*alarms, browse)->click();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(browsers, 2);
    const std::vector<std::string>& shown = configurations.captions;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Internal variables"), 1) << testing::PrintToString(shown);
}

// "&Controller Help" with a driver that has no help of its own (no shipped driver has): the user is
// told so, naming the driver.
TEST_F(DriverCommandsTest, ControllerHelpWithoutTheDriversHelpSaysSo)
{
    StartApp();
    m_app->OnFileNew();
    DriverDll* driver = GetProject() ? GetProject()->GetSlotDriver(int(GetProject()->GetDefaultController())) : nullptr;
    ASSERT_NE(driver, nullptr);
    ASSERT_FALSE(driver->HasEntryPoint("ld_ShowHelp"));

    QMenu* help = Frame().GetPopup(MenuKind::Document, kPopupHelp);
    ASSERT_NE(help, nullptr);
    help->popup(Frame().mapToGlobal(QPoint(100, 20)));
    QCoreApplication::processEvents();
    const QList<QAction*> items = help->actions();
    const auto item = std::find_if(items.begin(), items.end(), [](const QAction* action) {
        return action->property("commandId").toInt() == 30167;
    });
    ASSERT_NE(item, items.end());
    EXPECT_EQ((*item)->text(), QStringLiteral("&Controller Help"));
    ASSERT_TRUE((*item)->isEnabled());
    m_user.Clear();
    (*item)->trigger();
    help->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().text,
              "The driver " + driver->GetName() + " of the default controller has no help to show.");
}
