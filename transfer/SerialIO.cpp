/*
 * Drives a serial port byte by byte through a SerialDevice that the links module supplies. Open
 * chooses the device path, makes the device object the first time and keeps it for later opens,
 * then applies the settings and empties both queues. Reads are built on ReadByteNoWait, which
 * polls the device, and writes on WriteByte, which holds back while the output queue is full.
 * ReadCount, ReadUntil and the write loops call Check between tries, and a negative value from it
 * ends the wait and is returned in place of a count.
 */
#include "transfer/SerialIO.h"

#include "core/MsTimer.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "transfer/LinkDevices.h"
#include "transfer/LinkModule.h"

struct SerialIO::Port
{
    std::unique_ptr<SerialDevice> device;  // made when the port first opens
};

namespace {

// Letters and the numbers 1 to 4 do not overlap, so one switch takes both notations.
SerialParity ToParity(int parity)
{
    switch (parity) {
    case 'O': case 'o': case 1: return SerialParity::Odd;
    case 'E': case 'e': case 2: return SerialParity::Even;
    case 'M': case 'm': case 3: return SerialParity::Mark;
    case 'S': case 's': case 4: return SerialParity::Space;
    default: return SerialParity::None;
    }
}

SerialStopBits ToStopBits(int stopBits)
{
    return stopBits == 2 ? SerialStopBits::Two : stopBits == 15 ? SerialStopBits::OneAndHalf : SerialStopBits::One;
}

// The profile's device of a port index; empty when it names none.
std::string ConfiguredDevice(int portIndex)
{
    // The profile key counts from one: index 0 looks up "COM1".
    return portIndex < 0 ? std::string()
                         : Profile::GetString("Serial ports", "COM" + std::to_string(portIndex + 1));
}

// "/dev/pts/3" passes, "/dev/../etc/x" does not, and an empty string fails the prefix test.
bool IsTakenDevice(const std::string& device)
{
    return device.starts_with("/dev/") && device.find("/../") == std::string::npos;
}

} // namespace

std::string SerialDeviceName(int portIndex)
{
    if (portIndex < 0)
        return {};
    const std::string configured = ConfiguredDevice(portIndex);
    if (configured.empty())
        return "/dev/ttyS" + std::to_string(portIndex);
    // A configured value that is turned down gives an empty name instead of falling back to ttyS,
    // so Open fails rather than using a port nobody chose.
    return IsTakenDevice(configured) ? configured : std::string();
}

std::string NamedSerialDevice(int portIndex)
{
    const std::string configured = ConfiguredDevice(portIndex);
    return IsTakenDevice(configured) ? configured : std::string();
}

SerialIO::SerialIO(std::function<int()> check) : m_port(std::make_unique<Port>()), m_check(std::move(check))
{
}

SerialIO::~SerialIO() = default;

int SerialIO::Open(int portIndex, std::uint32_t baudRate, int parity, int dataBits, int stopBits)
{
    // The device object is reused, so the port of an earlier Open must be closed before the next
    // one.
    Close();
    const std::string device = SerialDeviceName(portIndex);
    if (device.empty()) {
        m_lastError = kSerialDeviceNotFound;
        return -1;
    }
    if (!m_port->device) {
        LinkDevices* devices = GetLinkDevices();
        if (!devices) {
            m_lastError = kSerialNoLinkModule;
            return -1;
        }
        m_port->device = devices->MakeSerialDevice();
    }
    SerialDevice& serial = *m_port->device;
    m_lastError = serial.Open(device);
    if (m_lastError != kSerialNoError)
        return -1;
    m_lastError = serial.Apply({baudRate, dataBits, ToParity(parity), ToStopBits(stopBits)});
    if (m_lastError != kSerialNoError)
        return m_lastError;
    serial.RaiseModemLines();
    m_interByteTimeoutMs = 1000;
    // Bytes still queued from before this open would otherwise be read as the start of the first
    // reply.
    PurgeRx();
    PurgeTx();
    return 0;
}

void SerialIO::Close()
{
    if (IsOpen())
        m_port->device->Close();
}

bool SerialIO::IsOpen() const
{
    // The constructor makes m_port, so only the device inside it can be null, which it is until
    // Open first gets that far.
    return m_port->device && m_port->device->IsOpen();
}

int SerialIO::Check()
{
    // Without a check function the result is 0 each time, and a wait then ends only by data or
    // time-out.
    if (m_check)
        return m_check();
    Clock::SleepMs(1);
    return 0;
}

int SerialIO::ReadByteNoWait()
{
    // The count is 0 for a closed port, so the device is not touched before it exists.
    if (GetRxQueueCount() == 0)
        return -1;
    return m_port->device->GetByte();
}

int SerialIO::ReadByteWait()
{
    MsTimer timer;
    for (;;) {
        // Polling comes before the timer test, so a byte already queued is returned whatever the
        // time-out.
        const int byte = ReadByteNoWait();
        if (byte >= 0)
            return byte;
        if (timer.GetElapsed() >= m_interByteTimeoutMs)
            return -1;
        Clock::SleepMs(1);
    }
}

// The first time-out is tested only after ReadByteWait has given up, so it works in steps of the
// inter-byte time-out: with 1500 ms asked and 1000 ms steps, an idle line ends the read after
// about 2000 ms.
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
        // Reached only while count is 0, so a negative status discards no bytes.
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
            // The end byte is already stored, so it is part of the returned count.
            if (byte == endByte)
                break;
            sinceLastByte.Restart();
            continue;
        }
        if (sinceLastByte.GetElapsed() >= (count > 0 ? m_interByteTimeoutMs : firstTimeoutMs))
            break;
        // Unlike in ReadCount, bytes may already be stored here; a negative status hides how many.
        const int status = Check();
        if (status < 0)
            return status;
    }
    return int(count);
}

int SerialIO::WriteByte(std::uint8_t byte)
{
    // A closed port counts as a refusal, which makes WriteCount stop at once.
    if (!IsOpen())
        return 0;
    SerialDevice& serial = *m_port->device;
    MsTimer timer;
    while (serial.BytesToWrite() >= kOutputQueueSize) {
        serial.Flush();
        const int status = Check();
        if (status < 0)
            return status;
        if (timer.GetElapsed() >= m_interByteTimeoutMs)
            return -1;
    }
    return serial.WriteByte(byte) ? 1 : 0;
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
        // A negative result means either a stop or a queue that stayed full. Asking Check again
        // tells them apart: a stop is returned, otherwise the same byte is tried again until
        // timeoutMs has passed.
        const int status = Check();
        if (status < 0)
            return status;
        if (timer.GetElapsed() >= timeoutMs)
            break;
    }
    // WriteByte flushes only when the queue is full, so a short write gets its flush here.
    if (IsOpen())
        m_port->device->Flush();
    return int(written);
}

bool SerialIO::SetBreak(bool on)
{
    return IsOpen() && m_port->device->SetBreak(on);
}

bool SerialIO::PurgeRx()
{
    return IsOpen() && m_port->device->ClearInput();
}

bool SerialIO::PurgeTx()
{
    return IsOpen() && m_port->device->ClearOutput();
}

std::size_t SerialIO::GetTxQueueCount()
{
    if (!IsOpen())
        return 0;
    // Flushing first lets a caller that polls this count down to 0 keep the output moving.
    m_port->device->Flush();
    return m_port->device->BytesToWrite();
}

std::size_t SerialIO::GetRxQueueCount()
{
    // Without an event loop the port is read only when asked.
    return IsOpen() ? m_port->device->PollBytesAvailable() : 0;
}
