// The simulation driver: a controller inside the terminal that needs no cable, for trying projects.
//
// Address syntax (decimal throughout): device, number, optional bit of a register, index register
// and data type:
//   X0..X999, Y0..Y999    simulated inputs and outputs
//   M0..M9999             memory bits
//   D0..D9999             data registers; D100.15 is bit 15 of D100
//   D200I1:FLOAT          D200 and D201 as a floating-point value, offset by terminal index register 1
// The driver names a few demonstration signals itself.

#include "driverlibs/DriverTable.h"

#include "drivers/DriverInterface.h"

namespace driverkit {

namespace {

constexpr DeviceDef kDevices[] = {
    {"X", true, 10, "Simulated input", "IX"},
    {"Y", true, 10, "Simulated output", "QX"},
    {"M", true, 10, "Memory bit", "MX"},
    {"D", false, 10, "Data register", "MW"},
};

constexpr DeviceRange kRanges[] = {{"X", 0, 999}, {"Y", 0, 999}, {"M", 0, 9999}, {"D", 0, 9999}};

constexpr ModelDef kModels[] = {{"DEMO", "Simulated controller", kRanges}};

constexpr ProtocolDef kProtocols[] = {
    {"DEMO", "Demo (no controller needed)", kModels, 90, LD_IF_NONE, 9600, 8, 1, 'N'},
};

constexpr std::uint32_t kTypes[] = {LD_TYPE_INT16, LD_TYPE_UINT16, LD_TYPE_BCD16, LD_TYPE_INT32,
                                    LD_TYPE_UINT32, LD_TYPE_BCD32, LD_TYPE_FLOAT, LD_TYPE_STRING};

constexpr ConfigDef kConfigs[] = {
    {"CycleTime", "100", "Simulation cycle (ms)", 10, 10000, nullptr},
    {"Simulation", "Ramp", "Register values", 0, 0, "Ramp|Random|Static"},
    {"NoTrans_Note", "", "Note", 1, 0, nullptr},
};

constexpr NameDef kNames[] = {
    {"M0", "Start", "Start button"},
    {"M1", "Stop", "Stop button"},
    {"X0", "DoorClosed", "Door switch"},
    {"Y0", "Lamp", "Running lamp"},
    {"D0", "Speed", "Motor speed, rpm"},
    {"D1", "Temperature", "Oven temperature, degrees"},
    {"D10:FLOAT", "Pressure", "Pressure, bar"},
    {"D100.3", "Overheat", "Overheat alarm bit"},
};

constexpr const char* kTerminals[] = {"J-series", "J50 v1.0", "DRIVER 1", "DRIVER 2"};

constexpr DriverTable kTable{
    "DEMO32", "Quelmarks", "Demo", "Demo driver (simulated controller)",
    (1u << 16) | (5u << 8) | 0u, (1u << 16) | 5u, (0u << 16) | 0u,
    0x02, false, (1u << LD_FUNC_TRANSPARENT) | (1u << LD_FUNC_CLOCK), 10, 8, true, "D9990", 4096,
    kTerminals, kDevices, kProtocols, kTypes, kConfigs, kNames,
};

} // namespace

const DriverTable& ThisDriverTable()
{
    return kTable;
}

} // namespace driverkit
