#pragma once

#include "transfer/BaseIO.h"

#include <memory>

class SerialIO;

// The serial link of a transfer: a serial port whose waits poll the owning message.
class SIO final : public BaseIO
{
public:
    SIO();
    ~SIO() override;

    // Opens port portIndex (0 is COM1) with the given settings (see SerialIO::Open).
    bool Open(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits);
    int GetPortIndex() const { return m_portIndex; }
    // Why the last Open failed: a SerialError.
    int GetLastError() const;

    int CheckStatus() override;
    bool SetBreak() override;
    bool ClearBreak() override;
    bool PurgeRx() override;
    bool PurgeTx() override;
    bool Write(std::span<const std::uint8_t> bytes) override;
    int Read(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs) override;
    int ReadWait(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs) override;
    std::size_t GetTxQueueCount() override;
    std::size_t GetRxQueueCount() override;

private:
    std::unique_ptr<SerialIO> m_port;
    int m_portIndex = -1;
};
