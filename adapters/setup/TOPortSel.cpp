#include "adapters/setup/TOPortSel.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/Validation.h"
#include "model/setup/DPortSel.h"
#include "terminals/Terminal.h"

namespace {

using PortField = DPortSel::PortField;

constexpr int kCapExists = 0x1, kCapRequired = 0x2, kCapServes = 0x100;
constexpr std::uint32_t kNone = 1;

// Field order: printer, no-protocol, tools, controller 1, transparent, network, TCP/IP 1, TCP/IP 2,
// modem, controller 2, keyboard network.
constexpr TOPortSel::Variant kPortSel{{2, 2, 2, 3, 2, 1, 1, 1, 1, 1, 1}};
constexpr TOPortSel::Variant kPortSelTarvik{{1, 1, 2, 3, 2, 1, 1, 1, 1, 1, 1}};
constexpr TOPortSel::Variant kPortSelJ150ET{{1, 1, 2, 3, 2, 1, 12, 1, 1, 1, 1}};
constexpr TOPortSel::Variant kPortSelTarvik41{{1, 1, 2, 3, 2, 1, 14, 1, 1, 1, 1}};

const AdapterCreatorRow kPortSelAdapters[] = {
    {"TOPortSel", &CreateVariant<TOPortSel, kPortSel>},
    {"TOPortSel_TARVIK", &CreateVariant<TOPortSel, kPortSelTarvik>},
    {"TOPortSel_J150ET", &CreateVariant<TOPortSel, kPortSelJ150ET>},
    {"TOPortSel_TARVIK41", &CreateVariant<TOPortSel, kPortSelTarvik41>},
};

// The role checks of the object check: role and whether it is checked only where the model has it.
struct RoleStep
{
    int role;
    bool onlyWhenUsed;
};
constexpr RoleStep kRoleSteps[] = {
    {DPortSel::kRolePrinter, false},   {DPortSel::kRoleNoProt, false},     {DPortSel::kRoleHMITools, true},
    {DPortSel::kRoleController1, false}, {DPortSel::kRoleController2, true}, {DPortSel::kRoleTranspMode, false},
    {DPortSel::kRoleNet, true},        {DPortSel::kRoleTcpIp1, true},      {DPortSel::kRoleTcpIp2, true},
    {DPortSel::kRoleModem, true},      {DPortSel::kRolePadlix, true},
};

bool IsEthernet(std::uint32_t port)
{
    return port >= 12 && port <= 14;
}

} // namespace

bool TOPortSel::IsRoleUsed(int role) const
{
    const Terminal& terminal = GetTerminal();
    return (terminal.GetPortCapabilities(role, 0) & kCapExists) != 0 ||
           (role == DPortSel::kRoleTranspMode && HasFirmware4Features(terminal));
}

bool TOPortSel::IsFieldUsed(const DDataField& field)
{
    const auto* port = dynamic_cast<const PortField*>(&field);
    return port && IsRoleUsed(port->GetRoleId());
}

int TOPortSel::CheckRolePort(int role, const DDataField& field) const
{
    const Terminal& terminal = GetTerminal();
    const std::uint32_t p = std::uint32_t(FieldValue(field));
    const int caps = terminal.GetPortCapabilities(role, int(p));
    if (p == 0)
        return kErrNotValid;
    if (p == kNone)
        return caps & kCapRequired ? kErrNotValid : kValid;
    if (!(caps & kCapExists) || !(caps & kCapServes))
        return kErrNotValid;
    const int fixed = terminal.GetDefaultPort(role);
    if (fixed != 0 && std::uint32_t(fixed) != p)
        return kErrNotValid;
    if (!terminal.HasPort(int(p)))
        return kErrNotValid;
    if (p == DPortSel::kPortRS232 || p == DPortSel::kPortRS422)
        return kValid;
    const auto* port = dynamic_cast<const PortField*>(&field);
    const DPortSel* owner = port ? port->GetOwner() : nullptr;
    if (owner)
        for (int slot = 1; slot <= 2; ++slot)
            for (int n = 1; n <= 3; ++n)
                if (owner->GetCardPort(slot, n) == int(p))
                    return kValid;
    return kErrNotValid;
}

int TOPortSel::ValidateField(DDataField& field)
{
    const auto* port = dynamic_cast<const PortField*>(&field);
    return port ? CheckRolePort(port->GetRoleId(), field) : kValid;
}

void TOPortSel::SetDefaults(DBase& object)
{
    auto& selection = static_cast<DPortSel&>(object);
    for (std::size_t i = 0; i < selection.m_roles.size(); ++i)
        selection.m_roles[i].SetValue(m_variant.defaults[i]);
}

int TOPortSel::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& selection = static_cast<DPortSel&>(object);
    failing = nullptr;
    int code = kValid;
    for (const RoleStep& step : kRoleSteps) {
        if (step.onlyWhenUsed && !IsRoleUsed(step.role))
            continue;
        PortField& field = *selection.GetFieldByRole(step.role);
        if (const int result = CheckRolePort(step.role, field); result != kValid && result != kValidNoMessage) {
            code = result;
            failing = &field;
            break;
        }
    }
    // Each controller's port (when it has one) against the roles that may not share it; both
    // controllers may share an Ethernet port.
    const auto shares = [&](int controller, int other) {
        const std::uint32_t port = selection.GetRolePort(controller);
        if (port == kNone)
            return false;
        for (int role : {DPortSel::kRolePrinter, DPortSel::kRoleNoProt, DPortSel::kRoleTranspMode,
                         DPortSel::kRoleHMITools})
            if (selection.GetRolePort(role) == port)
                return true;
        return !IsEthernet(port) && selection.GetRolePort(other) == port;
    };
    if (shares(DPortSel::kRoleController1, DPortSel::kRoleController2)) {
        code = kErrSameAsOther;
        failing = selection.GetFieldByRole(DPortSel::kRoleController1);
    }
    if (shares(DPortSel::kRoleController2, DPortSel::kRoleController1)) {
        code = kErrSameAsOther;
        failing = selection.GetFieldByRole(DPortSel::kRoleController2);
    }
    const std::uint32_t tcpIp1 = selection.GetRolePort(DPortSel::kRoleTcpIp1);
    if (code == kValid && tcpIp1 != kNone && tcpIp1 == selection.GetRolePort(DPortSel::kRoleTcpIp2)) {
        code = kErrSameAsOther;
        failing = selection.GetFieldByRole(DPortSel::kRoleTcpIp2);
    }
    return code;
}

void InstallPortSelAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kPortSelAdapters);
}
