#include "tests/app/AppTestSupport.h"

#include "app/BatchUserInteraction.h"
#include "app/PrintJob.h"
#include "platform/AtomicFile.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "platform/Clock.h"
#include "project/DProject.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/GlibcHeap.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The command-line runs that nobody watches (the resave of a folder, a print): every message is a
// line on standard error with the answer taken, no window opens, and a run that met an error ends
// with a non-zero status.
namespace {

namespace fs = std::filesystem;

// The unknown key of 79 characters in the fixture "long-key.tva".
constexpr std::string_view kLongKey = "AnnotationOfTheCommissioningEngineerForTheRetrofitOfTheHallBConveyorPanelNotesX=";

class BatchRun : public AppTest
{
protected:
    ScopedTempFolder m_folder{"batch-run"};
};

// Counts the windows that are shown while it lives.
class ShownWindows : public QObject
{
public:
    ShownWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
    const std::vector<QString>& Titles() const { return m_titles; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && event->type() == QEvent::Show && widget->isWindow())
            m_titles.push_back(widget->windowTitle() + QStringLiteral(" (") + QString::fromLatin1(watched->metaObject()->className()) + QStringLiteral(")"));
        return false;
    }

private:
    std::vector<QString> m_titles;
};

} // namespace

TEST(BatchUserInteraction, WritesEachMessageOnOneLineWithTheFileEscapedAndTheAnswerTaken)
{
    std::ostringstream out;
    BatchUserInteraction batch(out);
    EXPECT_EQ(&User(), &batch);
    struct Row
    {
        const char* name;
        std::string file;
        MessageRequest request;
        MessageResult answer;
        std::string line;
        bool error;
    };
    const Row rows[] = {
        {"a plain file", "/p/a.tva", {"Text\nmore", {}, MessageIcon::Information}, MessageResult::Ok,
         "/p/a.tva: Text more\n", false},
        {"a line break in the name", "/p/two\nlines.tva", {"Gone", {}, MessageIcon::Stop}, MessageResult::Ok,
         "/p/two\\nlines.tva: Gone\n", true},
        {"a carriage return, an escape and a backslash", std::string("/p/a\r\x1b[2J\\n.tva"),
         {"Bad", {}, MessageIcon::Exclamation}, MessageResult::Ok, "/p/a\\r\\x1B[2J\\\\n.tva: Bad\n", true},
        {"a line naming the file again", "/p/a.tva", {"Failed to open document.\n/p/a.tva\nthe file is empty", {},
         MessageIcon::Exclamation}, MessageResult::Ok, "/p/a.tva: Failed to open document. the file is empty\n", true},
        {"a question", "/p/b.tva",
         {"Save?", {}, MessageIcon::Question, MessageButtons::YesNoCancel, MessageResult::No}, MessageResult::No,
         "/p/b.tva: Save? No\n", false},
        {"the run itself", "", {std::string("Start\x07up"), {}, MessageIcon::None}, MessageResult::Ok,
         "Start\\x07up\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BatchUserInteraction one(out);
        out.str({});
        one.SetFile(row.file);
        EXPECT_EQ(ShowMessage(row.request.text, {}, row.request.icon, row.request.buttons, row.request.defaultButton),
                  row.answer);
        EXPECT_EQ(out.str(), row.line);
        EXPECT_EQ(one.MetError(), row.error);
    }
    EXPECT_FALSE(batch.MetError());
    EXPECT_EQ(User().OpenProgress("Reading"), nullptr);
}

// A language table the program refuses, and a machine without drivers, are told on standard error
// and end the resave with an error instead of waiting on a box; so is a print without a printer.
TEST_F(BatchRun, TheProgramTellsStartupProblemsOnStandardErrorAndEndsWithAnError)
{
    const fs::path programFolder = fs::path(HMI_PROGRAM).parent_path();
    const fs::path projects = m_folder.Path() / "projects";
    fs::create_directories(projects);
    struct Row
    {
        const char* name;
        std::string table;  // the language table; empty: the program's own texts
        bool drivers;
        const char* told;
    };
    const std::string version = VersionLine(0);
    const Row rows[] = {
        {"another version", VersionLine(1) + "523\tDeutsch\n", true, "has wrong file version!"},
        {"no version", "523\tDeutsch\n", true, "has wrong file version!"},
        {"an unreadable version", "#version 1.x.0\n523\tDeutsch\n", true, "has wrong file version!"},
        {"a line without a tab", version + "523 Deutsch\n", true, "Couldn't use the language file: "},
        {"an unknown escape", version + "523\tDeutsch\\q\n", true, "Couldn't use the language file: "},
        {"an id given twice", version + "523\tDeutsch\n523\tGerman\n", true, "Couldn't use the language file: "},
        {"formats of other values", version + "568\tText %s - %d\n", true, "These texts of the language file"},
        {"a %n", version + "568\tText %d - %n\n", true, "These texts of the language file"},
        {"no drivers", "", false, "Cannot find any HMI drivers."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTestSettings();
        if (row.drivers)
            RegisterShippedDrivers();
        const fs::path table = m_folder.Path() / "lang-xx.txt";
        std::ofstream(table, std::ios::binary) << row.table;
        // The table's place as the setting names it: beside the program.
        Profile::WriteString("General", "Language_DLL",
                             row.table.empty() ? "EXE" : fs::relative(table, programFolder).string());
        const ProgramRun run = RunProgram({"-savedemodir", projects.string()});
        EXPECT_TRUE(run.ended);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(row.told), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
    }

    ResetTestSettings();
    RegisterShippedDrivers();
    const fs::path project = m_folder.Path() / "report.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", project);
    const ProgramRun print = RunProgram({"-p", project.string()});
    EXPECT_TRUE(print.ended);
    EXPECT_NE(print.status, 0);
    EXPECT_NE(print.errors.find("Printing failed to start."), std::string::npos) << print.errors;
}

// The resave of a folder and a print from the command line work in no window at all: neither the
// main window nor a progress or printing window shows; a usage error makes none.
TEST_F(BatchRun, ResavingAndPrintingOpenNoWindow)
{
    const fs::path project = m_folder.Path() / "report.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", project);
    {
        ShownWindows shown;
        testing::internal::CaptureStderr();
        StartApp({"-savedemodir", m_folder.Path().string()});
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_app->ResaveStatus(), 0) << printed;
        EXPECT_TRUE(shown.Titles().empty()) << shown.Titles().front().toStdString();
    }
    m_app->ExitInstance();
    m_app.reset();

    const fs::path pdf = m_folder.Path() / "report.pdf";
    QPrinter& printer = ApplicationPrinter();
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ShownWindows shown;
    m_app = std::make_unique<COstWinApp>();
    EXPECT_FALSE(m_app->InitInstance({"tarvikdiva", "-p", project.string()}));
    printer.setOutputFileName({});
    EXPECT_TRUE(fs::exists(pdf));
    m_app->ExitInstance();
    m_app.reset();

    // A switch without its argument ends before any window is made.
    m_app = std::make_unique<COstWinApp>();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_app->InitInstance({"tarvikdiva", "-savedemodir"}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_app->StartStatus(), 2);
    EXPECT_EQ(m_app->GetMainFrame(), nullptr);
    EXPECT_TRUE(shown.Titles().empty()) << shown.Titles().front().toStdString();
}

