/*
 * Models the network part of the terminal setup: containers for services, TCP/IP connections and
 * accounts, together with the objects they hold. The adapters of the current terminal decide which
 * services and access rights exist and how long login texts may be, and they are looked up anew at
 * each use. On a model change the PurgeUnsupported methods add the services and connections the
 * new model calls for. Each object lists its fields through EnumFields; for a listing the
 * containers print a heading and then their children, and a service adds the lines of its own kind
 * through PrintKindLines. Verify adds warnings to a project test without changing its own result.
 */
#include "model/DSetupNetServices.h"

#include "core/NumberFormat.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeTable.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/VerifyList.h"
#include "model/TSetupRules.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <vector>

namespace {

// Default-constructs a container behind the plain function pointer that a RuntimeClass entry
// takes.
template <class Container>
std::unique_ptr<DBase> Make()
{
    return std::make_unique<Container>();
}

// The service type is a template argument because the factory pointer in a RuntimeClass entry
// leaves no room for a call argument.
template <std::uint32_t Type>
std::unique_ptr<DBase> MakeService()
{
    return DSetupNetService::Create(Type);
}

// Listing texts.
constexpr unsigned kLabelServicePort = 28129, kLabelServiceEnabled = 28130, kLabelControlBlock = 28131,
                   kLabelDataRegister = 28132, kLabelQLNPServers = 28133, kLabelServer = 28134,
                   kLabelRequestAuthentication = 28135, kLabelProtocol = 28136, kLabelDataPort = 28137,
                   kLabelRequestLogin = 28138, kLabelPreLogin = 28139, kLabelPostLogin = 28140,
                   kLabelTimeOut = 28141, kLabelMailServer = 28142, kLabelDomain = 28143, kLabelEmail = 28144,
                   kLabelEmailAddresses = 28145, kLabelAddress = 28146, kLabelWWWUser = 28147,
                   kTextDifferentCount = 28148, kLabelConnection = 28112;
// Project-test warnings.
constexpr unsigned kWarnNoAuthentication = 28186, kWarnNoPassword = 28187;
// A password in a listing.
constexpr const char* kPasswordMask = "****";

// The eleven service types in table order.
constexpr std::uint32_t kServiceTypes[] = {119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129};

// Fetched on each call instead of being kept, so a change of the current terminal takes effect at
// once. Null without a terminal.
ObjectAdapter* ServiceAdapter()
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetAdapter(AdapterKind::SetupNetService) : nullptr;
}

// Null without a terminal, without an adapter, or when the adapter is of another class; callers
// then treat services as unsupported.
const TNetServiceRules* ServiceRules()
{
    return dynamic_cast<const TNetServiceRules*>(ServiceAdapter());
}

// The same lookup for the other adapter kinds: the result is null unless the terminal's adapter
// really is of the class asked for.
template <class Adapter>
Adapter* CurrentAdapter(AdapterKind kind)
{
    Terminal* terminal = GetCurrentTerminal();
    return terminal ? dynamic_cast<Adapter*>(terminal->GetAdapter(kind)) : nullptr;
}

std::string Numbered(unsigned formatId, int n)
{
    return FormatNumbers(LoadResFormat(formatId), {n});
}

// A warning line of a project test, which counts no error.
void ReportTestWarning(unsigned textId, const DBase& object)
{
    // Outside a project test the warning is dropped, so Verify can be called at other times
    // without adding to the list.
    if (!IsProjectTestActive())
        return;
    // The resource text is converted to UTF-16 first, because the shown name and the separator it
    // is joined to are UTF-16.
    if (CTestPointList* list = GetCheckReport())
        list->Add(object.GetShownName() + u" - " + AnsiToUtf16(LoadResString(textId)), &object);
}

// The heading and body of the three network containers' listings.
bool PrintNetworkContainer(DContainer& container, PrintContext& context, CPageData& pageData,
                           const PrintSelection& selection)
{
    // An empty container prints nothing, not even its heading, and that counts as success because
    // false would stop the listing.
    if (container.GetCount() == 0)
        return true;
    PrintTabStops stops{9, 40, 40};
    // The guard has a name so that it lives until the function returns and covers the heading as
    // well as the children printed below it.
    ScopedTabStops installed(context, stops);
    // The base method is named explicitly: the containers' own PrintBody calls this helper, so a
    // virtual call here would recurse without end.
    return context.PrintDoubleRule() && context.PrintHeading(OemToAnsi(container.GetTypeDisplayName())) &&
           container.DContainer::PrintBody(context, pageData, selection);
}

bool PrintYesNo(PrintContext& context, unsigned labelId, const DBoolean& flag)
{
    return DBase::PrintYesNoLineId(context, labelId, flag.GetValue());
}

