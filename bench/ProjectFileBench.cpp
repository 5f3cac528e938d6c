// Whole project files through the text form, each against the same bytes read and written plainly
// (ReadWholeFile and the atomic, flushed write the project save uses). Two projects of 10,000
// objects: one of alarms on the default model, and a mixed one on a graphic model (graphic blocks with keys and with graphic objects that
// are kept as sections, alarms, keys, time channels). Opening inside the program's document (its
// progress window offscreen) is measured against the plain import of the same file. Aim: open and
// save at most 3 times the plain read and write (x_plain_rw).
#include "app/COstDocTemplate.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "platform/AtomicFile.h"
#include "core/TextFormFile.h"
#include "drivers/DriverSelection.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 10000;
constexpr std::uint32_t kGraphicModel = 111;  // TARVIK 30 V4.00: blocks, keys, alarms, time channels

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// A private settings folder with the shipped drivers registered, and the two project files.
struct ProjectFiles
{
    ProjectFiles()
    {
        fs::create_directories(folder);
        ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::Flush();
        DMain main;
        WriteAlarms(main);
        WriteMixed(main);
    }
    ~ProjectFiles()
    {
        // Pending settings first: written at exit, they would make the folder again.
        Profile::Flush();
        fs::remove_all(folder);
    }

    static DProject& NewGraphicProject(DMain& main)
    {
        const DriverSelectionTexts driver = CreateTerminal(kGraphicModel)->GetDefaultDriver();
        main.NewProjectFor(kGraphicModel, DriverSelection(driver.driverId, driver.protocol, driver.model));
        return *main.GetCurrentProject();
    }

    // On the default model, as a new project is.
    void WriteAlarms(DMain& main)
    {
        main.NewProject();
        DProject& project = *main.GetCurrentProject();
        auto* alarms = project.Get<DAlarmContainer>(DProject::kAlarms);
        for (int i = 0; i < kObjects; ++i) {
            auto alarm = std::make_unique<DAlarm>();
            alarm->m_blockNo.SetValue(std::uint32_t(i % 100));
            alarms->AddTail(std::move(alarm));
        }
        project.ExportTextForm(alarmsPath.string());
    }

    // 100 blocks with 20 keys and 10 kept graphic objects each (3,100), 4,000 alarms, 2,000 keys
    // and 900 time channels.
    void WriteMixed(DMain& main)
    {
        DProject& project = NewGraphicProject(main);
        auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
        const std::string line = std::string(12, ' ');
        for (std::uint32_t number = 1; number <= 100; ++number) {
            DBlock* block = blocks->CreateBlock(number, true);
            for (std::uint32_t key = 1; key <= 20; ++key)
                block->GetKeyContainer()->AddTail(std::make_unique<DKey>(key));
            for (unsigned object = 0; object < 10; ++object)
                block->KeepSection(line + "[[[[GrLine]]]]\n" + line + "Left=" + std::to_string(object * 10) + "\n" +
                                       line + "Top=20\n" + line + "Right=200\n" + line + "Bottom=40\n" + line +
                                       "FgColor=15\n",
                                   2 + object);
        }
        auto* alarms = project.Get<DAlarmContainer>(DProject::kAlarms);
        for (int i = 0; i < 4000; ++i) {
            auto alarm = std::make_unique<DAlarm>();
            alarm->m_blockNo.SetValue(std::uint32_t(i % 100));
            alarms->AddTail(std::move(alarm));
        }
        auto* keys = project.Get<DKeyContainer>(DProject::kKeys);
        for (std::uint32_t key = 1; key <= 2000; ++key)
            keys->AddTail(std::make_unique<DKey>(key));
        auto* channels = project.Get<DTimeChContainer>(DProject::kTimeChannels);
        for (int i = 0; i < 900; ++i)
            channels->AddTail(std::make_unique<DTimeChannel>());
        project.ExportTextForm(mixedPath.string());
    }

    fs::path folder = fs::temp_directory_path() / ("hmi-bench-" + std::to_string(::getpid()));
    fs::path alarmsPath = folder / "alarms.tva";
    fs::path mixedPath = folder / "mixed.tva";
};

ProjectFiles& Files()
{
    static ProjectFiles files;
    return files;
}

const fs::path& FileOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? Files().alarmsPath : Files().mixedPath;
}

// The same bytes read and written as the project file is: read whole, written atomically and flushed.
Clock::duration PlainReadAndWrite(const fs::path& path, const fs::path& copy)
{
    const Clock::time_point start = Clock::now();
    const std::string bytes = ReadWholeFile(path.string());
    WriteFileAtomically(copy.string(), bytes);
    return Clock::now() - start;
}

void Import(DProject& project, const fs::path& path)
{
    ScopedCurrentProject current(&project);
    project.CreateSubObjects(true);
    benchmark::DoNotOptimize(project.ImportTextForm(path.string()));
}

// Open and save: a fresh project reads the file and writes it back to another file.
void BM_ProjectOpenAndSave(benchmark::State& state)
{
    const fs::path& path = FileOf(state);
    const fs::path saved = Files().folder / "saved.tva";
    const fs::path plain = Files().folder / "plain.tva";
    DMain main;
    Clock::duration projectTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            DProject project;
            Import(project, path);
            project.ExportTextForm(saved.string());
        }
        projectTime += Clock::now() - start;
        state.PauseTiming();
        plainTime += PlainReadAndWrite(path, plain);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fs::file_size(path)));
    state.counters["x_plain_rw"] = Seconds(projectTime) / Seconds(plainTime);
    state.counters["aim_x_plain_rw"] = 3;
    state.counters["plain_ms"] = 1000 * Seconds(plainTime) / double(state.iterations());
}

// The text form's share: the project written to a file, against the plain flushed write.
void BM_ProjectSave(benchmark::State& state)
{
    const fs::path& path = FileOf(state);
    const fs::path saved = Files().folder / "saved.tva";
    DMain main;
    DProject project;
    Import(project, path);
    ScopedCurrentProject current(&project);
    const std::string bytes = ReadWholeFile(path.string());
    Clock::duration saveTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        project.ExportTextForm(saved.string());
        saveTime += Clock::now() - start;
        state.PauseTiming();
        const Clock::time_point plainStart = Clock::now();
        WriteFileAtomically((Files().folder / "plain.tva").string(), bytes);
        plainTime += Clock::now() - plainStart;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
    state.counters["x_plain_write"] = Seconds(saveTime) / Seconds(plainTime);
}

// The program's own open: the document with its views and its progress window (offscreen),
// against the plain import of the same file.
void BM_DocumentOpen(benchmark::State& state)
{
    const fs::path& path = FileOf(state);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "hmi_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    COstWinApp app;
    app.InitInstance({"hmi_bench"});
    Clock::duration openTime{};
    Clock::duration importTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(app.OpenDocumentFile(path.string()));
        openTime += Clock::now() - start;
        state.PauseTiming();
        app.GetDocTemplate()->CloseAllDocuments(false);
        QCoreApplication::processEvents();
        const Clock::time_point importStart = Clock::now();
        {
            DProject project;
            Import(project, path);
        }
        importTime += Clock::now() - importStart;
        state.ResumeTiming();
    }
    app.ExitInstance();
    state.counters["x_plain_import"] = Seconds(openTime) / Seconds(importTime);
}

} // namespace

BENCHMARK(BM_ProjectOpenAndSave)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentOpen)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
