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

} // namespace Clock