// A value line as the other setup listings print it: indented under the object's title, nothing for
// an empty value.
bool PrintText(PrintContext& context, unsigned labelId, const DDataField& field)
{
    return context.PrintLabelValueById(labelId, field.GetText());
}

// The title line of one service, connection or account, set off by a blank line.
bool PrintTitle(PrintContext& context, const DBase& object)
{
    return context.PrintRule(false) && context.PrintLabelValueLine(OemToAnsi(object.GetTypeDisplayName()), {});
}

} // namespace

const RuntimeClass DSetupNetServices::kRuntimeClass = {"DSetupNetServices", 0, &DContainer::kRuntimeClass,
                                                       &Make<DSetupNetServices>};
const RuntimeClass DSetupNetConnections::kRuntimeClass = {"DSetupNetConnections", 0, &DContainer::kRuntimeClass,
                                                          &Make<DSetupNetConnections>};
const RuntimeClass DSetupNetAccounts::kRuntimeClass = {"DSetupNetAccounts", 0, &DContainer::kRuntimeClass,
                                                       &Make<DSetupNetAccounts>};
// The base class is made through DSetupNetService::Create with a type, so its entry has to settle
// on one type; the derived classes point to their own Create.
const RuntimeClass DSetupNetService::kRuntimeClass = {"DSetupNetService", 0, &DSetupObject::kRuntimeClass,
                                                      &MakeService<kTypeNetServiceAPLTR>};
const RuntimeClass DSetupNetServiceQLNPServer::kRuntimeClass = {
    "DSetupNetServiceQLNPServer", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceQLNPServer::Create};
const RuntimeClass DSetupNetServiceQLNPClient::kRuntimeClass = {
    "DSetupNetServiceQLNPClient", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceQLNPClient::Create};
const RuntimeClass DSetupNetServiceTermCtrl::kRuntimeClass = {
    "DSetupNetServiceTermCtrl", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceTermCtrl::Create};
const RuntimeClass DSetupNetServiceTranspMode::kRuntimeClass = {
    "DSetupNetServiceTranspMode", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceTranspMode::Create};
const RuntimeClass DSetupNetServiceFTPServer::kRuntimeClass = {
    "DSetupNetServiceFTPServer", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceFTPServer::Create};
const RuntimeClass DSetupNetServiceSMTPClient::kRuntimeClass = {
    "DSetupNetServiceSMTPClient", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceSMTPClient::Create};
const RuntimeClass DSetupNetServiceWWWServer::kRuntimeClass = {
    "DSetupNetServiceWWWServer", 0, &DSetupNetService::kRuntimeClass, &DSetupNetServiceWWWServer::Create};
const RuntimeClass DSetupNetConn::kRuntimeClass = {"DSetupNetConn", 0, &DSetupObject::kRuntimeClass,
                                                   &DSetupNetConn::Create};
const RuntimeClass DSetupNetAccount::kRuntimeClass = {"DSetupNetAccount", 0, &DSetupObject::kRuntimeClass,
                                                      &DSetupNetAccount::Create};

const EnumEntry DSetupNetServiceTranspMode::kProtocols[2] = {{1, "UDP", 0}, {2, "TCP", 0}};
const EnumEntry DSetupNetServiceSMTPClient::kConnections[2] = {{1, "TCP/IP Connection 1", 0},
                                                               {2, "TCP/IP Connection 2", 0}};
// The numbers do not follow the positions: DHCP stands second but carries 3. When entries are
// moved, each number has to stay with its text.
const EnumEntry DSetupNetConn::kConfigurations[4] = {{0, "Manual", 0}, {3, "DHCP", 0}, {1, "RARP", 0}, {2, "BOOTP", 0}};
const EnumEntry DSetupNetConn::kInterfaces[2] = {{0, "Ethernet", 0}, {1, "Serial", 0}};
const EnumEntry DSetupNetConn::kSerialProtocols[1] = {{0, "PPP", 0}};
const EnumEntry DSetupNetConn::kSecurityMethods[3] = {{0, "None", 0}, {1, "PAP", 0}, {2, "CHAP", 0}};

// Reads the on switch without knowing the concrete class, by taking field 0 from the service's
// field table. This depends on every EnumFields of a service here listing m_enabled first. A null
// service or one without a field table counts as off.
bool DSetupNetServices::IsServiceOn(const DBase* service)
{
    FieldEnumerator own = service ? service->GetFieldEnumerator(0) : nullptr;
    FieldRef ref;
    if (!own || !DBase::GetFieldRef(*service, own, 0, ref))
        return false;
    // A first field that is not a DBoolean gives false instead of an error.
    const auto* on = dynamic_cast<const DBoolean*>(ref.field);
    return on && on->GetValue();
}

