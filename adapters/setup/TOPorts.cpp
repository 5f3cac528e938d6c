/*
 * Holds the field rules and starting values of the controller, printer, station network and
 * port-configuration objects. Each kind looks a field up by key name and judges it against its
 * variant, which carries the accepted baud rates and the switches that set models apart; the
 * adapter table ties each name to a kind and a variant. Several defaults come from the controller
 * driver's serial settings, and the printer port derives its own from a newly built controller
 * port. Port configurations also travel in setup records, where WriteFields and ReadFields must
 * keep one field order.
 */
#include "adapters/setup/TOPorts.h"

#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::uint32_t kRS232 = 2;
constexpr std::uint32_t kRS422 = 3;

int CheckSerialPort(std::int64_t port, bool rs422Only)
{
    // Port None (1) fails here, although TOPortObject::ValidatePort accepts it: these kinds must
    // stand on a real serial port. With rs422Only set, 3 is the one value that passes.
    return port == kRS422 || (port == kRS232 && !rs422Only) ? kValid : kErrNotValid;
}

// The line settings every kind's defaults start from.
void SetLine(DCommPort& port, std::uint32_t baudrate, std::uint32_t parity, std::uint32_t stopBits,
             std::uint32_t dataBits)
{
    port.m_baudrate.SetValue(baudrate);
    port.m_parity.SetValue(parity);
    port.m_stopBits.SetValue(stopBits);
    port.m_dataBits.SetValue(dataBits);
}

