// The project's legacy controller description (controller unit and version, the controller port's
// serial settings) kept in step with the drivers, for older projects and older terminal models.
#include "project/DProject.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverSelection.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupModem.h"
#include "model/DSetupSystemSignals.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

// Port fields and role fields share this numbering. "No port" is 1, so a stored 0 is neither a
// serial port nor kNoPort.
enum PortNumber : std::uint32_t { kNoPort = 1, kRS232 = 2, kRS422 = 3 };
// Indices into DPortSel::m_roles, so the numbers must follow the order of the roles there.
enum PortRole : std::size_t { kPrinterRole = 0, kNoProtRole = 1, kToolsRole = 2, kPLCRole = 3, kTranspModeRole = 4 };
constexpr std::uint32_t kProfibusCard = 2;

bool IsSerialPort(std::uint32_t port)
{
    return port == kRS232 || port == kRS422;
}

DPortConfig& ConfigOf(DSetup& setup, std::uint32_t port)
{
    // Every value but kRS232 yields the RS422 configuration, so callers test IsSerialPort first.
    return port == kRS232 ? setup.GetRS232Config() : setup.GetRS422Config();
}

// The four serial values between a communication port and a port configuration.
template <class From, class To>
void CopySerial(const From& from, To& to)
{
    to.m_baudrate.CopyFrom(from.m_baudrate);
    to.m_parity.CopyFrom(from.m_parity);
    to.m_stopBits.CopyFrom(from.m_stopBits);
    to.m_dataBits.CopyFrom(from.m_dataBits);
}

// "NP" followed by the no-protocol signal in a command text: the signal, or empty.
std::string NoProtocolSignalIn(const std::string& commands)
{
    std::size_t at = commands.find("NP");
    if (at == std::string::npos)
        return {};
    // For "A NPM10 B" the rest is "NPM10 B", the cut at the first blank leaves "NPM10" and the
    // result is "M10". A bare "NP" gives an empty text. The rest starts with "NP", so the search
    // for its last non-blank character succeeds.
    std::string rest = commands.substr(at);
    rest.erase(rest.find_last_not_of(' ') + 1);
    rest = rest.substr(0, rest.find(' '));
    return rest.size() > 2 ? rest.substr(2) : std::string();
}

} // namespace