// Network services.

bool DSetupNetService::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetService&>(object);
    // m_enabled has to stay at index 0 here and in the derived tables, since IsServiceOn reads
    // that position.
    DDataField* const fields[] = {&o.m_enabled, &o.m_port};
    return ref.Select(fields, index);
}

bool DSetupNetService::IsSupportedByTerminal() const
{
    const TNetServiceRules* rules = ServiceRules();
    // Without rules from the current terminal the service counts as unsupported.
    return rules && rules->SupportsService(GetType());
}

void DSetupNetService::RecalcSize()
{
    ObjectAdapter* adapter = ServiceAdapter();
    // Without an adapter the object takes up no terminal memory, so its own size is 0.
    SetOwnSize(adapter ? adapter->GetMemorySize(*this) : 0);
}

bool DSetupNetService::Verify(std::uint32_t context, DDataField*& failing)
{
    // The base result is kept and returned as it is; a doubtful setting adds a warning line but
    // does not make the check fail.
    const bool passed = DSetupObject::Verify(context, failing);
    if (const unsigned warning = GetSettingsWarning(); warning != 0)
        ReportTestWarning(warning, *this);
    return passed;
}

bool DSetupNetService::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    // Prints the lines that services have in common and then the derived class's own through
    // PrintKindLines. The chain stops at the first line that fails.
    return PrintTitle(context, *this) && PrintText(context, kLabelServicePort, m_port) &&
           PrintYesNo(context, kLabelServiceEnabled, m_enabled) && PrintKindLines(context);
}

bool DSetupNetServiceQLNPServer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceQLNPServer&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_dataReg, &o.m_clockSync, &o.m_maxClients};
    return ref.Select(fields, index);
}

bool DSetupNetServiceQLNPServer::PurgeUnsupported(bool apply)
{
    const TNetServiceRules* rules = ServiceRules();
    // A client limit of 0 counts as not set yet. Any other value is left alone, and so is 0 when
    // the terminal has no service rules to take a limit from.
    if (m_maxClients.GetValue() != 0 || !rules)
        return false;
    if (apply)
        m_maxClients.SetValue(std::min<std::uint32_t>(rules->GetMaxClients(), 8));
    // Both passes answer true, so the query pass announces the change that the apply pass makes.
    return true;
}

bool DSetupNetServiceQLNPServer::PrintKindLines(PrintContext& context)
{
    return PrintListingLineId(context, kLabelDataRegister, m_dataReg, m_dataReg.GetText());
}

namespace {

// The keys of the numbered entries.
constexpr const char* kServerKeys[16] = {
    "QLNPServer_1", "QLNPServer_2", "QLNPServer_3", "QLNPServer_4", "QLNPServer_5", "QLNPServer_6",
    "QLNPServer_7", "QLNPServer_8", "QLNPServer_9", "QLNPServer_10", "QLNPServer_11", "QLNPServer_12",
    "QLNPServer_13", "QLNPServer_14", "QLNPServer_15", "QLNPServer_16"};
constexpr const char* kAddressKeys[16] = {
    "Address_1", "Address_2", "Address_3", "Address_4", "Address_5", "Address_6", "Address_7", "Address_8",
    "Address_9", "Address_10", "Address_11", "Address_12", "Address_13", "Address_14", "Address_15", "Address_16"};

// The field table of a service whose last sixteen fields are numbered entries.
template <class Entries>
bool SelectWithEntries(std::span<DDataField* const> fields, const Entries& entries, int index, FieldRef& ref)
{
    if (ref.Select(fields, index))
        return true;
    // Entries are numbered from 1. With the six named fields of the QLNP client, index 6 asks for
    // entry 1 and index 21 for entry 16.
    DDataField* entry = entries.Get(index - int(fields.size()) + 1);
    // A null entry ends the enumeration. The index test is also needed because a negative index
    // fails Select too and must not reach the entries.
    if (index < int(fields.size()) || !entry)
        return false;
    // Each entry has a key of its own, so no repeat index is set.
    ref.field = entry;
    return true;
}

} // namespace

DSetupNetServiceQLNPClient::DSetupNetServiceQLNPClient() : m_servers(kServerKeys) {}

bool DSetupNetServiceQLNPClient::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceQLNPClient&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_ctrlReg, &o.m_dataReg, &o.m_clockSync, &o.m_clockServer};
    return SelectWithEntries(fields, o.m_servers, index, ref);
}

