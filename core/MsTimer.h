#pragma once

#include <cstdint>

// A millisecond stopwatch for time-outs and progress. The difference is taken in unsigned 32 bits,
// so it stays right when the clock wraps between start and query.
class MsTimer
{
public:
    MsTimer();

    bool Restart();
    std::uint32_t GetElapsed() const;

private:
    std::uint32_t m_start;
};
