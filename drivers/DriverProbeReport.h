#pragma once

#include "drivers/DriverAnswers.h"
#include "drivers/DriverVerdictCache.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The lines the driver probe reports its verdicts in, between the probe program and the program
// that runs it: first "ready", then a line for each plug-in in the order given, "driver <n>
// <answers>" for one that started as a driver (its answers as FormatDriverAnswers writes them) or
// "no-driver <n>" (n counted from 0).

// The probe reports on a descriptor of its own: what a plug-in writes on standard output cannot
// mix with the report.
inline constexpr int kProbeReportDescriptor = 3;
inline constexpr std::string_view kProbeReady = "ready";

// The line of the n-th plug-in: a driver's with its answers, else a no-driver's.
std::string ProbeVerdictLine(std::size_t index, const std::optional<DriverAnswers>& answers);
// The verdict a report line gives the plug-in after those judged before, and a driver's answers;
// none for another line.
std::optional<std::pair<DriverVerdict, std::optional<DriverAnswers>>> ProbeVerdictOfLine(std::string_view line,
                                                                                          std::size_t judged);
