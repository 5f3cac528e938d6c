#include "tests/app/HostileRunFolder.h"

#include "platform/Profile.h"
#include "tests/app/LibraryBytes.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TestFiles.h"

#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

// The program's interactive start, each in a process of its own with a fresh settings folder, where
// its installation or its settings file is not as it should be: the links module beside it cut
// short, damaged or no file, and a settings file with a second name, someone else's or under a
// file-size limit. Each start ends at its first idle moment with status 0, tells each problem once
// and leaves every file as it should: the module as it was, and the settings file written in place
// of its changed lines, with its owner and names, or, where it cannot be written, as it was.
namespace {

namespace fs = std::filesystem;

class HostileInstallationRuns : public HostileRunFolder
{
protected:
    HostileInstallationRuns() : HostileRunFolder("hostile-installation-runs") {}

    // An interactive start of program (the build's own when empty) with these arguments.
    static ProgramRun Start(const std::vector<std::string>& arguments, const fs::path& program = HMI_INTERACTIVE_START,
                            rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        ProgramInvocation invocation{arguments, {}, 0, program};
        invocation.fileSizeLimit = fileSizeLimit;
        return RunProgramsAtOnce({invocation}).front();
    }
};

// A links module that is not the one the build made, or no file at all, is refused when the first
// link opens, naming the file and why, before anything of it is loaded: the start goes on with the
// links unavailable, and the module stays as it was.
TEST_F(HostileInstallationRuns, ALinksModuleThatIsNotTheBuildsIsRefusedBeforeItIsLoaded)
{
    const std::string module = ReadFile(fs::path(HMI_PROGRAM).parent_path() / "tarvikdiva-links.so");
    std::string flipped = module;
    const std::size_t entry = ExportOffset(module, "TarvikDivaLinkModule");
    for (std::size_t at = entry; at < entry + 200; ++at)
        flipped[at] = char(~flipped[at]);
    const Elf64_Phdr dynamic = DynamicSegment(Segments(module));
    const std::string notTheBuilds = "it is not the module this program was built with: its content differs.";
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> put;
        std::string reason;  // empty: the links open
    } rows[] = {
        {"the module the build made", [&](const fs::path& path) { WriteFile(path, module); }, ""},
        {"cut to half its size", [&](const fs::path& path) { WriteFile(path, module.substr(0, module.size() / 2)); },
         notTheBuilds},
        {"cut by one byte", [&](const fs::path& path) { WriteFile(path, module.substr(0, module.size() - 1)); },
         notTheBuilds},
        {"200 bytes of its entry flipped", [&](const fs::path& path) { WriteFile(path, flipped); }, notTheBuilds},
        {"its dynamic segment zeroed",
         [&](const fs::path& path) { WriteFile(path, Zeroed(module, dynamic.p_offset, dynamic.p_filesz)); },
         notTheBuilds},
        {"a named pipe in its place", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "bad path (a named pipe, not a regular file)."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        const fs::path program = Installation(HMI_INTERACTIVE_START, {"tarvikdiva-links.so"});
        const fs::path path = program.parent_path() / "tarvikdiva-links.so";
        row.put(path);
        const std::map<std::string, FolderFile> before = FolderFiles(program.parent_path());

        const ProgramRun run = Start({"--open-link"}, program);

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0);
        std::vector<std::string> told;
        if (!row.reason.empty())
            told.push_back("The link module " + path.string() + " cannot be loaded: " + row.reason);
        EXPECT_EQ(SplitInteractiveStartLines(run.errors).told, told);
        EXPECT_TRUE(FolderFiles(program.parent_path()) == before);
    }
}

// The settings file is written through the atomic writer: a file with a second name is written in
// place, so both names see the new settings; someone else's stays theirs; one that a file-size limit
// keeps from being written stays as it was, and the start tells so once. The lines of the file that
// the start does not change stay as a person wrote them.
TEST_F(HostileInstallationRuns, TheSettingsFileKeepsItsOwnerAndNamesOrStaysAsItWas)
{
    const std::string written = "; kept by hand\n[%General]\nShowAllDrivers=junk\n\n[Settings]\nNoSplash=Yes\n";
    const std::string rewritten = "; kept by hand\n[%General]\nShowAllDrivers=0\n";
    const passwd* nobody = ::getpwnam("nobody");
    const struct
    {
        const char* name;
        std::function<bool(const fs::path&)> prepare;  // false: the row cannot be tried here
        rlim_t fileSizeLimit;
        bool kept;  // the file stays as it was, and the start tells so
    } rows[] = {
        {"a second name",
         [&](const fs::path& settings) {
             fs::create_hard_link(settings, m_folder.Path() / "second-name.ini");
             return true;
         },
         RLIM_INFINITY, false},
        {"owned by another user",
         [&](const fs::path& settings) {
             // Writable by everyone: only its owner is not the user the program runs as.
             fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::group_write | fs::perms::others_read |
                                           fs::perms::others_write);
             return ::geteuid() == 0 && nobody && ::chown(settings.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
         },
         RLIM_INFINITY, false},
        {"under a file-size limit", [](const fs::path&) { return true; }, 64, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        fs::remove(m_folder.Path() / "second-name.ini");
        // A first run keeps the driver probe's verdicts: the start itself writes only its settings.
        ASSERT_EQ(RunProgram({"-savedemodir", Projects().string()}).status, 0);
        const fs::path settings = Profile::UserFilePath();
        WriteFile(settings, written);
        if (!row.prepare(settings)) {
            std::cout << "Skipped \"" << row.name << "\": the test cannot make it here.\n";
            continue;
        }
        const fs::path folder = settings.parent_path();
        const std::string name = settings.filename().string();
        const std::map<std::string, FolderFile> before = FolderFiles(folder);

        const ProgramRun run = Start({}, HMI_INTERACTIVE_START, row.fileSizeLimit);

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0);
        std::vector<std::string> told;
        if (row.kept)
            told.push_back("The settings file " + settings.string() +
                           " cannot be written (File too large): the settings of this run are not kept in it, and "
                           "it stays as it was.");
        EXPECT_EQ(SplitInteractiveStartLines(run.errors).told, told);
        const std::map<std::string, FolderFile> after = FolderFiles(folder);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [file, was] : before) {
            SCOPED_TRACE(file);
            const FolderFile& now = after.at(file);
            if (file != name || row.kept) {
                EXPECT_TRUE(now == was);
                continue;
            }
            EXPECT_TRUE(now.content.starts_with(rewritten)) << now.content;
            EXPECT_EQ(now.owner, was.owner);
            EXPECT_EQ(now.links, was.links);
            if (was.links > 1) {
                EXPECT_EQ(now.identity, was.identity);
                EXPECT_EQ(ReadFile(m_folder.Path() / "second-name.ini"), now.content);
            }
        }
    }
}

} // namespace
