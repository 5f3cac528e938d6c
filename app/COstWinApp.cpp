#include "app/COstWinApp.h"

#include "app/AppGlobals.h"
#include "app/ApplicationHost.h"
#include "app/BatchUserInteraction.h"
#include "app/BlockDiagramPrinting.h"
#include "app/BlockDocumentTargets.h"
#include "app/BlockManagerTargets.h"
#include "app/BlockOptionsOpener.h"
#include "app/CAboutDlg.h"
#include "app/CChooseLanguage.h"
#include "app/CDiaProjSet.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/CProjectFileDialog.h"
#include "app/CSplashWnd.h"
#include "app/CTipDlg.h"
#include "app/CheckListWindows.h"
#include "app/DocumentCommands.h"
#include "app/GraphicEditorUndo.h"
#include "app/IOChangeTargets.h"
#include "app/KeyDialogOpeners.h"
#include "app/LanguageTextCommands.h"
#include "app/MacroEditorTarget.h"
#include "app/MultiLanguageSetupTargets.h"
#include "app/PeripheralTargets.h"
#include "app/PickerDialogs.h"
#include "app/PrintJob.h"
#include "app/ProjectFilePrompt.h"
#include "app/ProjectPrintFiles.h"
#include "app/SettingsDocumentTargets.h"
#include "blockmanager/CSymbolManager.h"
#include "blockmanager/CSymbolView.h"
#include "platform/AtomicFile.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "dialogs/items/CDiaQStripOrKey.h"
#include "dialogs/items/CDiaRecipe.h"
#include "dialogs/items/CDriverDataExchange.h"
#include "dialogs/objects/ObjectDialogs.h"
#include "dialogs/setup/NameSourceDialogs.h"
#include "dialogs/setup/SetupDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "dialogs/transfer/TransferDialogs.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"
#include "model/CLangTool.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/AlarmSync.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminalpicture/DrawingEnvironment.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameworkTexts.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/PropertySheetLaunchers.h"
#include "uikit/ScreenFit.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CLangXref.h"
#include "views/CLoggersView.h"
#include "views/CViewBlockList.h"
#include "views/CViewIOXReference.h"
#include "views/CViewNameList.h"
#include "views/CViewTest.h"
#include "views/CViewTextLanguageLibrary.h"
#include "views/CViewTextLibrary.h"
#include "views/ItemListViews.h"
#include "views/graphic/CViewGraph.h"
#include "views/text/CViewText.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kRecentFileSection = "Recent File List";
constexpr std::size_t kRecentFileCount = 4;
constexpr unsigned kStringNoDrivers = 639;
constexpr unsigned kStringNoHelpFile = 35304;
constexpr unsigned kStringHelpNotShown = 35305;
constexpr unsigned kStringUsage = 60900;
constexpr unsigned kStringPrintNeedsFile = 60901;
constexpr unsigned kStringPrintToNeedsFileAndPrinter = 60902;
constexpr unsigned kStringResaveNeedsFolder = 60903;
constexpr unsigned kStringNotAProject = 60904;
constexpr unsigned kStringStaleTemporaryRemoved = 60905;
constexpr unsigned kStringUnexpectedArgument = 60906;
constexpr unsigned kStringTemporaryInUse = 60907;
constexpr int kIdleIntervalMs = 250;

COstWinApp*& TheApp()
{
    static COstWinApp* app = nullptr;
    return app;
}

// The parsed command line. A switch is a whole argument, matched exactly ("-p" and "-pt" in any
// case, as the framework's own); "--" ends the switches, so that a file name beginning with "-" can
// follow. The command takes a set number of file arguments: a switch it does not know, an argument
// more than it takes, or a resave together with a print is a usage error naming that argument.
struct CommandLine
{
    enum class Shell { FileNew, FileOpen, Print };

    Shell shell = Shell::FileNew;
    std::string file;
    std::string printer;  // "-pt": the argument after the file
    std::string programName;
    bool empty = true;  // no argument at all
    bool saveSplash = false;
    bool syncAlarms = false;
    bool syncAlarmsManual = false;
    bool resaveFolder = false;
    unsigned missingArgument = 0;  // the text that names what a switch lacks; 0 when none does
    std::string unexpected;        // the first argument the command does not take; empty when none

