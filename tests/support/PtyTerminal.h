#pragma once

#include "tests/support/SimulatedTerminal.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

// A simulated terminal on the far side of a pseudo-terminal pair, so that the serial link is tested
// through a real tty. The test services it from the pump hook: it answers the frames the host wrote.
class PtyTerminal
{
public:
    PtyTerminal();  // throws std::runtime_error when no pseudo-terminal can be made
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // The device the host opens.
    const std::string& DevicePath() const { return m_devicePath; }
    SimulatedTerminal& Terminal() { return m_terminal; }

    // Reads what the host wrote and answers every frame it completes; the number of bytes read.
    std::size_t Service();
    // Sends bytes to the host.
    void Send(std::span<const std::uint8_t> bytes);

    // Paces the terminal like a serial line of that many bits per second per byte of 10 bits (0:
    // no pacing): a frame is looked at when its last byte would have come in, and an answer goes
    // out when it would have gone over the line. Service then waits; a bench calls it from a thread
    // of its own.
    void SetLineRate(std::uint32_t bitsPerSecond) { m_bitsPerSecond = bitsPerSecond; }
    std::uint64_t BytesIn() const { return m_bytesIn; }
    std::uint64_t BytesOut() const { return m_bytesOut; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Waits until the line has carried count more bytes after free (or now, when later).
    void PassLine(TimePoint& free, std::size_t count);

    int m_master = -1;
    std::uint32_t m_bitsPerSecond = 0;
    TimePoint m_rxFree{};
    TimePoint m_txFree{};
    std::uint64_t m_bytesIn = 0;
    std::uint64_t m_bytesOut = 0;
    std::string m_devicePath;
    SimulatedTerminal m_terminal;
};
