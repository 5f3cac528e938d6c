#pragma once

#include <functional>
#include <string>

// Unpacks a driver cabinet: manuals (".pdf") go to the program's "manual" folder, sample projects
// (the brand's project extension, ".zip", ".txt") to its "demo" folder, everything else (the driver
// library and its companions) to the shared driver folder. Only the file name of each entry counts:
// folders in the cabinet are dropped, so nothing is written outside the three folders. A file is
// written to a temporary file of the atomic writer and renamed over the old one when it is complete;
// a driver plug-in only when it has also passed the driver probe (DriverProbe.h), so that a damaged
// download never replaces a driver that works.
struct DriverCabinetTargets
{
    std::string programFolder;     // empty: manuals and sample projects are refused
    std::string driverFolder;      // empty: drivers are refused
    std::string projectExtension;  // with its dot, ".tva"
};

// Answers false with the reason in error when the file is no cabinet (or a part of a set), an entry
// is refused, cannot be written or is a plug-in that does not pass the probe; entries unpacked
// before stay. status receives each target path.
bool UnpackDriverCabinet(const std::string& cabinet, const DriverCabinetTargets& targets, std::string& error,
                         const std::function<void(const std::string& target)>& status = {});
