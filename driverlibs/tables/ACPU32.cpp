// The A CPU port driver of the Orlan A family: the CPU port protocol, 9600 baud 8O1.
//
// Address syntax: device, number, optional bit of a register, index register and data type:
//   X1F, Y2A         inputs and outputs, hexadecimal
//   M100, M9000      internal relays (M9000 and up are the special relays)
//   L10, S10, F10    latch relays, step relays, annunciators
//   B1FF             link relays, hexadecimal
//   T5, C5, TN5, CN5 timer and counter contacts and current values
//   D100, D9025      data registers (D9000 and up are the special registers)
//   W1F, R100        link registers (hexadecimal) and file registers
//   D100.A           bit 10 of D100 (the bit number is hexadecimal)
//   D100I3:FLOAT     D100 and D101 as a floating-point value, offset by terminal index register 3
// Ranges depend on the CPU: small (A0J2, A1N, A1S, A2C), medium (A2N, A2S) and large CPUs.

#include "driverlibs/DriverTable.h"

#include "drivers/DriverInterface.h"

namespace driverkit {

namespace {

constexpr DeviceDef kDevices[] = {
    {"X", true, 16, "Input", "IX"},
    {"Y", true, 16, "Output", "QX"},
    {"M", true, 10, "Internal relay", "MX"},
    {"L", true, 10, "Latch relay", "LX"},
    {"S", true, 10, "Step relay", "SX"},
    {"B", true, 16, "Link relay", "BX"},
    {"F", true, 10, "Annunciator", "FX"},
    {"T", true, 10, "Timer contact", "TX"},
    {"C", true, 10, "Counter contact", "CX"},
    {"TN", false, 10, "Timer value", "TW"},
    {"CN", false, 10, "Counter value", "CW"},
    {"D", false, 10, "Data register", "MW"},
    {"W", false, 16, "Link register", "BW"},
    {"R", false, 10, "File register", "RW"},
};

constexpr DeviceRange kSmall[] = {
    {"X", 0, 0xFF}, {"Y", 0, 0xFF}, {"M", 0, 2047}, {"M", 9000, 9255}, {"L", 0, 2047}, {"S", 0, 2047},
    {"B", 0, 0x3FF}, {"F", 0, 255}, {"T", 0, 255}, {"TN", 0, 255}, {"C", 0, 255}, {"CN", 0, 255},
    {"D", 0, 1023}, {"D", 9000, 9255}, {"W", 0, 0x3FF},
};

constexpr DeviceRange kMedium[] = {
    {"X", 0, 0x1FF}, {"Y", 0, 0x1FF}, {"M", 0, 2047}, {"M", 9000, 9255}, {"L", 0, 2047}, {"S", 0, 2047},
    {"B", 0, 0x3FF}, {"F", 0, 255}, {"T", 0, 255}, {"TN", 0, 255}, {"C", 0, 255}, {"CN", 0, 255},
    {"D", 0, 1023}, {"D", 9000, 9255}, {"W", 0, 0x3FF}, {"R", 0, 8191},
};

constexpr DeviceRange kLarge[] = {
    {"X", 0, 0x7FF}, {"Y", 0, 0x7FF}, {"M", 0, 8191}, {"M", 9000, 9255}, {"L", 0, 8191}, {"S", 0, 8191},
    {"B", 0, 0xFFF}, {"F", 0, 2047}, {"T", 0, 2047}, {"TN", 0, 2047}, {"C", 0, 1023}, {"CN", 0, 1023},
    {"D", 0, 6143}, {"D", 9000, 9255}, {"W", 0, 0xFFF}, {"R", 0, 8191},
};

constexpr ModelDef kModels[] = {
    {"OrlanA", "A0J2", kSmall},      {"OrlanA1N", "A1N", kSmall},        {"OrlanA2N", "A2N", kMedium},
    {"OrlanA3N", "A3N", kLarge},     {"OrlanA1S", "A1S", kSmall},        {"OrlanA1SS1", "A1S-S1", kSmall},
    {"OrlanA2S", "A2S", kMedium},    {"OrlanA2A", "A2A", kLarge},        {"OrlanA2AS1", "A2A-S1", kLarge},
    {"OrlanA3A", "A3A", kLarge},     {"OrlanA2AS", "A2AS", kLarge},      {"OrlanA2C", "A2C", kSmall},
    {"OrlanA3H", "A3H", kLarge},     {"OrlanA3M", "A3M", kLarge},
};

constexpr ProtocolDef kProtocols[] = {
    {"Orlan A CPU", "Orlan A CPU port", kModels, 2, LD_IF_RS422, 9600, 8, 1, 'O'},
};

constexpr std::uint32_t kTypes[] = {LD_TYPE_INT16, LD_TYPE_UINT16, LD_TYPE_BCD16, LD_TYPE_INT32,
                                    LD_TYPE_UINT32, LD_TYPE_BCD32, LD_TYPE_FLOAT, LD_TYPE_STRING};

constexpr ConfigDef kConfigs[] = {
    {"Port", "2", "Connected to", 0, 2, "0|1|2"},
    {"Timeout", "1000", "Time-out (ms)", 100, 10000, nullptr},
    {"Retries", "3", "Retries", 0, 10, nullptr},
    {"NoTrans_Comment", "", "Comment", 1, 0, nullptr},
};

constexpr const char* kTerminals[] = {"J-series", "DRIVER 1", "DRIVER 2"};

constexpr DriverTable kTable{
    "ACPU32", "Orlan", "Orlan", "Orlan A CPU driver",
    (2u << 16) | (4u << 8) | 0u, (2u << 16) | 4u, (0u << 16) | 0u,
    0x02, true, (1u << LD_FUNC_TRANSPARENT) | (1u << LD_FUNC_CLOCK), 16, 8, true, "D9025", 8192,
    kTerminals, kDevices, kProtocols, kTypes, kConfigs, {},
};

} // namespace

const DriverTable& ThisDriverTable()
{
    return kTable;
}

} // namespace driverkit
