/*
 * Decides which port each terminal function uses, keeps the choices from colliding, and holds the
 * serial settings of the RS-232 and RS-422 ports. AssignPort stores a port along with the roles
 * linked to it, then asks IsInConflict about the other roles and has ResolveConflict move them
 * until a pass moves nothing; if that does not happen, the old ports are put back. The current
 * terminal supplies capabilities and links, adapters validate the values, and the owning setup,
 * when there is one, supplies cards, port configurations and network services. Role fields point
 * back to their selection so that they can mark it modified and look up card ports.
 */
#include "model/DPortSel.h"

#include "core/BrandTexts.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/ProjectServices.h"
#include "core/StringTable.h"
#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupNetServices.h"
#include "model/TSetupRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/PortEnvironment.h"
#include "terminals/Terminal.h"

#include <algorithm>

const RuntimeClass DPortSel::kRuntimeClass = {"DPortSel", 0, &DSetupObject::kRuntimeClass, &DPortSel::Create};
// Creation through the runtime class gives the RS-232 type; CopyFrom then takes over the type of
// the source.
const RuntimeClass DPortConfig::kRuntimeClass = {"DPortConfig", 0, &DSetupObject::kRuntimeClass,
                                                 &DPortConfig::CreateRS232};

// The ports of cards 9, 11, 12, 13 and 14 are named by the build's brand texts (display id 0).
const EnumEntry DPortSel::kPorts[14] = {
    {1, "None", 11403, 30201}, {2, "RS232", 28113, 30199}, {3, "RS422", 28114, 30200},
    {4, "VRC50J_RS232", 28123, 0}, {5, "VRC50J_RS422", 28124, 0}, {6, "VRC50J_Parallell", 28125, 0},
    {7, "VRCPI_RS232", 28126, 0}, {8, "VRCPI_RS422", 28127, 0}, {9, "VRCPI_Parallell", 0, 30204},
    {10, "VRCGA", 28128, 30206}, {11, "VRCPBDP", 0, 30205}, {12, "VRC_Ethernet_TP", 0, 30202},
    {13, "VRC_Ethernet_CX", 0, 30203}, {14, "VRC_CFET", 0, 30299},
};

const EnumEntry DPortConfig::kConnections[3] = {{1, "RS232", 28113}, {2, "RS422", 28114}, {3, "RS485", 28115}};

namespace {

using PortField = DPortSel::PortField;

// The driver's interface codes and the ports they propose.
constexpr std::uint16_t kInterfaceRS232 = 1;
constexpr std::uint16_t kInterfaceRS422 = 2;
constexpr std::uint16_t kInterfacePort11 = 9;
constexpr std::uint16_t kInterfacePort10 = 10;
constexpr std::uint16_t kInterfaceEthernet = 11;
// Card types whose Ethernet port a controller takes before the memory card's.
constexpr std::uint32_t kCardEthernetTP = 9;
constexpr std::uint32_t kCardEthernetCX = 10;
// From here on the numbers are port values, not card types: 9 is a card type two lines up and the
// port VRCPI_Parallell here.
constexpr std::uint32_t kParallelPI = 9;
constexpr std::uint32_t kEthTP = 12;
constexpr std::uint32_t kEthCX = 13;
constexpr std::uint32_t kCfet = 14;
constexpr int kPassCount = 5;
constexpr int kLinkedMax = 10;

// Capability bits of a role on a port.
constexpr int kCapNeedsOwnPort = 0x4, kCapLinked = 0x8, kCapNoLinkOnParallel = 0x10;

// Port classes.
constexpr int kClassRS232 = 1, kClassRS422 = 2, kClassEthernet = 6;

// Relies on the three Ethernet ports being consecutive values, 12 to 14.
bool IsEthernet(std::uint32_t port)
{
    return port >= kEthTP && port <= kCfet;
}

bool IsController(int role)
{
    return role == DPortSel::kRoleController1 || role == DPortSel::kRoleController2;
}

bool IsTcpIp(int role)
{
    return role == DPortSel::kRoleTcpIp1 || role == DPortSel::kRoleTcpIp2;
}

// Takes in the serial ports of expansion cards too, since PortClassOf puts ports 4 and 7 in the
// RS-232 class and 5 and 8 in the RS-422 class.
bool IsSerialClass(int portClass)
{
    return portClass == kClassRS232 || portClass == kClassRS422;
}

// Without a terminal no bit is set, so no roles are linked and none demands a port of its own. The
// link rules ask with port 0, the own-port rule with the actual port.
int Caps(int role, std::uint32_t port)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetPortCapabilities(role, int(port)) : 0;
}

