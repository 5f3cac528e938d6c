#include "tests/app/ProgramRun.h"

#include "platform/Profile.h"
#include "tests/support/TestSettings.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A run waiting on a box never ends on its own: two minutes are many times what these runs take.
constexpr std::chrono::seconds kAllowed{120};

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramRun RunProgram(const QStringList& arguments)
{
    Profile::Flush();
    std::vector<std::string> argv{HMI_PROGRAM};
    for (const QString& argument : arguments)
        argv.push_back(QFile::encodeName(argument).toStdString());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("CUPS_SERVER=") &&
            !text.starts_with("XDG_RUNTIME_DIR="))
            environment.emplace_back(text);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("CUPS_SERVER=" + (TestSettingsDir() / "no-cups").string());
    // Without one of its own the program warns on standard error that it has none.
    const std::filesystem::path runtime = TestSettingsDir() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> environmentPointers = Pointers(environment);

    ProgramRun run;
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        ::dup2(errors[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    if (child < 0) {
        ::close(errors[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kAllowed;
    bool timedOut = false;
    for (char buffer[4096];;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{errors[0], POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&wait, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t got = ::read(errors[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.errors.append(buffer, std::size_t(got));
    }
    ::close(errors[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.ended = !timedOut && WIFEXITED(status);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}
