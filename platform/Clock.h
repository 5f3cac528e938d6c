#pragma once

#include <cstdint>
#include <functional>

// The millisecond clock of link polls and time-outs. Like the system's multimedia clock it is an
// unsigned 32-bit count that wraps; tests replace the source to step time by hand.
namespace Clock {

std::uint32_t NowMs();
void SleepMs(std::uint32_t ms);

// Replaces the time source (and the sleep) until ResetSource; for tests.
void SetSource(std::function<std::uint32_t()> now, std::function<void(std::uint32_t)> sleep = {});
void ResetSource();

// The PC's local date and time, as the clocks of the terminal pictures show it. weekday: 0 Sunday.
struct LocalDateTime
{
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;
};

LocalDateTime LocalNow();
// Fixes the local time until ResetLocalTime; for tests.
void SetLocalTime(const LocalDateTime& time);
void ResetLocalTime();

} // namespace Clock