// A file name with a line break gives report lines that stay one line each.
TEST_F(BatchRun, AFileNameWithALineBreakStaysOnItsReportLines)
{
    const fs::path bad = m_folder.Path() / "two\nlines.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / "numbers.tva", bad);
    testing::internal::CaptureStderr();
    StartApp({"-savedemodir", m_folder.Path().string()});
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(m_app->ResaveStatus(), 1);
    const std::string escaped = (m_folder.Path() / "two\\nlines.tva").string() + ": ";
    std::size_t about = 0;
    for (const std::string& line : Lines(printed)) {
        EXPECT_FALSE(line.starts_with("lines.tva")) << printed;
        about += line.starts_with(escaped);
    }
    EXPECT_EQ(about, 4u) << printed;  // three numbers and the LED the model has no place for
}

// The open's report of a folder's files by the resave: a long unknown key is named once however
// often it comes, and a key name holding a NUL is told by its line and leaves the file as it is.
TEST_F(BatchRun, TheResaveNamesALongKeyOnceAndLeavesAFileWithANulInAKeyUntouched)
{
    for (const char* name : {"long-key.tva", "nul-key.tva"})
        fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / name, m_folder.Path() / name);
    const std::string nulKey = ReadFile(m_folder.Path() / "nul-key.tva");
    testing::internal::CaptureStderr();
    StartApp({"-savedemodir", m_folder.Path().string()});
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(m_app->ResaveStatus(), 1);
    std::size_t longKeyLines = 0;
    std::size_t nulKeyLines = 0;
    for (const std::string& line : Lines(printed)) {
        longKeyLines += line.starts_with((m_folder.Path() / "long-key.tva").string() + ": ");
        nulKeyLines += line.starts_with((m_folder.Path() / "nul-key.tva").string() + ": 15: ");
    }
    EXPECT_EQ(longKeyLines, 1u) << printed;
    EXPECT_EQ(nulKeyLines, 1u) << printed;
    // The long key is saved as it stands in each of its objects; the other file is left as it is.
    const std::string resaved = ReadFile(m_folder.Path() / "long-key.tva");
    std::size_t keys = 0;
    for (std::size_t at = resaved.find(kLongKey); at != std::string::npos; at = resaved.find(kLongKey, at + 1))
        ++keys;
    EXPECT_EQ(keys, 3u) << resaved;
    EXPECT_TRUE(ReadFile(m_folder.Path() / "nul-key.tva") == nulKey);
}

