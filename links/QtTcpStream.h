#pragma once

#include "transfer/LinkDevices.h"

#include <QTcpSocket>

// A TCP stream on QTcpSocket over a socket connected already, read only when asked.
class QtTcpStream final : public TcpStream
{
public:
    // False when the socket class does not take fd; it stays the caller's then.
    bool Adopt(int fd);

    bool IsConnected() const override { return m_tcp.state() == QAbstractSocket::ConnectedState; }
    std::size_t PollBytesAvailable() override;
    std::int64_t Read(std::span<std::uint8_t> buffer) override;
    std::int64_t Write(std::span<const std::uint8_t> bytes) override;
    std::size_t BytesToWrite() const override { return std::size_t(m_tcp.bytesToWrite()); }
    void WaitForBytesWritten(int ms) override { m_tcp.waitForBytesWritten(ms); }
    void Abort() override { m_tcp.abort(); }

private:
    QTcpSocket m_tcp;
};
