/*
 * Turns the verdict on one plug-in into a line of the probe's report and back again. The reader
 * checks the word, the index and what follows it, and gives no verdict when one of them does not
 * fit.
 */
#include "drivers/DriverProbeReport.h"

#include <charconv>

namespace {

// Each word ends in its blank, so the index is parsed from the character right after it.
constexpr std::string_view kDriver = "driver ";
constexpr std::string_view kNoDriver = "no-driver ";

} // namespace

std::string ProbeVerdictLine(std::size_t index, const std::optional<DriverAnswers>& answers)
{
    return answers ? std::string(kDriver) + std::to_string(index) + " " + FormatDriverAnswers(*answers)
                   : std::string(kNoDriver) + std::to_string(index);
}

std::optional<std::pair<DriverVerdict, std::optional<DriverAnswers>>> ProbeVerdictOfLine(std::string_view line,
                                                                                          std::size_t judged)
{
    for (const auto& [word, verdict] :
         {std::pair{kDriver, DriverVerdict::Driver}, std::pair{kNoDriver, DriverVerdict::NoDriver}}) {
        if (!line.starts_with(word))
            continue;
        std::size_t index = 0;
        const char* end = line.data() + line.size();
        const auto [afterIndex, error] = std::from_chars(line.data() + word.size(), end, index);
        if (error != std::errc() || index != judged)
            return std::nullopt;
        // Nothing may follow the index here: with judged 0, "no-driver 0" is taken and "no-driver
        // 0 x" is not.
        if (verdict == DriverVerdict::NoDriver)
            return afterIndex == end ? std::optional(std::pair(verdict, std::optional<DriverAnswers>())) : std::nullopt;
        if (afterIndex == end || *afterIndex != ' ')
            return std::nullopt;
        // Answers that do not parse void the whole line.
        const std::optional<DriverAnswers> answers = ParseDriverAnswers(std::string_view(afterIndex + 1, end));
        return answers ? std::optional(std::pair(verdict, answers)) : std::nullopt;
    }
    return std::nullopt;
}
