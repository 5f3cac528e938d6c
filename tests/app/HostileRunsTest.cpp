#include "tests/app/AppTestSupport.h"

#include "tests/app/LibraryBytes.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The program itself, each run in a process of its own with a fresh settings folder, under damaged
// and hostile input: a driver plug-in damaged inside, files that hold no project or a number out of
// range, a language table an editor saved with a byte-order mark, two resaves of one folder at once.
// Each run ends with its status, tells each problem once on standard error, and leaves every file
// as it should: written back where a resave may write it, else byte for byte and inode as it was.
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class HostileRuns : public AppTest
{
protected:
    // A fresh start for a row: an empty settings folder with the shipped drivers registered, no
    // driver scan yet, and the projects folder holding one good project.
    void Fresh()
    {
        StartAfresh();
        RegisterShippedDrivers();
        fs::remove_all(Projects());
        fs::create_directories(Projects());
        fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "TARVIK60_420.tva", Projects() / "good.tva");
    }
    fs::path Projects() const { return m_folder.Path() / "projects"; }
    QString InFolder(const std::string& text) const { return QString::fromStdString(::InFolder(text, m_folder.Path())); }

    // What a resave of the good project alone writes.
    std::string ResavedGoodProject()
    {
        Fresh();
        EXPECT_EQ(RunProgram({QStringLiteral("-savedemodir"), InFolder("{}/projects")}).status, 0);
        return ReadFile(Projects() / "good.tva");
    }

    ScopedTempFolder m_folder{"hostile-runs"};
};

// A driver plug-in of full length whose content is damaged, as a preallocating copy or a write cut
// by a crash leaves it, registered beside the shipped ones: a plain start, the resave of a folder
// and a print each come through, telling once that the plug-in failed to load, and the project is
// resaved or printed with the shipped drivers.
TEST_F(HostileRuns, ADamagedPlugInOfFullLengthNeverKillsAStart)
{
    const std::string library = ReadFile(fs::path(ShippedDriverFolder()) / "DEMO32.so");
    const Elf64_Phdr dynamic = DynamicSegment(Segments(library));
    const struct
    {
        const char* name;
        std::string bytes;
    } damages[] = {
        {"its tail zeroed from byte 60,000", Zeroed(library, 60000, library.size())},
        {"the page of its ld_Init zeroed", Zeroed(library, ExportOffset(library, "ld_Init") / kLibraryPage * kLibraryPage, kLibraryPage)},
        {"its dynamic segment zeroed", Zeroed(library, dynamic.p_offset, dynamic.p_filesz)},
    };
    enum class Road { PlainStart, Resave, Print };
    const std::string resaved = ResavedGoodProject();
    const fs::path damaged = m_folder.Path() / "DAMAGED.so";
    const fs::path pdf = m_folder.Path() / "good.pdf";
    const std::string told = "Failed to load driver " + damaged.string() +
                             ". Please check that the file is a valid driver and that the libraries needed by the "
                             "driver are correctly installed.";
    for (const auto& damage : damages)
        for (const Road road : {Road::PlainStart, Road::Resave, Road::Print}) {
            SCOPED_TRACE(std::string(damage.name) + ", road " + std::to_string(int(road)));
            Fresh();
            WriteFile(damaged, damage.bytes);
            ASSERT_EQ(fs::file_size(damaged), library.size());
            Profile::WriteSharedString("HMI Drivers", "Damaged", damaged.string());
            const std::map<std::string, FolderFile> before = FolderFiles(Projects());
            const ino_t plugIn = FileIdentity(damaged);
            switch (road) {
            case Road::PlainStart: {
                m_user.Clear();
                StartApp();
                EXPECT_EQ(std::count_if(m_user.Messages().begin(), m_user.Messages().end(),
                                        [&](const MessageRequest& message) { return message.text == told; }),
                          1);
                m_app->ExitInstance();
                m_app.reset();
                QCoreApplication::processEvents();
                break;
            }
            case Road::Resave: {
                // The drivers are scanned when the project is opened: the line is about its file,
                // as in a print.
                const ProgramRun run = RunProgram({QStringLiteral("-savedemodir"), InFolder("{}/projects")});
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.errors, (Projects() / "good.tva").string() + ": " + told + "\n");
                break;
            }
            case Road::Print: {
                const ProgramRun run = RunProgram({QStringLiteral("-pt"), InFolder("{}/projects/good.tva"),
                                                   QString::fromStdString(pdf.string())});
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.errors, (Projects() / "good.tva").string() + ": " + told + "\n");
                EXPECT_TRUE(ReadFile(pdf).starts_with("%PDF"));
                fs::remove(pdf);
                break;
            }
            }
            const std::map<std::string, FolderFile> after = FolderFiles(Projects());
            ASSERT_EQ(after.size(), before.size());
            EXPECT_EQ(after.at("good.tva").content, road == Road::Resave ? resaved : before.at("good.tva").content);
            EXPECT_EQ(after.at("good.tva").identity != before.at("good.tva").identity, road == Road::Resave);
            EXPECT_TRUE(ReadFile(damaged) == damage.bytes);
            EXPECT_EQ(FileIdentity(damaged), plugIn);
        }
}

