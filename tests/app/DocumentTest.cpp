#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CDiaProgress.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/CProjectFileDialog.h"
#include "app/ProjectFilePrompt.h"
#include "core/StringTable.h"
#include "drivers/DriverSelection.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "platform/Clock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/TestFiles.h"
#include "uikit/CommandIds.h"
#include "uikit/FrameworkTexts.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// TARVIK 30 V4.00: a model with a modem setup and two serial ports.
constexpr std::uint32_t kModelWithModem = 111;

class DocumentTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_folder = TestSettingsDir() / "projects";
        fs::create_directories(m_folder);
    }

    void TearDown() override
    {
        SetProjectFilePrompt({});
        AppTest::TearDown();
    }

    // File/New, then Save As under name: the document of the new project.
    COstWinDoc* NewProjectSavedAs(const std::string& name)
    {
        m_app->OnFileNew();
        COstWinDoc* document = GetActiveDocument();
        EXPECT_NE(document, nullptr);
        if (!document)
            return nullptr;
        EXPECT_TRUE(document->IsModified());  // a new project is offered for saving
        AnswerFileDialogWith(m_folder / name);
        document->OnFileSaveAs();
        EXPECT_EQ(document->GetPathName(), (m_folder / name).string());
        EXPECT_FALSE(document->IsModified());
        return document;
    }

    void AnswerFileDialogWith(const fs::path& path)
    {
        SetProjectFilePrompt([path](std::string& fileName, unsigned, bool) {
            fileName = path.string();
            return true;
        });
    }

    std::size_t OpenProjectCount() const { return GetMain() ? GetMain()->GetCount() : 0; }

    fs::path m_folder;
};

} // namespace

TEST_F(DocumentTest, NewSaveAsCloseAndReopenGiveTheSameProject)
{
    StartApp();
    COstWinDoc* document = NewProjectSavedAs("first.tva");
    ASSERT_NE(document, nullptr);
    const std::string saved = ReadFile(m_folder / "first.tva");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(m_app->GetRecentFiles().front(), (m_folder / "first.tva").string());

    ASSERT_TRUE(m_app->GetMainFrame()->RouteCommand(ID_FILE_CLOSE));
    EXPECT_TRUE(m_app->GetDocTemplate()->GetDocuments().empty());
    EXPECT_EQ(OpenProjectCount(), 0u);
    EXPECT_EQ(GetProject(), nullptr);

    COstWinDoc* reopened = m_app->OpenDocumentFile((m_folder / "first.tva").string());
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_EQ(GetProject(), reopened->GetProject());
    ASSERT_TRUE(reopened->DoSave((m_folder / "second.tva").string(), false));
    EXPECT_TRUE(ReadFile(m_folder / "second.tva") == saved) << m_folder / "second.tva";
    EXPECT_EQ(reopened->GetPathName(), (m_folder / "first.tva").string());  // a copy keeps the name
    EXPECT_TRUE(m_user.Messages().empty());
}

// A file name outside ASCII is the document's title as the file system spells it: the window
// shows every letter, and the file reopens under the same name.
TEST_F(DocumentTest, AFileNameOutsideAsciiTitlesTheWindowAsSpelled)
{
    StartApp();
    const std::string name = "Pr\u00FCfstand_\u041D\u0430\u0441\u043E\u0441.tva";
    COstWinDoc* document = NewProjectSavedAs(name);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), name);
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    EXPECT_TRUE(GetActiveChildFrame()->windowTitle().startsWith(QString::fromUtf8(name) + u':'))
        << GetActiveChildFrame()->windowTitle().toStdString();

    m_app->GetDocTemplate()->CloseAllDocuments(false);
    COstWinDoc* reopened = m_app->OpenDocumentFile((m_folder / name).string());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetTitle(), name);
    EXPECT_TRUE(m_user.Messages().empty());
}

