/*
 * Reads and writes an adopted socket through Qt's buffers, without an event loop.
 */
#include "links/QtTcpStream.h"

bool QtTcpStream::Adopt(int fd)
{
    return m_tcp.setSocketDescriptor(fd, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);
}

std::size_t QtTcpStream::PollBytesAvailable()
{
    // With no event loop, this zero wait is what brings arrived bytes into the buffer; bytes
    // already there skip it.
    if (m_tcp.bytesAvailable() == 0 && IsConnected())
        m_tcp.waitForReadyRead(0);
    return std::size_t(m_tcp.bytesAvailable());
}

std::int64_t QtTcpStream::Read(std::span<std::uint8_t> buffer)
{
    return m_tcp.read(reinterpret_cast<char*>(buffer.data()), qint64(buffer.size()));
}

std::int64_t QtTcpStream::Write(std::span<const std::uint8_t> bytes)
{
    return m_tcp.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}
