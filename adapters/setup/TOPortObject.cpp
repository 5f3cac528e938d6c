/*
 * Supplies range checks, defaults and record-code conversions for the fields of a serial port. A
 * field's value and its record code are numbered differently: even parity is value 3 but code 1,
 * so a parity value cannot go into a record as it stands. The conversions work in pairs, and a
 * change to one direction needs the same change in the other.
 */
#include "adapters/setup/TOPortObject.h"

#include "core/DEnumerated.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DCommPort.h"

namespace {

constexpr std::uint32_t kPortNone = 1;
constexpr std::uint32_t kPortRS232 = 2;
constexpr std::uint32_t kPortRS422 = 3;
constexpr std::uint32_t kParityNone = 1;
constexpr std::uint32_t kParityOdd = 2;
constexpr std::uint32_t kParityEven = 3;

int CheckRange(const DDataField& field, std::int64_t low, std::int64_t high)
{
    const std::int64_t value = FieldValue(field);
    return value >= low && value <= high ? kValid : kErrNotValid;
}

} // namespace

int TOPortObject::ValidateDataBits(const DDataField& field)
{
    return CheckRange(field, 7, 8);
}

int TOPortObject::ValidateStopBits(const DDataField& field)
{
    return CheckRange(field, 1, 2);
}

int TOPortObject::ValidateParity(const DDataField& field)
{
    return CheckRange(field, 1, 3);
}

int TOPortObject::ValidatePort(const DDataField& field)
{
    return CheckRange(field, 1, 3);
}

int TOPortObject::ValidateBaudrate(const DDataField&)
{
    return kValid;
}

void TOPortObject::SetPortDefaults(DCommPort& port)
{
    port.m_port.SetValue(kPortNone);
    port.m_baudrate.SetValue(9600);
    port.m_parity.SetValue(kParityNone);
    port.m_stopBits.SetValue(1);
    port.m_dataBits.SetValue(8);
}

int TOPortObject::GetStopBitsCode(const DDataField& field)
{
    return FieldValue(field) == 2 ? 1 : 0;
}

int TOPortObject::GetParityCode(const DDataField& field)
{
    switch (FieldValue(field)) {
    case kParityEven: return 1;
    case kParityOdd: return 2;
    default: return 0;
    }
}

int TOPortObject::GetPortCode(const DDataField& field)
{
    // None has no case of its own: it leaves as 255, and SetPortFromCode turns 255 back into None
    // because it is neither 0 nor 1.
    switch (FieldValue(field)) {
    case kPortRS232: return 1;
    case kPortRS422: return 0;
    default: return 255;
    }
}

std::uint32_t TOPortObject::SetStopBitsFromCode(int code, DCommPort& port)
{
    port.m_stopBits.SetValue(code == 1 ? 2 : 1);
    return port.m_stopBits.GetValue();
}

std::uint32_t TOPortObject::SetParityFromCode(int code, DEnumerated& field)
{
    // Code 0 falls into the last branch together with the unknown codes, so None survives the
    // round trip as 1, 0, 1.
    return field.SetValue(code == 1 ? kParityEven : code == 2 ? kParityOdd : kParityNone);
}

int TOPortObject::SetPortFromCode(int code, DEnumerated& field)
{
    field.SetValue(code == 0 ? kPortRS422 : code == 1 ? kPortRS232 : kPortNone);
    return 1;
}

std::string TOPortObject::BaudToText(std::uint32_t baud)
{
    // 57600 goes out in full, 115200 as "115", which BaudFromValue restores.
    return baud < 115200 ? std::to_string(baud) : "115";
}

std::uint32_t TOPortObject::BaudFromValue(std::uint32_t value)
{
    return value == 115 ? 115200 : value;
}
