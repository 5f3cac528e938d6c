// The block manager's diagram of a project of 500 graphic blocks and about 2,000 jumps, in three
// shapes: a menu tree (each menu opens four submenus, and each submenu jumps back, home to block 0
// and on to its next sibling), ten layers of 50 blocks each jumping into four of the next layer
// (the last into the first), and the same layers without block 0 (no root: all of it hangs under
// the Unref node). Each building of the diagram (build_x_walk) and each re-layout after one jump
// changed its target (relayout_x_walk) is set beside the reference walk of the same project, its
// jumps reported into a counting sink. Targets: the layers' build_x_walk, with or without block 0,
// within twice the tree's; a re-layout (relayout_ms) within one 60 Hz frame, 16.7 ms.
#include "BenchProject.h"
#include "blockmanager/BlockDiagram.h"
#include "blockmanager/ProjectBlockSource.h"
#include "model/DBlockContainer.h"
#include "model/DGrTextKinds.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kJ900Model = 115;  // a 640 x 480 graphic model
constexpr std::uint32_t kBlocks = 500;
constexpr int kWalkRounds = 10;

enum Shape { kMenuTree, kLayers, kLayersWithoutRoot };

using Jumps = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Jumps MenuTree()
{
    Jumps jumps;
    for (std::uint32_t child = 1; child < kBlocks; ++child) {
        const std::uint32_t parent = (child - 1) / 4;
        jumps.push_back({parent, child});
        jumps.push_back({child, parent});
        jumps.push_back({child, 0});
        if (child % 4 != 0 && child + 1 < kBlocks)
            jumps.push_back({child, child + 1});
    }
    return jumps;
}

Jumps Layers(bool withRoot)
{
    constexpr std::uint32_t kLayer = 50;
    Jumps jumps;
    for (std::uint32_t from = withRoot ? 0 : 1; from < kBlocks; ++from) {
        const std::uint32_t next = (from / kLayer + 1) % (kBlocks / kLayer) * kLayer;
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t to = next + (from * 7 + k * 13) % kLayer;
            if (withRoot || to != 0)
                jumps.push_back({from, to});
        }
    }
    return jumps;
}

class CountingSink final : public BlockReferenceSink
{
public:
    void AddReference(std::uint32_t, std::uint32_t, int, DBase&) override { ++count; }
    std::size_t count = 0;
};

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_BlockDiagram(benchmark::State& state)
{
    const auto shape = Shape(state.range(0));
    static BenchSettings settings("block-diagram");
    BenchProject bench(kJ900Model);
    auto* project = dynamic_cast<DProject*>(GetProjectContents());
    DBlockContainer* blocks = project ? GetBlockContainer() : nullptr;
    if (!blocks) {
        state.SkipWithError("no project of the graphic model");
        return;
    }
    for (std::uint32_t number = 0; number < kBlocks; ++number)
        if (!blocks->FindBlock(number) && !blocks->CreateBlock(number, true)) {
            state.SkipWithError("the model does not take 500 graphic blocks");
            return;
        }
    if (shape == kLayersWithoutRoot)
        blocks->RemoveBlock(0);
    const Jumps jumps = shape == kMenuTree ? MenuTree() : Layers(shape == kLayers);
    DGrJump* changed = nullptr;
    for (auto [from, to] : jumps) {
        auto jump = std::make_unique<DGrJump>();
        jump->m_blockNo.SetValue(to);
        DGrJump* made = jump.get();
        blocks->FindBlock(from)->AddTail(std::move(jump));
        if (from == kBlocks / 2)
            changed = made;
    }

    ProjectBlockSource source(*project);
    const BlockDiagramOptions options;
    Clock::duration walk{}, build{}, relayout{};
    std::size_t references = 0;
    bool flip = false;
    for (auto _ : state) {
        // The walk is short: timed over several rounds, so that its ratios stay steady.
        auto start = Clock::now();
        for (int round = 0; round < kWalkRounds; ++round) {
            CountingSink sink;
            project->LinkMacroEvents(sink);
            benchmark::DoNotOptimize(sink.count);
            references = sink.count;
        }
        walk += (Clock::now() - start) / kWalkRounds;

        start = Clock::now();
        BlockDiagram diagram(source, options, "Global", "Unref");
        benchmark::ClobberMemory();
        build += Clock::now() - start;

        // One jump of a block in the middle changes its target, and the diagram follows.
        flip = !flip;
        changed->m_blockNo.SetValue(flip ? 3 : kBlocks - 1);
        start = Clock::now();
        diagram.SyncBlock(kBlocks / 2);
        benchmark::ClobberMemory();
        relayout += Clock::now() - start;
    }
    const double rounds = double(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["jumps"] = double(references);
    state.counters["build_x_walk"] = Seconds(build) / Seconds(walk);
    state.counters["relayout_x_walk"] = Seconds(relayout) / Seconds(walk);
    state.counters["build_ms"] = Seconds(build) * 1000 / rounds;
    state.counters["relayout_ms"] = Seconds(relayout) * 1000 / rounds;
    state.counters["aim_relayout_ms"] = 16.7;
}

} // namespace

BENCHMARK(BM_BlockDiagram)
    ->ArgName("tree_layers_noroot")
    ->Arg(kMenuTree)
    ->Arg(kLayers)
    ->Arg(kLayersWithoutRoot)
    ->Unit(benchmark::kMillisecond);
