/*
 * Runs a program as child processes for tests and hands back what each wrote on standard error,
 * how it ended and its peak memory. RunProgramsAtOnce starts every invocation first and only then
 * collects them together, so the runs overlap; RunProgram is the case of one. A StartedRun carries
 * each child from Start to Collect. The remaining functions take the captured text apart, fill in
 * expected text, or snapshot a folder's files.
 */
#include "tests/app/ProgramRun.h"

#include "platform/Profile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSettings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// A run waiting on a box never ends on its own: two minutes are many times what these runs take.
constexpr std::chrono::seconds kAllowed{120};

// The pointers lead into the strings' own buffers, so the vector passed in must outlive the result
// and stay unchanged. execve finds the end of the list by the closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

namespace {

// A run started and not yet collected: the child and the read end of its standard error.
struct StartedRun
{
    // Stays -1 when the pipe or the fork failed; Collect then has nothing to wait for.
    pid_t child = -1;
    // Goes back to -1 once closed, which is how Collect knows this run has no more to read.
    int errors = -1;
    ProgramRun run;
    bool timedOut = false;
};

// Everything that allocates memory is prepared before the fork, so the child only has to use it.
StartedRun Start(const ProgramInvocation& invocation)
{
    // The first entry is also the path given to execve, which does not search PATH.
    std::vector<std::string> argv{invocation.program.empty() ? std::string(HMI_PROGRAM) : invocation.program.string()};
    argv.insert(argv.end(), invocation.arguments.begin(), invocation.arguments.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // Variables set again below are dropped here, so none appears twice. The settings folder
        // variable is inherited when the invocation names no folder.
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("CUPS_SERVER=") &&
            !text.starts_with("XDG_RUNTIME_DIR=") &&
            !(text.starts_with(std::string(Profile::kSettingsDirVariable) + "=") && !invocation.settingsFolder.empty()))
            environment.emplace_back(text);
    }
    if (!invocation.settingsFolder.empty())
        environment.push_back(std::string(Profile::kSettingsDirVariable) + "=" + invocation.settingsFolder.string());
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("CUPS_SERVER=" + (TestSettingsDir() / "no-cups").string());
    // Without one of its own the program warns on standard error that it has none.
    const std::filesystem::path runtime = TestSettingsDir() / "runtime";
    std::filesystem::create_directories(runtime);
    // Qt warns about a runtime folder that others can access, and create_directories leaves the
    // mode to the umask.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    const std::string folder = invocation.workingFolder.string();
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> environmentPointers = Pointers(environment);