// The resave of a folder holding every project file of the test data is a fixed point: what the
// program wrote reads back as it stands, so a second resave writes each file byte for byte again.
TEST_F(BatchRun, ASecondResaveOfEveryTestProjectWritesTheFirstOnesFilesAgain)
{
    const fs::path projects = m_folder.Path() / "projects";
    fs::create_directories(projects);
    for (const fs::path& folder : {fs::path(HMI_TEST_DATA_DIR), fs::path(HMI_TEST_DATA_DIR) / "hostile"})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".tva")
                fs::copy_file(entry.path(), projects / entry.path().filename());
    ASSERT_GE(std::distance(fs::directory_iterator(projects), fs::directory_iterator()), 10);

    RegisterShippedDrivers();
    const auto resave = [&] {
        const ProgramRun run = RunProgram({"-savedemodir", projects.string()});
        EXPECT_TRUE(run.ended) << run.errors;
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(projects))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    };
    const std::map<std::string, std::string> first = resave();
    // The first resave wrote the files: one without a setup section has its model's setup now.
    EXPECT_NE(first.at("unknown-keys.tva").find("[[[SetupModem]]]"), std::string::npos);
    const std::map<std::string, std::string> second = resave();
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, text] : first) {
        SCOPED_TRACE(name);
        EXPECT_EQ(second.at(name), text);  // a failure shows the lines that differ
    }
}

namespace {

// The settings a user has before a command-line run, as the settings library writes them: the
// window places, a block diagram's place and the recent files.
constexpr std::string_view kUserSettings = "[%General]\n"
                                           "ScreenSize=1920,1080\n"
                                           "AppWindow=100,120,1300,900\n"
                                           "Maximized=0\n\n"
                                           "[Position]\n"
                                           "good.tva%20-%20Block%20diagram=\"3,-1,-1,-1,-1,100,120,1300,900\"\n\n"
                                           "[Recent%20File%20List]\n"
                                           "File1=/home/user/plant.tva\n";

class CommandLine : public BatchRun
{
protected:
    void SetUp() override
    {
        BatchRun::SetUp();
        RegisterShippedDrivers();
        // What the fixture wrote is in the file before the user's settings take its place.
        Profile::Flush();
        std::ofstream(Profile::UserFilePath(), std::ios::binary | std::ios::trunc) << kUserSettings;
        fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", m_folder.Path() / "good.tva");
    }

