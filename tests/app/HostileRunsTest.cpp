#include "tests/app/HostileFileStates.h"
#include "tests/app/HostileRunFolder.h"

#include "tests/app/LibraryBytes.h"
#include "tests/app/PdfPages.h"
#include "tests/app/ProgramRun.h"
#include "tests/project/NumberedListsFiles.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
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

// text with each line ending in CR LF, as an editor of another system saves it.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out.append(c == '\n' ? "\r\n" : std::string(1, c));
    return out;
}

class HostileRuns : public HostileRunFolder
{
protected:
    HostileRuns() : HostileRunFolder("hostile-runs") {}
    std::string InFolder(const std::string& text) const { return ::InFolder(text, m_folder.Path()); }

    // What a resave of the good project alone writes.
    std::string ResavedGoodProject()
    {
        Fresh();
        EXPECT_EQ(RunProgram({"-savedemodir", InFolder("{}/projects")}).status, 0);
        return ReadFile(Projects() / "good.tva");
    }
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
            // The mark of a file not written again: a time long past, which a write replaces.
            const fs::file_time_type marked = fs::file_time_type::clock::now() - std::chrono::hours(48);
            fs::last_write_time(damaged, marked);
            fs::last_write_time(Projects() / "good.tva", marked);
            const std::map<std::string, FolderFile> before = FolderFiles(Projects());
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
                const ProgramRun run = RunProgram({"-savedemodir", InFolder("{}/projects")});
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.errors, (Projects() / "good.tva").string() + ": " + told + "\n");
                break;
            }
            case Road::Print: {
                const ProgramRun run = RunProgram({"-pt", InFolder("{}/projects/good.tva"),
                                                   pdf.string()});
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
            EXPECT_EQ(fs::last_write_time(Projects() / "good.tva") != marked, road == Road::Resave);
            EXPECT_TRUE(ReadFile(damaged) == damage.bytes);
            EXPECT_EQ(fs::last_write_time(damaged), marked);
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
    // The mark of a file not yet written again: a time long past, which a save replaces with its own.
    const fs::file_time_type marked = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const fs::directory_entry& entry : fs::directory_iterator(Projects()))
        fs::last_write_time(entry.path(), marked);
    WriteFile(Projects() / ".x.tva.backup", project);
    fs::last_write_time(Projects() / ".x.tva.backup", fs::file_time_type::clock::now() - std::chrono::hours(26));
    const std::map<std::string, FolderFile> before = FolderFiles(Projects());

    const std::vector<std::string> resave{"-savedemodir", InFolder("{}/projects")};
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
            EXPECT_GT(fs::last_write_time(Projects() / name), marked);
        }
    }
}

