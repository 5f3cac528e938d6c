#pragma once

#include "core/DDataField.h"
#include "core/DIOValue.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

// Fields of a graphic kind whose rules on the current model decide whether they apply and which
// values pass. Judge is a type with static IsUsed(id) and Passes(id, candidate field); a value is
// tested in a temporary copy of the field holding it, through the hook of the field's kind: the
// text check of texts, the range check of numbers, the choice check of enumerations, the address
// check of I/O fields.
template <class Base, class Judge, auto Id>
class JudgedField : public Base
{
public:
    using Base::Base;
    bool IsAvailable() const override { return Judge::IsUsed(Id); }
};

template <class Base, class Judge, auto Id>
class JudgedText : public JudgedField<Base, Judge, Id>
{
public:
    using JudgedField<Base, Judge, Id>::JudgedField;
    bool IsValidText(std::string_view text) const override
    {
        JudgedText candidate(*this);
        candidate.SetText(text);
        return Judge::Passes(Id, candidate);
    }
};

template <class Base, class Judge, auto Id>
class JudgedNumber : public JudgedField<Base, Judge, Id>
{
public:
    using Value = std::remove_cvref_t<decltype(std::declval<const Base&>().GetValue())>;
    using JudgedField<Base, Judge, Id>::JudgedField;
    bool IsInRange(Value n) const override
    {
        JudgedNumber candidate(*this);
        candidate.SetValue(n);
        return Judge::Passes(Id, candidate);
    }
};

template <class Base, class Judge, auto Id>
class JudgedChoice : public JudgedField<Base, Judge, Id>
{
public:
    using JudgedField<Base, Judge, Id>::JudgedField;
    bool IsChoiceAvailable(std::uint32_t n) const override
    {
        JudgedChoice candidate(*this);
        candidate.SetValue(n);
        return Judge::Passes(Id, candidate);
    }
};

template <class Judge, auto Id>
class JudgedAddress : public JudgedField<DIOValue, Judge, Id>
{
public:
    using JudgedField<DIOValue, Judge, Id>::JudgedField;
    bool IsAddressAccepted(const DIOValue& other) const override
    {
        JudgedAddress candidate(*this);
        candidate.Assign(other);
        return Judge::Passes(Id, candidate);
    }
};
