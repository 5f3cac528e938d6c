#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CDiaProjSet.h"
#include "app/COstDocTemplate.h"
#include "app/COstWinDoc.h"
#include "app/ProjectFilePrompt.h"
#include "dialogs/setup/CDiaSelectPLC.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "drivers/DriverSelection.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DTxStaticText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/TestFiles.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"

#include <QApplication>
#include <QGroupBox>
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

#include <unistd.h>

// The project settings dialog as the user meets it: File/New and "Project s&ettings..." of the
// running program with the shipped driver plug-ins.
namespace {

namespace fs = std::filesystem;

// Answers the settings dialog of File/New for the scope.
class SettingsAnswer
{
public:
    explicit SettingsAnswer(CDiaProjSet::Runner runner) : m_previous(CDiaProjSet::SetRunner(std::move(runner))) {}
    ~SettingsAnswer() { CDiaProjSet::SetRunner(std::move(m_previous)); }
    SettingsAnswer(const SettingsAnswer&) = delete;
    SettingsAnswer& operator=(const SettingsAnswer&) = delete;

private:
    CDiaProjSet::Runner m_previous;
};

int PressOk(CDiaProjSet& dialog)
{
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? 1 : 0;
}

// The first model of the catalogue the program can make that meets the condition.
std::optional<CatalogueEntry> FindModel(const std::function<bool(const Terminal&)>& condition)
{
    for (int i = 0; std::optional<CatalogueEntry> entry = GetTerminalCatalogueEntry(i); ++i)
        if (std::unique_ptr<Terminal> model = CreateTerminal(entry->modelId); model && condition(*model))
            return entry;
    return std::nullopt;
}

class ProjectSettings : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_folder = fs::temp_directory_path() / ("project-settings-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        SetProjectFilePrompt({});
        AppTest::TearDown();
        fs::remove_all(m_folder);
    }

    static std::size_t ProjectCount() { return GetMain()->Children().size(); }
    std::size_t DocumentCount() const { return m_app->GetDocTemplate()->GetDocuments().size(); }

    // A new project of the model with its default driver, through File/New.
    std::string TextForm(DProject& project, const char* name)
    {
        const fs::path path = m_folder / name;
        project.ExportTextForm(path.string());
        return ReadFile(path);
    }

    static void Screenshot(QWidget& widget, const char* name)
    {
        const QString path = QString::fromStdString((BuildFolder() / name).string());
        EXPECT_TRUE(widget.grab().save(path)) << name;
    }

    fs::path m_folder;
};

TEST_F(ProjectSettings, FileNewMakesOneProjectOrNone)
{
    StartApp();
    m_app->OnFileNew();  // answered as it stands
    DProject* first = GetProject();
    ASSERT_NE(first, nullptr);
    const std::size_t projects = ProjectCount();
    const std::size_t documents = DocumentCount();

    {
        // Cancel: the project made for the dialog goes, the one before is current again.
        SettingsAnswer cancel([](CDiaProjSet& dialog) {
            dialog.show();
            EXPECT_EQ(ProjectCount(), 2u);
            dialog.reject();
            return 0;
        });
        m_app->OnFileNew();
    }
    EXPECT_EQ(ProjectCount(), projects);
    EXPECT_EQ(DocumentCount(), documents);
    EXPECT_EQ(GetProject(), first);

    {
        // A controller the model refuses keeps the dialog open; another one makes one new project.
        SettingsAnswer refuseThenAccept([this](CDiaProjSet& dialog) {
            dialog.show();
            const DriverSelection accepted = dialog.GetSelection(1);
            dialog.SetSelection(1, DriverSelection("NOSUCH32", "Nothing", "None"));
            EXPECT_EQ(PressOk(dialog), 0);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(WasShown("Controller not supported by this terminal"));
            dialog.SetSelection(1, accepted);
            return PressOk(dialog);
        });
        m_app->OnFileNew();
    }
    EXPECT_EQ(ProjectCount(), projects + 1);
    EXPECT_EQ(DocumentCount(), documents + 1);
    EXPECT_NE(GetProject(), first);
    EXPECT_EQ(GetActiveDocument()->GetProject(), GetProject());
}