// The roles linked with a role (GetSharablePortFunctions), at most kLinkedMax.
int LinkedRoles(int role, std::array<int, kLinkedMax>& list)
{
    const Terminal* terminal = GetCurrentTerminal();
    // The count is taken from the low 16 bits of the result and capped at the array size, so
    // callers can search up to it without leaving the list.
    return terminal ? std::min(terminal->GetSharablePortFunctions(role, list) & 0xFFFF, kLinkedMax) : 0;
}

// Listing labels in the order of the listing, by role; ids 0 are product texts.
struct ListingLine
{
    int role;
    unsigned labelId;
    const char* suffix;
    int productText;
};
constexpr unsigned kListPortSel = 28116;
constexpr unsigned kLabelPort = 28104;
constexpr ListingLine kListing[] = {
    {DPortSel::kRolePrinter, 28117, "", 0},       {DPortSel::kRoleNoProt, 17199, "", 0},
    {DPortSel::kRoleHMITools, 0, "", 10},         {DPortSel::kRoleNet, 28118, "", 0},
    {DPortSel::kRoleController1, 652, " 1", 0},   {DPortSel::kRoleController2, 652, " 2", 0},
    {DPortSel::kRoleTranspMode, 28119, "", 0},    {DPortSel::kRoleTcpIp1, 28120, "", 0},
    {DPortSel::kRoleTcpIp2, 28121, "", 0},        {DPortSel::kRoleModem, 28122, "", 0},
    {DPortSel::kRolePadlix, 0, "", 23},
};

// The order in which terminal codes are turned back into ports.
constexpr int kCodeOrder[] = {1, 2, 3, 4, 11, 6, 9, 10, 5, 7, 8};

} // namespace

DPortSel::DPortSel()
{
    // The fields need their owner before they can reach card ports or report a change.
    for (PortField& field : m_roles)
        field.SetOwner(this);
    ApplyModelDefaults();
}

bool DPortSel::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPortSel&>(object);
    if (index < 0 || index >= kRoleCount)
        return false;
    ref.field = &o.m_roles[std::size_t(index)];
    return true;
}

// Storing the same port again is not an edit, so the modified mark stays as it was. Code that must
// not mark the selection calls SetValue directly.
void PortField::SetPort(std::uint32_t port)
{
    if (port == GetValue())
        return;
    SetValue(port);
    if (m_owner)
        m_owner->SetModified(true);
}

int DPortSel::PortClassOf(std::uint32_t port)
{
    switch (port) {
    case 2:
    case 4:
    case 7: return kClassRS232;
    case 3:
    case 5:
    case 8: return kClassRS422;
    case 6:
    case 9: return 3;
    case 10: return 4;
    case 11: return 5;
    case 12:
    case 13:
    case 14: return kClassEthernet;
    default: return 0;
    }
}

int DPortSel::GetCardPort(int slot, int n) const
{
    if (m_setup)
        return m_setup->GetExpansionPorts().GetCardPort(slot, n);
    PortEnvironment* environment = GetPortEnvironment();
    return environment ? environment->GetCardPort(slot, n) : 0;
}