    explicit CommandLine(const std::vector<std::string>& arguments)
    {
        if (!arguments.empty())
            programName = std::filesystem::path(arguments.front()).filename().string();
        bool print = false;
        bool printTo = false;
        bool switches = true;
        std::vector<std::string> files;
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            empty = false;
            // Switches start with '-' only: a '/' starts a path here.
            if (!switches || !argument.starts_with('-')) {
                files.push_back(argument);
                continue;
            }
            if (argument == "--")
                switches = false;
            else if (AnsiEqualsNoCase(argument, "-p"))
                print = true;
            else if (AnsiEqualsNoCase(argument, "-pt"))
                print = printTo = true;
            else if (argument == "-savesplash")
                saveSplash = true;
            else if (argument == "-syncalarms")
                syncAlarms = true;
            else if (argument == "-syncalarmsman")
                syncAlarmsManual = true;
            else if (argument == "-savedemodir")
                resaveFolder = true;
            else
                Unexpected(argument);
        }
        syncAlarmsManual = syncAlarmsManual && syncAlarms;
        if (print && resaveFolder)
            Unexpected("-savedemodir");
        const std::size_t taken = printTo ? 2 : 1;
        if (files.size() > taken)
            Unexpected(files[taken]);
        if (!files.empty())
            file = files[0];
        if (printTo && files.size() > 1)
            printer = files[1];
        if (print && !file.empty())
            shell = Shell::Print;
        else if (!file.empty())
            shell = Shell::FileOpen;
        if (resaveFolder && file.empty())
            missingArgument = kStringResaveNeedsFolder;
        else if (print && file.empty())
            missingArgument = printTo ? kStringPrintToNeedsFileAndPrinter : kStringPrintNeedsFile;
        else if (printTo && printer.empty())
            missingArgument = kStringPrintToNeedsFileAndPrinter;
    }

    // A resave of a folder or a print: nobody is there to answer, from start-up on.
    bool IsBatch() const { return shell == Shell::Print || (shell == Shell::FileOpen && resaveFolder); }
    bool IsUsageError() const { return missingArgument != 0 || !unexpected.empty(); }
    // Started to work without a person, or to be told how to start: the user's settings stay as
    // they are.
    bool KeepsSettings() const { return IsBatch() || IsUsageError(); }

private:
    void Unexpected(const std::string& argument)
    {
        if (unexpected.empty())
            unexpected = argument;
    }
};

// The text with its "%s" replaced by argument.
std::string FormatText(std::string text, const std::string& argument)
{
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

// A modal dialog of the application, the floating palettes hidden while it runs.
void RunModal(QDialog& dialog)
{
    HideFloatingPalettes();
    dialog.exec();
    RestoreFloatingPalettes();
}

// The recent list's item: its number and the file's name with every letter the file system gave it.
std::u16string MenuFileName(std::size_t index, const std::string& path)
{
    return (QStringLiteral("&%1 ").arg(index + 1) + FilePathToQt(path)).toStdU16String();
}

} // namespace

COstWinApp* AfxGetApp()
{
    return TheApp();
}

COstWinApp::COstWinApp() : m_printFiles(std::make_unique<ProjectPrintFiles>())
{
    TheApp() = this;
}

COstWinApp::~COstWinApp()
{
    if (m_splash)
        QCoreApplication::instance()->removeEventFilter(this);
    m_splash.reset();
    m_docTemplate.reset();
    m_mainFrame.reset();
    if (m_batch)
        RestoreFloatingPalettes();  // with no window left, nothing shows again
    m_main.reset();
    m_drawing.reset();
    // Views and dialogs ask the host until the frames are gone.
    m_host.reset();
    m_checkLists.reset();
    if (TheApp() == this)
        TheApp() = nullptr;
}

