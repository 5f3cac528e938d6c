// The program's start against a bare Qt widgets program's start and exit (a main window with a menu
// bar and one line of text, so both pay the first font load), in the same run, each
// start a process of its own, offscreen, with the shipped drivers registered and the driver probe's
// verdicts kept from a first start: the command-line resave of an empty folder, and the interactive
// start to its first idle moment. x_bare is the program's time over the bare program's (aim 1.5);
// program_ms and bare_ms give one start of each.
#include "BenchProject.h"
#include "tests/support/ScopedTempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kAim = 1.5;

// Runs a program to its end; its wall-clock time in seconds, or a negative time when it failed.
double RunSeconds(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CompareWithBareStart(benchmark::State& state, const std::vector<std::string>& program)
{
    const BenchSettings settings("startup");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The first start probes the drivers and keeps the verdicts, as a user's first start does.
    if (RunSeconds(program) < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    double programSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const double bare = RunSeconds({HMI_BARE_WIDGETS});
        const double own = RunSeconds(program);
        if (bare < 0 || own < 0) {
            state.SkipWithError("a start failed");
            return;
        }
        bareSeconds += bare;
        programSeconds += own;
        state.SetIterationTime(own);
    }
    const double starts = double(state.iterations());
    state.counters["program_ms"] = programSeconds / starts * 1000;
    state.counters["bare_ms"] = bareSeconds / starts * 1000;
    state.counters["x_bare"] = programSeconds / bareSeconds;
    state.counters["aim_x_bare"] = kAim;
}

void BM_CommandLineResaveOfAnEmptyFolder(benchmark::State& state)
{
    const ScopedTempFolder empty("hmi-bench-empty");
    CompareWithBareStart(state, {HMI_PROGRAM, "-savedemodir", empty.Path().string()});
}
BENCHMARK(BM_CommandLineResaveOfAnEmptyFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_InteractiveStartToFirstIdle(benchmark::State& state)
{
    CompareWithBareStart(state, {HMI_START_TO_IDLE});
}
BENCHMARK(BM_InteractiveStartToFirstIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
