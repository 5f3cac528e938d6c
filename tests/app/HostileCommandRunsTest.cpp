#include "app/CChooseLanguage.h"
#include "model/ProjectTextIndex.h"
#include "platform/FilePathText.h"
#include "platform/TextConversion.h"
#include "tests/app/HostileFileStates.h"
#include "tests/app/LanguageRoadsTestSupport.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"
#include "uikit/CFileDialogEncoding.h"

#include <QCoreApplication>
#include <QListWidget>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Commands of the running program on hostile files, each run in a process of its own: this test
// program runs the command in the program offscreen, with a fresh settings folder and, where a row
// sets one, under a file-size limit; the run tells on standard error every message the program
// showed, a line each. The export of the texts onto a named pipe, through a link to one named in
// Cyrillic letters and under a file-size limit; the menu language's list beside a language table of
// binary data, small and of 200 MB. Each row checks the run's status, its lines and every entry it
// watches: its kind, bytes, inode, owner and names.
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCommandArgument = "--hostile-command=";
constexpr std::string_view kTargetArgument = "--hostile-target=";
constexpr std::string_view kFileSizeArgument = "--hostile-file-size-limit=";
constexpr int kExportTexts = 30212;
constexpr int kChooseMenuLanguage = 30168;
constexpr int kExportedTexts = 600;  // some 30 KB of texts

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The value of an argument this process was started with; empty without it.
std::string ArgumentOfThisRun(std::string_view name)
{
    for (const QString& argument : QCoreApplication::arguments())
        if (const std::string text = FilePathFromQt(argument); text.starts_with(name))
            return text.substr(name.size());
    return {};
}

// The run of a command for a parent test; passed over in a run of the suite.
class HostileCommandChild : public LanguageRoadTest
{
protected:
    // A new project of two languages with many texts, exported to target with the command's dialogs,
    // once ready has run.
    void ExportTexts(const std::string& target, const std::function<void()>& ready)
    {
        StartOn({{"English", false}, {"Deutsch", false}});
        AddLanguages();
        DProject& project = *GetProject();
        for (int i = 0; i < kExportedTexts; ++i) {
            const std::string text = "K\xFChler \xC4\xD6\xDC\xDF " + std::to_string(i);
            ProjectTextIndex::StoreText(*project.FindTextTable(1), project.AddTextToAllTables(text, false),
                                        "Pumpe " + std::to_string(i));
        }
        ready();
        RunWithDialogs(kExportTexts, target, CFileDialogEncoding::kAnsi, ';');
    }
    // The menu language's list of the tables in folder, each told on standard error.
    void ListMenuLanguages(const std::string& folder)
    {
        CChooseLanguage::SetLanguageFolder(folder);
        StartApp();
        OnNextDialog([](QDialog& shown) {
            auto& dialog = dynamic_cast<CChooseLanguage&>(shown);
            for (int row = 0; row < dialog.List().count(); ++row)
                std::cerr << "offered: " << dialog.List().item(row)->text().toStdString() << '\n';
            dialog.reject();
        });
        Run(kChooseMenuLanguage);
        CChooseLanguage::SetLanguageFolder({});
    }
};

// The limit on the size of a file the run writes, from now until it goes out of scope; a write past
// it fails with EFBIG, as in the program, which ignores the signal the system sends then.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t limit) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit lowered{limit, m_previous.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    void (*m_handler)(int);
    rlimit m_previous{};
};

TEST_F(HostileCommandChild, RunsTheCommandItsParentNames)
{
    const std::string command = ArgumentOfThisRun(kCommandArgument);
    if (command.empty())
        GTEST_SKIP() << "run by the hostile command runs, each in a process of its own";
    const std::string target = ArgumentOfThisRun(kTargetArgument);
    // Standard error tells what the program showed, nothing else: Qt's notes on the offscreen
    // windows are let go.
    const QtMessageHandler qtNotes = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (command == "export-texts") {
        const std::string limit = ArgumentOfThisRun(kFileSizeArgument);
        std::optional<ScopedFileSizeLimit> limited;
        ExportTexts(target, [&] {
            if (!limit.empty())
                limited.emplace(rlim_t(std::stoull(limit)));
        });
    } else if (command == "menu-languages") {
        ListMenuLanguages(target);
    } else {
        FAIL() << "no such command: " << command;
    }
    qInstallMessageHandler(qtNotes);
    for (const MessageRequest& message : m_user.Messages()) {
        std::string text = message.wideText.empty() ? AnsiToUtf8(message.text) : Utf16ToUtf8(message.wideText);
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::cerr << text << '\n';
    }
}

class HostileCommandRuns : public AppTest
{
protected:
    fs::path Folder() const { return m_folder.Path(); }

