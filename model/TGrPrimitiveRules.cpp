/*
 * Decides for lines, arcs, ellipses and rectangles how a new object starts, how a requested
 * rectangle is fitted, what area is painted and whether the object is valid. Of picks the rules
 * for a type, and the caller then works through that object's virtual methods. The shared
 * ValidateObject runs its field checks and passes through ValidateKindFields, where the rectangle
 * adds its frame; the arc instead wraps the whole check and compares its angles afterwards. The
 * rules here hold no data of their own: they read the object and the current terminal at each
 * call.
 */
#include "model/TGrPrimitiveRules.h"

#include "core/AdapterRules.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrArc.h"
#include "model/DGrRectangle.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

namespace {

constexpr std::uint32_t kSolid = 1;

// A field check of the kind's adapter on a copy of the field; valid without an adapter for it.
template <class Field>
int CheckField(std::uint32_t type, const Field& field)
{
    ObjectAdapter* adapter = FindCurrentFieldAdapter(type);
    Field candidate(field);
    return adapter ? adapter->ValidateField(candidate) : kValid;
}

// kValidNoMessage counts as a pass here, so a field check that answers it does not stop a
// whole-object check.
bool Failed(int code)
{
    return code != kValid && code != kValidNoMessage;
}

// The display's pixel size; 1 x 1 without a terminal.
void DisplaySize(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? display->GetPixelWidth() : 1;
    height = display ? display->GetPixelHeight() : 1;
}

// The arc's and the ellipse's least height, then both sides made even (arc) or odd (ellipse).
GrRect FitRound(const DGrPrimitive& object, GrRect rect, bool even)
{
    const std::int32_t half = object.GetLineWidthValue() / 2;
    if (rect.Height() / 2 < half)
        rect.SetHeight(half * 2 + 1);
    // parity is the remainder to get rid of, so a side that has it grows by one. The height of 7
    // from a 6-wide line becomes 8 for an arc and stays 7 for an ellipse. This must follow the
    // minimum height, which is itself odd.
    const std::int32_t parity = even ? 1 : 0;
    if ((rect.Height() & 1) == parity)
        rect.SetHeight(rect.Height() + 1);
    if ((rect.Width() & 1) == parity)
        rect.SetWidth(rect.Width() + 1);
    return rect;
}

// The painted line's reach beyond the rectangle: half to the left and top, far to the right and
// bottom (one less for an even width).
void LineReach(const DGrPrimitive& object, std::int32_t& half, std::int32_t& far)
{
    // The line's own pixel plus both reaches add up to the width: 4 gives 2 + 1 + 1, and 5 gives 2
    // + 1 + 2.
    const std::int32_t width = object.GetLineWidthValue();
    half = width / 2;
    far = width % 2 == 0 ? half - 1 : half;
}

} // namespace

const TGrPrimitiveRules* TGrPrimitiveRules::Of(std::uint32_t type)
{
    if (const auto* rules = AdapterRules<TGrPrimitiveRules>(FindCurrentAdapter(type)))
        return rules;
    if (!CurrentModelHasKind(type))
        return nullptr;
    // The base rules are shared constants that live until the program ends, so the caller must not
    // delete them.
    static const TGrLineRules line;
    static const TGrArcRules arc;
    static const TGrEllipseRules ellipse;
    static const TGrRectangleRules rectangle;
    switch (type) {
    case kTypeGrLine: return &line;
    case kTypeGrArc: return &arc;
    case kTypeGrEllipse: return &ellipse;
    case kTypeGrRectangle: return &rectangle;
    default: return nullptr;
    }
}

GrRect TGrPrimitiveRules::GetBoundingRect(const DGrPrimitive& object) const
{
    return object.GetRect();
}

