#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class TransferMessage;

// The link a transfer talks to the terminal through: a serial port, a TCP/IP connection or a
// transfer file. Waits inside a link call CheckStatus, which pumps the user interface through the
// owning message and returns a negative value once the user has stopped the transfer.
class BaseIO
{
public:
    virtual ~BaseIO();

    TransferMessage* GetOwner() const { return m_owner; }
    void SetOwner(TransferMessage* owner) { m_owner = owner; }

    // Negative: stop the wait.
    virtual int CheckStatus() = 0;
    virtual bool SetBreak() = 0;
    virtual bool ClearBreak() = 0;
    virtual bool PurgeRx() = 0;
    virtual bool PurgeTx() = 0;
    // True when every byte was handed over.
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    // Reads buffer.size() bytes; the bytes read, or the negative CheckStatus value that stopped it.
    virtual int Read(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs) = 0;
    // Reads up to buffer.size() bytes, ending after endByte; the count, or negative when stopped.
    virtual int ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs) = 0;
    virtual std::size_t GetTxQueueCount() = 0;
    virtual std::size_t GetRxQueueCount() = 0;

protected:
    // The usual CheckStatus: while nothing waits to be read, the owner polls (pumps and sleeps a
    // millisecond); without an owner the link just sleeps a millisecond.
    int PollOwnerWhenIdle();

private:
    TransferMessage* m_owner = nullptr;  // borrowed: the message that owns this link
};
