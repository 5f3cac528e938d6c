#include "tests/app/HostileRunFolder.h"

#include "platform/ProfileFilePath.h"
#include "tests/app/LibraryBytes.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The program itself, each run in a process of its own with a fresh settings folder, with hostile
// driver plug-ins registered beside the shipped ones, a hostile probe cache, no probe program or a
// driver folder named in letters beyond the 8-bit code page. No plug-in kills or hangs a resave: a
// plug-in the probe did not come through with the bytes it has now is told once and passed over,
// and the project is resaved with the shipped drivers.
namespace {

namespace fs = std::filesystem;

// x86-64 code put at the start of an export: a fault (ud2) and a loop that never ends (jmp to itself).
constexpr std::string_view kFault = "\x0F\x0B";
constexpr std::string_view kEndlessLoop = "\xEB\xFE";

class HostileDriverRuns : public HostileRunFolder
{
protected:
    HostileDriverRuns() : HostileRunFolder("hostile-driver-runs") {}
    fs::path PlugIn() const { return m_folder.Path() / "Plant.so"; }
    static fs::path VerdictFile() { return fs::path(Profile::UserFilePath()).parent_path() / "driver-probe-verdicts.txt"; }

    // A shipped driver with the code of one of its exports replaced.
    static std::string DemoWith(std::string_view exportName, std::string_view code)
    {
        const std::string demo = ReadFile(fs::path(ShippedDriverFolder()) / "DEMO32.so");
        return Patched(demo, ExportOffset(demo, exportName), code);
    }
    // Registers a plug-in of these bytes beside the shipped drivers.
    void RegisterPlugIn(const std::string& bytes)
    {
        WriteFile(PlugIn(), bytes);
        Profile::WriteSharedString("HMI Drivers", "Plant", PlugIn().string());
    }

    ProgramRun Resave(const fs::path& program = {})
    {
        const std::vector<std::string> arguments{"-savedemodir", Projects().string()};
        return RunProgramsAtOnce({{arguments, {}, 0, program}}).front();
    }
    // What a resave of the good project alone writes.
    std::string ResavedGoodProject()
    {
        Fresh();
        const ProgramRun run = Resave();
        EXPECT_EQ(run.status, 0) << run.errors;
        return ReadFile(Projects() / "good.tva");
    }
    // What a start tells of a plug-in that failed to load.
    static std::string FailedToLoad(const fs::path& plugIn)
    {
        return "Failed to load driver " + plugIn.string() +
               ". Please check that the file is a valid driver and that the libraries needed by the driver are "
               "correctly installed.";
    }
    // The line of a resave that tells it: about the project the resave opened.
    std::string Told(const fs::path& plugIn) const
    {
        return (Projects() / "good.tva").string() + ": " + FailedToLoad(plugIn);
    }

