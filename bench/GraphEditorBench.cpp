// The graphic editor on a 640 x 480 display: a block of 500 objects (rectangles, lines, texts,
// dynamic objects and groups) drawn whole into the frame buffer and shown at zoom 2, beside a
// plain fill of the same frame buffer (x_fill). One 60 Hz frame is 16 ms (redraw_ms). Dragging 50
// selected objects costs each mouse move move_ms; the aim is 2 ms.
#include "drivers/DriverSelection.h"
#include "editors/graphic/GraphBlockEditor.h"
#include "model/DBlockContainer.h"
#include "model/DGrDigFill.h"
#include "model/DGrGroup.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "platform/DibImage.h"
#include "platform/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "raster/canvas/Canvas.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWideModel = 125;  // TARVIK 90 V4.10: a 640 x 480 display
constexpr int kZoom = 2;

// PaintDib really scales into an image in memory, so the cost of showing the dirty area counts in
// the measured times although no window opens.
class ImageWindow : public DrawingWindow
{
public:
    ImageWindow() : m_image(640 * kZoom + 2, 480 * kZoom + 2, QImage::Format_RGB32) {}
    bool OpenSurface() override { return true; }
    void CloseSurface() override {}
    // A QRect made from two points includes both corners, so the edges 0 and 639 give 640 pixels;
    // the WindowRect edges are passed on as inclusive ones.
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

// Requests are dropped and questions answered with false, null or an empty point, so no dialog,
// scrolling or clipboard work enters the timings.
class BenchHost : public GraphEditorHost
{
public:
    void InvalidateWindow(const WindowRect&) override {}
    void UpdateWindow() override {}
    void UpdateStyleBar() override {}
    bool IsShiftDown() const override { return false; }
    QWidget* GetViewWidget() override { return nullptr; }
    bool AskSeries(SeriesRequest&) override { return false; }
    bool IsControlDown() const override { return false; }
    void ReleaseMouseCapture() override {}
    GrPoint GetCursorWindowPoint() const override { return {}; }
    void BeginDragImage(int) override {}
    void DragImageTo(const GrPoint&, const GrPoint&) override {}
    void EndDragImage() override {}
    bool EditProperties(DGrObject&, bool) override { return false; }
    DGrObject* ChooseObject(const std::vector<DGrObject*>&) override { return nullptr; }
    void ScrollWindow(std::int32_t, std::int32_t) override {}
    void ShowScrollBar(bool, bool) override {}
    void SetScrollBar(bool, std::int32_t, std::int32_t) override {}
    void CreateTextCaret() override {}
    void MoveTextCaret() override {}
    void DestroyTextCaret() override {}
    bool PutOnClipboard(const QByteArray&, const std::vector<std::uint8_t>&) override { return false; }
    bool GetClipboardObjects(QByteArray&) override { return false; }
    bool GetClipboardPicture(std::vector<std::uint8_t>&) override { return false; }
    bool AskSymbolName(std::string&) override { return false; }
};

// Kinds 0 to 3 make a single object, other values a group. A group asks only for members 0 to 3,
// one of each single kind, so the recursion ends after one level.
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

// A project on the wide display with a block of 500 objects open in an engine at zoom 2; the
// profile lives in a temporary folder for the benchmark's run.
class BenchEditor
{
public:
    // The process id in the folder name keeps benchmarks running side by side apart. The settings
    // folder and the driver directory are set before the project and its driver are made.
    BenchEditor() : m_folder(fs::temp_directory_path() / ("hmi-bench-graph-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_folder);
        ::setenv(Profile::kSettingsDirVariable, m_folder.c_str(), 1);
        Profile::WriteSharedString("HMI Drivers", "Dir", HMI_DRIVER_DIR);
        m_main = std::make_unique<DMain>();
        const DriverSelectionTexts driver = CreateTerminal(kWideModel)->GetDefaultDriver();
        m_main->NewProjectFor(kWideModel, DriverSelection(driver.driverId, driver.protocol, driver.model));
        // The cast is unchecked and relies on the wide model making graphic blocks. NewProjectFor
        // has to come first, as the block goes into the current project's container.
        block = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(20, true));
        // The fixed seed repeats the same objects on each run, which keeps results comparable.
        std::mt19937 random(5);
        // i % 5 gives 100 objects of each kind; the 100 groups add four members each, so 900
        // objects lie below the block, 400 of them inside groups.
        for (int i = 0; i < 500; ++i)
            block->AddTail(MakeObject(random, i % 5));
        session.Bind(&window, m_main->GetCurrentProject(), block, &editor);
        session.SetZoom(kZoom, kZoom);
        editor.Bind(block, &session, &host);
    }
    // The editor is unbound first, then the session, and only then is the project closed: as
    // members both outlive this body, while m_main.reset() runs inside it.
    ~BenchEditor()
    {
        editor.Bind(nullptr, nullptr, nullptr);
        session.Reset();
        m_main->SetCurrentProject(nullptr);
        m_main.reset();
        // Pending settings go out before the folder is removed; written later, they would make it
        // again.
        Profile::Flush();
        fs::remove_all(m_folder);
    }

