#include "app/COstWinDoc.h"
#include "app/PrintJob.h"

#include "app/AppGlobals.h"
#include "app/CDiaProgress.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/DocumentCommands.h"
#include "app/ProjectFilePrompt.h"
#include "platform/AtomicFile.h"
#include "core/BrandTexts.h"
#include "core/TestList.h"
#include "core/TextFormFile.h"
#include "dialogs/transfer/CDiaTransfer.h"
#include "model/CLangTool.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/AlarmSync.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/NewProjectDefaults.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CView.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameworkTexts.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/WaitCursor.h"

#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr unsigned kStringReading = 650;
constexpr unsigned kStringWriting = 654;
constexpr unsigned kStringOverwriteLossyFile = 9003;
constexpr unsigned kStringOverwriteChangedFile = 9048;
constexpr unsigned kStringAlarmsCaption = 27900;
constexpr unsigned kStringSyncQuestion = 27935;
constexpr int kOpenAttempts = 3;
constexpr std::uint32_t kOpenRetryMs = 1000;


// Opens the file to prove that it can be read now: 0, else the system's error number. A user's open
// tries again, as another program may hold the file for a moment.
int ReadingError(const std::string& path, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (descriptor >= 0) {
            ::close(descriptor);
            return 0;
        }
        const int error = errno;
        if (attempt == attempts)
            return error;
        Clock::SleepMs(kOpenRetryMs);
    }
}

// The project file extension of the current model's brand with its one dot (the product text
// may carry the dot or not).
std::string ProjectExtension()
{
    Terminal* terminal = GetCurrentTerminal();
    const std::string text =
        GetProductText(terminal ? terminal->GetBrand() : TerminalBrand::Tarvik, kProductProjectExtension);
    std::string extension(".");
    if (const std::size_t start = text.find_first_not_of('.'); start != std::string::npos)
        extension.append(text, start);
    return extension;
}

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

std::string ProposedFileName(const std::string& pathName, const std::string& title, bool replace)
{
    if (replace && pathName.empty())
        return title.substr(0, title.find_first_of(" #%;/\\")) + ProjectExtension();
    if (pathName.empty())
        return pathName;
    return std::filesystem::path(pathName).replace_extension(ProjectExtension()).string();
}

DProject* CreateCurrentProject()
{
    DMain* main = GetMain();
    return main && main->NewProject() ? main->GetCurrentProject() : nullptr;
}

COstWinDoc::COstWinDoc(COstDocTemplate& docTemplate) : m_template(docTemplate)
{
}

COstWinDoc::~COstWinDoc()
{
    ReleaseProject();
}

// The project leaves DMain with its document; the project that was current before stays current.
void COstWinDoc::ReleaseProject()
{
    DProject* project = std::exchange(m_pProject, nullptr);
    DMain* main = GetMain();
    if (!project || !main)
        return;
    DContainer::Position position = main->Find(project);
    if (!position) {
        delete project;
        return;
    }
    DProject* previous = SetProject(project);
    main->DeleteAt(position);
    SetProject(previous == project ? nullptr : previous);
}

void COstWinDoc::SetPathName(const std::string& path, bool addToRecentFiles)
{
    // The document's path name is whole: a file named relative to the current folder (on the
    // command line) is shown, printed and saved by its full path.
    m_pathName = AbsoluteFilePath(path);
    if (m_pProject)
        m_pProject->SetDocumentPath(m_pathName);
    SetTitle(FileNameOf(m_pathName));
    if (addToRecentFiles)
        if (COstWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_pathName);
}

void COstWinDoc::SetTitle(const std::string& title)
{
    m_title = title;
    UpdateFrameTitles();
}

void COstWinDoc::SetModifiedFlag(bool modified)
{
    m_modified = modified;
}

void COstWinDoc::OnChangedViewList()
{
    if (GetViews().empty() && !m_closing)
        m_template.RemoveDocument(this);
}

std::vector<COstMdiChildWnd*> COstWinDoc::Frames() const
{
    std::vector<COstMdiChildWnd*> frames;
    for (CView* view : GetViews())
        if (auto* frame = dynamic_cast<COstMdiChildWnd*>(GetParentFrame(*view)))
            frames.push_back(frame);
    return frames;
}

void COstWinDoc::UpdateFrameTitles()
{
    for (COstMdiChildWnd* frame : Frames())
        frame->OnUpdateFrameTitle();
}

bool COstWinDoc::OnNewDocument()
{
    if (!::GetProject())
        CreateCurrentProject();
    m_pProject = ::GetProject();
    if (!m_pProject)
        return false;
    InitializeNewProject(*m_pProject);
    m_pProject->RecalcSize();
    SetModifiedFlag(false);
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMenuRefresh();
    return true;
}

