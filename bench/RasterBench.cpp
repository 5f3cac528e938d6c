// The terminal frame buffer on a 640 x 480 display: a full fill, 1,000 small rectangles, 1,000
// lines, and the buffer painted onto an image at zoom 1 and 4. Each benchmark times a memset of
// the buffer's pixels beside its own work and prints the ratio (x_memset).
#include "platform/DibImage.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/ColorScreen.h"
#include "raster/canvas/RasterPrimitives.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The raster calls in this bench name no target buffer, so each benchmark keeps a DrawingPass on
// this object in scope while it draws.
class BenchDrawing : public DrawContext
{
public:
    BenchDrawing() : m_screen(kWidth, kHeight, 0) {}
    ColorScreen* GetScreen() override { return &m_screen; }
    // Nothing is passed on to a window, so the measured time holds the drawing into the buffer
    // alone.
    void FlushPass(ColorScreen&) override {}
    ColorScreen& Screen() { return m_screen; }

private:
    ColorScreen m_screen;
};

// The time of one memset of the buffer's pixels, as the yardstick of the ratios.
Clock::duration TimeMemset(std::vector<std::uint8_t>& pixels, int round)
{
    const auto start = Clock::now();
    std::memset(pixels.data(), round & 0xFF, pixels.size());
    // The bytes are never read back, so without these two calls the compiler could drop the memset
    // and the yardstick would shrink to nothing.
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

// Runs the work once per iteration, a memset beside it, and reports the ratio of the two.
template <class Work>
void RunAgainstMemset(benchmark::State& state, Work work)
{
    // One byte for each pixel, 640 * 480 = 307,200 bytes, allocated before the loop so that no
    // allocation is timed.
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight);
    Clock::duration measured{}, plain{};
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The work sees the round number before it is raised: 0 in the first iteration, while the
        // memset beside it fills with 1.
        work(round);
        measured += Clock::now() - start;
        plain += TimeMemset(pixels, ++round);
    }
    // Both sums cover the same number of iterations, so the count cancels out and the ratio needs
    // no averaging.
    state.counters["x_memset"] = std::chrono::duration<double>(measured) / std::chrono::duration<double>(plain);
}

void BM_RasterFullFill(benchmark::State& state)
{
    BenchDrawing drawing;
    const DrawingPass pass(drawing);
    RunAgainstMemset(state, [&](int round) {
        // The corners are the last pixels themselves, 639 and 479, and the colour runs through 0
        // to 15 and starts again: round 17 fills with 1.
        FillScreenRect(0, 0, kWidth - 1, kHeight - 1, std::uint8_t(round % 16));
        benchmark::ClobberMemory();
    });
}

void BM_RasterSmallRectangles(benchmark::State& state)
{
    BenchDrawing drawing;
    const DrawingPass pass(drawing);
    // The fixed seed gives the same rectangles in each run, so results can be compared.
    std::mt19937 random(11);
    std::vector<std::int16_t> corners(4000);
    for (std::size_t i = 0; i < corners.size(); i += 4) {
        // Left is at most 619 and the width step at most 19, so right ends at 638 or less; top is
        // at most 463 and bottom at most 478. The corners thus stay inside the 640 x 480 buffer.
        corners[i] = std::int16_t(random() % (kWidth - 20));
        corners[i + 1] = std::int16_t(random() % (kHeight - 16));
        corners[i + 2] = std::int16_t(corners[i] + 4 + random() % 16);
        corners[i + 3] = std::int16_t(corners[i + 1] + 4 + random() % 12);
    }
    const ScopedLineWidth width(2);
    RunAgainstMemset(state, [&](int round) {
        for (std::size_t i = 0; i < corners.size(); i += 4)
            DrawRasterRect(corners[i], corners[i + 1], corners[i + 2], corners[i + 3], std::uint8_t(round % 16));
        benchmark::ClobberMemory();
    });
}

void BM_RasterLines(benchmark::State& state)
{
    BenchDrawing drawing;
    const DrawingPass pass(drawing);
    std::mt19937 random(13);
    std::vector<std::int16_t> ends(4000);
    // Filled point by point but drawn four values at a time, so 4,000 values make 1,000 separate
    // lines.
    for (std::size_t i = 0; i < ends.size(); i += 2) {
        ends[i] = std::int16_t(random() % kWidth);
        ends[i + 1] = std::int16_t(random() % kHeight);
    }
    RunAgainstMemset(state, [&](int round) {
        for (std::size_t i = 0; i < ends.size(); i += 4)
            DrawRasterLine(ends[i], ends[i + 1], ends[i + 2], ends[i + 3], std::uint8_t(round % 16));
        benchmark::ClobberMemory();
    });
}

void BM_RasterPaint(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    BenchDrawing drawing;
    {
        // The pass ends with this block, before the timed painting, which only reads the finished
        // picture.
        const DrawingPass pass(drawing);
        FillScreenRect(0, 0, kWidth - 1, kHeight - 1, 3);
        DrawRasterRect(10, 10, 600, 400, 12);
    }
    QImage window(kWidth * zoom, kHeight * zoom, QImage::Format_RGB32);
    RunAgainstMemset(state, [&](int) {
        // The painter is made and ended inside the work, so its setup counts in each round.
        QPainter painter(&window);
        PaintDib(painter, QRect(0, 0, kWidth * zoom, kHeight * zoom), drawing.Screen().GetBitmap(),
                 QRect(0, 0, kWidth, kHeight));
    });
}

} // namespace

BENCHMARK(BM_RasterFullFill);
BENCHMARK(BM_RasterSmallRectangles);
BENCHMARK(BM_RasterLines);
BENCHMARK(BM_RasterPaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
