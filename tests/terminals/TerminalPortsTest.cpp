/*
 * Checks which ports a terminal model may use, which of them the controller drivers accept, and
 * which capability bits result for a port function and port. The models are asked questions while
 * a test environment is installed; card ports, assigned ports and drivers placed in that
 * environment steer the answers. A driver exists only once Driver1 or Driver2 has been called, so
 * the order of statements matters: several tests take the driverless answer first and add
 * acceptance afterwards. The later tests call the J-series rules directly through a wrapper and
 * compare whole bit patterns.
 */
#include "terminals/ZAVJ700_120.h"
#include "tests/terminals/TerminalTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A J-series model with every port, used to exercise the shared port rules.
class AllPortsModel : public ZAVJ700_120
{
public:
    bool HasPort(int port) const override { return port >= kPortRS232 && port <= kPortCfet; }
    bool IsOption9() const override { return true; }
    bool SupportsDriverDownload() const override { return true; }
};

// The same with an expansion keyboard, whose adapter is not built into this program.
class KeyboardPortsModel : public AllPortsModel
{
protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // Only the Jkey entry differs from the base table, so a changed answer between the two
        // models can be traced to that one variant.
        return kind == AdapterKind::Jkey ? "TestJkey" : AllPortsModel::GetAdapterVariant(kind);
    }
};

// GoogleTest builds a new fixture object for each test, so drivers, card ports and assignments
// made in one test do not reach the next.
class Ports : public testing::Test
{
protected:
    // Creates the driver on the first call and returns the same one afterwards. Calling it is
    // therefore enough to end the "no driver" state, and a reference kept from it dangles once
    // environment.driver1 is reset.
    TestDriver& Driver1()
    {
        if (!environment.driver1)
            environment.driver1 = std::make_unique<TestDriver>();
        return *environment.driver1;
    }
    TestDriver& Driver2()
    {
        if (!environment.driver2)
            environment.driver2 = std::make_unique<TestDriver>();
        return *environment.driver2;
    }

    TestPortEnvironment environment;
    // Must stay declared after environment: it holds that object's address, and members are
    // destroyed in reverse order, so the installation ends before the environment does.
    ScopedPortEnvironment installed{&environment};
};

} // namespace

TEST_F(Ports, UsablePorts)
{
    const ZAV50_230 zav50;
    const ZAVJ700_110 j710;
    for (const Terminal* model : {static_cast<const Terminal*>(&zav50), static_cast<const Terminal*>(&j710)}) {
        EXPECT_TRUE(model->IsPortUsable(kPortNone));
        EXPECT_FALSE(model->IsPortUsable(kPortUnset));
        EXPECT_TRUE(model->IsPortUsable(kPortRS422));
    }
    EXPECT_FALSE(zav50.IsPortUsable(kPortVrc50jRS422));  // the model has no such port
    EXPECT_FALSE(j710.IsPortUsable(kPortVrc50jRS422));   // no card offers it

    // A new model object is asked from here on, because j710 has already been questioned without
    // this creator and each terminal keeps its own adapters.
    ScopedAdapter expansion("TOSetupExpansionPorts", &CreateAdapter<TestExpansionPorts>);
    const ZAVJ700_110 withSlots;
    // The first number of the key is the slot. Slot 2 exists on this model, so its port becomes
    // usable; the entry for slot 3 below adds nothing.
    environment.cardPorts[{2, 3}] = kPortVrc50jRS422;
    EXPECT_TRUE(withSlots.IsPortUsable(kPortVrc50jRS422));
    EXPECT_FALSE(withSlots.IsPortUsable(kPortVrcpbdp));
    environment.cardPorts[{3, 1}] = kPortVrcpbdp;  // beyond the model's two slots
    EXPECT_FALSE(withSlots.IsPortUsable(kPortVrcpbdp));
}