    StartedRun started;
    int errors[2];
    // Close-on-exec keeps the pipe's own descriptors out of the started program; the copy dup2
    // makes as standard error stays open. End of file can thus arrive when the program exits.
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return started;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        ::dup2(errors[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        // Even under root, the executed program then meets ordinary file permission checks.
        // Without the right to drop them the call fails, and the result is ignored.
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        const rlimit fileSize{invocation.fileSizeLimit, invocation.fileSizeLimit};
        if (invocation.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(125);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        // The child does the waiting, so other starts are not held up. 1500 ms becomes 1 s and
        // 500000000 ns, as nanoseconds must stay below one second.
        const timespec delay{invocation.startDelayMs / 1000, long(invocation.startDelayMs % 1000) * 1000000};
        ::nanosleep(&delay, nullptr);
        ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    if (child < 0) {
        ::close(errors[0]);
        return started;
    }
    started.child = child;
    started.errors = errors[0];
    return started;
}

// Reads the standard error of every run until each has closed it, killing the runs still going at
// the deadline, then collects how each ended.
void Collect(std::vector<StartedRun>& runs)
{
    // One deadline covers all the runs, and any start delay counts towards it.
    const auto deadline = std::chrono::steady_clock::now() + kAllowed;
    for (char buffer[4096];;) {
        std::vector<pollfd> waits;
        for (const StartedRun& run : runs)
            if (run.errors >= 0)
                waits.push_back({run.errors, POLLIN, 0});
        if (waits.empty())
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // With no time left poll is skipped, because a negative timeout would make it wait
        // forever.
        const int ready = left.count() > 0 ? ::poll(waits.data(), waits.size(), int(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        for (StartedRun& run : runs) {
            if (run.errors < 0)
                continue;
            // A poll failure other than an interruption is treated like the deadline: every run
            // still open is killed.
            if (ready <= 0) {
                run.timedOut = true;
                ::kill(run.child, SIGKILL);
            } else {
                // Always found, since the list was built this round from the same open
                // descriptors.
                const auto wait = std::find_if(waits.begin(), waits.end(), [&](const pollfd& w) { return w.fd == run.errors; });
                if (wait->revents == 0)
                    continue;
                const ssize_t got = ::read(run.errors, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR)
                    continue;
                // Zero bytes means end of file; that and a read error both fall through to the
                // close.
                if (got > 0) {
                    run.run.errors.append(buffer, std::size_t(got));
                    continue;
                }
            }
            ::close(std::exchange(run.errors, -1));
        }
    }
    for (StartedRun& run : runs) {
        if (run.child < 0)
            continue;
        int status = 0;
        // wait4 reports usage for this one child, with the peak in kilobytes on Linux.
        rusage usage{};
        while (::wait4(run.child, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        // An exit with code 3 gives ended and status 3; death by a signal gives not ended and -1.
        // A failed execve shows up as an ordinary exit with 127.
        run.run.ended = !run.timedOut && WIFEXITED(status);
        run.run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.run.peakKilobytes = usage.ru_maxrss;
    }
}

} // namespace

// Results keep the order of the invocations. One that could not be started still has its place,
// with an untouched ProgramRun.
std::vector<ProgramRun> RunProgramsAtOnce(const std::vector<ProgramInvocation>& invocations)
{
    Profile::Flush();
    std::vector<StartedRun> runs;
    for (const ProgramInvocation& invocation : invocations)
        runs.push_back(Start(invocation));
    Collect(runs);
    std::vector<ProgramRun> ended;
    for (StartedRun& run : runs)
        ended.push_back(std::move(run.run));
    return ended;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder)
{
    return RunProgramsAtOnce({{arguments, workingFolder}}).front();
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The colon and space belong to the match, so a path ending in "a" does not pick up lines about
// "ab".
std::vector<std::string> LinesAbout(const std::string& errors, const std::filesystem::path& path)
{
    std::vector<std::string> about;
    for (const std::string& line : Lines(errors))
        if (line.starts_with(path.string() + ": "))
            about.push_back(line);
    return about;
}

// With the folder /t, "{}/a {}/b" becomes "/t/a /t/b".
std::string InFolder(std::string text, const std::filesystem::path& folder)
{
    for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at))
        text.replace(at, 2, folder.string());
    return text;
}

std::string Usage()
{
    return "Usage: tarvikdiva [project file] | -p project file | -pt project file printer | -savedemodir folder\n";
}

// "holds x" puts "x" in held; any other line goes to told whole. Both keep their order.
InteractiveStartLines SplitInteractiveStartLines(const std::string& errors)
{
    constexpr std::string_view kHeld = "holds ";
    InteractiveStartLines lines;
    for (const std::string& line : Lines(errors)) {
        if (line.starts_with(kHeld))
            lines.held.push_back(line.substr(kHeld.size()));
        else
            lines.told.push_back(line);
    }
    return lines;
}

std::map<std::string, FolderFile> FolderFiles(const std::filesystem::path& folder)
{
    std::map<std::string, FolderFile> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        // lstat does not follow links, so a symbolic link is recorded as itself, with empty
        // contents like anything else that is not a regular file. Subfolders are listed but not
        // entered.
        struct stat status = {};
        ::lstat(entry.path().c_str(), &status);
        files[entry.path().filename().string()] = {S_ISREG(status.st_mode) ? ReadFile(entry.path()) : std::string(),
                                                   status.st_ino, status.st_uid, status.st_nlink};
    }
    return files;
}
