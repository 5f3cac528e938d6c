#include "drivers/DriverProbe.h"

#include "core/AtomicFile.h"
#include "drivers/DriverAppFlags.h"
#include "drivers/DriverProbeReport.h"
#include "drivers/DriverVerdictCache.h"
#include "drivers/PlugInFile.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/ProgramFiles.h"
#include "platform/TextConversion.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kCacheFileName = "driver-probe-verdicts.txt";
// No plug-in takes this long to load and start, even in a build under a sanitizer: one that does
// hangs, and fails.
constexpr std::chrono::seconds kSilenceLimit{30};

constexpr const char* kKeyFileName = "driver-probe-key";
constexpr std::size_t kKeyBytes = 32;

struct ProbeState
{
    DriverVerdictCache verdicts;
    std::string cacheFile;  // the cache file the verdicts were last read from
    std::string key;        // seals the cache file's lines
    std::map<std::string, PlugInFileContent> contents;  // by path, as last read
    std::optional<std::u16string> trouble;               // why the probe program could not be run
    bool troubleTold = false;
    std::optional<std::u16string> cacheTrouble;  // why the cache file could not be written, the first time
    bool cacheTroubleTold = false;
    bool insideProbe = false;
};

ProbeState& State()
{
    static ProbeState state;
    return state;
}

// The plug-in file at path as it is now: read again only when its stamp changed since, so that
// every scan and load of a process reads each file once.
std::optional<PlugInFileContent> ContentOf(const std::string& path)
{
    std::map<std::string, PlugInFileContent>& contents = State().contents;
    const std::optional<PlugInFileStamp> stamp = StampOfPlugIn(path);
    const auto known = contents.find(path);
    if (stamp && known != contents.end() && known->second.stamp == *stamp)
        return known->second;
    std::optional<PlugInFileContent> content = stamp ? ReadPlugInFile(path) : std::nullopt;
    if (content)
        contents.insert_or_assign(path, *content);
    else if (known != contents.end())
        contents.erase(known);
    return content;
}

fs::path SettingsFolder()
{
    return fs::path(Profile::UserFilePath()).parent_path();
}

bool IsKey(std::string_view text)
{
    return text.size() == 2 * kKeyBytes && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The key of the settings folder, made the first time it is wanted there; one that cannot be kept
// still seals this process's own verdicts.
std::string KeyOfSettingsFolder()
{
    const std::string path = (SettingsFolder() / kKeyFileName).string();
    try {
        if (std::string kept = ReadFileHead(path, 2 * kKeyBytes); IsKey(kept))
            return kept;
    } catch (const FileError&) {
    }
    QByteArray random(qsizetype(kKeyBytes), Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const std::string key = random.toHex().toStdString();
    std::error_code error;
    fs::create_directories(SettingsFolder(), error);
    try {
        WriteFileAtomically(path, key);
    } catch (const FileError&) {
    }
    return key;
}

// The verdicts of the cache file, once for each settings folder.
void ReadCacheFile()
{
    const std::string path = (SettingsFolder() / kCacheFileName).string();
    if (State().cacheFile == path)
        return;
    State().cacheFile = path;
    State().key = KeyOfSettingsFolder();
    try {
        State().verdicts.Merge(DriverVerdictCache::Parse(ReadWholeFile(path), State().key));
    } catch (const FileError&) {
        // No cache yet, or one that cannot be read: the plug-ins are probed again.
    }
}

// A cache that cannot be written costs only a probe at the next start; the user hears why, once.
void WriteCacheFile()
{
    ProbeState& state = State();
    try {
        WriteFileAtomically(state.cacheFile, state.verdicts.Format(state.key));
    } catch (const FileError& failure) {
        if (!state.cacheTrouble)
            state.cacheTrouble = u"The driver probe's verdicts cannot be kept in " + FilePathToUtf16(state.cacheFile) +
                                 u": " + FilePathToUtf16(failure.Reason()) +
                                 u". The driver plug-ins are probed again at the next start.";
    }
}

// The probe beside the program, or the one the build made for the build's other programs.
std::string ProbeProgram()
{
    return FileBesideProgram(HMI_BUILT_DRIVER_PROBE);
}

// One run of the probe program over paths: the verdicts of the paths it came through, from the
// first, in order. A probe that never said it was ready could not run at all; one that could not
// be started has the system's cause.
struct ProbeRun
{
    int startError = 0;
    bool ready = false;
    std::vector<DriverVerdict> verdicts;
    std::vector<std::optional<DriverAnswers>> answers;  // one for each verdict: a driver's
};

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
            if (line == kProbeReady)
                run.ready = true;
            else if (const auto told = ProbeVerdictOfLine(line, run.verdicts.size())) {
                run.verdicts.push_back(told->first);
                run.answers.push_back(told->second);
            }
        }
    }
    return run;
}