// Two resaves of one folder at once, the second starting while the first saves: each leaves the
// other's temporary files alone, both succeed, and the user's hidden copy stays as it was.
TEST_F(HostileRuns, TwoResavesOfOneFolderAtOnceBothSucceed)
{
    const std::string resaved = ResavedGoodProject();
    Fresh();
    const std::string project = ReadFile(Projects() / "good.tva");
    for (int copy = 1; copy <= 24; ++copy)
        WriteFile(Projects() / ("plant-" + std::to_string(copy) + ".tva"), project);
    WriteFile(Projects() / ".x.tva.backup", project);
    fs::last_write_time(Projects() / ".x.tva.backup", fs::file_time_type::clock::now() - std::chrono::hours(26));
    const std::map<std::string, FolderFile> before = FolderFiles(Projects());

    const QStringList resave{QStringLiteral("-savedemodir"), InFolder("{}/projects")};
    const std::vector<ProgramRun> runs = RunProgramsAtOnce({{resave, {}, 0}, {resave, {}, 300}});

    for (const ProgramRun& run : runs) {
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        for (const std::string& line : Lines(run.errors))
            EXPECT_TRUE(line.ends_with("not a project file, passed over") ||
                        line.ends_with("a temporary file of a save or a print that is running, left as it is"))
                << line;
    }
    const std::map<std::string, FolderFile> after = FolderFiles(Projects());
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, file] : before) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(after.contains(name));
        if (name.starts_with('.')) {
            EXPECT_TRUE(after.at(name) == file);
        } else {
            EXPECT_EQ(after.at(name).content, resaved);
            EXPECT_NE(after.at(name).identity, file.identity);
        }
    }
}

// Files that hold no project as it should be, and a language table an editor saved with a
// byte-order mark: each run tells every problem once, a line for each, naming its file once; a
// file that cannot be read or written back as it was is left untouched.
TEST_F(HostileRuns, DamagedFilesAreToldOnceAndLeftAsTheyWere)
{
    const std::string good = ReadData("TARVIK60_420.tva");
    const std::string resaved = ResavedGoodProject();
    const fs::path table = m_folder.Path() / "lang-xx.txt";
    const std::string tableSetting = fs::relative(table, fs::path(HMI_PROGRAM).parent_path()).string();
    std::string blockBeyond32Bits = good;
    blockBeyond32Bits.replace(blockBeyond32Bits.find("\n        No=5\n"), 14, "\n        No=4294967301\n");
    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        QStringList arguments;  // "{}" stands for the test's folder
        int status;
        std::vector<std::string> lines;  // the whole of standard error, line by line ("{}": the folder)
        bool rewritten;                  // good.tva; every other file stays as it was
    };
    const Row rows[] = {
        {"a block number beyond 32 bits", [&] { WriteFile(Projects() / "good.tva", blockBeyond32Bits); },
         {QStringLiteral("-savedemodir"), InFolder("{}/projects")}, 1,
         {"{}/projects/good.tva: This project holds parts that this version cannot edit. They are kept and saved "
          "unchanged: TextBlock",
          "{}/projects/good.tva: 824: \"No=4294967301\" is no block number from 0 to 65535: the block is kept as it "
          "stands"},
         false},
        {"a language table saved with a byte-order mark",
         [&] {
             WriteFile(table, "\xEF\xBB\xBF" + VersionLine(0) + "523\tDeutsch\n");
             Profile::WriteString("General", "Language_DLL", tableSetting);
         },
         {QStringLiteral("-savedemodir"), InFolder("{}/projects")}, 0, {}, true},
        {"an unknown terminal model",
         [&] { WriteFile(Projects() / "unknown.tva", "; header\n\n[Project]\nTerminal=NO_SUCH_MODEL\n"); },
         {QStringLiteral("-p"), InFolder("{}/projects/unknown.tva")}, 1,
         {"{}/projects/unknown.tva: Project contains unknown terminal"}, false},
        {"a damaged file named in letters beyond the 8-bit code page",
         [&] { WriteFile(Projects() / "Прüfstand.tva", std::string(4096, '\0')); },
         {QStringLiteral("-p"), InFolder("{}/projects/Прüfstand.tva")}, 1,
         {"{}/projects/Прüfstand.tva: Failed to open document. not a project file (binary data at byte 0)"}, false},
        {"a project file that cannot be written back",
         [&] { fs::permissions(Projects() / "good.tva", fs::perms::owner_read | fs::perms::group_read); },
         {QStringLiteral("-savedemodir"), InFolder("{}/projects")}, 1,
         {"{}/projects/good.tva: Failed to save document. access denied (the file is read-only)"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.prepare();
        const std::map<std::string, FolderFile> before = FolderFiles(Projects());

        const ProgramRun run = RunProgram(row.arguments);

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status);
        std::vector<std::string> lines;
        for (const std::string& line : row.lines)
            lines.push_back(::InFolder(line, m_folder.Path()));
        EXPECT_EQ(Lines(run.errors), lines);
        const std::map<std::string, FolderFile> after = FolderFiles(Projects());
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, file] : before) {
            SCOPED_TRACE(name);
            if (row.rewritten && name == "good.tva") {
                EXPECT_EQ(after.at(name).content, resaved);
            } else {
                EXPECT_TRUE(after.at(name) == file);
            }
        }
        fs::permissions(Projects() / "good.tva", fs::perms::owner_all);
    }
}

