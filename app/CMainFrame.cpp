/*
 * Builds the main window around an MDI area, and keeps its status panes, stored settings and
 * modeless search view. The constructor reads the "General" flags first and then creates the bars
 * and menus; closing writes the flags, window placement and bar state back before the documents
 * are asked to close. UpdateStatusPanes gathers its texts from the current project and the active
 * view and passes them through a cache, so unchanged panes are not touched. Driver updates are
 * refused while a project is open.
 */
#include "app/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/CDiaDriverDownloadWEB.h"
#include "app/CMainFrameParts.h"
#include "app/COstDocTemplate.h"
#include "app/COstWinApp.h"
#include "app/MdiClientBanner.h"
#include "core/ProgramVersion.h"
#include "drivers/DriverDll.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/COstFileDialog.h"
#include "uikit/COstToolBar.h"
#include "uikit/CView.h"
#include "uikit/CommandIcon.h"
#include "uikit/CommandIds.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"
#include "views/CSearchView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <cstdio>
#include <utility>

using namespace CMainFrameParts;

namespace {

// The "General" flags in the order they are read at creation.
struct FlagSetting
{
    const char* key;
    // A pointer to member lets one loop fill all the flags; it is applied to the frame itself,
    // which therefore has to derive from GeneralSettings.
    int GeneralSettings::*member;
    int defaultValue;
};

// A flag that should survive a restart needs an entry in the written table too.
// DisableSizeWarnings stands only here, so closing the program leaves its stored value as it was.
constexpr FlagSetting kReadFlags[] = {
    {"DisableSizeWarnings", &GeneralSettings::m_disableSizeWarnings, 0},
    {"ShowGraphicBlockPalette", &GeneralSettings::m_showGraphicBlockPalette, 1},
    {"ShowTextBlockPalette", &GeneralSettings::m_showTextBlockPalette, 1},
    {"ShowAlignPalette", &GeneralSettings::m_showAlignPalette, 1},
    {"ShowDiagramPalette", &GeneralSettings::m_showDiagramPalette, 1},
    {"MDIMaximized", &GeneralSettings::m_mdiMaximized, 0},
    {"ShowBackgroundBlock", &GeneralSettings::m_showBackgroundBlock, 1},
    {"ShowTerminalAround", &GeneralSettings::m_showTerminalAround, 1},
    {"ReUseIndex", &GeneralSettings::m_reUseIndex, 1},
    {"ShowToolTips", &GeneralSettings::m_showToolTips, 1},
    {"ShowSymbolEditorPalette", &GeneralSettings::m_showSymbolEditorPalette, 1},
    {"BlockListAsDefault", &GeneralSettings::m_blockListAsDefault, 0},
    {"UseOemFont", &GeneralSettings::m_useOemFont, 0},
};

// The flags written at close, in order.
constexpr std::pair<const char*, int GeneralSettings::*> kWrittenFlags[] = {
    {"ShowGraphicBlockPalette", &GeneralSettings::m_showGraphicBlockPalette},
    {"ShowTextBlockPalette", &GeneralSettings::m_showTextBlockPalette},
    {"ShowAlignPalette", &GeneralSettings::m_showAlignPalette},
    {"ShowDiagramPalette", &GeneralSettings::m_showDiagramPalette},
    {"MDIMaximized", &GeneralSettings::m_mdiMaximized},
    {"ShowBackgroundBlock", &GeneralSettings::m_showBackgroundBlock},
    {"ShowTerminalAround", &GeneralSettings::m_showTerminalAround},
    {"ReUseIndex", &GeneralSettings::m_reUseIndex},
    {"BlockListAsDefault", &GeneralSettings::m_blockListAsDefault},
    {"ShowToolTips", &GeneralSettings::m_showToolTips},
    {"UseOemFont", &GeneralSettings::m_useOemFont},
    {"ShowSymbolEditorPalette", &GeneralSettings::m_showSymbolEditorPalette},
};

constexpr int kStatusPanes[] = {ID_PANE_TERMINAL, ID_PANE_DRIVER, ID_PANE_PROJECT_SIZE, ID_INDICATOR_OVR};

constexpr unsigned kStringSize = 15502;
constexpr unsigned kStringCloseProjects = 621;

// The display name of the project's terminal model and the name and version of the driver of its
// default controller.
void DriverVersionTexts(DProject& project, std::string& terminalText, std::string& driverText)
{
    // Both texts stay as the caller passed them when there is no terminal, no driver or no driver
    // information, so the caller hands in empty strings.
    if (Terminal* terminal = project.GetTerminal())
        terminalText = terminal->GetDisplayName();
    DriverDll* driver = project.GetControllerDriver(project.GetDefaultController());
    std::string name;
    std::uint32_t version = 0;
    std::uint32_t code = 0;
    if (driver && driver->GetDriverInfo(name, version, code))
        driverText = name + " " + FormatDriverVersion(version);
}

} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    // The flags are loaded before any child widget exists, so the steps below already see the
    // stored values instead of the defaults.
    ReadSettings();
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    // Closing the active window activates the one used before it, as MDI programs do.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);
    new MdiClientBanner(*m_mdiArea, MdiClientBanner::BannerText(GetVersionText(), COstWinApp::IsInternalBuild()));
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    // A shortcut acts on the window active now, not on the state of the last idle update.
    QCoreApplication::instance()->installEventFilter(this);

    // SetPaneText and SetTagServerOnline use m_statusBar without a null check, so the bar has to
    // exist before either is called.
    CreateStatusBar();
    CreateToolBars();
    BuildMenus();
    ShowFrameMenu();
    setWindowTitle(ToQt(GetProgramVersion().fileDescription));
    setWindowIcon(NamedIcon("program"));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::ReadSettings()
{
    for (const FlagSetting& flag : kReadFlags)
        this->*flag.member = Profile::GetInt(kGeneral, flag.key, flag.defaultValue);
}

