#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <array>
#include <optional>
#include <string>
#include <vector>
#include <utility>

class DPortConfig;
class DSetup;

// Which terminal function uses which port: eleven role fields over one table of port values. The
// model says which roles exist and which ports each may take; an assignment that collides with
// another role moves that role to a free port, and the serial configurations and the
// transparent-mode network service follow the selection.
class DPortSel final : public DSetupLeaf<DPortSel>
{
public:
    static constexpr std::uint32_t kType = kTypePortSel;
    static constexpr int kRoleCount = 11;
    static constexpr int kLastPort = 14;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kPorts[14];

    // Port values and role numbers the port rules name.
    enum Port : std::uint32_t { kPortNone = 1, kPortRS232 = 2, kPortRS422 = 3 };
    enum Role : int {
        kRolePrinter = 1, kRoleNoProt = 2, kRoleHMITools = 3, kRoleController1 = 4, kRoleTranspMode = 5,
        kRoleNet = 6, kRoleModem = 7, kRolePadlix = 8, kRoleTcpIp1 = 9, kRoleTcpIp2 = 10, kRoleController2 = 11,
    };

    // One role's port; the extra word of a port value is its menu command.
    class PortField : public SetupChoiceField<kType>
    {
    public:
        PortField(const char* keyName, int roleId) : SetupChoiceField(keyName, kPorts, 1), m_roleId(roleId) {}
        int GetRoleId() const { return m_roleId; }
        std::uint32_t GetPort() const { return GetValue(); }
        // Stores the port; a change marks the selection (and its owners) modified.
        void SetPort(std::uint32_t port);
        // The port's code in the terminal's records: 0 none, 2 RS-232, 1 RS-422, 16 x slot + card
        // port for an expansion port; -1 for a port no fitted card offers.
        int GetTerminalCode() const;
        // The port value of a terminal code (0 for a code that names none).
        std::uint32_t SetFromTerminalCode(int code);
        // 1 RS-232, 2 RS-422, 3 parallel, 4 and 5 the fieldbus cards, 6 Ethernet; 0 for none.
        int GetPortClass() const { return PortClassOf(GetPort()); }
        // The adapter's role check of the port (it reads the role from the candidate).
        bool IsChoiceAvailable(std::uint32_t n) const override;

        const DPortSel* GetOwner() const { return m_owner; }
        void SetOwner(DPortSel* owner) { m_owner = owner; }

    protected:
        // The cards' port texts are the build's brand texts, in the choices as in the value's text.
        std::string EntryText(const EnumEntry& entry) const override;

    private:
        int m_roleId;
        DPortSel* m_owner = nullptr;  // not owned: the selection that holds the field
    };

    DPortSel();
    DPortSel(const DPortSel&) = delete;
    DPortSel& operator=(const DPortSel&) = delete;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    bool IsSupportedByTerminal() const override { return true; }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;

    // The setup whose port configurations, expansion cards and network services the port rules
    // read; a port selection of its own (a copy, a clipboard object) has none.
    void SetSetup(DSetup* setup) { m_setup = setup; }

    static int PortClassOf(std::uint32_t port);
    // The port (1..3) of the card in a slot (1..2): the owning setup's cards, else the current
    // project's; 0 when none.
    int GetCardPort(int slot, int n) const;

    // The field of a role number (1 to 11); null for any other number.
    PortField* GetFieldByRole(int role);
    const PortField* GetFieldByRole(int role) const;
    std::uint32_t GetRolePort(int role) const { return GetFieldByRole(role)->GetPort(); }
    // Gives the field the port and moves the roles it collides with (with no field only the
    // collisions are resolved). False, with the selection as it was, when five passes do not settle.
    bool AssignPort(PortField* field, std::uint32_t port);
    // Assigns a port to a role; a controller given a serial port gets that port's configuration
    // for itself. False for a role without field.
    bool SetFunctionPort(int role, std::uint32_t port);
    // Controller 1 or 2 takes the port its driver proposes; false without a driver.
    bool AssignDriverDefaultPort(int controller);
    // When exactly one controller sits on a serial port, transparent mode and the tools program go
    // to the other serial port, whose configuration is set up for that controller.
    void PlaceTranspOppositeController();
    // The same, as the driver choice calls it.
    void CheckPortConflict() { PlaceTranspOppositeController(); }
    // A serial port newly taken by a TCP/IP connection (compared with previous) runs at 57600 8N1.
    void ApplyTcpIpConnDefaults(const DPortSel& previous);
    bool IsTranspPortSharedWithTcpIp() const;
    bool IsTranspPortEthernet() const;
    // The controller on the serial port opposite transparent mode's; 0 when none.
    int GetControllerOppositeTranspPort() const;
    // The transparent-mode network service runs exactly while its port is a TCP/IP connection's.
    void UpdateTranspOverTcpService();
    // After an upload: every role's terminal code becomes a port value.
    void ConvertFromTerminalCodes();
    // One item of a role's port menu: the port's text, its menu command and whether it is the
    // role's port.
    struct PortMenuItem
    {
        std::string text;
        std::uint32_t commandId;
        bool checked;
    };
    // The ports a role may take, in port order (uikit's FillPortMenu makes the menu of them).
    std::vector<PortMenuItem> GetPortMenuItems(int role) const;