    // The program as an installation without the probe holds it.
    fs::path ProgramWithoutProbe() const { return Installation(HMI_PROGRAM, {"tarvikdiva-probe"}); }
};

// Each row: the plug-ins and settings it prepares (a first run of the program among them, where it
// says so), a resave of the projects folder, its status and the whole of its standard error. The
// plug-in keeps its bytes, and the project is resaved where the shipped drivers can be found.
TEST_F(HostileDriverRuns, NoPlugInKillsOrHangsAResave)
{
    const std::string resaved = ResavedGoodProject();
    const std::string demo = ReadFile(fs::path(ShippedDriverFolder()) / "DEMO32.so");
    const std::string faultsInTerminalCheck = DemoWith("ld_GetDriverSupportsTerminal", kFault);
    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        std::function<fs::path()> program;  // null: the one the build made
        int status;
        std::vector<std::string> lines;  // "{}" stands for the test's folder
        std::string plugIn;              // the bytes the plug-in ends with; empty: none registered
        bool rewritten;
    };
    const std::string told = Told(PlugIn());
    const Row rows[] = {
        {"a plug-in replaced by one that faults at the same size and modification time",
         [&] {
             RegisterPlugIn(demo);
             const ProgramRun first = Resave();
             EXPECT_EQ(first.status, 0);
             EXPECT_EQ(first.errors, "");
             const fs::file_time_type modified = fs::last_write_time(PlugIn());
             WriteFile(PlugIn(), DemoWith("ld_Init", kFault));
             fs::last_write_time(PlugIn(), modified);
         },
         {}, 0, {told}, DemoWith("ld_Init", kFault), true},
        {"a plug-in that faults when asked for the terminal family", [&] { RegisterPlugIn(faultsInTerminalCheck); },
         {}, 0, {told}, faultsInTerminalCheck, true},
        {"a plug-in that never answers when asked for the terminal family",
         [&] { RegisterPlugIn(DemoWith("ld_GetDriverSupportsTerminal", kEndlessLoop)); }, {}, 0, {told},
         DemoWith("ld_GetDriverSupportsTerminal", kEndlessLoop), true},
        {"a verdict file edited to name a plug-in that faults a driver",
         [&] {
             RegisterPlugIn(faultsInTerminalCheck);
             EXPECT_EQ(Lines(Resave().errors), std::vector<std::string>{told});
             std::string verdicts = ReadFile(VerdictFile());
             const std::size_t line = verdicts.find("\nfailed ");
             ASSERT_NE(line, std::string::npos) << verdicts;
             verdicts.replace(line, 8, "\ndriver ");
             WriteFile(VerdictFile(), verdicts);
         },
         {}, 0, {told}, faultsInTerminalCheck, true},
        // Told once, and no plug-in blamed for it.
        {"no probe program beside the program", [&] {}, [&] { return ProgramWithoutProbe(); }, 1,
         {"{}/projects/good.tva: The driver probe {}/installed/tarvikdiva-probe cannot be run (No such file or "
          "directory): driver plug-ins it has not judged before are not loaded.",
          "{}/projects/good.tva: The driver DEMO32 -DEMO -DEMO could not be instansiated. And no other driver "
          "supporting this terminal found",
          "{}/projects/good.tva: Failed to open document.",
          "Cannot find any HMI drivers. Please check the driver settings! " + Profile::SharedFilePath() +
              ", section [HMI Drivers]"},
         {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        fs::remove(PlugIn());
        row.prepare();
        const std::map<std::string, FolderFile> before = FolderFiles(Projects());

        const ProgramRun run = Resave(row.program ? row.program() : fs::path());

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status);
        std::vector<std::string> lines;
        for (const std::string& line : row.lines)
            lines.push_back(::InFolder(line, m_folder.Path()));
        EXPECT_EQ(Lines(run.errors), lines);
        const std::map<std::string, FolderFile> after = FolderFiles(Projects());
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.at("good.tva").content, row.rewritten ? resaved : before.at("good.tva").content);
        if (!row.plugIn.empty()) {
            EXPECT_TRUE(ReadFile(PlugIn()) == row.plugIn);
        }
    }
}

