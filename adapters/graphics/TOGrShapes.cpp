/*
 * Serves rectangles, ellipses, arcs and lines on three terminal families through one class
 * template, with the differences between families held in constant variant rows. The template's
 * rules type selects the shape at compile time, while the variant selects the record, defaults,
 * size charges and painter at run time. Reading may lay down the variant's defaults before the
 * record's fields, and validation checks only the fields that the variant uses on the terminal. A
 * small separate adapter answers for the fields the primitives share.
 */
#include "adapters/graphics/TOGrShapes.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "core/Validation.h"
#include "model/DGrArc.h"
#include "model/DGrPrimitive.h"
#include "raster/canvas/RasterGeometry.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <type_traits>

namespace {

using S = GrSource;
using F = GrForm;
// The pattern value that goes with every line width; ValidateObject refuses the others once the
// line is wider than 1.
constexpr std::uint32_t kSolid = 1;

// The conditional use is settled by the terminal at each call: IfColors is true on a colour model
// and false on a monochrome one of the same family.
bool UsesOn(const Terminal& terminal, GrUse use)
{
    return use == GrUse::Yes || (use == GrUse::IfColors && terminal.HasColors());
}

int ColorCheck(const Terminal& terminal, GrUse use, const DDataField& colour)
{
    // Only a colour the variant never uses is waved through. With IfColors the terminal is asked
    // even if it has no colours, so callers that want to skip such a field test its use first, as
    // ValidateObject does.
    return use == GrUse::No ? kValidNoMessage : terminal.ValidateColor(int(FieldValue(colour)));
}

// The records, field by field.
constexpr GrRecordField kRectZAV90[] = {{S::X}, {S::Y}, {S::Right}, {S::Bottom}, {S::Dashed}, {S::Field, F::Signed, "LineWidth"}};
// The J700 records carry no dash field, in line with their variants not using the pattern; the
// J300 records keep it.
constexpr GrRecordField kRectJ700[] = {{S::X}, {S::Y}, {S::Right}, {S::Bottom}, {S::Field, F::Signed, "LineWidth"},
                                       {S::Field, F::Unsigned, "FgColor"}, {S::Field, F::Signed, "Filled"},
                                       {S::Field, F::Signed, "Frame"}, {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kRectJ300[] = {{S::X}, {S::Y}, {S::Right}, {S::Bottom}, {S::Dashed}, {S::Field, F::Signed, "LineWidth"},
                                       {S::Field, F::Signed, "Filled"}, {S::Field, F::Unsigned, "ObjectId"}};
// The vertical half size goes before the horizontal one in the round shapes' records. Swapping the
// two rows would exchange the radii on the terminal.
constexpr GrRecordField kEllipseZAV90[] = {{S::X}, {S::Y}, {S::HalfHeight, F::Unsigned}, {S::HalfWidth, F::Unsigned},
                                           {S::Dashed}, {S::Field, F::Signed, "LineWidth"}};
constexpr GrRecordField kEllipseJ700[] = {{S::X}, {S::Y}, {S::HalfHeight, F::Unsigned}, {S::HalfWidth, F::Unsigned},
                                          {S::Field, F::Signed, "LineWidth"}, {S::Field, F::Unsigned, "FgColor"},
                                          {S::Field, F::Signed, "Filled"}, {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kEllipseJ300[] = {{S::X}, {S::Y}, {S::HalfHeight, F::Unsigned}, {S::HalfWidth, F::Unsigned},
                                          {S::Dashed}, {S::Field, F::Signed, "LineWidth"},
                                          {S::Field, F::Signed, "Filled"}, {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kArcZAV90[] = {{S::CentreX}, {S::CentreY}, {S::HalfHeight, F::Unsigned}, {S::HalfWidth, F::Unsigned},
                                       {S::Field, F::Signed, "StartAngle"}, {S::Field, F::Signed, "EndAngle"},
                                       {S::Dashed}, {S::Field, F::Signed, "LineWidth"}};
constexpr GrRecordField kArcJ700[] = {{S::XLess1}, {S::YLess1}, {S::HalfHeight, F::Unsigned}, {S::HalfWidth, F::Unsigned},
                                      {S::Field, F::Signed, "StartAngle"}, {S::Field, F::Signed, "EndAngle"},
                                      {S::Field, F::Signed, "LineWidth"}, {S::Field, F::Unsigned, "FgColor"},
                                      {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kArcJ300[] = {{S::XLess1}, {S::YLess1}, {S::HalfHeight, F::Unsigned}, {S::HalfWidth, F::Unsigned},
                                      {S::Field, F::Signed, "StartAngle"}, {S::Field, F::Signed, "EndAngle"},
                                      {S::Dashed}, {S::Field, F::Signed, "LineWidth"}, {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kLineZAV90[] = {{S::StartX}, {S::StartY}, {S::EndX}, {S::EndY}, {S::Dashed}, {S::Field, F::Signed, "LineWidth"}};
constexpr GrRecordField kLineJ700[] = {{S::StartX}, {S::StartY}, {S::EndX}, {S::EndY}, {S::Field, F::Signed, "LineWidth"},
                                       {S::Field, F::Unsigned, "FgColor"}, {S::Field, F::Unsigned, "ObjectId"}};
constexpr GrRecordField kLineJ300[] = {{S::StartX}, {S::StartY}, {S::EndX}, {S::EndY}, {S::Dashed},
                                       {S::Field, F::Signed, "LineWidth"}, {S::Field, F::Unsigned, "ObjectId"}};

// The defaults of new objects.
constexpr GrDefault kRectJ[] = {{"LineWidth", 1}, {"FgColor", kDefaultFgColor}, {"Filled", 0}, {"Frame", 0},
                                {"x", 0}, {"y", 0}, {"xSize", 1}, {"ySize", 1}};
// Unlike the rectangle and the ellipse, the arc gets no size from its defaults, only a corner and
// its angles.
constexpr GrDefault kEllipseJ[] = {{"FgColor", kDefaultFgColor}, {"x", 0}, {"y", 0}, {"xSize", 1}, {"ySize", 1},
                                   {"LineWidth", 1}, {"Filled", 0}};
constexpr GrDefault kArcZAV90Defaults[] = {{"StartAngle", 180}, {"EndAngle", 360}};
constexpr GrDefault kArcJ[] = {{"LineWidth", 1}, {"FgColor", kDefaultFgColor}, {"StartAngle", 180}, {"EndAngle", 360},
                               {"x", 1}, {"y", 1}};
constexpr GrDefault kLineZAV90Defaults[] = {{"LineWidth", 1}, {"Pattern", kSolid}};
// This line's colour default is a literal 0, not the default foreground colour that the other
// shapes' tables use.
constexpr GrDefault kLineJ700Defaults[] = {{"LineWidth", 1}, {"FgColor", 0}};
constexpr GrDefault kLineJ300Defaults[] = {{"LineWidth", 1}};

// The reading rule also steers the defaults: with the first flag set, ReadObject fills in the
// variant's defaults before the record, so an empty field ends up with a known value. Without it,
// no defaults are set on reading.
constexpr GrReadRule kStoresAll{};
constexpr GrReadRule kKeepsEmpty{true, false};

using U = GrUse;
//                                  tag   filled  pattern  colour       frame  pattern check
constexpr ShapeVariant kRectangleZAV90{"SQ", "FS", U::Yes, U::No, U::No, kValid, {}, kRectZAV90, kStoresAll, 7, 0, false, true, false, GrFamily::ZAV90};
// The rows are positional, so a member added to the variant type has to be added at the same place
// in each of them. The ZAV90 shapes have a fixed size (7, or 11 for the arc), while the J rows
// leave it 0 and give the extra bytes of a counted size instead.
constexpr ShapeVariant kRectangleJ700{"SQ", nullptr, U::No, U::IfColors, U::Yes, kValid, kRectJ, kRectJ700, kKeepsEmpty, 0, 4, true, false, false, GrFamily::J700};
constexpr ShapeVariant kRectangleJ300{"SQ", nullptr, U::Yes, U::IfColors, U::No, kValid, kRectJ, kRectJ300, kKeepsEmpty, 0, 4, true, false, false, GrFamily::J300};
constexpr ShapeVariant kEllipseZAV90V{"CI", "FC", U::Yes, U::No, U::No, kValid, {}, kEllipseZAV90, {false, true}, 7, 0, false, false, false, GrFamily::ZAV90};
constexpr ShapeVariant kEllipseJ700V{"CI", nullptr, U::No, U::IfColors, U::No, kValidNoMessage, kEllipseJ, kEllipseJ700, {true, true}, 0, 4, false, false, true, GrFamily::J700};
constexpr ShapeVariant kEllipseJ300V{"CI", nullptr, U::No, U::IfColors, U::No, kValidNoMessage, kEllipseJ, kEllipseJ300, {true, true}, 0, 4, false, false, true, GrFamily::J300};
constexpr ShapeVariant kArcZAV90V{"AR", nullptr, U::Yes, U::No, U::No, kValid, kArcZAV90Defaults, kArcZAV90, kStoresAll, 11, 0, false, false, false, GrFamily::ZAV90};
constexpr ShapeVariant kArcJ700V{"AR", nullptr, U::No, U::IfColors, U::No, kValidNoMessage, kArcJ, kArcJ700, kKeepsEmpty, 0, 7, false, false, false, GrFamily::J700};
constexpr ShapeVariant kArcJ300V{"AR", nullptr, U::Yes, U::IfColors, U::No, kValid, kArcJ, kArcJ300, kKeepsEmpty, 0, 7, false, false, false, GrFamily::J300};
constexpr ShapeVariant kLineZAV90V{"LI", nullptr, U::Yes, U::No, U::No, kValid, kLineZAV90Defaults, kLineZAV90, kStoresAll, 7, 0, false, false, false, GrFamily::ZAV90};
constexpr ShapeVariant kLineJ700V{"LI", nullptr, U::No, U::IfColors, U::No, kValidNoMessage, kLineJ700Defaults, kLineJ700, kKeepsEmpty, 0, 3, false, false, false, GrFamily::J700};
constexpr ShapeVariant kLineJ300V{"LI", nullptr, U::Yes, U::IfColors, U::No, kValid, kLineJ300Defaults, kLineJ300, kKeepsEmpty, 0, 3, false, false, false, GrFamily::J300};
// The shared fields of the primitives answer as the line's variants do.
constexpr ShapeVariant kPrimitiveZAV90{"??", nullptr, U::Yes, U::No, U::No, kValid, {}, {}, kStoresAll, 0, 0, false, false, false, GrFamily::ZAV90};
// The primitive adapter's answers take only the pattern use, the colour use and the pattern check
// from these rows, so the records and defaults can stay empty.
constexpr ShapeVariant kPrimitiveJ700{"??", nullptr, U::No, U::IfColors, U::No, kValidNoMessage, {}, {}, kStoresAll, 0, 0, false, false, false, GrFamily::J700};
constexpr ShapeVariant kPrimitiveJ300{"??", nullptr, U::Yes, U::IfColors, U::No, kValid, {}, {}, kStoresAll, 0, 0, false, false, false, GrFamily::J300};

// Names without a suffix belong to the ZAV90 family. Each row pairs a class with a variant, and
// the two have to describe the same shape, because the class decides which painter and which
// bounds apply.
const AdapterCreatorRow kShapeAdapters[] = {
    {"TOGrRectangle", &CreateVariantAdapter<TOGrRectangle, kRectangleZAV90>},
    {"TOGrRectangle_J700", &CreateVariantAdapter<TOGrRectangle, kRectangleJ700>},
    {"TOGrRectangle_J300", &CreateVariantAdapter<TOGrRectangle, kRectangleJ300>},
    {"TOGrEllipse", &CreateVariantAdapter<TOGrEllipse, kEllipseZAV90V>},
    {"TOGrEllipse_J700", &CreateVariantAdapter<TOGrEllipse, kEllipseJ700V>},
    {"TOGrEllipse_J300", &CreateVariantAdapter<TOGrEllipse, kEllipseJ300V>},
    {"TOGrArc", &CreateVariantAdapter<TOGrArc, kArcZAV90V>},
    {"TOGrArc_J700", &CreateVariantAdapter<TOGrArc, kArcJ700V>},
    {"TOGrArc_J300", &CreateVariantAdapter<TOGrArc, kArcJ300V>},
    {"TOGrLine", &CreateVariantAdapter<TOGrLine, kLineZAV90V>},
    {"TOGrLine_J700", &CreateVariantAdapter<TOGrLine, kLineJ700V>},
    {"TOGrLine_J300", &CreateVariantAdapter<TOGrLine, kLineJ300V>},
    {"TOGrPrimitive", &CreateVariantAdapter<TOGrPrimitive, kPrimitiveZAV90>},
    {"TOGrPrimitive_J700", &CreateVariantAdapter<TOGrPrimitive, kPrimitiveJ700>},
    {"TOGrPrimitive_J300", &CreateVariantAdapter<TOGrPrimitive, kPrimitiveJ300>},
};

// The area spanned by points.
struct Span
{
    GrRect rect;
    // Stays true until the first point arrives, so that the initial rectangle is never taken for a
    // point of the shape.
    bool empty = true;
    void Add(std::int32_t x, std::int32_t y)
    {
        // The first point replaces the rectangle instead of extending it; otherwise the origin
        // could be drawn into the area. Adding (5, 7) and then (2, 9) gives left 2, top 7, right
        // 5, bottom 9.
        if (empty) {
            rect = {x, y, x, y};
            empty = false;
            return;
        }
        rect = {std::min(rect.Left(), x), std::min(rect.Top(), y), std::max(rect.Right(), x), std::max(rect.Bottom(), y)};
    }
};

// The centre, the vertical radius and the aspect (vertical over horizontal radius) of a round shape.
void RoundShape(const DGrPrimitive& object, std::int32_t& cx, std::int32_t& cy, std::int32_t& r, float& aspect)
{
    // The sum is formed in 64 bits because two large 32-bit coordinates could overflow. Halves are
    // dropped: edges 10 and 21 give 15.
    cx = std::int32_t((std::int64_t(object.GetX()) + object.GetRight()) / 2);
    cy = std::int32_t((std::int64_t(object.GetY()) + object.GetBottom()) / 2);
    // Both half sizes are kept at 1 or more, so a flat shape still has a radius and the division
    // below never meets zero. A height of 41 and a width of 81 give a radius of 20 and an aspect
    // of 20 / 40 = 0.5.
    r = std::max(object.GetHeight() / 2, 1);
    aspect = float(r) / float(std::max(object.GetWidth() / 2, 1));
}

} // namespace

template <class Rules>
void TOGrShape<Rules>::Paint(DGrObject& object)
{
    // The family is a run-time choice and the shape a compile-time one. The last branch of each
    // case takes whatever is not a rectangle, ellipse or arc, so a further rules type would be
    // painted as a line unless it gets its own branch.
    switch (m_variant.family) {
    case GrFamily::J700:
        if constexpr (std::is_same_v<Rules, TGrRectangleRules>)
            PaintRectangle_J700(object);
        else if constexpr (std::is_same_v<Rules, TGrEllipseRules>)
            PaintEllipse_J700(object);
        else if constexpr (std::is_same_v<Rules, TGrArcRules>)
            PaintArc_J700(object);
        else
            PaintLine_J700(object);
        break;
    case GrFamily::J300:
        if constexpr (std::is_same_v<Rules, TGrRectangleRules>)
            PaintJ300Rectangle(*this, object);
        else if constexpr (std::is_same_v<Rules, TGrEllipseRules>)
            PaintJ300Ellipse(*this, object);
        else if constexpr (std::is_same_v<Rules, TGrArcRules>)
            PaintJ300Arc(*this, object);
        else
            PaintJ300Line(*this, object);
        break;
    case GrFamily::ZAV90:
        if constexpr (std::is_same_v<Rules, TGrRectangleRules>)
            PaintBaseRectangle(*this, object);
        else if constexpr (std::is_same_v<Rules, TGrEllipseRules>)
            PaintBaseEllipse(*this, object);
        else if constexpr (std::is_same_v<Rules, TGrArcRules>)
            PaintBaseArc(*this, object);
        else
            PaintBaseLine(*this, object);
        break;
    }
}

template <class Rules>
bool TOGrShape<Rules>::Uses(GrUse use) const
{
    return UsesOn(GetTerminal(), use);
}

template <class Rules>
int TOGrShape<Rules>::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteGrRecord(message, GetTerminal(), static_cast<DGrObject&>(object), m_variant.record);
}

template <class Rules>
int TOGrShape<Rules>::ReadObject(TransferMessage& message, DBase& object)
{
    auto& shape = static_cast<DGrPrimitive&>(object);
    // The defaults must precede the read, since fields that come empty leave the shape as it is.
    if (m_variant.read.keepsEmpty)
        SetDefaults(shape);
    int read = 0;
    ReadGrRecord(message, GetTerminal(), shape, m_variant.record, m_variant.read, read);
    // The number of fields read is not passed on; the result is 1 even for a short record.
    return 1;
}

template <class Rules>
std::uint32_t TOGrShape<Rules>::GetMemorySize(const DBase&)
{
    // A fixed size is the whole answer: no overhead or colour is added to it.
    if (m_variant.fixedSize)
        return m_variant.fixedSize;
    const Terminal& terminal = GetTerminal();
    // The colour is charged only if the variant counts it and the terminal has colours. For a
    // variant with 4 extra bytes and a position size of 2, the sum is 4 * 2 + 4 = 12, plus any
    // colour and the overhead.
    const bool colour = m_variant.countsColor && terminal.HasColors();
    return std::uint32_t(4 * terminal.GetPositionSize()) + m_variant.countedExtra +
           (colour ? std::uint32_t(terminal.GetColorSize()) : 0) + GrRecordOverhead(terminal);
}

template <class Rules>
std::string TOGrShape<Rules>::GetRecordTag(const DBase& object)
{
    // The ZAV90 rectangle and ellipse records have no Filled field, so the tag alone tells the
    // terminal that the shape is filled: FS in place of SQ, FC in place of CI. Variants without a
    // filled tag keep the kind's tag, as do objects without the field.
    const DDataField* filled = GrFieldOfKey(object, "Filled");
    return m_variant.filledTag && filled && FieldValue(*filled) ? m_variant.filledTag : m_variant.kindTag;
}

template <class Rules>
int TOGrShape<Rules>::CheckFgColor(const DDataField& colour) const
{
    return ColorCheck(GetTerminal(), m_variant.fgColor, colour);
}

template <class Rules>
int TOGrShape<Rules>::CheckFrame(const DDataField& frame) const
{
    // Only the J700 rectangle's variant uses a frame; for the rest the value is not looked at.
    return m_variant.frame == GrUse::No ? kValidNoMessage : GetTerminal().ValidateFrameType(int(FieldValue(frame)));
}

template <class Rules>
int TOGrShape<Rules>::CheckLineWidth(const DDataField& width)
{
    const std::int64_t value = FieldValue(width);
    // Both ends are allowed: 1 and 10 pass, while 0 and 11 give the line width error.
    return value >= 1 && value <= 10 ? kValid : kErrLineWidth;
}

template <class Rules>
void TOGrShape<Rules>::SetDefaults(DGrPrimitive& object) const
{
    // The ZAV90 rectangle and ellipse come with an empty table, so there are no entries to apply
    // for them.
    ApplyGrDefaults(object, GetTerminal(), m_variant.defaults);
}

template <class Rules>
bool TOGrShape<Rules>::LineOutside(const DGrPrimitive& object) const
{
    // Tells whether a rectangle's line runs outside its stored rectangle. Some variants always say
    // yes; otherwise a frame or a filling brings it inside. A field the object lacks counts as 0.
    if (m_variant.lineAlwaysOutside)
        return true;
    const DDataField* frame = GrFieldOfKey(object, "Frame");
    const DDataField* filled = GrFieldOfKey(object, "Filled");
    return !(frame && FieldValue(*frame)) && !(filled && FieldValue(*filled));
}

template <class Rules>
GrRect TOGrShape<Rules>::FitRect(const DGrPrimitive& object, const GrRect& rect) const
{
    // Fitting and bounding ask the same question about the line. If only one of them did, a
    // rectangle fitted to an area would report bounds that differ from that area.
    if constexpr (std::is_same_v<Rules, TGrRectangleRules>)
        return LineOutside(object) ? Rules::FitRect(object, rect) : rect;
    return Rules::FitRect(object, rect);
}

template <class Rules>
GrRect TOGrShape<Rules>::GetBoundingRect(const DGrPrimitive& object) const
{
    // With the line inside, the stored rectangle already covers everything drawn.
    if constexpr (std::is_same_v<Rules, TGrRectangleRules>)
        return LineOutside(object) ? Rules::GetBoundingRect(object) : object.GetRect();
    // Round shapes are bounded by points on the outer edge of their line instead of by the stored
    // rectangle.
    if constexpr (std::is_same_v<Rules, TGrEllipseRules> || std::is_same_v<Rules, TGrArcRules>) {
        std::int32_t cx = 0, cy = 0, r = 0;
        float aspect = 1;
        RoundShape(object, cx, cy, r, aspect);
        const std::int32_t lineWidth = object.GetLineWidthValue();
        // Adds the larger half of the line width to the radius less 1. From a radius of 20, width
        // 1 gives 20, width 3 gives 21 and width 4 also gives 21.
        const std::int32_t radius = r - 1 + (lineWidth - lineWidth / 2);
        Span span;
        // The centre is always part of the area, so even a short arc's bounds reach back to it.
        span.Add(cx, cy);
        auto add = [&](int degrees) {
            const RasterPoint point = EllipsePoint(cx, cy, radius, aspect, degrees);
            span.Add(point.x, point.y);
        };
        if constexpr (std::is_same_v<Rules, TGrEllipseRules>) {
            // The four quarter points are the extremes of an ellipse whose axes lie along the
            // screen's, so no other angle can widen the area.
            for (int degrees = 0; degrees < 360; degrees += 90)
                add(degrees);
            // Rounding in the radius and centre may leave the computed points short of the
            // object's own corner, so the corner is added explicitly.
            span.Add(object.GetX(), object.GetY());
            const DDataField* filled = GrFieldOfKey(object, "Filled");
            // For variants with this flag, a filled ellipse reaches one row further down than its
            // outline points show.
            if (m_variant.filledExtraRow && filled && FieldValue(*filled))
                span.rect.BottomRight().y += 1;
        } else {
            // The cast relies on the rules type: arc rules must only be given arc objects.
            const auto& arc = static_cast<const DGrArc&>(object);
            const int start = int(arc.GetStartAngleField().GetValue());
            const int end = int(arc.GetEndAngleField().GetValue());
            add(start);
            add(end);
            // Besides its two ends, an arc can reach furthest at a multiple of 90 degrees between
            // them. The start is rounded up to the next one: from 100 to 300 the loop adds 180 and
            // 270. A start already on a multiple is added twice, which changes nothing. Taking the
            // smaller and larger angle lets a reversed arc, which validation refuses, still get
            // bounds.
            for (int degrees = (std::min(start, end) + 89) / 90 * 90; degrees < std::max(start, end); degrees += 90)
                add(degrees);
        }
        return span.rect;
    }
    return Rules::GetBoundingRect(object);
}

template <class Rules>
int TOGrShape<Rules>::ValidateObject(const DGrPrimitive& object, const DDataField*& badField) const
{
    const auto fails = [&](int code, const DDataField& field) { return FailsAt(code, const_cast<DDataField&>(field), const_cast<DDataField*&>(badField)); };
    // The checks run in a fixed order and the first failure ends them, so an object with several
    // bad fields reports only the earliest. The casts are there because the shared helper takes
    // non-const arguments.
    if (const int code = CheckLineWidth(object.GetLineWidthField()); fails(code, object.GetLineWidthField()))
        return code;
    // A field the variant does not use on this terminal is skipped, so a leftover value in it
    // cannot make the object invalid.
    if (UsesPattern())
        if (const int code = CheckPattern(object.GetPatternField()); fails(code, object.GetPatternField()))
            return code;
    if (UsesFgColor())
        if (const int code = CheckFgColor(object.GetFgColorField()); fails(code, object.GetFgColorField()))
            return code;
    if constexpr (std::is_same_v<Rules, TGrRectangleRules>) {
        const DDataField* frame = GrFieldOfKey(object, "Frame");
        if (UsesFrame() && frame)
            if (const int code = CheckFrame(*frame); fails(code, *frame))
                return code;
    }
    // A patterned line has to be 1 wide: width 3 passes only with the solid pattern. The rule
    // involves two fields, so neither is named as the bad one.
    if (object.GetLineWidthValue() != 1 && UsesPattern() && object.GetPatternField().GetValue() != kSolid) {
        badField = nullptr;
        return kErrLineWidthPattern;
    }
    if constexpr (std::is_same_v<Rules, TGrArcRules>) {
        const auto& arc = static_cast<const DGrArc&>(object);
        // The start has to lie strictly below the end, so 180 to 180 fails just as 270 to 90 does.
        // Again the fault belongs to a pair, and the field pointer is cleared.
        if (std::int32_t(arc.GetStartAngleField().GetValue()) >= std::int32_t(arc.GetEndAngleField().GetValue())) {
            badField = nullptr;
            return kErrMinNotBelowMax;
        }
    }
    return kValid;
}

// The member bodies are defined in this source file, so each rules type in use needs its
// instantiation here; without it, other sources that use the adapter would fail to link.
template class TOGrShape<TGrRectangleRules>;
template class TOGrShape<TGrEllipseRules>;
template class TOGrShape<TGrArcRules>;
template class TOGrShape<TGrLineRules>;

bool TOGrPrimitive::IsFieldUsed(const DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    // Pattern and FgColor are the two fields whose use depends on the family; other keys count as
    // used.
    if (key == "Pattern")
        return UsesOn(GetTerminal(), m_variant.pattern);
    if (key == "FgColor")
        return UsesOn(GetTerminal(), m_variant.fgColor);
    return true;
}

int TOGrPrimitive::ValidateField(DDataField& field)
{
    const std::string_view key = field.GetKeyName();
    if (key == "Pattern")
        return m_variant.patternCheck;
    // The colour goes through the same check as the shapes' own colours, so both give the same
    // verdict for the same use.
    if (key == "FgColor")
        return ColorCheck(GetTerminal(), m_variant.fgColor, field);
    return kValid;
}

void InstallShapeAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kShapeAdapters);
}