    // Whether two roles must follow one port (a role is linked with itself).
    bool IsLinkedRole(int a, int b) const;
    bool IsInConflict(const PortField& field) const;

    // In field order: printer, no-protocol mode, tools program, controller 1, transparent mode,
    // network, TCP/IP connections 1 and 2, modem, controller 2, keyboard network.
    std::array<PortField, kRoleCount> m_roles{
        PortField{"PrinterPort", 1}, PortField{"NoProtPort", 2}, PortField{"HMIToolsPort", 3},
        PortField{"PLCPort", 4}, PortField{"TranspModePort", 5}, PortField{"NetPort", 6},
        PortField{"TCPIPConn1Port", 9}, PortField{"TCPIPConn2Port", 10}, PortField{"ModemPort", 7},
        PortField{"PLC2Port", 11}, PortField{"PadlixPort", 8}};

private:
    // The configuration of a serial port (2 or 3) of the owning setup; null for other ports or
    // without a setup.
    DPortConfig* PortConfig(std::uint32_t port) const;
    void SetRolePort(PortField& field, std::uint32_t port);
    bool ResolveConflict(PortField& field, std::uint32_t avoid);

    DSetup* m_setup = nullptr;  // not owned: the setup that holds this selection
};

// The configuration of the RS-232 (type 115) or RS-422 (type 116) port. The type id is the
// constructor's; the setup builds both and initialises each before use.
class DPortConfig final : public DSetupObject
{
public:
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kConnections[3];

    explicit DPortConfig(std::uint32_t type = kTypeRS232) : m_type(type) {}

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return m_type; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DPortConfig>(m_type); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;

    // Back to the defaults for controller 1's use of the port.
    void Initialize() override { InitializeForPort(1); }
    // Back to the defaults for the port's use by a controller (0: none).
    virtual void InitializeForPort(int controller);
    bool IsSupportedByTerminal() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // " (<baud>, <parity>, <data bits>, <stop bits>)".
    std::string GetSummaryText() const;

    static std::unique_ptr<DBase> CreateRS232() { return std::make_unique<DPortConfig>(kTypeRS232); }
    static std::unique_ptr<DBase> CreateRS422() { return std::make_unique<DPortConfig>(kTypeRS422); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // A field offered where the adapter of its configuration's port (RS-232 or RS-422) uses it.
    template <class Kind>
    class PortField : public Kind
    {
    public:
        template <class... Args>
        explicit PortField(const DBase& owner, Args&&... args) : Kind(std::forward<Args>(args)...), m_owner(&owner)
        {
        }
        bool IsAvailable() const override { return DDataField::IsUsedByAdapter(m_owner->GetType(), *this); }
        const DBase& GetOwner() const { return *m_owner; }

    private:
        const DBase* m_owner;  // the configuration that holds the field
    };

    // The electrical connection; a list offers what the port's adapter accepts.
    // (uikit's FillConnectionComboBox lists the accepted choices.)
    class ConnectionField : public PortField<DEnumerated>
    {
    public:
        using PortField::PortField;
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };

    // A rate the adapter refuses is offered as an empty text.
    class BaudrateField : public PortField<DFBaudrate>
    {
    public:
        using PortField::PortField;
        bool IsInRange(std::uint32_t n) const override;
        std::optional<std::string> GetChoiceText(int index) const override;
        int GetChoiceCount() const override;
    };

    BaudrateField m_baudrate{*this, "Baudrate"};
    PortField<DFParity> m_parity{*this};
    DUnsigned m_stopBits{"StopBits"};
    PortField<DUnsigned> m_dataBits{*this, "DataBits"};
    ConnectionField m_connection{*this, "Connection", kConnections, 0};

private:
    std::uint32_t m_type;
};