    // The run's settings file must be as the user had it.
    void ExpectSettingsAsTheUserHadThem() const
    {
        EXPECT_EQ(ReadFile(Profile::UserFilePath()), kUserSettings);
    }
};

} // namespace

// A switch without its argument is a usage error, and a file that cannot be read or holds no
// project, or a PDF file that cannot be written, is named once with the reason: each said on standard
// error, at once, in a run that opens no window, writes no file and leaves the user's settings as they
// were.
TEST_F(CommandLine, EndsWithTheStatusAndSaysWhy)
{
    const fs::path& folder = m_folder.Path();
    std::ofstream(folder / "locked.tva") << "[[[Project]]]\n";
    fs::permissions(folder / "locked.tva", fs::perms::none);
    fs::create_directories(folder / "closed");
    fs::copy_file(folder / "good.tva", folder / "closed" / "inside.tva");
    fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("loop.tva", folder / "loop.tva");
    std::ofstream(folder / "empty.tva").flush();
    std::ofstream(folder / "random.tva", std::ios::binary) << std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10);
    std::ofstream(folder / "locked.pdf") << "kept";
    fs::permissions(folder / "locked.pdf", fs::perms::owner_read);
    fs::create_directories(folder / "folder.pdf");
    const std::map<std::string, FolderFile> before = FolderFiles(folder);
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;  // "{}" stands for the test's folder
        int status;
        std::string errors;  // the whole of standard error, or each line of it with "contains"
        std::vector<std::string> contains;
    };
    const Row rows[] = {
        {"-p without a file", {"-p"}, 2, "The switch -p needs a project file.\n" + Usage(), {}},
        {"-pt without a file", {"-pt"}, 2, "The switch -pt needs a project file and a printer.\n" + Usage(), {}},
        {"-pt without a printer", {"-pt", "{}/good.tva"}, 2,
         "The switch -pt needs a project file and a printer.\n" + Usage(), {}},
        {"-savedemodir without a folder", {"-savedemodir"}, 2, "The switch -savedemodir needs a folder.\n" + Usage(), {}},
        {"-p with a missing file", {"-p", "{}/missing.tva"}, 1, {},
         {"{}/missing.tva", "file not found (No such file or directory)"}},
        {"-pt with an unreadable file", {"-pt", "{}/locked.tva", "{}/out.pdf"}, 1, {},
         {"{}/locked.tva", "access denied (Permission denied)"}},
        {"-pt to a read-only PDF file", {"-pt", "{}/good.tva", "{}/locked.pdf"}, 1, {},
         {"{}/locked.pdf", "the file is read-only"}},
        {"-pt to a folder", {"-pt", "{}/good.tva", "{}/folder.pdf"}, 1, {}, {"{}/folder.pdf", "a folder, not a file"}},
        {"-savedemodir with a missing folder", {"-savedemodir", "{}/none"}, 1,
         "{}/none: No such file or directory\n", {}},
        {"-p with a file in a folder without search permission", {"-p", "{}/closed/inside.tva"}, 1, {},
         {"{}/closed/inside.tva", "access denied (Permission denied)"}},
        {"-p with a link in a loop", {"-p", "{}/loop.tva"}, 1, {},
         {"{}/loop.tva", "bad path (Too many levels of symbolic links)"}},
        {"-p with an empty file", {"-p", "{}/empty.tva"}, 1, {}, {"{}/empty.tva", "the file is empty"}},
        {"-pt with a file of binary data", {"-pt", "{}/random.tva", "{}/out.pdf"}, 1, {},
         {"{}/random.tva", "not a project file (binary data at byte 4)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments;
        for (const std::string& argument : row.arguments)
            arguments.push_back(InFolder(argument, folder));
        const ProgramRun run = RunProgram(arguments);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status);
        if (row.contains.empty()) {
            EXPECT_EQ(run.errors, InFolder(row.errors, folder));
        } else {
            ASSERT_EQ(Lines(run.errors).size(), 1u) << run.errors;
            for (const std::string& text : row.contains)
                EXPECT_NE(run.errors.find(InFolder(text, folder)), std::string::npos) << run.errors;
            // The file is named once.
            const std::string file = InFolder(row.contains.front(), folder);
            EXPECT_EQ(run.errors.find(file, run.errors.find(file) + 1), std::string::npos) << run.errors;
        }
        EXPECT_TRUE(FolderFiles(folder) == before);
        ExpectSettingsAsTheUserHadThem();
    }
    fs::permissions(folder / "locked.tva", fs::perms::owner_all);
    fs::permissions(folder / "closed", fs::perms::owner_all);
}

