/*
 * Supplies the network setup adapters with their creator rows, default values and checks. Each row
 * pairs an adapter name with a creator that builds one of three classes around a constant variant,
 * which says what a model offers. Checking runs from the object down to its fields: ValidateObject
 * picks the fields that matter, sends them through ValidateField, stops at the first failure and
 * hands back that field with its code. Rules that reach beyond the object look into the project's
 * setup; without one, the own-address rule is skipped and the transparent-mode rule fails.
 */
#include "adapters/setup/TOSetupNet.h"

#include "core/FieldChecks.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <string_view>

namespace {

// Loaded just before kComposedMessage is returned, so the pending text belongs to that return.
constexpr unsigned kTextDuplicateServer = 28149;
constexpr unsigned kTextTranspNeedsTcpIp = 28150;
constexpr std::size_t kLoginTextMax = 40;
// Counts the characters of all rows together, without the breaks JoinScript puts between them. Six
// rows of 31 give 186 and pass; seven give 217 and fail although no single row is too long.
constexpr std::size_t kScriptMax = 200;
constexpr std::size_t kScriptRowMax = 31;

constexpr std::uint32_t kServicesBase[] = {119, 121, 122, 123};
constexpr std::uint32_t kServicesJ150ET[] = {119, 121, 122, 123, 124};
constexpr std::uint32_t kServicesJ900_500[] = {119, 121, 122, 123, 124, 125, 127, 129};
// An adapter keeps a reference to its variant, and the variant's span points at the arrays above,
// so both need static storage. A temporary here would leave the adapter with a dangling reference.
constexpr TOSetupNetService::Variant kService{kServicesBase, 20};
constexpr TOSetupNetService::Variant kServiceJ150ET{kServicesJ150ET, 3};
constexpr TOSetupNetService::Variant kServiceJ900_500{kServicesJ900_500, 20};
constexpr TOSetupNetConnection::Variant kConnection{false};
constexpr TOSetupNetConnection::Variant kConnectionJ900_500{true};
constexpr TOSetupNetAccount::Variant kAccount{2};
constexpr TOSetupNetAccount::Variant kAccountJ900_500{4};

const AdapterCreatorRow kNetworkAdapters[] = {
    {"TOSetupNetService", &CreateVariantAdapter<TOSetupNetService, kService>},
    {"TOSetupNetService_J150ET", &CreateVariantAdapter<TOSetupNetService, kServiceJ150ET>},
    {"TOSetupNetService_J900_500", &CreateVariantAdapter<TOSetupNetService, kServiceJ900_500>},
    {"TOSetupNetConnection", &CreateVariantAdapter<TOSetupNetConnection, kConnection>},
    {"TOSetupNetConnection_J900_500", &CreateVariantAdapter<TOSetupNetConnection, kConnectionJ900_500>},
    {"TOSetupNetAccount", &CreateVariantAdapter<TOSetupNetAccount, kAccount>},
    {"TOSetupNetAccount_J900_500", &CreateVariantAdapter<TOSetupNetAccount, kAccountJ900_500>},
};

// 0 for 1..max, 1003 for 0, 1004 above max.
int CheckOneTo(std::int64_t value, std::int64_t max)
{
    // Both ends are inclusive: with a max of 16, 1 and 16 pass, 0 is too small and 17 too large.
    return CheckNumberRange(value, {1, max}, kErrTooSmall, kErrTooLarge);
}

// Connections and accounts both ask here, so their limits change together.
std::size_t MaxTextLength(const Terminal& terminal)
{
    return terminal.HasAdapterKind(AdapterKind::SetupMultiLanguage) ? 50 : 20;
}

// Counts bytes. A text of exactly max passes, so with 40 a text of 41 is the first to fail.
int CheckLength(const DDataField& field, std::size_t max)
{
    return field.GetText().size() > max ? kErrStringTooLong : kValid;
}

// An empty text passes, since all_of holds for an empty range; a blank has to be caught
// separately.
bool HasOnlyPlainCharacters(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        // The cast gives bytes above 127 the same value whether or not char is signed: 0xE9 is
        // read as 233 and rejected.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 32 && byte <= 127;
    });
}

