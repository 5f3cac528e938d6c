/*
 * Measures the throughput of compressing and decompressing one generated bitmap of 4,096 or 76,800
 * bytes, with a single CLzoBuffer holding the data for all iterations.
 */
#include "core/CLzoBuffer.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A symbol-like bitmap: long runs of one colour with some noise.
void FillBitmap(std::span<std::uint8_t> bytes)
{
    std::mt19937 random(7);
    // Bytes 0 to 63 are noise and 64 to 191 a run of 0, then noise again; the run's colour steps
    // every 512 bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (i / 64) % 3 == 0 ? std::uint8_t(random()) : std::uint8_t(i / 512);
}

void BM_LzoCompress(benchmark::State& state)
{
    CLzoBuffer buffer(std::size_t(state.range(0)));
    FillBitmap(buffer.GetInput());
    std::size_t length = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.Compress(buffer.GetInput().size(), length));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_LzoDecompress(benchmark::State& state)
{
    CLzoBuffer buffer(std::size_t(state.range(0)));
    FillBitmap(buffer.GetInput());
    std::size_t compressed = 0, length = 0;
    // Compressed once, outside the timing; each iteration unpacks these same bytes.
    buffer.Compress(buffer.GetInput().size(), compressed);
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.Decompress(compressed, length));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LzoCompress)->Arg(4096)->Arg(76800);
BENCHMARK(BM_LzoDecompress)->Arg(4096)->Arg(76800);
