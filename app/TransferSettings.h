#pragma once

#include <string>
#include <string_view>

// The PC side of a transfer as the profile keeps it (section "Transfer communication"): the serial
// settings as texts and the link kind. Read at start-up with the current values as defaults and
// written back on exit.
class TransferSettings
{
public:
    enum Protocol : int { kSerial = 0, kTcpIp = 1, kModem = 2 };

    void Load();
    void Save() const;

    // "Protocol_TCPIP" gives TCP/IP, "Protocol_Modem" the modem, any other text serial.
    static Protocol ProtocolFromName(std::string_view name);
    static const char* ProtocolName(int protocol);

    std::string port = "COM1";
    std::string baudrate = "57600";  // without a terminal every rate is allowed: the fastest is taken
    std::string parity = "None";
    std::string databits = "8";
    std::string stopbits = "1";
    std::string retries = "3";
    std::string timeout = "10000";
    int protocol = kSerial;
};
