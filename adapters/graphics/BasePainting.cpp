/*
 * Draws graphic objects with the monochrome base kit. Each painter reads its object's fields,
 * mostly by key through the small helpers at the top, turns them into plain numbers, texts and
 * rectangles, and passes these to a Mono drawing function. The adapter supplies what depends on
 * the terminal: the font index for texts, and the inner area for instruments, trends and diagrams.
 * Line width and dash pattern are state of the kit, so the line, rectangle, arc and ellipse
 * painters draw inside WithLineStyle, which sets both and restores them.
 */
#include "adapters/graphics/BasePainting.h"

#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrAlarmBanner.h"
#include "adapters/graphics/TOGrAnalog.h"
#include "adapters/graphics/TOGrClockAnalog.h"
#include "adapters/graphics/TOGrClockDigital.h"
#include "adapters/graphics/TOGrDiagram.h"
#include "adapters/graphics/TOGrDigFill.h"
#include "adapters/graphics/TOGrTextKinds.h"
#include "adapters/graphics/TOGrTrend.h"
#include "core/DFFont.h"
#include "core/DMultiLangString.h"
#include "core/FontSize.h"
#include "drawing/base/BaseInstruments.h"
#include "drawing/base/BaseKit.h"
#include "drawing/base/BaseObjects.h"
#include "drawing/base/BaseText.h"
#include "model/DGrArc.h"
#include "model/DGrDiagram.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/DGrDynText.h"
#include "model/DGrLine.h"
#include "model/DGrPrimitive.h"
#include "model/DGrTrend.h"
#include "model/DGrValueObject.h"
#include "platform/TextConversion.h"
#include "raster/fonts/TimeText.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

int Int(const DGrObject& object, std::string_view key)
{
    return int(GrNumberOfKey(object, key));
}

float Float(const DGrObject& object, std::string_view key)
{
    return float(GrNumberOfKey(object, key));
}

bool Flag(const DGrObject& object, std::string_view key)
{
    return GrNumberOfKey(object, key) != 0;
}

// The 8-bit text of a field in the terminal's code page, as the base kit draws it.
std::string Text(const DGrObject& object, std::string_view key)
{
    const DDataField* field = GrFieldOfKey(object, key);
    // A multi-language text supplies its code page form itself; any other field is converted from
    // its ANSI text. A key without a field gives an empty string, so callers need no check of
    // their own.
    if (const auto* multi = dynamic_cast<const DMultiLangString*>(field))
        return multi->GetTextOem();
    return field ? AnsiToOem(field->GetText()) : std::string();
}

// Two separate object classes carry a font field, so both are tried. An object of neither class
// gets index 1; otherwise width, height and size text together form the key that the terminal
// looks up.
int FontIndex(const TOGrObject& adapter, const DGrObject& object)
{
    const DFFont* font = nullptr;
    if (const auto* text = dynamic_cast<const DGrDynText*>(&object))
        font = &text->GetFontField();
    else if (const auto* sized = dynamic_cast<const DGrDynFontFreeSize*>(&object))
        font = &sized->GetFontField();
    if (!font)
        return 1;
    return adapter.GetTerminal().GetFontIndex(FontSize(int(font->GetWidth()), int(font->GetHeight()),
                                                       font->GetSizeText()));
}

// Only Center (3) of Adjust centres a field; every other value draws it from the left.
bool Centred(const DGrObject& object)
{
    return Int(object, "Adjust") == 3;
}

int CharCount(const DGrObject& object)
{
    const auto* text = dynamic_cast<const DGrDynText*>(&object);
    // The count is limited as an unsigned number before it becomes an int, so a huge count ends at
    // kMonoTextMax and cannot turn negative. An object that is not a DGrDynText gives 0.
    return text ? int(std::min<std::uint32_t>(text->GetCharCount(), kMonoTextMax)) : 0;
}

InstrumentArea AreaOf(const DGrObject& object)
{
    return InstrumentAreaOf(object.GetX(), object.GetY(), object.GetRight(), object.GetBottom());
}

PlotRect AreaOfPlot(const DGrObject& object)
{
    return {object.GetX(), object.GetY(), object.GetRight(), object.GetBottom()};
}

