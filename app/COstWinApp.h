#pragma once

#include "uikit/CommandRouting.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ApplicationHost;
class BatchUserInteraction;
class DrawingEnvironment;
class CheckListWindows;
class CMainFrame;
class COstDocTemplate;
class COstWinDoc;
class CSplashWnd;
class ScreenFitFilter;
class DMain;
class ProjectPrintFiles;
class QTimer;
namespace Profile {
class SettingsKeptInMemory;
}

// The one application object: starts the program (settings, language table, DMain, the document
// template, the main frame, hidden models, transfer settings, command line, driver scan), runs its
// idle work and the commands that need no open document, and writes the settings back at exit.
class COstWinApp final : public QObject
{
public:
    COstWinApp();
    ~COstWinApp() override;

    // Start-up from the command line's arguments, the program's name first, each the bytes the
    // system gave it (a file name is the file system's bytes, in whatever encoding); false when the
    // program must end (no drivers, no settings object, after a print).
    bool InitInstance(const std::vector<std::string>& arguments);
    // Writes the settings back; also after a failed start-up. A run from the command line keeps
    // every setting it writes in memory only, from start-up until the application object goes.
    void ExitInstance();

    DMain* GetMain() const { return m_main.get(); }
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    COstDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }

    // Opens a project file (or activates its window when it is open already); null on failure.
    COstWinDoc* OpenDocumentFile(const std::string& path);
    void OnFileNew();
    void OnFileOpen();
    void OnOpenRecentFile(int index);
    // Opens each project file of folder, writes the project as it stands back to its file and
    // closes it, then ends the program with ResaveStatus. Other entries are passed over; temporary
    // files older than the run, left by a save or a print that did not end, are removed. Asks
    // nobody: every message is a line on standard error, the file and the text.
    void ResaveProjectsInDirectory(const std::string& folder);
    // 0 when every project file was read and written back unchanged by the reader and no warning
    // was told since start-up, else 1.
    int ResaveStatus() const { return m_resaveStatus; }
    // The exit status of a start that ended at once: 0 after a command-line print that printed,
    // 2 for a switch without its argument, else 1.
    int StartStatus() const { return m_startStatus; }

    // The recent-file list, newest first (four entries at most).
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    void AddToRecentFileList(const std::string& path);
    // The file each project's print to a file goes to, for this run.
    ProjectPrintFiles& GetPrintFiles() const { return *m_printFiles; }

    // File/New asks this for the new project (the project settings dialog, unless another was set
    // before start-up): it makes the project current and answers false on Cancel. Without one, a
    // default project is made.
    void SetNewProjectDialog(std::function<bool()> dialog) { m_newProjectDialog = std::move(dialog); }

    bool IsSyncAlarms() const { return m_syncAlarms; }
    bool IsSyncAlarmsManual() const { return m_syncAlarmsManual; }
    bool IsResaveFolderMode() const { return m_resaveFolderMode; }
    // Started to resave a folder or to print: every message goes to standard error with its
    // default answer, and no window opens.
    bool IsBatchRun() const { return m_batch != nullptr; }
    bool IsSaveSplash() const { return m_saveSplash; }
    bool GetShowAllDrivers() const { return m_showAllDrivers; }
    void ToggleShowAllDrivers() { m_showAllDrivers = !m_showAllDrivers; }
    // The name of the private clipboard format: product version and version text, so that only the
    // same program version exchanges project objects.
    const std::string& GetProjectClipboardFormat() const { return m_clipboardFormat; }

    // The help file: beside the active language table when it has one, else beside the program
    // (the file name with the extension "hlp"). A language change sets it for the table's path
    // ("EXE": the program's own texts).
    const std::string& GetHelpFile() const { return m_helpFile; }
    void SetHelpFileFor(const std::string& languagePath);
    // The help commands: the help file in the desktop's viewer; a missing one is reported.
    void OnHelp();
    // Replaces how the help file is shown (tests record it); the previous way is handed back. An
    // empty one restores the desktop's viewer.
    using HelpViewer = std::function<bool(const std::string& path)>;
    static HelpViewer SetHelpViewer(HelpViewer viewer);

    // The brand configuration of this build.
    static constexpr bool IsBrandBit0() { return false; }
    static constexpr bool IsBrandBit1() { return true; }
    static constexpr bool IsBrandBit2() { return false; }
    static constexpr bool IsBrandBit3() { return false; }
    static constexpr bool IsBrandBit4() { return false; }
    static constexpr bool IsBrandBit5() { return false; }
    static constexpr bool IsBrandBit6() { return false; }
    static constexpr bool IsInternalBuild() { return false; }
    static constexpr bool IsBrandBit0OrInternal() { return IsBrandBit0() || IsInternalBuild(); }
    static constexpr bool IsHiddenModelDefaultOn() { return false; }

    // The application's commands; other parts of the program add theirs.
    static CommandMap<COstWinApp>& Commands();
    bool OnCommand(int id);
    bool OnUpdateCommand(CCmdUI& ui);

    // Idle work: keeps the commands' menu items, buttons and status panes current, closes the splash
    // window when its time is over and then offers the tip of the day.
    void OnIdle();

    // The splash window while it shows; null before start-up, after it closed, and when
    // "Settings"/"NoSplash" is "Yes" or the program was started to print.
    CSplashWnd* GetSplash() const { return m_splash.get(); }
    // The splash closed and the tip of the day is yet to be offered at the next idle time.
    bool IsTipPending() const { return m_tipPending; }
    void OnAppAbout();
    void OnTipOfTheDay();

