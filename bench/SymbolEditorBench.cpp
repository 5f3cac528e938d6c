// The symbol editor's repaint during a pen stroke on a 640 x 480 symbol at zoom 4: the area one
// mouse move invalidates against the whole view, painted the same way; the ratio is x_full.

#include "blockmanager/CSymbolView.h"
#include "model/DSymbol.h"
#include "platform/DibLayout.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

QApplication& Application()
{
    // A process may hold only one QApplication, while the library may call a benchmark function
    // several times; the static makes it on the first call and hands out the same one afterwards.
    static std::unique_ptr<QApplication> application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps a reference to argc and uses argv for its whole life, so both must
        // outlive this lambda.
        static int argc = 1;
        static char name[] = "hmi_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *application;
}

void BM_SymbolPenStrokeRepaint(benchmark::State& state)
{
    Application();
    DSymbol symbol;
    PackedDib dib = CreateDib(640, 480, 8);
    symbol.SetDIB(dib);
    // The symbol is handed over before the view is made, and being declared first it also outlives
    // the view.
    CSymbolView::SetSymbolToEdit(&symbol, false);
    CSymbolView view;
    view.OnInitialUpdate();
    for (int step = 0; step < 3; ++step)
        view.OnCommand(30061);  // zoom 1 to 4
    view.OnCommand(30131);      // the pen
    // The canvas size is read after the zoom commands, so the image fits the zoomed view.
    QImage surface(view.GetCanvas()->size(), QImage::Format_RGB32);
    QPainter painter(&surface);
    const QRect everything(QPoint(0, 0), view.GetCanvas()->size());

    QPoint pixel(100, 100);
    // The button stays down through the loop, so each iteration is one more move of the same
    // stroke.
    view.LeftButtonDown(view.CanvasPointOf(pixel), false);
    Clock::duration moveTime{}, fullTime{};
    for (auto _ : state) {
        // From (100, 100), 134 steps lead to (502, 234), still inside the symbol; the next move
        // goes back to the start.
        const QPoint next = pixel.x() < 500 ? pixel + QPoint(3, 1) : QPoint(100, 100);
        view.MouseMove(view.CanvasPointOf(next));
        // Must run before pixel is moved on: a step from (100, 100) to (103, 101) gives a
        // rectangle of 4 x 2 symbol pixels, both ends included.
        const QRect area = view.InvalidRectOf(QRect(pixel, next));
        pixel = next;
        const auto start = Clock::now();
        view.Paint(painter, area);
        moveTime += Clock::now() - start;
        state.PauseTiming();
        const auto fullStart = Clock::now();
        view.Paint(painter, everything);
        fullTime += Clock::now() - fullStart;
        state.ResumeTiming();
    }
    view.LeftButtonUp(view.CanvasPointOf(pixel));
    // Full over partial: the larger the value, the more the small area saves.
    state.counters["x_full"] = std::chrono::duration<double>(fullTime) / std::chrono::duration<double>(moveTime);
    state.counters["full_ms"] = std::chrono::duration<double, std::milli>(fullTime).count() / double(state.iterations());
}
BENCHMARK(BM_SymbolPenStrokeRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
