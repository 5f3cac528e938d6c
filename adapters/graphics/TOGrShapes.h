#pragma once

#include "adapters/core/TOGrObject.h"
#include "adapters/graphics/GrFamily.h"
#include "adapters/graphics/GrRecord.h"
#include "model/TGrPrimitiveRules.h"
#include "terminals/AdapterCreators.h"

#include <span>

// Whether a field applies on the terminal of a family variant.
enum class GrUse : std::uint8_t { No, Yes, IfColors };

// One family variant of a drawing primitive (rectangle, ellipse, arc, line): which fields apply and
// how they are checked, the defaults of a new object, the record, its reader and the memory size.
struct ShapeVariant
{
    const char* kindTag;
    const char* filledTag;  // the tag of a filled shape where the family has one; else null
    GrUse pattern;
    GrUse fgColor;
    GrUse frame;
    int patternCheck;       // what CheckPattern answers: 0, or 1001 where the pattern does not apply
    std::span<const GrDefault> defaults;
    std::span<const GrRecordField> record;
    GrReadRule read;        // keepsEmpty: the reader first applies the defaults
    std::uint32_t fixedSize;  // the constant memory size; 0: counted from the coordinates
    std::uint32_t countedExtra;  // bytes a counted size adds to the four coordinates
    bool countsColor;       // a counted size adds a colour on models with colours
    // The line allowance of the rectangle's fitting and area applies also to a filled or framed one.
    bool lineAlwaysOutside;
    // The area of a filled ellipse has one more row at the bottom.
    bool filledExtraRow;
    GrFamily family = GrFamily::ZAV90;
};

// The adapter of a drawing primitive on one terminal family: the kind's rules (Rules) answered from
// the variant's row, and its record. One class per kind; the families are rows.
template <class Rules>
class TOGrShape : public TOGrObject, public Rules
{
public:
    TOGrShape(Terminal& owner, const ShapeVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetRecordTag(const DBase& object) override;
    std::string GetKindTag() const override { return m_variant.kindTag; }
    // Each family draws the kind with its own kit.
    void Paint(DGrObject& object) override;

    bool UsesPattern() const { return Uses(m_variant.pattern); }
    bool UsesFgColor() const { return Uses(m_variant.fgColor); }
    bool UsesFrame() const { return Uses(m_variant.frame); }
    int CheckPattern(const DDataField&) const { return m_variant.patternCheck; }
    int CheckFgColor(const DDataField& colour) const;
    int CheckFrame(const DDataField& frame) const;
    // 0 for 1 to 10, else 1032.
    static int CheckLineWidth(const DDataField& width);

    // The kind's rules as this family answers them.
    void SetDefaults(DGrPrimitive& object) const override;
    GrRect FitRect(const DGrPrimitive& object, const GrRect& rect) const override;
    GrRect GetBoundingRect(const DGrPrimitive& object) const override;
    // Line width; pattern, colour and frame where they apply; then a wide line that is not solid
    // (1038) and the kind's own rule (an arc's start before its end, 1006); these two name no field.
    // A check answering 1001 lets the next one run.
    int ValidateObject(const DGrPrimitive& object, const DDataField*& badField) const override;

    // The rectangle's own questions.
    bool IsFrameUsed(const DDataField&) const { return UsesFrame(); }
    int ValidateFrame(const DDataField& candidate) const { return CheckFrame(candidate); }

private:
    bool Uses(GrUse use) const;
    // The rectangle's line reaches outside it: always in the oldest family, else only when it is
    // neither filled nor framed.
    bool LineOutside(const DGrPrimitive& object) const;

    const ShapeVariant& m_variant;
};

// The rectangle's frame questions are answered above (they override its rules').
using TOGrRectangle = TOGrShape<TGrRectangleRules>;
using TOGrEllipse = TOGrShape<TGrEllipseRules>;
using TOGrArc = TOGrShape<TGrArcRules>;
using TOGrLine = TOGrShape<TGrLineRules>;

// What the fields every primitive shares ("Pattern", "FgColor") ask: whether they apply and whether
// a value passes, on one family. It writes no record.
class TOGrPrimitive final : public TOGrObject
{
public:
    TOGrPrimitive(Terminal& owner, const ShapeVariant& variant) : TOGrObject(owner), m_variant(variant) {}

    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

private:
    const ShapeVariant& m_variant;
};

void InstallShapeAdapters(NamedCreators<AdapterCreator>& creators);
