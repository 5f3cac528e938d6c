/*
 * Answers which ports a terminal has, which are usable and what each may serve. The root model
 * offers nothing; the usability and default-port searches build on the HasPort and
 * GetPortCapabilities answers of the concrete model. GetPortCapabilitiesJ, J2 and J3 are layers,
 * each starting from the bits of the one before. Questions to a controller driver pass through
 * DriverAllowsPort, and a missing environment or driver counts as a refusal there.
 */
#include "terminals/Terminal.h"

#include "core/BrandTexts.h"
#include "core/ObjectAdapter.h"
#include "core/StringTable.h"
#include "terminals/AdapterQueries.h"
#include "terminals/PortEnvironment.h"

#include <algorithm>
#include <array>
#include <string_view>

// The port answers of the root model and the shared port rules of the model families.

namespace {

constexpr unsigned kStringSlot = 678;
constexpr unsigned kStringExpansionSlots = 679;

// The driver's function kind of a port function; 0 = the driver is not asked.
int DriverFunctionKind(int function)
{
    // Both controllers ask for kind 5; they differ only in which driver DriverAllowsPort turns to.
    switch (function) {
    case kPortFnPlc: return 5;
    case kPortFnTranspMode: return 2;
    case kPortFnModem: return 7;
    case kPortFnPlc2: return 5;
    default: return 0;
    }
}

// The driver's connector number of ports 2 to 14; the parallel ports 6 and 9 have none (0).
constexpr std::array<int, 13> kConnectorOfPort = {1, 2, 3, 4, 0, 6, 7, 0, 10, 9, 11, 11, 11};

// Port 10 maps to connector 10 and port 11 to 9, so the number cannot be computed from the port.
// Ports outside 2 to 14, including "unset" and "none", give 0.
int DriverConnector(int port)
{
    return port >= kPortRS232 && port <= kPortCfet ? kConnectorOfPort[port - kPortRS232] : 0;
}

// Must agree with the entries of ports 12 to 14 in kConnectorOfPort, because DriverAllowsPort
// compares against it.
constexpr int kEthernetConnector = 11;

bool IsBuiltInPort(int port)
{
    return port == kPortRS232 || port == kPortRS422;
}

bool IsEthernetPort(int port)
{
    return port >= kPortEthernetTp && port <= kPortCfet;
}

ControllerDriverQueries* ControllerDriver(int controller)
{
    PortEnvironment* environment = GetPortEnvironment();
    return environment ? environment->GetControllerDriver(controller) : nullptr;
}

// Without an environment or a driver for this controller the answer is false.
bool DriverAccepts(int controller, int kind, int connector)
{
    ControllerDriverQueries* driver = ControllerDriver(controller);
    return driver && driver->IsFunctionValidOnPort(kind, connector);
}

// The driver function that lets transparent mode run beside controller 1.
constexpr int kDriverFunctionDualDriver = 2;

} // namespace

int Terminal::GetPortCapabilities(int, int) const
{
    return 0;
}

int Terminal::GetSharablePortFunctions(int, std::span<int>) const
{
    return 0;
}

bool Terminal::HasPort(int) const
{
    return false;
}

std::string Terminal::GetExpansionNodeText(int nodeKind) const
{
    switch (nodeKind) {
    case 1: return LoadResString(kStringExpansionSlots);
    case 2: return LoadResString(kStringSlot) + " 1";
    case 3:
    case 4: return GetBrandText(kBrandCardEthernetTp);
    default: return {};
    }
}

// An expansion port needs more than the model's consent: a card in one of the slots must actually
// provide it.
bool Terminal::IsPortUsable(int port) const
{
    if (port == kPortUnset)
        return false;
    // Has to precede the HasPort test, since a model may list only real ports and "none" would
    // then be refused.
    if (port == kPortNone)
        return true;
    if (!HasPort(port))
        return false;
    if (IsBuiltInPort(port))
        return true;

    // Built-in ports are settled by now, so they stay usable even without an environment.
    PortEnvironment* environment = GetPortEnvironment();
    if (!environment)
        return false;
    const int slotCount = GetExpansionSlotCount();
    for (int slot = 1; slot <= slotCount; ++slot)
        for (int connector = 1; connector <= 3; ++connector)
            if (environment->GetCardPort(slot, connector) == port)
                return true;
    return false;
}

int Terminal::GetExpansionSlotCount() const
{
    // The cast gives null both for a missing adapter and for one of another type; either way there
    // are no slots, and IsPortUsable finds no card port.
    const auto* slots = dynamic_cast<const TExpansionSlots*>(GetAdapter(AdapterKind::SetupExpansionPorts));
    return slots ? slots->GetSlotCount() : 0;
}

// The lowest-numbered usable port with bit 0x200 wins. If a model answers by the J rules and
// driver 1 accepts kPortVrcga, controller 1 gets 0x305 there, which contains 0x200. The result 0
// equals kPortUnset.
int Terminal::GetDefaultPort(int function) const
{
    for (int port = kPortRS232; port <= kPortCfet; ++port)
        if (IsPortUsable(port) && (GetPortCapabilities(function, port) & kPortCapDefault))
            return port;
    return 0;
}

bool Terminal::HasTransparentModeSupport() const
{
    if (SupportsSecondController())
        return true;
    ControllerDriverQueries* driver = ControllerDriver(1);
    return driver && driver->IsFunctionSupported(kDriverFunctionDualDriver) != 0;
}

