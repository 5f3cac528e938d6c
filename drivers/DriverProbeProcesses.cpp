#include "drivers/DriverProbeProcesses.h"

#include "drivers/DriverProbeReport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

// No plug-in takes this long to load and start, even in a build under a sanitizer: one that does
// hangs, and fails.
constexpr std::chrono::seconds kSilenceLimit{30};
// Probes running at once: enough that a few plug-ins that hang wait side by side, few enough that a
// folder of many plug-ins does not start a process for each at once.
constexpr std::size_t kProbesAtOnce = 8;

// One probe process and what it has said so far.
struct RunningProbe
{
    pid_t pid = -1;
    int output = -1;
    std::size_t index = 0;  // of the plug-in it judges
    SteadyClock::time_point lastHeard;
    std::string pending;  // a report line not yet ended
    bool ready = false;
};

// Starts the probe program on one plug-in: 0, or the system's cause.
int Start(const std::string& program, std::uint32_t appFlags, const std::string& path, RunningProbe& probe)
{
    std::string programArgument = program;
    std::string flagsArgument = std::to_string(appFlags);
    std::string pathArgument = path;
    char* argv[] = {programArgument.data(), flagsArgument.data(), pathArgument.data(), nullptr};

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What a plug-in says on its own goes nowhere: the program's standard error is its user's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], kProbeReportDescriptor);
    const int started = ::posix_spawn(&probe.pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    if (started != 0) {
        ::close(report[0]);
        return started;
    }
    probe.output = report[0];
    probe.lastHeard = SteadyClock::now();
    return 0;
}

// Takes in the report lines that came; false once the probe closed its report.
bool Hear(RunningProbe& probe, ProbeJudgement& judgement)
{
    char buffer[512];
    const ssize_t count = ::read(probe.output, buffer, sizeof buffer);
    if (count < 0)
        return errno == EINTR || errno == EAGAIN;
    if (count == 0)
        return false;
    probe.lastHeard = SteadyClock::now();
    probe.pending.append(buffer, std::size_t(count));
    for (std::size_t end; (end = probe.pending.find('\n')) != std::string::npos; probe.pending.erase(0, end + 1)) {
        const std::string_view line(probe.pending.data(), end);
        if (line == kProbeReady)
            probe.ready = true;
        else if (const auto told = ProbeVerdictOfLine(line, 0))
            judgement = {told->first, told->second};
    }
    return true;
}

// Collects an ended or killed probe. A probe that was ready and told nothing was killed by its
// plug-in, or hung and was killed here: the plug-in failed.
void Collect(RunningProbe& probe, ProbeJudgement& judgement, DriverProbeRuns& runs)
{
    ::close(probe.output);
    int status = 0;
    while (::waitpid(probe.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!probe.ready) {
        if (runs.cannotRun.empty())
            runs.cannotRun = "it ended before it was ready";
        return;
    }
    if (judgement.verdict == DriverVerdict::Unjudged)
        judgement.verdict = DriverVerdict::Failed;
}

} // namespace

DriverProbeRuns RunDriverProbes(const std::string& program, std::uint32_t appFlags,
                                const std::vector<std::string>& paths)
{
    DriverProbeRuns runs{std::vector<ProbeJudgement>(paths.size()), {}};
    std::vector<RunningProbe> running;
    for (std::size_t next = 0; next < paths.size() || !running.empty();) {
        while (running.size() < kProbesAtOnce && next < paths.size() && runs.cannotRun.empty()) {
            RunningProbe probe;
            probe.index = next;
            if (const int error = Start(program, appFlags, paths[next], probe); error != 0)
                runs.cannotRun = std::strerror(error);
            else
                running.push_back(probe);
            ++next;
        }
        if (running.empty())
            break;

        const SteadyClock::time_point now = SteadyClock::now();
        SteadyClock::time_point deadline = SteadyClock::time_point::max();
        std::vector<pollfd> waits;
        for (const RunningProbe& probe : running) {
            deadline = std::min(deadline, probe.lastHeard + kSilenceLimit);
            waits.push_back({probe.output, POLLIN, 0});
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(deadline - now, SteadyClock::duration()));
        const int ready = ::poll(waits.data(), waits.size(), int(wait.count()));
        if (ready < 0 && errno == EINTR)
            continue;

        // Probes that cannot be waited for are ended like those that hang.
        const SteadyClock::time_point heard = ready < 0 ? SteadyClock::time_point::max() : SteadyClock::now();
        for (std::size_t i = running.size(); i-- > 0;) {
            RunningProbe& probe = running[i];
            ProbeJudgement& judgement = runs.judgements[probe.index];
            bool open = waits[i].revents == 0 || Hear(probe, judgement);
            if (open && heard - probe.lastHeard >= kSilenceLimit) {
                ::kill(probe.pid, SIGKILL);
                open = false;
            }
            if (!open) {
                Collect(probe, judgement, runs);
                running.erase(running.begin() + std::ptrdiff_t(i));
            }
        }
    }
    return runs;
}
