// A whole download over a serial line: a project of 200 blocks (100 text blocks full of static text,
// 100 graphic blocks of 20 primitives and static texts), its setup and keys, sent at 115200 baud
// through a pseudo-terminal pair to the simulated terminal, which takes and gives bytes no faster
// than a 115200-baud 8N1 line. It reports the bytes each way, the seconds, the wire time (every byte
// of both directions at 10 bits) and their ratio (x_wire). Target: x_wire at most 1.15.
#include "drivers/DriverScan.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "tests/support/PtyTerminal.h"
#include "tests/support/ScriptedMessage.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kTarvik30_400 = 111;
constexpr std::uint32_t kBaud = 115200;
constexpr int kPortIndex = 7;  // COM8 names the pseudo-terminal

// Writes one line of text into each row. The column count must be at least 1, as columns - 1 would
// wrap around at 0.
void FillTextBlock(DTextBlock& block, std::uint32_t rows, std::uint32_t columns)
{
    for (std::uint32_t row = 0; row < rows; ++row) {
        TxCell cell{row, 0};
        std::string line = "Line " + std::to_string(row) + " of the feed section, pump and valve state";
        // Cuts or pads the line to leave the last column free. With 40 columns the 48 characters
        // of row 0 are cut to 39; in a wider block dots would fill the rest.
        line.resize(columns - 1, '.');
        for (char c : line)
            block.TypeChar(cell, c);
    }
}

void FillGraphicBlock(DGraphicBlock& block)
{
    for (int i = 0; i < 10; ++i) {
        // Puts the ten groups 20 units apart, from y 10 to 190. A rectangle is 15 high, so
        // neighbouring groups don't overlap.
        const std::int32_t y = 10 + i * 20;
        block.AddTail(std::make_unique<DGrRectangle>(5, y, 60, y + 15));
        auto line = std::make_unique<DGrLine>();
        line->SetCorners({70, y}, {200, y + 10});
        block.AddTail(std::move(line));
        auto text = std::make_unique<DGrStaticText>();
        text->GetTextField().SetText("Tank " + std::to_string(i) + " level");
        text->SetX(210);
        text->SetY(y);
        // Called after the text and the position are set, since the size depends on the text.
        text->RecalcSize();
        block.AddTail(std::move(text));
    }
}

// A private settings folder (unless one is set already) with the shipped drivers registered.
struct BenchSettings
{
    BenchSettings()
    {
        // A folder set from outside is used as it is. The member then stays empty, which tells the
        // destructor to delete nothing.
        if (!std::getenv(Profile::kSettingsDirVariable)) {
            folder = fs::temp_directory_path() / ("hmi-dlbench-" + std::to_string(::getpid()));
            fs::create_directories(folder);
            ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
        }
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::Flush();
        // The driver folder has just been registered, so a list read earlier must not be used.
        InvalidateDriverList();
    }
    ~BenchSettings()
    {
        Profile::Flush();
        if (!folder.empty())
            fs::remove_all(folder);
    }
    fs::path folder;
};

void BM_SerialDownload(benchmark::State& state)
{
    static BenchSettings settings;
    // QCoreApplication keeps a reference to argc and uses argv as long as it lives, so both are
    // declared before it and outlive it.
    int argc = 1;
    char name[] = "hmi_bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);  // the serial port's notifiers want one
    RecordingUserInteraction user;
    DMain main;
    if (!main.NewProjectFor(kTarvik30_400, DriverSelection("FXCPU32", "Orlan FX CPU", "FX2n"))) {
        state.SkipWithError("no project");
        return;
    }
    DProject& project = *main.GetCurrentProject();
    auto& blocks = *project.Get<DBlockContainer>(DProject::kBlockList);
    for (std::uint32_t n = 1; n <= 200; ++n) {
        // Blocks 1 to 100 are text blocks and 101 to 200 graphic blocks. The casts below fill each
        // by its actual type.
        DBlock* block = blocks.CreateBlock(n, n > 100);
        if (auto* text = dynamic_cast<DTextBlock*>(block))
            FillTextBlock(*text, 16, 40);
        else if (auto* graphic = dynamic_cast<DGraphicBlock*>(block))
            FillGraphicBlock(*graphic);
    }
    project.RecalcSize();

    PtyTerminal pty;
    pty.SetLineRate(kBaud);
    // Port index 7 counts from 0 and so means COM8, which this entry leads to the pseudo-terminal.
    // It must be written before the link is opened.
    Profile::WriteString("Serial ports", "COM8", pty.DevicePath());
    std::atomic<bool> running{true};
    // Plays the terminal's side while the main thread sends. It sleeps only when there was nothing
    // to do, and for 20 microseconds, well below the 87 that a byte takes at 115200 baud, so the
    // pause hardly adds to the result.
    std::thread terminal([&] {
        while (running)
            if (pty.Service() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
    });

    TransferOptions options;
    options.CompleteProject = 1;
    double seconds = 0;
    std::uint64_t in = 0, out = 0;
    bool ok = true;
    for (auto _ : state) {
        TransferMessage message(VariantOf(*project.GetTerminal()));
        // Set up before the link is opened, so the simulated terminal is ready for the first byte.
        pty.Terminal().BehaveAsTerminal(ProfileOf(message, *project.GetTerminal()));
        if (!message.OpenSerialLink(kPortIndex, kBaud, 'N', 8, 1)) {
            // Leaves the loop without returning, because the terminal thread must still be stopped
            // and joined below.
            ok = false;
            break;
        }
        // The byte counts run on over all rounds, so each round adds only its difference. Opening
        // the link lies before both the counts and the clock.
        const std::uint64_t in0 = pty.BytesIn(), out0 = pty.BytesOut();
        const auto start = std::chrono::steady_clock::now();
        // The call stands on the left of &&, so the download runs even after a failed round, while
        // one failure keeps ok false.
        ok = project.SendToTerminal(message, options) && ok;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        in += pty.BytesIn() - in0;
        out += pty.BytesOut() - out0;
    }
    // Stops the thread before any return: destroying a thread that is still joinable ends the
    // program, and the thread uses pty and running by reference.
    running = false;
    terminal.join();
    if (!ok) {
        state.SkipWithError("the download failed");
        return;
    }
    const double runs = double(state.iterations());
    // Ten bits a byte are the start bit, eight data bits and the stop bit: 11,520 bytes in both
    // directions together take one second.
    const double wire = double(in + out) * 10 / kBaud;
    state.counters["bytes_to_terminal"] = double(in) / runs;
    state.counters["bytes_from_terminal"] = double(out) / runs;
    state.counters["seconds"] = seconds / runs;
    state.counters["wire_seconds"] = wire / runs;
    // Both values are totals over the rounds, so the ratio needs no division by runs. A value of 1
    // would mean a line that is never idle and never carries both directions at once.
    state.counters["x_wire"] = seconds / wire;
}

} // namespace

// Real time, because the sending thread mostly waits for the line and its processor time would say
// little.
BENCHMARK(BM_SerialDownload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
