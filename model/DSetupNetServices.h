#pragma once

#include "core/DContainer.h"
#include "core/ObjectTypeIds.h"
#include "model/DFTCPIPAddress.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

// The containers of the setup whose children are network services, TCP/IP connections, network
// accounts and expansion keyboards. Each takes only its own child types.
template <std::uint32_t Type>
class DSetupContainer : public DContainer
{
public:
    std::uint32_t GetType() const override { return Type; }
};

// What the QLNP client service answers about its 16 server entries.
class QLNPServerList
{
public:
    virtual ~QLNPServerList() = default;
    // 1 <= n <= 16, the service is on and server entry n has an address.
    virtual bool IsServerDefined(int n) const = 0;
};

// One network service of the terminal: whether it runs and its TCP/UDP port, then the settings of
// its kind. The type id is the constructor's; the class name in the project file and the type key
// of its text section name it. Which services exist, their defaults and checks are the model's
// network service adapter's.
class DSetupNetService : public DSetupObject
{
public:
    static const RuntimeClass kRuntimeClass;

    // The base class serves the application transfer server (the only base-class type a model
    // offers), which a project file reads back with this constructor's type.
    explicit DSetupNetService(std::uint32_t type = kTypeNetServiceAPLTR) : m_type(type) {}

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return m_type; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetService>(m_type); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
    }
    // The model's defaults only.
    void Initialize() override { ApplyModelDefaults(); }
    bool PurgeUnsupported(bool) override { return false; }
    // The model has a network service adapter that offers the type.
    bool IsSupportedByTerminal() const override;
    using DSetupObject::Verify;
    // The adapter's check; a project test also lists the warnings of the service's settings.
    bool Verify(std::uint32_t context, DDataField*& failing) override;
    // The type's name, "Service port", "Service enabled", then the lines of the kind.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // What the model's network service adapter counts for the service.
    void RecalcSize() override;

    static std::unique_ptr<DBase> Create(std::uint32_t type) { return std::make_unique<DSetupNetService>(type); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DBoolean m_enabled{"NetServiceEnabled"};
    DUnsigned m_port{"NetServicePort"};

protected:
    // The lines of the service's kind.
    virtual bool PrintKindLines(PrintContext&) { return true; }
    // The text of a project-test warning about the service's settings; 0 for none.
    virtual unsigned GetSettingsWarning() const { return 0; }

private:
    std::uint32_t m_type;
};

// The boilerplate of a service kind with fields of its own: its fields follow the two base fields
// in its own table.
template <class Derived, std::uint32_t Type>
class DNetServiceKind : public DSetupNetService
{
public:
    static constexpr std::uint32_t kType = Type;
    DNetServiceKind() : DSetupNetService(Type) {}
    const RuntimeClass& GetRuntimeClass() const override { return Derived::kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<Derived>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &Derived::EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
    }
    static std::unique_ptr<DBase> Create() { return std::make_unique<Derived>(); }
};

// Sixteen text entries (QLNP servers, mail recipients) numbered 1..16; an empty text is free.
template <class Entry, std::size_t Count = 16>
class NumberedEntries
{
public:
    static constexpr int kCount = int(Count);
    explicit NumberedEntries(const char* const (&keys)[Count])
    {
        for (std::size_t i = 0; i < Count; ++i)
            m_entries[i] = std::make_unique<Entry>(keys[i]);
    }
    // Entry n (1..16); null for other numbers.
    Entry* Get(int n) const { return n >= 1 && n <= kCount ? m_entries[std::size_t(n - 1)].get() : nullptr; }
    // The next entry in use after number n (0: from the start), with its number; false at the end.
    bool Next(int& n, Entry*& entry) const
    {
        for (int i = std::max(n, 0) + 1; i <= kCount; ++i)
            if (!Get(i)->GetText().empty()) {
                n = i;
                entry = Get(i);
                return true;
            }
        return false;
    }
    // Fills the first free entry; false when all are in use.
    bool Add(std::string_view text)
    {
        for (int i = 1; i <= kCount; ++i)
            if (Get(i)->GetText().empty()) {
                Get(i)->SetText(text);
                return true;
            }
        return false;
    }
    void Clear(int n)
    {
        if (Entry* entry = Get(n))
            entry->SetText("");
    }

private:
    std::array<std::unique_ptr<Entry>, Count> m_entries;
};

class DSetupNetServiceQLNPServer final : public DNetServiceKind<DSetupNetServiceQLNPServer, kTypeNetServiceQLNPSvr>
{
public:
    static const RuntimeClass kRuntimeClass;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    // A maximum of 0 clients becomes the new model's (at most 8); the query pass reports it.
    bool PurgeUnsupported(bool apply) override;

