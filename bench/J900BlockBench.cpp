// A graphic block of a 640 x 480, 256-colour J900-family model with 500 objects of every kind the
// J700 family draws, drawn as the editor draws it (each object through its kind's adapter) into
// the frame buffer. Beside each drawing the benchmark times a memset of the buffer's pixels and
// prints the ratio (x_memset) and the milliseconds of one drawing (ms_block).
#include "core/ObjectTypeTable.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGrObject.h"
#include "model/DGrPrimitive.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kJ900Model = 115;  // TARVIK 90 V4.00: 640 x 480, 256 colours
constexpr int kObjects = 500;

// The symbol kinds draw bitmaps of their own; the system monitor and the key box cover the display.
const std::set<std::uint32_t> kLeftOut = {kTypeGrGroup, kTypeGrStaticSymbol, kTypeGrDigSymbol, kTypeGrMultiSymbol,
                                          kTypeGrSysMonitor, kTypeGrKeyBox};

class BlockDrawing : public DrawContext
{
public:
    BlockDrawing(std::uint32_t width, std::uint32_t height) : m_screen(width, height, 0) {}
    ColorScreen* GetScreen() override { return &m_screen; }
    void FlushPass(ColorScreen&) override {}
    ColorScreen& Screen() { return m_screen; }

private:
    ColorScreen m_screen;
};

// A private settings folder with the shipped drivers registered and a project of the model.
struct J900Project
{
    J900Project()
    {
        fs::create_directories(folder);
        ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        Profile::Flush();
        const DriverSelectionTexts driver = CreateTerminal(kJ900Model)->GetDefaultDriver();
        main.NewProjectFor(kJ900Model, DriverSelection(driver.driverId, driver.protocol, driver.model));
    }
    ~J900Project()
    {
        main.SetCurrentProject(nullptr);
        Profile::Flush();
        fs::remove_all(folder);
    }

    fs::path folder = fs::temp_directory_path() / "hmi-bench-j900-block";
    DMain main;
};

// 500 objects cycling through the kinds the block takes, at random places on the display.
std::vector<std::unique_ptr<DGrObject>> MixedObjects(const DBlock& block, int width, int height)
{
    std::vector<std::uint32_t> types;
    for (const ObjectTypeRow& row : ObjectTypeRows())
        if (!kLeftOut.contains(row.typeId) && block.AcceptsChildType(row.typeId) &&
            dynamic_cast<DGrObject*>(CreateObjectOfType(row.typeId).get()))
            types.push_back(row.typeId);
    std::mt19937 random(17);
    std::vector<std::unique_ptr<DGrObject>> objects;
    for (int i = 0; !types.empty() && i < kObjects; ++i) {
        std::unique_ptr<DBase> made = CreateObjectOfType(types[std::size_t(i) % types.size()]);
        std::unique_ptr<DGrObject> object(static_cast<DGrObject*>(made.release()));
        object->InitByAdapter();
        if (auto* label = dynamic_cast<DGrStaticText*>(object.get()))
            label->GetTextField().SetText("Label");
        const GrPoint at{int(random() % std::uint32_t(width - 120)), int(random() % std::uint32_t(height - 90))};
        if (object->GetType() == kTypeGrLine) {
            object->SetCorners(at, {at.x + 60, at.y + 40});
        } else {
            object->SetX(at.x);
            object->SetY(at.y);
            if (dynamic_cast<DGrPrimitive*>(object.get())) {
                object->SetWidth(61);
                object->SetHeight(41);
            }
        }
        object->SetRect(object->GetRect());
        objects.push_back(std::move(object));
    }
    return objects;
}

void BM_J900BlockOf500Objects(benchmark::State& state)
{
    J900Project project;
    DProject* current = project.main.GetCurrentProject();
    if (!current) {
        state.SkipWithError("no project of the J900 model");
        return;
    }
    auto* blocks = current->Get<DBlockContainer>(DProject::kBlockList);
    DBlock* block = blocks->CreateBlock(12, true);
    const int width = GetDisplayPixelWidth();
    const int height = GetDisplayPixelHeight();
    if (!block || width != 640 || height != 480) {
        state.SkipWithError("the J900 model has no 640 x 480 graphic block");
        return;
    }
    const std::vector<std::unique_ptr<DGrObject>> objects = MixedObjects(*block, width, height);
    BlockDrawing drawing{std::uint32_t(width), std::uint32_t(height)};
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
    Clock::duration measured{}, plain{};
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const DrawingPass pass(drawing);
            drawing.Screen().ClearScreen();
            // From the tail to the head, as the editor draws a block.
            for (auto object = objects.rbegin(); object != objects.rend(); ++object)
                (*object)->Draw();
        }
        benchmark::ClobberMemory();
        measured += Clock::now() - start;
        const auto memsetStart = Clock::now();
        std::memset(pixels.data(), ++round & 0xFF, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        plain += Clock::now() - memsetStart;
    }
    state.counters["x_memset"] = std::chrono::duration<double>(measured) / std::chrono::duration<double>(plain);
    state.counters["ms_block"] =
        std::chrono::duration<double, std::milli>(measured).count() / double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["objects"] = double(objects.size());
}

} // namespace

BENCHMARK(BM_J900BlockOf500Objects)->Unit(benchmark::kMillisecond);
