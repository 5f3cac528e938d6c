#pragma once

#include "core/DDataField.h"

#include <cstdint>
#include <span>
#include <string>

class ControllerAddressing;
class TextFormFile;

// A controller I/O address with its symbolic name. The address is in the notation of the driver
// of its controller, without controller suffix; the controller is 1, 2, 8 (the terminal's internal
// variables) or 0 (the project's default controller). Everything that needs to understand the
// address asks that controller's driver; without a driver the answers are failures (0, false,
// empty).
class DIOValue : public DDataField
{
public:
    explicit DIOValue(const char* keyName = "IO") : DDataField(keyName) {}
    DIOValue(const DIOValue&) = default;
    DIOValue& operator=(const DIOValue& other);

    static constexpr std::uint32_t kDefaultController = 0;
    static constexpr std::uint32_t kInternalController = 8;
    // The second text-form entry carries the name under the key with this suffix.
    static constexpr const char* kNameKeySuffix = "_Name";

    // The suffix of object listings: " (I/O: <long form>, <name>)"; empty without an address.
    virtual std::string GetListingText();
    // Whether this field's controller driver accepts the other field's address (an empty one
    // always passes). Fields that take only some kinds of address narrow it.
    virtual bool IsAddressAccepted(const DIOValue& other) const;
    // Whether a data type may be used with the address: the driver and the terminal support it,
    // it is not in GetRefusedDataTypes and, unless the terminal loads drivers, not above 256.
    virtual bool IsDataTypeAllowed(std::uint32_t dataType) const;
    // Re-expresses the address after a controller driver change: from the previous driver's
    // notation through the common notation into the current one's. An empty address passes;
    // false without the previous driver or when a driver cannot convert (the address stays).
    virtual bool CheckIO();
    // I/O of the graphic value displays and of the analog displays.
    virtual bool IsValueDisplayIO() const { return false; }
    virtual bool IsAnalogValueIO() const { return false; }

