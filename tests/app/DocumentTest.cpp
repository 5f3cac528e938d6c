#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CDiaProgress.h"
#include "app/CMainFrame.h"
#include "app/COstDocTemplate.h"
#include "app/COstWinDoc.h"
#include "app/FrameworkTexts.h"
#include "app/ProjectFilePrompt.h"
#include "core/StringTable.h"
#include "platform/Clock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CommandIds.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

ino_t FileIdentity(const fs::path& path)
{
    struct stat status = {};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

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
    EXPECT_TRUE(WasShown("Save changes to Untitled?"));
    EXPECT_EQ(OpenProjectCount(), 1u);
    EXPECT_EQ(GetProject(), first->GetProject());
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
    StartApp({QStringLiteral("-savedemodir"), QString::fromStdString(m_folder.string())});
    Clock::ResetSource();

    EXPECT_TRUE(ReadFile(m_folder / "a.tva") == a) << m_folder / "a.tva";
    EXPECT_TRUE(ReadFile(m_folder / "b.tva") == b) << m_folder / "b.tva";
    EXPECT_NE(FileIdentity(m_folder / "a.tva"), aBefore);  // written anew, not left alone
    EXPECT_NE(FileIdentity(m_folder / "b.tva"), bBefore);
    EXPECT_EQ(ReadFile(m_folder / "notes.txt"), "not a project\n");
    EXPECT_TRUE(m_app->GetDocTemplate()->GetDocuments().empty());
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
