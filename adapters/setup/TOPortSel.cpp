/*
 * Decides which port each role may take and moves the assignments to and from the codes of a setup
 * record. The checks rest on the terminal's capability bits and on the cards known to the
 * selection; the object check builds on the single-role check and then compares the roles with
 * each other. Record fields are identified by position alone, so the write and read functions have
 * to visit the same roles in the same order and skip them under the same condition.
 */
#include "adapters/setup/TOPortSel.h"

#include "adapters/setup/SetupAdapterSupport.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DPortSel.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

namespace {

using PortField = DPortSel::PortField;

// CheckRolePort tests these bits: a real port needs both the exists and the serves bit, while the
// required bit matters just when None is chosen.
constexpr int kCapExists = 0x1, kCapRequired = 0x2, kCapServes = 0x100;
constexpr std::uint32_t kNone = 1;

// Field order: printer, no-protocol, tools, controller 1, transparent, network, TCP/IP 1, TCP/IP 2,
// modem, controller 2, keyboard network.
constexpr TOPortSel::Variant kPortSel{{2, 2, 2, 3, 2, 1, 1, 1, 1, 1, 1}};
constexpr TOPortSel::Variant kPortSelTarvik{{1, 1, 2, 3, 2, 1, 1, 1, 1, 1, 1}};
// TCP/IP 1 starts on port 12 here and on 14 in the next row, both within the range IsEthernet
// accepts; the plain TARVIK row leaves it on None.
constexpr TOPortSel::Variant kPortSelJ150ET{{1, 1, 2, 3, 2, 1, 12, 1, 1, 1, 1}};
constexpr TOPortSel::Variant kPortSelTarvik41{{1, 1, 2, 3, 2, 1, 14, 1, 1, 1, 1}};

const AdapterCreatorRow kPortSelAdapters[] = {
    {"TOPortSel", &CreateVariantAdapter<TOPortSel, kPortSel>},
    {"TOPortSel_TARVIK", &CreateVariantAdapter<TOPortSel, kPortSelTarvik>},
    {"TOPortSel_J150ET", &CreateVariantAdapter<TOPortSel, kPortSelJ150ET>},
    {"TOPortSel_TARVIK41", &CreateVariantAdapter<TOPortSel, kPortSelTarvik41>},
};

// The order of the role checks of the object check.
constexpr int kCheckedRoles[] = {
    DPortSel::kRolePrinter, DPortSel::kRoleNoProt,  DPortSel::kRoleHMITools, DPortSel::kRoleController1,
    DPortSel::kRoleController2, DPortSel::kRoleTranspMode, DPortSel::kRoleNet, DPortSel::kRoleTcpIp1,
    DPortSel::kRoleTcpIp2, DPortSel::kRoleModem, DPortSel::kRolePadlix,
};

bool IsEthernet(std::uint32_t port)
{
    return port >= 12 && port <= 14;
}

} // namespace

bool TOPortSel::IsRoleUsed(int role) const
{
    const Terminal& terminal = GetTerminal();
    // Port 0 is passed because no candidate port is at stake, only the role. The second test adds
    // transparent mode on models whose capabilities do not list it.
    return (terminal.GetPortCapabilities(role, 0) & kCapExists) != 0 ||
           (role == DPortSel::kRoleTranspMode && HasFirmware4Features(terminal));
}

bool TOPortSel::IsFieldUsed(const DDataField& field)
{
    // A field that is not a port field counts as unused here, whereas ValidateField passes it as
    // valid.
    const auto* port = dynamic_cast<const PortField*>(&field);
    return port && IsRoleUsed(port->GetRoleId());
}

