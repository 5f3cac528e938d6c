#pragma once

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DNumericFields.h"
#include "core/DString.h"

// Field kinds shared by the graphic kinds. A kind's nested field derives from one of them and may
// narrow its availability through the current terminal. The text form stores an enumerated value
// by its keyword, dialogs and printouts show its display text.

// Text adjustment: 1 "Right", 2 "Left", 3 "Center"; default 2.
class DFTextAdjust : public DEnumerated
{
public:
    explicit DFTextAdjust(const char* keyName = "Adjust");
    bool IsKindOf(int kind) const override { return kind == kKindTextAdjust || DEnumerated::IsKindOf(kind); }
    // Every choice may be offered; the kinds narrow it.
    std::uint32_t GetUnavailableChoice() const override { return 0xFFFFFFFF; }
};

// Frame: 0 "FALSE" (None), 1 "TRUE" (Raised), 2 "Inset"; default 0.
class DFFrame : public DEnumerated
{
public:
    enum : std::uint32_t { kNone = 0, kRaised = 1, kInset = 2 };
    explicit DFFrame(const char* keyName = "Frame");
    bool IsKindOf(int kind) const override { return kind == kKindFrame || DEnumerated::IsKindOf(kind); }
    std::uint32_t GetUnavailableChoice() const override { return 0xFFFFFFFF; }
};

// Placement of a text or symbol in a face: 1 "UpperLeft" to 9 "LowerRight", 10 "Fill".
class DFPlacement : public DEnumerated
{
public:
    explicit DFPlacement(const char* keyName, std::uint32_t value = 5);
    bool IsKindOf(int kind) const override { return kind == kKindPosition || DEnumerated::IsKindOf(kind); }
};

// Scale form: 1 "Linear", 2 "Logaritm".
class DFValueForm : public DEnumerated
{
public:
    explicit DFValueForm(const char* keyName = "ValueForm", std::uint32_t value = 1);
    bool IsKindOf(int kind) const override { return kind == kKindValueForm || DEnumerated::IsKindOf(kind); }
};

// A number of character positions.
class DFPosition : public DUnsigned
{
public:
    explicit DFPosition(const char* keyName = "Positions", std::uint32_t value = 0)
        : DUnsigned(keyName, 0, 65535, value)
    {
    }
    bool IsKindOf(int kind) const override { return kind == kKindPosition || DUnsigned::IsKindOf(kind); }
};

// A colour index field of a given kind code.
template <int Kind>
class DFKindColor : public DFColor
{
public:
    explicit DFKindColor(const char* keyName, std::uint32_t value = 0) : DFColor(keyName, value) {}
    bool IsKindOf(int kind) const override { return kind == Kind || DFColor::IsKindOf(kind); }
};

using DFScaleColor = DFKindColor<kKindScaleColor>;
using DFNeedleColor = DFKindColor<kKindNeedleColor>;
using DFGridColor = DFKindColor<kKindGridColor>;

class DFGrid : public DBoolean
{
public:
    explicit DFGrid(const char* keyName = "Grid") : DBoolean(keyName) {}
    bool IsKindOf(int kind) const override { return kind == kKindGridSwitch || DBoolean::IsKindOf(kind); }
};

// A double of a given kind code.
template <int Kind>
class DFKindDouble : public DDouble
{
public:
    explicit DFKindDouble(const char* keyName) : DDouble(keyName) {}
    bool IsKindOf(int kind) const override { return kind == Kind || DDouble::IsKindOf(kind); }
};

using DFScaleDiv = DFKindDouble<kKindScaleDiv>;
using DFScaleTic = DFKindDouble<kKindScaleTic>;

// The name of a symbol of the project's symbol library.
class DFSymbol : public DString
{
public:
    explicit DFSymbol(const char* keyName = "Symbol") : DString(keyName) {}
    bool IsKindOf(int kind) const override { return kind == kKindSymbol || DString::IsKindOf(kind); }
};

class DFSymbolOff : public DFSymbol
{
public:
    DFSymbolOff() : DFSymbol("SymbolOff") {}
    bool IsKindOf(int kind) const override { return kind == kKindSymbolOff || DFSymbol::IsKindOf(kind); }
};

class DFSymbolOn : public DFSymbol
{
public:
    DFSymbolOn() : DFSymbol("SymbolOn") {}
    bool IsKindOf(int kind) const override { return kind == kKindSymbolOn || DFSymbol::IsKindOf(kind); }
};
