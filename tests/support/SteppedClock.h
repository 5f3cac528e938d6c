#pragma once

#include "platform/Clock.h"

#include <cstdint>

// Replaces the program's clock while it lives: time stands still except when something sleeps or
// the test advances it, so time-outs pass at once and the same way on every run.
class SteppedClock
{
public:
    SteppedClock()
    {
        Clock::SetSource([this] { return m_now; }, [this](std::uint32_t ms) { m_now += ms; });
    }
    ~SteppedClock() { Clock::ResetSource(); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    std::uint32_t Now() const { return m_now; }
    void Advance(std::uint32_t ms) { m_now += ms; }

private:
    std::uint32_t m_now = 100000;
};
