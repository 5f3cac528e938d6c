#pragma once

#include <cstdint>
#include <string>

// Station prefixes of I/O addresses: a terminal that runs the QLNP client reaches the controllers
// of other terminals, its QLNP servers, and an address then names the station first ("3>D100").
// Station 0, or no prefix, is the terminal's own controller.

// True when text holds a '>': prefix (when given) takes the part before the first '>' and name
// (when given) the rest. Without '>', name takes the whole text and prefix stays as it was.
bool SplitPrefixedName(const std::string& text, std::string* name, std::string* prefix);
// The current project's default station: its QLNP client is on and "DefaultQLNPStation" is not 0.
bool GetDefaultStation(std::uint32_t& station);
// Station 0 is the controller's own port (controller 1: "PLCPort", 2: "PLC2Port" assigned; any
// other controller always); a station above 0 is a server entry the QLNP client defines.
bool IsValidStation(int station, std::uint32_t controller);
// A prefix that is no number (and not "0") is no station.
bool IsValidStationText(const std::string& prefix, std::uint32_t controller);
// prefix ">" address; false for an empty address, one that has a prefix already, or a prefix
// that is no valid station for the controller.
bool ComposeStationAddress(const std::string& prefix, const std::string& address, std::string& result,
                           std::uint32_t controller);

// What the I/O address edits apply to a typed address.
class CQLNPStation
{
public:
    // The default station as "%d"; false without one.
    bool FormatDefaultStation(std::string& text) const;
    // The address with the default station in front; false (keep the address as typed) when
    // there is no default station or it does not apply.
    bool AddDefaultStation(const std::string& address, std::string& result, std::uint32_t controller) const;
};