MonoScale ScaleOf(const DGrObject& object)
{
    // The values are matched by position: minimum, maximum, tic, division. Swapping two of them
    // would still compile.
    return {Float(object, "MinValue"), Float(object, "MaxValue"), Float(object, "ScaleTic"),
            Float(object, "ScaleDiv")};
}

// The whole-number scale of an axis ("X" or "Y").
MonoWholeScale WholeScaleOf(const DGrObject& object, const std::string& axis)
{
    // Axis "Y" reads the keys YMinValue, YMaxValue, YScaleTic and YScaleDiv. Each joined key is a
    // temporary string that lives until the whole return expression is done, which is long enough
    // for the string_view parameter.
    return {Int(object, axis + "MinValue"), Int(object, axis + "MaxValue"), Int(object, axis + "ScaleTic"),
            Int(object, axis + "ScaleDiv")};
}

// The primitives draw in the object's line width and line style; the kit's state comes back after.
template <class Draw>
void WithLineStyle(const DGrPrimitive& primitive, Draw draw)
{
    // Clamping comes before the narrowing to 8 bits: a width of 300 becomes 255, where the bare
    // cast would wrap it to 44.
    ScopedMonoLineWidth width(std::uint8_t(std::clamp(primitive.GetLineWidthValue(), 0, 255)));
    // Pattern value 2 selects dash pattern 1; every other value selects 0. Both scoped objects
    // must be named locals, since they have to live until draw() has returned.
    ScopedDashPattern pattern(primitive.GetPatternField().GetValue() == 2 ? 1 : 0);
    draw();
}

// The centre, the vertical radius and the ratio of vertical to horizontal radius of a round shape.
struct Oval
{
    int cx, cy, r;
    float k;
};

Oval OvalOf(const DGrObject& object)
{
    // Both half sizes are held at 1 or more, so a flat or one-pixel object still has a radius and
    // the ratio never divides by zero. A shape 100 wide and 50 high gives r = 25 and k = 25 / 50 =
    // 0.5.
    const int r = std::max(object.GetHeight() / 2, 1);
    // The edges are added in 64 bits so that large coordinates cannot overflow the sum. The half
    // is cut to a whole pixel: X 10 and right edge 21 give 15.
    return {int((std::int64_t(object.GetX()) + object.GetRight()) / 2),
            int((std::int64_t(object.GetY()) + object.GetBottom()) / 2), r,
            float(r) / float(std::max(object.GetWidth() / 2, 1))};
}

} // namespace

void PaintBaseLine(const TOGrLine&, DGrObject& object)
{
    // The cast is unchecked, so the caller must pair the line adapter with a DGrLine. The
    // rectangle, arc and ellipse painters rely on the same pairing for their own classes.
    const auto& line = static_cast<const DGrLine&>(object);
    WithLineStyle(line, [&] {
        GrPoint start, end;
        line.GetCorners(start, end);
        MonoDrawLine(start.x, start.y, end.x, end.y);
    });
}

void PaintBaseRectangle(const TOGrRectangle&, DGrObject& object)
{
    const auto& shape = static_cast<const DGrShape&>(object);
    WithLineStyle(shape, [&] {
        if (shape.IsFilled())
            MonoFillRect(object.GetX(), object.GetY(), object.GetRight(), object.GetBottom());
        else
            MonoDrawRect(object.GetX(), object.GetY(), object.GetRight(), object.GetBottom());
    });
}

void PaintBaseArc(const TOGrArc&, DGrObject& object)
{
    const auto& arc = static_cast<const DGrArc&>(object);
    WithLineStyle(arc, [&] {
        // An arc uses the same centre, radius and ratio as a full ellipse in that rectangle; only
        // the two angles limit what is drawn.
        const Oval oval = OvalOf(object);
        MonoDrawArc(oval.cx, oval.cy, oval.r, int(arc.GetStartAngleField().GetValue()),
                    int(arc.GetEndAngleField().GetValue()), 0, oval.k);
    });
}

void PaintBaseEllipse(const TOGrEllipse&, DGrObject& object)
{
    const auto& shape = static_cast<const DGrShape&>(object);
    WithLineStyle(shape, [&] {
        const Oval oval = OvalOf(object);
        if (shape.IsFilled())
            MonoFillEllipse(oval.cx, oval.cy, oval.r, 0, oval.k);
        else
            MonoDrawEllipse(oval.cx, oval.cy, oval.r, 0, oval.k);
    });
}

