#pragma once

#include "core/ObjectTypeIds.h"
#include "model/setup/DSetupObject.h"
#include "model/setup/SetupFields.h"

#include <array>
#include <utility>

class DPortConfig;
class DSetup;

// Which terminal function uses which port: eleven role fields over one table of port values.
class DPortSel final : public DSetupLeaf<DPortSel>
{
public:
    static constexpr std::uint32_t kType = kTypePortSel;
    static constexpr int kRoleCount = 11;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kPorts[14];

    // Port values and role numbers the port rules name.
    enum Port : std::uint32_t { kPortNone = 1, kPortRS232 = 2, kPortRS422 = 3 };
    enum Role : int { kRoleHMITools = 3, kRoleController1 = 4, kRoleTranspMode = 5, kRoleController2 = 11 };

    // One role's port; the extra word of a port value is its menu command.
    class PortField : public SetupChoiceField<kType>
    {
    public:
        PortField(const char* keyName, int roleId) : SetupChoiceField(keyName, kPorts, 1), m_roleId(roleId) {}
        int GetRoleId() const { return m_roleId; }
        std::uint32_t GetPort() const { return GetValue(); }
        void SetPort(std::uint32_t port) { SetValue(port); }

    private:
        int m_roleId;
    };

    DPortSel() { ApplyModelDefaults(); }
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // The setup whose port configurations and expansion cards the port rules read; a port
    // selection of its own (a copy, a clipboard object) has none.
    void SetSetup(DSetup* setup) { m_setup = setup; }

    // The field of a role number (1 to 11); null for any other number.
    PortField* GetFieldByRole(int role);
    // Gives the field the port (with no field nothing is assigned); true when the selection holds.
    bool AssignPort(PortField* field, std::uint32_t port);
    // Assigns a port to a role; a controller given a serial port gets that port's configuration
    // for itself. False for a role without field.
    bool SetFunctionPort(int role, std::uint32_t port);
    // Controller 1 or 2 takes the port its driver proposes; false without a driver.
    bool AssignDriverDefaultPort(int controller);
    // When exactly one controller sits on a serial port, transparent mode and the tools program go
    // to the other serial port, whose configuration is set up for that controller.
    void CheckPortConflict();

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

    // Back to the defaults for the port's use by a controller (0: none).
    virtual void InitializeForPort(int controller);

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

    private:
        const DBase* m_owner;  // the configuration that holds the field
    };

    PortField<DFBaudrate> m_baudrate{*this, "Baudrate"};
    PortField<DFParity> m_parity{*this};
    DUnsigned m_stopBits{"StopBits"};
    PortField<DUnsigned> m_dataBits{*this, "DataBits"};
    PortField<DEnumerated> m_connection{*this, "Connection", kConnections, 0};

private:
    std::uint32_t m_type;
};