    const std::string& GetAddress() const { return m_address; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    // Copies address, name and the stored controller number.
    void Assign(const DIOValue& other);
    void SetController(std::uint32_t controller) { m_controller = controller; }
    // The controller the address belongs to. A stored controller other than 1 without a driver
    // becomes 1 for good; 0 stands for the project's default controller (with raw: answered as 0).
    std::uint32_t GetController(bool raw = false) const;
    // Short form "M100@2" (no suffix for controllers 0 and 1); long form "Controller2: M100" or
    // "Internal variables: M100" (plain for controller 1 while controller 2 has no driver).
    std::string FormatAddress(bool shortForm) const;
    // < 0, 0, > 0: by controller, then equal for the same address (two empty ones too), then in
    // the driver's order; without one, addresses the driver validates first, then as texts
    // without regard to case.
    int Compare(const DIOValue& other) const;
    // Compare's order of two addresses of one controller, whose driver is given (null: none).
    static int CompareAddresses(ControllerAddressing* driver, const std::string& address, const std::string& other);
    bool operator==(const DIOValue& other) const { return Compare(other) == 0; }
    bool operator!=(const DIOValue& other) const { return Compare(other) != 0; }
    bool operator<(const DIOValue& other) const { return Compare(other) < 0; }
    bool operator<=(const DIOValue& other) const { return Compare(other) < 1; }
    bool operator>(const DIOValue& other) const { return Compare(other) > 0; }
    bool IsEmpty() const { return m_address.empty(); }

    // Address arithmetic in the driver's units: Increment advances this address by one and
    // answers a copy; Offset answers a copy advanced by n. The address stays when the driver
    // cannot advance it.
    DIOValue Increment();
    DIOValue Offset(std::int32_t n) const;
    // Units between the two addresses in either order; 0 when they are equal or it cannot be told.
    std::uint32_t GetDistance(const DIOValue& other) const;
    bool IsDigital() const;
    bool IsAnalog() const;
    // The number base of the address; controller 1's driver answers when this one has none.
    std::uint16_t GetAddressBase() const;
    bool GetDatatypeString(std::uint32_t dataType, std::string& name, std::string& description) const;

    // The parts of an address: the address proper, the data type and the index register
    // (0 = none). The getters answer 0 when the driver cannot split the address.
    std::uint32_t GetDataType() const;
    std::uint16_t GetIndexRegister() const;
    // Whether the data type has one of the bits 0x0E (a bit address).
    bool HasBitDataType() const;
    // Rebuild the address with another data type or index register (and look the name up);
    // false when the driver cannot split or build it.
    bool SetDataType(std::uint32_t dataType);
    bool SetIndexRegister(std::uint16_t indexRegister);
    bool SetFromParts(const std::string& base, std::uint32_t dataType, std::uint16_t indexRegister);
    // Address, 0, 0 and an empty name when the split fails.
    bool SplitAddress(std::string& base, std::uint32_t& dataType, std::uint16_t& indexRegister,
                      std::string& name) const;
    // Takes a symbolic name or an address: a name known to the controller's naming gives its
    // address; the address is then written in the driver's own form and its name looked up.
    // False when the driver cannot split the address (it is then kept as given).
    bool ResolveNameOrAddress(const std::string& text);

    // The field contract.
    bool IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    std::string GetText() const override { return m_address; }
    // "M100@2" selects controller 2 ("@8" the internal variables, any other character 1); the
    // name is looked up unless a transfer is running.
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    bool IsValidText(std::string_view text) const override;
    bool IsValid() const override { return IsValidText(m_address); }
    // IsValidText of a plain I/O value: the driver's check of the address alone, without the
    // name lookup of a candidate value and without the narrower checks of IsAddressAccepted's
    // overrides, and without the driver's reason as the pending message. For lists that count
    // the refused addresses of one controller.
    bool IsValidDriverText(std::string_view text) const;
    // The short form (with controller suffix).
    std::optional<std::string> GetTextFormValue() const override { return FormatAddress(true); }
    // An empty value changes nothing; otherwise controller 1 unless the value has a suffix.
    bool SetFromTextFormValue(std::string_view value) override;
    bool IsKindOf(int kind) const override { return kind == kKindIOValue || DDataField::IsKindOf(kind); }

    // The field's two text-form entries: the short form under the key, then the name under the
    // key with "_Name" (written also when empty), both with the repeat index.
    bool WriteText(TextFormFile& file, int repeatIndex) const override;
    // Takes the current line when its key is the field's (or its legacy key) or the name key.
    bool ReadText(const TextFormFile& file, int repeatIndex) override;

protected:
    // Data types that IsDataTypeAllowed refuses whatever driver and terminal say.
    virtual std::span<const std::uint32_t> GetRefusedDataTypes() const;
    // The driver of the resolved controller; null when it has none.
    ControllerAddressing* GetDriver() const;

private:
    void LookUpName();
    // The driver's check of an address; a refusal leaves the driver's reason as the pending message.
    bool IsAcceptedByDriver(const std::string& address) const;
    bool Rebuild(const std::string& base, std::uint32_t dataType, std::uint16_t indexRegister);
    void SetAddressAndName(const std::string& address);

    // The controller first: it fits in the room the field base leaves at its end.
    mutable std::uint32_t m_controller = kDefaultController;  // a controller without driver resolves to 1 for good
    std::string m_address;
    std::string m_name;
};

// I/O of analog dynamics: data types 0x10000 and 0x20000 are allowed too.
class DIOValueAnaProp : public DIOValue
{
public:
    using DIOValue::DIOValue;

protected:
    std::span<const std::uint32_t> GetRefusedDataTypes() const override;
};

// I/O of analog numeric fields: the string and wide-number data types 0x10000, 0x20000 and
// 0x40000 are refused.
class DIOValueAnaNum : public DIOValue
{
public:
    using DIOValue::DIOValue;

protected:
    std::span<const std::uint32_t> GetRefusedDataTypes() const override;
};

// The start I/O of a numeric table: plain 16-bit registers and bits only.
class DIOValueNumTable : public DIOValue
{
public:
    using DIOValue::DIOValue;

protected:
    std::span<const std::uint32_t> GetRefusedDataTypes() const override;
};

// System signals: data types 2 (bit) and 1024 only.
class DIOValueSystem : public DIOValue
{
public:
    using DIOValue::DIOValue;
    bool IsDataTypeAllowed(std::uint32_t dataType) const override;
};

// The current-display register of the system signals.
class DFIODisplay : public DIOValue
{
public:
    DFIODisplay() : DIOValue("IODisplay") {}
    bool IsKindOf(int kind) const override { return kind == kKindIODisplay || DIOValue::IsKindOf(kind); }
};

// The printer-busy signal of the system signals.
class DFIOPrinter : public DIOValue
{
public:
    DFIOPrinter() : DIOValue("IOPrinter") {}
    bool IsKindOf(int kind) const override { return kind == kKindIOPrinter || DIOValue::IsKindOf(kind); }
};