// Narrows the candidate down in stages: 0 is refused, None is settled, then a real port must be
// served by the role, agree with a fixed assignment and exist on the terminal. RS-232 and RS-422
// need no more than that; another port must also come from a fitted card.
int TOPortSel::CheckRolePort(int role, const DDataField& field) const
{
    const Terminal& terminal = GetTerminal();
    const std::uint32_t p = std::uint32_t(FieldValue(field));
    const int caps = terminal.GetPortCapabilities(role, int(p));
    if (p == 0)
        return kErrNotValid;
    // None is settled before the serves bit is tested, so it passes even where that bit is not set
    // for it.
    if (p == kNone)
        return caps & kCapRequired ? kErrNotValid : kValid;
    if (!(caps & kCapExists) || !(caps & kCapServes))
        return kErrNotValid;
    // A nonzero default port acts as a fixed assignment: if it is 3, port 2 is refused. Zero
    // leaves the choice open.
    const int fixed = terminal.GetDefaultPort(role);
    if (fixed != 0 && std::uint32_t(fixed) != p)
        return kErrNotValid;
    if (!terminal.HasPort(int(p)))
        return kErrNotValid;
    if (p == DPortSel::kPortRS232 || p == DPortSel::kPortRS422)
        return kValid;
    // The cards are reached through the selection that owns the field, so without an owner a card
    // port is refused. Port 12, for example, passes only if one of the two slots by three
    // positions returns 12.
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

// Fields and defaults are paired by index, so a variant's array has to follow the order of
// m_roles, which may hold no more than the array's 11 entries.
void TOPortSel::SetDefaults(DBase& object)
{
    auto& selection = static_cast<DPortSel&>(object);
    for (std::size_t i = 0; i < selection.m_roles.size(); ++i)
        selection.m_roles[i].SetValue(m_variant.defaults[i]);
}

// The role checks stop at the first failure, but the two controller comparisons run regardless and
// overwrite code and failing when they find a clash. The TCP/IP comparison speaks up only while
// code is still kValid.
int TOPortSel::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& selection = static_cast<DPortSel&>(object);
    failing = nullptr;
    int code = kValid;
    // A role the model lacks keeps the model's default port, which is neither the user's to change
    // nor the model's to judge: only the roles the model has are checked and compared.
    for (int role : kCheckedRoles) {
        if (!IsRoleUsed(role))
            continue;
        PortField& field = *selection.GetFieldByRole(role);
        if (const int result = CheckRolePort(role, field); result != kValid && result != kValidNoMessage) {
            code = result;
            failing = &field;
            break;
        }
    }
    // A role the model lacks reads as 0, and the comparisons below rule out 0 first, so it can
    // never count as sharing.
    const auto portOf = [&](int role) { return IsRoleUsed(role) ? selection.GetRolePort(role) : 0; };
    // Each controller's port (when it has one) against the roles that may not share it; both
    // controllers may share an Ethernet port.
    const auto shares = [&](int controller, int other) {
        // A controller on None has nothing to share, so two controllers that are both on None
        // pass.
        const std::uint32_t port = portOf(controller);
        if (port == 0 || port == kNone)
            return false;
        for (int role : {DPortSel::kRolePrinter, DPortSel::kRoleNoProt, DPortSel::kRoleTranspMode,
                         DPortSel::kRoleHMITools})
            if (portOf(role) == port)
                return true;
        // With both controllers on port 12 this yields false, on port 3 true. The four roles
        // tested above clash with a controller even on an Ethernet port.
        return !IsEthernet(port) && portOf(other) == port;
    };
    if (shares(DPortSel::kRoleController1, DPortSel::kRoleController2)) {
        code = kErrSameAsOther;
        failing = selection.GetFieldByRole(DPortSel::kRoleController1);
    }
    // When the controllers share a serial port, both tests succeed and this later one decides, so
    // failing ends up on controller 2's field.
    if (shares(DPortSel::kRoleController2, DPortSel::kRoleController1)) {
        code = kErrSameAsOther;
        failing = selection.GetFieldByRole(DPortSel::kRoleController2);
    }
    const std::uint32_t tcpIp1 = portOf(DPortSel::kRoleTcpIp1);
    if (code == kValid && tcpIp1 != 0 && tcpIp1 != kNone && tcpIp1 == portOf(DPortSel::kRoleTcpIp2)) {
        code = kErrSameAsOther;
        failing = selection.GetFieldByRole(DPortSel::kRoleTcpIp2);
    }
    return code;
}

void InstallPortSelAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kPortSelAdapters);
}

namespace {

// The roles of the record's main block, before and after transparent mode.
constexpr int kLeadingRoles[] = {DPortSel::kRolePrinter, DPortSel::kRoleNoProt, DPortSel::kRoleHMITools,
                                 DPortSel::kRoleController1};
// Unlike the leading roles, these take part only where their field is available.
constexpr int kTrailingRoles[] = {DPortSel::kRoleTcpIp1, DPortSel::kRoleTcpIp2, DPortSel::kRoleModem};
// Transparent mode's codes for the ports of TCP/IP connections 1 and 2.
constexpr int kTranspOnTcpIp1 = 3, kTranspOnTcpIp2 = 4;

// Connection 1 is compared first and wins if both connections hold the same port. The test for
// None comes before the comparisons because transparent mode on None would otherwise match an idle
// connection and be written as 3.
int TranspModeCode(const DPortSel& selection)
{
    const PortField& transp = *selection.GetFieldByRole(DPortSel::kRoleTranspMode);
    const std::uint32_t port = transp.GetPort();
    if (port != 0 && port != kNone) {
        if (port == selection.GetRolePort(DPortSel::kRoleTcpIp1))
            return kTranspOnTcpIp1;
        if (port == selection.GetRolePort(DPortSel::kRoleTcpIp2))
            return kTranspOnTcpIp2;
    }
    return transp.GetTerminalCode();
}

// Reads one code; false for an empty field or one the record does not hold.
bool ReadCode(TransferMessage& message, int& code)
{
    std::int32_t number = 0;
    if (!message.GetLong(number) || message.WasFieldEmpty())
        return false;
    code = number;
    return true;
}

// The code is taken from the message before it is judged, so an unusable one still uses up its
// place and the next role reads its own field.
void ReadRolePort(TransferMessage& message, DPortSel& selection, int role)
{
    int code = 0;
    if (!ReadCode(message, code))
        return;
    if (const std::uint32_t port = TOPortSel::PortFromCode(selection, code))
        selection.GetFieldByRole(role)->SetValue(port);
}

} // namespace

