// The alarm list opened on 10,000 alarms and sorted by signal, against building the alarms' text
// lines alone. Aim: at most 3 times the text lines.
#include "BenchProject.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "views/CViewAlarm.h"

#include <benchmark/benchmark.h>

#include <QHeaderView>

#include <chrono>

namespace {

constexpr int kAlarms = 10000;
constexpr std::uint32_t kModel = 115;  // TARVIK 90

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_AlarmViewSortedBySignal(benchmark::State& state)
{
    // Static, so the folder is made once, before the first project, and removed only when the
    // program ends, after each project is gone.
    static BenchSettings settings("alarms");
    BenchProject project(kModel);
    DAlarmContainer& alarms = *GetAlarmContainer();
    for (int i = 0; i < kAlarms; ++i) {
        DAlarm alarm;
        alarm.ResetEditState();
        // Scatters the signals so that the list isn't already sorted: alarms 0, 1 and 2 get M0,
        // M3919 and M3838. 7919 and 4000 share no factor, so 10,000 alarms use each of the 4,000
        // signals two or three times and the sort also meets equal keys.
        std::string signal = std::to_string((i * 7919) % 4000);
        signal.insert(0, 1, 'M');
        std::string text = std::to_string(i);
        text.insert(0, "Alarm number ");
        alarm.m_ioActive.SetText(signal);
        alarm.AddStaticText(std::string_view(text), 0, 0);
        alarms.AppendCopy(alarm);
    }

    Clock::duration viewTime{};
    Clock::duration linesTime{};
    for (auto _ : state) {
        // The sorting is kept outside the view object; without the reset a further round would
        // start with the order of the last one.
        CViewAlarm::ResetSorting();
        const Clock::time_point start = Clock::now();
        {
            // The inner block ends before the clock is read, so the view's destruction is part of
            // the measured time.
            CViewAlarm view;
            view.OnInitialUpdate();
            view.SortByColumn(1);
            benchmark::DoNotOptimize(view.GetListCtrl()->GetItemCount());
        }
        viewTime += Clock::now() - start;

        const Clock::time_point linesStart = Clock::now();
        // Summing the lengths gives the text lines a use, so the compiler can't drop the work.
        std::size_t characters = 0;
        for (const auto& child : alarms.Children()) {
            auto& alarm = static_cast<DAlarm&>(*child);
            characters += alarm.FillTextLine(alarm.GetMaxTextLength()).size();
        }
        benchmark::DoNotOptimize(characters);
        linesTime += Clock::now() - linesStart;
    }
    // Leaves no sorting behind for a benchmark that runs later in the same process.
    CViewAlarm::ResetSorting();
    // A ratio of the two totals, so it doesn't depend on the number of rounds; view_ms is an
    // average per round.
    state.counters["x_lines"] = Seconds(viewTime) / Seconds(linesTime);
    state.counters["aim_x_lines"] = 3;
    state.counters["view_ms"] = 1000 * Seconds(viewTime) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_AlarmViewSortedBySignal)->Unit(benchmark::kMillisecond)->Iterations(1);
