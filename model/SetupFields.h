#pragma once

#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "core/DString.h"

#include <cstdint>
#include <string_view>
#include <utility>

// Fields of setup objects that the current model's adapter of the owning kind judges. The adapter
// answers per field key, so a check hands it a copy of the field holding the candidate value.
// Without a terminal or an adapter of the kind, a field is not offered and no candidate passes.

// Offered when the adapter uses the field; values keep the kind's own rules.
template <class Kind, std::uint32_t OwnerType>
class SetupUsedField : public Kind
{
public:
    using Kind::Kind;
    bool IsAvailable() const override { return DDataField::IsUsedByAdapter(OwnerType, *this); }
};

// A number whose range is the kind's own, which the file holds, narrowed by the adapter's check;
// always offered.
template <class Kind, std::uint32_t OwnerType>
class SetupRangeField : public Kind
{
public:
    using Kind::Kind;
    using Value = decltype(std::declval<Kind>().GetValue());

    // The adapter is asked first: its refusal leaves its own message.
    bool IsInRange(Value n) const override
    {
        SetupRangeField candidate(*this);
        candidate.SetValue(n);
        return DDataField::ValidateWithAdapter(OwnerType, candidate) && Kind::IsInRange(n);
    }
};

// A number offered when the adapter uses it, whose range is the adapter's check.
template <class Kind, std::uint32_t OwnerType>
class SetupNumberField : public SetupRangeField<Kind, OwnerType>
{
public:
    using SetupRangeField<Kind, OwnerType>::SetupRangeField;
    bool IsAvailable() const override { return DDataField::IsUsedByAdapter(OwnerType, *this); }
};

// An enumeration whose choices the adapter's check offers.
template <std::uint32_t OwnerType>
class SetupChoiceField : public SetupUsedField<DEnumerated, OwnerType>
{
public:
    using SetupUsedField<DEnumerated, OwnerType>::SetupUsedField;

    bool IsChoiceAvailable(std::uint32_t n) const override
    {
        SetupChoiceField candidate(*this);
        candidate.SetValue(n);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

// An enumeration whose keywords are also its display texts: names that are the same in every
// language (stations, protocols, address methods).
template <class Base>
class KeywordTextField : public Base
{
public:
    using Base::Base;
    std::string GetText() const override { return this->GetKeyword(); }
    void SetText(std::string_view text) override { this->SetFromKeyword(text); }

protected:
    // The choice lists show the keywords as well.
    std::string EntryText(const EnumEntry& entry) const override { return entry.keyword; }
};

// A text whose check is the adapter's.
template <std::uint32_t OwnerType>
class SetupTextField : public SetupUsedField<DString, OwnerType>
{
public:
    using SetupUsedField<DString, OwnerType>::SetupUsedField;

    bool IsValidText(std::string_view text) const override
    {
        SetupTextField candidate(*this);
        candidate.SetText(text);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

// The station number kind of the serial ports.
class DFStation : public DUnsigned
{
public:
    using DUnsigned::DUnsigned;
    bool IsKindOf(int kind) const override { return kind == kKindStation || DUnsigned::IsKindOf(kind); }
};

// The size kind of the data buffer and disk setups.
class DFSize : public DUnsigned
{
public:
    explicit DFSize(const char* keyName = "Size", std::uint32_t value = 0) : DUnsigned(keyName, 0, 65535, value) {}
    bool IsKindOf(int kind) const override { return kind == kKindSize || DUnsigned::IsKindOf(kind); }
};

// A 32-bit baud rate.
class DFBaudrate : public DUnsignedLong
{
public:
    using DUnsignedLong::DUnsignedLong;
    bool IsKindOf(int kind) const override { return kind == kKindBaudrate || DUnsignedLong::IsKindOf(kind); }
};

// The active-alarm signal kind of the alarms, alarm groups and the alarm setup.
class DFIOActive : public DIOValue
{
public:
    explicit DFIOActive(const char* keyName = "IOActive") : DIOValue(keyName) {}
    bool IsKindOf(int kind) const override { return kind == kKindIOActive || DIOValue::IsKindOf(kind); }
};

// The unacknowledged-alarm signal kind.
class DFIOUnAck : public DIOValue
{
public:
    explicit DFIOUnAck(const char* keyName = "IOUnAck") : DIOValue(keyName) {}
    bool IsKindOf(int kind) const override { return kind == kKindIOUnAck || DIOValue::IsKindOf(kind); }
};

// A controller I/O address of a setup object, always offered: an address is accepted when the
// adapter's check of the field accepts it (in place of the driver's plain check).
template <std::uint32_t OwnerType, class Kind = DIOValue>
class SetupAcceptedIOField : public Kind
{
public:
    using Kind::Kind;

    bool IsAddressAccepted(const DIOValue& other) const override
    {
        SetupAcceptedIOField candidate(*this);
        candidate.Assign(other);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

// The same, offered when the adapter uses it.
template <std::uint32_t OwnerType, class Kind = DIOValue>
class SetupIOField : public SetupAcceptedIOField<OwnerType, Kind>
{
public:
    using SetupAcceptedIOField<OwnerType, Kind>::SetupAcceptedIOField;
    bool IsAvailable() const override { return DDataField::IsUsedByAdapter(OwnerType, *this); }
};
