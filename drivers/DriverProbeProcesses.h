#pragma once

#include "drivers/DriverAnswers.h"
#include "drivers/DriverVerdictCache.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The driver probe program run over plug-ins (DriverProbe.h): each plug-in in a probe process of its
// own, several side by side, so that a plug-in that hangs costs the wait for its own probe only and
// several that hang cost about as much as one. A probe that falls silent for longer than any plug-in
// takes to load and start is killed, and its plug-in failed, as is one that kills its probe.

// What a probe found of one plug-in; Unjudged when no probe could be run for it.
struct ProbeJudgement
{
    DriverVerdict verdict = DriverVerdict::Unjudged;
    std::optional<DriverAnswers> answers;  // a driver's
};

struct DriverProbeRuns
{
    std::vector<ProbeJudgement> judgements;  // one a plug-in, in the order given
    // Why the probe program could not be run (the system's cause, or that it ended before it was
    // ready); empty when it ran. No further probe is started once one could not run.
    std::string cannotRun;
};

// Runs the probe program over the plug-ins at paths under these application flags.
DriverProbeRuns RunDriverProbes(const std::string& program, std::uint32_t appFlags,
                                const std::vector<std::string>& paths);