// A switch is a whole argument: a file in a folder named like one is printed, never taken for a
// resave or a splash picture; "--" ends the switches, so a file name beginning with "-" can be given,
// and without it such a name is no switch the command takes. An argument more than the command
// takes is a usage error naming it, before any file is read or written.
TEST_F(CommandLine, SwitchesAreWholeArgumentsAndEachArgumentIsTaken)
{
    const fs::path& folder = m_folder.Path();
    for (const char* sub : {"old-savedemodir", "a-savesplash", "work", "dir1", "dir2"})
        fs::create_directories(folder / sub);
    fs::copy_file(folder / "good.tva", folder / "old-savedemodir" / "plant.tva");
    fs::copy_file(folder / "good.tva", folder / "a-savesplash" / "p.tva");
    fs::copy_file(folder / "good.tva", folder / "work" / "-plant.tva");
    std::ofstream(folder / "work" / "SETUP.BMP", std::ios::binary) << "the user's own picture";
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;  // "{}" stands for the test's folder
        int status;
        std::string errors;                // the whole of standard error
        std::vector<std::string> written;  // the files the run makes, in the folder or one below
    };
    const auto notTaken = [](const std::string& argument) {
        return "The argument " + argument + " is not one the command takes.\n" + Usage();
    };
    const Row rows[] = {
        {"a file in a folder named like the resave's switch", {"-pt", "{}/old-savedemodir/plant.tva", "{}/a.pdf"},
         0, "", {"a.pdf"}},
        {"a file in a folder named like the splash's switch", {"-pt", "{}/a-savesplash/p.tva", "{}/b.pdf"}, 0, "",
         {"b.pdf"}},
        {"-- before a file name beginning with -", {"-pt", "--", "-plant.tva", "c.pdf"}, 0, "", {"work/c.pdf"}},
        {"a file name beginning with - without --", {"-pt", "-plant.tva", "d.pdf"}, 2, notTaken("-plant.tva"), {}},
        {"-savedemodir with two folders", {"-savedemodir", "{}/dir1", "{}/dir2"}, 2, notTaken("{}/dir2"), {}},
        {"-pt with an argument more", {"-pt", "{}/good.tva", "{}/e.pdf", "extra"}, 2, notTaken("extra"), {}},
        {"a switch the command does not know", {"-savedemodirs", "{}/dir1"}, 2, notTaken("-savedemodirs"), {}},
        {"a print and a resave", {"-p", "{}/good.tva", "-savedemodir"}, 2, notTaken("-savedemodir"), {}},
        {"a line break in an argument", {"-p", "{}/good.tva", "two\nlines"}, 2, notTaken("two\\nlines"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments;
        for (const std::string& argument : row.arguments)
            arguments.push_back(InFolder(argument, folder));
        std::map<std::string, std::map<std::string, FolderFile>> before;
        for (const char* sub : {"", "old-savedemodir", "a-savesplash", "work", "dir1", "dir2"})
            before[sub] = FolderFiles(folder / sub);

        const ProgramRun run = RunProgram(arguments, folder / "work");

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.errors, InFolder(row.errors, folder));
        for (const auto& [sub, files] : before) {
            std::map<std::string, FolderFile> after = FolderFiles(folder / sub);
            for (const std::string& written : row.written)
                if (fs::path(written).parent_path() == sub) {
                    EXPECT_TRUE(ReadFile(folder / written).starts_with("%PDF")) << written;
                    after.erase(fs::path(written).filename().string());
                    fs::remove(folder / written);
                }
            EXPECT_TRUE(after == files) << sub;
        }
        ExpectSettingsAsTheUserHadThem();
    }
}

