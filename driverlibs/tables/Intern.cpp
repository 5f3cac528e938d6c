// The driver of the terminal's internal controller (controller 8): variables kept in the terminal.
//
// Address syntax (decimal): M0..M4095 internal flags, R0..R4095 internal registers, R10.15 a bit of
// a register, then an optional index register and data type (R20I1:INT32). Internal variables are
// no controller addresses, so they have no common notation.

#include "driverlibs/DriverTable.h"

#include "drivers/DriverInterface.h"

namespace driverkit {

namespace {

constexpr DeviceDef kDevices[] = {
    {"M", true, 10, "Internal flag", nullptr},
    {"R", false, 10, "Internal register", nullptr},
};

constexpr DeviceRange kRanges[] = {{"M", 0, 4095}, {"R", 0, 4095}};

constexpr ModelDef kModels[] = {{"Internal", "Internal variables", kRanges}};

constexpr ProtocolDef kProtocols[] = {
    {"Internal", "Internal variables", kModels, 91, LD_IF_NONE, 9600, 8, 1, 'N'},
};

constexpr std::uint32_t kTypes[] = {LD_TYPE_INT16, LD_TYPE_UINT16, LD_TYPE_INT32, LD_TYPE_UINT32,
                                    LD_TYPE_FLOAT, LD_TYPE_STRING};

constexpr ConfigDef kConfigs[] = {
    {"Retain", "0", "Registers kept at power off", 0, 4096, nullptr},
};

constexpr DriverTable kTable{
    "Intern", "Quelmarks", "Internal", "Internal variables",
    (1u << 16) | (0u << 8) | 0u, (1u << 16) | 0u, (0u << 16) | 0u,
    0x02, false, 0, 10, 8, false, nullptr, 2048,
    {}, kDevices, kProtocols, kTypes, kConfigs, {},
};

} // namespace

const DriverTable& ThisDriverTable()
{
    return kTable;
}

} // namespace driverkit
