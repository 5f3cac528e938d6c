#pragma once

#include "platform/Clock.h"

#include <cstdint>

// Replaces the program's clock while it lives: time stands still except when something sleeps or
// the test advances it, so time-outs pass at once and the same way on every run.
class SteppedClock
{
public:
    // Started at the program's current time, timers already running go on without a jump.
    explicit SteppedClock(std::uint32_t start = 100000) : m_now(start)
    {
        Clock::SetSource([this] { return m_now; }, [this](std::uint32_t ms) {
            if (!m_held)
                m_now += ms;
        });
    }
    ~SteppedClock() { Clock::ResetSource(); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    std::uint32_t Now() const { return m_now; }
    void Advance(std::uint32_t ms) { m_now += ms; }
    // While held, sleeps pass no time, so a wait for what is sure to come cannot time out.
    void Hold(bool held) { m_held = held; }

private:
    std::uint32_t m_now;
    bool m_held = false;
};
