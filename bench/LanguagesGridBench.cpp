// The languages grid with 10 languages of 512 texts: filling it, and a Find over every cell that
// finds nothing, each against the same work on a QStandardItemModel holding the same strings.
// Aims: filling at most 3 times the model's fill, the Find at most as long as the model's search.
#include "BenchProject.h"
#include "project/DProject.h"
#include "uikit/SearchCriteria.h"
#include "views/CViewTextLanguageLibrary.h"

#include <benchmark/benchmark.h>

#include <QStandardItemModel>

#include <chrono>
#include <vector>

namespace {

constexpr std::uint32_t kModel = 117;  // TARVIK 30 V4.10, with the multi-language setup
constexpr int kLanguages = 10;
constexpr int kTexts = 512;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The strings of the grid, by language and text.
std::vector<std::vector<QString>> FillProject(DProject& project)
{
    std::vector<std::vector<QString>> strings(kLanguages);
    project.AddTextTable(nullptr, "Language 0");
    for (int text = 0; text < kTexts; ++text)
        project.AddTextToAllTables("Text number " + std::to_string(text), false);
    for (int language = 1; language < kLanguages; ++language)
        project.AddTextTable(project.FindTextTable(0), "Language " + std::to_string(language));
    for (auto& texts : strings)
        for (int text = 0; text < kTexts; ++text)
            texts.push_back(QStringLiteral("Text number %1").arg(text));
    return strings;
}

void BM_LanguagesGrid(benchmark::State& state)
{
    static BenchSettings settings("grid");
    BenchProject project(kModel);
    const std::vector<std::vector<QString>> strings = FillProject(*GetProject());
    CViewTextLanguageLibrary view;

    SearchCriteria criteria;
    criteria.textOem = "no such text";
    criteria.textWide = u"no such text";
    const QString missing = QString::fromStdU16String(criteria.textWide);

    Clock::duration fillTime{}, modelFillTime{}, findTime{}, modelFindTime{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        view.FillGrid(true);
        fillTime += Clock::now() - start;

        start = Clock::now();
        QStandardItemModel model(kTexts, kLanguages + 1);
        for (int language = 0; language < kLanguages; ++language)
            for (int text = 0; text < kTexts; ++text)
                model.setItem(text, language + 1, new QStandardItem(strings[std::size_t(language)][std::size_t(text)]));
        modelFillTime += Clock::now() - start;

        start = Clock::now();
        benchmark::DoNotOptimize(view.FindNext(criteria));
        findTime += Clock::now() - start;

        start = Clock::now();
        bool found = false;
        for (int column = 1; column <= kLanguages; ++column)
            for (int row = 0; row < kTexts; ++row)
                found |= model.item(row, column)->text().contains(missing, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
        modelFindTime += Clock::now() - start;
    }
    state.counters["fill_x_model"] = Seconds(fillTime) / Seconds(modelFillTime);
    state.counters["find_x_model"] = Seconds(findTime) / Seconds(modelFindTime);
    state.counters["aim_fill_x_model"] = 3;
    state.counters["aim_find_x_model"] = 1;
}

} // namespace

BENCHMARK(BM_LanguagesGrid)->Unit(benchmark::kMillisecond);