    // This test program running command on target in a process of its own; the command's writes
    // under a file-size limit where one is given.
    static ProgramInvocation Child(const std::string& command, const fs::path& target, std::size_t fileSizeLimit = 0)
    {
        ProgramInvocation run;
        run.program = fs::read_symlink("/proc/self/exe");
        run.arguments = {"--gtest_filter=HostileCommandChild.RunsTheCommandItsParentNames",
                         std::string(kCommandArgument) + command, std::string(kTargetArgument) + target.string()};
        if (fileSizeLimit)
            run.arguments.push_back(std::string(kFileSizeArgument) + std::to_string(fileSizeLimit));
        return run;
    }
    void MakeFifo(const fs::path& path) const { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

    ScopedTempFolder m_folder{"hostile-commands"};
};

// The texts' export puts its file in place whole, as a regular file, or leaves it as it was: a
// named pipe, also reached through a link, is refused without being opened (a run waiting on it
// never ends), and a file-size limit keeps the old file whole. The message names the file, and
// the link's target, in their own letters.
TEST_F(HostileCommandRuns, TheTextsExportWritesARegularFileWholeOrNotAtAll)
{
    const fs::path texts = Folder() / "texts.txt";
    const std::string cannot = "Could not open file. {}/texts.txt: ";
    struct Row
    {
        const char* name;
        std::function<void(ProgramInvocation&)> prepare;
        std::vector<std::string> lines;  // "{}" stands for the test's folder
        bool written;                    // texts.txt holds the export as a new file
    };
    const Row rows[] = {
        {"onto a regular file", [&](ProgramInvocation&) { WriteFile(texts, "the texts before"); }, {}, true},
        {"onto a named pipe", [&](ProgramInvocation&) { MakeFifo(texts); },
         {cannot + "bad path (a named pipe, not a regular file)"}, false},
        {"through a link to a named pipe of a Cyrillic name",
         [&](ProgramInvocation&) {
             MakeFifo(Folder() / "тексты");
             fs::create_symlink("тексты", texts);
         },
         {cannot + "bad path (a named pipe, not a regular file, reached through a link: {}/тексты)"}, false},
        {"under a file-size limit",
         [&](ProgramInvocation& run) {
             WriteFile(texts, "the texts before");
             run = Child("export-texts", texts, 16 << 10);
         },
         {cannot + std::strerror(EFBIG)}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            fs::remove_all(entry.path());
        ProgramInvocation invocation = Child("export-texts", texts);
        row.prepare(invocation);
        const EntryStates before = StatesOf({Folder()});

        const ProgramRun run = RunProgramsAtOnce({invocation}).front();

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> lines;
        for (const std::string& line : row.lines)
            lines.push_back(InFolder(line, Folder()));
        EXPECT_EQ(Lines(run.errors), lines);
        const EntryStates after = StatesOf({Folder()});
        ASSERT_EQ(after.size(), before.size()) << "a file left behind or gone";
        for (const auto& [path, state] : before) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(after.contains(path));
            if (row.written && path == texts.string()) {
                EXPECT_TRUE(after.at(path).content.starts_with("\"Index\";\"English\";\"Deutsch\";\r\n"));
                EXPECT_TRUE(after.at(path).content.ends_with(" 599\";\"Pumpe 599\";\r\n"));
                EXPECT_EQ(after.at(path).mode, state.mode);
            } else {
                EXPECT_TRUE(after.at(path) == state);
            }
        }
    }
}

// The menu language's list passes over a language table of binary data as the start-up refuses
// it, from its first bytes: one of 200 MB is never read whole. The good table beside it is offered.
TEST_F(HostileCommandRuns, TheMenuLanguageListPassesOverATableOfBinaryData)
{
    std::vector<long> peaks;
    for (const std::uintmax_t size : {std::uintmax_t(4096), std::uintmax_t(200) << 20}) {
        SCOPED_TRACE(size);
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            fs::remove_all(entry.path());
        WriteFile(Folder() / "lang-de.txt", VersionLine(0) + "523\tDeutsch\n");
        WriteFile(Folder() / "lang-xx.txt", "");
        fs::resize_file(Folder() / "lang-xx.txt", size);  // sparse: takes no disk space
        const EntryStates before = StatesOf({Folder()});

        const ProgramRun run = RunProgramsAtOnce({Child("menu-languages", Folder())}).front();

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Lines(run.errors), (std::vector<std::string>{"offered: English", "offered: Deutsch"}));
        EXPECT_TRUE(StatesOf({Folder()}) == before);
        peaks.push_back(run.peakKilobytes);
    }
    EXPECT_LT(peaks[1], peaks[0] + (100 << 10)) << "4 KB: " << peaks[0] << " kB, 200 MB: " << peaks[1] << " kB";
}

} // namespace
