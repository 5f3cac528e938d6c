#include "tests/app/NewDocumentTest.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "app/CProjectFileDialog.h"
#include "app/MenuTable.h"
#include "app/DocumentCommands.h"
#include "blockmanager/CDiaGrahpEdit.h"
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalCatalogue.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/FrameworkTexts.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <set>

// The document's commands as the current model offers them.
namespace {

// A model that has exactly the adapters and LEDs a test gives it, and no terminal picture.
class StandInModel final : public Terminal
{
public:
    StandInModel(std::set<AdapterKind> adapters, std::optional<int> leds)
        : m_adapters(std::move(adapters)), m_leds(leds)
    {
    }
    std::string GetFamilyName() const override { return "STANDIN"; }
    std::uint32_t GetModelId() const override { return 0; }
    std::uint32_t GetProjectMemorySize() const override { return 0; }
    std::uint32_t GetTypeForTag(std::string_view) const override { return 0; }
    int DecodeIOAddress(std::uint32_t, IOAddressParts&) const override { return 0; }
    std::uint32_t EncodeIOAddress(const IOAddressParts&) const override { return 0; }

protected:
    // Kinds outside the set give null, which is how this model says it lacks an adapter; the kinds
    // inside it share one placeholder text.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return m_adapters.count(kind) ? "StandIn" : nullptr;
    }
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        // An empty optional passes through as empty, so a model without LEDs stays distinct from
        // one with a count such as 8.
        spec.leds = m_leds;
        return spec;
    }

private:
    std::set<AdapterKind> m_adapters;
    std::optional<int> m_leds;
};

// Registers a recording target for the scope.
class RecordingTarget
{
public:
    // The answer is what the command gets back from its target: 1 by default, 0 to play a
    // cancelled dialog.
    explicit RecordingTarget(DocumentTarget target, int answer = 1) : m_target(target)
    {
        // The runner holds a pointer to this object, so it must not stay registered after the
        // object is gone. The one it displaces is kept for the destructor.
        m_previous = RegisterDocumentTarget(target, [this, answer](int argument) {
            arguments.push_back(argument);
            return answer;
        });
    }
    // Puts back the displaced runner even if it was empty, so a target that was unregistered
    // before the scope is unregistered again after it.
    ~RecordingTarget() { RegisterDocumentTarget(m_target, std::move(m_previous)); }
    // A copy would restore the earlier runner a second time, while the registered lambda would
    // still record into the original.
    RecordingTarget(const RecordingTarget&) = delete;
    RecordingTarget& operator=(const RecordingTarget&) = delete;

    // One entry per call, in call order, so a comparison with the whole vector also checks how
    // often the target ran.
    std::vector<int> arguments;

private:
    DocumentTarget m_target;
    DocumentTargetRunner m_previous;
};

class DocumentCommands : public NewDocumentTest
{
protected:
    // The project runs on the stand-in for the test; its own model comes back at the end.
    void UseModel(std::set<AdapterKind> adapters, std::optional<int> leds = std::nullopt)
    {
        // The model has to be handed over before the state is asked for, since the commands are
        // judged by the project's current terminal.
        std::unique_ptr<Terminal> previous =
            m_document->GetProject()->SetTerminal(std::make_unique<StandInModel>(std::move(adapters), leds), false);
        if (!m_ownModel)
            m_ownModel = std::move(previous);
    }

    bool IsEnabled(int id, bool popup = false)
    {
        CCmdUI ui(id, popup);
        // The document must recognise the id at all; a command it doesn't handle fails here
        // instead of passing as merely disabled.
        EXPECT_TRUE(m_document->OnUpdateCommand(ui)) << id;
        // A popup's state is kept apart from that of the row with the same id; if the update left
        // it unset, it counts as disabled.
        return popup ? ui.PopupEnabled().value_or(false) : ui.IsEnabled();
    }
};