bool DSetupNetServiceQLNPClient::GetFirstServer(DFTCPIPAddress*& entry, int& n)
{
    // The position of the walk is kept in the object, so there can be one GetFirstServer and
    // GetNextServer walk at a time; starting a second one resets the first.
    m_cursor = 0;
    return GetNextServer(entry, n);
}

bool DSetupNetServiceQLNPClient::GetNextServer(DFTCPIPAddress*& entry, int& n)
{
    if (!m_servers.Next(m_cursor, entry))
        return false;
    // Next has moved the cursor on to the entry it returned, so the cursor is now that entry's
    // number.
    n = m_cursor;
    return true;
}

bool DSetupNetServiceQLNPClient::IsServerUsed(int n) const
{
    const DFTCPIPAddress* entry = GetServer(n);
    // A server counts as used when the client service is switched on and the numbered entry exists
    // and holds an address.
    return m_enabled.GetValue() && entry && !entry->GetText().empty();
}

bool DSetupNetServiceQLNPClient::PrintKindLines(PrintContext& context)
{
    if (!PrintListingLineId(context, kLabelControlBlock, m_ctrlReg, m_ctrlReg.GetText()) ||
        !PrintListingLineId(context, kLabelDataRegister, m_dataReg, m_dataReg.GetText()))
        return false;
    DFTCPIPAddress* entry = nullptr;
    bool first = true;
    // The loop has no step of its own because Next moves n on. A local n is used instead of
    // m_cursor, so printing does not disturb a walk that a caller has under way.
    for (int n = 0; m_servers.Next(n, entry);) {
        // The exchange yields true on the first turn and false afterwards, so the heading is
        // printed once, and not at all when there are no servers.
        if (std::exchange(first, false) && !context.PrintLabelValueLine(LoadResString(kLabelQLNPServers), {}))
            return false;
        if (!context.PrintLabelValue(Numbered(kLabelServer, n), entry->GetText()))
            return false;
    }
    return true;
}

bool DSetupNetServiceTermCtrl::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceTermCtrl&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_requestAuthentication};
    return ref.Select(fields, index);
}

bool DSetupNetServiceTermCtrl::PrintKindLines(PrintContext& context)
{
    return PrintYesNo(context, kLabelRequestAuthentication, m_requestAuthentication);
}

unsigned DSetupNetServiceTermCtrl::GetSettingsWarning() const
{
    // A service that is switched off gives no warning, whatever its authentication setting. Verify
    // turns a nonzero result into a test line.
    return m_enabled.GetValue() && !m_requestAuthentication.GetValue() ? kWarnNoAuthentication : 0;
}

bool DSetupNetServiceTranspMode::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceTranspMode&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_protocol};
    return ref.Select(fields, index);
}

bool DSetupNetServiceTranspMode::PrintKindLines(PrintContext& context)
{
    return PrintChoiceText(context, kLabelProtocol, m_protocol);
}

bool DSetupNetServiceFTPServer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceFTPServer&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_dataPort, &o.m_preLoginText,
                                  &o.m_postLoginText, &o.m_requestLogin, &o.m_connectionTimeOut};
    return ref.Select(fields, index);
}

bool DSetupNetServiceFTPServer::PrintKindLines(PrintContext& context)
{
    return PrintText(context, kLabelDataPort, m_dataPort) && PrintYesNo(context, kLabelRequestLogin, m_requestLogin) &&
           PrintText(context, kLabelPreLogin, m_preLoginText) && PrintText(context, kLabelPostLogin, m_postLoginText) &&
           PrintText(context, kLabelTimeOut, m_connectionTimeOut);
}

DSetupNetServiceSMTPClient::DSetupNetServiceSMTPClient() : m_addresses(kAddressKeys) {}

bool DSetupNetServiceSMTPClient::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceSMTPClient&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_mailServer, &o.m_myDomainName,
                                  &o.m_myEmailAddress, &o.m_connection};
    return SelectWithEntries(fields, o.m_addresses, index, ref);
}

bool DSetupNetServiceSMTPClient::GetFirstAddress(DString*& entry, int& n)
{
    // Restarts the one walk position that this object has, as with the servers of the QLNP client:
    // finish one walk before starting another.
    m_cursor = 0;
    return GetNextAddress(entry, n);
}

bool DSetupNetServiceSMTPClient::GetNextAddress(DString*& entry, int& n)
{
    if (!m_addresses.Next(m_cursor, entry))
        return false;
    n = m_cursor;
    return true;
}