// Baud rates of the variants.
constexpr std::uint32_t kBaudTo38400[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
// This list has 57600 but no 38400, so StepDownBaudrate turns a proposed 38400 into 9600 here,
// while 115200 becomes 57600.
constexpr std::uint32_t kBaud90[] = {600, 1200, 2400, 4800, 9600, 19200, 57600};
constexpr std::uint32_t kBaudTo57600[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};
constexpr std::uint32_t kBaudTo115200[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// Nothing below 9600 is accepted, so a proposed 4800 is raised to 9600.
constexpr std::uint32_t kBaudJ50[] = {9600, 19200, 38400};

constexpr TOPLCPort::Variant kPLC{kBaudTo38400};
constexpr TOPLCPort::Variant kPLC10{kBaudTo38400, true};
constexpr TOPLCPort::Variant kPLC90{kBaud90};
constexpr TOPLCPort::Variant kPLCJ700{kBaudTo57600};
constexpr TOPLCPort::Variant kPLCJ700_110{kBaudTo115200};
constexpr TOPLCPort::Variant kPLCJ700_121p{kBaudTo115200, false, true, 1001, false};
constexpr TOPLCPort::Variant kPLCJ300{kBaudTo115200, false, true, 0, true};

constexpr TOPTNPort::Variant kPTN{kBaudTo38400};
constexpr TOPTNPort::Variant kPTN90{kBaud90};
constexpr TOPTNPort::Variant kPTNJ700{kBaudTo57600};
constexpr TOPTNPort::Variant kPTNJ700_121p{kBaudTo57600, false};

constexpr TONetPort::Variant kNet{kBaudTo38400, 38400};
// The default rate has to appear in the variant's own list, or a new port would fail its own
// check; 57600 fits here because kBaud90 lacks the 38400 that kNet uses.
constexpr TONetPort::Variant kNet90{kBaud90, 57600};
constexpr TONetPort::Variant kNetJ700_110{kBaudTo115200, 57600, false};

using Rs485 = TOPortCfg::Rs485;
constexpr TOPortCfg::Variant kCfg{kBaudTo38400, false, Rs485::EitherPort, false};
constexpr TOPortCfg::Variant kCfgJ100{kBaudTo38400};
constexpr TOPortCfg::Variant kCfg90{kBaud90, false, Rs485::EitherPort, false};
constexpr TOPortCfg::Variant kCfgJ700{kBaudTo57600};
constexpr TOPortCfg::Variant kCfgJ700_110{kBaudTo115200};
constexpr TOPortCfg::Variant kCfgJ50{kBaudJ50};
constexpr TOPortCfg::Variant kCfgJ610{kBaudTo115200, true};
constexpr TOPortCfg::Variant kCfgTarvik12{kBaudTo115200, true, Rs485::RS422PortIfModel};

// Names may share a variant: TOPLCPort_10 and TOPLCPort_40 both use kPLC10, so a change to it
// reaches both.
const AdapterCreatorRow kPortAdapters[] = {
    {"TOPLCPort", &CreateVariantAdapter<TOPLCPort, kPLC>},
    {"TOPLCPort_10", &CreateVariantAdapter<TOPLCPort, kPLC10>},
    {"TOPLCPort_40", &CreateVariantAdapter<TOPLCPort, kPLC10>},
    {"TOPLCPort_90", &CreateVariantAdapter<TOPLCPort, kPLC90>},
    {"TOPLCPort_J700", &CreateVariantAdapter<TOPLCPort, kPLCJ700>},
    {"TOPLCPort_J700_110", &CreateVariantAdapter<TOPLCPort, kPLCJ700_110>},
    {"TOPLCPort_J700_121p", &CreateVariantAdapter<TOPLCPort, kPLCJ700_121p>},
    {"TOPLCPort_J300", &CreateVariantAdapter<TOPLCPort, kPLCJ300>},
    {"TOPTNPort", &CreateVariantAdapter<TOPTNPort, kPTN>},
    {"TOPTNPort_90", &CreateVariantAdapter<TOPTNPort, kPTN90>},
    {"TOPTNPort_J700", &CreateVariantAdapter<TOPTNPort, kPTNJ700>},
    {"TOPTNPort_J700_121p", &CreateVariantAdapter<TOPTNPort, kPTNJ700_121p>},
    {"TONetPort", &CreateVariantAdapter<TONetPort, kNet>},
    {"TONetPort_90", &CreateVariantAdapter<TONetPort, kNet90>},
    {"TONetPort_J700_110", &CreateVariantAdapter<TONetPort, kNetJ700_110>},
    {"TOPortCfg", &CreateVariantAdapter<TOPortCfg, kCfg>},
    {"TOPortCfg_J100", &CreateVariantAdapter<TOPortCfg, kCfgJ100>},
    {"TOPortCfg_90", &CreateVariantAdapter<TOPortCfg, kCfg90>},
    {"TOPortCfg_J700", &CreateVariantAdapter<TOPortCfg, kCfgJ700>},
    {"TOPortCfg_J700_110", &CreateVariantAdapter<TOPortCfg, kCfgJ700_110>},
    {"TOPortCfg_J50", &CreateVariantAdapter<TOPortCfg, kCfgJ50>},
    {"TOPortCfg_J610", &CreateVariantAdapter<TOPortCfg, kCfgJ610>},
    {"TOPortCfg_TARVIK12", &CreateVariantAdapter<TOPortCfg, kCfgTarvik12>},
};

} // namespace

// The comparison is made in 64 bits, so a negative value matches no rate. The list needs no
// particular order, and an empty one refuses every rate.
int CheckBaudrate(std::span<const std::uint32_t> accepted, std::int64_t rate)
{
    return std::find(accepted.begin(), accepted.end(), rate) != accepted.end() ? kValid : kErrNotValid;
}

// Keeps an accepted proposal and otherwise moves to the next candidate until the list accepts one.
// Rates below 9600 go up to 9600, 115200 goes to 57600, and 57600 or an unlisted rate goes to
// 38400. Against kBaudTo38400, 115200 is tried as 57600, refused, then accepted as 38400.
std::uint32_t StepDownBaudrate(std::uint32_t proposal, std::span<const std::uint32_t> accepted)
{
    // Returned without being checked against the list, so each list must contain 9600, as all the
    // lists above do.
    constexpr std::uint32_t kFallback = 9600;
    const auto accepts = [&](std::uint32_t rate) { return CheckBaudrate(accepted, rate) == kValid; };
    if (accepts(proposal))
        return proposal;
    std::uint32_t rate = proposal;
    // Five passes are more than the longest walk needs: 115200 to 57600 to 38400 to the fallback
    // takes three.
    for (int step = 0; step < 5; ++step) {
        switch (rate) {
        case 9600:
        case 19200:
        case 38400: return kFallback;
        case 600:
        case 1200:
        case 2400:
        case 4800: rate = 9600; break;
        case 115200: rate = 57600; break;
        default: rate = 38400; break;
        }
        if (accepts(rate))
            return rate;
    }
    return kFallback;
}

// The results are the parity field's values: 3 even, 2 odd, 1 none. Any other letter, a lower-case
// one included, means no parity.
std::uint32_t ParityOfLetter(char letter)
{
    return letter == 'E' ? 3 : letter == 'O' ? 2 : 1;
}

// Controller port.

bool TOPLCPort::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    // These fields are reported as unused, yet ValidateField still has rules for Station and
    // ThisNode because the object check includes both fields.
    return key != "UseAJ71" && key != "Station" && key != "ThisNode";
}