bool COstWinDoc::OnOpenDocument(const std::string& path)
{
    DProject* const previous = ::GetProject();
    WaitCursor wait;
    // A folder, a FIFO, a device or an oversized file is refused at once, before anything waits on it.
    try {
        CheckFileForReading(path);
    } catch (const FileError& failure) {
        ReportSaveLoadException(path, failure, false);
        return false;
    }
    // A run from the command line says at once why; a user's open gives up without a word.
    const COstWinApp* app = AfxGetApp();
    const bool commandLine = app && app->IsBatchRun();
    if (const int error = ReadingError(path, commandLine ? 1 : kOpenAttempts)) {
        if (commandLine)
            ReportSaveLoadException(path, SystemFileError(path, error), false);
        return false;
    }

    SetModifiedFlag(true);
    CDiaProgress progress(true);
    progress.SetTitle(LoadResString(kStringReading) + "...");
    progress.EnableCancel(true);
    std::error_code error;
    progress.SetTotal(std::uint32_t(std::filesystem::file_size(path, error)));
    TextFormLoadReport report;

    try {
        auto project = std::make_unique<DProject>(DProject::ForReading());
        m_pProject = project.get();
        SetProject(m_pProject);
        m_pProject->CreateSubObjects(false);
        GetMain()->AddTail(std::move(project));
        // A project the reader refuses (an unknown terminal model) was told with why already.
        if (!m_pProject->ImportTextForm(path, &report)) {
            SetProject(previous);
            return false;
        }
    } catch (const std::exception& failure) {
        SetProject(previous);
        ReportSaveLoadException(path, failure, false);
        return false;
    }
    SetModifiedFlag(false);
    // The glyphs of a project with 16-bit texts are read now, where their progress window may show;
    // a cancelled reading is tried again at the first lookup.
    if (CLangTool* tool = m_pProject->GetLangTool(); tool && tool->IsUnicode())
        try {
            LoadUnicodeCharacterTable();
        } catch (const UserCancel&) {
        }
    m_lossyOpenPath = report.SaveChangesFile() ? path : std::string();
    m_openReport = std::move(report);
    // The command-line resave tells the report itself; a print from the command line tells it a
    // line for each thing said, worded for what it prints.
    const MessageIcon icon = m_openReport.Warns() ? MessageIcon::Exclamation : MessageIcon::Information;
    if (m_openReport.Empty() || (app && app->IsResaveFolderMode()))
        return true;
    if (commandLine) {
        for (const std::string& line : m_openReport.DescribeLines(TextFormLoadReport::Purpose::Print))
            ShowMessage(line, {}, icon);
    } else {
        ShowMessage(m_openReport.Describe(), {}, icon);
    }
    return true;
}

bool COstWinDoc::IsLossyOpenFile(const std::string& path) const
{
    std::error_code error;
    return !m_lossyOpenPath.empty() &&
           (path == m_lossyOpenPath || std::filesystem::equivalent(path, m_lossyOpenPath, error));
}

bool COstWinDoc::ConfirmOverwrite(const std::string& path)
{
    if (!IsLossyOpenFile(path))
        return true;
    const std::string question =
        LoadResString(m_openReport.DroppedData() ? kStringOverwriteLossyFile : kStringOverwriteChangedFile);
    return ShowMessage(TextNaming(question, "%1", FilePathToUtf16(path)), {}, MessageIcon::Question,
                       MessageButtons::YesNo, MessageResult::No) == MessageResult::Yes;
}

void COstWinDoc::ReportSaveLoadException(const std::string& path, const std::exception& error, bool saving)
{
    std::u16string why;
    // The path is named once: a file error about this file gives only why. Another file is named
    // in its own letters.
    const auto* fileError = dynamic_cast<const FileError*>(&error);
    if (fileError && fileError->Path() == path)
        why.append(u"\n").append(fileError->WideReason());
    else if (!dynamic_cast<const UserCancel*>(&error))
        why.append(u"\n").append(ErrorMessage(error));
    ShowMessage(AnsiToUtf16(FrameworkText(saving ? kAfxFailedToSaveDoc : kAfxFailedToOpenDoc) + "\n") +
                    FilePathToUtf16(path) + why,
                {}, MessageIcon::Exclamation);
}

void COstWinDoc::OnFileSave()
{
    HideFloatingPalettes();
    const bool accessible = !m_pathName.empty() && ::access(m_pathName.c_str(), R_OK | W_OK) == 0;
    DoSave(accessible ? m_pathName : std::string(), true);
    RestoreFloatingPalettes();
}

void COstWinDoc::OnFileSaveAs()
{
    HideFloatingPalettes();
    DoSave({}, true);
    RestoreFloatingPalettes();
}

bool COstWinDoc::DoSave(const std::string& path, bool replace)
{
    CommitPendingEdits();
    std::string newName = path;
    if (newName.empty()) {
        newName = ProposedFileName(m_pathName, m_title, replace);
        if (!PromptForProjectFile(newName, replace ? kAfxSaveFile : kAfxSaveFileCopy, false))
            return false;
    }
    WaitCursor wait;
    // The project is written atomically: a failed or cancelled write leaves any old file as it was,
    // so nothing is removed here.
    if (!WriteProject(newName))
        return false;
    if (replace)
        SetPathName(newName);
    return true;
}

