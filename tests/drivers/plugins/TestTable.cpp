// A small driver for the tests of discovery and binding. Compile definitions vary what it reports:
// TEST_APP_FLAGS, TEST_ORLAN_NAMING, TEST_FILE_VERSION_FIRST/SECOND, TEST_NO_PROTOCOLS,
// TEST_J_SERIES_ONLY, TEST_BINARY_SIZE (the size of the driver's program for the terminal),
// TEST_NODE_CONFIGS (the configuration strings of a node list's node P1),
// TEST_BRAND_NAME, TEST_PROTOCOL_LABEL (the first protocol's display text), TEST_SHARED_TERMINAL
// (runs beside another controller's driver: "DRIVER 1" and "DRIVER 2"), TEST_PORT (the default
// of a "Port" configuration string: the driver then needs that port) and TEST_INTERFACE_RANGES (the
// four bounds of the terminal interface versions it runs with).

#include "driverlibs/DriverTable.h"

#include "drivers/DriverInterface.h"

#ifndef TEST_APP_FLAGS
#define TEST_APP_FLAGS 0x02
#endif
#ifndef TEST_ORLAN_NAMING
#define TEST_ORLAN_NAMING false
#endif
#ifndef TEST_FILE_VERSION_FIRST
#define TEST_FILE_VERSION_FIRST 0x10000
#endif
#ifndef TEST_BRAND_NAME
#define TEST_BRAND_NAME "Test"
#endif
#ifndef TEST_PROTOCOL_LABEL
#define TEST_PROTOCOL_LABEL "Test protocol"
#endif
#ifndef TEST_INTERFACE_RANGES
#define TEST_INTERFACE_RANGES 1, 1, 1, 1
#endif
#ifndef TEST_BINARY_SIZE
#define TEST_BINARY_SIZE 64
#endif
#ifndef TEST_FILE_VERSION_SECOND
#define TEST_FILE_VERSION_SECOND 0
#endif

namespace driverkit {

namespace {

constexpr DeviceDef kDevices[] = {{"M", true, 10, "Bit", "MX"}, {"D", false, 10, "Register", "MW"}};
constexpr DeviceRange kRanges[] = {{"M", 0, 99}, {"D", 0, 99}};
constexpr ModelDef kModels[] = {{"TestModel", "Test model", kRanges}, {"OtherModel", "Other model", kRanges}};
constexpr ProtocolDef kProtocols[] = {
    {"TestProtocol", TEST_PROTOCOL_LABEL, kModels, 77, LD_IF_RS232, 19200, 8, 1, 'N'},
    {"SecondProtocol", "Second protocol", kModels, 78, LD_IF_RS422, 9600, 7, 2, 'E'},
};
constexpr std::uint32_t kTypes[] = {LD_TYPE_INT16};
#ifdef TEST_J_SERIES_ONLY
constexpr const char* kTerminals[] = {"J-series"};
#elif defined(TEST_SHARED_TERMINAL)
constexpr const char* kTerminals[] = {"J-series", "J50 v1.0", "DRIVER 1", "DRIVER 2"};
#else
constexpr const char* kTerminals[] = {"J-series", "J50 v1.0"};
#endif

#ifdef TEST_NO_PROTOCOLS
constexpr std::span<const ProtocolDef> kOffered;
#else
constexpr std::span<const ProtocolDef> kOffered = kProtocols;
#endif

#ifdef TEST_NODE_CONFIGS
constexpr ConfigDef kConfigs[] = {
    {"Mode", "A", "Mode", 0, 0, "A|B"},
    {"P1_N", "", "Node", 1, 0, nullptr},
    {"P1_C", "", "Node checksum", 1, 0, nullptr},
};
#elif defined(TEST_PORT)
constexpr ConfigDef kConfigs[] = {{"Port", TEST_PORT, "Port", 0, 0, "0|1|2"}};
#else
constexpr std::span<const ConfigDef> kConfigs;
#endif

constexpr DriverTable kTable{
    TEST_DRIVER_NAME, "Test", TEST_BRAND_NAME, "Test driver", 0x010000, TEST_FILE_VERSION_FIRST, TEST_FILE_VERSION_SECOND,
    TEST_APP_FLAGS, TEST_ORLAN_NAMING, 0, 10, 8, false, nullptr, TEST_BINARY_SIZE,
    kTerminals, kDevices, kOffered, kTypes, kConfigs, {}, {TEST_INTERFACE_RANGES},
};

} // namespace

const DriverTable& ThisDriverTable()
{
    return kTable;
}

} // namespace driverkit