    SetupAcceptedIOField<kType> m_dataReg{"DataRegIO"};
    DBoolean m_clockSync{"ClockSync"};
    DUnsigned m_maxClients{"NetServiceMaxClients"};

protected:
    bool PrintKindLines(PrintContext& context) override;
};

class DSetupNetServiceQLNPClient final : public DNetServiceKind<DSetupNetServiceQLNPClient, kTypeNetServiceQLNPClnt>,
                                         public QLNPServerList
{
public:
    static const RuntimeClass kRuntimeClass;
    DSetupNetServiceQLNPClient();
    DSetupNetServiceQLNPClient(const DSetupNetServiceQLNPClient&) = delete;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // Server entry n (1..16); null for other numbers.
    DFTCPIPAddress* GetServer(int n) const { return m_servers.Get(n); }
    // The walk over the entries in use, in entry order; false when no further entry is in use.
    bool GetFirstServer(DFTCPIPAddress*& entry, int& n);
    bool GetNextServer(DFTCPIPAddress*& entry, int& n);
    // The service is on and entry n (1..16) holds an address.
    bool IsServerUsed(int n) const;
    bool IsServerDefined(int n) const override { return IsServerUsed(n); }
    bool AddServer(std::string_view text) { return m_servers.Add(text); }
    void ClearServer(int n) { m_servers.Clear(n); }

    SetupAcceptedIOField<kType> m_ctrlReg{"CtrlRegIO"};
    SetupAcceptedIOField<kType> m_dataReg{"DataRegIO"};
    DBoolean m_clockSync{"ClockSync"};
    SetupRangeField<DUnsigned, kType> m_clockServer{"ClockServer"};

protected:
    bool PrintKindLines(PrintContext& context) override;

private:
    NumberedEntries<DFTCPIPAddress> m_servers;
    int m_cursor = 0;  // the server walk's last entry
};

class DSetupNetServiceTermCtrl final : public DNetServiceKind<DSetupNetServiceTermCtrl, kTypeNetServiceTerminalCtl>
{
public:
    static const RuntimeClass kRuntimeClass;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DBoolean m_requestAuthentication{"RequestAuthentication"};

protected:
    bool PrintKindLines(PrintContext& context) override;
    // A running terminal controller that asks no login.
    unsigned GetSettingsWarning() const override;
};

class DSetupNetServiceTranspMode final
    : public DNetServiceKind<DSetupNetServiceTranspMode, kTypeNetServiceTransparentMode>
{
public:
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kProtocols[2];
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    KeywordTextField<DEnumerated> m_protocol{"Protocol", kProtocols, 2};

protected:
    bool PrintKindLines(PrintContext& context) override;
};

class DSetupNetServiceFTPServer final : public DNetServiceKind<DSetupNetServiceFTPServer, kTypeNetServiceFTPSvr>
{
public:
    static const RuntimeClass kRuntimeClass;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DUnsigned m_dataPort{"DataPort"};
    DString m_preLoginText{"PreLoginText"};
    DString m_postLoginText{"PostLoginText"};
    DBoolean m_requestLogin{"RequestLogin"};
    DInteger m_connectionTimeOut{"ConnectionTimeOut"};

protected:
    bool PrintKindLines(PrintContext& context) override;
};

class DSetupNetServiceSMTPClient final : public DNetServiceKind<DSetupNetServiceSMTPClient, kTypeNetServiceSMTPClnt>
{
public:
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kConnections[2];
    DSetupNetServiceSMTPClient();
    DSetupNetServiceSMTPClient(const DSetupNetServiceSMTPClient&) = delete;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // Recipient n (1..16); null for other numbers. The walk does not ask whether the service runs.
    DString* GetAddress(int n) const { return m_addresses.Get(n); }
    bool GetFirstAddress(DString*& entry, int& n);
    bool GetNextAddress(DString*& entry, int& n);
    bool AddAddress(std::string_view text) { return m_addresses.Add(text); }
    void ClearAddress(int n) { m_addresses.Clear(n); }

    DString m_mailServer{"MailServer"};
    DString m_myDomainName{"MyDomainName"};
    DString m_myEmailAddress{"MyEmailAddress"};
    KeywordTextField<DEnumerated> m_connection{"Connection", kConnections, 1};

protected:
    bool PrintKindLines(PrintContext& context) override;

private:
    NumberedEntries<DString> m_addresses;
    int m_cursor = 0;
};

