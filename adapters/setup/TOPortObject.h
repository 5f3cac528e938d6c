#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>
#include <string>

class DCommPort;
class DEnumerated;

// What the adapters of the serial-port setup objects share for the five fields of a port ("Port",
// "Baudrate", "Parity", "StopBits", "DataBits"): range checks, the defaults of a new port and the
// numbers that stand for the values in the terminal records.
class TOPortObject : public TOSetupObject
{
public:
    using TOSetupObject::TOSetupObject;

    // 0 for 7 or 8 data bits, 1 or 2 stop bits, parity 1 to 3 and port 1 to 3; else 1005. Every
    // baud rate passes at this level; the port kinds replace the port and baud-rate rules.
    static int ValidateDataBits(const DDataField& field);
    static int ValidateStopBits(const DDataField& field);
    static int ValidateParity(const DDataField& field);
    static int ValidatePort(const DDataField& field);
    static int ValidateBaudrate(const DDataField& field);
    // Port None, 9600 baud, no parity, 1 stop bit, 8 data bits.
    static void SetPortDefaults(DCommPort& port);

    // Record codes: stop bits 1 for two, else 0; parity None 0, Even 1, Odd 2; port RS232 1,
    // RS422 0, anything else 255.
    static int GetStopBitsCode(const DDataField& field);
    static int GetParityCode(const DDataField& field);
    static int GetPortCode(const DDataField& field);
    // Back from the codes; an unknown code gives 1 stop bit, no parity, port None. Each returns the
    // value set, the port 1.
    static std::uint32_t SetStopBitsFromCode(int code, DCommPort& port);
    static std::uint32_t SetParityFromCode(int code, DEnumerated& field);
    static int SetPortFromCode(int code, DEnumerated& field);
    // Baud rates from 115200 on travel as "115".
    static std::string BaudToText(std::uint32_t baud);
    static std::uint32_t BaudFromValue(std::uint32_t value);
};