int PortField::GetTerminalCode() const
{
    const std::uint32_t port = GetPort();
    switch (port) {
    case kPortNone: return 0;
    case kPortRS232: return 2;
    case kPortRS422: return 1;
    default: break;
    }
    // Port 0 is kept out of the search because GetCardPort returns 0 where there is no port, and
    // the two would match. The first match wins: a port found as the second one of slot 1 gives 16
    // * 1 + 2 = 18.
    if (port != 0 && m_owner)
        for (int slot = 1; slot <= 2; ++slot)
            for (int n = 1; n <= 3; ++n)
                if (m_owner->GetCardPort(slot, n) == int(port))
                    return 16 * slot + n;
    return -1;
}

// Stores the port with SetValue, without the modified mark that SetPort adds. Codes 4 and 5 mean
// "the same port as TCP/IP connection 1 or 2", so those two fields must already hold port values
// rather than codes.
std::uint32_t PortField::SetFromTerminalCode(int code)
{
    std::uint32_t port = 0;
    switch (code) {
    case 0: port = kPortNone; break;
    case 1: port = kPortRS422; break;
    case 2: port = kPortRS232; break;
    case 4: port = m_owner ? m_owner->GetRolePort(kRoleTcpIp1) : 0; break;
    case 5: port = m_owner ? m_owner->GetRolePort(kRoleTcpIp2) : 0; break;
    default:
        // The inverse of 16 * slot + n: 34 gives slot 2, port 2. Accepted are 17 to 19 and 33 to
        // 35; 20 and 32 lie within the outer bounds but fail the remainder test (4 and 0).
        if (m_owner && code >= 17 && code <= 35 && code % 16 >= 1 && code % 16 <= 3)
            port = std::uint32_t(m_owner->GetCardPort(code / 16, code % 16));
        break;
    }
    SetValue(port);
    return port;
}

std::string PortField::EntryText(const EnumEntry& entry) const
{
    switch (entry.value) {
    case 9: return GetBrandText(kBrandCardParallel);
    case 11: return GetBrandText(kBrandCardProfibus);
    case 12: return GetBrandText(kBrandCardEthernetTp);
    case 13: return GetBrandText(kBrandCardEthernetCx);
    case 14: return GetBrandText(kBrandCardMemoryEthernet);
    default: return SetupChoiceField::EntryText(entry);
    }
}

// Tests a copy, so the field itself keeps its port. The copy carries the role number along, which
// the adapter needs for its answer.
bool PortField::IsChoiceAvailable(std::uint32_t n) const
{
    PortField candidate(*this);
    candidate.SetValue(n);
    return DDataField::ValidateWithAdapter(kType, candidate);
}

// Searches by number because the fields are not stored in role order: role 9 is at index 6 and
// role 7 at index 8. GetRolePort dereferences the result unchecked, so it needs a role from 1 to
// 11.
PortField* DPortSel::GetFieldByRole(int role)
{
    for (PortField& field : m_roles)
        if (field.GetRoleId() == role)
            return &field;
    return nullptr;
}

const PortField* DPortSel::GetFieldByRole(int role) const
{
    return const_cast<DPortSel*>(this)->GetFieldByRole(role);
}

// Both roles must have the link capability, and b must appear in the list the terminal gives for
// a. The list of b is not consulted.
bool DPortSel::IsLinkedRole(int a, int b) const
{
    if (a == b)
        return true;
    if (!(Caps(a, 0) & kCapLinked) || !(Caps(b, 0) & kCapLinked))
        return false;
    std::array<int, kLinkedMax> list{};
    const int count = LinkedRoles(a, list);
    return std::find(list.begin(), list.begin() + count, b) != list.begin() + count;
}