TEST_F(ProjectSettings, TheFileMenuOpensTheSettingsOfTheOpenProject)
{
    StartApp();
    m_app->OnFileNew();
    DProject* project = GetProject();
    ASSERT_NE(project, nullptr);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDiaProjSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_EQ(dialog->GetEditedProject(), project);
        EXPECT_EQ(dialog->GetSelectedModel(), project->GetTerminal()->GetModelId());
        dialog->reject();
    });
    CMainFrame& frame = *m_app->GetMainFrame();
    m_app->OnIdle();
    ASSERT_TRUE(frame.Action(30058)->isEnabled());
    frame.Action(30058)->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(ProjectCount(), 1u);
    EXPECT_EQ(GetProject(), project);
}

// Controller 2's "Change..." button, drawn in its own colours, is a button as wide as the others,
// its text and frame whole, not a bar across its group.
TEST_F(ProjectSettings, TheController2ButtonIsAButtonLikeTheOthers)
{
    StartApp();
    m_app->OnFileNew();
    CDiaProjSet dialog;
    dialog.show();
    QCoreApplication::processEvents();
    auto* controller2 = Control<QPushButton>(dialog, CDiaProjSet::kChangeController2);
    auto* terminal = Control<QPushButton>(dialog, CDiaProjSet::kChangeTerminal);
    ASSERT_TRUE(controller2 && terminal);
    EXPECT_EQ(controller2->width(), terminal->width());
    EXPECT_LE(controller2->width(), controller2->sizeHint().width());
    EXPECT_LT(controller2->width(), controller2->parentWidget()->width() / 2);
    EXPECT_GE(controller2->width(),
              controller2->fontMetrics().horizontalAdvance(controller2->text()));
    dialog.reject();
}

TEST_F(ProjectSettings, AModelWithoutAlarmsClosesTheAlarmViewOnlyWhenTheUserAgrees)
{
    const std::optional<CatalogueEntry> withAlarms =
        FindModel([](const Terminal& t) { return t.HasAdapterKind(AdapterKind::Alarm); });
    const std::optional<CatalogueEntry> withoutAlarms = FindModel([&](const Terminal& t) {
        return !t.HasAdapterKind(AdapterKind::Alarm) &&
               t.GetFamilyName() != CreateTerminal(withAlarms->modelId)->GetFamilyName();
    });
    ASSERT_TRUE(withAlarms && withoutAlarms);
    StandInViews alarmView{kViewAlarm};
    StartApp();
    COstWinDoc* document = NewProjectOf(withAlarms->modelId);
    ASSERT_NE(document, nullptr);
    DProject& project = *document->GetProject();
    auto alarm = std::make_unique<DAlarm>();
    alarm->m_text.SetText("Pump overheated");
    alarm->AddTail(std::make_unique<DTxStaticString>("Pump overheated", 0, 0));
    project.Get<DAlarmContainer>(DProject::kAlarms)->AddTail(std::move(alarm));
    ASSERT_TRUE(OpenOrActivateView(kViewAlarm));
    document->SetModifiedFlag(false);
    HintRecorder recorder;
    document->AddView(&recorder);

    const std::string before = TextForm(project, "before.tva");
    const std::string profileTerminal = Profile::GetString("General", "Terminal");
    const std::string profileDriver = Profile::GetString("General", "DefaultPLCDriverName");
    auto changeModel = [&](MessageResult answer) {
        m_user.QueueAnswer(answer);
        CDiaProjSet dialog;
        dialog.show();
        dialog.ApplyTerminalSelection(withoutAlarms->text);
        return PressOk(dialog);
    };

    // Cancel of the question: the dialog closes and nothing changed.
    EXPECT_EQ(changeModel(MessageResult::Cancel), 1);
    EXPECT_TRUE(WasShown("The project contains objects not supported by this terminal. These will be deleted."));
    EXPECT_EQ(project.GetTerminal()->GetModelId(), withAlarms->modelId);
    EXPECT_NE(FindViewOfKind(kViewAlarm), nullptr);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(recorder.hints.empty());
    EXPECT_EQ(Profile::GetString("General", "Terminal"), profileTerminal);
    EXPECT_EQ(Profile::GetString("General", "DefaultPLCDriverName"), profileDriver);
    EXPECT_TRUE(TextForm(project, "after.tva") == before);

    // OK: the alarm view closes, the alarms go and the views hear of it.
    EXPECT_EQ(changeModel(MessageResult::Ok), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(project.GetTerminal()->GetModelId(), withoutAlarms->modelId);
    EXPECT_EQ(FindViewOfKind(kViewAlarm), nullptr);
    EXPECT_EQ(project.Get<DAlarmContainer>(DProject::kAlarms)->GetCount(), 0u);
    EXPECT_EQ(recorder.hints, (std::vector<int>{10, 4, 14}));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Profile::GetString("General", "Terminal"),
              GetTerminalModelRegistry().GetModelName(withoutAlarms->modelId));
    document->RemoveView(&recorder);
}