// Files that hold no project as it should be, a language table an editor saved with a byte-order
// mark, and a projects folder named in bytes that are no UTF-8: each run tells every problem once, a
// line for each, naming its file once; a file that cannot be read or written back as it was is left
// untouched.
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
        std::vector<std::string> arguments;  // "{}" stands for the test's folder
        int status;
        std::vector<std::string> lines;  // the whole of standard error, line by line ("{}": the folder)
        bool rewritten;                  // good.tva; every other file stays as it was
    };
    const Row rows[] = {
        {"a block number beyond 32 bits", [&] { WriteFile(Projects() / "good.tva", blockBeyond32Bits); },
         {"-savedemodir", InFolder("{}/projects")}, 1,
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
         {"-savedemodir", InFolder("{}/projects")}, 0, {}, true},
        {"an unknown terminal model",
         [&] { WriteFile(Projects() / "unknown.tva", "; header\n\n[Project]\nTerminal=NO_SUCH_MODEL\n"); },
         {"-p", InFolder("{}/projects/unknown.tva")}, 1,
         {"{}/projects/unknown.tva: Project contains unknown terminal"}, false},
        {"a damaged file named in letters beyond the 8-bit code page",
         [&] { WriteFile(Projects() / "Прüfstand.tva", std::string(4096, '\0')); },
         {"-p", InFolder("{}/projects/Прüfstand.tva")}, 1,
         {"{}/projects/Прüfstand.tva: Failed to open document. not a project file (binary data at byte 0)"}, false},
        // The projects folder itself, named so; the test sees it through a link of its old name.
        {"a folder named in bytes that are no UTF-8",
         [&] {
             const fs::path named = m_folder.Path() / "projects-\xFF\xFE";
             fs::remove_all(named);
             fs::rename(Projects(), named);
             fs::create_directory_symlink(named, Projects());
         },
         {"-savedemodir", InFolder("{}/projects-\xFF\xFE")}, 0, {}, true},
        {"a project file that cannot be written back",
         [&] { fs::permissions(Projects() / "good.tva", fs::perms::owner_read | fs::perms::group_read); },
         {"-savedemodir", InFolder("{}/projects")}, 1,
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
        const ProgramRun run = RunProgram({"-p", InFolder("{}/projects/zeros.tva")});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, (Projects() / "zeros.tva").string() +
                                  ": Failed to open document. not a project file (binary data at byte 0)\n");
        EXPECT_EQ(fs::file_size(Projects() / "zeros.tva"), size);
        peaks.push_back(run.peakKilobytes);
    }
    EXPECT_LT(peaks[1], peaks[0] + (125 << 10)) << "4 KB: " << peaks[0] << " kB, 250 MB: " << peaks[1] << " kB";
}

// The files the program writes, under hostile conditions: a target that is no regular file, reached
// through links; a full disk and a file-size limit; a settings file that is a named pipe; a file of
// another owner or of several names; user files named like the writer's temporary files; the
// longest names; a save that would add to what it read; names and files far beyond any use. Each row
// runs the program on its own and checks its status, its standard error and every entry it watches:
// what it is, its bytes, the file it is, its owner, group, permissions and names.