bool DSetupNetServiceSMTPClient::PrintKindLines(PrintContext& context)
{
    if (!PrintText(context, kLabelMailServer, m_mailServer) || !PrintText(context, kLabelDomain, m_myDomainName) ||
        !PrintText(context, kLabelEmail, m_myEmailAddress) || !PrintChoiceText(context, kLabelConnection, m_connection))
        return false;
    bool first = true;
    DString* entry = nullptr;
    // Works as in the server listing: Next moves the local n on, and the heading waits for the
    // first address.
    for (int n = 0; m_addresses.Next(n, entry);) {
        if (std::exchange(first, false) && !context.PrintLabelValueLine(LoadResString(kLabelEmailAddresses), {}))
            return false;
        if (!context.PrintLabelValue(Numbered(kLabelAddress, n), entry->GetText()))
            return false;
    }
    return true;
}

bool DSetupNetServiceWWWServer::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetServiceWWWServer&>(object);
    DDataField* const fields[] = {&o.m_enabled, &o.m_port, &o.m_userName};
    return ref.Select(fields, index);
}

bool DSetupNetServiceWWWServer::PrintKindLines(PrintContext& context)
{
    return PrintText(context, kLabelWWWUser, m_userName);
}

// The services container.

void DSetupNetServices::Initialize()
{
    // The old services have to go first, because CreateSupportedServices passes over types already
    // present and would leave their settings as they were.
    DeleteAll();
    CreateSupportedServices();
}

bool DSetupNetServices::WriteToTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = ServiceAdapter();
    // Without an adapter there is nothing to transfer, and that counts as success; otherwise a
    // nonzero answer from the adapter does.
    return !adapter || adapter->WriteObject(message, *this) != 0;
}

bool DSetupNetServices::ReadFromTerminal(TransferMessage& message)
{
    ObjectAdapter* adapter = ServiceAdapter();
    // As for writing, a missing adapter is no failure, so the transfer goes on for a model without
    // network services.
    return !adapter || adapter->ReadObject(message, *this) != 0;
}

bool DSetupNetServices::IsSupportedByTerminal() const
{
    // Asks for the rules and not just for some adapter, since CreateSupportedServices can do
    // nothing without them.
    return ServiceRules() != nullptr;
}

// Adds the services that the model supports and the container lacks, and returns how many were
// added. A second call for the same model finds them present and leaves their settings alone.
int DSetupNetServices::CreateSupportedServices()
{
    const TNetServiceRules* rules = ServiceRules();
    if (!rules)
        return 0;
    int count = 0;
    for (std::uint32_t type : kServiceTypes) {
        if (!rules->SupportsService(type) || FindService(type))
            continue;
        std::unique_ptr<DBase> service = CreateObjectOfType(type);
        // A type that the object factory does not make is passed over and not counted.
        if (!service)
            continue;
        service->Initialize();
        // Adding at the head reverses the table order: if 119 and 120 are both made, 120 ends up
        // in front of 119. IsEquivalent therefore does not rely on positions.
        AddHead(std::move(service));
        ++count;
    }
    return count;
}

bool DSetupNetServices::PurgeUnsupported(bool apply)
{
    bool changed = DContainer::PurgeUnsupported(apply);
    // CreateSupportedServices stands first in the condition so that it runs even when the base
    // purge has already reported a change.
    if (apply)
        return CreateSupportedServices() > 0 || changed;
    // The query pass: a service the model offers and the container lacks would be made.
    if (const TNetServiceRules* rules = ServiceRules())
        for (std::uint32_t type : kServiceTypes)
            changed = changed || (rules->SupportsService(type) && !FindService(type));
    return changed;
}

bool DSetupNetServices::IsEquivalent(const DBase& other) const
{
    auto* services = dynamic_cast<const DSetupNetServices*>(&other);
    // A container of another class or type differs at once, and its children are not compared.
    if (!services || GetType() != other.GetType())
        return ReportIfFailed(false, {});
    // Compared in the order of their types; the containers keep their own orders.
    const auto sorted = [](const DSetupNetServices& container) {
        std::vector<DBase*> children;
        container.AppendChildrenTo(children);
        // Sorts copies of the child pointers, so a container holding 125 before 119 matches one
        // holding 119 before 125. The stable sort keeps children of equal type in their container
        // order.
        std::stable_sort(children.begin(), children.end(),
                         [](const DBase* a, const DBase* b) { return a->GetType() < b->GetType(); });
        return children;
    };
    const std::vector<DBase*> mine = sorted(*this), theirs = sorted(*services);
    bool result = true;
    if (mine.size() != theirs.size()) {
        // A different count already settles the result, but in verify mode the pairs below are
        // still compared so that their differences are reported too.
        ReportIfFailed(false, LoadResString(kTextDifferentCount));
        result = false;
    }
    // Outside verify mode the loop ends at the first difference. The smaller of the two sizes
    // bounds it, because the counts may differ here.
    for (std::size_t i = 0; i < std::min(mine.size(), theirs.size()) && (result || GetVerifyMode()); ++i)
        result = mine[i]->IsEquivalent(*theirs[i]) && result;
    return ReportIfFailed(result, {});
}