bool COstWinApp::InitInstance(const std::vector<std::string>& arguments)
{
    const CommandLine commandLine(arguments);
    if (commandLine.KeepsSettings() && !m_settingsKept)
        m_settingsKept = std::make_unique<Profile::SettingsKeptInMemory>();
    // A switch without its argument, or an argument the command does not take, is a usage error:
    // said on standard error, before any window.
    if (commandLine.IsUsageError()) {
        // An argument not taken comes first: a switch then misses what that argument was meant for.
        const std::string why = commandLine.unexpected.empty()
                                    ? LoadResString(commandLine.missingArgument)
                                    : FormatText(LoadResString(kStringUnexpectedArgument),
                                                 EscapedForLog(commandLine.unexpected));
        std::cerr << why << '\n'
                  << FormatText(LoadResString(kStringUsage), commandLine.programName) << std::endl;
        m_startStatus = 2;
        return false;
    }
    // The brand's flags before anything scans the drivers: the resave of a folder scans as soon as
    // it opens a project, and a verdict of the probe holds only for the flags it was reached under.
    SetDriverAppFlags(GetDriverAppFlags());
    // Before anything can show a dialog or a view.
    if (!m_host)
        m_host = std::make_unique<ApplicationHost>();
    if (!m_checkLists)
        m_checkLists = std::make_unique<CheckListWindows>();
    if (!m_screenFit) {
        m_screenFit = std::make_unique<ScreenFitFilter>();
        QCoreApplication::instance()->installEventFilter(m_screenFit.get());
    }
    SetHelpFileFor("EXE");
    if (commandLine.IsBatch() && !m_batch) {
        m_batch = std::make_unique<BatchUserInteraction>(std::cerr);
        // Nobody works in the windows: the floating palettes stay hidden, as under a modal dialog.
        HideFloatingPalettes();
    }
    // A settings file passed over is said once there is someone to tell: a box, or standard error.
    Profile::SetNoticeHandler([](const std::u16string& text) { ShowMessage(text, {}, MessageIcon::Exclamation); });
    LoadLanguageTable();
    if (!m_batch && Profile::GetString("Settings", "NoSplash") != "Yes")
        ShowSplash();

    if (!m_drawing)
        m_drawing = std::make_unique<DrawingEnvironment>();
    m_main = std::make_unique<DMain>();
    RegisterPropertySheetLaunchers();
    RegisterObjectDialogs();
    RegisterSetupDialogs();
    RegisterSettingsDocumentTargets();
    RegisterPeripheralTargets();
    RegisterBlockDocumentTargets();
    RegisterIOChangeTargets();
    RegisterBlockOptionsOpener();
    RegisterKeyDialogOpeners();
    RegisterBlockDiagramPrinter();
    RegisterTransferDialogs();
    RegisterPictureItemDialogs();
    RegisterDocumentTarget(DocumentTarget::Recipe, [](int) {
        CDiaRecipe dialog;
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    });
    // Its changes reach the project at once; it ends with "Exit" only.
    RegisterDocumentTarget(DocumentTarget::DataExchange, [](int) {
        CDriverDataExchange dialog;
        dialog.exec();
        return 1;
    });
    RegisterMacroEditor();
    RegisterProjectSettingsDialog();
    CLangTool::SetViewNotifier([](int hint, DBase* object) { UpdateActiveDocumentViews(nullptr, hint, object); });
    RegisterLanguageTextCommands();
    RegisterMultiLanguageSetupTargets();
    if (!m_newProjectDialog)
        m_newProjectDialog = &RunNewProjectSettings;
    LoadRecentFiles();
    m_clipboardFormat = GetProgramVersion().productVersion + GetVersionText();

    RegisterBlockListView();
    RegisterBlockManagerTargets();
    RegisterNameListView();
    RegisterTestView();
    RegisterLoggersView();
    RegisterIOXReferenceView();
    RegisterTextLibraryViews();
    RegisterTextLanguageLibraryView();
    RegisterLangXrefView();
    RegisterPickerDialogs();
    RegisterNameSourceDialogs();
    RegisterItemListViews();
    RegisterSymbolManagerView();
    RegisterSymbolEditor();
    RegisterGraphicBlockEditor();
    // The graphic editors would repaint through the table while it fills.
    SetUnicodeTableReadingHook([](bool reading) { ShowGraphicEditorViews(!reading); });
    InstallGraphicEditorUndoSource();
    RegisterTextBlockEditor();
    m_main->stampVersion = Profile::GetInt(kGeneral, "StampVersion", 0) != 0;
    // A batch run works in the hidden main window, made when it opens its first document.
    if (!m_batch)
        CreateMainFrame();
    if (!m_batch || commandLine.saveSplash) {
        CreateMainFrame();
        PlaceMainFrame();
    }
    // Above the main window even where no window manager keeps it on top.
    if (m_splash)
        m_splash->raise();

    EnableHiddenModels();
    m_main->GetTransferPort().ReadFromProfile();
    m_main->LoadProjectDirectory();

    if (!commandLine.empty) {
        m_saveSplash = commandLine.saveSplash;
        m_syncAlarms = commandLine.syncAlarms;
        m_syncAlarmsManual = commandLine.syncAlarmsManual;
        m_resaveFolderMode = commandLine.resaveFolder;
    }
    SetAlarmSyncSwitch(m_syncAlarms);
    // Written into the current folder for an installer, also when no splash shows; a failure is not
    // reported.
    if (m_saveSplash) {
        const auto unshown = m_splash ? nullptr : std::make_unique<CSplashWnd>();
        (m_splash ? *m_splash : *unshown).SaveSplashPicture();
    }
    switch (commandLine.shell) {
    case CommandLine::Shell::FileNew: break;
    case CommandLine::Shell::Print:
        // A print request prints the file on the named printer, or the default one, and ends the
        // program; an error told on the way (a bad language table) fails the run too. What it
        // tells from now on is about the file, as a resave's lines are.
        if (m_batch)
            m_batch->SetFile(commandLine.file);
        if (COstWinDoc* document = OpenDocumentFile(commandLine.file))
            m_startStatus = PrintDirect(*document, commandLine.printer) && !(m_batch && m_batch->MetError()) ? 0 : 1;
        return false;
    case CommandLine::Shell::FileOpen:
        if (m_resaveFolderMode)
            ResaveProjectsInDirectory(commandLine.file);
        else
            OpenDocumentFile(commandLine.file);
        break;
    }

    // Floating-point exceptions stay masked: no signal handler is installed for them.
    m_showAllDrivers = Profile::GetInt(kGeneral, "ShowAllDrivers", 0) != 0;
    std::vector<std::string> drivers;
    if (ScanDriverDlls(drivers, 0) == 0 || drivers.empty()) {
        // Names the settings file where the drivers are registered.
        ShowMessage(TextNaming(LoadResString(kStringNoDrivers), "%s", FilePathToUtf16(Profile::SharedFilePath())),
                    {}, MessageIcon::Exclamation);
        return false;
    }

    m_idleTimer = new QTimer(this);
    connect(m_idleTimer, &QTimer::timeout, this, &COstWinApp::OnIdle);
    m_idleTimer->start(kIdleIntervalMs);
    OnIdle();
    return true;
}

