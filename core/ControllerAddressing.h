#pragma once

#include <cstdint>
#include <string>

// A controller driver's operations on I/O addresses, as the address fields ask them. The driver
// plug-ins implement it; addresses are in the driver's own notation, controller prefix kept.
class ControllerAddressing
{
public:
    virtual ~ControllerAddressing() = default;

    // 0 when the driver refuses the address; 1 for an empty one.
    virtual std::uint16_t ValidateIO(const std::string& address) = 0;
    // The driver's own words for its last refusal; empty where it has none.
    virtual std::string GetLastErrorText() { return {}; }
    // Into and out of the notation common to every driver (for a driver change).
    virtual bool IOToConvNotation(const std::string& address, std::string& result) = 0;
    virtual bool IOFromConvNotation(const std::string& conventional, std::string& result) = 0;
    // The address proper, the data type and the index register of an address, and back.
    virtual bool SplitIO(const std::string& address, std::string& base, std::uint32_t& dataType,
                         std::uint16_t& number) = 0;
    virtual bool BuildIO(const std::string& base, std::uint32_t dataType, std::uint16_t number,
                         std::string& result) = 0;
    virtual std::uint16_t AddressBase(const std::string& address) = 0;
    virtual bool IsDigital(const std::string& address) = 0;
    virtual bool IsAnalog(const std::string& address) = 0;

    virtual bool AddIO(const std::string& address, std::int32_t offset, std::string& result) = 0;
    // The distance from address2 up to address1; 0xFFFFFFFF when there is none in this order.
    virtual bool SubtractIO(const std::string& address1, const std::string& address2, std::uint32_t& distance) = 0;
    // result < 0, 0, > 0; addresses of different stations are ordered by station number.
    virtual bool CmpIO(const std::string& address1, const std::string& address2, std::int16_t& result) = 0;

    // The driver's answer whether an address may hold a data type: 0 when it may not.
    virtual std::uint16_t IsDatatypeSupported(const std::string& address, std::uint32_t dataType) = 0;
    virtual bool GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& display,
                                   std::uint16_t& order) = 0;
};
