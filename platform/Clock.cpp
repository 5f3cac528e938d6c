#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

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

std::uint32_t SystemNowMs()
{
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

} // namespace Clock