void CMainFrame::WriteSettings() const
{
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    char text[64];
    // QRect::right() and bottom() name the last pixel inside, hence the added one: a 1920 by 1080
    // screen at the origin has right 1919 and is stored as "1920,1080".
    std::snprintf(text, sizeof text, "%d,%d", desktop.right() + 1, desktop.bottom() + 1);
    Profile::WriteString(kGeneral, "ScreenSize", text);
    // normalGeometry gives the restored rectangle even while the window is maximized, which is
    // stored separately. The text holds edges, not a size: an 800 by 600 window at 100,50 becomes
    // "100,50,900,650".
    const QRect normal = normalGeometry();
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", normal.left(), normal.top(), normal.left() + normal.width(),
                  normal.top() + normal.height());
    Profile::WriteString(kGeneral, "AppWindow", text);
    Profile::WriteInt(kGeneral, "Maximized", isMaximized() ? 1 : 0);
    const std::pair<const char*, QWidget*> bars[] = {{"ShowToolBar", GetToolBar(kBarStandard)},
                                                     {"ShowToolBarController", GetToolBar(kBarController)},
                                                     {"ShowToolBarLanguage", GetToolBar(kBarLanguage)},
                                                     {"ShowStatusBar", m_statusBar}};
    // isHidden tells whether the bar itself was hidden, whereas isVisible would also be false when
    // only the frame is not showing. A bar that does not exist is stored as 0.
    for (auto [key, bar] : bars)
        Profile::WriteInt(kGeneral, key, bar && !bar->isHidden() ? 1 : 0);
    for (auto [key, member] : kWrittenFlags)
        Profile::WriteInt(kGeneral, key, this->*member);
    // saveState returns binary data, so it is encoded as Base64 to fit a text entry.
    Profile::WriteString(kBarState, "State", saveState().toBase64().toStdString());
}

void CMainFrame::CreateStatusBar()
{
    m_statusBar = new CIconStatusBar(this);
    for (int pane : kStatusPanes)
        m_statusBar->AddTextPane(pane);
    m_statusBar->AddIconPane(ID_PANE_TAG_SERVER);
    m_statusBar->SetPaneEnabled(ID_PANE_TAG_SERVER, false);
    setStatusBar(m_statusBar);
}