// The resave of a folder writes back its project files and passes over every other entry with a
// line; the temporary files that a killed save or print left, in the form of name the writer gives
// them and older than the run, it removes and says so, and leaves one that a running save holds, and
// every hidden file of the user's however its name ends. A project file that cannot be read fails
// the run and is named with the reason.
TEST_F(CommandLine, TheResaveOfAFolderTakesOnlyItsProjectFiles)
{
    enum class After { Kept, Rewritten, Removed };
    enum class Kind { Project, Text, Unreadable, Dangling, Folder, HeldBySave };
    struct Entry
    {
        std::string name;
        Kind kind;
        int hoursOld;  // negative: newer than the run
        After after;
        const char* told;  // what the line about it says; null: no line
    };
    struct Row
    {
        const char* name;
        std::vector<Entry> entries;
        int status;
    };
    constexpr const char* kPassedOver = "not a project file, passed over";
    constexpr const char* kRemoved = "a temporary file left by a save or a print that did not end, removed";
    constexpr const char* kInUse = "a temporary file of a save or a print that is running, left as it is";
    // Names a writer gives its temporary files, with its signature.
    const auto save = [](const char* random) { return WriterTemporaryName(".good.tva.", random, ""); };
    const auto print = [](const char* random) { return WriterTemporaryName(".print-", random, ".part"); };
    const Row rows[] = {
        {"projects among other files",
         {{"good.tva", Kind::Project, 0, After::Rewritten, nullptr},
          {"SHOUTED.TVA", Kind::Project, 0, After::Rewritten, nullptr},
          {"README.txt", Kind::Text, 0, After::Kept, kPassedOver},
          {"scheme.clr", Kind::Text, 0, After::Kept, kPassedOver},
          {"old.tva.bak", Kind::Project, 0, After::Kept, kPassedOver},
          {"archive.tva", Kind::Folder, 0, After::Kept, kPassedOver},
          {".hidden.tva", Kind::Project, 0, After::Kept, kPassedOver},
          {save("Ab12Cd"), Kind::Project, 2, After::Removed, kRemoved},
          {print("Xy12Z9"), Kind::Text, 2, After::Removed, kRemoved},
          {save("Zz99Yy"), Kind::Project, -1, After::Kept, kPassedOver},
          {".good.tva.~Ab12Cd~", Kind::Project, 2, After::Kept, kPassedOver},
          {".notes.txt.~Ab12Cd~", Kind::Text, 2, After::Kept, kPassedOver},
          {".print-~Xy12Z9~.part", Kind::Text, 2, After::Kept, kPassedOver}},
         0},
        {"the user's hidden copies and the temporary files of running saves",
         {{"good.tva", Kind::Project, 0, After::Rewritten, nullptr},
          {".x.tva.backup", Kind::Project, 26, After::Kept, kPassedOver},
          {".plant.tva.BACKUP", Kind::Project, 26, After::Kept, kPassedOver},
          {".good-a.tva.before", Kind::Project, 26, After::Kept, kPassedOver},
          {".good.tva.Ab12Cd", Kind::Project, 26, After::Kept, kPassedOver},
          {".print-Xy12Z9.part", Kind::Text, 26, After::Kept, kPassedOver},
          {save("Cd34Ef"), Kind::HeldBySave, 2, After::Kept, kInUse},
          {print("Gh56Ij"), Kind::HeldBySave, 2, After::Kept, kInUse}},
         0},
        {"project files that cannot be read",
         {{"good.tva", Kind::Project, 0, After::Rewritten, nullptr},
          {"gone.tva", Kind::Dangling, 0, After::Kept, "file not found (No such file or directory)"},
          {"locked.tva", Kind::Unreadable, 0, After::Kept, "access denied (Permission denied)"}},
         1},
    };
    const std::string project = ReadFile(m_folder.Path() / "good.tva");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = m_folder.Path() / "projects";
        fs::create_directories(folder);
        std::vector<int> held;  // locked as a running save locks its temporary file
        for (const Entry& entry : row.entries) {
            const fs::path path = folder / entry.name;
            switch (entry.kind) {
            case Kind::Project: std::ofstream(path, std::ios::binary) << project; break;
            case Kind::HeldBySave:
                std::ofstream(path, std::ios::binary) << project;
                held.push_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
                ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
                break;
            case Kind::Text: std::ofstream(path) << "Ä note\n"; break;
            case Kind::Unreadable:
                std::ofstream(path, std::ios::binary) << project;
                fs::permissions(path, fs::perms::none);
                break;
            case Kind::Dangling: fs::create_symlink(folder / "nowhere.tva", path); break;
            case Kind::Folder: fs::create_directory(path); break;
            }
            if (entry.kind != Kind::Dangling)
                fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(entry.hoursOld));
        }
        const std::map<std::string, FolderFile> before = FolderFiles(folder);

        const ProgramRun run = RunProgram({"-savedemodir", folder.string()});
        for (const int descriptor : held)
            ::close(descriptor);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status) << run.errors;
        const std::map<std::string, FolderFile> after = FolderFiles(folder);
        std::size_t lines = 0;
        for (const Entry& entry : row.entries) {
            SCOPED_TRACE(entry.name);
            const std::vector<std::string> about = LinesAbout(run.errors, folder / entry.name);
            lines += about.size();
            if (entry.told) {
                ASSERT_EQ(about.size(), 1u) << run.errors;
                EXPECT_NE(about.front().find(entry.told), std::string::npos) << about.front();
            } else {
                EXPECT_TRUE(about.empty()) << run.errors;
            }
            const bool present = after.contains(entry.name);
            EXPECT_EQ(present, entry.after != After::Removed);
            if (present && entry.after == After::Kept) {
                EXPECT_TRUE(after.at(entry.name) == before.at(entry.name));
            }
            if (present && entry.after == After::Rewritten) {
                EXPECT_NE(after.at(entry.name).identity, before.at(entry.name).identity);
            }
        }
        EXPECT_EQ(lines, Lines(run.errors).size()) << run.errors;
        EXPECT_EQ(after.size(), before.size() - std::size_t(std::count_if(row.entries.begin(), row.entries.end(), [](const Entry& entry) {
                                    return entry.after == After::Removed;
                                })));
        ExpectSettingsAsTheUserHadThem();
        for (const Entry& entry : row.entries)
            if (entry.kind == Kind::Unreadable)
                fs::permissions(folder / entry.name, fs::perms::owner_all);
        fs::remove_all(folder);
    }
}