// File's recent list shows a path outside ASCII with every letter, also after a restart, and the
// item opens that file.
TEST_F(DocumentTest, TheRecentListShowsAPathOutsideAsciiAsSpelled)
{
    StartApp();
    const std::string folder = "Pr\u00FCfstand_\u041D\u0430\u0441\u043E\u0441";
    fs::create_directories(m_folder / folder);
    const std::string name = folder + "/Anlage_\u00E9.tva";
    COstWinDoc* document = NewProjectSavedAs(name);
    ASSERT_NE(document, nullptr);
    // A message names the file in its ANSI letters: the Cyrillic ones it cannot hold are marks.
    document->SetModifiedFlag(true);
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_TRUE(document->SaveModified());
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_NE(m_user.Messages()[0].text.find("/Pr\xFC" "fstand_?????" "/Anlage_\xE9.tva"), std::string::npos)
        << m_user.Messages()[0].text;
    m_user.Clear();
    const std::string shown = "&1 " + (m_folder / name).string();
    const auto recentItem = [this] {
        QAction* item = Frame().Action(ID_FILE_MRU_FILE1);
        Frame().UpdateCommandUI(item);
        return item->text().toStdString();
    };
    EXPECT_EQ(recentItem(), shown);

    m_app->GetDocTemplate()->CloseAllDocuments(false);
    m_app->ExitInstance();
    m_app.reset();
    StartApp();
    EXPECT_EQ(recentItem(), shown);
    Run(ID_FILE_MRU_FILE1);
    ASSERT_NE(GetActiveDocument(), nullptr);
    EXPECT_EQ(GetActiveDocument()->GetPathName(), (m_folder / name).string());
    EXPECT_TRUE(m_user.Messages().empty());
}

// The project file dialog gives back the name the user chose as the file system spells it, and
// its folder becomes the project folder.
TEST_F(DocumentTest, TheProjectFileDialogKeepsAFileNameOutsideAscii)
{
    StartApp();
    const fs::path folder = m_folder / "Pr\u00FCfstand_\u041D\u0430\u0441\u043E\u0441";
    fs::create_directories(folder);
    const std::string chosen = (folder / "Anlage_\u00E9.tva").string();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            QMetaObject::invokeMethod(dialog, "accept");
    });
    std::string fileName = chosen;
    ASSERT_TRUE(AskForProjectFile(fileName, kAfxSaveFile, false));
    EXPECT_EQ(fileName, chosen);
    EXPECT_EQ(GetMain()->GetProjectDirectory(), folder.string());
}

TEST_F(DocumentTest, CancelWhileReadingRestoresThePreviousCurrentProject)
{
    StartApp();
    COstWinDoc* document = NewProjectSavedAs("current.tva");
    ASSERT_NE(document, nullptr);
    DProject* current = GetProject();
    fs::copy_file(m_folder / "current.tva", m_folder / "other.tva");

    // Cancel as soon as the progress window first lets events through.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<CDiaProgress*>(window))
                progress->CancelButton().click();
    });
    EXPECT_EQ(m_app->OpenDocumentFile((m_folder / "other.tva").string()), nullptr);

    EXPECT_TRUE(WasShown(FrameworkText(kAfxFailedToOpenDoc)));
    EXPECT_EQ(GetProject(), current);
    EXPECT_EQ(OpenProjectCount(), 1u);
    EXPECT_EQ(m_app->GetDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(CurrentProgress(), nullptr);
    EXPECT_TRUE(m_app->GetMainFrame()->isEnabled());
}

TEST_F(DocumentTest, ASaveTheUserDeclinesLeavesTheFileAsItWas)
{
    StartApp();
    ASSERT_NE(NewProjectSavedAs("older.tva"), nullptr);
    m_app->GetMainFrame()->RouteCommand(ID_FILE_CLOSE);

    // A file of another program version: saving asks first.
    std::string text = ReadFile(m_folder / "older.tva");
    const std::size_t at = text.find("\nProductVersion=");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 16, "0.9 ");
    std::ofstream(m_folder / "older.tva", std::ios::binary) << text;

    COstWinDoc* document = m_app->OpenDocumentFile((m_folder / "older.tva").string());
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(true);
    AnswerFileDialogWith(m_folder / "older.tva");
    m_user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(document->DoSave({}, true));

    EXPECT_TRUE(ReadFile(m_folder / "older.tva") == text) << m_folder / "older.tva";
    EXPECT_TRUE(document->IsModified());
}