void COstWinApp::ExitInstance()
{
    CLangTool::SetViewNotifier({});
    UnregisterLanguageTextCommands();
    UninstallGraphicEditorUndoSource();
    UnregisterBlockDiagramPrinter();
    UnregisterMultiLanguageSetupTargets();
    if (m_main)
        m_main->GetTransferPort().WriteToProfile();
    Profile::WriteInt(kGeneral, "ShowAllDrivers", m_showAllDrivers ? 1 : 0);
    if (m_main)
        m_main->SaveProjectDirectory();
    SaveRecentFiles();
    Profile::Flush();
    Profile::SetNoticeHandler({});
}

// "General"/"Language_DLL" names a language table beside the program; "EXE" keeps the built-in one.
void COstWinApp::LoadLanguageTable()
{
    const std::string value = Profile::GetFilePath(kGeneral, "Language_DLL", "EXE");
    if (value == "EXE")
        return;
    const std::string path = CChooseLanguage::LanguageFolder() + "/" + value;
    // A table that cannot be read or parsed is named with why (the parser names the line).
    const auto refuse = [&path](const FileError& failure) {
        ShowMessage(u"Couldn't use the language file: " + FilePathToUtf16(path) + u"\n" + failure.WideReason(),
                    {}, MessageIcon::Exclamation);
    };
    std::string content;
    try {
        content = StringTable::ReadFile(path);
    } catch (const FileError& failure) {
        refuse(failure);
        return;
    }
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    if (!StringTable::ReadVersion(content, first, second) || second != GetProgramVersion().secondNumber) {
        ShowMessage(u"Language file: " + FilePathToUtf16(path) + u" has wrong file version!", {},
                    MessageIcon::Exclamation);
        return;
    }
    try {
        CChooseLanguage::MakeActive(StringTable::Parse(content, path));
        SetHelpFileFor(path);
    } catch (const FileError& failure) {
        refuse(failure);
    }
}

void COstWinApp::SetHelpFileFor(const std::string& languagePath)
{
    const auto helpOf = [](std::filesystem::path path) { return path.replace_extension("hlp"); };
    const std::filesystem::path own = helpOf(FilePathFromQt(QCoreApplication::applicationFilePath()));
    const std::filesystem::path beside = languagePath == "EXE" ? own : helpOf(languagePath);
    m_helpFile = (std::ifstream(beside).good() ? beside : own).string();
}

