#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A driver update list ("drivers.osd"): a line per driver with its name, description, offered
// version and the place of its cabinet, separated by tabs.
struct DriverOffer
{
    std::string name;         // the library's file name without folder and extension
    std::string description;
    std::string version;      // major.minor.build
    std::string location;     // a URL or a path relative to the download address (disk: a path)
};

// The list's lines in order; fields missing at the end of a line stay empty, a carriage return ends
// the location. Empty lines are skipped.
std::vector<DriverOffer> ParseDriverList(std::string_view content);

// The comparison key of a version text "major.minor.build": parts that do not parse count as 0 and
// larger parts spill into the next one ((major * 256 + minor) * 256 + build, 32 bits signed).
std::int32_t DriverVersionKey(std::string_view version);

// The installed version of each offered driver after a new scan of the driver libraries, as the list
// shows it: "%d.%02d.%02d %s" of the library's version numbers with "Beta" for a second number whose
// low half is 0; empty for a driver that is not installed (names compare without case).
std::vector<std::string> InstalledDriverVersions(const std::vector<DriverOffer>& offers);