int TOPLCPort::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "Port")
        return CheckSerialPort(value, m_variant.rs422Only);
    if (key == "Baudrate")
        return CheckBaudrate(m_variant.baudrates, value);
    if (key == "Station")
        return m_variant.anyStation ? kValid : CheckNumberRange(value, {0, 31}, kErrTooLarge);
    // The verdict comes from the variant alone; the field's value plays no part.
    if (key == "ThisNode")
        return m_variant.thisNodeCode;
    return kValid;
}

void TOPLCPort::SetDefaults(DBase& object)
{
    auto& port = static_cast<DPLCPort&>(object);
    // A controller port is never "None": it starts on RS422, the port the port selection gives
    // controller 1 by default.
    port.m_port.SetValue(kRS422);
    ControllerSerialDefaults driver;
    // Parity, stop bits and data bits follow the driver of controller 1. Its baud rate is not
    // taken over: this method leaves m_baudrate as the object already holds it.
    GetControllerSerialDefaults(1, driver);
    port.m_parity.SetValue(ParityOfLetter(driver.parity));
    port.m_stopBits.SetValue(driver.stopBits);
    port.m_dataBits.SetValue(driver.dataBits);
    // Without this switch the station and AJ71 fields keep what the object holds.
    if (m_variant.setsStation) {
        port.m_useAJ71.SetValue(false);
        port.m_station.SetValue(0);
    }
}

int TOPLCPort::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& port = static_cast<DPLCPort&>(object);
    const Step steps[] = {{&port.m_station}, {&port.m_baudrate}, {&port.m_port}, {&port.m_thisNode, true}};
    return ValidateSteps(steps, failing);
}

// Printer, transparent-mode and no-protocol port.

int TOPTNPort::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "Port")
        return CheckSerialPort(value, false);
    if (key == "Baudrate")
        return CheckBaudrate(m_variant.baudrates, value);
    // The station limits differ by kind: 0 to 32 here, 0 to 31 for a controller port, 1 to 9 on
    // the station network, where the error code differs too.
    if (key == "Station")
        return CheckNumberRange(value, {0, 32}, kErrTooLarge);
    return kValid;
}