namespace {

COstWinApp::HelpViewer& InstalledHelpViewer()
{
    static COstWinApp::HelpViewer viewer;
    return viewer;
}

} // namespace

COstWinApp::HelpViewer COstWinApp::SetHelpViewer(HelpViewer viewer)
{
    return std::exchange(InstalledHelpViewer(), std::move(viewer));
}

void COstWinApp::OnHelp()
{
    if (!std::ifstream(m_helpFile).good()) {
        ShowMessage(TextNaming(LoadResString(kStringNoHelpFile), "%s", FilePathToUtf16(m_helpFile)), {},
                    MessageIcon::Exclamation);
        return;
    }
    const HelpViewer& viewer = InstalledHelpViewer();
    const bool shown = viewer ? viewer(m_helpFile)
                              : QDesktopServices::openUrl(QUrl::fromLocalFile(FilePathToQt(m_helpFile)));
    if (!shown)
        ShowMessage(TextNaming(LoadResString(kStringHelpNotShown), "%s", FilePathToUtf16(m_helpFile)), {},
                    MessageIcon::Exclamation);
}

// The saved placement counts only when it was saved on a desktop of the present size.
void COstWinApp::PlaceMainFrame()
{
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    int width = 0;
    int height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    const std::string screen = Profile::GetString(kGeneral, "ScreenSize");
    const bool sameScreen = std::sscanf(screen.c_str(), "%d,%d", &width, &height) == 2 &&
                            width == desktop.right() + 1 && height == desktop.bottom() + 1;
    const std::string window = sameScreen ? Profile::GetString(kGeneral, "AppWindow") : std::string();
    const bool placed = sameScreen && std::sscanf(window.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom) == 4;
    const bool maximized = Profile::GetInt(kGeneral, "Maximized", 0) != 0;
    if (placed) {
        m_mainFrame->setGeometry(left, top, right - left, bottom - top);
        if (maximized) {
            m_mainFrame->showMaximized();
            return;
        }
    } else {
        m_mainFrame->resize(desktop.size() * 3 / 4);
    }
    m_mainFrame->show();
}

void COstWinApp::CreateMainFrame()
{
    if (m_mainFrame)
        return;
    m_mainFrame = std::make_unique<CMainFrame>();
    m_docTemplate = std::make_unique<COstDocTemplate>(m_mainFrame->MdiArea());
    m_docTemplate->SetViewClass(m_mainFrame->m_blockListAsDefault ? kViewBlockList : kViewBlockDiagram);
    m_main->showTerminalAround = m_mainFrame->m_showTerminalAround != 0;
    m_main->reuseIndex = m_mainFrame->m_reUseIndex != 0;
    m_main->disableSizeWarnings = m_mainFrame->m_disableSizeWarnings != 0;
    m_mainFrame->PostMenuRefresh();
    m_mainFrame->setAcceptDrops(true);
}

void COstWinApp::EnableHiddenModels()
{
    TerminalModelRegistry& registry = GetTerminalModelRegistry();
    registry.Reset();
    registry.LoadSwitches();
}

void COstWinApp::LoadRecentFiles()
{
    m_recentFiles.clear();
    for (std::size_t i = 1; i <= kRecentFileCount; ++i) {
        std::string path = Profile::GetString(kRecentFileSection, "File" + std::to_string(i));
        if (!path.empty())
            m_recentFiles.push_back(std::move(path));
    }
}

void COstWinApp::SaveRecentFiles() const
{
    for (std::size_t i = 0; i < kRecentFileCount; ++i)
        Profile::WriteString(kRecentFileSection, "File" + std::to_string(i + 1),
                             i < m_recentFiles.size() ? m_recentFiles[i] : std::string());
}

void COstWinApp::AddToRecentFileList(const std::string& path)
{
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kRecentFileCount)
        m_recentFiles.resize(kRecentFileCount);
}

COstWinDoc* COstWinApp::OpenDocumentFile(const std::string& path)
{
    if (!m_main)
        return nullptr;
    CreateMainFrame();
    for (const auto& document : m_docTemplate->GetDocuments()) {
        if (!path.empty() && document->GetPathName() == AbsoluteFilePath(path) && !document->GetViews().empty()) {
            if (CChildFrame* frame = GetParentFrame(*document->GetViews().front()))
                m_mainFrame->MdiArea().setActiveSubWindow(frame);
            return document.get();
        }
    }
    return m_docTemplate->OpenDocumentFile(path, true);
}

