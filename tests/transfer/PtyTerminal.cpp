/*
 * Plays the terminal's end of a serial line by holding the master side of a pseudo-terminal.
 * Service collects what the host wrote, cuts it into frames at ETX and passes the simulated
 * terminal's answers to Send. It has to be called repeatedly, as no thread runs here.
 */
#include "tests/transfer/PtyTerminal.h"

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
    // The master must be granted and unlocked before the host can open the device. Non-blocking
    // mode lets the read loop in Service end when no bytes are left.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0 ||
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0) {
        // The destructor does not run for a constructor that throws, so the descriptor is closed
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

void PtyTerminal::Service()
{
    std::uint8_t buffer[512];
    ssize_t count = 0;
    while ((count = ::read(m_master, buffer, sizeof buffer)) > 0)
        m_pending.insert(m_pending.end(), buffer, buffer + count);
    // Bytes after the last ETX stay pending for the next call. The search restarts each time
    // because erase invalidates the iterators.
    for (auto etx = std::find(m_pending.begin(), m_pending.end(), 0x03); etx != m_pending.end();
         etx = std::find(m_pending.begin(), m_pending.end(), 0x03)) {
        const Bytes frame(m_pending.begin(), etx + 1);
        m_pending.erase(m_pending.begin(), etx + 1);
        Send(m_terminal.Answer(frame));
    }
}

void PtyTerminal::Send(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_master, bytes.data(), bytes.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("pseudo-terminal write failed");
        // A short write leaves the rest of the span for the next round.
        if (written > 0)
            bytes = bytes.subspan(std::size_t(written));
    }
}
