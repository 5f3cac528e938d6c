#pragma once

#include "model/DGrDynFontFreeSize.h"
#include "model/DGrDynText.h"
#include "model/DGrValueObject.h"

class IOReferenceCollector;

// The concrete value-showing kinds: the runtime class, creation and table of each over the shared
// implementation; the kinds below add what only they do.
template <class Derived, class Base>
class DGrValueKind : public DGrValueObject<Base>
{
public:
    DGrValueKind() : DGrValueObject<Base>(Derived::kKind) {}
    const RuntimeClass& GetRuntimeClass() const override { return Derived::kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<Derived>(); }
    // The adapter fits the rectangle of the free-size kinds; the others keep their base's rule.
    void SetRect(const GrRect& rect) override;
};

// An analog value as a bar with a scale; a new one takes the project's pattern.
class DGrAnaBar final : public DGrValueKind<DGrAnaBar, DGrDynFontFreeSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    DGrAnaBar();
    GrRect GetBoundingRect() const override;
};

// An analog value filling the area around a point; fixed size, placed by its anchor.
class DGrAnaFill final : public DGrValueKind<DGrAnaFill, DGrDynFixSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    static constexpr std::int32_t kReach = 2;  // pixels around the anchor that belong to it

    using DGrObject::HitTest;
    using DGrObject::IntersectsRect;

    void Initialize() override;
    // The eight handles around the anchor.
    bool GetHandle(int index, int& kind, GrPoint& point) const override;
    bool HitTest(const GrPoint& point) const override;
    bool IntersectsRect(const GrRect& rect) const override;
    GrRect GetBoundingRect() const override;
};

// An analog value the operator may also set by moving the slider.
class DGrAnaSlide final : public DGrValueKind<DGrAnaSlide, DGrDynFontFreeSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
};

// An analog value on a needle meter ("Speedometer"); a new one is fitted to its scale's arc.
class DGrAnaSMeter final : public DGrValueKind<DGrAnaSMeter, DGrDynFontFreeSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    DGrAnaSMeter();
};

// An analog value on a VU meter. Its frame is stored twice.
class DGrAnaVU final : public DGrValueKind<DGrAnaVU, DGrDynFontFreeSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
};

// A scaled number of "Positions" characters; its frame is stored twice.
class DGrAnaNumeric final : public DGrValueKind<DGrAnaNumeric, DGrDynText>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    std::uint32_t GetCharCount() const override;
    std::uint32_t GetFrame() const override;
};

// A string of "Positions" characters in consecutive registers from "IO", two per register.
class DGrAscii final : public DGrValueKind<DGrAscii, DGrDynText>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    std::uint32_t GetCharCount() const override;
    std::uint32_t GetFrame() const override;
    // Where the collector expands register runs, the string's further registers are listed too.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
};

// A clock face with hands; kept square.
class DGrClockAnalog final : public DGrValueKind<DGrClockAnalog, DGrSquareSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
};

// Weekday, date and time as text.
class DGrClockDigital final : public DGrValueKind<DGrClockDigital, DGrDynText>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    // The adapter's sample clock text's length.
    std::uint32_t GetCharCount() const override;
    std::uint32_t GetFrame() const override;
};

// Columns x Rows values of consecutive registers from "StartIO", each of "Positions" characters
// in a cell of its own; the adapter sizes the grid from the font and fits it to a rectangle.
class DGrNumericTable final : public DGrValueKind<DGrNumericTable, DGrDynText>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    std::uint32_t GetCharCount() const override;
    // The table frame.
    std::uint32_t GetFrame() const override;
    // From the adapter; 0 without one.
    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    // The adapter places the table and picks the font that fits the rectangle; nothing without one.
    void SetRect(const GrRect& rect) override;
    // Where the collector expands register runs, the register of every cell is listed.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
};
