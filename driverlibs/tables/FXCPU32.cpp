// The FX CPU port driver of the Orlan FX family: the programming port protocol, 9600 baud 7E1.
//
// Address syntax: device, number, optional bit of a register, index register and data type:
//   X17, Y7          inputs and outputs, octal
//   M100, M8000      auxiliary relays (M8000 and up are the special relays)
//   S10, T5, C5      states, timer contacts, counter contacts
//   TN5, CN5         timer and counter current values
//   D100, D8013      data registers (D8000 and up are the special registers)
//   D100.F           bit 15 of D100 (the bit number is hexadecimal)
//   D100I2:INT32     D100 and D101 as one 32-bit value, offset by terminal index register 2
// Ranges depend on the PLC model.

#include "driverlibs/DriverTable.h"

#include "drivers/DriverInterface.h"

namespace driverkit {

namespace {

constexpr DeviceDef kDevices[] = {
    {"X", true, 8, "Input", "IX"},
    {"Y", true, 8, "Output", "QX"},
    {"M", true, 10, "Auxiliary relay", "MX"},
    {"S", true, 10, "State", "SX"},
    {"T", true, 10, "Timer contact", "TX"},
    {"C", true, 10, "Counter contact", "CX"},
    {"TN", false, 10, "Timer value", "TW"},
    {"CN", false, 10, "Counter value", "CW"},
    {"D", false, 10, "Data register", "MW"},
};

constexpr DeviceRange kFx0[] = {
    {"X", 0, 017}, {"Y", 0, 015}, {"M", 0, 511}, {"M", 8000, 8255}, {"S", 0, 63},
    {"T", 0, 55}, {"TN", 0, 55}, {"C", 0, 15}, {"C", 235, 254}, {"CN", 0, 15}, {"CN", 235, 254},
    {"D", 0, 31}, {"D", 8000, 8069},
};

constexpr DeviceRange kFx0n[] = {
    {"X", 0, 0177}, {"Y", 0, 0177}, {"M", 0, 511}, {"M", 8000, 8255}, {"S", 0, 127},
    {"T", 0, 63}, {"TN", 0, 63}, {"C", 0, 31}, {"C", 235, 254}, {"CN", 0, 31}, {"CN", 235, 254},
    {"D", 0, 255}, {"D", 8000, 8255},
};

constexpr DeviceRange kFx2[] = {
    {"X", 0, 0377}, {"Y", 0, 0377}, {"M", 0, 1535}, {"M", 8000, 8255}, {"S", 0, 999},
    {"T", 0, 255}, {"TN", 0, 255}, {"C", 0, 255}, {"CN", 0, 255},
    {"D", 0, 999}, {"D", 8000, 8255},
};

constexpr DeviceRange kFx2n[] = {
    {"X", 0, 0377}, {"Y", 0, 0377}, {"M", 0, 3071}, {"M", 8000, 8255}, {"S", 0, 999},
    {"T", 0, 255}, {"TN", 0, 255}, {"C", 0, 255}, {"CN", 0, 255},
    {"D", 0, 7999}, {"D", 8000, 8255},
};

constexpr ModelDef kModels[] = {
    {"OrlanFX0", "FX0/FX0S", kFx0},
    {"Orlan_FX0n", "FX0N", kFx0n},
    {"OrlanFX2", "FX/FX2", kFx2},
    {"Orlan_FX2C", "FX2C", kFx2},
    {"FX2n", "FX2N", kFx2n},
    {"OrlanFXn", "FX series", kFx2n},
};

constexpr ProtocolDef kProtocols[] = {
    {"Orlan FX CPU", "Orlan FX CPU port", kModels, 1, LD_IF_RS422, 9600, 7, 1, 'E'},
};

constexpr std::uint32_t kTypes[] = {LD_TYPE_INT16, LD_TYPE_UINT16, LD_TYPE_BCD16, LD_TYPE_INT32,
                                    LD_TYPE_UINT32, LD_TYPE_BCD32, LD_TYPE_FLOAT, LD_TYPE_STRING};

constexpr ConfigDef kConfigs[] = {
    {"Port", "2", "Connected to", 0, 2, "0|1|2"},
    {"Timeout", "1000", "Time-out (ms)", 100, 10000, nullptr},
    {"Retries", "3", "Retries", 0, 10, nullptr},
    {"PollInterval", "0", "Poll interval (ms)", 0, 1000, nullptr},
    {"NoTrans_Comment", "", "Comment", 1, 0, nullptr},
};

constexpr const char* kTerminals[] = {"J-series", "J50 v1.0", "DRIVER 1", "DRIVER 2"};

constexpr DriverTable kTable{
    "FXCPU32", "Orlan", "Orlan", "Orlan FX CPU driver",
    (2u << 16) | (10u << 8) | 1u, (2u << 16) | 10u, (1u << 16) | 0u,
    0x02, true, (1u << LD_FUNC_TRANSPARENT) | (1u << LD_FUNC_CLOCK), 16, 8, true, "D8013", 6144,
    kTerminals, kDevices, kProtocols, kTypes, kConfigs, {},
};

} // namespace

const DriverTable& ThisDriverTable()
{
    return kTable;
}

} // namespace driverkit