// Stores the port and gives it to the available roles linked with this one. A role with the
// no-link-on-parallel bit moves alone when it goes to port 9.
void DPortSel::SetRolePort(PortField& field, std::uint32_t port)
{
    field.SetPort(port);
    const int role = field.GetRoleId();
    const int caps = Caps(role, 0);
    if (!(caps & kCapLinked) || ((caps & kCapNoLinkOnParallel) && port == kParallelPI))
        return;
    std::array<int, kLinkedMax> list{};
    const int count = LinkedRoles(role, list);
    for (PortField& other : m_roles) {
        if (&other == &field || !other.IsAvailable())
            continue;
        if (std::find(list.begin(), list.begin() + count, other.GetRoleId()) == list.begin() + count)
            continue;
        // A linked role with that bit that already sits on the parallel port stays there.
        if ((Caps(other.GetRoleId(), 0) & kCapNoLinkOnParallel) && other.GetPort() == kParallelPI)
            continue;
        // SetPort rather than SetRolePort: the links of the linked role are not followed further,
        // so two roles linked to each other cannot recurse.
        other.SetPort(port);
    }
}

// Compares the field with the other available roles in m_roles order; the first pair that meets a
// deciding rule gives the answer. The order of the tests therefore matters, with the specific
// pairings ahead of the general capability test.
bool DPortSel::IsInConflict(const PortField& field) const
{
    // A port that is not valid for the role counts as a conflict, which is how AssignPort also
    // moves roles off ports they may not use.
    if (!field.IsValid())
        return true;
    const std::uint32_t p = field.GetPort();
    // Having no port can be shared by several roles.
    if (p == 0 || p == kPortNone)
        return false;
    const int r = field.GetRoleId();
    const Terminal* terminal = GetCurrentTerminal();
    for (const PortField& other : m_roles) {
        if (&other == &field || !other.IsAvailable())
            continue;
        const int rh = other.GetRoleId();
        const std::uint32_t ph = other.GetPort();
        if (ph != p) {
            // Two TCP/IP connections also clash on different ports of the same kind: RS-232 and
            // RS-422 (ports 2 and 3) are both serial, and ports 12 and 13 are both Ethernet.
            if (IsTcpIp(r) && IsTcpIp(rh)) {
                const int c = PortClassOf(p), ch = PortClassOf(ph);
                if (c == ch || (IsSerialClass(c) && IsSerialClass(ch)))
                    return true;
            }
            continue;
        }
        // Tests the two roles in both orders, so the result does not depend on which of them is
        // being checked.
        const auto pair = [&](auto first, auto second) { return (first(r) && second(rh)) || (first(rh) && second(r)); };
        if (pair(IsController, IsTcpIp))
            return false;
        const auto isModem = [](int role) { return role == kRoleModem; };
        if (pair(isModem, IsController)) {
            // Without a driver for controller 1 nothing allows the two to share.
            PortEnvironment* environment = GetPortEnvironment();
            ControllerDriverQueries* driver = environment ? environment->GetControllerDriver(1) : nullptr;
            // A refusal by the driver does not settle the matter: the pair goes on to the own-port
            // test at the end.
            if (driver && driver->IsFunctionValidOnPort(kRoleModem, int(p)))
                return false;
        }
        // The list includes the TCP/IP roles themselves, so both connections on one port are a
        // conflict as well.
        const auto sharesNothing = [](int role) {
            return role == kRolePrinter || role == kRoleNoProt || role == kRoleHMITools || role == kRoleModem ||
                   role == kRolePadlix || IsTcpIp(role);
        };
        if (pair(IsTcpIp, sharesNothing))
            return true;
        if (IsEthernet(p) && IsController(r) && IsController(rh))
            return false;
        const auto isTransp = [](int role) { return role == kRoleTranspMode; };
        // Transparent mode may share a TCP/IP port if the terminal reports option 9; with no
        // current terminal this is a conflict.
        if (pair(isTransp, IsTcpIp))
            return !(terminal && terminal->IsOption9());
        // For pairs not decided above, it is enough that one of the two needs this port for
        // itself.
        if ((Caps(rh, p) & kCapNeedsOwnPort) || (Caps(r, p) & kCapNeedsOwnPort))
            return true;
    }
    return false;
}