bool DSetupNetServices::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    return PrintNetworkContainer(*this, context, pageData, selection);
}

bool DSetupNetServices::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    // The full listing gives the services a page start of their own; the compact one lets them
    // follow on.
    return selection.compact == 0;
}

bool DSetupNetServices::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSetupNetServices::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.setup != 0;
}

// TCP/IP connections.

DSetupNetConn::DSetupNetConn()
{
    ApplyModelDefaults();
}

bool DSetupNetConn::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetConn&>(object);
    // The eight address fields stand twice (the second time without the interface); then the PPP
    // and modem settings, the signals, and the logon script rows.
    DDataField* const fields[] = {
        &o.m_connectionName, &o.m_configuration, &o.m_interface, &o.m_terminalAddress, &o.m_dns1, &o.m_dns2,
        &o.m_gateway, &o.m_subnetMask, &o.m_connectionNumber,
        &o.m_connectionName, &o.m_configuration, &o.m_terminalAddress, &o.m_dns1, &o.m_dns2, &o.m_gateway,
        &o.m_subnetMask, &o.m_connectionNumber,
        &o.m_serialProtocol, &o.m_security, &o.m_useVJCompression, &o.m_useLogonScript, &o.m_userName,
        &o.m_password, &o.m_modemEnabled, &o.m_modemDisconnectIdle, &o.m_modemTelephoneNumber,
        &o.m_modemSetupString, &o.m_actAsServer, &o.m_requestRemoteAddress, &o.m_requestedRemoteAddress,
        &o.m_oldRequestedRemoteAddress, &o.m_requestLocalAddress, &o.m_requestedLocalAddress,
        &o.m_oldRequestedLocalAddress, &o.m_connectAtBoot, &o.m_connectSignal, &o.m_connectedSignal,
        &o.m_useRemoteAsGW,
        &o.m_logonScript[0], &o.m_logonScript[1], &o.m_logonScript[2], &o.m_logonScript[3], &o.m_logonScript[4],
        &o.m_logonScript[5], &o.m_logonScript[6], &o.m_logonScript[7], &o.m_logonScript[8], &o.m_logonScript[9]};
    // The rows are nine, eight, twenty-one and ten, which makes 48. A row added or dropped by
    // accident stops the build instead of silently shifting the indexes behind it.
    static_assert(std::size(fields) == 48);
    return ref.Select(fields, index);
}

std::size_t DSetupNetConn::LoginText::GetMaxLength() const
{
    // The limit belongs to the model, so the same field can have another maximum after a change of
    // terminal. Without the adapter it is 0.
    const auto* adapter = CurrentAdapter<TNetConnectionRules>(AdapterKind::SetupNetConnection);
    return adapter ? adapter->GetMaxTextLength() : 0;
}