class DSetupNetServiceWWWServer final : public DNetServiceKind<DSetupNetServiceWWWServer, kTypeNetServiceWWWSvr>
{
public:
    static const RuntimeClass kRuntimeClass;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DString m_userName{"UserName"};

protected:
    bool PrintKindLines(PrintContext& context) override;
};

// The network services of the setup, at most one per type.
class DSetupNetServices final : public DSetupContainer<kTypeNetServices>
{
public:
    // Holds the current model's services from the start, as the connections do.
    DSetupNetServices() { CreateSupportedServices(); }
    // The service of that type; null when there is none.
    DBase* FindService(std::uint32_t type) const
    {
        for (const auto& child : Children())
            if (child->GetType() == type)
                return child.get();
        return nullptr;
    }
    // A service's first field is its enable switch.
    static bool IsServiceOn(const DBase* service);

    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetServices>(); }
    bool AcceptsChildType(std::uint32_t type) const override
    {
        return type >= kTypeNetServiceAPLTR && type <= kTypeNetServiceWWWSvr;
    }
    // The services go as the model's network service adapter writes them; nothing without one.
    bool WriteToTerminal(TransferMessage& message) override;
    bool ReadFromTerminal(TransferMessage& message) override;
    void Initialize() override;
    bool IsSupportedByTerminal() const override;
    // The services the model offers and the container lacks, each with the model's defaults, put
    // at the head in the order of the type table; the count made.
    virtual int CreateSupportedServices();
    // With apply, the newly offered services are created too; the query pass reports them.
    bool PurgeUnsupported(bool apply) override;
    // Both containers sorted by type, then compared service by service.
    bool IsEquivalent(const DBase& other) const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;
};

// One TCP/IP connection of the terminal (1 or 2): addresses, name servers, PPP login and modem,
// logon script and control signals. The eight address fields stand twice in its field table.
class DSetupNetConn final : public DSetupObject
{
public:
    static constexpr std::uint32_t kType = kTypeNetConn;
    static constexpr int kScriptRows = 10;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kConfigurations[4];
    static const EnumEntry kInterfaces[2];
    static const EnumEntry kSerialProtocols[1];
    static const EnumEntry kSecurityMethods[3];

    DSetupNetConn();
    DSetupNetConn(const DSetupNetConn&) = delete;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kType; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetConn>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
    }
    void Initialize() override { ApplyModelDefaults(); }
    bool PurgeUnsupported(bool) override { return false; }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static std::unique_ptr<DBase> Create() { return std::make_unique<DSetupNetConn>(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // PPP user name and password: as long as the adapter allows (no limit without one).
    class LoginText : public DString
    {
    public:
        using DString::DString;
        std::size_t GetMaxLength() const override;
    };
    // The connection's choices are numbered from 0: "Manual", "Ethernet", "PPP" and "None" are
    // choices like the others.
    class ChoiceField : public KeywordTextField<DEnumerated>
    {
    public:
        using KeywordTextField::KeywordTextField;
        std::uint32_t GetUnavailableChoice() const override { return 0xFFFFFFFF; }
    };

    DString m_connectionName{"ConnectionName"};
    ChoiceField m_configuration{"ConfigurationType", kConfigurations, 0};
    ChoiceField m_interface{"NetInterface", kInterfaces, 0};
    DFTCPIPAddress m_terminalAddress{"TerminalAddress"};
    DFTCPIPAddress m_dns1{"DNS1"};
    DFTCPIPAddress m_dns2{"DNS2"};
    DFTCPIPAddress m_gateway{"Gateway"};
    DFTCPIPAddress m_subnetMask{"Subnetmask"};
    DUnsigned m_connectionNumber{"ConnectionNumber"};
    ChoiceField m_serialProtocol{"SerialProtocol", kSerialProtocols, 0};
    ChoiceField m_security{"Security", kSecurityMethods, 0};
    DBoolean m_useVJCompression{"UseVJCompression"};
    DBoolean m_useLogonScript{"UseLogonScript"};
    LoginText m_userName{"UserName"};
    LoginText m_password{"Password"};
    DBoolean m_modemEnabled{"ModemEnabled"};
    DUnsigned m_modemDisconnectIdle{"ModemDisconnectIdle"};
    DString m_modemTelephoneNumber{"ModemTelephoneNumber"};
    DString m_modemSetupString{"ModemSetupString"};
    DUnsigned m_actAsServer{"ActAsServer"};
    DBoolean m_requestRemoteAddress{"RequestRemoteAddress"};
    DFTCPIPAddress m_requestedRemoteAddress{"RequestedRemoteAddress"};
    DFTCPIPAddress m_oldRequestedRemoteAddress{"OldRequestedRemoteAddress"};
    DBoolean m_requestLocalAddress{"RequestLocalAddress"};
    DFTCPIPAddress m_requestedLocalAddress{"RequestedLocalAddress"};
    DFTCPIPAddress m_oldRequestedLocalAddress{"OldRequestedLocalAddress"};
    std::array<DString, kScriptRows> m_logonScript{
        DString{"LogonScript_0"}, DString{"LogonScript_1"}, DString{"LogonScript_2"}, DString{"LogonScript_3"},
        DString{"LogonScript_4"}, DString{"LogonScript_5"}, DString{"LogonScript_6"}, DString{"LogonScript_7"},
        DString{"LogonScript_8"}, DString{"LogonScript_9"}};
    DBoolean m_connectAtBoot{"ConnectAtBoot"};
    SetupIOField<kType> m_connectSignal{"ConnectSignal"};
    SetupIOField<kType> m_connectedSignal{"ConnectedSignal"};
    DBoolean m_useRemoteAsGW{"UseRemoteAsGW"};
};

// The TCP/IP connections: on a model with a connection adapter always connections 1 and 2.
class DSetupNetConnections final : public DSetupContainer<kTypeNetConnections>
{
public:
    static const RuntimeClass kRuntimeClass;
    DSetupNetConnections() { EnsureConnections(); }
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetConnections>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeNetConn; }
    // The connections go as the model's connection adapter writes them; nothing without one.
    bool WriteToTerminal(TransferMessage& message) override { return DBase::WriteToTerminal(message); }
    bool ReadFromTerminal(TransferMessage& message) override { return DBase::ReadFromTerminal(message); }
    bool IsSupportedByTerminal() const override;
    void Initialize() override { DBase::Initialize(); }
    // With apply, a missing connection 1 or 2 is made anew.
    bool PurgeUnsupported(bool apply) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;

    // Appends connection 1, then 2, where the model has a connection adapter and it is missing.
    void EnsureConnections();
    // The connection of that number; null when none.
    DSetupNetConn* FindConnection(std::uint32_t number) const;
};