bool COstWinDoc::ChangeTerminalModel(std::uint32_t modelId, const DriverSelection& slot1,
                                     const DriverSelection& slot2)
{
    if (!m_pProject)
        return false;
    UpdateAllViews(nullptr, kHintModelChanging);
    const DProject::ModelChange result = m_pProject->ChangeModel(modelId, slot1, slot2);
    if (result == DProject::ModelChange::Changed) {
        SetModifiedFlag(true);
        UpdateAllViews(nullptr, kHintModelChanged);
    }
    // Objects went, or a cancel put back parts of their own: every list rebuilds.
    UpdateAllViews(nullptr, kHintProjectChanged);
    return result == DProject::ModelChange::Changed;
}

bool COstWinDoc::WriteProject(const std::string& path)
{
    if (!m_pProject || !ConfirmOverwrite(path))
        return false;
    WaitCursor wait;
    CDiaProgress progress(true);
    progress.SetTitle(LoadResString(kStringWriting) + "...");
    progress.EnableCancel(true);
    progress.SetTotal(m_pProject->GetSize());
    try {
        if (m_pProject->ExportTextForm(path) != DProject::ExportResult::Saved)
            return false;
    } catch (const std::exception& failure) {
        ReportSaveLoadException(path, failure, true);
        return false;
    }
    if (IsLossyOpenFile(path))
        m_lossyOpenPath.clear();  // what was left out is gone from the file now
    SetModifiedFlag(false);
    return true;
}

bool COstWinDoc::SaveModified()
{
    // What is being typed belongs to the project the question is about.
    CommitPendingEdits();
    if (!IsModified())
        return true;
    // A project never saved is named by its title (such as "Project1"), as its window shows it.
    const std::string& shownName = m_pathName.empty() ? m_title : m_pathName;
    const std::u16string name =
        shownName.empty() ? AnsiToUtf16(FrameworkText(kAfxUntitled)) : FilePathToUtf16(shownName);
    switch (ShowMessage(TextNaming(FrameworkText(kAfxAskToSave), "%1", name), {}, MessageIcon::Exclamation,
                        MessageButtons::YesNoCancel, MessageResult::Yes)) {
    case MessageResult::Cancel: return false;
    case MessageResult::Yes: return DoSave(m_pathName, true);
    default: return true;
    }
}

bool COstWinDoc::CanCloseFrame(COstMdiChildWnd* frame)
{
    if (CView* view = frame ? frame->GetView() : nullptr)
        view->CommitPendingEdit();
    if (frame && !frame->CanCloseView())
        return false;
    const std::vector<COstMdiChildWnd*> frames = Frames();
    const bool otherFrames = std::any_of(frames.begin(), frames.end(), [frame](auto* other) {
        return other != frame && !other->isHidden();
    });
    return otherFrames || SaveModified();
}

void COstWinDoc::OnCloseDocument()
{
    m_closing = true;
    for (COstMdiChildWnd* frame : Frames())
        frame->CloseWithoutAsking();
    m_template.RemoveDocument(this);
}

void COstWinDoc::OnTransferProject()
{
    // With manual synchronisation the tagged alarms may follow the tag server before they go.
    DProject* project = ::GetProject();
    if (project && AfxGetApp() && AfxGetApp()->IsSyncAlarmsManual() && IsAlarmSyncAvailable(*project) &&
        ShowMessage(LoadResString(kStringSyncQuestion), LoadResString(kStringAlarmsCaption), MessageIcon::Question,
                    MessageButtons::YesNo) == MessageResult::Yes &&
        SynchronizeAlarms(*project, false, true).Changed()) {
        SetModifiedFlag(true);
        UpdateAllViews(nullptr, kHintProjectChanged);
        UpdateAllViews(nullptr, kHintAlarmGroupsChanged);
    }
    HideFloatingPalettes();
    {
        CDiaTransfer dialog(CDiaTransfer::kProjectTransfer, GetMain());
        dialog.exec();
    }
    RestoreFloatingPalettes();
}

void COstWinDoc::OnProjectTest()
{
    WaitCursor wait;
    if (DProject* project = ::GetProject())
        TestProject(*project, true);
}

void COstWinDoc::OnExportTransferFile()
{
    CDiaTransfer dialog(CDiaTransfer::kProjectTransfer, GetMain());
    // A project not saved yet has no folder: its title is proposed.
    dialog.ExportTransferData(m_pathName.empty() ? m_title : m_pathName);
}

CommandMap<COstWinDoc>& COstWinDoc::Commands()
{
    static CommandMap<COstWinDoc> commands = [] {
        CommandMap<COstWinDoc> map;
        map.Add(ID_FILE_SAVE, &COstWinDoc::OnFileSave);
        map.Add(ID_FILE_SAVE_AS, &COstWinDoc::OnFileSaveAs);
        map.Add(ID_FILE_CLOSE, [](COstWinDoc& document) {
            if (document.SaveModified())
                document.OnCloseDocument();
        });
        AddDocumentCommands(map);
        AddPrintCommands(map);
        return map;
    }();
    return commands;
}

bool COstWinDoc::OnCommand(int id)
{
    return Commands().Execute(*this, id);
}

bool COstWinDoc::OnUpdateCommand(CCmdUI& ui)
{
    return Commands().Update(*this, ui);
}