bool DSetupNetConn::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kName = 28151, kHost = 28152, kAddress = 28153, kDns1 = 28154, kDns2 = 28155,
                       kGateway = 28156, kMask = 28157, kSerialProtocol = 28158, kUser = 28159, kPassword = 17173,
                       kAtBoot = 28160, kUseScript = 28161, kConnect = 28162, kConnected = 28163,
                       kRemoteAsGW = 28164, kScriptRow = 28165, kSecurity = 28166, kVJ = 28167, kModem = 28168,
                       kIdle = 28169, kPhone = 28170, kSetupString = 28171, kActAs = 28172, kClient = 28173,
                       kServer = 28174, kBoth = 28175, kRequestRemote = 28176, kRemote = 28177,
                       kRequestLocal = 28178, kLocal = 28179;
    // Labels and fields in print order. Plain texts and choices are mixed here, and the loop below
    // sorts them out.
    const std::pair<unsigned, const DDataField*> texts[] = {
        {kName, &m_connectionName}, {kHost, &m_configuration}, {kAddress, &m_terminalAddress}, {kDns1, &m_dns1},
        {kDns2, &m_dns2}, {kGateway, &m_gateway}, {kMask, &m_subnetMask}, {kSerialProtocol, &m_serialProtocol},
        {kUser, &m_userName}};
    if (!PrintTitle(context, *this))
        return false;
    for (const auto& [label, field] : texts) {
        // A choice field is printed through PrintChoiceText and anything else through its text, so
        // a new row needs no flag to say which kind it is.
        const auto* choice = dynamic_cast<const DEnumerated*>(field);
        if (!(choice ? PrintChoiceText(context, label, *choice) : PrintText(context, label, *field)))
            return false;
    }
    // The password itself is not printed. Four asterisks stand for any password, whatever its
    // length, and an empty one passes an empty value.
    if (!context.PrintLabelValueById(kPassword, m_password.GetText().empty() ? "" : kPasswordMask) ||
        !PrintYesNo(context, kAtBoot, m_connectAtBoot) || !PrintYesNo(context, kUseScript, m_useLogonScript) ||
        !PrintListingLineId(context, kConnect, m_connectSignal, m_connectSignal.GetText()) ||
        !PrintListingLineId(context, kConnected, m_connectedSignal, m_connectedSignal.GetText()) ||
        !PrintYesNo(context, kRemoteAsGW, m_useRemoteAsGW))
        return false;
    // The script rows are printed just when the script is in use, and their labels count from 1
    // although the array counts from 0.
    if (m_useLogonScript.GetValue())
        for (int row = 0; row < kScriptRows; ++row)
            if (!context.PrintLabelValue(Numbered(kScriptRow, row + 1), m_logonScript[std::size_t(row)].GetText()))
                return false;
    // 0 prints the client text, 1 the server text, and any other value the text for both.
    const std::uint32_t actAs = m_actAsServer.GetValue();
    return PrintChoiceText(context, kSecurity, m_security) && PrintYesNo(context, kVJ, m_useVJCompression) &&
           PrintYesNo(context, kModem, m_modemEnabled) && PrintText(context, kIdle, m_modemDisconnectIdle) &&
           PrintText(context, kPhone, m_modemTelephoneNumber) && PrintText(context, kSetupString, m_modemSetupString) &&
           context.PrintLabelText(LoadResString(kActAs),
                                  LoadResString(actAs == 0 ? kClient : actAs == 1 ? kServer : kBoth)) &&
           PrintYesNo(context, kRequestRemote, m_requestRemoteAddress) &&
           PrintText(context, kRemote, m_requestedRemoteAddress) &&
           PrintYesNo(context, kRequestLocal, m_requestLocalAddress) && PrintText(context, kLocal, m_requestedLocalAddress);
}

bool DSetupNetConnections::IsSupportedByTerminal() const
{
    const Terminal* terminal = GetCurrentTerminal();
    // The presence of the adapter is enough here, whereas the services container also asks for its
    // class.
    return terminal && terminal->HasAdapterKind(AdapterKind::SetupNetConnection);
}

void DSetupNetConnections::EnsureConnections()
{
    if (!IsSupportedByTerminal())
        return;
    // Makes whichever of the connections 1 and 2 is missing and leaves an existing one with its
    // settings, so repeated calls add nothing.
    for (std::uint32_t number : {1u, 2u}) {
        if (FindConnection(number))
            continue;
        auto connection = std::make_unique<DSetupNetConn>();
        // The number is set after construction, so the defaults applied by the constructor cannot
        // overwrite it.
        connection->m_connectionNumber.SetValue(number);
        // New connections go to the end: a container that held just number 2 becomes 2, 1. Look
        // connections up by number and not by position.
        AddTail(std::move(connection));
    }
}

// Returns the first connection with the number, or null when there is none; children of another
// class are passed over.
DSetupNetConn* DSetupNetConnections::FindConnection(std::uint32_t number) const
{
    for (const auto& child : Children())
        if (auto* connection = dynamic_cast<DSetupNetConn*>(child.get());
            connection && connection->m_connectionNumber.GetValue() == number)
            return connection;
    return nullptr;
}

bool DSetupNetConnections::PurgeUnsupported(bool apply)
{
    const bool changed = DContainer::PurgeUnsupported(apply);
    // Worked out before EnsureConnections, which would otherwise fill the gap and hide the change
    // from the caller. It follows the base purge, so a connection removed there is noticed and
    // made again.
    const bool missing = IsSupportedByTerminal() && (!FindConnection(1) || !FindConnection(2));
    if (apply)
        EnsureConnections();
    return changed || missing;
}

bool DSetupNetConnections::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    return PrintNetworkContainer(*this, context, pageData, selection);
}

bool DSetupNetConnections::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSetupNetConnections::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSetupNetConnections::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    return selection.setup != 0;
}

// Accounts.

namespace {

// The position is the number of the right. The same number indexes m_rights and the print labels
// and is passed to the adapter, so the orders have to agree.
constexpr const char* kRightKeys[DSetupNetAccount::kRightCount] = {"SerialConnect", "TerminalController",
                                                                   "FTPWrite", "FTPRead"};

} // namespace

// The range test keeps a wrong index from reading past the key table. The index is kept because
// the adapter identifies a right by its number.
DSetupNetAccount::Accessright::Accessright(int index)
    : DBoolean(index >= 0 && index < kRightCount ? kRightKeys[index] : ""), m_index(index)
{
}