// With toDrivers the legacy fields set up the drivers, port roles and port configurations; without
// it they are filled from them. A project without a setup part has nothing to sync and also
// returns true.
bool DProject::SyncLegacySettings(bool toDrivers)
{
    auto* setup = Get<DSetup>(kSetup);
    if (!setup)
        return true;
    DPLCPort& plcPort = setup->GetPLCPort();
    DPTNPort& ptnPort = setup->GetPTNPort();
    DPortSel& portSel = setup->GetPortSel();
    DriverDll* driver1 = GetSlotDriver(1);
    const int modelId = m_terminal ? int(m_terminal->GetModelId()) : 0;

    if (toDrivers) {
        const bool useC24 = plcPort.m_useAJ71.GetValue();
        const bool useDP = setup->GetExpansionPorts().m_card1Type.GetValue() == kProfibusCard ||
                           setup->GetExpansionPorts().m_card2Type.GetValue() == kProfibusCard;
        if (useC24 || useDP) {
            // If no driver matches the legacy unit, slot 1 keeps the one it has.
            if (auto found = OpenDriverForLegacyAliasVariant(m_ctrlUnit.GetText(), m_ctrlUnitVersion.GetText(), useC24,
                                                             useDP, modelId)) {
                std::string protocol, model;
                found->GetSelectedPLCModel(protocol, model);
                // When the same driver is already in the slot, only its model selection changes
                // and the live object stays.
                if (driver1 && found->GetName() == driver1->GetName())
                    driver1->SelectPLCModel(protocol, model);
                else
                    SetControllerDriver(std::move(found), true, 1);
                // SetControllerDriver may have replaced the object behind driver1, so the pointer
                // is fetched again before its uses below.
                driver1 = GetSlotDriver(1);
            }
        }
        const std::uint32_t port = plcPort.m_port.GetValue();
        if (IsSerialPort(port))
            CopySerial(plcPort, ConfigOf(*setup, port));
        // A port that is not serial is stored as kNoPort, whatever its value was.
        portSel.m_roles[kPLCRole].SetValue(IsSerialPort(port) ? port : kNoPort);
        const std::uint32_t ptn = ptnPort.m_port.GetValue();
        // Without a serial terminal port the four other roles keep their ports, and the driver is
        // not given the station and node numbers.
        if (IsSerialPort(ptn)) {
            for (PortRole role : {kPrinterRole, kNoProtRole, kTranspModeRole, kToolsRole})
                portSel.m_roles[role].SetValue(ptn);
            CopySerial(ptnPort, ConfigOf(*setup, ptn));
            if (driver1)
                driver1->BWC_SetPLCPortParameters(plcPort.m_station.GetValue(), plcPort.m_thisNode.GetValue());
        }
        // Roles that the two ports put in each other's way settle on the model's ports around
        // controller 1's, so that the selection saved is one the model takes and reads back as it
        // stands.
        const auto collides = [&portSel](const DPortSel::PortField& role) {
            return role.IsAvailable() && portSel.IsInConflict(role);
        };
        if (std::any_of(portSel.m_roles.begin(), portSel.m_roles.end(), collides))
            portSel.AssignPort(&portSel.m_roles[kPLCRole], portSel.m_roles[kPLCRole].GetPort());
        if (driver1)
            driver1->BWC_SetOrlanIONaming(m_ioNaming.GetText());
        if (DriverDll* driver2 = GetSlotDriver(2))
            driver2->BWC_SetOrlanIONaming(m_ioNaming2.GetText());
        ReconnectNameSources();
        ReadDriverConfigurations();
        DSetupSystemSignals& signals = setup->GetSystemSignals();
        DSetupNoProt& noProt = setup->GetNoProt();
        noProt.m_noProtCtrl.CopyFrom(signals.m_ioNoProtCtrl);
        const std::string signal = NoProtocolSignalIn(signals.m_commands.GetText());
        // The test separates a bare "NP", which clears the start signal, from commands without
        // "NP", which leave it untouched.
        if (signals.m_commands.GetText().find("NP") != std::string::npos)
            noProt.m_noProtOn.SetText(signal);
        return true;
    }

    std::uint32_t ignored = 0;
    DriverSelection selection;
    GetModelAndDriverInfo(ignored, selection, 1);
    m_ctrlUnit.SetText(selection.GetLegacyModelName());
    m_ctrlUnitVersion.SetText(selection.GetLegacyVariantText());
    plcPort.m_useAJ71.SetValue(selection.IsLegacyComputerLink() != 0);
    std::uint32_t station = 0, thisNode = 0;
    // Both numbers fall back to 0 when there is no driver or it reports failure, so a half-filled
    // answer is not used.
    if (!driver1 || !driver1->BWC_GetPLCPortParameters(station, thisNode))
        station = thisNode = 0;
    const std::uint32_t plc = portSel.m_roles[kPLCRole].GetValue();
    // Any other role value leaves the legacy port as it was.
    if (IsSerialPort(plc) || plc == kNoPort)
        plcPort.m_port.SetValue(plc);
    if (IsSerialPort(plc)) {
        CopySerial(ConfigOf(*setup, plc), plcPort);
        // Only the low 16 bits are kept: 0x12345 is stored as 0x2345.
        plcPort.m_station.SetValue(station & 0xFFFF);
        plcPort.m_thisNode.SetValue(thisNode & 0xFFFF);
    }
    std::uint32_t ptn = kNoPort;
    // The first role found on a serial port wins, so the order of the calls below is the priority.
    // With the no-protocol role on 1 and the printer role on 3, the result is 3.
    auto takeIfSerial = [&](PortRole role) {
        if (ptn == kNoPort && IsSerialPort(portSel.m_roles[role].GetValue()))
            ptn = portSel.m_roles[role].GetValue();
    };
    if (driver1 && driver1->IsFunctionSupported(2))
        takeIfSerial(kTranspModeRole);
    takeIfSerial(kNoProtRole);
    takeIfSerial(kPrinterRole);
    ptnPort.m_port.SetValue(ptn);
    if (IsSerialPort(ptn))
        CopySerial(ConfigOf(*setup, ptn), ptnPort);
    DSetupSystemSignals& signals = setup->GetSystemSignals();
    DSetupNoProt& noProt = setup->GetNoProt();
    signals.m_ioNoProtCtrl.CopyFrom(noProt.m_noProtCtrl);
    const std::string signal = noProt.m_noProtOn.GetText();
    // The signal is added only if its text does not occur in the commands yet, so repeated syncs
    // do not pile up entries: "A" with signal "M10" becomes "A NPM10" once.
    if (!signal.empty() && signals.m_commands.GetText().find(signal) == std::string::npos)
        signals.m_commands.SetText(signals.m_commands.GetText() + " NP" + signal);
    return true;
}
