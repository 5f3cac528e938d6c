/*
 * Gives the terminal's serial ports their line settings: default values, the lists of fields, the
 * copy from one port to another and the printed listing. The base class owns the five settings
 * that all ports share, and each concrete port lists only the fields it adds. Initialize writes
 * fixed values first and then lets the model defaults have the last word.
 * GetControllerSerialDefaults stands apart: it only asks a controller's driver for a proposal and
 * changes no port.
 */
#include "model/DCommPort.h"

#include "core/PrintContext.h"
#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

// DCommPort has no create function because its constructor is protected; only the three concrete
// ports can be made through their class records. Each of those names DCommPort as its base.
const RuntimeClass DCommPort::kRuntimeClass = {"DCommPort", 0, &DSetupObject::kRuntimeClass, nullptr};
const RuntimeClass DPLCPort::kRuntimeClass = {"DPLCPort", 0, &DCommPort::kRuntimeClass, &DPLCPort::Create};
const RuntimeClass DPTNPort::kRuntimeClass = {"DPTNPort", 0, &DCommPort::kRuntimeClass, &DPTNPort::Create};
const RuntimeClass DNetPort::kRuntimeClass = {"DNetPort", 0, &DCommPort::kRuntimeClass, &DNetPort::Create};

const EnumEntry DCommPort::kPorts[3] = {{1, "None", 11403}, {2, "RS232", 28113}, {3, "RS422", 28114}};
// The station names are the same in every language: the keyword is the display text.
const EnumEntry DNetPort::kStations[9] = {
    {1, "None", 0}, {2, "Master", 0}, {3, "Slave1", 0}, {4, "Slave2", 0}, {5, "Slave3", 0},
    {6, "Slave4", 0}, {7, "Slave5", 0}, {8, "Slave6", 0}, {9, "Slave7", 0},
};

// Level 0 is this class's own list; a higher level goes to the base with one taken off, so level 1
// here is level 0 of DSetupObject.
FieldEnumerator DCommPort::GetFieldEnumerator(int level) const
{
    return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
}

bool DCommPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    // The cast is unchecked, so object must really be a DCommPort.
    auto& o = static_cast<DCommPort&>(object);
    // A field's place in this array is the index it is asked for by: 0 is the port, 1 the baud
    // rate. Reordering the array renumbers the fields.
    DDataField* const fields[] = {&o.m_port, &o.m_baudrate, &o.m_parity, &o.m_stopBits, &o.m_dataBits};
    return ref.Select(fields, index);
}

bool DPLCPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPLCPort&>(object);
    DDataField* const fields[] = {&o.m_useAJ71, &o.m_station, &o.m_thisNode};
    return ref.Select(fields, index);
}

bool DPTNPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPTNPort&>(object);
    DDataField* const fields[] = {&o.m_station};
    return ref.Select(fields, index);
}

bool DNetPort::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DNetPort&>(object);
    DDataField* const fields[] = {&o.m_station};
    return ref.Select(fields, index);
}

namespace {

// Listing labels.
constexpr unsigned kListPLCPort = 28100, kListPTNPort = 28101, kListNetPort = 28102, kLabelUseAJ71 = 28103,
                   kLabelPort = 28104, kLabelBaudrate = 28105, kLabelDataBits = 28106, kLabelStopBits = 28107,
                   kLabelParity = 28108, kLabelStation = 28109;

} // namespace

bool GetControllerSerialDefaults(int controller, ControllerSerialDefaults& defaults)
{
    // Reset before anything can fail, so that a false return leaves 9600 baud, 8 data bits, 1 stop
    // bit, parity 'N' and interface code 0 and not the caller's old values.
    defaults = {};
    // The cast gives null both for a missing driver and for one that is no DriverDll, so the
    // single test below covers both.
    auto* driver = dynamic_cast<DriverDll*>(GetControllerDriver(unsigned(controller)));
    // The driver fills a separate structure, so a refused proposal cannot leave defaults half
    // changed.
    DriverDll::SerialDefaults proposal;
    if (!driver || !driver->GetDefaultSerialCommPar(proposal))
        return false;
    defaults.interfaceCode = proposal.interfaceCode;
    defaults.baudrate = proposal.baudrate;
    defaults.dataBits = proposal.dataBits;
    defaults.stopBits = proposal.stopBits;
    defaults.parity = proposal.parity;
    return true;
}

