/*
 * Does the work of a probe process: says it is ready, then loads, questions and unloads each
 * plug-in and reports on it before turning to the next.
 */
#include "drivers/DriverProbeRun.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverModule.h"
#include "drivers/DriverProbe.h"
#include "drivers/DriverProbeReport.h"
#include "drivers/DriverQuestions.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One line of the probe's report.
void Report(std::string line)
{
    line += '\n';
    for (std::string_view left = line; !left.empty();) {
        const ssize_t written = ::write(kProbeReportDescriptor, left.data(), left.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        left.remove_prefix(std::size_t(written));
    }
}

} // namespace

int RunDriverProbe(int argc, char* argv[])
{
    // Comes before any load, so that PassedDriverProbe takes whole files here instead of starting
    // further probes.
    MarkProcessAsDriverProbe();
    std::uint32_t flags = 0;
    if (argc < 2 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), flags).ec != std::errc())
        return 2;
    SetDriverAppFlags(flags);
    // Gathered before the ready line: an end before that line counts against the probe program,
    // not the plug-in.
    const std::vector<std::string> familyLabels = EveryTerminalFamilyLabel();
    Report(std::string(kProbeReady));
    for (int i = 2; i < argc; ++i) {
        std::optional<DriverAnswers> answers;
        {
            // The block ends this driver's hold on its library, since UnloadUnused spares those
            // still held.
            DriverDll driver(argv[i]);
            if (driver.IsOk())
                answers = AskDriver(driver, familyLabels);
        }
        // The numbers are dropped; the call is made so that a crash in it happens here.
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        ReadDriverFileVersion(argv[i], first, second);
        // Unloaded here, so that what a library does when it goes is its own verdict too.
        DriverModule::UnloadUnused();
        Report(ProbeVerdictLine(std::size_t(i - 2), answers));
    }
    return 0;
}
