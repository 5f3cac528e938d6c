/*
 * Draws previews of graphic objects in the J300 style, one function per object kind. Each takes
 * the kind's adapter and the model object, reads fields through the small helpers in the unnamed
 * namespace, converts them to the kit's codes and calls the kit. A PaintScope must be alive before
 * the first draw call, and the line-based shapes also set a pen through WithPen. The scaled
 * instruments, the trend and the diagram first ask the adapter for a layout and a font code, then
 * store that font in the object and draw, so painting can change the object it is given.
 */
#include "adapters/graphics/J300Painting.h"

#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/PaintedText.h"
#include "adapters/graphics/TOGrAlarmBanner.h"
#include "adapters/graphics/TOGrAnalog.h"
#include "adapters/graphics/TOGrClockAnalog.h"
#include "adapters/graphics/TOGrClockDigital.h"
#include "adapters/graphics/TOGrDiagram.h"
#include "adapters/graphics/TOGrDigFill.h"
#include "adapters/graphics/TOGrKeyBox.h"
#include "adapters/graphics/TOGrNumericTable.h"
#include "adapters/graphics/TOGrTCPIPCmdPrompt.h"
#include "adapters/graphics/TOGrTextKinds.h"
#include "adapters/graphics/TOGrTrend.h"
#include "core/DFFont.h"
#include "core/DMultiLangString.h"
#include "core/DNumericFields.h"
#include "core/FontSize.h"
#include "drawing/j300/J300Instruments.h"
#include "drawing/j300/J300Kit.h"
#include "drawing/j300/J300Objects.h"
#include "drawing/j300/J300Text.h"
#include "model/DGrArc.h"
#include "model/DGrDiagram.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/DGrDynText.h"
#include "model/DGrDynTextFixedFont.h"
#include "model/DGrLine.h"
#include "model/DGrPrimitive.h"
#include "model/DGrTrend.h"
#include "model/DGrValueObject.h"
#include "platform/Clock.h"
#include "raster/fonts/TimeText.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Every J300 paint draws in ink between its operations.
struct PaintScope
{
    // The mode is tied to the lifetime of the PaintScope, so each paint keeps one as a named
    // local; an unnamed temporary would be gone before the first draw call.
    ScopedPixelMode ink{1};
};

double Number(const DGrObject& object, std::string_view key)
{
    return GrNumberOfKey(object, key);
}

int Int(const DGrObject& object, std::string_view key)
{
    // The conversion cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return int(Number(object, key));
}

float Float(const DGrObject& object, std::string_view key)
{
    return float(Number(object, key));
}

// The text of a field as the terminal shows it.
KitText Text(const DGrObject& object, std::string_view key)
{
    // Callers hold the returned KitText in a local until the draw call is over, so that what
    // View() gives has its source alive all that time.
    return PaintedText(GrFieldOfKey(object, key), kTextFieldMax);
}

// Two model classes are tried in turn for a font field. Null means the object is neither, and
// FontCode and StyleOf then fall back to code 1 and style 0.
const DFFont* FontOf(const DGrObject& object)
{
    if (const auto* text = dynamic_cast<const DGrDynText*>(&object))
        return &text->GetFontField();
    if (const auto* sized = dynamic_cast<const DGrDynFontFreeSize*>(&object))
        return &sized->GetFontField();
    return nullptr;
}

std::uint8_t FontCode(const Terminal& terminal, const DGrObject& object)
{
    const DFFont* font = FontOf(object);
    if (!font)
        return 1;
    // Both conditions are needed: a resizable font on a terminal without scalable fonts goes on to
    // the lookup by size below.
    if (font->IsResizable() && terminal.HasScalableFonts())
        return kFontResizable;
    return std::uint8_t(
        terminal.GetFontIndex(FontSize(int(font->GetWidth()), int(font->GetHeight()), font->GetSizeText())));
}

std::uint8_t StyleOf(const DGrObject& object)
{
    const DFFont* font = FontOf(object);
    // The style bits are independent and are joined with OR, so a font that is both italic and
    // underlined carries both.
    return font ? std::uint8_t((font->GetItalic() ? kTextItalic : 0) | (font->GetUnderline() ? kTextUnderline : 0))
                : 0;
}