// The version stamping of the profile ("General"/"StampVersion", off unless set): on, Save writes a
// file of another version as this program's without asking; off, Save asks first.
TEST_F(DocumentTest, VersionStampingSavesAnOlderFileUnasked)
{
    struct Case
    {
        const char* name;
        int stamping;  // -1: no setting
        bool asked;
    };
    const Case cases[] = {{"no setting", -1, true}, {"off", 0, true}, {"on", 1, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.stamping >= 0)
            Profile::WriteInt("General", "StampVersion", row.stamping);
        StartApp();
        const std::string file = std::string("older-") + row.name + ".tva";
        ASSERT_NE(NewProjectSavedAs(file), nullptr);
        m_app->GetMainFrame()->RouteCommand(ID_FILE_CLOSE);
        std::string text = ReadFile(m_folder / file);
        const std::size_t at = text.find("\nProductVersion=");
        ASSERT_NE(at, std::string::npos);
        const std::string version = text.substr(at + 16, text.find('\n', at + 1) - at - 16);
        text.insert(at + 16, "0.9 ");
        std::ofstream(m_folder / file, std::ios::binary) << text;

        COstWinDoc* document = m_app->OpenDocumentFile((m_folder / file).string());
        ASSERT_NE(document, nullptr);
        document->SetModifiedFlag(true);
        m_user.Clear();
        m_user.QueueAnswer(MessageResult::Yes);
        PressShortcut(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(WasShown("File was created with 0.9 " + version + "."), row.asked);
        EXPECT_NE(ReadFile(m_folder / file).find("\nProductVersion=" + version + "\n"), std::string::npos);
        EXPECT_FALSE(document->IsModified());
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(DocumentTest, ClosingAModifiedProjectUnsavedGivesBackThePreviousCurrentProject)
{
    StartApp();
    COstWinDoc* first = NewProjectSavedAs("first.tva");
    m_app->OnFileNew();
    COstWinDoc* second = GetActiveDocument();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    SetProject(first->GetProject());

    m_user.QueueAnswer(MessageResult::No);
    ASSERT_TRUE(m_app->GetMainFrame()->RouteCommand(ID_FILE_CLOSE));  // the active one: the second
    EXPECT_TRUE(WasShown("Save changes to Project2?"));
    EXPECT_EQ(OpenProjectCount(), 1u);
    EXPECT_EQ(GetProject(), first->GetProject());
}

// Closing the program asks about each changed project by its own name: a new one by the title its
// window shows, a saved one by its file; Cancel keeps the program and its projects open.
TEST_F(DocumentTest, TheCloseQuestionNamesEachProject)
{
    StartApp();
    COstWinDoc* saved = NewProjectSavedAs("first.tva");
    ASSERT_NE(saved, nullptr);
    saved->SetModifiedFlag(true);
    m_app->OnFileNew();
    ASSERT_EQ(GetActiveDocument()->GetTitle(), "Project2");

    m_user.Clear();
    m_user.QueueAnswer(MessageResult::No);
    m_user.QueueAnswer(MessageResult::Cancel);
    Run(ID_APP_EXIT);
    std::vector<std::string> questions;
    for (const MessageRequest& message : m_user.Messages())
        questions.push_back(message.text);
    EXPECT_EQ(questions, (std::vector<std::string>{"Save changes to Project2?",
                                                   "Save changes to " + (m_folder / "first.tva").string() + "?"}));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(OpenProjectCount(), 1u);
    EXPECT_TRUE(saved->IsModified());
}

TEST_F(DocumentTest, ResavingAFolderRewritesEveryProjectFileByteForByte)
{
    StartApp();
    ASSERT_NE(NewProjectSavedAs("a.tva"), nullptr);
    ASSERT_NE(NewProjectSavedAs("b.tva"), nullptr);
    m_app->GetDocTemplate()->CloseAllDocuments(false);
    std::ofstream(m_folder / "notes.txt") << "not a project\n";
    const std::string a = ReadFile(m_folder / "a.tva");
    const std::string b = ReadFile(m_folder / "b.tva");
    const ino_t aBefore = FileIdentity(m_folder / "a.tva");
    const ino_t bBefore = FileIdentity(m_folder / "b.tva");
    m_app->ExitInstance();
    m_app.reset();

    Clock::SetSource([] { return 0u; }, [](std::uint32_t) {});
    StartApp({"-savedemodir", m_folder.string()});
    Clock::ResetSource();

    EXPECT_TRUE(ReadFile(m_folder / "a.tva") == a) << m_folder / "a.tva";
    EXPECT_TRUE(ReadFile(m_folder / "b.tva") == b) << m_folder / "b.tva";
    EXPECT_NE(FileIdentity(m_folder / "a.tva"), aBefore);  // written anew, not left alone
    EXPECT_NE(FileIdentity(m_folder / "b.tva"), bBefore);
    EXPECT_EQ(ReadFile(m_folder / "notes.txt"), "not a project\n");
    EXPECT_TRUE(m_app->GetDocTemplate()->GetDocuments().empty());
}

// A new project's setup follows its model and its controller driver: the modem's initial string, the
// controller on the port its driver proposes and transparent mode with the tools program on the
// other serial port. The saved file holds them, and the proposed name has one dot.
TEST_F(DocumentTest, ANewProjectsSetupIsInitialisedAndSavedSo)
{
    StartApp();
    m_app->SetNewProjectDialog(
        [] { return GetMain()->NewProjectFor(kModelWithModem, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA")); });
    m_app->OnFileNew();
    COstWinDoc* document = GetActiveDocument();
    ASSERT_NE(document, nullptr);
    const std::string title = document->GetTitle();
    std::string proposed;
    SetProjectFilePrompt([&](std::string& fileName, unsigned, bool) {
        proposed = fileName;
        fileName = (m_folder / "new.tva").string();
        return true;
    });
    ASSERT_TRUE(document->DoSave({}, true));
    EXPECT_EQ(proposed, title + ".tva");

    const std::string text = ReadFile(m_folder / "new.tva");
    for (const char* line : {"\n        Init=AT &f &K0 E0 Q0 V1\n", "\n        PLCPort=RS422\n",
                             "\n        TranspModePort=RS232\n", "\n        HMIToolsPort=RS232\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    m_app->GetDocTemplate()->CloseAllDocuments(false);
    COstWinDoc* reopened = m_app->OpenDocumentFile((m_folder / "new.tva").string());
    ASSERT_NE(reopened, nullptr);
    DPortSel& ports = reopened->GetProject()->Get<DSetup>(DProject::kSetup)->GetPortSel();
    EXPECT_EQ(ports.GetFieldByRole(DPortSel::kRoleController1)->GetPort(), DPortSel::kPortRS422);
    EXPECT_EQ(ports.GetFieldByRole(DPortSel::kRoleTranspMode)->GetPort(), DPortSel::kPortRS232);
}

TEST(ProposedFileName, OneDotBeforeTheProjectExtension)
{
    struct Case { const char* path; const char* title; bool replace; const char* proposed; };
    const Case cases[] = {
        {"", "Project1", true, "Project1.tva"},
        {"", "My project #2", true, "My.tva"},
        {"", "a#b", true, "a.tva"},
        {"", "a%b", true, "a.tva"},
        {"", "a;b", true, "a.tva"},
        {"", "a/b", true, "a.tva"},
        {"", "a\\b", true, "a.tva"},
        {"/work/plant.tva", "plant.tva", true, "/work/plant.tva"},
        {"/work/plant.old", "plant.old", true, "/work/plant.tva"},
        {"/work/plant", "plant", true, "/work/plant.tva"},
        {"/work/v1.2/plant", "plant", true, "/work/v1.2/plant.tva"},
        {"/work/plant.tva", "plant.tva", false, "/work/plant.tva"},
        {"", "Project1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " | " + c.title);
        EXPECT_EQ(ProposedFileName(c.path, c.title, c.replace), c.proposed);
    }
}

// A folder or a FIFO chosen as a project file is refused at once with the reason, and no project is
// added; a FIFO with no writer would otherwise keep the program waiting for ever.
TEST_F(DocumentTest, PathsThatAreNoFilesAreRefusedAtOnceWithTheReason)
{
    StartApp();
    // A folder of Cyrillic letters is named whole in the message.
    const std::string cyrillic = "\u041f\u0440\u043e\u0435\u043a\u0442";
    fs::create_directories(m_folder / cyrillic / "folder.tva");
    fs::create_directory(m_folder / "folder.tva");
    ASSERT_EQ(::mkfifo((m_folder / "pipe.tva").c_str(), 0600), 0);
    const struct
    {
        std::string name;
        const char* reason;
    } rows[] = {{"folder.tva", "a folder"}, {"pipe.tva", "not a regular file"}, {cyrillic + "/folder.tva", "a folder"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_user.Clear();
        const fs::path path = m_folder / row.name;
        EXPECT_EQ(m_app->OpenDocumentFile(path.string()), nullptr);
        EXPECT_TRUE(WasShown(FrameworkText(kAfxFailedToOpenDoc)));
        EXPECT_TRUE(WasShown(row.reason));
        ASSERT_EQ(m_user.Messages().size(), 1u);
        const std::u16string shown = m_user.Messages().front().wideText;
        EXPECT_NE(shown.find(QString::fromStdString(path.string()).toStdU16String()), std::u16string::npos)
            << QString::fromStdU16String(shown).toStdString();
        EXPECT_EQ(OpenProjectCount(), 0u);
        EXPECT_TRUE(m_app->GetDocTemplate()->GetDocuments().empty());
    }
}

// Saving through a link writes the project the link points to and keeps the link; a read-only
// project file is not replaced, the user is told, and the document stays modified.
TEST_F(DocumentTest, SavingGoesThroughLinksAndStopsAtReadOnlyFiles)
{
    StartApp();
    COstWinDoc* document = NewProjectSavedAs("plant.tva");
    ASSERT_NE(document, nullptr);
    const std::string saved = ReadFile(m_folder / "plant.tva");
    fs::create_symlink("plant.tva", m_folder / "link.tva");
    std::ofstream(m_folder / "plant.tva", std::ios::binary) << "replaced below";
    ASSERT_TRUE(document->DoSave((m_folder / "link.tva").string(), false));
    EXPECT_TRUE(fs::is_symlink(m_folder / "link.tva"));
    EXPECT_TRUE(ReadFile(m_folder / "plant.tva") == saved);

    fs::permissions(m_folder / "plant.tva", fs::perms::owner_read);
    document->SetModifiedFlag(true);
    m_user.Clear();
    EXPECT_FALSE(document->DoSave(document->GetPathName(), true));
    EXPECT_TRUE(WasShown(FrameworkText(kAfxFailedToSaveDoc)));
    EXPECT_TRUE(WasShown("read-only"));
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(ReadFile(m_folder / "plant.tva") == saved);
}

TEST_F(DocumentTest, AnOpenThatLeftPartsOutSaysSoAndSavingOverTheFileAsksFirst)
{
    StartApp();
    ASSERT_NE(NewProjectSavedAs("lossy.tva"), nullptr);
    m_app->GetDocTemplate()->CloseAllDocuments(false);
    const fs::path path = m_folder / "lossy.tva";
    const std::string damaged = ReadFile(path) + "\n    [[AlarmContainer\n";
    std::ofstream(path, std::ios::binary) << damaged;

    m_user.Clear();
    COstWinDoc* document = m_app->OpenDocumentFile(path.string());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(WasShown(LoadResString(9002)));
    m_user.Clear();
    m_user.QueueAnswer(MessageResult::No);
    document->OnFileSave();
    EXPECT_TRUE(WasShown(path.string()));
    EXPECT_TRUE(ReadFile(path) == damaged);

    m_user.QueueAnswer(MessageResult::Yes);
    document->OnFileSave();
    EXPECT_TRUE(ReadFile(path) != damaged);
    m_user.Clear();
    document->OnFileSave();  // the file holds the project now: no question
    EXPECT_TRUE(m_user.Messages().empty());
}

TEST_F(DocumentTest, KeptSectionsAreNamedOnOpenAndSavedBackUnasked)
{
    StartApp();
    ASSERT_NE(NewProjectSavedAs("kept.tva"), nullptr);
    m_app->GetDocTemplate()->CloseAllDocuments(false);
    const fs::path path = m_folder / "kept.tva";
    const std::string text = ReadFile(path) + "\n    [[NetServiceFuture]]\n    Port=80\n";
    std::ofstream(path, std::ios::binary) << text;

    m_user.Clear();
    COstWinDoc* document = m_app->OpenDocumentFile(path.string());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_NE(m_user.Messages().front().text.find("\n    NetServiceFuture"), std::string::npos);
    m_user.Clear();
    document->OnFileSave();
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_TRUE(ReadFile(path) == text);
}

TEST_F(DocumentTest, AProjectOpenedWithItsProgressWindowIsTheOneAPlainImportReads)
{
    StartApp();
    ASSERT_NE(NewProjectSavedAs("plain.tva"), nullptr);
    m_app->GetDocTemplate()->CloseAllDocuments(false);
    const fs::path path = m_folder / "plain.tva";

    COstWinDoc* document = m_app->OpenDocumentFile(path.string());
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->DoSave((m_folder / "through-document.tva").string(), false));
    {
        DProject project;
        ScopedCurrentProject current(&project);
        ASSERT_TRUE(project.CreateSubObjects(false));
        ASSERT_EQ(CurrentProgress(), nullptr);
        ASSERT_TRUE(project.ImportTextForm(path.string()));
        project.ExportTextForm((m_folder / "plain-import.tva").string());
    }
    EXPECT_TRUE(ReadFile(m_folder / "through-document.tva") == ReadFile(m_folder / "plain-import.tva"));
}

// The hostile files of the data folder opened in the program: the open names each line the reader
// changed, a save over the file asks first with No as its default and, answered so, leaves the file
// as it was; a file without such lines is saved unasked. A file that cannot be read stays untouched.
TEST_F(DocumentTest, HostileFilesAreReportedByLineAndTheirSaveAsksFirst)
{
    StartApp();
    struct Row
    {
        const char* file;
        std::vector<std::size_t> lines;  // lines the open's message names
        bool asks;
    };
    const Row rows[] = {
        {"coordinates.tva", {17, 23, 24}, true}, {"numbers.tva", {18, 21, 26}, true},
        {"repeated.tva", {19, 28}, true},        {"terminal.tva", {12, 16, 25}, true},
        {"unknown-keys.tva", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const fs::path path = m_folder / row.file;
        fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / row.file, path, fs::copy_options::overwrite_existing);
        const std::string text = ReadFile(path);
        m_user.Clear();
        COstWinDoc* document = m_app->OpenDocumentFile(path.string());
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(m_user.Messages().size(), 1u);
        for (std::size_t line : row.lines)
            EXPECT_NE(m_user.Messages().front().text.find("\n    " + std::to_string(line) + ": "), std::string::npos)
                << m_user.Messages().front().text;
        m_user.Clear();
        document->OnFileSave();
        if (row.asks) {
            ASSERT_EQ(m_user.Messages().size(), 1u);
            EXPECT_EQ(m_user.Messages().front().defaultButton, MessageResult::No);
            EXPECT_NE(m_user.Messages().front().text.find(path.string()), std::string::npos);
            EXPECT_TRUE(ReadFile(path) == text);
        } else {
            EXPECT_TRUE(m_user.Messages().empty());
            EXPECT_NE(ReadFile(path).find("\n        Owner=line 12\n"), std::string::npos);
        }
        m_app->GetDocTemplate()->CloseAllDocuments(false);
    }
    const fs::path unreadable = m_folder / "unreadable.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / "unreadable.tva", unreadable);
    const std::string text = ReadFile(unreadable);
    EXPECT_EQ(m_app->OpenDocumentFile(unreadable.string()), nullptr);
    EXPECT_TRUE(ReadFile(unreadable) == text);
}

// The command-line resave of a folder with a bad file, a good one and a dangling link asks nobody:
// it prints one line for each problem, file first, re-saves the good file, leaves the bad one as it
// is and ends with a non-zero status.
TEST_F(DocumentTest, ResavingAFolderIsABatchThatReportsOnStandardErrorAndFails)
{
    StartApp();
    ASSERT_NE(NewProjectSavedAs("good.tva"), nullptr);
    m_app->GetDocTemplate()->CloseAllDocuments(false);
    m_app->ExitInstance();
    m_app.reset();
    const fs::path good = m_folder / "good.tva";
    const fs::path bad = m_folder / "numbers.tva";
    const fs::path link = m_folder / "gone.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / "numbers.tva", bad);
    fs::create_symlink(m_folder / "nowhere.tva", link);
    const std::string goodText = ReadFile(good);
    const std::string badText = ReadFile(bad);
    const ino_t goodBefore = FileIdentity(good);
    m_user.Clear();

    testing::internal::CaptureStderr();
    StartApp({"-savedemodir", m_folder.string()});
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(m_app->ResaveStatus(), 1);
    EXPECT_TRUE(m_user.Messages().empty());  // nobody was asked
    EXPECT_TRUE(ReadFile(good) == goodText);
    EXPECT_NE(FileIdentity(good), goodBefore);
    EXPECT_TRUE(ReadFile(bad) == badText);
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(m_folder.string()))
            lines.push_back(line);
    const auto linesOf = [&](const fs::path& path) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.starts_with(path.string() + ": "); });
    };
    EXPECT_EQ(linesOf(good), 0) << printed;
    EXPECT_EQ(linesOf(link), 1) << printed;
    EXPECT_EQ(linesOf(bad), 4) << printed;  // three numbers and the LED the model has no place for
    for (std::size_t line : {18, 21, 26})
        EXPECT_NE(printed.find(bad.string() + ": " + std::to_string(line) + ": "), std::string::npos) << printed;
    EXPECT_TRUE(m_app->GetDocTemplate()->GetDocuments().empty());
    fs::remove(link);
}
