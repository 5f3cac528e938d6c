/*
 * Records which port each terminal function uses and adjusts the choice to a controller's driver
 * or to the serial port that a controller occupies. SetFunctionPort assigns a port and, for a
 * controller on a serial port, also resets that port's configuration, which it reaches through the
 * setup. A selection without a setup still takes assignments but has no configuration to reset.
 * The configurations hold the line settings, and their type id tells the two serial ports apart.
 */
#include "model/setup/DPortSel.h"

#include "core/ProjectServices.h"
#include "drivers/DriverDll.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupExpansionPorts.h"

const RuntimeClass DPortSel::kRuntimeClass = {"DPortSel", 0, &DSetupObject::kRuntimeClass, &DPortSel::Create};
// Creation through the runtime class gives an RS-232 configuration, whereas CreateNew keeps the
// type of the object it is called on.
const RuntimeClass DPortConfig::kRuntimeClass = {"DPortConfig", 0, &DSetupObject::kRuntimeClass,
                                                 &DPortConfig::CreateRS232};

const EnumEntry DPortSel::kPorts[14] = {
    {1, "None", 0, 30201}, {2, "RS232", 0, 30199}, {3, "RS422", 0, 30200},
    {4, "VRC50J_RS232", 0, 0}, {5, "VRC50J_RS422", 0, 0}, {6, "VRC50J_Parallell", 0, 0},
    {7, "VRCPI_RS232", 0, 0}, {8, "VRCPI_RS422", 0, 0}, {9, "VRCPI_Parallell", 0, 30204},
    {10, "VRCGA", 0, 30206}, {11, "VRCPBDP", 0, 30205}, {12, "VRC_Ethernet_TP", 0, 30202},
    {13, "VRC_Ethernet_CX", 0, 30203}, {14, "VRC_CFET", 0, 30299},
};

const EnumEntry DPortConfig::kConnections[3] = {{1, "RS232", 0}, {2, "RS422", 0}, {3, "RS485", 0}};

bool DPortSel::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPortSel&>(object);
    if (index < 0 || index >= kRoleCount)
        return false;
    // The index is the place in m_roles and not the role number: index 8 is the modem field, whose
    // role is 7.
    ref.field = &o.m_roles[std::size_t(index)];
    return true;
}

FieldEnumerator DPortConfig::GetFieldEnumerator(int level) const
{
    return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
}

void DPortConfig::CopyFrom(const DBase& source)
{
    DSetupObject::CopyFrom(source);
    // The type is not among the fields and is copied separately. A configuration therefore takes
    // over the port type of its source, and IsAvailable then asks that port's adapter.
    if (auto* config = dynamic_cast<const DPortConfig*>(&source))
        m_type = config->m_type;
}

void DPortConfig::InitializeForPort(int)
{
    // The model's defaults are applied last so that they have the final word over the general
    // initial values. The result is the same for each controller number.
    DBase::Initialize();
    ApplyModelDefaults();
}

bool DPortConfig::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPortConfig&>(object);
    DDataField* const fields[] = {&o.m_baudrate, &o.m_parity, &o.m_stopBits, &o.m_dataBits, &o.m_connection};
    return ref.Select(fields, index);
}

DPortSel::PortField* DPortSel::GetFieldByRole(int role)
{
    // Role numbers do not follow the order of the array, so the field is found by its number and
    // not by its place.
    for (PortField& field : m_roles)
        if (field.GetRoleId() == role)
            return &field;
    return nullptr;
}

// The conflict passes between the roles (moving a role off a port that another one needs) come
// with the full port rules; an assignment here holds as it is made.
bool DPortSel::AssignPort(PortField* field, std::uint32_t port)
{
    if (field)
        field->SetPort(port);
    return true;
}

DPortConfig* DPortSel::PortConfig(std::uint32_t port) const
{
    // Callers must expect null, both for a selection that has no setup and for a port that is not
    // serial.
    if (!m_setup)
        return nullptr;
    if (port == kPortRS232)
        return &m_setup->GetRS232Config();
    if (port == kPortRS422)
        return &m_setup->GetRS422Config();
    return nullptr;
}

