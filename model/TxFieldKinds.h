#pragma once

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DIOValue.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"

#include <algorithm>
#include <cstddef>
#include <utility>

// The field kinds that text-block objects, graphic objects and blocks share: a field of a basic kind
// with a fixed key name that also answers its own kind code. Defaults, ranges and choices come from
// the owning class (passed on to the basic kind's constructor after the key).
template <std::size_t N>
struct FieldKeyName
{
    constexpr FieldKeyName(const char (&text)[N]) { std::copy_n(text, N, name); }
    char name[N];
};

template <class Kind, int KindCode, FieldKeyName Key>
class DFKeyedKind : public Kind
{
public:
    template <class... Args>
    explicit DFKeyedKind(Args&&... args) : Kind(Key.name, std::forward<Args>(args)...)
    {
    }
    bool IsKindOf(int kind) const override { return kind == KindCode || Kind::IsKindOf(kind); }
};

using DFGain = DFKeyedKind<DDouble, kKindGain, "Gain">;
using DFOffset = DFKeyedKind<DDouble, kKindOffset, "Offset">;
using DFMan = DFKeyedKind<DBoolean, kKindMan, "Man">;
using DFMinValue = DFKeyedKind<DDouble, kKindMinValue, "MinValue">;
using DFMaxValue = DFKeyedKind<DDouble, kKindMaxValue, "MaxValue">;
using DFDecimal = DFKeyedKind<DUnsigned, kKindDecimal, "Decimals">;
using DFDirection = DFKeyedKind<DEnumerated, kKindDirection, "Direction">;
using DFTextColor = DFKeyedKind<DFColor, kKindTextColor, "TextColor">;
using DFMultiTextOn = DFKeyedKind<DMultiLangString, kKindTextOn, "TextOn">;
using DFMultiTextOff = DFKeyedKind<DMultiLangString, kKindTextOff, "TextOff">;
using DFTime = DFKeyedKind<DBoolean, kKindTimeSwitch, "Time">;
using DFWeekday = DFKeyedKind<DBoolean, kKindWeekdaySwitch, "Weekday">;
using DFDate = DFKeyedKind<DBoolean, kKindDateSwitch, "Date">;
// DFBgColor, DFFgColor (core/DFColor.h), DFIODisplay and DFIOPrinter (core/DIOValue.h) are the
// kernel's.
