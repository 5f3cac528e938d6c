/*
 * Holds the fixed table of value types that the drivers choose from, and looks entries up by type
 * code. Both functions hand out views of the same constant array, so a found entry's distance from
 * the start of AllDataTypes is its index; the exports use that as the type's order.
 */
#include "driverlibs/DriverTable.h"

#include "drivers/DriverInterface.h"

#include <array>

namespace driverkit {

namespace {

// code, suffix, display, kind, bits, raw minimum, raw maximum, positions
constexpr std::array<DataTypeDef, 9> kDataTypes{{
    {LD_TYPE_BIT, "BIT", "Bit", LD_KIND_BIT, 1, 0, 1, 1},
    {LD_TYPE_INT16, "INT16", "16-bit signed", LD_KIND_INTEGER, 16, -32768, 32767, 6},
    {LD_TYPE_BCD16, "BCD16", "16-bit BCD", LD_KIND_BCD, 16, 0, 9999, 4},
    {LD_TYPE_INT32, "INT32", "32-bit signed", LD_KIND_INTEGER, 32, -2147483648.0, 2147483647.0, 11},
    {LD_TYPE_FLOAT, "FLOAT", "32-bit floating point", LD_KIND_FLOAT, 32, -3.402823e38, 3.402823e38, 13},
    {LD_TYPE_UINT16, "UINT16", "16-bit unsigned", LD_KIND_INTEGER, 16, 0, 65535, 5},
    {LD_TYPE_UINT32, "UINT32", "32-bit unsigned", LD_KIND_INTEGER, 32, 0, 4294967295.0, 10},
    {LD_TYPE_BCD32, "BCD32", "32-bit BCD", LD_KIND_BCD, 32, 0, 99999999, 8},
    {LD_TYPE_STRING, "STRING", "Character string", LD_KIND_STRING, 16, 0, 0, 2},
}};

} // namespace

std::span<const DataTypeDef> AllDataTypes()
{
    return kDataTypes;
}

// Compares whole codes, so a combination of several type bits finds nothing and gives null, as an
// unknown code does.
const DataTypeDef* FindDataType(std::uint32_t code)
{
    for (const DataTypeDef& type : kDataTypes)
        if (type.code == code)
            return &type;
    return nullptr;
}

} // namespace driverkit
