/*
 * Splits, checks and composes addresses that carry a station number before a '>', such as "3>X1".
 * AddDefaultStation takes the project's default station as the prefix, and ComposeStationAddress
 * joins it to the address once IsValidStationText and IsValidStation accept it. Project and
 * network settings are read afresh at each call.
 */
#include "project/CQLNPStation.h"

#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"

#include <cstdlib>

namespace {

constexpr int kServerCount = 16;
constexpr std::uint32_t kNoPort = 1;

const DBase* QLNPClient()
{
    const DSetupNetServices* services = GetSetupNetServices();
    return services ? services->FindService(kTypeNetServiceQLNPClnt) : nullptr;
}

} // namespace

bool SplitPrefixedName(const std::string& text, std::string* name, std::string* prefix)
{
    // The first mark splits: "3>A>B" gives prefix "3" and name "A>B". Without a mark the prefix is
    // left as it was.
    const std::size_t mark = text.find('>');
    if (mark == std::string::npos) {
        if (name)
            *name = text;
        return false;
    }
    if (prefix)
        *prefix = text.substr(0, mark);
    if (name)
        *name = text.substr(mark + 1);
    return true;
}

bool GetDefaultStation(std::uint32_t& station)
{
    const DProject* project = GetProject();
    // A stored station of 0 means that there is no default; station is then left unchanged.
    if (!project || !DSetupNetServices::IsServiceOn(QLNPClient()) || project->m_defaultQlnpStation.GetValue() == 0)
        return false;
    station = project->m_defaultQlnpStation.GetValue();
    return true;
}

bool IsValidStation(int station, std::uint32_t controller)
{
    if (!GetSetupNetServices() || station < 0)
        return false;
    if (station > 0) {
        // Stations above 0 must lie within 1 to 16 and be defined in the client's server list.
        const auto* servers = dynamic_cast<const QLNPServerList*>(QLNPClient());
        return station <= kServerCount && servers && servers->IsServerDefined(station);
    }
    const DSetup* setup = GetProjectSetup();
    // Station 0 depends on the controller: 1 and 2 need their port role to exist and be set to a
    // port, while other controller numbers pass unchecked.
    if (controller == 1 || controller == 2) {
        if (!setup)
            return false;
        const char* key = controller == 1 ? "PLCPort" : "PLC2Port";
        for (const DPortSel::PortField& role : setup->GetPortSel().m_roles)
            if (std::string_view(role.GetKeyName()) == key)
                return role.GetPort() != kNoPort;
        return false;
    }
    return true;
}

bool IsValidStationText(const std::string& prefix, std::uint32_t controller)
{
    // atoi gives 0 for text without a number, so station 0 is recognised by its spelling: "0"
    // passes, "" and "abc" do not.
    const int station = std::atoi(prefix.c_str());
    if (prefix != "0" && station < 1)
        return false;
    return IsValidStation(station, controller);
}

bool ComposeStationAddress(const std::string& prefix, const std::string& address, std::string& result,
                           std::uint32_t controller)
{
    // An address that already has a mark is refused rather than prefixed twice, and result stays
    // unchanged on failure.
    if (address.empty() || address.find('>') != std::string::npos || !IsValidStationText(prefix, controller))
        return false;
    result = prefix + ">" + address;
    return true;
}

bool CQLNPStation::FormatDefaultStation(std::string& text) const
{
    std::uint32_t station = 0;
    if (!GetDefaultStation(station))
        return false;
    text = std::to_string(station);
    return true;
}

bool CQLNPStation::AddDefaultStation(const std::string& address, std::string& result, std::uint32_t controller) const
{
    std::string prefix;
    return FormatDefaultStation(prefix) && ComposeStationAddress(prefix, address, result, controller);
}
