#pragma once

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "model/DGrObject.h"

// Static drawing primitives with a line style and colour. Width and height are signed: a negative
// one means the primitive extends left of or above its stored position (lines).
class DGrPrimitive : public DGrObject
{
public:
    // Offered and checked by the current terminal's primitive adapter.
    class PatternField : public DFPattern
    {
    public:
        bool IsAvailable() const override;
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };
    class FgColorField : public DFFgColor
    {
    public:
        bool IsAvailable() const override;
        bool IsInRange(std::uint32_t n) const override;
    };

    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // The dynamics the terminal offers for the drawing kinds; the kinds without size dynamics say no.
    bool SupportsDigitalDynamics() const override;
    bool SupportsAnalogDynamics() const override;
    bool SupportsSizeDynamics() const override;
    bool SupportsMoveDynamics() const override;
    // The kind's adapter checks the whole object; without one the check fails.
    bool Verify(std::uint32_t context) override;

    // A negative size keeps the far end where it is.
    void SetX(std::int32_t x) override;
    void SetY(std::int32_t y) override;
    void SetWidth(std::int32_t width) override { m_xSize.SetValue(width); }
    std::int32_t GetWidth() const override { return m_xSize.GetValue(); }
    void SetHeight(std::int32_t height) override { m_ySize.SetValue(height); }
    std::int32_t GetHeight() const override { return m_ySize.GetValue(); }
    bool IsPrimitive() const override { return true; }
    bool IsStatic() const override { return true; }

    bool GetPattern(DFPattern& pattern) const override;
    bool GetLineWidth(DFLineWidth& width) const override;
    bool GetFgColor(DFColor& colour) const override;
    // A dashed line is 1 pixel wide; a wider line is solid.
    bool SetPattern(const DFPattern& pattern) override;
    bool SetLineWidth(const DFLineWidth& width) override;
    bool SetFgColor(const DFColor& colour) override;

    virtual bool IsShape() const { return false; }
    virtual bool IsLine() const { return false; }

    // No size, and the current project's default line width and pattern.
    void SetDefaults();

    DFLineWidth& GetLineWidthField() { return m_lineWidth; }
    const DFLineWidth& GetLineWidthField() const { return m_lineWidth; }
    const PatternField& GetPatternField() const { return m_pattern; }
    const FgColorField& GetFgColorField() const { return m_fgColor; }
    std::int32_t GetLineWidthValue() const { return std::int32_t(m_lineWidth.GetValue()); }
    void SetPatternValue(std::uint32_t pattern) { m_pattern.SetValue(pattern); }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

protected:
    // A new primitive takes the current project's default line width and pattern.
    DGrPrimitive();
    DGrPrimitive(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    void ApplyProjectLineStyle();
    // The kind's adapter gives a new object its defaults.
    void ApplyAdapterDefaults();
    // The requested rectangle fitted by the kind's adapter, then placed on the display.
    void SetRectByAdapter(const GrRect& rect);
    // The kind's adapter's answer; the object's own rectangle without an adapter.
    GrRect GetBoundingRectByAdapter() const;

private:

    DInteger m_xSize{"xSize"};
    DInteger m_ySize{"ySize"};
    DFLineWidth m_lineWidth;
    PatternField m_pattern;
    FgColorField m_fgColor;
};

// A primitive with an inside that may be filled (rectangle, ellipse).
class DGrShape : public DGrPrimitive
{
public:
    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool IsShape() const override { return true; }

    bool IsFilled() const { return m_filled.GetValue(); }
    void SetFilled(bool filled) { m_filled.SetValue(filled); }

protected:
    DGrShape() = default;
    DGrShape(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
        : DGrPrimitive(x, y, width, height)
    {
    }

private:
    static bool EnumShapeFields(DBase& object, int index, FieldRef& ref);

    DBoolean m_filled{"Filled"};
};
