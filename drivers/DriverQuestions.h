#pragma once

#include "drivers/DriverAnswers.h"

#include <cstdint>
#include <string>
#include <vector>

class DriverDll;

// The questions a driver scan asks of a loaded driver plug-in. The driver probe asks them too, in
// its own process, and keeps the answers beside its verdict, so that a scan of a later start loads
// no plug-in whose answers are known.

// Whether a loaded driver belongs to this application's brand.
bool IsDriverOfThisBrand(DriverDll& driver);
// Whether a loaded driver serves the terminal family of that label: it says so, or it cannot be
// asked and the family is the base one.
bool DriverSupportsFamily(DriverDll& driver, const std::string& familyLabel);
// The family label of every terminal model: those a scan may ask a driver about.
const std::vector<std::string>& EveryTerminalFamilyLabel();

// The two version numbers of a driver library (first = major << 16 | minor, second = build << 16 |
// revision); false when the file is no library or carries no version.
bool ReadDriverFileVersion(const std::string& path, std::uint32_t& first, std::uint32_t& second);

// Asks a started driver every question of a scan, of each of the family labels.
DriverAnswers AskDriver(DriverDll& driver, const std::vector<std::string>& familyLabels);