void TOPTNPort::SetDefaults(DBase& object)
{
    auto& port = static_cast<DPTNPort&>(object);
    // Stands only on models without a controller port; the branch below replaces it.
    port.m_port.SetValue(kRS232);
    if (GetTerminal().HasAdapterKind(AdapterKind::PLCPort)) {
        // Beside a controller port the printer port takes the serial port the controller leaves
        // free, with the controller's line settings: the two never start on one port.
        DPLCPort controller;  // a new controller port with the controller's defaults
        // TOPLCPort::SetDefaults starts a controller on RS422 (3), which puts the printer port on
        // RS232 (2).
        port.m_port.SetValue(controller.m_port.GetValue() == kRS422 ? kRS232 : kRS422);
        port.CopyLineFrom(controller);
    } else {
        SetLine(port, 9600, 1, 1, 8);
    }
    if (m_variant.setsStation)
        port.m_station.SetValue(0);
}

int TOPTNPort::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& port = static_cast<DPTNPort&>(object);
    const Step steps[] = {{&port.m_station}, {&port.m_baudrate}, {&port.m_port}};
    return ValidateSteps(steps, failing);
}

// Station network port.

int TONetPort::StationToCode(std::uint32_t station)
{
    // Stations 2 to 9 become codes 1 to 8. Station 1 and any number out of range share code 0, so
    // 5 travels as 4 and returns as 5, while 12 would return as 1.
    return station >= 2 && station <= 9 ? int(station) - 1 : 0;
}

std::uint32_t TONetPort::CodeToStation(int code)
{
    // Code 0, negative codes and those above 8 all give station 1, which keeps the result within
    // the 1 to 9 that ValidateField accepts.
    return code >= 1 && code <= 8 ? std::uint32_t(code) + 1 : 1;
}

int TONetPort::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    const std::int64_t value = FieldValue(field);
    if (key == "Port")
        return CheckSerialPort(value, false);
    if (key == "Baudrate")
        return CheckBaudrate(m_variant.baudrates, value);
    if (key == "Station")
        return CheckNumberRange(value, {1, 9}, kErrNotValid);
    return kValid;
}

void TONetPort::SetDefaults(DBase& object)
{
    auto& port = static_cast<DNetPort&>(object);
    port.m_port.SetValue(kRS232);
    SetLine(port, m_variant.defaultBaudrate, 1, 1, 8);
    port.m_station.SetValue(1);
}

int TONetPort::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& port = static_cast<DNetPort&>(object);
    const Step steps[] = {{&port.m_station}, {&port.m_baudrate}, {&port.m_port}};
    // The port step has to stay last in the array, because a variant that does not use the port
    // drops it by taking just the first two steps.
    return ValidateSteps(std::span(steps).first(m_variant.portUsed ? 3 : 2), failing);
}

// Port configurations.

bool TOPortCfg::IsFieldUsed(const DDataField& field)
{
    return std::string_view(field.GetKeyName()) != "Connection" || m_variant.connectionUsed;
}

// Compares the displayed text exactly, so any other spelling is refused. RS-232C and RS-422 must
// match the port's type; RS-485 passes on both types under EitherPort and otherwise needs an RS422
// port plus the terminal's option.
int TOPortCfg::ValidateConnectionText(std::uint32_t portType, std::string_view text) const
{
    if (text == "RS-232C")
        return portType == kTypeRS232 ? kValid : kErrNotValid;
    if (text == "RS-422")
        return portType == kTypeRS422 ? kValid : kErrNotValid;
    if (text == "RS-485") {
        if (m_variant.rs485 == Rs485::EitherPort)
            return kValid;
        return portType == kTypeRS422 && GetTerminal().IsOption242(1) ? kValid : kErrNotValid;
    }
    return kErrNotValid;
}

int TOPortCfg::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Baudrate")
        return CheckBaudrate(m_variant.baudrates, FieldValue(field));
    if (key == "Connection") {
        // The rule depends on the type of the port configuration that owns the field, so a
        // Connection field of a class without that owner cannot be judged and is refused.
        const auto* connection = dynamic_cast<const DPortConfig::PortField<DEnumerated>*>(&field);
        return connection ? ValidateConnectionText(connection->GetOwner().GetType(), field.GetText()) : kErrNotValid;
    }
    return kValid;
}

