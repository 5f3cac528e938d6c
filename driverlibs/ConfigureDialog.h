#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace driverkit {

class TableDriver;

// A port the caller offers to the driver: its id and its name.
struct PortChoice
{
    std::uint16_t id;
    std::string name;
};

// The driver's own configuration dialog: one control per configuration string, named after it.
// Accepting applies the values to the driver and answers true; Cancel, or a process without a
// user interface, changes nothing and answers false.
bool RunConfigureDialog(TableDriver& driver, const std::vector<PortChoice>& ports);

} // namespace driverkit