// A file of binary data is refused from its first bytes, however large it is: a print of 250 MB of
// NUL bytes says so as one of 4 KB does, and holds no more memory for it than half the file's size.
// (The run's peak counts the memory of the test that started it, the same for both.)
TEST_F(HostileRuns, AFileOfBinaryDataIsRefusedFromItsFirstBytes)
{
    Fresh();
    std::vector<long> peaks;
    for (const std::uintmax_t size : {std::uintmax_t(4096), std::uintmax_t(250) << 20}) {
        SCOPED_TRACE(size);
        WriteFile(Projects() / "zeros.tva", "");
        fs::resize_file(Projects() / "zeros.tva", size);  // sparse: takes no disk space
        const ProgramRun run = RunProgram({QStringLiteral("-p"), InFolder("{}/projects/zeros.tva")});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, (Projects() / "zeros.tva").string() +
                                  ": Failed to open document. not a project file (binary data at byte 0)\n");
        EXPECT_EQ(fs::file_size(Projects() / "zeros.tva"), size);
        peaks.push_back(run.peakKilobytes);
    }
    EXPECT_LT(peaks[1], peaks[0] + (125 << 10)) << "4 KB: " << peaks[0] << " kB, 250 MB: " << peaks[1] << " kB";
}

// A print from the command line tells what the open read otherwise than the file has it a line for
// each thing said, worded for the print, and fails the run as such a resave does.
TEST_F(HostileRuns, APrintTellsTheOpensReportALineEachAsItPrints)
{
    Fresh();
    fs::copy_file(fs::path(HMI_TEST_DATA_DIR) / "hostile" / "numbers.tva", Projects() / "numbers.tva");
    const std::map<std::string, FolderFile> before = FolderFiles(Projects());
    const fs::path pdf = m_folder.Path() / "numbers.pdf";

    const ProgramRun run =
        RunProgram({QStringLiteral("-pt"), InFolder("{}/projects/numbers.tva"), QString::fromStdString(pdf.string())});

    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.errors);
    const std::string file = (Projects() / "numbers.tva").string() + ": ";
    ASSERT_GE(lines.size(), 3u) << run.errors;
    EXPECT_EQ(lines.front(), file + "18: \"y=twenty\" number out of range or not a number, printed as \"0\"");
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with(file)) << line;
        EXPECT_EQ(line.find("saved"), std::string::npos) << line;
    }
    EXPECT_TRUE(ReadFile(pdf).starts_with("%PDF"));
    EXPECT_TRUE(FolderFiles(Projects()) == before);
}

} // namespace
