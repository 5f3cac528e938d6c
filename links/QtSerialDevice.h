/*
 * Puts the serial device interface on one QSerialPort member, which holds the port and both
 * buffers, so the object keeps no state of its own beside it.
 */
#pragma once

#include "transfer/LinkDevices.h"

#include <QSerialPort>

// A serial device on QSerialPort, read only when asked: the program runs no event loop for it.
class QtSerialDevice final : public SerialDevice
{
public:
    int Open(const std::string& devicePath) override;
    int Apply(const SerialSettings& settings) override;
    void RaiseModemLines() override;
    void Close() override;
    bool IsOpen() const override { return m_serial.isOpen(); }

    // Discards input that has arrived but was not read; Qt refuses this on a port that is not
    // open.
    bool ClearInput() override { return m_serial.clear(QSerialPort::Input); }
    bool ClearOutput() override { return m_serial.clear(QSerialPort::Output); }
    std::size_t PollBytesAvailable() override;
    int GetByte() override;
    std::size_t BytesToWrite() const override { return std::size_t(m_serial.bytesToWrite()); }
    // Sends what it can without blocking, so bytes may remain.
    void Flush() override { m_serial.flush(); }
    bool WriteByte(std::uint8_t byte) override;
    bool SetBreak(bool on) override { return m_serial.setBreakEnabled(on); }

private:
    QSerialPort m_serial;
};