TEST_F(DocumentCommands, FollowTheModelsAdaptersAndHardware)
{
    StandInViews ledList{kViewLed};
    // A row without its target is off whatever the model has, so both are registered to leave the
    // model as the deciding factor.
    RecordingTarget services(DocumentTarget::NetServices);
    RecordingTarget accounts(DocumentTarget::NetAccounts);
    struct Case
    {
        const char* name;
        std::set<AdapterKind> adapters;
        std::optional<int> leds;
        int id;
        bool popup;
        bool enabled;
    };
    // Id 30180 is asked both ways: with connections alone its popup is on while its row is off.
    const Case cases[] = {
        {"LEDs", {}, 8, 30014, false, true},
        {"no LEDs", {}, std::nullopt, 30014, false, false},
        {"only connections: popup", {AdapterKind::SetupNetConnection}, {}, 30180, true, true},
        {"only connections: services", {AdapterKind::SetupNetConnection}, {}, 30180, false, false},
        {"no network: popup", {AdapterKind::SetupUI}, {}, 30180, true, false},
        {"accounts: popup", {AdapterKind::SetupNetAccount}, {}, 30180, true, true},
        {"accounts", {AdapterKind::SetupNetAccount}, {}, 30181, false, true},
        {"no picture: show terminal", {}, {}, 30125, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseModel(c.adapters, c.leds);
        EXPECT_EQ(IsEnabled(c.id, c.popup), c.enabled);
    }
    // The main window's Network popup follows the same update.
    CMainFrame& frame = *m_app->GetMainFrame();
    QAction* network = nullptr;
    for (QAction* entry : frame.GetPopup(MenuKind::Document, kPopupSetup)->actions())
        if (entry->text() == QStringLiteral("&Network"))
            network = entry;
    ASSERT_NE(network, nullptr);
    for (const auto& [adapters, enabled] : {std::pair{std::set{AdapterKind::SetupNetConnection}, true},
                                            std::pair{std::set{AdapterKind::SetupUI}, false}}) {
        UseModel(adapters);
        // Runs after the swap so that the menu entry is refreshed from the new model.
        frame.UpdateCommandUI();
        EXPECT_EQ(network->isEnabled(), enabled);
    }
    // Without a picture no check mark either, whatever the project holds.
    m_document->GetProject()->m_showTerminalAround.SetValue(true);
    CCmdUI ui(30125);
    m_document->OnUpdateCommand(ui);
    // An unset check mark would read as true and fail, so the update has to clear it explicitly.
    EXPECT_FALSE(ui.Checked().value_or(true));
}

TEST_F(DocumentCommands, ARowWithoutItsTargetStaysOffAndRunsItOnceRegistered)
{
    // The program registers this target when it starts; the test begins without it.
    DocumentTargetRunner registered = RegisterDocumentTarget(DocumentTarget::IOChange, {});
    EXPECT_FALSE(IsEnabled(30122));
    HintRecorder recorder;
    m_document->AddView(&recorder);
    {
        RecordingTarget change(DocumentTarget::IOChange);
        EXPECT_TRUE(IsEnabled(30122));
        EXPECT_TRUE(m_document->OnCommand(30122));
        EXPECT_EQ(change.arguments, std::vector<int>{0});
    }
    EXPECT_EQ(recorder.hints, std::vector<int>{4});
    {
        RecordingTarget cancelled(DocumentTarget::IOChange, 0);
        // A cancelled command still counts as handled, hence true; only the hint to the views is
        // missing.
        EXPECT_TRUE(m_document->OnCommand(30122));
    }
    EXPECT_EQ(recorder.hints, std::vector<int>{4});  // no hint after Cancel
    // The recorder is a local object, so the document must drop it before the test returns.
    m_document->RemoveView(&recorder);
    EXPECT_FALSE(IsEnabled(30122));
    // Only EXPECT checks come before this, so it is reached even after a failure; an ASSERT could
    // return early and leave the target empty for later tests.
    RegisterDocumentTarget(DocumentTarget::IOChange, std::move(registered));
}

TEST_F(DocumentCommands, NewLanguageEndsAtTenLanguages)
{
    RecordingTarget wizard(DocumentTarget::MultiLanguageWizard);
    DProject& project = *m_document->GetProject();
    UseModel({AdapterKind::SetupMultiLanguage});
    EXPECT_TRUE(IsEnabled(30288));
    // Starts at the tables the project already has: with 1 present it adds Language1 to Language9.
    // A negative result means the table was not added.
    for (int i = project.GetTextTableCount(); i < 10; ++i)
        ASSERT_GE(project.AddTextTable(nullptr, "Language" + std::to_string(i)), 0) << i;
    EXPECT_EQ(project.GetTextTableCount(), 10);
    EXPECT_FALSE(IsEnabled(30288));
}

TEST_F(DocumentCommands, AConnectionOpensTheDialogOfItsPortGroup)
{
    // A project of the first model with TCP/IP connections.
    DPortSel::PortField* field = nullptr;
    for (int i = 0; std::optional<CatalogueEntry> entry = GetTerminalCatalogueEntry(i); ++i) {
        std::unique_ptr<Terminal> model = CreateTerminal(entry->modelId);
        if (!model || !model->HasAdapterKind(AdapterKind::SetupNetConnection))
            continue;
        NewProjectOf(entry->modelId);
        // The new project brings its own active document, so the pointer is fetched again before
        // use.
        m_document = GetActiveDocument();
        field = m_document->GetProject()->Get<DSetup>(DProject::kSetup)->GetPortSel().GetFieldByRole(
            DPortSel::kRoleTcpIp1);
        ScopedCurrentProject current(m_document->GetProject());
        if (field->IsAvailable())
            break;
        // Cleared on each miss, so a non-null field after the loop means a usable model was found.
        field = nullptr;
    }
    ASSERT_NE(field, nullptr);
    RecordingTarget serial(DocumentTarget::SerialConnection);
    RecordingTarget ethernet(DocumentTarget::EthernetConnection);
    std::uint32_t ethernetPort = 0;
    // Zero stands for not found, so the search begins at port 1 and stops at the first port of
    // class 6.
    for (std::uint32_t port = 1; port <= std::uint32_t(DPortSel::kLastPort) && !ethernetPort; ++port)
        if (DPortSel::PortClassOf(port) == 6)
            ethernetPort = port;
    ASSERT_NE(ethernetPort, 0u);

    field->SetPort(DPortSel::kPortRS232);
    EXPECT_TRUE(IsEnabled(30126));
    EXPECT_TRUE(m_document->OnCommand(30126));
    field->SetPort(ethernetPort);
    EXPECT_TRUE(m_document->OnCommand(30126));
    // One entry in each list shows that each run reached a single dialog, chosen by the port set
    // just before it.
    EXPECT_EQ(serial.arguments, std::vector<int>{1});
    EXPECT_EQ(ethernet.arguments, std::vector<int>{1});
}

TEST_F(DocumentCommands, TheBitmapEditorFallsBackToTheDefaultThenAFolderWindow)
{
    std::vector<std::string> started;
    std::vector<std::string> explored;
    // Starting a program always fails here and opening a folder succeeds, which drives the command
    // through its whole fallback chain. The lambdas refer to local vectors, so the earlier starter
    // must return before those go.
    const ProgramStarter previous = SetProgramStarter({[&](const std::string& program) {
                                                           started.push_back(program);
                                                           return false;
                                                       },
                                                       [&](const std::string& folder) {
                                                           explored.push_back(folder);
                                                           return true;
                                                       }});
    Profile::WriteString("Settings", "GraphEditorFile", "no-such-painter");
    EXPECT_TRUE(IsEnabled(30017));
    EXPECT_TRUE(m_document->OnCommand(30017));
    SetProgramStarter(previous);
    // The configured program is tried first, then the default, and the folder window opens once
    // after both fail.
    EXPECT_EQ(started, (std::vector<std::string>{"no-such-painter", "MSPaint"}));
    EXPECT_EQ(explored, std::vector<std::string>{QDir::currentPath().toStdString()});
}

// The save dialog offers this build's type and the type of the project model's brand; the open
// dialog this build's only.
TEST_F(DocumentCommands, TheProjectFileTypesFollowTheBuildAndTheModelsBrand)
{
    UseModel({});  // of none of the branded lines: the maker's own
    const QString tarvik = QStringLiteral("TARVIK DIVA Project File (*.tva)");
    CProjectFileDialog save("plant.osa", QDir::tempPath().toStdString(), kAfxSaveFile, false);
    // The comparison is ordered: with false as the last argument the .osa type leads and the
    // model's type follows. With true, the open dialog below lists the .tva type alone.
    EXPECT_EQ(save.nameFilters(), (QStringList{QStringLiteral("Panelforge Project File (*.osa)"), tarvik}));
    CProjectFileDialog open({}, QDir::tempPath().toStdString(), kAfxOpenFile, true);
    EXPECT_EQ(open.nameFilters(), QStringList{tarvik});
}

} // namespace
