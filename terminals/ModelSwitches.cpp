#include "terminals/ModelSwitches.h"

#include "platform/Profile.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

struct SwitchRow
{
    ModelSwitch which;
    const char* profileValue;
    const char* onText;
    bool remembered;
};

constexpr std::array<SwitchRow, 7> kSwitches = {{
    {ModelSwitch::J200M, "J200M", "Yes", true},
    {ModelSwitch::J100SupportAlarm, "J100 Support Alarm", "YES", false},
    {ModelSwitch::J50SupportAscii, "J50 Support ASCII", "YES", false},
    {ModelSwitch::U5SupportAscii, "U5 Support ASCII", "YES", false},
    {ModelSwitch::U30HistoricalTrend, "U30HistoricalTrend", "Yes", true},
    {ModelSwitch::U30HistoricalLogger, "U30HistoricalLogger", "Yes", true},
    {ModelSwitch::J300HistoricalTrend, "J300HistoricalTrend", "Yes", false},
}};

// An answer read from the profile, with the profile generation it was read at.
struct Answer
{
    std::optional<bool> on;
    std::uint64_t generation = 0;
};

std::array<Answer, kSwitches.size()>& Answers()
{
    static std::array<Answer, kSwitches.size()> answers;
    return answers;
}

// The switches' generation and the profile generation it was last compared with.
struct SwitchGeneration
{
    std::uint64_t profile = 0;
    std::uint64_t own = 0;
};

SwitchGeneration g_generation;

} // namespace

bool IsModelSwitchOn(ModelSwitch which)
{
    const auto index = static_cast<std::size_t>(which);
    const SwitchRow& row = kSwitches[index];
    Answer& answer = Answers()[index];
    // Remembered switches keep their first answer for the run; the others are held only while
    // the profile has not changed since they were read.
    if (answer.on && (row.remembered || answer.generation == Profile::Generation()))
        return *answer.on;
    answer.on = Profile::GetString("General", row.profileValue) == row.onText;
    answer.generation = Profile::Generation();
    return *answer.on;
}

void ForgetRememberedModelSwitches()
{
    Answers().fill(Answer{});
    ++g_generation.own;
}

std::uint64_t ModelSwitchGeneration()
{
    const std::uint64_t profile = Profile::Generation();
    if (profile != g_generation.profile) {
        g_generation.profile = profile;
        ++g_generation.own;
    }
    return g_generation.own;
}