// A layout's font written back into the object.
void StoreFont(const Terminal& terminal, DGrObject& object, int code)
{
    // The field is looked up by key because it has to be writable here, while FontOf hands out a
    // const font.
    auto* font = dynamic_cast<DFFont*>(GrFieldOfKey(object, "Font"));
    // The object keeps its present font unless it has a font field, the code is not negative and
    // the terminal has a name for that code. The negative case matters because callers pass the
    // layout's code on unchecked.
    if (const std::string name = terminal.GetFontName(code); font && code >= 0 && !name.empty())
        font->SetSize(name);
}

int Alignment(const DGrObject& object)
{
    // The two numberings run in different orders: Adjust 1 gives 2 and Adjust 3 gives 1. Adjust 2
    // and values outside the range give 0.
    switch (Int(object, "Adjust")) {
    case 1: return 2;
    case 3: return 1;
    default: return 0;
    }
}

int NumericAlignment(const DGrObject& object)
{
    // Numeric kinds know only two alignments, so Adjust 1, which Alignment turns into 2, ends up
    // as 0 here.
    return Int(object, "Adjust") == 3 ? 1 : 0;
}

std::uint8_t StyleOfPattern(const DGrPrimitive& primitive)
{
    // Only pattern 2 selects style 1; other pattern values draw with style 0.
    return primitive.GetPatternField().GetValue() == 2 ? 1 : 0;
}

int CharCount(const DGrObject& object)
{
    const auto* text = dynamic_cast<const DGrDynText*>(&object);
    // The limit is applied while the count is still unsigned, so a huge count cannot turn negative
    // in the cast to int. Objects other than DGrDynText report 0.
    return text ? int(std::min<std::uint32_t>(text->GetCharCount(), kTextFieldMax)) : 0;
}

// The common arguments of the text objects.
struct TextArgs
{
    // right and bottom are edge coordinates, not a width and height, and go to the kit in that
    // form.
    int x, y, right, bottom;
    std::uint8_t font, style;
    int frame;
};

TextArgs ArgsOf(const TOGrObject& adapter, const DGrObject& object)
{
    // The values are matched to the members by position, so this list must keep the order in which
    // TextArgs declares them.
    return {object.GetX(), object.GetY(), object.GetRight(), object.GetBottom(),
            FontCode(adapter.GetTerminal(), object), StyleOf(object), Int(object, "Frame")};
}

const GrValueFields* ValuesOf(const DGrObject& object)
{
    // Null means the object has no value fields; the instrument paints test for this and return
    // before anything is drawn or stored.
    return dynamic_cast<const GrValueFields*>(&object);
}

J300Scale ScaleOf(const DGrObject& object)
{
    // The order is minimum, maximum, tic, div, matched by position to J300Scale. The trend and the
    // diagram build their scales themselves because their keys carry an axis letter in front.
    return {Float(object, "MinValue"), Float(object, "MaxValue"), Float(object, "ScaleTic"),
            Float(object, "ScaleDiv")};
}

int DisplayHeight(const TObject& adapter)
{
    const TDisplay* display = adapter.GetTerminal().GetDisplay();
    // Without a display the height is 0, and the key box is drawn with that value.
    return display ? display->GetPixelHeight() : 0;
}

// Whether the object's address reads whole numbers: the 8- to 64-bit data types of its driver.
bool IsIntegerIO(const Terminal& terminal, const GrValueFields& values)
{
    const DIOValue* io = values.GetIO();
    // A missing IO value counts as code 0, which lies outside the range 1 to 3 and so gives false.
    const int code = io ? GetIOTypeCode(terminal, *io) : 0;
    return code >= 1 && code <= 3;
}

// The primitives draw with the object's line width as the pen.
template <class Draw>
void WithPen(const DGrPrimitive& primitive, Draw draw)
{
    // The ink mode and the pen are both set before draw() runs and both last until it has
    // returned, so the shape lambdas need no set-up of their own.
    PaintScope scope;
    // Clamping comes before the narrowing cast: a width of 300 becomes 255, where the bare cast
    // would give 44, and -1 becomes 0 instead of 255.
    ScopedPenWidth pen(std::uint8_t(std::clamp(primitive.GetLineWidthValue(), 0, 255)));
    draw();
}