// A plug-in that faults only under the brand's flags, met by runs of the program in either order:
// every run probes a plug-in under the flags it starts drivers with, before anything scans, so none
// of them is killed, each tells once that it failed, and no start loads a driver into the program
// itself: the answers of every driver were kept under the flags it uses.
TEST_F(HostileDriverRuns, APlugInIsProbedUnderTheFlagsTheProgramStartsItWith)
{
    const std::string resaved = ResavedGoodProject();
    const std::string faultsUnderBrand = ReadFile(fs::path(HMI_TEST_PLUGIN_DIR) / "TestFaultsUnderBrand.so");
    enum class Run { CommandLine, Interactive };
    const struct
    {
        const char* name;
        std::vector<Run> runs;
    } rows[] = {
        {"met first by a command-line run", {Run::CommandLine, Run::Interactive, Run::Interactive}},
        {"met first by an interactive start", {Run::Interactive, Run::CommandLine, Run::Interactive}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        RegisterPlugIn(faultsUnderBrand);
        const std::map<std::string, FolderFile> before = FolderFiles(m_folder.Path());
        for (std::size_t at = 0; at < row.runs.size(); ++at) {
            SCOPED_TRACE("run " + std::to_string(at + 1));
            if (row.runs[at] == Run::CommandLine) {
                const ProgramRun run = Resave();
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(Lines(run.errors), std::vector<std::string>{Told(PlugIn())});
                EXPECT_EQ(ReadFile(Projects() / "good.tva"), resaved);
            } else {
                const ProgramRun run = RunProgramsAtOnce({{{}, {}, 0, HMI_INTERACTIVE_START}}).front();
                EXPECT_TRUE(run.ended);
                EXPECT_EQ(run.status, 0);
                const InteractiveStartLines lines = SplitInteractiveStartLines(run.errors);
                EXPECT_EQ(lines.told, std::vector<std::string>{FailedToLoad(PlugIn())});
                for (const std::string& held : lines.held) {
                    EXPECT_FALSE(held.starts_with(ShippedDriverFolder() + "/")) << held;
                    EXPECT_NE(held, PlugIn().string());
                }
            }
            // The plug-in, and every other file of the test's folder, as it was.
            EXPECT_TRUE(FolderFiles(m_folder.Path()) == before);
        }
    }
}

// Plug-ins that hang are probed side by side: a first start that meets three of them waits about as
// long as for one (30 seconds), where one after the other it waited three times as long, and tells
// each once.
TEST_F(HostileDriverRuns, PlugInsThatHangCostAFirstStartAboutAsLongAsOne)
{
    const std::string resaved = ResavedGoodProject();
    Fresh();
    const std::string hangs = DemoWith("ld_GetDriverSupportsTerminal", kEndlessLoop);
    std::vector<std::string> told;
    for (const char* name : {"HangOne", "HangThree", "HangTwo"}) {
        const fs::path plugIn = m_folder.Path() / (std::string(name) + ".so");
        WriteFile(plugIn, hangs);
        Profile::WriteSharedString("HMI Drivers", name, plugIn.string());
        told.push_back(Told(plugIn));
    }
    const std::map<std::string, FolderFile> before = FolderFiles(m_folder.Path());

    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = Resave();
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Lines(run.errors), told);
    EXPECT_EQ(ReadFile(Projects() / "good.tva"), resaved);
    EXPECT_TRUE(FolderFiles(m_folder.Path()) == before);
    EXPECT_LT(took, std::chrono::seconds(60));
}

// Settings that name a driver folder or a language table in letters beyond the 8-bit code page, or in
// bytes that are no UTF-8, as a person writes them into the settings files: the files are found, and
// a message names them whole.
TEST_F(HostileDriverRuns, NamesInAnyScriptAreFoundAndToldWhole)
{
    const std::string resaved = ResavedGoodProject();
    const fs::path drivers = m_folder.Path() / "Привод";
    const fs::path driversInBytes = m_folder.Path() / "drivers-\xFF\xFE";
    const fs::path table = m_folder.Path() / "lang-ру.txt";
    const std::string tableSetting = fs::relative(table, fs::path(HMI_PROGRAM).parent_path()).string();
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        int status;
        std::vector<std::string> lines;  // "{}" stands for the test's folder
    } rows[] = {
        {"a driver folder",
         [&] {
             fs::copy(ShippedDriverFolder(), drivers);
             Profile::WriteSharedString("HMI Drivers", "Dir", drivers.string());
         },
         0, {}},
        {"a driver folder named in bytes that are no UTF-8",
         [&] {
             fs::copy(ShippedDriverFolder(), driversInBytes);
             Profile::WriteSharedString("HMI Drivers", "Dir", driversInBytes.string());
         },
         0, {}},
        {"a language table",
         [&] {
             WriteFile(table, VersionLine(0) + "523\tDeutsch\n");
             Profile::WriteFilePath("General", "Language_DLL", tableSetting);
         },
         0, {}},
        {"a language table of another version",
         [&] {
             WriteFile(table, VersionLine(1) + "523\tDeutsch\n");
             Profile::WriteFilePath("General", "Language_DLL", tableSetting);
         },
         1, {"Language file: " + (fs::path(HMI_PROGRAM).parent_path() / tableSetting).string() +
             " has wrong file version!"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        fs::remove_all(drivers);
        fs::remove_all(driversInBytes);
        row.prepare();

        const ProgramRun run = Resave();

        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(Lines(run.errors), row.lines);
        if (row.status == 0) {
            EXPECT_EQ(ReadFile(Projects() / "good.tva"), resaved);
        }
    }
}

} // namespace