// Starts the probe program on paths and waits for its report.
ProbeRun RunProbe(const std::string& program, const std::vector<std::string>& paths)
{
    std::vector<std::string> arguments{program, std::to_string(DriverAppFlags())};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {errno, false, {}, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What a plug-in says on its own goes nowhere: the program's standard error is its user's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, report[1], kProbeReportDescriptor);
    pid_t probe = 0;
    const int started = ::posix_spawn(&probe, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    ProbeRun run{started, false, {}, {}};
    if (started == 0) {
        run = ReadReport(report[0], probe);
        int status = 0;
        while (::waitpid(probe, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(report[0]);
    return run;
}

// What to tell of a probe program that could not be run.
std::u16string ProbeTrouble(const std::string& program, const ProbeRun& run)
{
    const std::string cause = run.startError != 0 ? std::strerror(run.startError) : "it ended before it was ready";
    return u"The driver probe " + FilePathToUtf16(program) + u" cannot be run (" + AnsiToUtf16(cause) +
           u"): driver plug-ins it has not judged before are not loaded.";
}

} // namespace

void ProbeDriverFiles(const std::vector<std::string>& paths)
{
    ProbeState& state = State();
    if (state.insideProbe)
        return;
    ReadCacheFile();
    std::vector<std::string> unknown;
    std::vector<PlugInFileContent> contents;
    for (const std::string& path : paths)
        if (const std::optional<PlugInFileContent> content = ContentOf(path);
            content && content->whole && !state.verdicts.Find(path, *content)) {
            unknown.push_back(path);
            contents.push_back(*content);
        }
    bool kept = false;
    const std::string program = ProbeProgram();
    for (std::size_t next = 0; next < unknown.size() && !state.trouble;) {
        const ProbeRun run = RunProbe(program, {unknown.begin() + std::ptrdiff_t(next), unknown.end()});
        if (!run.ready) {
            // Tried once a process: it would fail the same way for every plug-in.
            state.trouble = ProbeTrouble(program, run);
            break;
        }
        for (std::size_t told = 0; told < run.verdicts.size(); ++told) {
            state.verdicts.Set(unknown[next], contents[next], run.verdicts[told], run.answers[told]);
            ++next;
        }
        // The one after them killed the probe or hung it.
        if (next < unknown.size()) {
            state.verdicts.Set(unknown[next], contents[next], DriverVerdict::Failed);
            ++next;
        }
        kept = true;
    }
    if (kept)
        WriteCacheFile();
}

DriverVerdict DriverProbeVerdict(const std::string& path)
{
    // Not kept: the loader may find another file under that name next time.
    if (path.find('/') == std::string::npos)
        return ProbeWithoutKeeping(path);
    const std::optional<PlugInFileContent> content = ContentOf(path);
    if (!content || !content->whole)
        return DriverVerdict::Failed;
    ProbeDriverFiles({path});
    if (const std::optional<DriverVerdict> verdict = State().verdicts.Find(path, *content))
        return *verdict;
    return State().trouble ? DriverVerdict::Unjudged : DriverVerdict::Failed;
}

std::optional<DriverAnswers> DriverProbeAnswers(const std::string& path)
{
    if (State().insideProbe)
        return std::nullopt;
    ReadCacheFile();
    const std::optional<PlugInFileContent> content = ContentOf(path);
    std::optional<DriverAnswers> answers = content ? State().verdicts.FindAnswers(path, *content) : std::nullopt;
    if (answers && answers->appFlags != DriverAppFlags())
        return std::nullopt;
    return answers;
}

DriverVerdict ProbeWithoutKeeping(const std::string& path)
{
    const ProbeRun run = RunProbe(ProbeProgram(), {path});
    if (!run.ready)
        return DriverVerdict::Unjudged;
    return run.verdicts.empty() ? DriverVerdict::Failed : run.verdicts.front();
}

std::optional<std::u16string> DriverProbeTroubleToTell()
{
    ProbeState& state = State();
    for (auto [trouble, told] : {std::pair{&state.trouble, &state.troubleTold},
                                 std::pair{&state.cacheTrouble, &state.cacheTroubleTold}})
        if (*trouble && !*told) {
            *told = true;
            return *trouble;
        }
    return std::nullopt;
}

void ForgetDriverProbeVerdicts()
{
    ProbeState& state = State();
    const bool insideProbe = state.insideProbe;
    state = ProbeState();
    state.insideProbe = insideProbe;
}

bool PassedDriverProbe(const std::string& path)
{
    if (State().insideProbe) {
        if (path.find('/') == std::string::npos)
            return true;
        const std::optional<PlugInFileContent> content = ContentOf(path);
        return content && content->whole;
    }
    const DriverVerdict verdict = DriverProbeVerdict(path);
    return verdict == DriverVerdict::Driver || verdict == DriverVerdict::NoDriver;
}

void MarkProcessAsDriverProbe()
{
    State().insideProbe = true;
}
