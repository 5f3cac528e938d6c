#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

// The serial device of a port index (0 is "COM1"). The profile value "Serial ports"/"COM<n>" names
// the device of COM<n> when it is set, for example "/dev/ttyUSB0" or a pseudo-terminal; without one
// COM<n> is /dev/ttyS<n-1>. Empty for a negative index or a value that is not a path under /dev/.
std::string SerialDeviceName(int portIndex);
// The device of a port index when the profile names one (and it is taken); empty otherwise.
std::string NamedSerialDevice(int portIndex);

// A serial port polled byte by byte from the user-interface thread. Its waits call the check
// function between polls, which pumps the user interface and stops the wait with a negative value.
class SerialIO
{
public:
    static constexpr std::size_t kInputQueueSize = 1024;
    static constexpr std::size_t kOutputQueueSize = 1024;

    // check: called while waiting; without one the waits sleep a millisecond between polls.
    explicit SerialIO(std::function<int()> check = {});
    ~SerialIO();
    SerialIO(const SerialIO&) = delete;
    SerialIO& operator=(const SerialIO&) = delete;

    // Opens the port exclusively and sets it up for the transfer: binary, no flow control, DTR and
    // RTS on. Parity: 'N'/'n'/0 none, 'O'/'o'/1 odd, 'E'/'e'/2 even, 'M'/'m'/3 mark, 'S'/'s'/4
    // space, anything else none. Stop bits: 2 two, 15 one and a half, else one. Data bits 5 to 8.
    // 0, -1 when the device cannot be opened (GetLastError() says why: a SerialError, or
    // kSerialNoLinkModule with LinkModuleFailure() naming the reason), or the error that refused
    // the settings.
    int Open(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits);
    void Close();
    bool IsOpen() const;
    int GetLastError() const { return m_lastError; }

    // The next byte, or -1 when none is queued.
    int ReadByteNoWait();
    // The next byte, waiting up to the inter-byte time-out; -1 when none came.
    int ReadByteWait();
    // Reads buffer.size() bytes; the count read, or the negative check value that stopped it.
    int ReadCount(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs);
    // Reads up to buffer.size() bytes until endByte, dropping NUL bytes. Ends after the first
    // time-out without a byte, or the inter-byte time-out after the last one.
    int ReadUntil(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs);
    // 1 when written, 0 when refused, negative when the full queue did not drain.
    int WriteByte(std::uint8_t byte);
    // The number of bytes written; a refused byte ends the write.
    int WriteCount(std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs);

    bool SetBreak(bool on);
    bool PurgeRx();
    bool PurgeTx();
    std::size_t GetTxQueueCount();
    std::size_t GetRxQueueCount();

private:
    int Check();

    struct Port;
    std::unique_ptr<Port> m_port;
    std::function<int()> m_check;
    int m_lastError = 0;
    std::uint32_t m_interByteTimeoutMs = 1000;
};