void PaintBaseDigFill(const TOGrDigFill&, DGrObject& object)
{
    // The fill point is marked by four short diagonals around it.
    const int x = object.GetX(), y = object.GetY();
    // For a point at 50, 40 the pass with dx = -1 and dy = -1 draws from 49, 39 to 48, 38. The
    // point itself stays undrawn.
    for (const int dx : {-1, 1})
        for (const int dy : {-1, 1})
            MonoDrawLine(x + dx, y + dy, x + 2 * dx, y + 2 * dy);
}

void PaintBaseStaticText(const TOGrStaticText& adapter, DGrObject& object)
{
    MonoDrawText(object.GetX(), object.GetY(), Text(object, "Text"), FontIndex(adapter, object));
}

void PaintBaseAlarmBanner(const TOGrAlarmBanner& adapter, DGrObject& object)
{
    MonoDrawAlarmBanner(object.GetX(), object.GetY(), FontIndex(adapter, object), Int(object, "Positions"));
}

void PaintBaseJump(const TOGrJump& adapter, DGrObject& object)
{
    // The character count comes from the object and not from the length of the text, so the two
    // can differ.
    MonoDrawJump(object.GetX(), object.GetY(), FontIndex(adapter, object), CharCount(object), Centred(object),
                 Text(object, "Text"), Flag(object, "Frame"));
}

void PaintBaseDigText(const TOGrDigText& adapter, DGrObject& object)
{
    std::string off = Text(object, "TextOff");
    const std::string on = Text(object, "TextOn");
    // The placeholder appears only when both texts are empty. With just one of them set, the other
    // is passed on as an empty string.
    if (off.empty() && on.empty())
        off = "DIGTX";
    MonoDrawDigitalText(object.GetX(), object.GetY(), off, on, FontIndex(adapter, object), Centred(object),
                        Flag(object, "Frame"));
}

void PaintBaseMultipleChoice(const TOGrMultipleChoice& adapter, DGrObject& object)
{
    // Each choice fills a slot of the terminal's of at most 7 characters.
    std::array<std::string, 8> choices;
    // The keys run from TEXT0 to TEXT7. Cutting from position 0 is valid for short and empty texts
    // too, so a missing choice simply stays an empty slot.
    for (std::size_t i = 0; i < choices.size(); ++i)
        choices[i] = Text(object, "TEXT" + std::to_string(i)).substr(0, 7);
    MonoDrawMultipleChoice(object.GetX(), object.GetY(), choices, FontIndex(adapter, object), Centred(object),
                           Flag(object, "Frame"));
}

void PaintBaseAscii(const TOGrAscii& adapter, DGrObject& object)
{
    MonoDrawAscii(object.GetX(), object.GetY(), FontIndex(adapter, object), Int(object, "Positions"),
                  Centred(object), Flag(object, "Frame"));
}

void PaintBaseAnaNumeric(const TOGrAnaNumeric& adapter, DGrObject& object)
{
    // Only the format and the scaling are passed on; no process value is read for the drawing.
    const MonoNumber number{Int(object, "Positions"), Int(object, "Decimals"), Flag(object, "ZeroFill"),
                            Float(object, "Offset"), Float(object, "Gain")};
    MonoDrawNumeric(object.GetX(), object.GetY(), FontIndex(adapter, object), number, Centred(object),
                    Flag(object, "Frame"));
}

void PaintBaseClockDigital(const TOGrClockDigital& adapter, DGrObject& object)
{
    MonoDrawDigitalClock(object.GetX(), object.GetY(), Flag(object, "Weekday"), Flag(object, "Date"),
                         Flag(object, "Time"), FontIndex(adapter, object), Flag(object, "Frame"));
}

void PaintBaseBar(const TOGrAnaBar& adapter, DGrObject& object)
{
    // The adapter's area calculation works on the GrValueFields interface, so an object without it
    // is left undrawn. The slide, meter and VU painters begin with the same test.
    const auto* values = dynamic_cast<const GrValueFields*>(&object);
    if (!values)
        return;
    // GetBarArea takes a font argument, but the drawing call below has no use for it.
    int font = 0;
    const InstrumentArea inner = adapter.GetBarArea(*values, object.GetRect(), font);
    // Direction counts from 1 in the object: up, down, right, left.
    const int direction = std::clamp(Int(object, "Direction") - 1, 0, 3);
    MonoDrawBar(AreaOf(object), inner, Flag(object, "Box"), Flag(object, "Scale"), Flag(object, "Frame"),
                ScaleOf(object), direction);
}