// The centre and radii of an arc or ellipse's rectangle.
struct Oval
{
    int cx, cy, rx, ry;
    // Vertical radius divided by horizontal radius. The kit takes ry together with this ratio, so
    // rx itself is never passed on.
    float k;
};

Oval OvalOf(const DGrObject& object)
{
    // The lower bound of 1 keeps the division below defined: a width of 0 or 1 would otherwise
    // give a radius of 0. An object 200 wide and 100 high gives rx 100, ry 50 and k 0.5.
    const int rx = std::max(object.GetWidth() / 2, 1);
    const int ry = std::max(object.GetHeight() / 2, 1);
    // The edges are added in 64 bits because the sum of two large coordinates can overflow an int.
    // Edges 10 and 21 give a centre of 15.
    return {int((std::int64_t(object.GetX()) + object.GetRight()) / 2),
            int((std::int64_t(object.GetY()) + object.GetBottom()) / 2), rx, ry,
            float(ry) / float(rx)};
}

} // namespace

void PaintJ300Line(const TOGrLine&, DGrObject& object)
{
    // The cast is unchecked, so the caller must pass a DGrLine. The same holds for the shape and
    // arc casts in the next three paints.
    const auto& line = static_cast<const DGrLine&>(object);
    WithPen(line, [&] {
        GrPoint start, end;
        // The corners come from the line itself, since a bounding rectangle alone would not tell
        // which of its two diagonals to draw.
        line.GetCorners(start, end);
        DrawPatternLine(start.x, start.y, end.x, end.y, StyleOfPattern(line));
    });
}

void PaintJ300Rectangle(const TOGrRectangle&, DGrObject& object)
{
    const auto& shape = static_cast<const DGrShape&>(object);
    WithPen(shape, [&] {
        // Either the fill or the outline is drawn. The fill takes the pattern as a yes or no, the
        // outline as a style code.
        if (shape.IsFilled())
            FillPatternRect(object.GetX(), object.GetY(), object.GetRight(), object.GetBottom(),
                            StyleOfPattern(shape) != 0);
        else
            DrawPatternRect(object.GetX(), object.GetY(), object.GetRight(), object.GetBottom(), StyleOfPattern(shape));
    });
}

void PaintJ300Arc(const TOGrArc&, DGrObject& object)
{
    const auto& arc = static_cast<const DGrArc&>(object);
    WithPen(arc, [&] {
        const Oval oval = OvalOf(object);
        // Both angles are cut to whole numbers before they reach the kit.
        DrawPatternArc(oval.cx, oval.cy, oval.ry, int(arc.GetStartAngleField().GetValue()),
                       int(arc.GetEndAngleField().GetValue()), oval.k, StyleOfPattern(arc));
    });
}

void PaintJ300Ellipse(const TOGrEllipse&, DGrObject& object)
{
    const auto& shape = static_cast<const DGrShape&>(object);
    WithPen(shape, [&] {
        const Oval oval = OvalOf(object);
        // A filled ellipse gets its outline as well, drawn after the fill so that it lies on top;
        // an unfilled one gets only the outline.
        if (shape.IsFilled())
            FillPatternEllipse(oval.cx, oval.cy, oval.ry, oval.k, StyleOfPattern(shape));
        DrawPatternEllipse(oval.cx, oval.cy, oval.ry, oval.k, StyleOfPattern(shape));
    });
}

void PaintJ300DigFill(const TOGrDigFill&, DGrObject& object)
{
    PaintScope scope;
    // Only the position counts; the mark does not depend on the object's width or height.
    DrawFillPointMark(object.GetX(), object.GetY());
}

void PaintJ300StaticText(const TOGrStaticText& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    const KitText text = Text(object, "Text");
    // This is the one text kind here that also tells the kit whether the terminal has scalable
    // fonts.
    DrawStaticTextObject(a.x, a.y, a.font, CharCount(object), Alignment(object), text.View(), a.frame, a.right,
                         a.bottom, a.style, adapter.GetTerminal().HasScalableFonts());
}