// The QLNP client's own-address and duplicate rules over the entries in use.
int CheckServerEntries(DSetupNetServiceQLNPClient& client, DDataField*& failing)
{
    // Without a project setup the own-address rule is skipped, while the duplicate rule below
    // still runs.
    const DSetup* setup = GetProjectSetup();
    for (int n = 1; n <= 16; ++n) {
        if (!client.IsServerUsed(n))
            continue;
        DFTCPIPAddress& entry = *client.GetServer(n);
        if (setup) {
            const DPortSel& ports = setup->GetPortSel();
            const int roles[] = {DPortSel::kRoleTcpIp1, DPortSel::kRoleTcpIp2};
            // Connections 1 and 2 pair with the roles at index 0 and 1. A connection whose role
            // has no port is ignored, so its address may stand in a server entry.
            for (std::uint32_t number : {1u, 2u}) {
                const DSetupNetConn* connection = setup->GetNetConnections().FindConnection(number);
                if (connection && ports.GetRolePort(roles[number - 1]) != DPortSel::kPortNone &&
                    connection->m_terminalAddress.GetText() == entry.GetText()) {
                    failing = &entry;
                    return kErrQlnpOwnAddress;
                }
            }
        }
        // Looks back at earlier entries alone, so the later one of a pair is reported: if entries
        // 3 and 7 hold the same text, entry 7 fails.
        for (int other = 1; other < n; ++other)
            if (client.IsServerUsed(other) && client.GetServer(other)->GetText() == entry.GetText()) {
                LoadPendingMessage(kTextDuplicateServer);
                failing = &entry;
                return kComposedMessage;
            }
    }
    return kValid;
}

} // namespace

// Network services.

bool TOSetupNetService::SupportsService(std::uint32_t type) const
{
    // WriteObject asks this too, so a type missing from the variant's list is never sent.
    return std::find(m_variant.services.begin(), m_variant.services.end(), type) != m_variant.services.end();
}

// Fields are told apart by key name, so one function serves all service types, and a key without a
// rule passes.
int TOSetupNetService::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "NetServicePort")
        return CheckOneTo(FieldValue(field), 9999);
    // The range matches the numbers 1 to 16 that the client's GetServer takes.
    if (key == "ClockServer")
        return CheckOneTo(FieldValue(field), 16);
    if (key == "NetServiceMaxClients")
        return CheckOneTo(FieldValue(field), 20);
    if (key == "DataRegIO" || key == "CtrlRegIO")
        return CheckWordIO(field);
    return kValid;
}

// Chooses by concrete class, and in the last case by type code. Fields not set in the matching
// branch keep their values, and a service that matches no branch is left unchanged.
void TOSetupNetService::SetDefaults(DBase& object)
{
    auto& service = static_cast<DSetupNetService&>(object);
    const auto set = [&service](bool enabled, std::uint32_t port) {
        service.m_enabled.SetValue(enabled);
        service.m_port.SetValue(port);
    };
    if (auto* server = dynamic_cast<DSetupNetServiceQLNPServer*>(&service)) {
        set(false, 6002);
        server->m_clockSync.SetValue(true);
        // Eight clients, or the model's limit where that is lower: a limit of 20 gives 8, a limit
        // of 3 gives 3.
        server->m_maxClients.SetValue(std::min<std::uint32_t>(GetMaxClients(), 8));
    } else if (auto* client = dynamic_cast<DSetupNetServiceQLNPClient*>(&service)) {
        set(false, 6002);
        client->m_clockSync.SetValue(true);
        client->m_clockServer.SetValue(1);
    } else if (auto* control = dynamic_cast<DSetupNetServiceTermCtrl*>(&service)) {
        set(true, 6001);
        control->m_requestAuthentication.SetValue(false);
    } else if (auto* transp = dynamic_cast<DSetupNetServiceTranspMode*>(&service)) {
        set(false, 6004);
        // 2 is the value the record code calls TCP; it goes to the terminal as 1.
        transp->m_protocol.SetValue(2);
    } else if (auto* ftp = dynamic_cast<DSetupNetServiceFTPServer*>(&service)) {
        set(false, 21);
        ftp->m_dataPort.SetValue(20);
        ftp->m_requestLogin.SetValue(false);
        ftp->m_connectionTimeOut.SetValue(10);
    } else if (auto* smtp = dynamic_cast<DSetupNetServiceSMTPClient*>(&service)) {
        set(false, 25);
        smtp->m_connection.SetValue(1);
    } else if (dynamic_cast<DSetupNetServiceWWWServer*>(&service)) {
        set(false, 80);
    } else if (service.GetType() == kTypeNetServiceAPLTR) {
        set(true, 6000);
    }
}

