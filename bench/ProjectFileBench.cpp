// A whole project file of 10,000 alarms through the text form (export to and import from disk),
// against a plain write and read of the same bytes.
#include "model/items/DAlarm.h"
#include "model/items/DAlarmContainer.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kAlarms = 10000;

// A private settings folder with the shipped drivers registered, an application DMain and a
// project full of alarms.
struct ProjectFixture
{
    ProjectFixture()
    {
        ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::Flush();
        auto made = std::make_unique<DProject>();
        project = made.get();
        main.SetCurrentProject(project);
        project->CreateSubObjects(false);
        main.AddTail(std::move(made));
        auto* alarms = project->Get<DAlarmContainer>(DProject::kAlarms);
        for (int i = 0; i < kAlarms; ++i) {
            auto alarm = std::make_unique<DAlarm>();
            alarm->m_blockNo.SetValue(std::uint32_t(i % 100));
            alarms->AddTail(std::move(alarm));
        }
    }
    ~ProjectFixture() { fs::remove_all(folder); }

    fs::path folder = fs::temp_directory_path() / ("hmi-bench-" + std::to_string(::getpid()));
    DMain main;
    DProject* project = nullptr;
};

ProjectFixture& Fixture()
{
    static ProjectFixture fixture;
    return fixture;
}

void BM_ProjectExport(benchmark::State& state)
{
    const std::string path = (Fixture().folder / "bench.tva").string();
    for (auto _ : state)
        Fixture().project->ExportTextForm(path);
    state.SetBytesProcessed(std::int64_t(state.iterations() * fs::file_size(path)));
}

void BM_ProjectImport(benchmark::State& state)
{
    const std::string path = (Fixture().folder / "bench.tva").string();
    Fixture().project->ExportTextForm(path);
    for (auto _ : state) {
        DProject project;
        ScopedCurrentProject current(&project);
        project.CreateSubObjects(true);
        benchmark::DoNotOptimize(project.ImportTextForm(path));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fs::file_size(path)));
}

void BM_PlainFileOfTheSameBytes(benchmark::State& state)
{
    const fs::path path = Fixture().folder / "bench.tva";
    Fixture().project->ExportTextForm(path.string());
    const fs::path copy = Fixture().folder / "plain.txt";
    for (auto _ : state) {
        std::ostringstream content;
        content << std::ifstream(path, std::ios::binary).rdbuf();
        std::ofstream(copy, std::ios::binary) << content.str();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fs::file_size(path)));
}

} // namespace

BENCHMARK(BM_ProjectExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileOfTheSameBytes)->Unit(benchmark::kMillisecond);