// Folders mounted for a row, unmounted when it ends however it ends.
struct Mounts
{
    std::vector<fs::path> folders;
    ~Mounts()
    {
        for (const fs::path& folder : folders)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
};

class HostileFiles : public HostileRuns
{
protected:
    fs::path Folder() const { return m_folder.Path(); }
    fs::path Good() const { return Projects() / "good.tva"; }
    std::vector<std::string> Print(const fs::path& pdf) const
    {
        return {"-pt", Good().string(), pdf.string()};
    }
    std::vector<std::string> Resave() const { return {"-savedemodir", Projects().string()}; }
    // A character device of the test's own, as harmless as /dev/null is, and never that one.
    std::string MakeDevice(const fs::path& path) const
    {
        if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            return "no device can be made here (" + std::string(std::strerror(errno)) + ")";
        return {};
    }
    void MakeFifo(const fs::path& path) const { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }
    // The good project with from replaced by to.
    void ChangeGood(std::string_view from, std::string_view to) const
    {
        std::string text = ReadFile(Good());
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteFile(Good(), text.replace(at, from.size(), to));
    }
    // A settings folder of the run's own, holding the test's shared settings (the shipped drivers).
    fs::path OwnSettings() const
    {
        const fs::path settings = Folder() / "settings";
        fs::create_directories(settings / Profile::kUserFolderWord);
        fs::create_directories(settings / Profile::kCompanyFolderWord);
        Profile::Flush();
        fs::copy_file(Profile::SharedFilePath(), settings / Profile::kCompanyFolderWord / "Shared Files.ini");
        return settings;
    }
    fs::path VerdictFile() const { return TestSettingsDir() / Profile::kUserFolderWord / "driver-probe-verdicts.txt"; }
};

// The printout of the lists read into order: the LEDs of the first LED 5 (D62), not of the second
// (D64); both library tables; both strips on their sheet.
Expectation PrintedLists()
{
    return [](const EntryState&, const EntryState& after) {
        const fs::path pdf = TestSettingsDir() / "printed-lists.pdf";
        std::ofstream(pdf, std::ios::binary) << after.content;
        std::string text;
        for (const std::vector<std::string>& page : LayoutPages(pdf))
            for (const std::string& line : page)
                text += line + "\n";
        for (const char* printed : {"D60", "D62", "Three", "Five", "Pump two", "Fan seven"})
            EXPECT_NE(text.find(printed), std::string::npos) << printed << "\n" << text;
        EXPECT_EQ(text.find("D64"), std::string::npos) << text;
        fs::remove(pdf);
    };
}

TEST_F(HostileFiles, EveryFileIsWrittenWholeAsARegularFileOrNotAtAll)
{
    const std::string resaved = ResavedGoodProject();
    const std::string sectionName(std::size_t(1) << 20, 'S');
    std::map<std::string, long> peaks;
    struct Row
    {
        const char* name;
        // Makes the row's files and completes the run; a reason to pass the row over, or none.
        std::function<std::string(ProgramInvocation&, Mounts&)> prepare;
        int status;
        // Every line of standard error, in any order: the pieces each holds ("{}": the test's folder).
        std::vector<std::vector<std::string>> told;
        bool moreLines;  // other lines may come too
        // What each entry becomes, by path ("{}": the test's folder); every other watched one stays.
        std::vector<std::pair<std::string, Expectation>> expected;
        std::vector<std::string> watched;  // besides the test's folder and the projects folder
    };
    const auto resaveGood = std::pair<std::string, Expectation>("{}/projects/good.tva", Resaved(resaved, false));
    // The resave of the good project with from replaced by to.
    const auto resaveChanged = [&](std::string from, std::string to) {
        return [&, from, to](ProgramInvocation& run, Mounts&) {
            ChangeGood(from, to);
            run.arguments = Resave();
            return std::string();
        };
    };
    const std::string keptKey = "{}/projects/good.tva: Entries that this version does not know are kept and saved unchanged: ";
    // The good project's file with LEDs 5, 2 and 5 again, strips 7 then 2 and library tables 5 then 3.
    const std::string lists = MakeNumberedListsFiles(TestSettingsDir()).outOfOrder;
    const auto listLine = [&](const char* container, const char* number, int n, const std::string& said) {
        using numbered_lists::LineOf;
        return "{}/projects/good.tva: " + std::to_string(LineOf(lists, container, number, n)) + ": \"" +
               std::string(number).substr(8) + "\" " + said;
    };
    const std::string outOfOrder = "comes after a higher number in its list: the list is read in ascending order and ";
    const std::string twice = "is the number of an entry before it in its list: that entry counts, this one is ";
    const std::string partsKept = "{}/projects/good.tva: This project holds parts that this version cannot edit. They are ";
    const auto listsFile = [&](ProgramInvocation& run, std::vector<std::string> arguments) {
        WriteFile(Good(), lists);
        WriteFile(Folder() / "out.pdf", "the printout before");
        run.arguments = std::move(arguments);
        return std::string();
    };
    const std::string unknown = "is an entry this version does not know, kept as it stands, while the save adds with "
                                "its default an entry its part lacks: ";
    const std::string verdictsNotKept = "The driver probe's verdicts cannot be kept in " + VerdictFile().string();
    const Row rows[] = {
        {"a printout aimed through a link at a named pipe",
         [&](ProgramInvocation& run, Mounts&) {
             MakeFifo(Folder() / "pipe");
             fs::create_symlink("pipe", Folder() / "out.pdf");
             run.arguments = Print(Folder() / "out.pdf");
             return std::string();
         },
         1, {{"{}/out.pdf", "a named pipe, not a regular file", "{}/pipe"}}, false, {}, {}},
        {"a printout aimed through a link at a named pipe of a Cyrillic name",
         [&](ProgramInvocation& run, Mounts&) {
             MakeFifo(Folder() / "канал");
             fs::create_symlink("канал", Folder() / "out.pdf");
             run.arguments = Print(Folder() / "out.pdf");
             return std::string();
         },
         1, {{"{}/out.pdf", "a named pipe, not a regular file, reached through a link: {}/канал"}}, false, {}, {}},
        {"a printout aimed through a link at a device",
         [&](ProgramInvocation& run, Mounts&) {
             fs::create_symlink("device", Folder() / "out.pdf");
             run.arguments = Print(Folder() / "out.pdf");
             return MakeDevice(Folder() / "device");
         },
         1, {{"{}/out.pdf", "a device, not a regular file", "{}/device"}}, false, {}, {}},
        {"the driver verdicts aimed through a link at a named pipe",
         [&](ProgramInvocation& run, Mounts&) {
             MakeFifo(Folder() / "pipe");
             fs::create_directories(VerdictFile().parent_path());
             fs::create_symlink(Folder() / "pipe", VerdictFile());
             run.arguments = Resave();
             return std::string();
         },
         0, {{"{}/projects/good.tva: " + verdictsNotKept, "a named pipe, not a regular file"}}, false, {resaveGood},
         {VerdictFile().string()}},
        {"the driver verdicts aimed through a link at a device",
         [&](ProgramInvocation& run, Mounts&) {
             fs::create_directories(VerdictFile().parent_path());
             fs::create_symlink(Folder() / "device", VerdictFile());
             run.arguments = Resave();
             return MakeDevice(Folder() / "device");
         },
         0, {{"{}/projects/good.tva: " + verdictsNotKept, "a device, not a regular file"}}, false, {resaveGood},
         {VerdictFile().string()}},
        {"a printout onto a full small file system",
         [&](ProgramInvocation& run, Mounts& mounts) {
             const fs::path small = Folder() / "small";
             fs::create_directories(small);
             if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
                 return "no file system can be mounted here (" + std::string(std::strerror(errno)) + ")";
             mounts.folders.push_back(small);
             WriteFile(small / "out.pdf", "the printout before");
             struct statvfs space {};
             ::statvfs(small.c_str(), &space);
             WriteFile(small / "filler", std::string(space.f_bavail * space.f_frsize - (28 << 10), 'f'));
             run.arguments = Print(small / "out.pdf");
             return std::string();
         },
         1, {{"{}/small/out.pdf", "disk full"}}, false, {}, {"{}/small"}},
        {"a printout under a file-size limit",
         [&](ProgramInvocation& run, Mounts&) {
             WriteFile(Folder() / "out.pdf", "the printout before");
             run.arguments = Print(Folder() / "out.pdf");
             run.fileSizeLimit = 28 << 10;
             return std::string();
         },
         1, {{"{}/out.pdf", std::strerror(EFBIG)}}, false, {}, {}},
        {"a resave under a file-size limit",
         [&](ProgramInvocation& run, Mounts&) {
             run.arguments = Resave();
             run.fileSizeLimit = 16 << 10;
             return std::string();
         },
         1, {{"{}/projects/good.tva", std::strerror(EFBIG)}}, false, {}, {}},
        {"a per-user settings file that is a named pipe",
         [&](ProgramInvocation& run, Mounts&) {
             run.settingsFolder = OwnSettings();
             MakeFifo(run.settingsFolder / Profile::kUserFolderWord / "TARVIK DIVA.ini");
             run.arguments = Resave();
             return std::string();
         },
         1, {{"{}/settings/TARVIK/TARVIK DIVA.ini is a named pipe, not a regular file: it is passed over"}}, false,
         {resaveGood}, {"{}/settings/TARVIK/TARVIK DIVA.ini"}},
        {"the shared settings file that is a named pipe",
         [&](ProgramInvocation& run, Mounts&) {
             run.settingsFolder = OwnSettings();
             fs::remove(run.settingsFolder / Profile::kCompanyFolderWord / "Shared Files.ini");
             MakeFifo(run.settingsFolder / Profile::kCompanyFolderWord / "Shared Files.ini");
             run.arguments = Print(Folder() / "out.pdf");
             return std::string();
         },
         1, {{"{}/settings/Quelmarks/Shared Files.ini is a named pipe, not a regular file: it is passed over"}},
         true, {}, {"{}/settings/Quelmarks"}},
        {"a resave by another user",
         [&](ProgramInvocation& run, Mounts&) {
             run.arguments = Resave();
             // Another user's file that this one may read and write.
             ::chmod(Good().c_str(), 0666);
             if (::chown(Good().c_str(), 4321, 4322) != 0)
                 return "the test may not give a file to another user (" + std::string(std::strerror(errno)) + ")";
             return std::string();
         },
         0, {}, false, {resaveGood}, {}},
        {"a project of two names",
         [&](ProgramInvocation& run, Mounts&) {
             fs::create_hard_link(Good(), Folder() / "copy of good.tva");
             run.arguments = Resave();
             return std::string();
         },
         0, {}, false,
         {{"{}/projects/good.tva", Resaved(resaved, true)}, {"{}/copy of good.tva", Resaved(resaved, true)}}, {}},
        {"user files named like temporary files",
         [&](ProgramInvocation& run, Mounts&) {
             for (const char* name : {".plant.tva.~backup~", "..tva.~abc123~", ".plant.TVA.~zz9zz9~"}) {
                 WriteFile(Projects() / name, ReadFile(Good()));
                 fs::last_write_time(Projects() / name, fs::file_time_type::clock::now() - std::chrono::hours(26));
             }
             run.arguments = Resave();
             return std::string();
         },
         0,
         {{"{}/projects/.plant.tva.~backup~: not a project file, passed over"},
          {"{}/projects/..tva.~abc123~: not a project file, passed over"},
          {"{}/projects/.plant.TVA.~zz9zz9~: not a project file, passed over"}},
         false, {resaveGood}, {}},
        {"projects of the longest names",
         [&](ProgramInvocation& run, Mounts&) {
             for (const std::size_t length : {246, 255})
                 fs::copy_file(Good(), Projects() / (std::string(length - 4, 'p') + ".tva"));
             run.arguments = Resave();
             return std::string();
         },
         0, {}, false,
         {resaveGood, {"{}/projects/" + std::string(242, 'p') + ".tva", Resaved(resaved, false)},
          {"{}/projects/" + std::string(251, 'p') + ".tva", Resaved(resaved, false)}},
         {}},
        {"StartAdjust=nan",
         [&](ProgramInvocation& run, Mounts&) {
             ChangeGood("StartAdjust=0.5", "StartAdjust=nan");
             run.arguments = Resave();
             return std::string();
         },
         1, {{"{}/projects/good.tva: ", "\"StartAdjust=nan\" number out of range or not a number, saved as \"0\""}},
         false, {}, {}},
        {"a section name holding a NUL byte",
         [&](ProgramInvocation& run, Mounts&) {
             ChangeGood("[[[SetupClock]]]", std::string("[[[Setup\0Clock]]]", 17));
             run.arguments = Resave();
             return std::string();
         },
         1,
         {{"{}/projects/good.tva: This project holds parts"},
          {"{}/projects/good.tva: 103: \"[[[Setup\\x00Clock]]]\" is not read as the part it names"}},
         false, {}, {}},
        {"an entry missing from a numbered run",
         [&](ProgramInvocation& run, Mounts&) {
             ChangeGood("        IO_5=D25\n        IO_Name_5=\n", "");
             run.arguments = Resave();
             return std::string();
         },
         1,
         {{"{}/projects/good.tva: 63: \"IO_5=\" is missing from its numbered run"},
          {"{}/projects/good.tva: 64: \"IO_Name_5=\" is missing from its numbered run"}},
         false, {}, {}},
        {"a damaged key beside the key the save adds: Languag", resaveChanged("Language=German\n", "Languag=German\n"),
         1,
         {{keptKey + "Languag"},
          {"{}/projects/good.tva: 135: \"Languag=German\" " + unknown + "\"Language=English\""}},
         false, {}, {}},
        {"a damaged key beside the key the save adds: Printr", resaveChanged("Printer=TRUE\n", "Printr=TRUE\n"), 1,
         {{keptKey + "Printr"}, {"{}/projects/good.tva: 1183: \"Printr=TRUE\" " + unknown + "\"Printer=FALSE\""}},
         false, {}, {}},
        {"a damaged key beside the key the save adds: Acknowledg",
         resaveChanged("Acknowledge=FALSE\n", "Acknowledg=FALSE\n"), 1,
         {{keptKey + "Acknowledg"},
          {"{}/projects/good.tva: 1184: \"Acknowledg=FALSE\" " + unknown + "\"Acknowledge=TRUE\""}},
         false, {}, {}},
        {"a gap in a run whose key other sections hold", resaveChanged("            Upper_3=U3\n", ""), 1,
         {{"{}/projects/good.tva: 805: \"Upper_3=\" is missing from its numbered run"}}, false, {}, {}},
        {"numbered lists out of order and a number twice, resaved",
         [&](ProgramInvocation& run, Mounts&) { return listsFile(run, Resave()); }, 1,
         {{partsKept + "kept and saved unchanged: LED"},
          {listLine("[[Text library]]", "        No=3", 0, outOfOrder + "saved so")},
          {listLine("[[LEDContainer]]", "        No=2", 0, outOfOrder + "saved so")},
          {listLine("[[LEDContainer]]", "        No=5", 1, twice + "kept as it stands")},
          {listLine("[[TextStripContainer]]", "        No=2", 0, outOfOrder + "saved so")}},
         false, {}, {}},
        {"numbered lists out of order and a number twice, printed",
         [&](ProgramInvocation& run, Mounts&) { return listsFile(run, Print(Folder() / "out.pdf")); }, 1,
         {{partsKept + "not printed: LED"},
          {listLine("[[Text library]]", "        No=3", 0, outOfOrder + "printed so")},
          {listLine("[[LEDContainer]]", "        No=2", 0, outOfOrder + "printed so")},
          {listLine("[[LEDContainer]]", "        No=5", 1, twice + "not printed")},
          {listLine("[[TextStripContainer]]", "        No=2", 0, outOfOrder + "printed so")}},
         false, {{"{}/out.pdf", PrintedLists()}}, {}},
        {"a project file saved with a byte-order mark and CR LF line ends",
         [&](ProgramInvocation& run, Mounts&) {
             WriteFile(Good(), "\xEF\xBB\xBF" + WithCrLf(ReadFile(Good())));
             run.arguments = Resave();
             return std::string();
         },
         0, {}, false, {{"{}/projects/good.tva", Resaved("\xEF\xBB\xBF" + WithCrLf(resaved), false)}}, {}},
        {"a project file whose lines end both ways",
         [&](ProgramInvocation& run, Mounts&) {
             std::string text = WithCrLf(ReadFile(Good()));
             WriteFile(Good(), text.replace(text.find("[Project]\r\n"), 11, "[Project]\n"));
             run.arguments = Resave();
             return std::string();
         },
         1,
         {{"{}/projects/good.tva: 3: \"[Project]\" ends otherwise than most lines of the file: the save ends every "
           "line as most of them end"}},
         false, {}, {}},
        {"a section name of a megabyte",
         [&](ProgramInvocation& run, Mounts&) {
             WriteFile(Good(), ReadFile(Good()) + "\n    [[" + sectionName + "]]\n        Key=1\n");
             run.arguments = Resave();
             return std::string();
         },
         0, {{"{}/projects/good.tva: This project holds parts", std::string(60, 'S') + "... (1048576 bytes)"}},
         false, {{"{}/projects/good.tva", WrittenBackAsItWas()}}, {}},
        {"a language table of 4 KB of NUL bytes",
         [&](ProgramInvocation& run, Mounts&) {
             WriteFile(Folder() / "lang-xx.txt", std::string(4096, '\0'));
             Profile::WriteString("General", "Language_DLL",
                                  fs::relative(Folder() / "lang-xx.txt", fs::path(HMI_PROGRAM).parent_path()).string());
             run.arguments = Resave();
             return std::string();
         },
         1, {{"Couldn't use the language file: ", "not a language file (binary data at byte 0)"}}, false,
         {resaveGood}, {}},
        {"a language table of 200 MB of NUL bytes",
         [&](ProgramInvocation& run, Mounts&) {
             WriteFile(Folder() / "lang-xx.txt", "");
             fs::resize_file(Folder() / "lang-xx.txt", std::uintmax_t(200) << 20);  // sparse
             Profile::WriteString("General", "Language_DLL",
                                  fs::relative(Folder() / "lang-xx.txt", fs::path(HMI_PROGRAM).parent_path()).string());
             run.arguments = Resave();
             return std::string();
         },
         1, {{"Couldn't use the language file: ", "not a language file (binary data at byte 0)"}}, false,
         {resaveGood}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            if (entry.path() != Projects())
                fs::remove_all(entry.path());
        fs::remove(VerdictFile());
        Mounts mounts;
        ProgramInvocation invocation;
        if (const std::string skipped = row.prepare(invocation, mounts); !skipped.empty()) {
            std::cout << "[  SKIPPED ] " << row.name << ": " << skipped << '\n';
            continue;
        }
        std::vector<fs::path> watched{Folder(), Projects()};
        for (const std::string& path : row.watched)
            watched.push_back(::InFolder(path, Folder()));
        const EntryStates before = StatesOf(watched);

        const ProgramRun run = RunProgramsAtOnce({invocation}).front();

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status) << run.errors;
        peaks[row.name] = run.peakKilobytes;
        std::vector<std::string> lines = Lines(run.errors);
        for (const std::vector<std::string>& pieces : row.told) {
            const auto told = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
                    return line.find(::InFolder(piece, Folder())) != std::string::npos;
                });
            });
            EXPECT_NE(told, lines.end()) << ::InFolder(pieces.front(), Folder()) << "\nin:\n" << run.errors;
            if (told != lines.end())
                lines.erase(told);
        }
        if (!row.moreLines) {
            EXPECT_TRUE(lines.empty()) << run.errors;
        }
        for (const std::string& line : Lines(run.errors))
            EXPECT_LT(line.size(), 1000u);
        const EntryStates after = StatesOf(watched);
        for (const auto& watchedEntry : before) {
            const std::string& path = watchedEntry.first;  // a lambda below takes it (no structured binding)
            SCOPED_TRACE(path);
            ASSERT_TRUE(after.contains(path));
            const auto expected = std::find_if(row.expected.begin(), row.expected.end(), [&](const auto& e) {
                return ::InFolder(e.first, Folder()) == path;
            });
            (expected == row.expected.end() ? Unchanged() : expected->second)(watchedEntry.second, after.at(path));
        }
        for (const auto& [path, entry] : after)
            EXPECT_TRUE(before.contains(path)) << "left behind: " << path;
    }
    // The large table is refused from its first bytes, as the small one: it is never read whole.
    if (peaks.contains("a language table of 200 MB of NUL bytes")) {
        EXPECT_LT(peaks["a language table of 200 MB of NUL bytes"],
                  peaks["a language table of 4 KB of NUL bytes"] + (100 << 10));
    }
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
        RunProgram({"-pt", InFolder("{}/projects/numbers.tva"), pdf.string()});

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