void COstWinApp::OnFileNew()
{
    if (m_newProjectDialog) {
        if (!m_newProjectDialog())
            return;
    } else if (!CreateCurrentProject()) {
        return;
    }
    if (m_docTemplate && m_docTemplate->OpenDocumentFile({}, true))
        SetActiveDocumentModified(true);
}

void COstWinApp::OnFileOpen()
{
    std::string path;
    if (PromptForProjectFile(path, kAfxOpenFile, true))
        OpenDocumentFile(path);
}

void COstWinApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= int(m_recentFiles.size()))
        return;
    const std::string path = m_recentFiles[index];
    if (!OpenDocumentFile(path))
        std::erase(m_recentFiles, path);
    if (COstWinDoc* document = GetActiveDocument(); document && m_main)
        m_main->SetProjectDirectory(std::filesystem::path(document->GetPathName()).parent_path().string());
}

namespace {

// What the resave of a folder does with one of its entries.
enum class ResaveEntry { Project, StaleTemporary, PassedOver };

// A project file is resaved when the open dialog would list it and it is not hidden; a temporary
// file of a save or of a print to a file, told by the writer's signature in its name, may be stale
// when it is older than the run (the removal leaves it when a running writer holds it).
ResaveEntry ResaveEntryOf(const std::filesystem::directory_entry& entry,
                          std::filesystem::file_time_type runStart)
{
    const std::string name = entry.path().filename().string();
    std::error_code error;
    if (!name.starts_with('.'))
        return CProjectFileDialog::IsProjectFileName(name) && !entry.is_directory(error) ? ResaveEntry::Project
                                                                                          : ResaveEntry::PassedOver;
    const bool temporary = IsWriterTemporaryName(name);
    const bool older = entry.is_regular_file(error) && !entry.is_symlink(error) &&
                       entry.last_write_time(error) < runStart && !error;
    return temporary && older ? ResaveEntry::StaleTemporary : ResaveEntry::PassedOver;
}

} // namespace

