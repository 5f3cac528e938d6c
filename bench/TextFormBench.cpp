// The object text form against a plain copy of the same bytes: a tree of 10,000 objects with ten
// fields each (100,000 fields) written to and read from memory. Each benchmark times the plain
// copy beside its own work and prints the ratio (x_plain_copy).
#include "core/DContainer.h"
#include "core/DNumericFields.h"
#include "core/DString.h"
#include "core/DataClassRegistry.h"
#include "core/TextFormFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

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

// The same bytes copied and scanned for line ends: what reading or writing them costs at the least.
Clock::duration PlainCopy(const std::string& text)
{
    const Clock::time_point start = Clock::now();
    std::string copy(text.size(), '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    std::size_t lines = 0;
    for (std::size_t at = copy.find('\n'); at != std::string::npos; at = copy.find('\n', at + 1))
        ++lines;
    benchmark::DoNotOptimize(lines);
    return Clock::now() - start;
}

void ReportRatio(benchmark::State& state, Clock::duration measured, Clock::duration plain)
{
    state.counters["x_plain_copy"] = std::chrono::duration<double>(measured) / std::chrono::duration<double>(plain);
}

void BM_TextFormWrite(benchmark::State& state)
{
    auto tree = MakeTree();
    const std::string text = WriteTree(*tree);
    Clock::duration writeTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            TextFormFile file;
            file.OpenMemory();
            tree->WriteText(file);
            benchmark::DoNotOptimize(file.Text().size());
        }
        writeTime += Clock::now() - start;
        state.PauseTiming();
        plainTime += PlainCopy(text);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    ReportRatio(state, writeTime, plainTime);
}

void BM_TextFormRead(benchmark::State& state)
{
    ScopedTypeCreator items{kTypeAlarm, &DBenchItem::Create};
    const std::string text = WriteTree(*MakeTree());
    Clock::duration readTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            TextFormFile file;
            file.OpenText(text);
            file.NextLine();
            file.Enter();
            file.NextLine();
            DBenchList list;
            list.ReadText(file);
            benchmark::DoNotOptimize(list.GetCount());
        }
        readTime += Clock::now() - start;
        state.PauseTiming();
        plainTime += PlainCopy(text);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    ReportRatio(state, readTime, plainTime);
}

} // namespace

BENCHMARK(BM_TextFormWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFormRead)->Unit(benchmark::kMillisecond);
