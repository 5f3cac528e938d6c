// The printed listing of a project of 200 blocks (graphic blocks with their screen pictures and text
// blocks with their rows in the terminal's print font) to a PDF file: the whole job (the counting
// pass, then every page) against its counting pass alone in the same run (x_count). Each page pass
// skips the sections and blocks before its page through their page records, so the whole job should
// stay within 4 counting passes.
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/DrawingEnvironment.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/QPainterPrintDevice.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kBlocks = 200;

using Clock = std::chrono::steady_clock;

QApplication& Application()
{
    static std::unique_ptr<QApplication> application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "hmi_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *application;
}

// A TARVIK 70 project of 200 blocks, half graphic, half text with a few rows; the profile and the
// PDF files live in a temporary folder for the benchmark's run.
class BenchProject
{
public:
    BenchProject() : m_folder(fs::temp_directory_path() / ("hmi-bench-printout-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_folder);
        ::setenv(Profile::kSettingsDirVariable, m_folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        m_main = std::make_unique<DMain>();
        const std::uint32_t model = GetTerminalModelRegistry().FindModelId("TARVIK70_410");
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        m_main->NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model));
        auto* blocks = Project().Get<DBlockContainer>(DProject::kBlockList);
        for (int number = 1; number < kBlocks; ++number) {
            DBlock* block = blocks->CreateBlock(std::uint32_t(number), number % 2 == 0);
            if (auto* text = dynamic_cast<DTextBlock*>(block))
                for (std::uint32_t row = 0; row < 4; ++row) {
                    TxCell cell{row, 1};
                    text->InsertString(cell, "Tank " + std::to_string(number) + " level");
                }
        }
    }
    ~BenchProject()
    {
        m_main->SetCurrentProject(nullptr);
        m_main.reset();
        Profile::Flush();
        fs::remove_all(m_folder);
    }

    DProject& Project() { return *m_main->GetCurrentProject(); }
    std::string PdfPath() const { return (m_folder / "printout.pdf").string(); }

private:
    fs::path m_folder;
    std::unique_ptr<DMain> m_main;
};

void BM_ProjectPrintoutToPdf(benchmark::State& state)
{
    Application();
    const DrawingEnvironment drawing;
    BenchProject bench;
    DProject& project = bench.Project();
    const TDisplay* display = project.GetTerminal()->GetDisplay();
    PrintSelection selection;
    selection.printAll = 1;
    Clock::duration wholeTime{};
    Clock::duration countTime{};
    std::int32_t pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(bench.PdfPath()));
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QPainterPrintDevice device(painter, writer);
        Clock::time_point start = Clock::now();
        {
            PrintContext context(device, display->GetPixelWidth(), display->GetPixelHeight());
            context.SetPaginating(true);
            context.BeginPage(0);
            project.Print(context, context.GetRootPageData(), selection);
        }
        countTime += Clock::now() - start;
        start = Clock::now();
        pages = PrintDocument(device, project, selection, display->GetPixelWidth(), display->GetPixelHeight());
        wholeTime += Clock::now() - start;
    }
    state.counters["pages"] = pages;
    state.counters["x_count"] =
        std::chrono::duration<double>(wholeTime) / std::chrono::duration<double>(countTime);
    state.counters["aim_x_count"] = 4;
    state.counters["ms"] = std::chrono::duration<double, std::milli>(wholeTime).count() / double(state.iterations());
}

} // namespace

BENCHMARK(BM_ProjectPrintoutToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