bool Terminal::DriverAllowsPort(int function, int port) const
{
    const int kind = DriverFunctionKind(function);
    // Comes before the connector test, so functions such as the printer are allowed even on the
    // parallel ports, which have no connector number.
    if (kind == 0)
        return true;
    const int connector = DriverConnector(port);
    if (connector == 0)
        return false;
    // Models without driver download accept transparent mode on a built-in port without asking a
    // driver.
    if (function == kPortFnTranspMode && IsBuiltInPort(port) && !SupportsDriverDownload())
        return true;

    // Transparent mode may use an Ethernet port without the driver's consent once a TCP/IP
    // connection is assigned to one. If any condition fails, the drivers below decide.
    if (function == kPortFnTranspMode && connector == kEthernetConnector && IsOption9() && HasTransparentModeSupport()) {
        PortEnvironment* environment = GetPortEnvironment();
        if (environment && (IsEthernetPort(environment->GetAssignedPort(kPortFnTcpIpConn1)) ||
                            IsEthernetPort(environment->GetAssignedPort(kPortFnTcpIpConn2))))
            return true;
    }

    // The first driver's answer is final for controller 1 and the modem; only transparent mode
    // gets a second chance.
    if (function != kPortFnPlc2) {
        const bool accepted = DriverAccepts(1, kind, connector);
        if (accepted || function != kPortFnTranspMode)
            return accepted;
    }
    // Controller 2, and transparent mode that driver 1 refused, ask the second driver.
    return DriverAccepts(2, kind, connector);
}

// Keyboard network, modem, the parallel printer port and TCP/IP have rules of their own and are
// handled first. The rest start from the function's bits and gain 0x100 where the port can serve
// them.
int Terminal::GetPortCapabilitiesJ(int function, int port) const
{
    int bits = 0;
    const bool keyboardNetwork = function == kPortFnPadlix && HasAdapterKind(AdapterKind::Jkey);
    if (keyboardNetwork)
        bits = port >= kPortNone && port <= kPortRS422 ? 0x105 : 0x001;

    if (function == kPortFnModem && !keyboardNetwork) {
        if (port < kPortNone)
            return 0x001;
        return port <= kPortRS422 || port == kPortVrc50jRS422 ? 0x101 : 0x001;
    }
    // The general path below has no branch for the parallel port and would leave the printer at
    // 0x001, without the serving bit.
    if (function == kPortFnPrinter && port == kPortVrcpiParallel && HasPort(kPortVrcpiParallel))
        return 0x105;
    if (function == kPortFnTcpIpConn1 || function == kPortFnTcpIpConn2) {
        if (port == kPortUnset)
            return bits | 0x005;
        if (port == kPortNone || IsEthernetPort(port))
            return bits | 0x101;
        if (IsBuiltInPort(port) || port == kPortVrc50jRS422)
            return bits | 0x105;
        return bits;
    }

    switch (function) {
    case kPortFnPrinter:
    case kPortFnNoProt:
    case kPortFnHmiTools: bits = 0x001; break;
    case kPortFnPlc: bits = 0x005; break;
    case kPortFnTranspMode: bits = HasTransparentModeSupport() ? 0x001 : 0; break;
    default: break;  // network, keyboard network and controller 2 keep the keyboard bits
    }

    // Ports 0 and 1 describe the function itself, and a port the model lacks adds nothing, so the
    // function's bits are returned as they are.
    if (port < kPortRS232 || !HasPort(port))
        return bits;
    const bool driverFunction = function == kPortFnPlc || function == kPortFnTranspMode;
    if (IsBuiltInPort(port)) {
        if (!driverFunction || DriverAllowsPort(function, port))
            bits |= 0x100;
    } else if (port == kPortVrcga || port == kPortVrcpbdp) {
        if (function == kPortFnPlc && DriverAllowsPort(function, port))
            bits |= 0x300;
    } else if (IsEthernetPort(port)) {
        // Ethernet drops the same-port bit: controller 1 goes from 0x005 to 0x101, while an
        // accepted built-in port gives 0x105.
        if (function == kPortFnPlc && DriverAllowsPort(function, port))
            bits = (bits & ~0x004) | 0x101;
    }
    return bits;
}

int Terminal::GetPortCapabilitiesJ2(int function, int port) const
{
    int bits = GetPortCapabilitiesJ(function, port);
    // The J rules give Ethernet ports to controller 1 only; this adds the serving bit for
    // transparent mode, turning 0x001 into 0x101.
    if (function == kPortFnTranspMode && IsEthernetPort(port) && DriverAllowsPort(function, port))
        bits |= 0x100;
    return bits;
}

int Terminal::GetPortCapabilitiesJ3(int function, int port) const
{
    int bits = GetPortCapabilitiesJ2(function, port);
    if (function != kPortFnPlc2 || (port >= kPortRS232 && !HasPort(port)))
        return bits;
    // Must come before the driver test: these two values have no connector, so the driver test
    // would refuse them.
    if (port == kPortUnset || port == kPortNone)
        return bits | 0x005;
    if (!DriverAllowsPort(function, port))
        return bits;
    if (IsBuiltInPort(port))
        return bits | 0x105;
    if (port == kPortVrcga || port == kPortVrcpbdp)
        return bits | 0x305;
    // Unlike the built-in ports, Ethernet carries the default bit 0x200, so GetDefaultPort can
    // pick it for controller 2, and it lacks the same-port bit 0x004.
    if (IsEthernetPort(port))
        return bits | 0x301;
    return bits;
}