void TOPortCfg::SetDefaults(DBase& object, int controller)
{
    auto& config = static_cast<DPortConfig&>(object);
    // For controller 0 no driver settings are fetched and the structure keeps its initial
    // contents, so parity is set to none explicitly and the bit counts below are tested before
    // use.
    ControllerSerialDefaults driver;
    if (controller != 0)
        GetControllerSerialDefaults(controller, driver);
    config.m_parity.SetValue(controller != 0 ? ParityOfLetter(driver.parity) : 1);
    // A count outside 1 to 2 stop bits or 7 to 8 data bits, such as 0, falls back to 1 and 8.
    config.m_stopBits.SetValue(driver.stopBits == 1 || driver.stopBits == 2 ? driver.stopBits : 1);
    config.m_dataBits.SetValue(driver.dataBits == 7 || driver.dataBits == 8 ? driver.dataBits : 8);
    // The driver's rate is only a proposal: 115200 ends as 38400 on a variant that stops there.
    config.m_baudrate.SetValue(StepDownBaudrate(driver.baudrate, m_variant.baudrates));
    config.m_connection.SetValue(config.GetType() == kTypeRS422 ? 2 : 1);
}

int TOPortCfg::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& config = static_cast<DPortConfig&>(object);
    failing = nullptr;
    int code = ValidateField(config.m_baudrate);
    if (code != kValid) {
        failing = &config.m_baudrate;
        return code;
    }
    // A connection the variant does not use is left unjudged, so a leftover value in it cannot
    // fail the object.
    if (!m_variant.connectionUsed)
        return kValid;
    code = ValidateField(config.m_connection);
    if (code != kValid)
        failing = &config.m_connection;
    return code;
}

void InstallPortAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kPortAdapters);
}

int TOPortCfg::WriteFields(TransferMessage& message, DPortConfig& config)
{
    // Nothing written still counts as success. ReadFields tests the same switch, so it never looks
    // for fields that this side left out.
    if (!m_variant.writesFields)
        return 1;
    // Connection values count from 1, record codes from 0: value 3 is written as 2, and ReadFields
    // turns 2 back into 3.
    const auto connection = std::int32_t(config.m_connection.GetValue()) - 1;
    // The chain runs in record order and ends at the first field that does not fit. Stop bits go
    // out as the plain count, not through GetStopBitsCode, so two stop bits are written as 2.
    return message.PutString(TOPortObject::BaudToText(config.m_baudrate.GetValue()))
           && message.PutShort(TOPortObject::GetParityCode(config.m_parity)) && message.PutShort(std::int32_t(config.m_stopBits.GetValue()))
           && message.PutShort(std::int32_t(config.m_dataBits.GetValue()))
           && (!config.m_connection.IsAvailable() || message.PutShort(connection));
}

int TOPortCfg::ReadFields(TransferMessage& message, DPortConfig& config)
{
    if (!m_variant.writesFields)
        return 1;
    std::uint32_t number = 0;
    // Each call takes one field from the message. An empty field leaves its setting unchanged but
    // still uses up its place.
    const auto next = [&] { return message.GetULong(number) != 0 && !message.WasFieldEmpty(); };
    if (next())
        config.m_baudrate.SetValue(TOPortObject::BaudFromValue(number));
    if (next())
        TOPortObject::SetParityFromCode(int(number), config.m_parity);
    // The plain count is stored as read, matching WriteFields; SetStopBitsFromCode would turn a 2
    // into one stop bit.
    if (next())
        config.m_stopBits.SetValue(number);
    if (next())
        config.m_dataBits.SetValue(number);
    // Availability is tested before next() is called, since that call would otherwise take a field
    // that WriteFields never put there. Code 0 and unknown codes give connection 1.
    if (config.m_connection.IsAvailable() && next())
        config.m_connection.SetValue(number == 1 ? 2 : number == 2 ? 3 : 1);
    return 1;
}