void DCommPort::Initialize()
{
    DBase::Initialize();
    // 1 is "None" in kPorts.
    m_port.SetValue(1);
    m_baudrate.SetValue(9600);
    m_parity.SetValue(1);
    m_stopBits.SetValue(1);
    m_dataBits.SetValue(8);
    // Has to come last: the fixed values above would otherwise overwrite what it sets.
    ApplyModelDefaults();
}

namespace {

constexpr std::uint32_t kOfferedRates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

} // namespace

int DCommPort::BaudrateField::GetChoiceCount() const
{
    return int(std::size(kOfferedRates));
}

std::optional<std::string> DCommPort::BaudrateField::GetChoiceText(int index) const
{
    // Tested before the array is read. An index outside it, such as -1 or 9, gives no value at
    // all, while a refused rate gives an empty text, so the rates after it keep their index. Index
    // 4 gives "9600" when the field accepts that rate.
    if (index < 0 || index >= GetChoiceCount())
        return std::nullopt;
    const std::uint32_t rate = kOfferedRates[index];
    return IsInRange(rate) ? std::to_string(rate) : std::string();
}

void DPLCPort::SetDefaultsKeepingModule()
{
    // Read before Initialize and written back after it, so the choice survives whatever the reset
    // does to the field.
    const bool module = m_useAJ71.GetValue();
    Initialize();
    m_useAJ71.SetValue(module);
}

void DCommPort::CopyLineFrom(const DCommPort& other)
{
    // m_port is left alone: the line settings are taken over, but not the choice of physical port.
    m_baudrate.SetValue(other.m_baudrate.GetValue());
    m_parity.SetValue(other.m_parity.GetValue());
    m_stopBits.SetValue(other.m_stopBits.GetValue());
    m_dataBits.SetValue(other.m_dataBits.GetValue());
}

bool DPLCPort::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // The chain stops at the first line that cannot be printed and returns false. An unavailable
    // m_useAJ71 makes its own term true, so that line is left out and the listing goes on.
    return PrintListingHeading(context, kListPLCPort) &&
           (!m_useAJ71.IsAvailable() || PrintYesNoLineId(context, kLabelUseAJ71, m_useAJ71.GetValue())) &&
           context.PrintFieldById(kLabelPort, m_port) && context.PrintFieldById(kLabelBaudrate, m_baudrate) &&
           context.PrintFieldById(kLabelDataBits, m_dataBits) && context.PrintFieldById(kLabelStopBits, m_stopBits) &&
           context.PrintFieldById(kLabelParity, m_parity) && context.PrintFieldById(kLabelStation, m_station);
}

bool DPTNPort::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    return PrintListingHeading(context, kListPTNPort) && context.PrintFieldById(kLabelPort, m_port) &&
           context.PrintFieldById(kLabelBaudrate, m_baudrate) && context.PrintFieldById(kLabelDataBits, m_dataBits) &&
           context.PrintFieldById(kLabelStopBits, m_stopBits) && context.PrintFieldById(kLabelParity, m_parity) &&
           context.PrintFieldById(kLabelStation, m_station);
}

bool DNetPort::IsSupportedByTerminal() const
{
    // Without a current terminal the port counts as not supported.
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasAdapterKind(AdapterKind::NetPort) && !terminal->IsLaterGeneration();
}

bool DNetPort::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    return PrintListingHeading(context, kListNetPort) && context.PrintFieldById(kLabelBaudrate, m_baudrate) &&
           context.PrintFieldById(kLabelDataBits, m_dataBits) && context.PrintFieldById(kLabelStopBits, m_stopBits) &&
           context.PrintFieldById(kLabelParity, m_parity) && context.PrintFieldById(kLabelStation, m_station);
}