// The settings file is read whether its general section is headed as the settings library writes
// it or as a person does: a language table of another version named there fails the run.
TEST_F(CommandLine, ReadsTheGeneralSectionUnderEitherHeading)
{
    const fs::path table = m_folder.Path() / "lang-xx.txt";
    std::ofstream(table, std::ios::binary) << VersionLine(1) << "523\tDeutsch\n";
    const std::string value = fs::relative(table, fs::path(HMI_PROGRAM).parent_path()).string();
    const fs::path projects = m_folder.Path() / "projects";
    fs::create_directories(projects);
    struct Row
    {
        const char* name;
        std::string settings;
        int status;
        const char* told;
    };
    const Row rows[] = {
        {"the settings library's heading", "[%General]\nLanguage_DLL=" + value + "\n", 1, "has wrong file version!"},
        {"a plain heading", "[General]\nLanguage_DLL=" + value + "\n", 1, "has wrong file version!"},
        {"both, the library's first", "[%General]\nLanguage_DLL=EXE\n[General]\nLanguage_DLL=" + value + "\n", 0, ""},
        {"another section", "[Settings]\nLanguage_DLL=" + value + "\n", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(Profile::UserFilePath(), std::ios::binary | std::ios::trunc) << row.settings;
        const ProgramRun run = RunProgram({"-savedemodir", projects.string()});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status) << run.errors;
        EXPECT_NE(run.errors.find(row.told), std::string::npos) << run.errors;
        EXPECT_EQ(ReadFile(Profile::UserFilePath()), row.settings);
    }
}

