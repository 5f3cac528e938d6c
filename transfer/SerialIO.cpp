#include "transfer/SerialIO.h"

#include "core/MsTimer.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <QSerialPort>
#include <QString>

#include <optional>

struct SerialIO::Port
{
    QSerialPort serial;
};

namespace {

std::optional<QSerialPort::DataBits> ToDataBits(int dataBits)
{
    switch (dataBits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    case 8: return QSerialPort::Data8;
    default: return std::nullopt;
    }
}

QSerialPort::Parity ToParity(int parity)
{
    switch (parity) {
    case 'O': case 'o': case 1: return QSerialPort::OddParity;
    case 'E': case 'e': case 2: return QSerialPort::EvenParity;
    case 'M': case 'm': case 3: return QSerialPort::MarkParity;
    case 'S': case 's': case 4: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits ToStopBits(int stopBits)
{
    return stopBits == 2 ? QSerialPort::TwoStop : stopBits == 15 ? QSerialPort::OneAndHalfStop : QSerialPort::OneStop;
}

} // namespace

std::string SerialDeviceName(int portIndex)
{
    if (portIndex < 0)
        return {};
    const std::string configured = Profile::GetString("Serial ports", "COM" + std::to_string(portIndex + 1));
    if (configured.empty())
        return "/dev/ttyS" + std::to_string(portIndex);
    return configured.starts_with("/dev/") && configured.find("/../") == std::string::npos ? configured
                                                                                          : std::string();
}

SerialIO::SerialIO(std::function<int()> check) : m_port(std::make_unique<Port>()), m_check(std::move(check))
{
}

SerialIO::~SerialIO() = default;

int SerialIO::Open(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits)
{
    Close();
    QSerialPort& serial = m_port->serial;
    const std::string device = SerialDeviceName(portIndex);
    if (device.empty()) {
        m_lastError = QSerialPort::DeviceNotFoundError;
        return -1;
    }
    serial.setPortName(QString::fromLocal8Bit(device.c_str()));
    if (!serial.open(QIODevice::ReadWrite)) {
        m_lastError = serial.error();
        return -1;
    }
    const std::optional<QSerialPort::DataBits> bits = ToDataBits(dataBits);
    const bool applied = bits && serial.setBaudRate(qint32(baudRate)) && serial.setDataBits(*bits) &&
                         serial.setParity(ToParity(parity)) && serial.setStopBits(ToStopBits(stopBits)) &&
                         serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        m_lastError = serial.error() != QSerialPort::NoError ? serial.error() : QSerialPort::UnsupportedOperationError;
        serial.close();
        return m_lastError;
    }
    // Devices without modem lines (pseudo-terminals, some adapters) refuse these; the link works without.
    serial.setDataTerminalReady(true);
    serial.setRequestToSend(true);
    serial.clearError();
    m_lastError = 0;
    m_interByteTimeoutMs = 1000;
    PurgeRx();
    PurgeTx();
    return 0;
}

void SerialIO::Close()
{
    if (m_port->serial.isOpen())
        m_port->serial.close();
}

bool SerialIO::IsOpen() const
{
    return m_port->serial.isOpen();
}

int SerialIO::Check()
{
    if (m_check)
        return m_check();
    Clock::SleepMs(1);
    return 0;
}

int SerialIO::ReadByteNoWait()
{
    if (GetRxQueueCount() == 0)
        return -1;
    char byte = 0;
    return m_port->serial.getChar(&byte) ? int(std::uint8_t(byte)) : -1;
}

int SerialIO::ReadByteWait()
{
    MsTimer timer;
    for (;;) {
        const int byte = ReadByteNoWait();
        if (byte >= 0)
            return byte;
        if (timer.GetElapsed() >= m_interByteTimeoutMs)
            return -1;
        Clock::SleepMs(1);
    }
}

int SerialIO::ReadCount(std::span<std::uint8_t> buffer, std::uint32_t firstTimeoutMs)
{
    MsTimer timer;
    std::size_t count = 0;
    while (count < buffer.size()) {
        const int byte = ReadByteWait();
        if (byte >= 0) {
            buffer[count++] = std::uint8_t(byte);
            continue;
        }
        // After the first byte the inter-byte time-out has passed inside ReadByteWait.
        if (count > 0 || timer.GetElapsed() >= firstTimeoutMs)
            break;
        const int status = Check();
        if (status < 0)
            return status;
    }
    return int(count);
}

int SerialIO::ReadUntil(std::span<std::uint8_t> buffer, std::uint8_t endByte, std::uint32_t firstTimeoutMs)
{
    MsTimer sinceLastByte;
    std::size_t count = 0;
    while (count < buffer.size()) {
        const int byte = ReadByteNoWait();
        // A NUL byte is line noise, never part of a frame: dropped, and it does not restart the timer.
        if (byte > 0) {
            buffer[count++] = std::uint8_t(byte);
            if (byte == endByte)
                break;
            sinceLastByte.Restart();
            continue;
        }
        if (sinceLastByte.GetElapsed() >= (count > 0 ? m_interByteTimeoutMs : firstTimeoutMs))
            break;
        const int status = Check();
        if (status < 0)
            return status;
    }
    return int(count);
}

int SerialIO::WriteByte(std::uint8_t byte)
{
    QSerialPort& serial = m_port->serial;
    MsTimer timer;
    while (std::size_t(serial.bytesToWrite()) >= kOutputQueueSize) {
        serial.flush();
        const int status = Check();
        if (status < 0)
            return status;
        if (timer.GetElapsed() >= m_interByteTimeoutMs)
            return -1;
    }
    const char data = char(byte);
    return serial.write(&data, 1) == 1 ? 1 : 0;
}

int SerialIO::WriteCount(std::span<const std::uint8_t> bytes, std::uint32_t timeoutMs)
{
    MsTimer timer;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const int result = WriteByte(bytes[written]);
        if (result == 1) {
            ++written;
            continue;
        }
        if (result == 0)
            break;
        const int status = Check();
        if (status < 0)
            return status;
        if (timer.GetElapsed() >= timeoutMs)
            break;
    }
    m_port->serial.flush();
    return int(written);
}

bool SerialIO::SetBreak(bool on)
{
    return m_port->serial.setBreakEnabled(on);
}

bool SerialIO::PurgeRx()
{
    return m_port->serial.clear(QSerialPort::Input);
}

bool SerialIO::PurgeTx()
{
    return m_port->serial.clear(QSerialPort::Output);
}

std::size_t SerialIO::GetTxQueueCount()
{
    QSerialPort& serial = m_port->serial;
    if (!serial.isOpen())
        return 0;
    serial.flush();
    return std::size_t(serial.bytesToWrite());
}

std::size_t SerialIO::GetRxQueueCount()
{
    QSerialPort& serial = m_port->serial;
    if (!serial.isOpen())
        return 0;
    // Without an event loop the port is read only when asked.
    if (serial.bytesAvailable() == 0 && !serial.waitForReadyRead(0))
        serial.clearError();
    return std::size_t(serial.bytesAvailable());
}