// Tries the ports in ascending order, starting with None, so a role that may go without a port
// loses it before it takes another one. Each try goes through SetRolePort and moves the linked
// roles too.
bool DPortSel::ResolveConflict(PortField& field, std::uint32_t avoid)
{
    for (std::uint32_t port = kPortNone; port <= kLastPort; ++port) {
        SetRolePort(field, port);
        if (field.IsValid() && !IsInConflict(field))
            return true;
    }
    // No port is free of conflict, so the role takes the first valid one other than avoid, the
    // port just assigned by the caller. The collision left behind is for the next pass of
    // AssignPort, which can move the other role.
    for (std::uint32_t port = kPortRS232; port <= kLastPort; ++port) {
        if (avoid != 0 && port == avoid)
            continue;
        SetRolePort(field, port);
        if (field.IsValid())
            return false;
    }
    return false;
}

// The old ports are recorded before anything moves, because linked roles and collisions can change
// far more than the given field.
bool DPortSel::AssignPort(PortField* field, std::uint32_t port)
{
    std::array<std::uint32_t, kRoleCount> kept{};
    for (std::size_t i = 0; i < m_roles.size(); ++i)
        kept[i] = m_roles[i].GetPort();
    if (field)
        SetRolePort(*field, port);
    const std::uint32_t avoid = field ? field->GetPort() : 0;
    // A role the model lacks is neither shown nor saved: it keeps the model's default, which the
    // terminal's record carries and a project file read back gives again (no edit).
    std::optional<DPortSel> defaults;
    for (std::size_t i = 0; i < m_roles.size(); ++i)
        if (!m_roles[i].IsAvailable()) {
            if (!defaults)
                defaults.emplace();
            m_roles[i].SetValue(defaults->m_roles[i].GetPort());
        }
    bool changed = true;
    // A pass that moved something needs another one to confirm the result, since a move can cause
    // a new collision. Passes 1 to 4 may therefore move roles, but the fifth must find nothing to
    // do.
    for (int pass = 0; pass < kPassCount && changed; ++pass) {
        changed = false;
        for (PortField& other : m_roles) {
            if (!other.IsAvailable())
                continue;
            // The given field and the roles linked to it are left where they are; the others have
            // to give way.
            if (field && IsLinkedRole(field->GetRoleId(), other.GetRoleId()))
                continue;
            if (IsInConflict(other)) {
                ResolveConflict(other, avoid);
                changed = true;
            }
        }
    }
    if (changed)
        for (std::size_t i = 0; i < m_roles.size(); ++i)
            m_roles[i].SetPort(kept[i]);
    // Runs after a possible restore, so the service follows the ports that finally stand.
    if (field)
        UpdateTranspOverTcpService();
    return !changed;
}

DPortConfig* DPortSel::PortConfig(std::uint32_t port) const
{
    if (!m_setup)
        return nullptr;
    if (port == kPortRS232)
        return &m_setup->GetRS232Config();
    if (port == kPortRS422)
        return &m_setup->GetRS422Config();
    return nullptr;
}

// The configuration is reset only after the assignment succeeded, and this overwrites its earlier
// settings. A controller on an expansion port has no configuration here, as PortConfig knows ports
// 2 and 3 alone.
bool DPortSel::SetFunctionPort(int role, std::uint32_t port)
{
    PortField* field = GetFieldByRole(role);
    if (!field || !AssignPort(field, port))
        return false;
    if (IsController(role))
        if (DPortConfig* config = PortConfig(port))
            config->InitializeForPort(role == kRoleController1 ? 1 : 2);
    return true;
}