int TOSetupNetService::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& service = static_cast<DSetupNetService&>(object);
    failing = nullptr;
    if (!service.m_enabled.GetValue())
        return kValid;
    // The order of this list decides which of several bad fields is reported, as the loop below
    // stops at the first.
    std::vector<DDataField*> steps{&service.m_port};
    if (auto* server = dynamic_cast<DSetupNetServiceQLNPServer*>(&service))
        steps.push_back(&server->m_dataReg);
    auto* client = dynamic_cast<DSetupNetServiceQLNPClient*>(&service);
    if (client) {
        steps.insert(steps.end(), {&client->m_dataReg, &client->m_ctrlReg});
        // The clock server number matters only while clock synchronisation is on; switched off, a
        // value out of range does not fail the service.
        if (client->m_clockSync.GetValue())
            steps.push_back(&client->m_clockServer);
    }
    for (DDataField* field : steps)
        if (const int code = ValidateField(*field); code != kValid) {
            failing = field;
            return code;
        }
    if (client)
        return CheckServerEntries(*client, failing);
    if (service.GetType() == kTypeNetServiceTransparentMode) {
        const DSetup* setup = GetProjectSetup();
        // A missing project setup fails here just like an unshared port. The switch is reported as
        // the failing field because no single value of the service is wrong.
        if (!setup || !setup->GetPortSel().IsTranspPortSharedWithTcpIp()) {
            LoadPendingMessage(kTextTranspNeedsTcpIp);
            failing = &service.m_enabled;
            return kComposedMessage;
        }
    }
    if (auto* ftp = dynamic_cast<DSetupNetServiceFTPServer*>(&service))
        for (DString* text : {&ftp->m_preLoginText, &ftp->m_postLoginText})
            if (const int code = CheckLength(*text, kLoginTextMax); code != kValid) {
                failing = text;
                return code;
            }
    return kValid;
}

// TCP/IP connections.

std::size_t TOSetupNetConnection::GetMaxTextLength() const
{
    return MaxTextLength(GetTerminal());
}

// Only the two signals depend on the variant. GetMemorySize asks this before it counts them.
bool TOSetupNetConnection::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    return (key != "ConnectSignal" && key != "ConnectedSignal") || m_variant.signalsUsed;
}

// A signal the variant does not use passes unchecked; otherwise the connect signal must be a bit
// and the connected signal a word.
int TOSetupNetConnection::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "ConnectSignal")
        return m_variant.signalsUsed ? CheckBitIO(field) : kValid;
    if (key == "ConnectedSignal")
        return m_variant.signalsUsed ? CheckWordIO(field) : kValid;
    if (key == "UserName" || key == "Password")
        return CheckLength(field, GetMaxTextLength());
    return kValid;
}

