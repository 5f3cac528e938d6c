// The graphic editor on a 640 x 480 display: a block of 500 objects (rectangles, lines, texts,
// dynamic objects and groups) drawn whole into the frame buffer and shown at zoom 2, beside a
// plain fill of the same frame buffer (x_fill). One 60 Hz frame is 16 ms (redraw_ms).
#include "drivers/DriverSelection.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "model/blocks/DBlockContainer.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/graphics/DGrDigFill.h"
#include "model/graphics/DGrGroup.h"
#include "model/graphics/DGrLine.h"
#include "model/graphics/DGrRectangle.h"
#include "model/graphics/DGrStaticText.h"
#include "platform/DibImage.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/ProjectAccessors.h"
#include "render/raster/Canvas.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWideModel = 125;  // TARVIK 90 V4.10: a 640 x 480 display
constexpr int kZoom = 2;

class ImageWindow : public DrawingWindow
{
public:
    ImageWindow() : m_image(640 * kZoom + 2, 480 * kZoom + 2, QImage::Format_RGB32) {}
    bool OpenSurface() override { return true; }
    void CloseSurface() override {}
    void PaintDib(const WindowRect& dest, std::span<const std::uint8_t> dib, const WindowRect& source) override
    {
        QPainter painter(&m_image);
        ::PaintDib(painter, QRect(QPoint(dest.left, dest.top), QPoint(dest.right, dest.bottom)), dib,
                   QRect(QPoint(source.left, source.top), QPoint(source.right, source.bottom)));
    }
    bool ShowsBackgroundBlocks() const override { return true; }

private:
    QImage m_image;
};

class BenchHost : public GraphEditorHost
{
public:
    void InvalidateWindow(const WindowRect&) override {}
    void UpdateWindow() override {}
    void UpdateStyleBar() override {}
    bool IsShiftDown() const override { return false; }
    QWidget* GetViewWidget() override { return nullptr; }
    bool AskSeries(SeriesRequest&) override { return false; }
};

std::unique_ptr<DGrObject> MakeObject(std::mt19937& random, int kind)
{
    std::uniform_int_distribution<int> x(0, 600), y(0, 440), size(4, 60);
    switch (kind) {
    case 0:
        return std::make_unique<DGrRectangle>(x(random), y(random), size(random), size(random));
    case 1:
        return std::make_unique<DGrLine>(x(random), y(random), size(random), size(random));
    case 2: {
        auto text = std::make_unique<DGrStaticText>();
        text->GetTextField().SetText("Pump " + std::to_string(x(random)));
        text->SetX(x(random));
        text->SetY(y(random));
        return text;
    }
    case 3: {
        auto fill = std::make_unique<DGrDigFill>();
        fill->SetX(x(random));
        fill->SetY(y(random));
        return fill;
    }
    default: {
        auto group = std::make_unique<DGrGroup>(x(random), y(random), 40, 40);
        for (int member = 0; member < 4; ++member)
            group->AddObject(MakeObject(random, member));
        return group;
    }
    }
}

void BM_GraphicBlockRedrawAtZoom2(benchmark::State& state)
{
    const fs::path folder = fs::temp_directory_path() / ("hmi-bench-graph-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ::setenv(Profile::kSettingsDirVariable, folder.c_str(), 1);
    Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
    {
        DMain main;
        const DriverSelectionTexts driver = CreateTerminal(kWideModel)->GetDefaultDriver();
        main.NewProjectFor(kWideModel, DriverSelection(driver.driverId, driver.protocol, driver.model));
        auto& block = static_cast<DGraphicBlock&>(*GetBlockContainer()->CreateBlock(20, true));
        std::mt19937 random(5);
        for (int i = 0; i < 500; ++i)
            block.AddTail(MakeObject(random, i % 5));

        ImageWindow window;
        BenchHost host;
        DrawingSession session;
        GraphBlockEditor editor;
        session.Bind(&window, main.GetCurrentProject(), &block, &editor);
        session.SetZoom(kZoom, kZoom);
        editor.Bind(&block, &session, &host);
        const GrRect all(0, 0, 639, 479);
        Clock::duration redraw{}, fill{};
        int round = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            bool created = false;
            if (session.Begin(created)) {
                session.DrawRegion(all, false);
                session.End(created);  // shows the dirty rectangle: the whole display at zoom 2
            }
            const auto drawn = Clock::now();
            if (session.Begin(created)) {
                FillScreenRect(0, 0, 639, 479, std::uint8_t(++round % 16));
                benchmark::ClobberMemory();
                session.ResetDirtyRect();
                session.End(created);
            }
            redraw += drawn - start;
            fill += Clock::now() - drawn;
        }
        state.counters["x_fill"] = std::chrono::duration<double>(redraw) / std::chrono::duration<double>(fill);
        state.counters["redraw_ms"] = 1000 * std::chrono::duration<double>(redraw).count() / double(state.iterations());
        main.SetCurrentProject(nullptr);
    }
    Profile::Flush();
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_GraphicBlockRedrawAtZoom2)->Unit(benchmark::kMillisecond);
