/*
 * Drives a QSerialPort by direct calls, with no event loop. Open comes first, then Apply, which
 * closes the port again if a setting is refused. PollBytesAvailable pulls input into Qt's buffer
 * and GetByte takes it from there, so a caller polls before it reads. Errors go out as Qt's own
 * numbers.
 */
#include "links/QtSerialDevice.h"

#include <QString>

#include <optional>
#include <utility>

namespace {

// The numbers a serial link reports are Qt's own.
constexpr bool NumbersAreQts()
{
    constexpr std::pair<int, QSerialPort::SerialPortError> kPairs[] = {
        {kSerialNoError, QSerialPort::NoError},
        {kSerialDeviceNotFound, QSerialPort::DeviceNotFoundError},
        {kSerialPermission, QSerialPort::PermissionError},
        {kSerialOpen, QSerialPort::OpenError},
        {kSerialWrite, QSerialPort::WriteError},
        {kSerialRead, QSerialPort::ReadError},
        {kSerialResource, QSerialPort::ResourceError},
        {kSerialUnsupportedOperation, QSerialPort::UnsupportedOperationError},
        {kSerialUnknown, QSerialPort::UnknownError},
        {kSerialTimeout, QSerialPort::TimeoutError},
        {kSerialNotOpen, QSerialPort::NotOpenError},
    };
    for (const auto& [ours, qts] : kPairs)
        if (ours != int(qts))
            return false;
    return true;
}
// Open and Apply cast Qt's errors straight to int, so a number that differs must stop the build.
static_assert(NumbersAreQts());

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

QSerialPort::Parity ToParity(SerialParity parity)
{
    switch (parity) {
    case SerialParity::Odd: return QSerialPort::OddParity;
    case SerialParity::Even: return QSerialPort::EvenParity;
    case SerialParity::Mark: return QSerialPort::MarkParity;
    case SerialParity::Space: return QSerialPort::SpaceParity;
    case SerialParity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits ToStopBits(SerialStopBits stopBits)
{
    switch (stopBits) {
    case SerialStopBits::Two: return QSerialPort::TwoStop;
    case SerialStopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case SerialStopBits::One: break;
    }
    return QSerialPort::OneStop;
}

} // namespace

int QtSerialDevice::Open(const std::string& devicePath)
{
    m_serial.setPortName(QString::fromLocal8Bit(devicePath.c_str()));
    return m_serial.open(QIODevice::ReadWrite) ? kSerialNoError : int(m_serial.error());
}

int QtSerialDevice::Apply(const SerialSettings& settings)
{
    // Data bits outside 5 to 8 give no value, and the chain below then stops before any setter
    // runs.
    const std::optional<QSerialPort::DataBits> bits = ToDataBits(settings.dataBits);
    const bool applied = bits && m_serial.setBaudRate(qint32(settings.baudRate)) && m_serial.setDataBits(*bits) &&
                         m_serial.setParity(ToParity(settings.parity)) &&
                         m_serial.setStopBits(ToStopBits(settings.stopBits)) &&
                         m_serial.setFlowControl(QSerialPort::NoFlowControl);
    if (applied)
        return kSerialNoError;
    // The error is read before the port closes. With 9 data bits no setter has run, so error() can
    // still be NoError; the fallback keeps the failure from being returned as success.
    const int error = m_serial.error() != QSerialPort::NoError ? int(m_serial.error()) : kSerialUnsupportedOperation;
    m_serial.close();
    return error;
}

void QtSerialDevice::RaiseModemLines()
{
    m_serial.setDataTerminalReady(true);
    m_serial.setRequestToSend(true);
    // An error from setting either line is dropped, so it cannot show up in a later error().
    m_serial.clearError();
}

void QtSerialDevice::Close()
{
    if (m_serial.isOpen())
        m_serial.close();
}

std::size_t QtSerialDevice::PollBytesAvailable()
{
    if (!m_serial.isOpen())
        return 0;
    // A wait of 0 ms takes in what has arrived without blocking. Finding nothing counts as a
    // timeout error in Qt, which is cleared because an idle line is normal.
    if (m_serial.bytesAvailable() == 0 && !m_serial.waitForReadyRead(0))
        m_serial.clearError();
    return std::size_t(m_serial.bytesAvailable());
}

int QtSerialDevice::GetByte()
{
    char byte = 0;
    // The cast to unsigned keeps byte 0xFF as 255, apart from the -1 that means no byte.
    return m_serial.getChar(&byte) ? int(std::uint8_t(byte)) : -1;
}

bool QtSerialDevice::WriteByte(std::uint8_t byte)
{
    const char data = char(byte);
    // True means that Qt took the byte, which may still wait in its buffer; BytesToWrite counts
    // those.
    return m_serial.write(&data, 1) == 1;
}