// Unlike SetFunctionPort, this leaves the configuration of the port alone. The result otherwise is
// that of AssignPort.
bool DPortSel::AssignDriverDefaultPort(int controller)
{
    if (!GetControllerDriver(unsigned(controller)))
        return false;
    ControllerSerialDefaults defaults;
    GetControllerSerialDefaults(controller, defaults);
    const std::uint16_t code = defaults.interfaceCode;
    std::uint32_t port = 0;
    switch (code) {
    case kInterfaceRS232: port = kPortRS232; break;
    case kInterfaceRS422: port = kPortRS422; break;
    case kInterfacePort11: port = 11; break;
    case kInterfacePort10: port = 10; break;
    case kInterfaceEthernet: {
        const auto holds = [this](std::uint32_t card) {
            if (!m_setup)
                return false;
            const DSetupExpansionPorts& cards = m_setup->GetExpansionPorts();
            return cards.m_card1Type.GetValue() == card || cards.m_card2Type.GetValue() == card;
        };
        // The TP card is preferred over the CX card. Without either, or without a setup to ask,
        // the choice falls to port 14.
        port = holds(kCardEthernetTP) ? kEthTP : holds(kCardEthernetCX) ? kEthCX : kCfet;
        break;
    }
    default: break;
    }
    PortField* field = GetFieldByRole(controller == 1 ? kRoleController1 : kRoleController2);
    // The second controller does not share a port with the first except over Ethernet.
    if (port != 0 && controller != 1 && code != kInterfaceEthernet && GetRolePort(kRoleController1) == port)
        port = 0;
    // With no usable proposal the controller is not given a port and only collisions are resolved.
    // An example is controller 2 with interface code 1 while controller 1 holds port 2: the
    // proposed port 2 is reset to 0.
    return port != 0 ? AssignPort(field, port) : AssignPort(nullptr, 0);
}

void DPortSel::PlaceTranspOppositeController()
{
    const std::uint32_t first = GetRolePort(kRoleController1);
    const std::uint32_t second = GetRolePort(kRoleController2);
    // Serial here means ports 2 and 3 only, not the serial ports of expansion cards that
    // IsSerialClass covers.
    const auto serial = [](std::uint32_t port) { return port == kPortRS232 || port == kPortRS422; };
    // With both controllers on these ports there is no opposite port left, and with neither there
    // is nothing to be opposite to.
    if (serial(first) == serial(second))
        return;
    const int controller = serial(first) ? 1 : 2;
    // With controller 1 on port 2 and controller 2 on port 12, the first is the serial one and the
    // other port is 3.
    const std::uint32_t other = (serial(first) ? first : second) != kPortRS422 ? kPortRS422 : kPortRS232;
    SetFunctionPort(kRoleTranspMode, other);
    SetFunctionPort(kRoleHMITools, other);
    // SetFunctionPort sets up a configuration for controller roles only, so for these two roles it
    // has to be done here.
    if (DPortConfig* config = PortConfig(other))
        config->InitializeForPort(controller);
}

void DPortSel::ApplyTcpIpConnDefaults(const DPortSel& previous)
{
    for (std::uint32_t port : {kPortRS232, kPortRS422}) {
        const auto uses = [port](const DPortSel& selection) {
            return selection.GetRolePort(kRoleTcpIp1) == port || selection.GetRolePort(kRoleTcpIp2) == port;
        };
        DPortConfig* config = PortConfig(port);
        // A port that a TCP/IP connection already used in the previous selection is skipped, so
        // its current settings survive.
        if (!config || !uses(*this) || uses(previous))
            continue;
        config->m_baudrate.SetValue(57600);
        config->m_dataBits.SetValue(8);
        config->m_parity.SetValue(1);
        config->m_stopBits.SetValue(1);
    }
}

bool DPortSel::IsTranspPortSharedWithTcpIp() const
{
    const std::uint32_t port = GetRolePort(kRoleTranspMode);
    // None is excluded because it is an ordinary value, 1: two roles without a port would
    // otherwise seem to share one.
    return port != kPortNone && (GetRolePort(kRoleTcpIp1) == port || GetRolePort(kRoleTcpIp2) == port);
}

bool DPortSel::IsTranspPortEthernet() const
{
    return IsEthernet(GetRolePort(kRoleTranspMode));
}

