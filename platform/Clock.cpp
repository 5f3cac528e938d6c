/*
 * Answers the time from replaceable sources kept in function-local statics, and from the system
 * where none is set. NowMs and SleepMs share one source and LocalNow has its own fixed value, so
 * resetting one leaves the other in force.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

#include <ctime>
#include <optional>

namespace {

struct ClockSource
{
    std::function<std::uint32_t()> now;
    std::function<void(std::uint32_t)> sleep;
};

ClockSource& Source()
{
    static ClockSource source;
    return source;
}

std::optional<Clock::LocalDateTime>& FixedLocalTime()
{
    static std::optional<Clock::LocalDateTime> fixed;
    return fixed;
}

std::uint32_t SystemNowMs()
{
    // Counting starts at the first call, and the cast below keeps the low 32 bits, so the count
    // wraps after about 49.7 days.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return static_cast<std::uint32_t>(timer.elapsed());
}

} // namespace

namespace Clock {

std::uint32_t NowMs()
{
    return Source().now ? Source().now() : SystemNowMs();
}

void SleepMs(std::uint32_t ms)
{
    // Tested apart from now: a source set without a sleep still sleeps for real.
    if (Source().sleep)
        Source().sleep(ms);
    else
        QThread::msleep(ms);
}

void SetSource(std::function<std::uint32_t()> now, std::function<void(std::uint32_t)> sleep)
{
    Source() = {std::move(now), std::move(sleep)};
}

void ResetSource()
{
    Source() = {};
}

LocalDateTime LocalNow()
{
    if (FixedLocalTime())
        return *FixedLocalTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            local.tm_wday};
}

void SetLocalTime(const LocalDateTime& time)
{
    FixedLocalTime() = time;
}

void ResetLocalTime()
{
    FixedLocalTime().reset();
}

} // namespace Clock