void PaintJ300AlarmBanner(const TOGrAlarmBanner& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    // The banner has no text of its own to pass: the kit gets the number of positions instead, and
    // no alignment.
    DrawAlarmBanner(a.x, a.y, a.font, Int(object, "Positions"), a.frame, a.right, a.bottom, a.style);
}

void PaintJ300Jump(const TOGrJump& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    const KitText text = Text(object, "Text");
    DrawJumpObject(a.x, a.y, a.font, CharCount(object), Alignment(object), text.View(), a.frame, a.right, a.bottom,
                   a.style);
}

void PaintJ300DigText(const TOGrDigText& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    const KitText on = Text(object, "TextOn");
    const KitText off = Text(object, "TextOff");
    // The On text goes before the Off text. The J700 call takes them the other way round, so the
    // arguments cannot be copied between the two.
    DrawDigTextObject(a.x, a.y, a.font, CharCount(object), Alignment(object), on.View(), off.View(), a.frame, a.right,
                      a.bottom, a.style);
}

void PaintJ300MultipleChoice(const TOGrMultipleChoice& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    std::array<KitText, 8> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = Text(object, "TEXT" + std::to_string(i));
    // The views are taken only after the loop has filled all eight texts, because assigning to a
    // KitText later could leave an earlier view stale. The texts array must also outlive this one.
    const std::array<RasterString, 8> views = {texts[0].View(), texts[1].View(), texts[2].View(), texts[3].View(),
                                               texts[4].View(), texts[5].View(), texts[6].View(), texts[7].View()};
    DrawMultipleChoice(a.x, a.y, a.font, CharCount(object), Alignment(object), views, a.frame, a.right, a.bottom,
                       a.style);
}

void PaintJ300Ascii(const TOGrAscii& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    // The field length comes from Positions, not from CharCount as in the kinds that show a stored
    // text.
    DrawAsciiObject(a.x, a.y, a.font, Int(object, "Positions"), Alignment(object), a.frame, a.right, a.bottom,
                    a.style);
}

void PaintJ300LibText(const TOGrLibText& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    // No text is read from the object; the kit gets just the length, alignment, frame and font.
    DrawLibTextObject(a.x, a.y, a.font, CharCount(object), Alignment(object), a.frame, a.right, a.bottom, a.style);
}

void PaintJ300AnaNumeric(const TOGrAnaNumeric& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    // ZeroFill counts as set for any value that is not 0 after truncation, and Offset goes before
    // Gain.
    DrawNumericObject(a.x, a.y, a.font, Int(object, "Positions"), Int(object, "Decimals"), Int(object, "ZeroFill") != 0,
                      NumericAlignment(object), Float(object, "Offset"), Float(object, "Gain"), a.frame, a.right,
                      a.bottom, a.style);
}

void PaintJ300ClockDigital(const TOGrClockDigital& adapter, DGrObject& object)
{
    PaintScope scope;
    const TextArgs a = ArgsOf(adapter, object);
    // The four parts are independent switches. No time is read here, unlike in the analog clock.
    DrawDigitalClock(a.x, a.y, a.font, Int(object, "Weekday") != 0, Int(object, "Date") != 0,
                     Int(object, "Time") != 0, Int(object, "AMPM") != 0, a.frame, a.right, a.bottom, a.style);
}

void PaintJ300NumericTable(const TOGrNumericTable& adapter, DGrObject& object)
{
    PaintScope scope;
    // Of these arguments the position, font and style are used, but not the frame: the table has
    // ItemFrame, passed as a number, and TableFrame, passed as a yes or no.
    const TextArgs a = ArgsOf(adapter, object);
    // Direction counts from 1: the first choice visits the cells row by row.
    DrawNumericTable(a.x, a.y, a.right, a.bottom, a.font, Int(object, "Positions"), Int(object, "Decimals"),
                     Int(object, "ZeroFill") != 0, NumericAlignment(object), Float(object, "Offset"),
                     Float(object, "Gain"), Int(object, "ItemFrame"), Int(object, "TableFrame") != 0,
                     Int(object, "Columns"), Int(object, "Rows"), Int(object, "Direction") > 1, a.style);
}

