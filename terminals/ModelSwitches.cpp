#include "terminals/ModelSwitches.h"

#include "platform/Profile.h"

#include <array>
#include <optional>

namespace {

struct SwitchRow
{
    ModelSwitch which;
    const char* profileValue;
    const char* onText;
    bool remembered;
};

constexpr std::array<SwitchRow, 6> kSwitches = {{
    {ModelSwitch::J200M, "J200M", "Yes", true},
    {ModelSwitch::J100SupportAlarm, "J100 Support Alarm", "YES", false},
    {ModelSwitch::J50SupportAscii, "J50 Support ASCII", "YES", false},
    {ModelSwitch::U5SupportAscii, "U5 Support ASCII", "YES", false},
    {ModelSwitch::U30HistoricalTrend, "U30HistoricalTrend", "Yes", true},
    {ModelSwitch::U30HistoricalLogger, "U30HistoricalLogger", "Yes", true},
}};

std::array<std::optional<bool>, kSwitches.size()>& Remembered()
{
    static std::array<std::optional<bool>, kSwitches.size()> answers;
    return answers;
}

} // namespace

bool IsModelSwitchOn(ModelSwitch which)
{
    const auto index = static_cast<std::size_t>(which);
    const SwitchRow& row = kSwitches[index];
    std::optional<bool>& remembered = Remembered()[index];
    if (row.remembered && remembered)
        return *remembered;
    const bool on = Profile::GetString("General", row.profileValue) == row.onText;
    if (row.remembered)
        remembered = on;
    return on;
}

void ForgetRememberedModelSwitches()
{
    Remembered().fill(std::nullopt);
}