// AssignPort calls this when it is given a field. ConvertFromTerminalCodes and an AssignPort
// without a field do not, so the service keeps its state there.
void DPortSel::UpdateTranspOverTcpService()
{
    if (!m_setup)
        return;
    if (auto* service = dynamic_cast<DSetupNetService*>(
            m_setup->GetNetServices().FindService(kTypeNetServiceTransparentMode)))
        service->m_enabled.SetValue(IsTranspPortSharedWithTcpIp());
}

// Controller 1 is looked at first and wins if both are on the opposite port. With transparent mode
// on port 2 and controller 2 alone on port 3, the result is 2.
int DPortSel::GetControllerOppositeTranspPort() const
{
    const std::uint32_t transp = GetRolePort(kRoleTranspMode);
    if (transp != kPortRS232 && transp != kPortRS422)
        return 0;
    const std::uint32_t opposite = transp == kPortRS232 ? kPortRS422 : kPortRS232;
    if (GetRolePort(kRoleController1) == opposite)
        return 1;
    return GetRolePort(kRoleController2) == opposite ? 2 : 0;
}

void DPortSel::ConvertFromTerminalCodes()
{
    // Until converted, the fields hold terminal codes. Roles 9 and 10 must come before 5, 7 and 8,
    // whose codes 4 and 5 copy the ports of those two. If role 9 holds code 1 and role 5 code 4,
    // role 9 becomes port 3 and role 5 then reads 3; the other way round it would read the raw 1,
    // which is the value of None. Converting twice would misread ports as codes.
    for (int role : kCodeOrder) {
        PortField* field = GetFieldByRole(role);
        field->SetFromTerminalCode(int(field->GetPort()));
    }
}

std::vector<DPortSel::PortMenuItem> DPortSel::GetPortMenuItems(int role) const
{
    std::vector<PortMenuItem> items;
    const PortField* field = GetFieldByRole(role);
    if (!field)
        return items;
    // Where the connection type of the RS-232 configuration is a setting of its own, the two
    // built-in ports are listed by number instead of by interface name.
    const bool numbered = m_setup && m_setup->GetRS232Config().m_connection.IsAvailable();
    const Terminal* terminal = GetCurrentTerminal();
    for (const EnumEntry& entry : kPorts) {
        if (!field->IsChoiceAvailable(entry.value))
            continue;
        // The text is taken from a copy set to the offered port, so the brand texts for cards
        // apply and the role keeps its port.
        PortField choice(*field);
        choice.SetValue(entry.value);
        std::string text = choice.GetText();
        if (numbered && (entry.value == kPortRS232 || entry.value == kPortRS422))
            text = LoadResString(kLabelPort) + (entry.value == kPortRS232 ? "1" : "2");
        else if (terminal && entry.value == kCfet)
            text = terminal->GetExpansionNodeText(4);
        else if (terminal && entry.value == kEthTP)
            text = terminal->GetExpansionNodeText(3);
        items.push_back({std::move(text), entry.extra, entry.value == field->GetPort()});
    }
    return items;
}

bool DPortSel::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    if (!PrintListingHeading(context, kListPortSel))
        return false;
    const Terminal* terminal = GetCurrentTerminal();
    for (const ListingLine& line : kListing) {
        // Dereferenced without a check, so each role in kListing must have a field in m_roles.
        const PortField& field = *GetFieldByRole(line.role);
        if (!field.IsAvailable())
            continue;
        std::string label = line.labelId != 0 ? LoadResString(line.labelId) + line.suffix
                                              : GetProductText(terminal ? terminal->GetBrand() : TerminalBrand::Tarvik,
                                                               line.productText);
        if (!context.PrintField(label, field))
            return false;
    }
    return true;
}

// Port configurations.

FieldEnumerator DPortConfig::GetFieldEnumerator(int level) const
{
    // Level 0 is this class's own fields; higher levels are passed to the base class, counted from
    // 0 again.
    return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
}