void PaintBaseSlide(const TOGrAnaSlide& adapter, DGrObject& object)
{
    const auto* values = dynamic_cast<const GrValueFields*>(&object);
    if (!values)
        return;
    int font = 0;
    const InstrumentArea inner = adapter.GetSlideArea(*values, object.GetRect(), font);
    // Unlike the bar, the slide passes its direction as one flag: 2 is true and every other value
    // is false.
    MonoDrawSlide(AreaOf(object), inner, ScaleOf(object), Int(object, "Direction") == 2, Flag(object, "Frame"));
}

void PaintBaseMeter(const TOGrAnaSMeter& adapter, DGrObject& object)
{
    const auto* values = dynamic_cast<const GrValueFields*>(&object);
    if (!values)
        return;
    GrPoint centre;
    std::int32_t radius = 0;
    GrRect covered;
    int font = 0;
    // The order matters: RectFromCenter works from the centre and radius that the first call fills
    // in. If either call fails, nothing is drawn, so the values passed below come from two
    // successful calls.
    if (!adapter.GetCenterAndRadius(*values, object.GetRect(), centre, radius) ||
        !adapter.RectFromCenter(*values, centre, radius, covered, font))
        return;
    MonoDrawMeter(centre.x, centre.y, {covered.Left(), covered.Top(), covered.Right(), covered.Bottom()}, radius,
                  Int(object, "Angle"), ScaleOf(object), Flag(object, "Frame"));
}

void PaintBaseVU(const TOGrAnaVU& adapter, DGrObject& object)
{
    const auto* values = dynamic_cast<const GrValueFields*>(&object);
    if (!values)
        return;
    int font = 0;
    // The outer area is the object's own rectangle, while the scale area inside it is worked out
    // by the adapter.
    const InstrumentArea inner = adapter.GetScaleArea(*values, object.GetRect(), font);
    MonoDrawVU(AreaOf(object), inner, Flag(object, "Frame"), ScaleOf(object));
}

void PaintBaseClockAnalog(const TOGrClockAnalog&, DGrObject& object)
{
    // The shorter side sets the radius, and the centre is measured from the top left corner. An
    // object 100 wide and 60 high gets r = 30 with its centre at X + 30, Y + 30, so the spare
    // width stays on the right.
    const int r = std::min(object.GetWidth(), object.GetHeight()) / 2;
    MonoDrawAnalogClock(object.GetX() + r, object.GetY() + r, r, Flag(object, "Frame"));
}

void PaintBaseTrend(const TOGrTrend& adapter, DGrObject& object)
{
    auto* trend = dynamic_cast<DGrTrend*>(&object);
    if (!trend)
        return;
    int font = 0;
    const PlotRect plot = adapter.GetPlotArea(*trend, AreaOfPlot(object), font);
    // YScale counts from 1 (none); the sides are 1 left, 2 right, 3 both.
    const int yScale = int(trend->GetYScale().GetValue());
    // A stored 4 becomes side 3 and a stored 1 becomes 0. Values outside 1 to 4 also give 0, so an
    // unknown setting draws as no scale.
    const int side = yScale >= 1 && yScale <= 4 ? yScale - 1 : 0;
    // The time values go in as range, division, tic, whereas the whole-number scale holds its tic
    // before its division.
    MonoDrawTrend(plot, WholeScaleOf(object, "Y"), side, ParseTimeText(trend->GetXTimeRange()),
                  ParseTimeText(trend->GetTimeScaleDiv()), ParseTimeText(trend->GetTimeScaleTic()));
}

void PaintBaseDiagram(const TOGrDiagram& adapter, DGrObject& object)
{
    auto* diagram = dynamic_cast<DGrDiagram*>(&object);
    if (!diagram)
        return;
    int font = 0;
    const PlotRect plot = adapter.GetPlotArea(*diagram, AreaOfPlot(object), font);
    // The Y scale is passed before the X scale; both have the same type, so the compiler would not
    // notice an exchange.
    MonoDrawDiagram(plot, WholeScaleOf(object, "Y"), WholeScaleOf(object, "X"));
}
