// The text block layout on the largest text screen of the models: 80 x 60 cells, filled row by row
// with fixed text and dynamic fields. Each edit (typing over a character, inserting one and
// deleting it again, at the start, middle and end of the block) and the full re-layout of a width
// change (80 to 40 and back, AdjustAllText inside) is timed beside a plain memmove of the block's
// 4,800 bytes and printed as their ratio (x_memmove). Targets: an edit within 1,000 memmoves, a
// re-layout within one 60 Hz frame.
#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRows = 60;
constexpr std::uint32_t kColumns = 80;

using Clock = std::chrono::steady_clock;

// A value field of the screen (its kind does not matter to the layout).
class BenchField : public DTxDynamic
{
public:
    explicit BenchField(std::uint32_t length = 6) : m_length(length) {}
    std::uint32_t GetType() const override { return kTypeTxAnaNumeric; }
    std::uint32_t GetLength() const override { return m_length; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<BenchField>(m_length); }

private:
    std::uint32_t m_length;
};

// Each row: "Tank 12 level " [field] " m3   pump " [field] " state" and a line end on free rows.
std::unique_ptr<DTextBlock> FullBlock(std::uint32_t width)
{
    auto block = std::make_unique<DTextBlock>(1);
    block->SetBlockWidth(width);
    for (std::uint32_t row = 0; row < kRows; ++row) {
        TxCell cell{row, 0};
        const std::string first = "Tank " + std::to_string(row) + " level ";
        for (char c : first)
            block->TypeChar(cell, c);
        block->InsertObjectAt(cell, std::make_unique<BenchField>(8));
        for (char c : std::string(" m3   pump "))
            block->TypeChar(cell, c);
        block->InsertObjectAt(cell, std::make_unique<BenchField>(4));
        for (char c : std::string(" state of the feed line   ok"))
            block->TypeChar(cell, c);
        if (width == 0)
            block->TypeChar(cell, '\r');
    }
    return block;
}

// The time of one memmove of the block's cells, averaged.
Clock::duration MemmoveTime()
{
    static std::vector<char> cells(kRows * kColumns + 1, 'x');
    constexpr int kRepeat = 256;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRepeat; ++i) {
        std::memmove(cells.data() + (i & 1), cells.data() + 1 - (i & 1), kRows * kColumns);
        benchmark::ClobberMemory();
    }
    return (Clock::now() - start) / kRepeat;
}

void ReportRatio(benchmark::State& state, Clock::duration measured, Clock::duration memmove)
{
    state.counters["x_memmove"] = std::chrono::duration<double>(measured) / std::chrono::duration<double>(memmove);
    state.counters["ms"] = std::chrono::duration<double, std::milli>(measured).count() / double(state.iterations());
}

// Where an edit happens: row 0, 30 or 59, at column 10 (inside the first fixed text).
TxCell EditCell(std::int64_t where)
{
    return {std::uint32_t(where == 0 ? 0 : where == 1 ? kRows / 2 : kRows - 1), 10};
}

void BM_TextBlockType(benchmark::State& state)
{
    auto block = FullBlock(std::uint32_t(state.range(1)));
    const TxCell at = EditCell(state.range(0));
    Clock::duration measured{};
    Clock::duration plain{};
    char typed = 'a';
    for (auto _ : state) {
        TxCell cell = at;
        typed = typed == 'a' ? 'b' : 'a';
        const Clock::time_point start = Clock::now();
        block->SetCursorReference(cell.row, cell.col);
        block->TypeChar(cell, typed);
        measured += Clock::now() - start;
        plain += MemmoveTime();
    }
    ReportRatio(state, measured, plain);
}

void BM_TextBlockInsertDelete(benchmark::State& state)
{
    auto block = FullBlock(std::uint32_t(state.range(1)));
    const TxCell at = EditCell(state.range(0));
    Clock::duration measured{};
    Clock::duration plain{};
    for (auto _ : state) {
        TxCell cell = at;
        const Clock::time_point start = Clock::now();
        block->SetCursorReference(cell.row, cell.col);
        block->InsertChar(cell, 'x');
        block->DeleteChar(at.row, at.col);
        measured += Clock::now() - start;
        plain += 2 * MemmoveTime();
    }
    ReportRatio(state, measured, plain);
}

// Narrowing keeps each object's linear cell and widening keeps rows and columns, so the way back
// does not restore the block: each round starts from a fresh copy.
void BM_TextBlockRelayout(benchmark::State& state)
{
    const auto original = FullBlock(kColumns);
    DTextBlock block;
    Clock::duration measured{};
    Clock::duration plain{};
    for (auto _ : state) {
        block.CopyFrom(*original);
        const Clock::time_point start = Clock::now();
        block.SetBlockWidth(40);
        block.SetBlockWidth(kColumns);
        measured += Clock::now() - start;
        plain += MemmoveTime();
    }
    ReportRatio(state, measured, plain);
}

} // namespace

// Arguments: where (0 start, 1 middle, 2 end) and the row width (80, or 0 for free rows).
BENCHMARK(BM_TextBlockType)->ArgsProduct({{0, 1, 2}, {kColumns, 0}});
BENCHMARK(BM_TextBlockInsertDelete)->ArgsProduct({{0, 1, 2}, {kColumns, 0}});
BENCHMARK(BM_TextBlockRelayout)->Unit(benchmark::kMillisecond);
