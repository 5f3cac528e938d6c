#include "drivers/DriverProbe.h"

#include "core/AtomicFile.h"
#include "drivers/DriverDll.h"
#include "drivers/DriverModule.h"
#include "drivers/DriverScan.h"
#include "drivers/DriverVerdictCache.h"
#include "platform/Exceptions.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kProbeFileName = "tarvikdiva-probe";
constexpr const char* kCacheFileName = "driver-probe-verdicts.txt";
// No plug-in takes this long to load and start, even in a build under a sanitizer: one that does
// hangs, and fails.
constexpr std::chrono::seconds kSilenceLimit{30};
// The probe reports on a descriptor of its own: what a plug-in writes on standard output cannot
// mix with the report.
constexpr int kReportDescriptor = 3;
constexpr std::string_view kReady = "ready";
constexpr std::string_view kDriver = "driver ";
constexpr std::string_view kNoDriver = "no-driver ";

struct ProbeState
{
    DriverVerdictCache verdicts;
    std::string cacheFile;  // the cache file the verdicts were last read from
    bool insideProbe = false;
};

ProbeState& State()
{
    static ProbeState state;
    return state;
}

// The file's size and modification time; none for a path that names no file (a bare library name
// the system's loader looks up), whose verdicts are not kept.
std::optional<DriverVerdictCache::FileStamp> StampOf(const std::string& path)
{
    struct stat status {};
    if (path.find('/') == std::string::npos || ::stat(AnsiToUtf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return DriverVerdictCache::FileStamp{std::uint64_t(status.st_size),
                                         std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::string CacheFilePath()
{
    return (fs::path(Profile::UserFilePath()).parent_path() / kCacheFileName).string();
}

// The verdicts of the cache file, once for each settings folder.
void ReadCacheFile()
{
    const std::string path = CacheFilePath();
    if (State().cacheFile == path)
        return;
    State().cacheFile = path;
    try {
        State().verdicts.Merge(DriverVerdictCache::Parse(ReadWholeFile(path)));
    } catch (const FileError&) {
        // No cache yet, or one that cannot be read: the plug-ins are probed again.
    }
}

// A cache that cannot be written costs only a probe at the next start.
void WriteCacheFile()
{
    const std::string path = CacheFilePath();
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    try {
        WriteFileAtomically(path, State().verdicts.Format());
    } catch (const FileError&) {
    }
}

// The probe beside the running program; else, for the tests' programs and the build's others, which
// run from folders of their own, the one the build made.
std::string ProbeProgram()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path beside = self.parent_path() / kProbeFileName;
    return !error && fs::is_regular_file(beside, error) ? beside.string() : std::string(HMI_BUILT_DRIVER_PROBE);
}

// One run of the probe program over paths: the verdicts of the paths it came through, from the
// first, in order. A probe that never said it was ready could not run at all.
struct ProbeRun
{
    bool ready = false;
    std::vector<DriverVerdict> verdicts;
};

// The verdict a report line gives the plug-in after those judged before; none for another line.
std::optional<DriverVerdict> VerdictOfLine(std::string_view line, std::size_t judged)
{
    for (const auto& [word, verdict] :
         {std::pair{kDriver, DriverVerdict::Driver}, std::pair{kNoDriver, DriverVerdict::NoDriver}}) {
        std::size_t index = 0;
        if (line.starts_with(word) &&
            std::from_chars(line.data() + word.size(), line.data() + line.size(), index).ec == std::errc() &&
            index == judged)
            return verdict;
    }
    return std::nullopt;
}

// Reads the probe's report lines until it ends or falls silent for too long (it is then killed).
ProbeRun ReadReport(int output, pid_t probe)
{
    ProbeRun run;
    std::string pending;
    for (char buffer[512];;) {
        pollfd wait{output, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::chrono::milliseconds(kSilenceLimit).count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::kill(probe, SIGKILL);
            break;
        }
        const ssize_t count = ::read(output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        pending.append(buffer, std::size_t(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string_view line(pending.data(), end);
            if (line == kReady)
                run.ready = true;
            else if (const std::optional<DriverVerdict> verdict = VerdictOfLine(line, run.verdicts.size()))
                run.verdicts.push_back(*verdict);
        }
    }
    return run;
}

// Starts the probe program on paths and waits for its report; a probe that cannot be started is
// not ready.
ProbeRun RunProbe(const std::vector<std::string>& paths)
{
    std::vector<std::string> arguments{ProbeProgram(), std::to_string(DriverAppFlags())};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What a plug-in says on its own goes nowhere: the program's standard error is its user's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportDescriptor);
    pid_t probe = 0;
    const int started = ::posix_spawn(&probe, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    ProbeRun run;
    if (started == 0) {
        run = ReadReport(report[0], probe);
        int status = 0;
        while (::waitpid(probe, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(report[0]);
    return run;
}

// One line of the probe's report.
void Report(std::string line)
{
    line += '\n';
    for (std::string_view left = line; !left.empty();) {
        const ssize_t written = ::write(kReportDescriptor, left.data(), left.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        left.remove_prefix(std::size_t(written));
    }
}

} // namespace

void ProbeDriverFiles(const std::vector<std::string>& paths)
{
    ProbeState& state = State();
    if (state.insideProbe)
        return;
    ReadCacheFile();
    std::vector<std::string> unknown;
    std::vector<DriverVerdictCache::FileStamp> stamps;
    for (const std::string& path : paths)
        if (const std::optional<DriverVerdictCache::FileStamp> stamp = StampOf(path);
            stamp && !state.verdicts.Find(path, *stamp)) {
            unknown.push_back(path);
            stamps.push_back(*stamp);
        }
    bool kept = false;
    for (std::size_t next = 0; next < unknown.size();) {
        const ProbeRun run = RunProbe({unknown.begin() + std::ptrdiff_t(next), unknown.end()});
        if (!run.ready)
            break;
        for (const DriverVerdict verdict : run.verdicts) {
            state.verdicts.Set(unknown[next], stamps[next], verdict);
            ++next;
        }
        // The one after them killed the probe or hung it.
        if (next < unknown.size()) {
            state.verdicts.Set(unknown[next], stamps[next], DriverVerdict::Failed);
            ++next;
        }
        kept = true;
    }
    if (kept)
        WriteCacheFile();
}

DriverVerdict DriverProbeVerdict(const std::string& path)
{
    const std::optional<DriverVerdictCache::FileStamp> stamp = StampOf(path);
    // Not kept: the loader may find another file under that name next time.
    if (!stamp)
        return ProbeWithoutKeeping(path);
    ProbeDriverFiles({path});
    return State().verdicts.Find(path, *stamp).value_or(DriverVerdict::Failed);
}

DriverVerdict ProbeWithoutKeeping(const std::string& path)
{
    const ProbeRun run = RunProbe({path});
    return run.verdicts.empty() ? DriverVerdict::Failed : run.verdicts.front();
}

void ForgetDriverProbeVerdicts()
{
    State().verdicts = {};
    State().cacheFile.clear();
}

bool PassedDriverProbe(const std::string& path)
{
    return State().insideProbe || DriverProbeVerdict(path) != DriverVerdict::Failed;
}

int RunDriverProbe(int argc, char* argv[])
{
    State().insideProbe = true;
    std::uint32_t flags = 0;
    if (argc < 2 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), flags).ec != std::errc())
        return 2;
    SetDriverAppFlags(flags);
    Report(std::string(kReady));
    for (int i = 2; i < argc; ++i) {
        bool started = false;
        {
            DriverDll driver(argv[i]);
            started = driver.IsOk();
            if (started)
                IsDriverOfThisBrand(driver);
        }
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        ReadDriverFileVersion(argv[i], first, second);
        // Unloaded here, so that what a library does when it goes is its own verdict too.
        DriverModule::UnloadUnused();
        Report(std::string(started ? kDriver : kNoDriver) + std::to_string(i - 2));
    }
    return 0;
}
