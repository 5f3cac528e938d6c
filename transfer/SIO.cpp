/*
 * Adapts a serial port to the same interface as the TCP link, by forwarding the calls to the
 * SerialIO it owns and turning its results into that interface's terms.
 */
#include "transfer/SIO.h"

#include "transfer/SerialIO.h"

// The callback captures this object, so it must stay at its address as long as the port exists.
SIO::SIO() : m_port(std::make_unique<SerialIO>([this] { return CheckStatus(); }))
{
}

SIO::~SIO() = default;

bool SIO::Open(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits)
{
    m_portIndex = portIndex;
    return m_port->Open(portIndex, baudRate, parity, dataBits, stopBits) == 0;
}

int SIO::GetLastError() const
{
    return m_port->GetLastError();
}

// Unlike the TCP link, it passes the status on without recording an error.
int SIO::CheckStatus()
{
    return PollOwnerWhenIdle();
}

bool SIO::SetBreak()
{
    return m_port->SetBreak(true);
}

bool SIO::ClearBreak()
{
    return m_port->SetBreak(false);
}

bool SIO::PurgeRx()
{
    return m_port->PurgeRx();
}

bool SIO::PurgeTx()
{
    return m_port->PurgeTx();
}

// A partial write counts as a failure: 9 of 10 bytes written gives false.
bool SIO::Write(std::span<const std::uint8_t> bytes)
{
    return m_port->WriteCount(bytes, 0) == int(bytes.size());
}

int SIO::Read(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs)
{
    return m_port->ReadCount(buffer, firstTimeoutMs);
}

int SIO::ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs)
{
    return m_port->ReadUntil(buffer, endByte, firstTimeoutMs);
}

std::size_t SIO::GetTxQueueCount()
{
    return m_port->GetTxQueueCount();
}

std::size_t SIO::GetRxQueueCount()
{
    return m_port->GetRxQueueCount();
}