TEST_F(ProjectSettings, AModelWithoutASecondControllerDisablesController2)
{
    const std::optional<CatalogueEntry> twoControllers =
        FindModel([](const Terminal& t) { return t.SupportsSecondController(); });
    const std::optional<CatalogueEntry> oneController =
        FindModel([](const Terminal& t) { return !t.SupportsSecondController(); });
    ASSERT_TRUE(twoControllers && oneController);
    StartApp();
    ASSERT_NE(NewProjectOf(twoControllers->modelId), nullptr);

    CDiaProjSet dialog;
    dialog.show();
    auto* group = Control<QGroupBox>(dialog, CDiaProjSet::kController2Group);
    auto* button = Control<QPushButton>(dialog, CDiaProjSet::kChangeController2);
    // The shipped drivers share a terminal with a second controller.
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    dialog.SetSelection(2, DefaultDriverOf(twoControllers->modelId));

    dialog.ApplyTerminalSelection(oneController->text);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(dialog.GetSelection(2).IsEmpty());
    dialog.reject();
}

// Colour schemes go with models that show colours: a model without them disables the scheme
// controls and leaves the project without a scheme.
TEST_F(ProjectSettings, AModelWithoutColoursHasNoColourScheme)
{
    const std::optional<CatalogueEntry> colours = FindModel([](const Terminal& t) { return t.HasColors(); });
    const std::optional<CatalogueEntry> noColours = FindModel([](const Terminal& t) { return !t.HasColors(); });
    ASSERT_TRUE(colours && noColours);
    StartApp();
    COstWinDoc* document = NewProjectOf(colours->modelId);
    ASSERT_NE(document, nullptr);
    document->GetProject()->m_colorScheme.SetText("Night");

    CDiaProjSet dialog;
    dialog.show();
    auto* group = Control<QGroupBox>(dialog, CDiaProjSet::kSchemeGroup);
    EXPECT_TRUE(group->isEnabled());
    // A scheme whose file is missing is listed by its kept name.
    EXPECT_EQ(dialog.GetSchemeName(), "Night");
    dialog.ApplyTerminalSelection(noColours->text);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, CDiaProjSet::kChangeScheme)->isEnabled());
    EXPECT_EQ(PressOk(dialog), 1);
    EXPECT_EQ(document->GetProject()->GetTerminal()->GetModelId(), noColours->modelId);
    EXPECT_EQ(document->GetProject()->m_colorScheme.GetText(), "");
}

// The project's colour scheme comes back as the project stores it, letters of the code page
// included, and OK with nothing changed keeps the scheme loaded and the project unmarked.
TEST_F(ProjectSettings, OkWithNothingChangedKeepsTheSchemeAndMarksNothing)
{
    const std::optional<CatalogueEntry> colours = FindModel([](const Terminal& t) { return t.HasColors(); });
    ASSERT_TRUE(colours);
    StartApp();
    COstWinDoc* document = NewProjectOf(colours->modelId);
    ASSERT_NE(document, nullptr);
    DProject& project = *document->GetProject();
    const std::string green = "Gr\xfcn";  // ANSI, as project texts are
    const fs::path file = ColorSchemeFolder(*project.GetTerminal()) / "Gr\u00fcn.clr";
    fs::create_directories(file.parent_path());
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "Harbour.clr", file, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(project.LoadColorScheme(green));
    ASSERT_NE(project.GetColorScheme(), nullptr);
    project.SetModified(false);

    CDiaProjSet dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetSchemeName(), green);
    EXPECT_EQ(PressOk(dialog), 1);
    EXPECT_EQ(project.m_colorScheme.GetText(), green);
    EXPECT_NE(project.GetColorScheme(), nullptr);
    EXPECT_FALSE(project.IsModified());
    fs::remove(file);
}