TEST_F(Ports, DriverDecidesControllerPorts)
{
    const ZAVJ700_110 model;
    // No driver exists yet. The printer passes even with kPortUnset, while the controller is
    // refused an ordinary RS232 port, so only the latter depends on a driver here.
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnPrinter, kPortVrcpiParallel));
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnPrinter, kPortUnset));
    EXPECT_FALSE(model.DriverAllowsPort(kPortFnPlc, kPortRS232));  // no driver

    // The first number goes with the port function, the second with the port: {5, 1} admits the
    // controller on RS232, {5, 9} on kPortVrcpbdp, and {7, 6} the modem on kPortVrcpiRS232.
    // Despite {5, 0}, the ports in the loop below must still be refused.
    Driver1().accepted = {{5, 1}, {5, 9}, {7, 6}, {5, 0}};
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnPlc, kPortRS232));
    EXPECT_FALSE(model.DriverAllowsPort(kPortFnPlc, kPortRS422));
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnPlc, kPortVrcpbdp));
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnModem, kPortVrcpiRS232));
    for (int port : {6, 9, 0, 1, 15}) {  // parallel ports, none, outside
        EXPECT_FALSE(model.DriverAllowsPort(kPortFnPlc, port)) << port;
        EXPECT_FALSE(model.DriverAllowsPort(kPortFnPlc2, port)) << port;
    }
    // Driver 1 is present and accepts several ports by now, but it does not answer for controller
    // 2.
    for (int port = kPortRS232; port <= kPortCfet; ++port)
        EXPECT_FALSE(model.DriverAllowsPort(kPortFnPlc2, port)) << port;  // no driver for controller 2

    Driver2().accepted = {{5, 1}};
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnPlc2, kPortRS232));
    EXPECT_FALSE(model.DriverAllowsPort(kPortFnPlc2, kPortRS422));
}

TEST_F(Ports, TransparentModePorts)
{
    const ZAVJ700_110 model;
    EXPECT_TRUE(model.DriverAllowsPort(kPortFnTranspMode, kPortRS232));  // no driver download: built-in ports

    const AllPortsModel withDownload;
    EXPECT_FALSE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortRS232));
    Driver2().accepted = {{2, 1}};
    EXPECT_TRUE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortRS232));  // driver 1 refused, driver 2 accepts
    // One accepting driver is enough: RS422 passes through driver 1 although driver 2 lists only
    // {2, 1}.
    Driver1().accepted = {{2, 2}};
    EXPECT_TRUE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortRS422));

    // On an Ethernet port, transparent mode follows a TCP/IP connection already on Ethernet.
    EXPECT_FALSE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortEthernetCx));
    // The connection sits on kPortEthernetTp while the question is about kPortEthernetCx, so the
    // two need not share the same Ethernet port.
    environment.assigned[kPortFnTcpIpConn2] = kPortEthernetTp;
    EXPECT_FALSE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortEthernetCx));  // no dual-driver support
    Driver1().supportedFunction = 2;
    EXPECT_TRUE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortEthernetCx));
    // Driver 1 still supports function 2 here, so the refusal shows that both conditions are
    // needed: the driver's support and a connection on Ethernet.
    environment.assigned[kPortFnTcpIpConn2] = kPortRS232;
    EXPECT_FALSE(withDownload.DriverAllowsPort(kPortFnTranspMode, kPortEthernetCx));
}

