// The name list's import of a 20,000-line name file, with the rebuild of the list that follows it,
// against reading the same lines with the text-table file alone. Aim: at most 10 times the plain read.
#include "dialogs/items/CRebind.h"
#include "drivers/DriverSelection.h"
#include "model/CTextTableFile.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "views/CViewNameList.h"
#include "views/NameListDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 20000;
constexpr std::uint32_t kModel = 111;  // TARVIK 30 V4.00

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The file the import dialog chooses; the separator dialog is confirmed as detected, rebinding
// is declined.
class ImportDialogs final : public NameListDialogs
{
public:
    explicit ImportDialogs(std::string path) : m_path(std::move(path)), m_previous(InstallNameListDialogs(this)) {}
    ~ImportDialogs() override { InstallNameListDialogs(m_previous); }
    std::string ChooseFile(QWidget*, const NameFileChoice&) override { return m_path; }
    bool RunSeparator(CDiaNamefileSeparator&) override { return true; }
    bool RunRebind(CRebind&) override { return false; }

private:
    std::string m_path;
    NameListDialogs* m_previous;
};

// A private settings folder with the shipped drivers registered and the name file.
struct NameFile
{
    NameFile()
    {
        fs::create_directories(folder);
        ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::Flush();
        std::ofstream out(path, std::ios::binary);
        out << "// Name file\r\n";
        for (int i = 0; i < kLines; ++i)
            out << "Signal" << i << '\t' << 'D' << i % 8000 << '\t' << "Comment of signal " << i << "\r\n";
    }
    ~NameFile()
    {
        Profile::Flush();
        fs::remove_all(folder);
    }

    fs::path folder = fs::temp_directory_path() / ("hmi-bench-names-" + std::to_string(::getpid()));
    fs::path path = folder / "names.txt";
};

void BM_NameListImport(benchmark::State& state)
{
    static NameFile file;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "hmi_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    DMain main;
    main.NewProjectFor(kModel, DriverSelection("ACPU32", "Orlan A CPU", "OrlanA"));
    ImportDialogs dialogs(file.path.string());
    CViewNameList view;
    view.OnInitialUpdate();

    Clock::duration importTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        view.Import();
        importTime += Clock::now() - start;

        const Clock::time_point plainStart = Clock::now();
        CTextTableFile plain;
        plain.OpenRead(file.path.string());
        std::string line;
        std::size_t bytes = 0;
        while (plain.File().ReadString(line))
            bytes += line.size();
        benchmark::DoNotOptimize(bytes);
        plain.Close();
        plainTime += Clock::now() - plainStart;
    }
    main.SetCurrentProject(nullptr);
    state.counters["x_plain_read"] = Seconds(importTime) / Seconds(plainTime);
    state.counters["aim_x_plain_read"] = 10;
    state.counters["import_ms"] = 1000 * Seconds(importTime) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_NameListImport)->Unit(benchmark::kMillisecond);
