#pragma once

#include "tests/support/SimulatedTerminal.h"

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

    // Reads what the host wrote and answers every frame completed by an ETX.
    void Service();
    // Sends bytes to the host.
    void Send(std::span<const std::uint8_t> bytes);

private:
    int m_master = -1;
    std::string m_devicePath;
    Bytes m_pending;
    SimulatedTerminal m_terminal;
};
