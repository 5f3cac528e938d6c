// The object text form against a plain copy of the same bytes: a tree of 10,000 objects with ten
// fields each (100,000 fields) written to and read from memory. Each benchmark times the plain
// copy beside its own work and prints the ratio (x_plain_copy), and the same ratio of the thread's
// CPU time (x_plain_copy_cpu), which other programs on a busy machine do not stretch. Aims: the write
// at most 3 times the plain copy, the read at most 5 times.
#include "core/DContainer.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DataClassRegistry.h"
#include "core/TextFormFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace {

class DBenchItem : public DBase
{
public:
    std::uint32_t GetType() const override { return kTypeAlarm; }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }
    static std::unique_ptr<DBase> Create() { return std::make_unique<DBenchItem>(); }

    void Fill(int n)
    {
        m_number.SetValue(std::uint32_t(n));
        m_text.SetText("Alarm text number " + std::to_string(n));
        m_ratio.SetValue(n * 0.25);
    }

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& item = static_cast<DBenchItem&>(object);
        DDataField* const fields[] = {&item.m_number, &item.m_text, &item.m_ratio, &item.m_flag, &item.m_group,
                                      &item.m_count};
        return ref.SelectWhole(fields, index);
    }

    DUnsigned m_number{"Number"};
    DString m_text{"Text"};
    DDouble m_ratio{"Ratio"};
    DBoolean m_flag{"Blink"};
    DString m_group{"Group"};
    DUnsignedLong m_count{"Count"};
};

class DBenchList : public DContainer
{
public:
    std::uint32_t GetType() const override { return kTypeAlarmContainer; }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeAlarm; }
};

constexpr int kObjects = 10000;  // 6 own and 4 DBase fields each: 100,000 fields
// Plain copies about as long as a write and a read of the tree (their ratios are near these).
constexpr int kWriteRounds = 3;
constexpr int kReadRounds = 6;

std::unique_ptr<DBenchList> MakeTree()
{
    auto list = std::make_unique<DBenchList>();
    for (int i = 0; i < kObjects; ++i) {
        auto item = std::make_unique<DBenchItem>();
        item->Fill(i);
        list->AddTail(std::move(item));
    }
    return list;
}

std::string WriteTree(DBase& tree)
{
    TextFormFile file;
    file.OpenMemory();
    tree.WriteText(file);
    return file.Text();
}

using Clock = std::chrono::steady_clock;

// Elapsed and CPU time of this thread, summed over the iterations.
struct Times
{
    double wall = 0;
    double cpu = 0;
};

class Stopwatch
{
public:
    Stopwatch() : m_wall(Clock::now()), m_cpu(CpuSeconds()) {}
    void AddTo(Times& times) const
    {
        times.wall += std::chrono::duration<double>(Clock::now() - m_wall).count();
        times.cpu += CpuSeconds() - m_cpu;
    }

private:
    static double CpuSeconds()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    Clock::time_point m_wall;
    double m_cpu;
};

// The same bytes copied and scanned for line ends: what reading or writing them costs at the least.
// The copy is timed over rounds copies, about as long as the work it is set against, and counted
// once: on a busy machine a short interval more often runs within one time slice of the scheduler
// while a longer one also waits between slices, which would stretch the ratio of elapsed times.
void PlainCopy(const std::string& text, int rounds, Times& times)
{
    Times all;
    const Stopwatch watch;
    for (int round = 0; round < rounds; ++round) {
        std::string copy(text.size(), '\0');
        std::memcpy(copy.data(), text.data(), text.size());
        std::size_t lines = 0;
        for (std::size_t at = copy.find('\n'); at != std::string::npos; at = copy.find('\n', at + 1))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    watch.AddTo(all);
    times.wall += all.wall / rounds;
    times.cpu += all.cpu / rounds;
}

void ReportRatio(benchmark::State& state, const Times& measured, const Times& plain, double aim)
{
    state.counters["aim_x_plain_copy"] = aim;
    state.counters["x_plain_copy"] = measured.wall / plain.wall;
    state.counters["x_plain_copy_cpu"] = measured.cpu / plain.cpu;
}

void BM_TextFormWrite(benchmark::State& state)
{
    auto tree = MakeTree();
    const std::string text = WriteTree(*tree);
    Times writeTime;
    Times plainTime;
    for (auto _ : state) {
        const Stopwatch watch;
        {
            TextFormFile file;
            file.OpenMemory();
            tree->WriteText(file);
            benchmark::DoNotOptimize(file.Text().size());
        }
        watch.AddTo(writeTime);
        state.PauseTiming();
        PlainCopy(text, kWriteRounds, plainTime);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    ReportRatio(state, writeTime, plainTime, 3);
}

void BM_TextFormRead(benchmark::State& state)
{
    ScopedTypeCreator items{kTypeAlarm, &DBenchItem::Create};
    const std::string text = WriteTree(*MakeTree());
    Times readTime;
    Times plainTime;
    for (auto _ : state) {
        // The program's open moves the file's bytes into the reader: a fresh copy, made before the
        // watch starts, is moved in the same way.
        std::string input = text;
        const Stopwatch watch;
        {
            TextFormFile file;
            file.OpenText(std::move(input));
            file.NextLine();
            file.Enter();
            file.NextLine();
            DBenchList list;
            list.ReadText(file);
            benchmark::DoNotOptimize(list.GetCount());
        }
        watch.AddTo(readTime);
        state.PauseTiming();
        PlainCopy(text, kReadRounds, plainTime);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    ReportRatio(state, readTime, plainTime, 5);
}

} // namespace

BENCHMARK(BM_TextFormWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFormRead)->Unit(benchmark::kMillisecond);
