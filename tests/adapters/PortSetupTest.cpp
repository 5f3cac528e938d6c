/*
 * Checks which serial settings and ports each terminal model takes, and how the port selection
 * hands out ports to its roles. A terminal is made current first and the fields judge values by
 * it, so one object can answer differently once another terminal is current. The port selection
 * also needs an installed environment, which supplies controller drivers and card ports. SetPort
 * places a port without regard to other roles, while AssignPort moves the roles that conflict or
 * leaves everything as it was. The last part compares printed listings with the fields a model
 * offers.
 */
#include "adapters/setup/TOPortSel.h"
#include "adapters/setup/TOPorts.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The accepted rates in ascending order, handed to StepDownBaudrate as spans. kJ50 starts at 9600,
// so a slower proposal finds nothing below it there.
constexpr std::uint32_t kTo38400[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
constexpr std::uint32_t kTo57600[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600};
constexpr std::uint32_t kJ50[] = {9600, 19200, 38400};

// The rates, stations and ports each model's serial port adapters take.
TEST(SerialPorts, RatesStationsAndPortsAreTheModelsVariants)
{
    struct Rate
    {
        const char* model;
        std::uint32_t rate;
        bool controller;  // the controller port's (and so every serial port's) "Baudrate" offers it
        bool config;      // the port configurations take it
    };
    // In the ZAVJ50_100 row the two answers part: the serial ports offer 4800 and the port
    // configurations refuse it. One list of rates can therefore not serve both.
    const Rate rates[] = {
        {"ZAV50_230", 38400, true, true},    {"ZAV50_230", 57600, false, false},
        {"ZAV90_100", 38400, false, false},  {"ZAV90_100", 57600, true, true},
        {"ZAVJ700_100", 57600, true, true},  {"ZAVJ700_100", 115200, false, false},
        {"ZAVJ700_110", 115200, true, true}, {"ZAVJ50_100", 4800, true, false},
    };
    for (const Rate& c : rates) {
        CurrentModel model(c.model);
        DPLCPort controller;
        DPTNPort printer;
        DPortConfig config(kTypeRS232);
        EXPECT_EQ(controller.m_baudrate.IsInRange(c.rate), c.controller) << c.model << " " << c.rate;
        EXPECT_EQ(printer.m_baudrate.IsInRange(c.rate), c.controller) << c.model << " " << c.rate;
        EXPECT_EQ(config.m_baudrate.IsInRange(c.rate), c.config) << c.model << " " << c.rate;
    }

    CurrentModel model("ZAV50_230");
    DPLCPort controller;
    DPTNPort printer;
    EXPECT_TRUE(controller.m_station.IsInRange(31));
    EXPECT_FALSE(controller.m_station.IsInRange(32));
    // The code is that of the latest check, so it is read before another field is asked.
    EXPECT_EQ(GetLastValidationCode(), kErrTooLarge);
    EXPECT_TRUE(printer.m_station.IsInRange(32));
    EXPECT_FALSE(printer.m_station.IsInRange(33));
    // Neither the computer-link module nor its stations are offered; a port must be chosen.
    EXPECT_FALSE(controller.m_useAJ71.IsAvailable() || controller.m_station.IsAvailable() ||
                 controller.m_thisNode.IsAvailable());
    EXPECT_FALSE(controller.m_port.IsChoiceAvailable(1));
    EXPECT_TRUE(controller.m_port.IsChoiceAvailable(2) && printer.m_port.IsChoiceAvailable(3));
    {
        // The controller port was created under ZAV50_230, where station 32 was too large. It
        // takes 200 now, because the range is asked of the terminal that is current at the time of
        // the check.
        CurrentModel j300("ZAVJ300_100");
        EXPECT_TRUE(controller.m_station.IsInRange(200));
    }
    {
        CurrentModel net("ZAV50_300");
        DNetPort port;
        EXPECT_TRUE(port.IsSupportedByTerminal());
        EXPECT_EQ(port.m_baudrate.GetValue(), 38400u);
        EXPECT_EQ(port.m_station.GetText(), "None");
        EXPECT_TRUE(port.Verify(0));
        // Setting the value does not refuse it. The rate is caught by Verify, which also names the
        // field.
        port.m_baudrate.SetValue(57600);
        DDataField* failing = nullptr;
        EXPECT_FALSE(port.Verify(0, failing));
        EXPECT_EQ(failing, &port.m_baudrate);
    }
    {
        CurrentModel later("TARVIK20_100");
        EXPECT_FALSE(DNetPort().IsSupportedByTerminal());
    }
}

// The printer port starts on the serial port the controller leaves free: RS-232 beside the
// controller's RS-422, with the controller's line settings.
TEST(SerialPorts, PrinterPortDefaultsOppositeTheController)
{
    for (const char* name : {"ZAV50_230", "ZAV90_100", "ZAVJ700_100"}) {
        CurrentModel model(name);
        DPLCPort controller;
        EXPECT_EQ(controller.m_port.GetValue(), 3u) << name;  // never "None"
        EXPECT_TRUE(controller.Verify(0)) << name;
        // Created while the terminal is current, since the values checked below are the ones it
        // starts with.
        DPTNPort printer;
        EXPECT_EQ(printer.m_port.GetValue(), 2u) << name;
        EXPECT_EQ(printer.m_baudrate.GetValue(), 9600u) << name;
        EXPECT_EQ(printer.m_dataBits.GetValue(), 8u) << name;
        EXPECT_EQ(printer.m_station.GetValue(), 0u) << name;
        EXPECT_TRUE(printer.Verify(0)) << name;
    }
}

TEST(PortConfiguration, TheDriversRateStepsDownToOneThePortTakes)
{
    struct Case
    {
        std::uint32_t proposal;
        // Only a view of one of the arrays above; an empty one stands for a port that accepts no
        // rate.
        std::span<const std::uint32_t> accepted;
        std::uint32_t result;
    };
    // An accepted proposal is kept, as 19200 with kJ50, and one that is too fast lands on the
    // fastest accepted rate, as 115200 with kTo57600 on 57600. Below the accepted rates the
    // outcomes differ: 4800 with kJ50 gives 9600, but 300 with kTo38400 gives 38400. With nothing
    // accepted the result is 9600, whatever was proposed.
    const Case cases[] = {
        {57600, kTo38400, 38400}, {115200, kTo57600, 57600}, {115200, kTo38400, 38400},
        {4800, kJ50, 9600},       {19200, kJ50, 19200},      {57600, kJ50, 38400},
        {300, kTo38400, 38400},   {1200, {}, 9600},          {9600, {}, 9600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepDownBaudrate(c.proposal, c.accepted), c.result) << c.proposal;
}

TEST(PortConfiguration, WithoutAControllerTheLineIs9600None8And1AndTheConnectionIsThePorts)
{
    CurrentModel model("ZAV50_230");
    DPortConfig rs232(kTypeRS232), rs422(kTypeRS422);
    // Port 0 gives connection 1 and port 2 gives connection 2, as checked below.
    rs232.InitializeForPort(0);
    rs422.InitializeForPort(2);
    EXPECT_EQ(rs232.GetSummaryText(), " (9600, None, 8, 1)");
    EXPECT_EQ(rs232.m_connection.GetValue(), 1u);
    EXPECT_EQ(rs422.m_connection.GetValue(), 2u);
    EXPECT_FALSE(rs232.m_connection.IsAvailable());
    // The connection check goes by the configuration's port.
    RenamedVariants j610({{AdapterKind::PortCfgRS232, "TOPortCfg_J610"}, {AdapterKind::PortCfgRS422, "TOPortCfg_J610"}});
    // The same two configurations are now judged by another adapter variant. The connection, not
    // available under ZAV50_230, becomes available without the objects being created anew.
    ScopedCurrentTerminal current(&j610);
    EXPECT_TRUE(rs232.m_connection.IsAvailable());
    EXPECT_TRUE(rs232.m_connection.IsChoiceAvailable(1) && rs232.m_connection.IsChoiceAvailable(3));
    EXPECT_FALSE(rs232.m_connection.IsChoiceAvailable(2));
    // The refused choice can still be stored, which lets Verify find it and point to the
    // connection field.
    rs232.m_connection.SetValue(2);
    DDataField* failing = nullptr;
    EXPECT_FALSE(rs232.Verify(0, failing));
    EXPECT_EQ(failing, &rs232.m_connection);
    RenamedVariants tarvik12({{AdapterKind::PortCfgRS232, "TOPortCfg_TARVIK12"},
                              {AdapterKind::PortCfgRS422, "TOPortCfg_TARVIK12"}});
    ScopedCurrentTerminal current12(&tarvik12);
    // Both kinds use the same variant here, yet choice 3 is refused for RS-232 and accepted for
    // RS-422. The adapter has to look at the type of the configuration it is asked about.
    EXPECT_FALSE(rs232.m_connection.IsChoiceAvailable(3));
    EXPECT_TRUE(rs422.m_connection.IsChoiceAvailable(3));
}

// A controller driver that takes every port.
class AcceptingDriver : public ControllerDriverQueries
{
public:
    // Answers yes to any function number, so that a refused port in these tests comes from the
    // port rules and not from the driver.
    int IsFunctionSupported(int) override { return 1; }
    bool IsFunctionValidOnPort(int, int) override { return true; }
};

// The project as the port rules see it, with a driver that takes every port.
class PortsEnvironment : public TestPortEnvironment
{
public:
    // Hands out the same driver for each controller number. The environment owns it, so the
    // pointer must not be used after the environment is gone.
    ControllerDriverQueries* GetControllerDriver(int) override { return &accepting; }
    AcceptingDriver accepting;
};

// A J-series model with both built-in ports and every card port, two controllers and the J
// answers of the later families; transparent mode may share a TCP/IP connection's port.
class PortTestModel : public ZAVJ700_120
{
public:
    // A range test with both ends included: a port whose number lies in between counts as present.
    bool HasPort(int port) const override { return port >= kPortRS232 && port <= kPortCfet; }
    bool IsOption9() const override { return true; }
    bool SupportsSecondController() const override { return true; }
    int GetPortCapabilities(int function, int port) const override { return GetPortCapabilitiesJ3(function, port); }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // Only the network service adapter is exchanged; the other kinds keep the variants of the
        // base model.
        return kind == AdapterKind::SetupNetService ? "TOSetupNetService_J150ET" : ZAVJ700_120::GetAdapterVariant(kind);
    }
};

// The first serial model with only its RS-232 port: the printer's roles and the controller both
// need a port, and the controller needs one of its own.
class OnePortModel : public ZAV50_230
{
public:
    // With a single port there is nowhere to move a role to, which is what the restoring of a
    // failed assignment needs.
    bool HasPort(int port) const override { return port == kPortRS232; }
};

class PortSelection : public testing::Test
{
protected:
    // Runs after the members below are set up, so the card ports are added to an environment that
    // is already installed, but before a test creates its selection.
    PortSelection()
    {
        m_environment.cardPorts[{1, 1}] = kPortEthernetTp;
        m_environment.cardPorts[{2, 2}] = kPortVrcpiRS422;
    }
    using Port = DPortSel::PortField;
    // The role must be one the selection has, because the pointer is dereferenced unchecked.
    static Port& Role(DPortSel& selection, int role) { return *selection.GetFieldByRole(role); }
    // Each role's port in field order.
    static std::string Ports(const DPortSel& selection)
    {
        // A space follows each number, also the last, so the expected texts end with one.
        std::string text;
        for (const Port& field : selection.m_roles)
            text += std::to_string(field.GetPort()) + " ";
        return text;
    }

    // The order of these members matters: the environment and the model come before the scoped
    // objects that point at them, and are destroyed after them.
    PortsEnvironment m_environment;
    ScopedPortEnvironment m_installed{&m_environment};
    PortTestModel m_model;
    ScopedCurrentTerminal m_current{&m_model};
};

TEST_F(PortSelection, ARoleGivenATakenPortMovesTheOtherToTheFirstFreeValidPort)
{
    DPortSel selection;
    // Read by position: the fourth number is controller 1 and the fifth is transparent mode. Port
    // 1 means "None", 2 is RS-232 and 3 is RS-422.
    EXPECT_EQ(Ports(selection), "2 2 2 3 2 1 1 1 1 1 1 ");
    ASSERT_TRUE(selection.AssignPort(&Role(selection, DPortSel::kRoleController1), 2));
    // The controller needs its port for itself: the printer, no-protocol, tools and transparent
    // roles go to the first port they may take without a conflict, "None".
    EXPECT_EQ(Ports(selection), "1 1 1 2 1 1 1 1 1 1 1 ");
    // Port 3 is free since the controller moved to port 2, so transparent mode can take it.
    EXPECT_TRUE(selection.SetFunctionPort(DPortSel::kRoleTranspMode, 3));
    EXPECT_EQ(selection.GetRolePort(DPortSel::kRoleTranspMode), 3u);
    EXPECT_FALSE(selection.SetFunctionPort(12, 2));
}

TEST_F(PortSelection, TwoControllersShareAnEthernetPortButNotASerialOne)
{
    DPortSel selection;
    // The adapter is called directly because its code tells which rule failed; the cast is needed
    // as the selection returns a more general type.
    auto* adapter = dynamic_cast<TOPortSel*>(selection.GetSetupAdapter());
    ASSERT_NE(adapter, nullptr);
    DDataField* failing = nullptr;
    ASSERT_TRUE(selection.AssignPort(&Role(selection, DPortSel::kRoleController1), kPortEthernetTp));
    ASSERT_TRUE(selection.AssignPort(&Role(selection, DPortSel::kRoleController2), kPortEthernetTp));
    EXPECT_EQ(selection.GetRolePort(DPortSel::kRoleController1), std::uint32_t(kPortEthernetTp));
    EXPECT_NE(adapter->ValidateObject(selection, failing), kErrSameAsOther);

    // SetPort is used on purpose: it leaves both controllers on port 3, a state that AssignPort
    // would settle at once.
    Role(selection, DPortSel::kRoleController1).SetPort(3);
    Role(selection, DPortSel::kRoleController2).SetPort(3);
    EXPECT_EQ(adapter->ValidateObject(selection, failing), kErrSameAsOther);
    EXPECT_EQ(failing, &Role(selection, DPortSel::kRoleController2));
    // Assigning the port moves the first controller off it.
    ASSERT_TRUE(selection.AssignPort(&Role(selection, DPortSel::kRoleController2), 3));
    EXPECT_NE(selection.GetRolePort(DPortSel::kRoleController1), 3u);
    // A controller on the transparent-mode port is reported on the controller.
    Role(selection, DPortSel::kRoleController2).SetPort(1);
    // Controller 2 was put on "None" just before, so the port shared with transparent mode is the
    // conflict left to find.
    Role(selection, DPortSel::kRoleController1).SetPort(2);
    Role(selection, DPortSel::kRoleTranspMode).SetPort(2);
    EXPECT_EQ(adapter->ValidateObject(selection, failing), kErrSameAsOther);
    EXPECT_EQ(failing, &Role(selection, DPortSel::kRoleController1));
}

TEST_F(PortSelection, TcpIpConnectionsOfOneClassConflict)
{
    struct Case
    {
        std::uint32_t first, second;
        bool conflict;
    };
    // Two connections can clash on different ports: 2 with 3, 3 with 5, and 12 with 13. A pair
    // such as 2 and 12 goes together, and "None" does not conflict with port 2.
    const Case cases[] = {{2, 3, true}, {2, 12, false}, {3, 5, true}, {12, 13, true}, {1, 2, false}};
    DPortSel selection;
    // Clears the default ports first, so that the answers below depend on the two connections
    // alone.
    for (Port& field : selection.m_roles)
        field.SetPort(1);
    for (const Case& c : cases) {
        Role(selection, DPortSel::kRoleTcpIp1).SetPort(c.first);
        Role(selection, DPortSel::kRoleTcpIp2).SetPort(c.second);
        EXPECT_EQ(selection.IsInConflict(Role(selection, DPortSel::kRoleTcpIp1)), c.conflict) << c.first << c.second;
    }
    Role(selection, DPortSel::kRoleTcpIp1).SetPort(2);
    Role(selection, DPortSel::kRoleTcpIp2).SetPort(2);
    DDataField* failing = nullptr;
    auto* adapter = dynamic_cast<TOPortSel*>(selection.GetSetupAdapter());
    // Controller 1 goes to port 3 and the other roles to "None". This leaves port 2, shared by the
    // two connections, as the conflict, and the later connection is the one reported.
    Role(selection, DPortSel::kRoleController1).SetPort(3);
    for (int role : {DPortSel::kRolePrinter, DPortSel::kRoleNoProt, DPortSel::kRoleHMITools, DPortSel::kRoleTranspMode})
        Role(selection, role).SetPort(1);
    EXPECT_EQ(adapter->ValidateObject(selection, failing), kErrSameAsOther);
    EXPECT_EQ(failing, &Role(selection, DPortSel::kRoleTcpIp2));
}

TEST_F(PortSelection, TerminalCodesBothWays)
{
    DPortSel selection;
    struct Case
    {
        std::uint32_t port;
        int code;
    };
    // The codes are not the port numbers: port 2 has code 2, but port 3 has code 1 and "None" has
    // code 0. kPortCfet has no code and answers -1.
    const Case cases[] = {{1, 0}, {2, 2}, {3, 1}, {kPortEthernetTp, 17}, {kPortVrcpiRS422, 34}, {kPortCfet, -1}};
    Port& printer = Role(selection, DPortSel::kRolePrinter);
    for (const Case& c : cases) {
        printer.SetPort(c.port);
        EXPECT_EQ(printer.GetTerminalCode(), c.code) << c.port;
        // A port without a code cannot be read back, so the way back is skipped for it.
        if (c.code >= 0) {
            EXPECT_EQ(printer.SetFromTerminalCode(c.code), c.port) << c.code;
        }
    }
    Role(selection, DPortSel::kRoleTcpIp1).SetPort(kPortEthernetTp);
    // Code 4 names no port of its own. It resolves to the port of TCP/IP connection 1, which is
    // why that connection is given the Ethernet port first.
    EXPECT_EQ(printer.SetFromTerminalCode(4), std::uint32_t(kPortEthernetTp));
    // An unknown code answers 0, which is not even "None".
    EXPECT_EQ(printer.SetFromTerminalCode(99), 0u);

    // An uploaded selection holds codes; converting gives the ports back.
    for (Port& field : selection.m_roles)
        field.SetValue(0);
    // SetValue stores the raw codes, as an upload would: 1 becomes port 3, 17 becomes port 12 and
    // the zeros become 1. Transparent mode's 4 also becomes 12, although the connection it follows
    // stands later in the field order.
    Role(selection, DPortSel::kRoleController1).SetValue(1);
    Role(selection, DPortSel::kRoleTcpIp1).SetValue(17);
    Role(selection, DPortSel::kRoleTranspMode).SetValue(4);
    selection.ConvertFromTerminalCodes();
    EXPECT_EQ(Ports(selection), "1 1 1 3 12 1 12 1 1 1 1 ");
}

TEST_F(PortSelection, TheTransparentModeServiceRunsWhileItsPortIsATcpIpConnections)
{
    DSetup setup;
    setup.Initialize();
    DPortSel& selection = setup.GetPortSel();
    auto* service = dynamic_cast<DSetupNetService*>(setup.GetNetServices().FindService(kTypeNetServiceTransparentMode));
    ASSERT_NE(service, nullptr);
    // The service is off at first, goes on when transparent mode joins TCP/IP connection 1 on port
    // 2, and goes off again when transparent mode moves to port 3.
    EXPECT_FALSE(service->m_enabled.GetValue());
    ASSERT_TRUE(selection.SetFunctionPort(DPortSel::kRoleTcpIp1, 2));
    ASSERT_TRUE(selection.SetFunctionPort(DPortSel::kRoleTranspMode, 2));
    EXPECT_TRUE(selection.IsTranspPortSharedWithTcpIp());
    EXPECT_TRUE(service->m_enabled.GetValue());
    ASSERT_TRUE(selection.SetFunctionPort(DPortSel::kRoleTranspMode, 3));
    EXPECT_FALSE(service->m_enabled.GetValue());
    EXPECT_EQ(selection.GetControllerOppositeTranspPort(), 0);

    // A serial port newly taken by a TCP/IP connection runs at 57600, 8N1.
    auto previous = selection.CreateNew();
    // The copy has to be taken before the port changes, since the defaults are applied by
    // comparing the new selection with the earlier one.
    previous->CopyFrom(selection);
    // A rate other than the default, so that the change to 57600 can be seen.
    setup.GetRS422Config().m_baudrate.SetValue(9600);
    ASSERT_TRUE(selection.SetFunctionPort(DPortSel::kRoleTcpIp2, 3));
    selection.ApplyTcpIpConnDefaults(static_cast<DPortSel&>(*previous));
    EXPECT_EQ(setup.GetRS422Config().m_baudrate.GetValue(), 57600u);
}

TEST(PortSelectionFailure, ASelectionThatDoesNotSettleIsRestored)
{
    PortsEnvironment environment;
    ScopedPortEnvironment installed(&environment);
    OnePortModel model;
    ScopedCurrentTerminal current(&model);
    DPortSel selection;
    // Reads the ports afresh at each call, so the same lambda serves before and after the failed
    // assignment.
    const auto before = [&] {
        std::string text;
        for (const auto& field : selection.m_roles)
            text += std::to_string(field.GetPort()) + " ";
        return text;
    };
    const std::string kept = before();
    ASSERT_NE(dynamic_cast<TOPortSel*>(selection.GetSetupAdapter()), nullptr);
    // "None" is closed to the printer on this model, so its role cannot give way. The assignment
    // below has to fail and put back whatever it had moved.
    EXPECT_FALSE(selection.GetFieldByRole(DPortSel::kRolePrinter)->IsChoiceAvailable(1));
    // The printer's roles can go nowhere else when the controller takes their port.
    EXPECT_FALSE(selection.AssignPort(selection.GetFieldByRole(DPortSel::kRoleController1), 2));
    EXPECT_EQ(before(), kept);
}

std::string Listing(Printable& item)
{
    TextPrintDevice device;
    // Prints into a device that keeps plain text, with a default print selection, so that a
    // listing can be compared as a string.
    PrintDocument(device, item, PrintSelection{}, 320, 240);
    return device.GetText();
}

// The serial ports' and the port selection's listings: the fields the model offers.
TEST(PortListings, OfferedFieldsAreListed)
{
    CurrentModel model("ZAV50_300");
    DPLCPort controller;
    DPTNPort printer;
    DNetPort network;
    DPortConfig config(kTypeRS232);
    // Gives the configuration its port and line settings before it is printed.
    config.InitializeForPort(0);
    DPortSel selection;
    const std::string text =
        Listing(controller) + Listing(printer) + Listing(network) + Listing(config) + Listing(selection);
    // What is absent counts too: the controller has no station line while the printer port has
    // one, the port configuration shows no connection, and the TCP/IP roles are not listed.
    const char* const expected =
        "    CONTROLLER COMMUNICATION SETUP\n"
        "     Port : RS-422\n"
        "     Baud rate : 9600\n"
        "     Data bits : 8\n"
        "     Stop bits : 1\n"
        "     Parity : None\n"
        "    PRINTER/TRANSP./NO PROT PORT SETUP\n"
        "     Port : RS-232C\n"
        "     Baud rate : 9600\n"
        "     Data bits : 8\n"
        "     Stop bits : 1\n"
        "     Parity : None\n"
        "     Station : 0\n"
        "    NETWORK PORT SETUP\n"
        "     Baud rate : 38400\n"
        "     Data bits : 8\n"
        "     Stop bits : 1\n"
        "     Parity : None\n"
        "     Station : None\n"
        "    RS-232C port\n"
        "     Baud rate : 9600\n"
        "     Data bits : 8\n"
        "     Stop bits : 1\n"
        "     Parity : None\n"
        "    Port selections\n"
        "     Printer : RS-232C\n"
        "     No protocol mode : RS-232C\n"
        "     Network : None\n"
        "     Controller 1 : RS-422\n"
        "     Transparent mode : RS-232C\n";
    EXPECT_EQ(text, expected);
}

} // namespace
