/*
 * Measures elapsed milliseconds as the difference between two readings of the platform clock.
 */
#include "core/MsTimer.h"

#include "platform/Clock.h"

MsTimer::MsTimer() : m_start(Clock::NowMs())
{
}

bool MsTimer::Restart()
{
    m_start = Clock::NowMs();
    return true;
}

std::uint32_t MsTimer::GetElapsed() const
{
    return Clock::NowMs() - m_start;
}
