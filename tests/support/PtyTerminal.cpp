/*
 * Opens the master side of a pseudo-terminal and passes bytes between it and the simulated
 * terminal. Service drains what the host wrote, feeds it on and sends the answer, pacing both
 * directions when a line rate is set.
 */
#include "tests/support/PtyTerminal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

PtyTerminal::PtyTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0 ||
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        if (m_master >= 0)
            ::close(m_master);
        throw std::runtime_error("no pseudo-terminal");
    }
    m_devicePath = name;
}

PtyTerminal::~PtyTerminal()
{
    ::close(m_master);
}

std::size_t PtyTerminal::Service()
{
    std::uint8_t buffer[512];
    ssize_t count = 0;
    std::size_t total = 0;
    // The master is non-blocking: with nothing left to read the call fails and the loop ends
    // instead of hanging.
    while ((count = ::read(m_master, buffer, sizeof buffer)) > 0) {
        total += std::size_t(count);
        m_bytesIn += std::uint64_t(count);
        PassLine(m_rxFree, std::size_t(count));
        const Bytes answer = m_terminal.Feed({buffer, std::size_t(count)});
        PassLine(m_txFree, answer.size());
        Send(answer);
    }
    return total;
}

void PtyTerminal::PassLine(TimePoint& free, std::size_t count)
{
    if (m_bitsPerSecond == 0 || count == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // An idle line starts from now, a busy one queues behind earlier bytes. At 9600 bits per
    // second, 12 bytes take 120 / 9600 s = 12.5 ms.
    free = std::max(free, now) + std::chrono::nanoseconds(std::uint64_t(count) * 10 * 1000000000 / m_bitsPerSecond);
    while (std::chrono::steady_clock::now() < free) {
    }
}

void PtyTerminal::Send(std::span<const std::uint8_t> bytes)
{
    m_bytesOut += bytes.size();
    // A write may take only part of the bytes; a full buffer is retried until the host reads.
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_master, bytes.data(), bytes.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("pseudo-terminal write failed");
        if (written > 0)
            bytes = bytes.subspan(std::size_t(written));
    }
}
