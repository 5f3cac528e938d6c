/*
 * Times reading a binary table of glyph records from a file against filling a hash map with the
 * same records held in memory. The table is built and written once, before the timed loop. Each
 * iteration then takes three clock readings, and the two sums become one ratio after the loop.
 */
#include "raster/fonts/UnicodeGlyphs.h"
#include "tests/support/ScopedTempFolder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kRecords = 60000;
constexpr std::size_t kRecordSize = 34;

// Reading a 60,000-record Unicode character table against inserting the same records into a map of
// 44,497 buckets, in the same run: x_map is the reading's time over the insertion's (aim 1.5).
void BM_UnicodeTableRead(benchmark::State& state)
{
    const ScopedTempFolder folder("hmi-bench-unifont");
    std::vector<std::uint8_t> bytes(kRecords * kRecordSize);
    for (std::size_t i = 0; i < kRecords; ++i) {
        // The key is stored low byte first. All 60,000 values fit in 16 bits, so no two records
        // share a key.
        bytes[i * kRecordSize] = std::uint8_t(i);
        bytes[i * kRecordSize + 1] = std::uint8_t(i >> 8);
        std::memset(&bytes[i * kRecordSize + 2], int(i % 251), 32);
    }
    const auto path = folder.Path() / "unifont.dat";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    using Clock = std::chrono::steady_clock;
    Clock::duration reading{}, inserting{};
    for (auto _ : state) {
        // Stays outside the timed span, so the clock covers the read alone.
        ResetUnicodeGlyphTable();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadUnicodeCharacterFile(path, false));
        const auto read = Clock::now();
        std::unordered_map<char16_t, std::array<std::uint8_t, 32>> map;
        map.reserve(44497);
        for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
            std::array<std::uint8_t, 32> glyph;
            std::memcpy(glyph.data(), &bytes[at + 2], 32);
            map[char16_t(bytes[at] | bytes[at + 1] << 8)] = glyph;
        }
        benchmark::DoNotOptimize(map.size());
        reading += read - start;
        inserting += Clock::now() - read;
    }
    ResetUnicodeGlyphTable();
    // The maximum with 1 keeps the division defined if the insertions measured zero ticks.
    state.counters["x_map"] = double(reading.count()) / double(std::max<Clock::rep>(inserting.count(), 1));
    state.counters["aim_x_map"] = 1.5;
}

} // namespace

BENCHMARK(BM_UnicodeTableRead)->Unit(benchmark::kMillisecond);