bool DPortSel::SetFunctionPort(int role, std::uint32_t port)
{
    PortField* field = GetFieldByRole(role);
    if (!field || !AssignPort(field, port))
        return false;
    // For a port that is not serial, or without a setup, there is no configuration; the assignment
    // then stands alone and the result is still true.
    if (role == kRoleController1 || role == kRoleController2)
        if (DPortConfig* config = PortConfig(port))
            config->InitializeForPort(role == kRoleController1 ? 1 : 2);
    return true;
}

namespace {

// The driver's interface codes and the ports they propose.
constexpr std::uint16_t kInterfaceRS232 = 1;
constexpr std::uint16_t kInterfaceRS422 = 2;
constexpr std::uint16_t kInterfacePort11 = 9;
constexpr std::uint16_t kInterfacePort10 = 10;
constexpr std::uint16_t kInterfaceEthernet = 11;
// Card types whose Ethernet port a controller takes before the built-in one.
constexpr std::uint32_t kCardEthernetTP = 9;
constexpr std::uint32_t kCardEthernetCX = 10;
constexpr std::uint32_t kPortEthernetTP = 12;
constexpr std::uint32_t kPortEthernetCX = 13;
constexpr std::uint32_t kPortCfet = 14;

} // namespace

bool DPortSel::AssignDriverDefaultPort(int controller)
{
    // The cast also gives null for a driver of another class, which is treated like a missing
    // driver.
    auto* driver = dynamic_cast<DriverDll*>(GetControllerDriver(unsigned(controller)));
    if (!driver)
        return false;
    DriverDll::SerialDefaults defaults;
    // A driver that supplies no defaults counts as code 0, which proposes no port.
    const std::uint16_t code = driver->GetDefaultSerialCommPar(defaults) ? defaults.interfaceCode : 0;
    std::uint32_t port = 0;
    switch (code) {
    case kInterfaceRS232: port = kPortRS232; break;
    case kInterfaceRS422: port = kPortRS422; break;
    case kInterfacePort11: port = 11; break;
    case kInterfacePort10: port = 10; break;
    case kInterfaceEthernet: {
        // Either card slot will do. Without a setup no card is found, and the choice below ends at
        // port 14.
        const auto holds = [this](std::uint32_t card) {
            if (!m_setup)
                return false;
            const DSetupExpansionPorts& cards = m_setup->GetExpansionPorts();
            return cards.m_card1Type.GetValue() == card || cards.m_card2Type.GetValue() == card;
        };
        // The TP card is asked for first, so port 12 wins over 13 when both cards are fitted.
        port = holds(kCardEthernetTP) ? kPortEthernetTP : holds(kCardEthernetCX) ? kPortEthernetCX : kPortCfet;
        break;
    }
    default: break;
    }
    PortField* field = GetFieldByRole(controller == 1 ? kRoleController1 : kRoleController2);
    // The second controller does not share a port with the first except over Ethernet.
    if (port != 0 && controller != 1 && code != kInterfaceEthernet &&
        GetFieldByRole(kRoleController1)->GetPort() == port)
        port = 0;
    // With no port to propose, the null field leaves the present assignment alone and the result
    // is still true. The port is set through AssignPort, so unlike SetFunctionPort this does not
    // reset a port configuration.
    return port != 0 ? AssignPort(field, port) : AssignPort(nullptr, 0);
}

void DPortSel::CheckPortConflict()
{
    const std::uint32_t first = GetFieldByRole(kRoleController1)->GetPort();
    const std::uint32_t second = GetFieldByRole(kRoleController2)->GetPort();
    const auto serial = [](std::uint32_t port) { return port == kPortRS232 || port == kPortRS422; };
    // Equal answers mean that both controllers or neither use a serial port, and then nothing is
    // moved.
    if (serial(first) == serial(second))
        return;
    const int controller = serial(first) ? 1 : 2;
    // Picks the serial port that the controller leaves free. With controller 1 on port 2 and
    // controller 2 on port 12, controller is 1 and other is 3.
    const std::uint32_t other = (serial(first) ? first : second) != kPortRS422 ? kPortRS422 : kPortRS232;
    SetFunctionPort(kRoleTranspMode, other);
    SetFunctionPort(kRoleHMITools, other);
    // The two roles just moved are not controller roles, so SetFunctionPort has left the
    // configuration alone and it is reset here.
    if (DPortConfig* config = PortConfig(other))
        config->InitializeForPort(controller);
}