// A batch: nobody is asked, every project file is tried, and the status tells whether every one
// was written back as it was read. Each project is closed after its save, so a folder of large
// projects needs no more memory than its largest.
void COstWinApp::ResaveProjectsInDirectory(const std::string& folder)
{
    std::optional<BatchUserInteraction> own;
    BatchUserInteraction& batch = m_batch ? *m_batch : own.emplace(std::cerr);
    const std::filesystem::file_time_type runStart = std::filesystem::file_time_type::clock::now();
    bool failed = false;
    // The entries as they were when the run began: the saves add and remove temporary files.
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        entries.push_back(*it);
    if (error) {
        batch.SetFile(folder);
        batch.WriteLine(error.message());
        failed = true;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string path = entry.path().string();
        batch.SetFile(path);
        switch (ResaveEntryOf(entry, runStart)) {
        case ResaveEntry::PassedOver: batch.WriteLine(LoadResString(kStringNotAProject)); continue;
        case ResaveEntry::StaleTemporary:
            try {
                switch (RemoveAbandonedTemporary(path)) {
                case TemporaryRemoval::Removed: batch.WriteLine(LoadResString(kStringStaleTemporaryRemoved)); break;
                case TemporaryRemoval::InUse: batch.WriteLine(LoadResString(kStringTemporaryInUse)); break;
                case TemporaryRemoval::Gone: break;  // its save ended meanwhile
                }
            } catch (const FileError& failure) {
                batch.WriteLine(Utf16ToUtf8(failure.WideReason()));
                failed = true;
            }
            continue;
        case ResaveEntry::Project: break;
        }
        COstWinDoc* document = OpenDocumentFile(path);
        if (!document) {
            failed = true;
            continue;
        }
        // What the reader read otherwise than the file has it was said; the file stays as it is.
        for (const std::string& line : document->GetOpenReport().DescribeLines())
            batch.WriteLine(line);
        // A colour scheme the project could not take whole fails the run too, but the project is saved.
        failed = failed || document->GetOpenReport().Warns();
        if (!document->GetOpenReport().SaveChangesFile()) {
            try {
                if (document->GetProject()->ExportTextForm(path) != DProject::ExportResult::Saved)
                    failed = true;
            } catch (const std::exception& failure) {
                // The line names the file already: a file error about it gives only why.
                const auto* fileError = dynamic_cast<const FileError*>(&failure);
                batch.WriteLine(FrameworkText(kAfxFailedToSaveDoc) + " " +
                                Utf16ToUtf8(fileError && fileError->Path() == path ? fileError->WideReason()
                                                                                    : ErrorMessage(failure)));
                failed = true;
            }
        }
        document->OnCloseDocument();
        // The frames go now, not when the program's event loop first runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    batch.SetFile({});
    // A warning at start-up (a bad language table) fails the run too.
    m_resaveStatus = failed || batch.MetError() ? 1 : 0;
    // quit() ends only the program's own event loop, never a nested one that is running when the
    // timer fires; the program returns the status when that loop ends.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}

// A batch run shows no window: nothing waits for an idle moment.
void COstWinApp::OnIdle()
{
    if (CDiaTransfer::IsTransferRunning() || !m_mainFrame || m_batch)
        return;
    // Settings written during the run reach their file soon, not only at exit: a run that ends
    // without its exit keeps them.
    if (Profile::Generation() != m_settingsFlushed) {
        Profile::Flush();
        m_settingsFlushed = Profile::Generation();
    }
    m_mainFrame->UpdateCommandUI();
    if (m_splash) {
        if (m_splash->IsExpired())
            CloseSplash();
    } else if (m_tipPending) {
        m_tipPending = false;
        ShowTipAtStartup();
    }
}

void COstWinApp::ShowSplash()
{
    m_splash = std::make_unique<CSplashWnd>();
    m_splash->ShowPainted();
    QCoreApplication::instance()->installEventFilter(this);
}

void COstWinApp::CloseSplash()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_splash->hide();
    // The press that closes it may be on its way to the splash itself.
    m_splash.release()->deleteLater();
    m_tipPending = true;
    if (m_mainFrame)
        m_mainFrame->repaint();
}

bool COstWinApp::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        if (m_splash)
            CloseSplash();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// Only after a splash window closed, so never when it was not shown.
void COstWinApp::ShowTipAtStartup()
{
    CTipDlg tip(m_mainFrame.get());
    if (tip.ShowsAtStartup())
        RunModal(tip);
}

void COstWinApp::OnTipOfTheDay()
{
    CTipDlg tip(m_mainFrame.get());
    RunModal(tip);
}

void COstWinApp::OnAppAbout()
{
    CAboutDlg about(m_mainFrame.get());
    RunModal(about);
}

CommandMap<COstWinApp>& COstWinApp::Commands()
{
    static CommandMap<COstWinApp> commands = [] {
        CommandMap<COstWinApp> map;
        map.Add(ID_FILE_NEW, &COstWinApp::OnFileNew);
        map.Add(ID_FILE_OPEN, &COstWinApp::OnFileOpen);
        map.Add(ID_APP_ABOUT, &COstWinApp::OnAppAbout);
        map.Add(ID_TIP_OF_THE_DAY, &COstWinApp::OnTipOfTheDay);
        for (int id : {ID_HELP_INDEX, ID_HELP, ID_CONTEXT_HELP})
            map.Add(id, &COstWinApp::OnHelp);
        // "&Comm settings...": the workstation's transfer settings, also without an open project.
        map.Add(30054, [](COstWinApp&) { RunSetupDialog(SetupDialog::ComParam); },
                [](COstWinApp&, CCmdUI& ui) { ui.Enable(HasSetupDialog(SetupDialog::ComParam)); });
        for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
            const int index = id - ID_FILE_MRU_FILE1;
            map.Add(
                id, [index](COstWinApp& app) { app.OnOpenRecentFile(index); },
                [index](COstWinApp& app, CCmdUI& ui) {
                    const auto& files = app.GetRecentFiles();
                    const bool present = index < int(files.size());
                    ui.Enable(present);
                    ui.Show(present || index == 0);
                    ui.SetText(present ? MenuFileName(index, files[index]) : u"Recent File");
                });
        }
        return map;
    }();
    return commands;
}

bool COstWinApp::OnCommand(int id)
{
    return Commands().Execute(*this, id);
}

bool COstWinApp::OnUpdateCommand(CCmdUI& ui)
{
    return Commands().Update(*this, ui);
}
