#pragma once

#include <array>
#include <cstdint>
#include <span>

// What one driver plug-in is: its identity, protocols, PLC models with their device ranges, data
// types, configuration strings and symbolic names. The generic driver walks these tables; each
// plug-in library is one table.
namespace driverkit {

// A device of the address syntax: "X", "D", "TN" ...
struct DeviceDef
{
    const char* name;         // upper case; the parser tries longer names first
    bool isBit;               // bit device; otherwise a 16-bit register
    std::uint8_t base;        // number base of the device number: 8, 10 or 16
    const char* description;  // "Input", "Data register" ...
    const char* convClass;    // class in the common notation ("IX", "MW" ...); null: not convertible
};

// A range of device numbers that a PLC model has; a device may have several.
struct DeviceRange
{
    const char* device;
    std::uint32_t first;
    std::uint32_t last;
};

struct ModelDef
{
    const char* name;     // the name a selection stores
    const char* display;  // what the user sees
    std::span<const DeviceRange> ranges;
};

struct ProtocolDef
{
    const char* name;
    const char* display;
    std::span<const ModelDef> models;
    std::uint32_t driverCode;  // identifies the driver towards the terminal
    std::uint16_t interfaceCode;
    std::uint32_t baudrate;
    std::uint16_t dataBits;
    std::uint16_t stopBits;
    char parity;  // 'E', 'O' or 'N'
};

struct DataTypeDef
{
    std::uint32_t code;  // one bit
    const char* name;    // the suffix written after ':' in an address
    const char* display;
    std::uint16_t kind;       // LdDataKind
    std::uint32_t bits;       // size of one value
    double rawMin;
    double rawMax;
    std::uint16_t positions;  // characters a value needs on the screen
};

// A configuration string: either a number in [minimum, maximum], one of choices ("a|b|c"), or free
// text (no choices and minimum > maximum).
struct ConfigDef
{
    const char* name;
    const char* defaultValue;
    const char* label;
    long minimum;
    long maximum;
    const char* choices;
};

struct NameDef
{
    const char* address;
    const char* name;
    const char* comment;
};

struct DriverTable
{
    const char* driverName;   // file name without extension, also the driver id
    const char* vendor;
    const char* brandName;
    const char* description;
    std::uint32_t version;    // bits 16-23 major, 8-15 minor, 0-7 revision
    std::uint32_t fileVersionFirst;
    std::uint32_t fileVersionSecond;
    std::uint32_t appFlags;   // brand bits of the applications the driver belongs to
    bool orlanNaming;         // names come from ORLAN name files
    std::uint16_t functions;  // bit n set: function n is supported
    std::uint8_t bitBase;     // number base of the bit number after '.' in a register
    std::uint16_t indexRegisters;  // highest terminal index register an address may name
    bool compoundValidate;
    const char* clockAddress;  // the first register of the controller's clock
    std::uint32_t binarySize;  // size of the driver program for the terminal
    std::span<const char* const> terminals;  // terminal names the driver has a program for
    std::span<const DeviceDef> devices;
    std::span<const ProtocolDef> protocols;
    std::span<const std::uint32_t> dataTypes;  // codes of kDataTypes this driver offers
    std::span<const ConfigDef> configs;
    std::span<const NameDef> names;
    // The ranges of terminal interface versions the driver runs with (first..second, third..fourth).
    std::array<std::uint16_t, 4> interfaceRanges{1, 1, 1, 1};
};

// Every data type a driver may offer.
std::span<const DataTypeDef> AllDataTypes();
const DataTypeDef* FindDataType(std::uint32_t code);

// The table of the plug-in being built; each plug-in library defines it once.
const DriverTable& ThisDriverTable();

} // namespace driverkit