// The type is not among the enumerated fields and has to be copied separately. A source of another
// class leaves it unchanged.
void DPortConfig::CopyFrom(const DBase& source)
{
    DSetupObject::CopyFrom(source);
    if (auto* config = dynamic_cast<const DPortConfig*>(&source))
        m_type = config->m_type;
}

// Equal settings are not enough: an RS-232 and an RS-422 configuration differ by their type.
bool DPortConfig::IsEquivalent(const DBase& other) const
{
    auto* config = dynamic_cast<const DPortConfig*>(&other);
    return DSetupObject::IsEquivalent(other) && config && config->m_type == m_type;
}

void DPortConfig::InitializeForPort(int controller)
{
    // The call names DBase because this class's own Initialize calls InitializeForPort, and an
    // unqualified call would recurse without end. The adapter's defaults for the controller come
    // afterwards, on top of the base state.
    DBase::Initialize();
    if (auto* adapter = dynamic_cast<TPortConfigRules*>(GetSetupAdapter()))
        adapter->SetDefaults(*this, controller);
}

bool DPortConfig::IsSupportedByTerminal() const
{
    const Terminal* terminal = GetCurrentTerminal();
    // Any type other than RS-422 is looked up as RS-232.
    return terminal && terminal->HasAdapterKind(m_type == kTypeRS422 ? AdapterKind::PortCfgRS422
                                                                      : AdapterKind::PortCfgRS232);
}

std::string DPortConfig::GetSummaryText() const
{
    return " (" + m_baudrate.GetText() + ", " + m_parity.GetText() + ", " + m_dataBits.GetText() + ", " +
           m_stopBits.GetText() + ")";
}

bool DPortConfig::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kListRS232 = 28110, kListRS422 = 28111, kLabelBaudrate = 28105, kLabelDataBits = 28106,
                       kLabelStopBits = 28107, kLabelParity = 28108, kLabelConnection = 28112;
    // The chain stops at the first part that fails to print, and its false is passed to the
    // caller.
    return PrintListingHeading(context, m_type == kTypeRS422 ? kListRS422 : kListRS232) &&
           context.PrintFieldById(kLabelBaudrate, m_baudrate) && context.PrintFieldById(kLabelDataBits, m_dataBits) &&
           context.PrintFieldById(kLabelStopBits, m_stopBits) && context.PrintFieldById(kLabelParity, m_parity) &&
           context.PrintFieldById(kLabelConnection, m_connection);
}

bool DPortConfig::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DPortConfig&>(object);
    DDataField* const fields[] = {&o.m_baudrate, &o.m_parity, &o.m_stopBits, &o.m_dataBits, &o.m_connection};
    return ref.Select(fields, index);
}

// Checks a copy against the adapter for the owner's type, so the same connection can be accepted
// for one port and refused for the other.
bool DPortConfig::ConnectionField::IsChoiceAvailable(std::uint32_t n) const
{
    ConnectionField candidate(*this);
    candidate.SetValue(n);
    return DDataField::ValidateWithAdapter(GetOwner().GetType(), candidate);
}

bool DPortConfig::BaudrateField::IsInRange(std::uint32_t n) const
{
    BaudrateField candidate(*this);
    candidate.SetValue(n);
    return DDataField::ValidateWithAdapter(GetOwner().GetType(), candidate);
}

namespace {

constexpr std::uint32_t kConfigRates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};

} // namespace

int DPortConfig::BaudrateField::GetChoiceCount() const
{
    return int(std::size(kConfigRates));
}

// An index outside the table gives no value, while a refused rate gives an empty text and keeps
// its place, so indexes match kConfigRates whatever the adapter accepts. Index 7 gives "57600" or,
// if refused, an empty text; index 8 gives no value.
std::optional<std::string> DPortConfig::BaudrateField::GetChoiceText(int index) const
{
    if (index < 0 || index >= GetChoiceCount())
        return std::nullopt;
    const std::uint32_t rate = kConfigRates[index];
    return IsInRange(rate) ? std::to_string(rate) : std::string();
}
