#pragma once

#include "adapters/setup/TOPortObject.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>
#include <span>
#include <string_view>

class DPortConfig;
class TransferMessage;

// The adapters of the terminal's serial ports: the controller port, the port of the printer,
// transparent mode and no-protocol mode, the station network port, and the configurations of the
// RS-232 and RS-422 ports. Each family is one class; its variants are data.

// The baud rates of a variant; 0 when the rate is in the set, else 1005.
int CheckBaudrate(std::span<const std::uint32_t> accepted, std::int64_t rate);
// The configuration's rate for a proposal: the proposal when accepted, else the step-down chain
// (600..4800 to 9600, 115200 to 57600, any other rate to 38400; 9600, 19200 or 38400 in hand end
// with 9600), at most five steps, and 9600 when nothing is accepted.
std::uint32_t StepDownBaudrate(std::uint32_t proposal, std::span<const std::uint32_t> accepted);
// The parity value of a driver's parity letter: "E" even (3), "O" odd (2), anything else none (1).
std::uint32_t ParityOfLetter(char letter);

class TOPLCPort : public TOPortObject
{
public:
    struct Variant
    {
        std::span<const std::uint32_t> baudrates;
        bool rs422Only = false;     // the port check takes only the RS-422 port
        bool anyStation = false;    // the station check accepts every value
        int thisNodeCode = 1001;    // the this-node check's answer
        bool setsStation = true;    // the defaults clear "UseAJ71" and "Station"
    };

    TOPLCPort(Terminal& owner, const Variant& variant) : TOPortObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    // The RS422 port (the port selection gives it controller 1 by default), and parity, stop bits
    // and data bits from controller 1's driver; the baud rate untouched.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};

class TOPTNPort : public TOPortObject
{
public:
    struct Variant
    {
        std::span<const std::uint32_t> baudrates;
        bool setsStation = true;  // the defaults clear "Station"
    };

    TOPTNPort(Terminal& owner, const Variant& variant) : TOPortObject(owner), m_variant(variant) {}

    int ValidateField(DDataField& field) override;
    // The serial port opposite the controller's, with the controller's line settings.
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};

class TONetPort : public TOPortObject
{
public:
    struct Variant
    {
        std::span<const std::uint32_t> baudrates;
        std::uint32_t defaultBaudrate;
        bool portUsed = true;  // the object check includes the port
    };

    TONetPort(Terminal& owner, const Variant& variant) : TOPortObject(owner), m_variant(variant) {}

    // The station's record code: Master to Slave7 give 1 to 8, anything else 0; back, any other code
    // gives None.
    static int StationToCode(std::uint32_t station);
    static std::uint32_t CodeToStation(int code);

    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;

private:
    const Variant& m_variant;
};

// One adapter serves each of the two configurations; a field names its configuration's type.
class TOPortCfg : public TOSetupObject, public TPortConfigRules
{
public:
    enum class Rs485 : std::uint8_t {
        EitherPort,         // "RS-485" on the RS-232 and the RS-422 port
        RS422PortIfModel,   // only on the RS-422 port, and only where the model supports it
    };
    struct Variant
    {
        std::span<const std::uint32_t> baudrates;
        bool connectionUsed = false;
        Rs485 rs485 = Rs485::EitherPort;
        bool writesFields = true;  // the setup records carry the configuration
    };

    TOPortCfg(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;
    // The defaults for controller 1.
    void SetDefaults(DBase& object) override { SetDefaults(object, 1); }
    // The line settings the controller's driver proposes (none for controller 0), the baud rate
    // stepped down to one the port takes, and the port's own connection.
    void SetDefaults(DBase& object, int controller) override;
    int ValidateObject(DBase& object, DDataField*& failing) override;
    // The connection check by display text on the port of type 115 or 116.
    int ValidateConnectionText(std::uint32_t portType, std::string_view text) const;

    // The configuration inside a setup record: baud-rate text ("115" for 115200), parity code, stop
    // bits, data bits and, where offered, the connection code (RS232 0, RS422 1, RS485 2). 0 when a
    // field did not fit. Reading stores each field that is not empty.
    int WriteFields(TransferMessage& message, DPortConfig& config);
    int ReadFields(TransferMessage& message, DPortConfig& config);

private:
    const Variant& m_variant;
};

// Adds the creators of the port adapters.
void InstallPortAdapters(NamedCreators<AdapterCreator>& creators);