std::uint32_t TOPortSel::PortFromCode(const DPortSel& selection, int code)
{
    switch (code) {
    case 0: return DPortSel::kPortNone;
    case 1: return DPortSel::kPortRS422;
    case 2: return DPortSel::kPortRS232;
    default: break;
    }
    // A card code packs slot and position: 35 is slot 2, position 3. Code 20 fails as position 4
    // of slot 1, and negative codes fail the lower bounds. Codes 3 and 4 give slot 0 and thus no
    // port, which is why ReadFields handles transparent mode's special codes before calling this.
    const int slot = code / 16, position = code % 16;
    if (slot < 1 || slot > 2 || position < 1 || position > 3)
        return 0;
    // A negative card port is raised to 0 first; converted to unsigned as it is, it would become a
    // huge port number that callers take for a real one.
    return std::uint32_t(std::max(selection.GetCardPort(slot, position), 0));
}

// Stops at the first code that does not fit; codes already put are not taken back here, so on 0
// the message may hold part of the block.
int TOPortSel::WriteFields(TransferMessage& message, DPortSel& selection)
{
    for (int role : kLeadingRoles)
        if (!message.PutShort(selection.GetFieldByRole(role)->GetTerminalCode()))
            return 0;
    if (!message.PutShort(TranspModeCode(selection)))
        return 0;
    for (int role : kTrailingRoles) {
        const PortField& field = *selection.GetFieldByRole(role);
        if (field.IsAvailable() && !message.PutShort(field.GetTerminalCode()))
            return 0;
    }
    return 1;
}

int TOPortSel::ReadFields(TransferMessage& message, DPortSel& selection)
{
    for (int role : kLeadingRoles)
        ReadRolePort(message, selection, role);
    int transpCode = 0;
    // The field has to be read at its place to keep the following ones aligned, though its code is
    // resolved only after the trailing roles.
    const bool transpRead = ReadCode(message, transpCode);
    for (int role : kTrailingRoles)
        if (selection.GetFieldByRole(role)->IsAvailable())
            ReadRolePort(message, selection, role);
    // Transparent mode's 3 and 4 name the connections' ports, which come after it.
    if (transpRead) {
        // If the code is 4 and connection 2 now holds port 13, transparent mode gets 13. A
        // connection whose field was empty contributes the port it held before.
        const std::uint32_t port = transpCode == kTranspOnTcpIp1 ? selection.GetRolePort(DPortSel::kRoleTcpIp1)
                                   : transpCode == kTranspOnTcpIp2 ? selection.GetRolePort(DPortSel::kRoleTcpIp2)
                                                                   : PortFromCode(selection, transpCode);
        if (port != 0)
            selection.GetFieldByRole(DPortSel::kRoleTranspMode)->SetValue(port);
    }
    return 1;
}


// WriteFields leaves controller 2 out, so a record that holds it needs this call too, with
// ReadPLC2Field at the matching place.
int TOPortSel::WritePLC2Field(TransferMessage& message, DPortSel& selection)
{
    return message.PutShort(selection.GetFieldByRole(DPortSel::kRoleController2)->GetTerminalCode()) ? 1 : 0;
}

int TOPortSel::WritePadlixField(TransferMessage& message, DPortSel& selection)
{
    const PortField& field = *selection.GetFieldByRole(DPortSel::kRolePadlix);
    // Writing nothing counts as success here, and ReadPadlixField skips under the same condition,
    // so both directions stay aligned.
    if (!field.IsAvailable())
        return 1;
    return message.PutShort(field.GetTerminalCode()) ? 1 : 0;
}

int TOPortSel::ReadPLC2Field(TransferMessage& message, DPortSel& selection)
{
    ReadRolePort(message, selection, DPortSel::kRoleController2);
    return 1;
}

int TOPortSel::ReadPadlixField(TransferMessage& message, DPortSel& selection)
{
    if (selection.GetFieldByRole(DPortSel::kRolePadlix)->IsAvailable())
        ReadRolePort(message, selection, DPortSel::kRolePadlix);
    return 1;
}