std::string CMainFrame::ProjectSizeText(const DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal)
        return {};
    const std::uint32_t bytes = project->GetSize();
    // Rounds to the nearest kilobyte, with an exact half going down: 1536 bytes leave a remainder
    // of 512 and give 1, while 1537 bytes give 2. The memory size below is simply truncated.
    const std::uint32_t kilobytes = bytes / 1024 + (bytes % 1024 > 512 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%s %u/%u kB ", LoadResString(kStringSize).c_str(), kilobytes,
                  terminal->GetProjectMemorySize() / 1024);
    return text;
}

void CMainFrame::SetPaneText(int paneId, const std::string& text)
{
    // The first use of a pane id creates an empty entry, so an empty text for a pane never set
    // returns at once without touching the bar.
    std::string& shown = m_paneTexts[paneId];
    if (shown == text)
        return;
    shown = text;
    m_statusBar->SetPaneText(paneId, ToQt(text));
    m_statusBar->SetPaneTipText(paneId, ToQt(text));
}

void CMainFrame::UpdateStatusPanes()
{
    DProject* project = GetProject();
    std::string terminalText;
    std::string driverText;
    if (project)
        DriverVersionTexts(*project, terminalText, driverText);
    // Without a project the texts are still empty here, which clears what the last project left in
    // the panes.
    SetPaneText(ID_PANE_TERMINAL, terminalText);
    SetPaneText(ID_PANE_DRIVER, driverText);
    SetPaneText(ID_PANE_PROJECT_SIZE, ProjectSizeText(project));
    // The overwrite indicator shows its text while the active view says it is on.
    CView* view = GetActiveView();
    CCmdUI overwrite(ID_INDICATOR_OVR);
    // The pane shows its text only if there is an active view, the view handles the command and it
    // leaves the command enabled.
    const bool on = view && view->OnUpdateCommand(overwrite) && overwrite.IsEnabled();
    SetPaneText(ID_INDICATOR_OVR, on ? LoadResString(ID_INDICATOR_OVR) : std::string());
}

void CMainFrame::SetPaneTipText(int paneId, const std::string& text)
{
    // This bypasses the cache in m_paneTexts, so the tip stays until SetPaneText gets a text that
    // differs from the pane's last one.
    m_statusBar->SetPaneTipText(paneId, ToQt(text));
}

void CMainFrame::SetTagServerOnline(bool online)
{
    m_statusBar->SetIconState(online);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The settings are stored even if the close is then refused, because this comes before the
    // documents are asked.
    WriteSettings();
    COstWinApp* app = AfxGetApp();
    // A false result from CloseAllDocuments keeps the window open; without an application object
    // or document template there is nothing to ask and the close goes ahead.
    if (app && app->GetDocTemplate() && !app->GetDocTemplate()->CloseAllDocuments(true)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Driver update

void CMainFrame::OnUpdateDrivers(bool fromDisk)
{
    DMain* main = GetMain();
    // Checked before any dialog opens, so the user is not asked for a file that could not be used.
    if (main && main->GetCount() > 0) {
        ShowMessage(LoadResString(kStringCloseProjects), {}, MessageIcon::Stop);
        return;
    }
    std::string listPath;
    if (fromDisk) {
        COstFileDialog dialog(true, QStringLiteral("osd"), {}, this);
        dialog.AddFilter(QStringLiteral("Driver File"), QStringLiteral("*.osd"), true);
        if (dialog.exec() != QDialog::Accepted || dialog.GetFileName().isEmpty())
            return;
        listPath = FilePathFromQt(dialog.GetFileName());
    }
    // The path is empty unless the user picked a file from disk, and the list is loaded before the
    // dialog runs modally.
    CDiaDriverDownloadWEB download(listPath, this);
    download.LoadList();
    download.exec();
}

// ---- Find

CSearchView* CMainFrame::GetSearchView() const
{
    return m_searchView.data();
}

void CMainFrame::OnFind()
{
    // The view is created on the first call and reused while it exists; Attach runs on every call,
    // after the window has been shown and activated.
    if (!m_searchView)
        m_searchView = new CSearchView(this);
    m_searchView->show();
    m_searchView->raise();
    m_searchView->activateWindow();
    m_searchView->Attach();
}