    // The time of one plain fill of the whole frame buffer in a drawing pass.
    Clock::duration Fill(int round)
    {
        // The clock covers Begin and End too, so x_fill compares with a whole pass holding one
        // fill, not with the fill alone.
        const auto start = Clock::now();
        bool created = false;
        if (session.Begin(created)) {
            FillScreenRect(0, 0, 639, 479, std::uint8_t(round % 16));
            benchmark::ClobberMemory();
            // An empty dirty rectangle leaves End nothing to show, which keeps the zoomed painting
            // out of the fill's time.
            session.ResetDirtyRect();
            session.End(created);
        }
        return Clock::now() - start;
    }

private:
    fs::path m_folder;
    std::unique_ptr<DMain> m_main;

public:
    DGraphicBlock* block = nullptr;
    ImageWindow window;
    BenchHost host;
    DrawingSession session;
    GraphBlockEditor editor;
};

void BM_GraphicBlockRedrawAtZoom2(benchmark::State& state)
{
    BenchEditor bench;
    const GrRect all(0, 0, 639, 479);
    Clock::duration redraw{}, fill{};
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool created = false;
        if (bench.session.Begin(created)) {
            bench.session.DrawRegion(all, false);
            bench.session.End(created);  // shows the dirty rectangle: the whole display at zoom 2
        }
        redraw += Clock::now() - start;
        // The library's own time per iteration includes this fill as well; the redraw alone is in
        // redraw_ms.
        fill += bench.Fill(++round);
    }
    // A ratio of totals: 300 ms of redraws and 10 ms of fills over 100 iterations give x_fill 30
    // and redraw_ms 3.
    state.counters["x_fill"] = std::chrono::duration<double>(redraw) / std::chrono::duration<double>(fill);
    state.counters["redraw_ms"] = 1000 * std::chrono::duration<double>(redraw).count() / double(state.iterations());
    state.counters["aim_redraw_ms"] = 16;
}

// Dragging 50 selected objects of the block: each mouse move as the view hands it to the engine,
// in a drawing pass (move_ms, x_fill against a plain fill of the frame buffer).
void BM_DragFiftySelectedObjects(benchmark::State& state)
{
    BenchEditor bench;
    std::vector<DGrObject*> objects;
    for (const auto& child : bench.block->Children())
        objects.push_back(static_cast<DGrObject*>(child.get()));
    // Indices 0 to 490 in steps of ten give 50 objects. The kinds repeat every five, so with the
    // children in the order they were added, these are all rectangles.
    for (std::size_t i = 0; i < objects.size() && bench.editor.GetSelectionCount() < 50; i += 10)
        bench.editor.Select(objects[i]);
    const GrRect grabbed = bench.editor.GetFirstSelected()->GetRect();
    const GrPoint start = bench.session.TerminalToWindowPoint(grabbed.TopLeft());
    const auto pass = [&](auto&& step) {
        bool created = false;
        if (bench.session.Begin(created)) {
            step();
            bench.session.End(created);
        }
    };
    // The press and the first move stay outside the clock, so move_ms holds only moves of a drag
    // already begun.
    pass([&] { bench.editor.OnLButtonDown(start); });
    pass([&] { bench.editor.OnMouseMove(GrPoint(start.x + 4, start.y + 2)); });
    Clock::duration moving{}, fill{};
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The x offset runs from 4 to 82 window pixels in steps of 2, one display pixel at zoom 2,
        // so it differs from the previous round's. Round 1 gives (6, 3), round 40 wraps to (4,
        // 12), and the path repeats after 120 rounds.
        const GrPoint to(start.x + 4 + 2 * (round % 40), start.y + 2 + (round % 30));
        const auto begin = Clock::now();
        pass([&] { bench.editor.OnMouseMove(to); });
        moving += Clock::now() - begin;
        fill += bench.Fill(round);
    }
    // Ends the drag before the destructor of BenchEditor unbinds the editor.
    pass([&] { bench.editor.OnLButtonUp(GrPoint(start.x + 4, start.y + 2)); });
    state.counters["x_fill"] = std::chrono::duration<double>(moving) / std::chrono::duration<double>(fill);
    state.counters["move_ms"] = 1000 * std::chrono::duration<double>(moving).count() / double(state.iterations());
    state.counters["aim_move_ms"] = 2;
}

} // namespace

BENCHMARK(BM_GraphicBlockRedrawAtZoom2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFiftySelectedObjects)->Unit(benchmark::kMillisecond);