// The scheme chosen for a model is the one the next project of that model starts from, every
// letter of its name kept, a letter of the code page that the OEM set lacks included.
TEST_F(ProjectSettings, TheSchemeChosenForAModelComesBackWhole)
{
    const std::optional<CatalogueEntry> colours = FindModel([](const Terminal& t) { return t.HasColors(); });
    ASSERT_TRUE(colours);
    StartApp();
    COstWinDoc* document = NewProjectOf(colours->modelId);
    ASSERT_NE(document, nullptr);
    const std::string forest = "\x8Auma";  // ANSI, as project texts are
    const fs::path file = ColorSchemeFolder(*document->GetProject()->GetTerminal()) / "\u0160uma.clr";
    fs::create_directories(file.parent_path());
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "Harbour.clr", file, fs::copy_options::overwrite_existing);
    const ColorSchemeDialogRunner before =
        RegisterColorSchemeDialog([&](Terminal&, std::string& name, bool) { return name = forest, true; });
    {
        CDiaProjSet dialog;
        dialog.show();
        Control<QPushButton>(dialog, CDiaProjSet::kChangeScheme)->click();
        EXPECT_EQ(PressOk(dialog), 1);
    }
    RegisterColorSchemeDialog(before);
    EXPECT_EQ(document->GetProject()->m_colorScheme.GetText(), forest);

    document->GetProject()->m_colorScheme.SetText("");  // as a new project of the model has none
    CDiaProjSet dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetSchemeName(), forest);
    dialog.reject();
    fs::remove(file);
}

// File/New with another family's model and another shipped driver: the new project's block list
// opens, and the saved project comes back with both.
TEST_F(ProjectSettings, ANewProjectOfTheChosenModelAndDriverIsSavedSo)
{
    StartApp();
    m_app->OnFileNew();  // the model new projects start from
    const std::string family = GetProject()->GetTerminal()->GetFamilyName();
    const std::optional<CatalogueEntry> other =
        FindModel([&](const Terminal& t) { return t.GetFamilyName() != family && t.GetDisplay(); });
    ASSERT_TRUE(other);
    {
        SettingsAnswer chooseModelAndDriver([&](CDiaProjSet& dialog) {
            dialog.show();
            dialog.ApplyTerminalSelection(other->text);
            QTimer::singleShot(0, [] {
                auto* choice = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(choice, nullptr);
                auto choose = [choice](int id, const char* text) {
                    auto* list = Control<QListWidget>(*choice, id);
                    const QList<QListWidgetItem*> items = list->findItems(QString::fromLatin1(text), Qt::MatchContains);
                    ASSERT_FALSE(items.isEmpty()) << text;
                    list->setCurrentItem(items.front());
                };
                choose(CDiaSelectPLC::kBrandList, "Orlan");
                choose(CDiaSelectPLC::kProtocolList, "FX");
                choice->accept();
            });
            dialog.OnChangeController1();
            EXPECT_EQ(dialog.GetSelection(1).GetDriver(), "FXCPU32");
            Screenshot(dialog, "project-settings.png");
            return PressOk(dialog);
        });
        m_app->OnFileNew();
    }
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    // The document's first view: the block list, or the block manager where the user chose so.
    EXPECT_TRUE(FindViewOfKind(kViewBlockList) || FindViewOfKind(kViewBlockDiagram));
    EXPECT_EQ(document->GetProject()->GetTerminal()->GetModelId(), other->modelId);
    Screenshot(*m_app->GetMainFrame(), "project-settings-new-project.png");

    const fs::path file = m_folder / "chosen.tva";
    SetProjectFilePrompt([&](std::string& fileName, unsigned, bool) {
        fileName = file.string();
        return true;
    });
    ASSERT_TRUE(document->DoSave({}, true));
    m_app->GetDocTemplate()->CloseAllDocuments(false);
    COstWinDoc* reopened = m_app->OpenDocumentFile(file.string());
    ASSERT_NE(reopened, nullptr);
    std::uint32_t modelId = 0;
    DriverSelection driver;
    reopened->GetProject()->GetModelAndDriverInfo(modelId, driver, 1);
    EXPECT_EQ(modelId, other->modelId);
    EXPECT_EQ(driver.GetDriver(), "FXCPU32");
}

} // namespace