void PaintJ300CmdPrompt(const TOGrTCPIPCmdPrompt& adapter, DGrObject& object)
{
    // The prompt keeps a fixed font of its own class, so FontCode is not used. An object of
    // another class is left undrawn.
    const auto* prompt = dynamic_cast<const DGrDynTextFixedFont*>(&object);
    if (!prompt)
        return;
    PaintScope scope;
    const DFFixedFont& font = prompt->GetFontField();
    // Prompt fonts have their own index on the terminal, separate from the GetFontIndex numbering
    // used for the other texts.
    const int code = adapter.GetTerminal().GetPromptFontIndex(
        FontSize(int(font.GetWidth()), int(font.GetHeight()), font.GetSizeText()));
    DrawTcpipPrompt(object.GetX(), object.GetY(), std::uint8_t(code), Int(object, "Columns"), Int(object, "Rows"),
                    Int(object, "Frame"));
}

void PaintJ300KeyBox(const TOGrKeyBox& adapter, DGrObject& object)
{
    PaintScope scope;
    // The bottom edge is not passed; the kit gets the height of the display instead.
    DrawKeyBoxes(object.GetX(), object.GetY(), object.GetRight(), Int(object, "Positions"), DisplayHeight(adapter));
}

void PaintJ300Bar(const TOGrAnaBar& adapter, DGrObject& object)
{
    const GrValueFields* values = ValuesOf(object);
    if (!values)
        return;
    PaintScope scope;
    int font = 0;
    // The adapter picks the inner area and the font together and returns the font code through the
    // last argument. That code must be stored and drawn with this same area.
    const InstrumentArea inner = adapter.GetBarArea(*values, object.GetRect(), font);
    StoreFont(adapter.GetTerminal(), object, font);
    // Direction and Indicator count from 1 in the object.
    const int direction = std::clamp(Int(object, "Direction") - 1, 0, 3);
    // A negative font code is drawn as 0, while StoreFont has left the object's font alone. The
    // direction was clamped after the shift to base 0, so a stored 1 gives 0, 4 gives 3 and a
    // stray 0 also gives 0.
    DrawBar({object.GetX(), object.GetY(), object.GetRight(), object.GetBottom()}, inner, direction,
            Int(object, "Scale") != 0, Int(object, "Box") != 0, Int(object, "Frame"), ScaleOf(object),
            std::uint8_t(Int(object, "BgColor")), std::uint8_t(std::max(font, 0)));
}

void PaintJ300Slide(const TOGrAnaSlide& adapter, DGrObject& object)
{
    const GrValueFields* values = ValuesOf(object);
    if (!values)
        return;
    PaintScope scope;
    int font = 0;
    const InstrumentArea inner = adapter.GetSlideArea(*values, object.GetRect(), font);
    StoreFont(adapter.GetTerminal(), object, font);
    // Direction is a plain choice here: 2 sets the flag, and other values leave it off.
    DrawSlide({object.GetX(), object.GetY(), object.GetRight(), object.GetBottom()}, inner,
              Int(object, "Direction") == 2, Int(object, "Frame"), ScaleOf(object), std::uint8_t(std::max(font, 0)));
}

void PaintJ300Meter(const TOGrAnaSMeter& adapter, DGrObject& object)
{
    const GrValueFields* values = ValuesOf(object);
    if (!values)
        return;
    GrPoint centre;
    std::int32_t radius = 0;
    // The layout takes two steps: centre and radius from the object's rectangle, then the covered
    // rectangle and font from those. If either step fails, nothing is drawn and the object's font
    // stays as it was.
    if (!adapter.GetCenterAndRadius(*values, object.GetRect(), centre, radius))
        return;
    GrRect covered;
    int font = 0;
    if (!adapter.RectFromCenter(*values, centre, radius, covered, font))
        return;
    PaintScope scope;
    StoreFont(adapter.GetTerminal(), object, font);
    // The kit gets the rectangle computed from the centre and radius, not the object's own.
    DrawMeter(centre.x, centre.y, radius, Int(object, "Angle"), Int(object, "Frame"),
              {covered.Left(), covered.Top(), covered.Right(), covered.Bottom()}, ScaleOf(object),
              std::uint8_t(std::max(font, 0)));
}