TEST_F(Ports, RootLineCapabilities)
{
    const ZAV50_230 zav50;
    const ZAV50_300 zav53;
    const ZAVJ700_100 j700;
    const ZAVJ700_110 j710;
    struct Case
    {
        const Terminal& model;
        int function;
        int port;
        // The two expectations differ only in kPortFnPlc rows with a port other than 0. For zav50
        // on port 2, acceptance raises 0x007 to 0x107.
        int withDriver;
        int withoutDriver;
    };
    const Case cases[] = {
        {zav50, kPortFnPrinter, 0, 0x00B, 0x00B},      {zav50, kPortFnPrinter, 2, 0x10B, 0x10B},
        {zav50, kPortFnPrinter, 4, 0x00B, 0x00B},      {zav50, kPortFnPlc, 0, 0x007, 0x007},
        {zav50, kPortFnPlc, 2, 0x107, 0x007},          {zav50, kPortFnTranspMode, 3, 0x10B, 0x10B},
        {zav50, kPortFnHmiTools, 0, 0, 0},             {zav50, kPortFnNet, 0, 0, 0},
        {zav53, kPortFnNet, 0, 0x001, 0x001},          {zav53, kPortFnNet, 1, 0x101, 0x101},
        {zav53, kPortFnNet, 2, 0x101, 0x101},          {zav53, kPortFnNet, 4, 0x001, 0x001},
        {zav53, kPortFnPlc, 3, 0x107, 0x007},          {j700, kPortFnNet, 1, 0, 0},
        {j700, kPortFnPrinter, 2, 0x10B, 0x10B},       {j710, kPortFnPlc, kPortVrcpbdp, 0x307, 0x007},
        {j710, kPortFnNet, 0, 0x001, 0x001},           {j710, kPortFnNet, 5, 0x101, 0x101},
        {j710, kPortFnNet, 2, 0x001, 0x001},           {j710, kPortFnPrinter, 5, 0x00B, 0x00B}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model.GetModelId() << ": function " << c.function << ", port " << c.port);
        // The previous row left a driver behind. It has to go before the driverless check, and
        // Driver1() then makes a new one for the second check.
        environment.driver1.reset();
        EXPECT_EQ(c.model.GetPortCapabilities(c.function, c.port), c.withoutDriver);
        Driver1().accepted = {{5, 1}, {5, 2}, {5, 9}};
        EXPECT_EQ(c.model.GetPortCapabilities(c.function, c.port), c.withDriver);
    }
}

