#include "tests/app/AppTestSupport.h"

#include "app/BatchUserInteraction.h"
#include "app/PrintJob.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <QPrinter>
#include <QProcess>
#include <QWidget>

#include <fstream>
#include <map>
#include <sstream>

// The command-line runs that nobody watches (the resave of a folder, a print): every message is a
// line on standard error with the answer taken, no window opens, and a run that met an error ends
// with a non-zero status.
namespace {

namespace fs = std::filesystem;

// The unknown key of 79 characters in the fixture "long-key.tva".
constexpr std::string_view kLongKey = "AnnotationOfTheCommissioningEngineerForTheRetrofitOfTheHallBConveyorPanelNotesX=";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// How a run of the program itself ended and what it wrote on standard error.
struct ProgramRun
{
    bool ended = false;
    int status = -1;
    std::string errors;
};

// Runs the program with the test's settings folder, without a display and without a print server,
// so the machine's printers stay out of it.
ProgramRun RunProgram(const QStringList& arguments)
{
    Profile::Flush();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString((TestSettingsDir() / "no-cups").string()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HMI_PROGRAM), arguments);
    ProgramRun run;
    // A run waiting on a box never ends on its own: a minute is many times what these runs take.
    run.ended = program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit;
    if (!run.ended) {
        program.kill();
        program.waitForFinished();
    }
    run.status = program.exitCode();
    run.errors = program.readAllStandardError().toStdString();
    return run;
}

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
        const ProgramRun run = RunProgram({QStringLiteral("-savedemodir"), QString::fromStdString(projects.string())});
        EXPECT_TRUE(run.ended);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(row.told), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
    }

    ResetTestSettings();
    RegisterShippedDrivers();
    const fs::path project = m_folder.Path() / "report.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", project);
    const ProgramRun print = RunProgram({QStringLiteral("-p"), QString::fromStdString(project.string())});
    EXPECT_TRUE(print.ended);
    EXPECT_NE(print.status, 0);
    EXPECT_NE(print.errors.find("Printing failed to start."), std::string::npos) << print.errors;
}

// The resave of a folder and a print from the command line work in no window at all: neither the
// main window nor a progress or printing window shows.
TEST_F(BatchRun, ResavingAndPrintingOpenNoWindow)
{
    const fs::path project = m_folder.Path() / "report.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", project);
    {
        ShownWindows shown;
        testing::internal::CaptureStderr();
        StartApp({QStringLiteral("-savedemodir"), QString::fromStdString(m_folder.Path().string())});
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
    EXPECT_FALSE(m_app->InitInstance({QStringLiteral("tarvikdiva"), QStringLiteral("-p"), QString::fromStdString(project.string())}));
    printer.setOutputFileName({});
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(shown.Titles().empty()) << shown.Titles().front().toStdString();
}

// A file name with a line break gives report lines that stay one line each.
TEST_F(BatchRun, AFileNameWithALineBreakStaysOnItsReportLines)
{
    const fs::path bad = m_folder.Path() / "two\nlines.tva";
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / "numbers.tva", bad);
    testing::internal::CaptureStderr();
    StartApp({QStringLiteral("-savedemodir"), QString::fromStdString(m_folder.Path().string())});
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
    StartApp({QStringLiteral("-savedemodir"), QString::fromStdString(m_folder.Path().string())});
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
        const ProgramRun run = RunProgram({QStringLiteral("-savedemodir"), QString::fromStdString(projects.string())});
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