void PaintJ300VU(const TOGrAnaVU& adapter, DGrObject& object)
{
    const GrValueFields* values = ValuesOf(object);
    if (!values)
        return;
    PaintScope scope;
    int font = 0;
    const InstrumentArea inner = adapter.GetScaleArea(*values, object.GetRect(), font);
    StoreFont(adapter.GetTerminal(), object, font);
    // Whole numbers are assumed only when the raw value is used as it is: offset 0, gain 1 and an
    // integer address. A gain of 0.5, for instance, could turn a reading of 3 into 1.5.
    const bool whole = Number(object, "Offset") == 0 && Number(object, "Gain") == 1 && IsIntegerIO(adapter.GetTerminal(), *values);
    DrawVuMeter({object.GetX(), object.GetY(), object.GetRight(), object.GetBottom()}, inner, Int(object, "Frame"),
                ScaleOf(object), whole, std::uint8_t(std::max(font, 0)));
}

void PaintJ300ClockAnalog(const TOGrClockAnalog&, DGrObject& object)
{
    PaintScope scope;
    const int r = std::max(object.GetRight() - object.GetX(), object.GetBottom() - object.GetY()) / 2;
    const int cx = object.GetX() + r, cy = object.GetY() + r;
    const int frame = Int(object, "Frame");
    DrawClockDial(cx, cy, r, frame);
    // The time is read once, so hour, minute and second belong to the same moment. The dial is
    // already drawn, and the hands go on top of it.
    const Clock::LocalDateTime now = Clock::LocalNow();
    DrawClockHands(cx, cy, r, frame, now.hour, now.minute, now.second, Int(object, "Seconds") != 0);
}

void PaintJ300Trend(const TOGrTrend& adapter, DGrObject& object)
{
    auto* trend = dynamic_cast<DGrTrend*>(&object);
    if (!trend)
        return;
    PaintScope scope;
    const PlotRect rect{object.GetX(), object.GetY(), object.GetRight(), object.GetBottom()};
    int font = 0;
    const PlotRect plot = adapter.GetPlotArea(*trend, rect, font);
    StoreFont(adapter.GetTerminal(), object, font);
    // YScale counts from 1 (none); the sides are 1 left, 2 right, 3 both.
    const int yScale = int(trend->GetYScale().GetValue());
    // Stored values 1 to 4 become 0 to 3, so 3 gives side 2; a value outside that range is treated
    // as no scale.
    const int side = yScale >= 1 && yScale <= 4 ? yScale - 1 : 0;
    const J300Scale y{Float(object, "YMinValue"), Float(object, "YMaxValue"), Float(object, "YScaleTic"),
                      Float(object, "YScaleDiv")};
    // The times are stored as text. A negative parse result is raised to 0 first, because -1 cast
    // to an unsigned number would become 4294967295 seconds.
    const auto seconds = [](const DDataField& field) { return std::uint32_t(std::max(ParseTimeText(field), 0)); };
    // The time division goes before the time tic, the reverse of the order inside J300Scale.
    DrawTrend(rect, plot, Int(object, "Frame"), y, side, seconds(trend->GetXTimeRange()),
              seconds(trend->GetTimeScaleDiv()), seconds(trend->GetTimeScaleTic()), std::uint8_t(std::max(font, 0)));
}

void PaintJ300Diagram(const TOGrDiagram& adapter, DGrObject& object)
{
    auto* diagram = dynamic_cast<DGrDiagram*>(&object);
    if (!diagram)
        return;
    PaintScope scope;
    const PlotRect rect{object.GetX(), object.GetY(), object.GetRight(), object.GetBottom()};
    int font = 0;
    const PlotRect plot = adapter.GetPlotArea(*diagram, rect, font);
    StoreFont(adapter.GetTerminal(), object, font);
    // The axis letter is put in front of each key, so "X" reads XMinValue, XMaxValue, XScaleTic
    // and XScaleDiv.
    const auto scale = [&](const char* axis) {
        const std::string a(axis);
        return J300Scale{Float(object, a + "MinValue"), Float(object, a + "MaxValue"), Float(object, a + "ScaleTic"),
                         Float(object, a + "ScaleDiv")};
    };
    DrawDiagram(rect, plot, Int(object, "Frame"), scale("X"), scale("Y"), std::uint8_t(std::max(font, 0)));
}