TEST_F(Ports, SharablePortFunctions)
{
    const ZAV50_230 model;
    std::array<int, 4> list{};
    EXPECT_EQ(model.GetSharablePortFunctions(kPortFnPrinter, list), 4);
    EXPECT_EQ(list, (std::array<int, 4>{kPortFnPrinter, kPortFnTranspMode, kPortFnNoProt, kPortFnHmiTools}));
    std::array<int, 3> three{};
    EXPECT_EQ(model.GetSharablePortFunctions(kPortFnNoProt, three), 3);
    EXPECT_EQ(three, (std::array<int, 3>{kPortFnPrinter, kPortFnTranspMode, kPortFnNoProt}));
    // The count comes back even when there is no room to write anything.
    EXPECT_EQ(model.GetSharablePortFunctions(kPortFnTranspMode, {}), 3);
    std::array<int, 2> tooShort{-1, -1};
    // A list that is too short is left untouched instead of being partly filled; the preset -1
    // values would reveal a write.
    EXPECT_EQ(model.GetSharablePortFunctions(kPortFnPrinter, tooShort), 3);
    EXPECT_EQ(tooShort, (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(model.GetSharablePortFunctions(kPortFnHmiTools, list), 0);  // not available on this model
    EXPECT_EQ(model.GetSharablePortFunctions(kPortFnPlc, list), 0);
}

TEST_F(Ports, DefaultPortIsTheFirstUsableDefault)
{
    ScopedAdapter expansion("TOSetupExpansionPorts", &CreateAdapter<TestExpansionPorts>);
    const ZAVJ700_110 model;
    environment.cardPorts[{1, 2}] = kPortVrcpbdp;
    EXPECT_EQ(model.GetDefaultPort(kPortFnPlc), 0);  // the driver refuses the card
    // This pair belongs to kPortVrcpbdp. With the card in slot 1 and the driver's acceptance, the
    // controller's default changes from 0 to that port, while the printer's stays 0.
    Driver1().accepted = {{5, 9}};
    EXPECT_EQ(model.GetDefaultPort(kPortFnPlc), kPortVrcpbdp);
    EXPECT_EQ(model.GetDefaultPort(kPortFnPrinter), 0);
    // The driver still accepts the port, yet removing the card brings the default back to 0, so
    // the answer follows the cards present at the time of the call.
    environment.cardPorts.clear();
    EXPECT_EQ(model.GetDefaultPort(kPortFnPlc), 0);
}

TEST_F(Ports, JSeriesCapabilities)
{
    const Exposed<AllPortsModel> model;
    struct Case
    {
        int function;
        int port;
        int expected;
    };
    // Port 2 is covered by {5, 1} and yields 0x105 for the controller; port 3 has no pair here and
    // yields 0x005, without the 0x100 bit.
    Driver1().accepted = {{5, 1}, {5, 9}, {5, 11}};
    const Case cases[] = {
        {kPortFnModem, 0, 0x001},     {kPortFnModem, 2, 0x101},     {kPortFnModem, 5, 0x101},
        {kPortFnModem, 4, 0x001},     {kPortFnPrinter, 9, 0x105},   {kPortFnPrinter, 0, 0x001},
        {kPortFnPrinter, 2, 0x101},   {kPortFnPrinter, 4, 0x001},   {kPortFnTcpIpConn1, 0, 0x005},
        {kPortFnTcpIpConn1, 1, 0x101}, {kPortFnTcpIpConn2, 3, 0x105}, {kPortFnTcpIpConn2, 13, 0x101},
        {kPortFnTcpIpConn1, 4, 0},    {kPortFnPlc, 0, 0x005},       {kPortFnPlc, 2, 0x105},
        {kPortFnPlc, 3, 0x005},       {kPortFnPlc, 11, 0x305},      {kPortFnPlc, 12, 0x101},
        {kPortFnTranspMode, 0, 0},    {kPortFnNet, 2, 0x100},       {kPortFnPadlix, 2, 0x100}};
    for (const Case& c : cases)
        EXPECT_EQ(model.GetPortCapabilitiesJ(c.function, c.port), c.expected)
            << "function " << c.function << ", port " << c.port;

    // None of the accepted pairs starts with 2, and the transparent mode row above gave 0. Support
    // for function 2 alone now turns that into 0x001.
    Driver1().supportedFunction = 2;
    EXPECT_EQ(model.GetPortCapabilitiesJ(kPortFnTranspMode, 0), 0x001);
}

TEST_F(Ports, KeyboardNetworkNeedsAnExpansionKeyboard)
{
    // The model's variant table decides, whether or not the keyboard's adapter is built.
    const Exposed<KeyboardPortsModel> model;
    EXPECT_EQ(model.GetPortCapabilitiesJ(kPortFnPadlix, 0), 0x001);
    EXPECT_EQ(model.GetPortCapabilitiesJ(kPortFnPadlix, 2), 0x105);
    EXPECT_EQ(model.GetPortCapabilitiesJ(kPortFnPadlix, 4), 0x001);
    // The same question without a Jkey variant loses the 0x005 part of 0x105 and keeps 0x100.
    EXPECT_EQ(Exposed<AllPortsModel>().GetPortCapabilitiesJ(kPortFnPadlix, 2), 0x100);
}

TEST_F(Ports, SecondControllerAndEthernetExtensions)
{
    const Exposed<AllPortsModel> model;
    Driver1().accepted = {{2, 11}};
    EXPECT_EQ(model.GetPortCapabilitiesJ2(kPortFnTranspMode, 12), 0x100);
    EXPECT_EQ(model.GetPortCapabilitiesJ2(kPortFnTranspMode, 4), 0);

    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 0), 0x005);
    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 2), 0x100);  // no second driver
    // For port 2 this adds the 0x005 part to the 0x100 seen without a second driver. Port 5 stays
    // at 0 even with the driver present.
    Driver2().accepted = {{5, 1}, {5, 10}, {5, 11}};
    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 1), 0x005);
    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 2), 0x105);
    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 10), 0x305);
    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 14), 0x301);
    EXPECT_EQ(model.GetPortCapabilitiesJ3(kPortFnPlc2, 5), 0);
}