int TGrPrimitiveRules::ValidateObject(const DGrPrimitive& object, const DDataField*& badField) const
{
    const std::uint32_t type = object.GetType();
    // Sets badField only on a failure, so it keeps the caller's value when the object passes.
    auto failed = [&](int code, const DDataField& field) {
        if (!Failed(code))
            return false;
        badField = &field;
        return true;
    };
    if (int code = CheckField(type, object.GetLineWidthField()); failed(code, object.GetLineWidthField()))
        return code;
    // A pattern that is not available is neither checked nor held against the line width at the
    // end.
    const bool patternUsed = object.GetPatternField().IsAvailable();
    if (patternUsed)
        if (int code = CheckField(type, object.GetPatternField()); failed(code, object.GetPatternField()))
            return code;
    if (object.GetFgColorField().IsAvailable())
        if (int code = CheckField(type, object.GetFgColorField()); failed(code, object.GetFgColorField()))
            return code;
    // The kind's check sets badField itself, so the code is returned without going through the
    // lambda.
    if (const int code = ValidateKindFields(object, badField); Failed(code))
        return code;
    // Runs last, when both values have passed their own checks. A width of 3 with a pattern other
    // than solid fails and is reported on the line width; the same pattern with width 1 passes.
    if (object.GetLineWidthValue() != 1 && patternUsed && object.GetPatternField().GetValue() != kSolid) {
        badField = &object.GetLineWidthField();
        return kErrLineWidthPattern;
    }
    return kValid;
}

void TGrLineRules::SetDefaults(DGrPrimitive& object) const
{
    object.GetLineWidthField().SetValue(1);
    object.SetPatternValue(kSolid);
}

void TGrArcRules::SetDefaults(DGrPrimitive& object) const
{
    // The cast holds because Of pairs these rules with kTypeGrArc; they must not be given another
    // primitive.
    auto& arc = static_cast<DGrArc&>(object);
    arc.GetStartAngleField().SetValue(180);
    arc.GetEndAngleField().SetValue(360);
}

GrRect TGrArcRules::FitRect(const DGrPrimitive& object, const GrRect& rect) const
{
    return FitRound(object, rect, true);
}

int TGrArcRules::ValidateObject(const DGrPrimitive& object, const DDataField*& badField) const
{
    if (const int code = TGrPrimitiveRules::ValidateObject(object, badField); Failed(code))
        return code;
    const auto& arc = static_cast<const DGrArc&>(object);
    // Equal angles fail too: 90 to 90 is refused, while the default 180 to 360 passes.
    if (arc.GetStartAngleField().GetValue() >= arc.GetEndAngleField().GetValue()) {
        badField = &arc.GetStartAngleField();
        return kErrMinNotBelowMax;
    }
    return kValid;
}

GrRect TGrEllipseRules::FitRect(const DGrPrimitive& object, const GrRect& rect) const
{
    return FitRound(object, rect, false);
}

GrRect TGrRectangleRules::FitRect(const DGrPrimitive& object, const GrRect& rect) const
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    DisplaySize(width, height);
    std::int32_t half = 0;
    std::int32_t far = 0;
    LineReach(object, half, far);
    GrRect fitted = rect;
    // Each edge is moved on its own, so a rectangle that sticks out is cut, not shifted. On a
    // display 320 wide with a line of 4, Left is at least 2 and Right at most 318; the line's far
    // reach of 1 then ends on the last column, 319.
    if (fitted.Left() < half)
        fitted.TopLeft().x = half;
    if (fitted.Top() < half)
        fitted.TopLeft().y = half;
    if (fitted.Right() > width - 1 - far)
        fitted.BottomRight().x = width - 1 - far;
    if (fitted.Bottom() > height - 1 - far)
        fitted.BottomRight().y = height - 1 - far;
    return fitted;
}

GrRect TGrRectangleRules::GetBoundingRect(const DGrPrimitive& object) const
{
    std::int32_t half = 0;
    std::int32_t far = 0;
    LineReach(object, half, far);
    const GrRect rect = object.GetRect();
    // The reach is applied in 64 bits, so a coordinate near the end of its range cannot overflow
    // before GrClamp receives it.
    return {GrClamp(std::int64_t(rect.Left()) - half), GrClamp(std::int64_t(rect.Top()) - half),
            GrClamp(std::int64_t(rect.Right()) + far), GrClamp(std::int64_t(rect.Bottom()) + far)};
}

int TGrRectangleRules::ValidateKindFields(const DGrPrimitive& object, const DDataField*& badField) const
{
    const auto& frame = static_cast<const DGrRectangle&>(object).GetFrameField();
    // A family that does not use the frame skips its check, whatever value the field holds.
    if (!IsFrameUsed(frame))
        return kValid;
    const int code = ValidateFrame(frame);
    if (Failed(code))
        badField = &frame;
    return code;
}

int TGrRectangleRules::ValidateFrame(const DDataField& candidate) const
{
    const Terminal* terminal = GetCurrentTerminal();
    const auto& frame = static_cast<const DEnumerated&>(candidate);
    return terminal ? terminal->ValidateFrameType(int(frame.GetValue())) : kErrFrameType;
}