// A user account of the terminal's network services: name, password and four access rights.
class DSetupNetAccount final : public DSetupObject
{
public:
    static constexpr std::uint32_t kType = kTypeNetAccount;
    static constexpr int kRightCount = 4;
    static const RuntimeClass kRuntimeClass;

    DSetupNetAccount();
    DSetupNetAccount(const DSetupNetAccount&) = delete;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kType; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetAccount>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DSetupObject::GetFieldEnumerator(level - 1);
    }
    // The fields stay as they are.
    void Initialize() override { DBase::Initialize(); }
    using DSetupObject::Verify;
    // The adapter's check; a project test also lists an account with rights but no password.
    bool Verify(std::uint32_t context, DDataField*& failing) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    static std::unique_ptr<DBase> Create() { return std::make_unique<DSetupNetAccount>(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    int GetAccessRightCount() const { return kRightCount; }
    // Whether right i is offered on the model; its value through value when it is.
    bool GetAccessRight(int i, bool* value) const;
    void SetAccessRight(int i, int value);

    // User name and password: as long as the adapter allows (no limit without one).
    class LoginText : public DString
    {
    public:
        using DString::DString;
        std::size_t GetMaxLength() const override;
    };
    // One access right; offered where the adapter uses it.
    class Accessright : public DBoolean
    {
    public:
        explicit Accessright(int index);
        int GetIndex() const { return m_index; }
        bool IsAvailable() const override;

    private:
        int m_index;
    };

    LoginText m_username{"Username"};
    LoginText m_password{"Password"};
    std::array<Accessright, kRightCount> m_rights{Accessright{0}, Accessright{1}, Accessright{2}, Accessright{3}};
};

class DSetupNetAccounts final : public DSetupContainer<kTypeNetAccounts>
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetupNetAccounts>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeNetAccount; }
    // The accounts go as the model's account adapter writes them; nothing without one.
    bool WriteToTerminal(TransferMessage& message) override { return DBase::WriteToTerminal(message); }
    bool ReadFromTerminal(TransferMessage& message) override { return DBase::ReadFromTerminal(message); }
    bool IsSupportedByTerminal() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;

    // The first account of that user name (letter case counts); null when none.
    DSetupNetAccount* FindAccount(std::string_view userName) const;
};