// GetMemorySize runs this on a fresh connection and charges for the fields that differ from it, so
// changing a default here also changes the memory counted for existing connections.
void TOSetupNetConnection::SetDefaults(DBase& object)
{
    auto& connection = static_cast<DSetupNetConn&>(object);
    connection.m_terminalAddress.SetText("192.168.1.1");
    connection.m_subnetMask.SetText("255.255.255.0");
    for (DFTCPIPAddress* address : {&connection.m_gateway, &connection.m_dns1, &connection.m_dns2,
                                    &connection.m_requestedRemoteAddress, &connection.m_requestedLocalAddress})
        address->SetText("0.0.0.0");
    // These two old addresses go into neither the record nor the memory count.
    connection.m_oldRequestedRemoteAddress.SetText("192.168.98.2");
    connection.m_oldRequestedLocalAddress.SetText("192.168.98.1");
    connection.m_useLogonScript.SetValue(false);
    connection.m_connectAtBoot.SetValue(true);
    connection.m_modemEnabled.SetValue(false);
    connection.m_serialProtocol.SetValue(0);
    connection.m_actAsServer.SetValue(0);
    // While these switches are on, the matching requested address goes into the record; switched
    // off, an empty field goes instead.
    connection.m_requestRemoteAddress.SetValue(true);
    connection.m_requestLocalAddress.SetValue(true);
    connection.m_security.SetValue(1);
    connection.m_useVJCompression.SetValue(true);
    connection.m_useRemoteAsGW.SetValue(false);
}

int TOSetupNetConnection::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& connection = static_cast<DSetupNetConn&>(object);
    failing = nullptr;
    std::size_t total = 0;
    bool rowTooLong = false;
    for (const DString& row : connection.m_logonScript) {
        total += row.GetText().size();
        rowTooLong = rowTooLong || row.GetText().size() > kScriptRowMax;
    }
    // Either breach is reported on the first row, whichever row caused it.
    if (total > kScriptMax || rowTooLong) {
        failing = &connection.m_logonScript[0];
        return kErrStringTooLong;
    }
    const Step steps[] = {{&connection.m_connectSignal, true}, {&connection.m_connectedSignal, true},
                          {&connection.m_userName}};
    return ValidateSteps(steps, failing);
}

// Accounts.

std::size_t TOSetupNetAccount::GetMaxTextLength() const
{
    return MaxTextLength(GetTerminal());
}

// A field that is not an access right is always used. For a right the index decides: a variant
// with 2 rights uses 0 and 1 and drops the rest.
bool TOSetupNetAccount::IsFieldUsed(const DDataField& field)
{
    const auto* right = dynamic_cast<const DSetupNetAccount::Accessright*>(&field);
    return !right || IsAccessRightUsed(right->GetIndex());
}

// Length is tested first, then blank, then characters, and the first failure gives the code. A
// blank password passes, because the blank test is for the user name alone.
int TOSetupNetAccount::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key != "Username" && key != "Password")
        return kValid;
    const std::string text = field.GetText();
    if (text.size() > GetMaxTextLength())
        return kErrStringTooLong;
    if (key == "Username" && text.empty())
        return kErrMustNotBeBlank;
    return HasOnlyPlainCharacters(text) ? kValid : kErrInvalidCharacter;
}

// Grants rights 0 and 1, which both variants offer, and clears the others. The name and password
// are not touched. ReadObject starts from these values.
void TOSetupNetAccount::SetDefaults(DBase& object)
{
    auto& account = static_cast<DSetupNetAccount&>(object);
    for (int i = 0; i < DSetupNetAccount::kRightCount; ++i)
        account.m_rights[std::size_t(i)].SetValue(i < 2);
}

int TOSetupNetAccount::ValidateObject(DBase& object, DDataField*& failing)
{
    auto& account = static_cast<DSetupNetAccount&>(object);
    const Step steps[] = {{&account.m_username}, {&account.m_password}};
    return ValidateSteps(steps, failing);
}

void InstallNetworkAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kNetworkAdapters);
}
