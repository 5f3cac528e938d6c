#pragma once

#include "drivers/DriverVerdictCache.h"

#include <optional>
#include <string>
#include <vector>

// A driver plug-in is loaded into the program only after a process of its own, the probe, has
// loaded it once: bound its exports, started and stopped the driver and unloaded it again. A file
// whose content is damaged (a cut or zeroed copy, a damaged code page or dynamic section) can kill
// the process that loads it, inside the system's loader, before any check of ours runs; it kills
// the probe instead, and fails.
//
// The probe asks each plug-in every question a scan asks (DriverQuestions.h): a plug-in that crashes
// or hangs in any of them fails in the probe, never in the program. A driver's answers are kept with
// its verdict, so that a later start's scan need not load it.
//
// The probe is the program "tarvikdiva-probe" beside the program; other programs of the build (the
// tests', the benchmarks'), which run from folders of their own, use the one the build made. Each
// plug-in a scan finds is loaded in a probe of its own, several side by side (DriverProbeProcesses.h):
// a plug-in that kills its probe or keeps it busy for longer than any plug-in takes to load fails,
// and several that hang cost a first start about as long as one.
//
// A verdict holds for the content the file had when it was probed and for the application flags it
// was probed under (DriverVerdictCache.h): a plug-in met under other flags is probed again, so that
// none is ever first started in the program under flags the probe did not try. It is kept in the
// process, and in a cache file in the user's settings folder, sealed under a key of the program's
// own kept beside it, so that a start of the program loads nothing twice and an edited cache file
// makes nothing load. Only a file that holds a whole library is probed. When the probe program
// cannot be run, no plug-in it has not judged before passes; the scan tells why once.
//
// Paths are the file system's bytes.

// What the probe found of the plug-in at path under the present application flags; probes it first
// when no verdict is kept for it.
DriverVerdict DriverProbeVerdict(const std::string& path);
// Whether the plug-in at path may be loaded into this process: its file as it is now holds a whole
// library and the probe came through it under the present application flags. Inside the probe
// itself, which takes the risk, every whole library may.
bool PassedDriverProbe(const std::string& path);
// The answers the probe kept of the driver at path for its file as it is now, under the present
// application flags; none when it is no driver the probe came through.
std::optional<DriverAnswers> DriverProbeAnswers(const std::string& path);
// The verdict for a file that is probed once and not again (a download before it is installed,
// under a temporary name): it is not kept.
DriverVerdict ProbeWithoutKeeping(const std::string& path);
// Probes every plug-in of paths that has no verdict under the present application flags yet.
void ProbeDriverFiles(const std::vector<std::string>& paths);

// Why the probe program could not be run, or why its verdicts could not be kept in the cache file:
// each the first time this is asked after it happened, one a call; none before, and none after it
// was told.
std::optional<std::u16string> DriverProbeTroubleToTell();

// Forgets every verdict this process holds, so that the cache file is read again: as in a new
// process. Test fixtures use it.
void ForgetDriverProbeVerdicts();

// Marks this process as the probe itself (DriverProbeRun.h), which takes the risk: every whole
// library may be loaded in it.
void MarkProcessAsDriverProbe();