bool DSetupNetAccount::Accessright::IsAvailable() const
{
    // Without the account adapter no access right is available, so GetAccessRight refuses them
    // all.
    const auto* adapter = CurrentAdapter<TNetAccountRules>(AdapterKind::SetupNetAccount);
    return adapter && adapter->IsAccessRightUsed(m_index);
}

std::size_t DSetupNetAccount::LoginText::GetMaxLength() const
{
    // Accounts take their text limit from the account adapter, apart from the one used for
    // connections; it is 0 without that adapter.
    const auto* adapter = CurrentAdapter<TNetAccountRules>(AdapterKind::SetupNetAccount);
    return adapter ? adapter->GetMaxTextLength() : 0;
}

DSetupNetAccount::DSetupNetAccount()
{
    ApplyModelDefaults();
}

bool DSetupNetAccount::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupNetAccount&>(object);
    DDataField* const fields[] = {&o.m_username, &o.m_password, &o.m_rights[0], &o.m_rights[1], &o.m_rights[2],
                                  &o.m_rights[3]};
    return ref.Select(fields, index);
}

// The result says whether the right exists on the current model; its setting comes back through
// value. Pass null to ask just for the first. On false, value is left untouched.
bool DSetupNetAccount::GetAccessRight(int i, bool* value) const
{
    if (i < 0 || i >= kRightCount || !m_rights[std::size_t(i)].IsAvailable())
        return false;
    if (value)
        *value = m_rights[std::size_t(i)].GetValue();
    return true;
}

// Numbers outside the table are ignored, and any nonzero value grants the right. Availability is
// not asked here, so a right that the model lacks can be stored, but GetAccessRight will not
// report it.
void DSetupNetAccount::SetAccessRight(int i, int value)
{
    if (i >= 0 && i < kRightCount)
        m_rights[std::size_t(i)].SetValue(value != 0);
}

bool DSetupNetAccount::Verify(std::uint32_t context, DDataField*& failing)
{
    const bool passed = DSetupObject::Verify(context, failing);
    bool granted = false;
    for (int i = 0; i < kRightCount; ++i) {
        // Starts as false on each turn because GetAccessRight leaves it alone for a right that the
        // model does not offer.
        bool value = false;
        // A right counts when the model offers it and it is granted, so leftovers from another
        // model raise no warning.
        granted = granted || (GetAccessRight(i, &value) && value);
    }
    // An account that grants something but has no password gets a warning line; the result of the
    // base check stays as it was.
    if (granted && m_password.GetText().empty())
        ReportTestWarning(kWarnNoPassword, *this);
    return passed;
}

bool DSetupNetAccount::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kUser = 28159, kPassword = 17173, kEnabled = 28184, kDisabled = 28185;
    constexpr unsigned kRightLabels[kRightCount] = {28180, 28181, 28182, 28183};
    // A field that the model does not offer is skipped and does not count as a failure; just a
    // failed print ends the listing.
    if (!PrintTitle(context, *this) || (m_username.IsAvailable() && !PrintText(context, kUser, m_username)) ||
        (m_password.IsAvailable() &&
         !context.PrintLabelValueById(kPassword, m_password.GetText().empty() ? "" : kPasswordMask)))
        return false;
    for (int i = 0; i < kRightCount; ++i) {
        bool value = false;
        // Rights that the model does not offer get no line. The others print as enabled or
        // disabled, with the label found by the number of the right.
        if (GetAccessRight(i, &value) && !PrintChoiceLine(context, kRightLabels[i], kEnabled, kDisabled, value))
            return false;
    }
    return true;
}

bool DSetupNetAccounts::IsSupportedByTerminal() const
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasAdapterKind(AdapterKind::SetupNetAccount);
}

// The name has to match exactly, including upper and lower case. The first match is returned, or
// null when there is none.
DSetupNetAccount* DSetupNetAccounts::FindAccount(std::string_view userName) const
{
    for (const auto& child : Children())
        if (auto* account = dynamic_cast<DSetupNetAccount*>(child.get());
            account && account->m_username.GetText() == userName)
            return account;
    return nullptr;
}

bool DSetupNetAccounts::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // The shared helper leaves out the heading when there are no accounts and prints the children
    // otherwise.
    return PrintNetworkContainer(*this, context, pageData, selection);
}

bool DSetupNetAccounts::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSetupNetAccounts::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DSetupNetAccounts::IsSelectedForPrint(PrintContext&, const PrintSelection& selection)
{
    // The accounts follow the same setup switch of the print selection as the services and
    // connections, so the three are printed or left out together.
    return selection.setup != 0;
}