// A command-line run says at once why it cannot read a file: the tries again a second apart are for
// a user, whose file another program may hold for a moment.
TEST_F(BatchRun, ACommandLineRunTriesAFileOnce)
{
    const fs::path missing = m_folder.Path() / "missing.tva";
    fs::create_symlink(m_folder.Path() / "nowhere.tva", m_folder.Path() / "gone.tva");
    RegisterShippedDrivers();
    int sleeps = 0;
    Clock::SetSource([] { return 0u; }, [&sleeps](std::uint32_t) { ++sleeps; });
    const std::vector<std::string> rows[] = {
        {"-p", missing.string()},
        {"-savedemodir", m_folder.Path().string()},
    };
    for (const std::vector<std::string>& arguments : rows) {
        SCOPED_TRACE(arguments.front());
        sleeps = 0;
        testing::internal::CaptureStderr();
        m_app = std::make_unique<COstWinApp>();
        std::vector<std::string> command{"tarvikdiva"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        m_app->InitInstance(command);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sleeps, 0);
        EXPECT_NE(printed.find("file not found (No such file or directory)"), std::string::npos) << printed;
        m_app->ExitInstance();
        m_app.reset();
    }
    Clock::ResetSource();
}

// The resave closes each project after its save: a folder of eight large projects takes about the
// memory of one.
TEST_F(BatchRun, ResavingEightLargeProjectsTakesAboutTheMemoryOfOne)
{
    if (!HMI_GLIBC_HEAP)
        GTEST_SKIP() << "a sanitizer's allocator keeps freed memory in quarantine";
    constexpr int kAlarms = 20000;
    constexpr std::uint32_t kModelWithAlarms = 111;
    const fs::path large = m_folder.Path() / "large.tva";
    StartApp();
    GetMain()->NewProjectFor(kModelWithAlarms, DefaultDriverOf(kModelWithAlarms));
    DProject& project = *GetMain()->GetCurrentProject();
    const DAlarmGroup* group = GetAlarmGroupContainer()->FindGroup(0);
    ASSERT_NE(group, nullptr);
    auto* alarms = project.Get<DAlarmContainer>(DProject::kAlarms);
    for (int i = 0; i < kAlarms; ++i) {
        auto alarm = std::make_unique<DAlarm>();
        alarm->m_groupName.SetText(group->m_groupName.GetText());
        alarm->m_conditionValue.SetText("Kesselhaus \xDC" "bersicht " + std::to_string(i));
        alarms->AddTail(std::move(alarm));
    }
    ASSERT_EQ(project.ExportTextForm(large.string()), DProject::ExportResult::Saved);
    m_app->ExitInstance();
    m_app.reset();

    std::vector<long> peaks;
    for (const int copies : {1, 8}) {
        const fs::path folder = m_folder.Path() / ("copies-" + std::to_string(copies));
        fs::create_directories(folder);
        for (int copy = 1; copy <= copies; ++copy)
            fs::copy_file(large, folder / ("large-" + std::to_string(copy) + ".tva"));
        const ProgramRun run = RunProgram({"-savedemodir", folder.string()});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        peaks.push_back(run.peakKilobytes);
    }
    EXPECT_LE(peaks[1], peaks[0] * 3 / 2) << "one project: " << peaks[0] << " kB, eight: " << peaks[1] << " kB";
}