protected:
    // A key or mouse press closes the splash window; the press goes on to its window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSplash();
    void CloseSplash();
    void ShowTipAtStartup();
    void LoadLanguageTable();
    // The main window and the document template in it, once. A run from the command line makes
    // them only when it opens a document: one that ends without (a resave of a folder without
    // projects) draws no window and loads no font.
    void CreateMainFrame();
    void PlaceMainFrame();
    void EnableHiddenModels();
    void LoadRecentFiles();
    void SaveRecentFiles() const;

    // A command-line run's settings, kept from start-up until every view and frame has gone.
    std::unique_ptr<Profile::SettingsKeptInMemory> m_settingsKept;
    std::unique_ptr<ApplicationHost> m_host;  // the framework's host from start-up on
    std::unique_ptr<CheckListWindows> m_checkLists;  // the project test view and verify errors dialog
    // What the terminals and the model ask of the drawing layers, from before the first project on.
    std::unique_ptr<DrawingEnvironment> m_drawing;
    std::unique_ptr<DMain> m_main;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<COstDocTemplate> m_docTemplate;
    std::unique_ptr<CSplashWnd> m_splash;
    std::unique_ptr<ScreenFitFilter> m_screenFit;  // keeps every window on the screen as it shows
    std::unique_ptr<BatchUserInteraction> m_batch;  // installed for a batch run, from start-up on
    std::vector<std::string> m_recentFiles;
    std::unique_ptr<ProjectPrintFiles> m_printFiles;
    std::function<bool()> m_newProjectDialog;
    std::string m_clipboardFormat;
    std::string m_helpFile;
    QTimer* m_idleTimer = nullptr;
    std::uint64_t m_settingsFlushed = 0;  // the settings' generation when idle work last flushed them
    bool m_syncAlarms = false;
    bool m_syncAlarmsManual = false;
    int m_resaveStatus = 0;
    int m_startStatus = 1;
    bool m_resaveFolderMode = false;
    bool m_saveSplash = false;
    bool m_tipPending = false;
    bool m_showAllDrivers = false;
};

// The OR of the brand bits, handed to every driver library.
constexpr std::uint32_t GetDriverAppFlags()
{
    return (COstWinApp::IsBrandBit0() ? 0x01u : 0u) | (COstWinApp::IsBrandBit1() ? 0x02u : 0u) |
           (COstWinApp::IsBrandBit2() ? 0x04u : 0u) | (COstWinApp::IsBrandBit3() ? 0x08u : 0u) |
           (COstWinApp::IsBrandBit4() ? 0x10u : 0u) | (COstWinApp::IsBrandBit5() ? 0x20u : 0u) |
           (COstWinApp::IsBrandBit6() ? 0x40u : 0u);
}
