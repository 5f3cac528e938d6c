#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/COstWinDoc.h"
#include "drivers/DriverDll.h"
#include "model/DDriverConfig.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/TestFiles.h"
#include "uikit/CommandRouting.h"
#include "views/CViewNameList.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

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
