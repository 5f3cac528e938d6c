/*
 * Draws previews of graphic objects with the J700 kit, in colour. Fields are read by key or by
 * role through the helpers in the unnamed namespace, which turn them into the kit's numbers,
 * colours, font code and edges. Most functions only read the object. The bar, VU meter, slide,
 * trend and diagram get an area and a font code already worked out by the caller, and the meter
 * asks the kit for its font; these six write the font back into the object before they draw.
 * Short-lived line widths are set by scoped objects around the raster calls.
 */
#include "adapters/graphics/J700Painting.h"

#include "adapters/core/TObject.h"
#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/PaintedText.h"
#include "adapters/graphics/TOGrAnalog.h"
#include "core/DFFont.h"
#include "core/DNumericFields.h"
#include "core/FieldChecks.h"
#include "drawing/j700/J700Instruments.h"
#include "drawing/j700/J700Panels.h"
#include "drawing/j700/J700TextFields.h"
#include "drawing/j700/J700Trend.h"
#include "model/DGrArc.h"
#include "model/DGrKind.h"
#include "model/DGrPrimitive.h"
#include "model/DGrStaticText.h"
#include "model/DGrTouchKey.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/PlotLayout.h"
#include "raster/canvas/RasterPrimitives.h"
#include "raster/canvas/RasterText.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <string>

namespace {

// Texts of the J-family text kinds reach the kit cut to this many characters.
constexpr std::size_t kMostTextChars = 48;

double Number(const DDataField* field)
{
    // Fields holding a double are read directly, which keeps their fraction; other kinds go
    // through FieldValue. A null field counts as 0, so a lookup that finds nothing needs no test
    // in the callers.
    if (const auto* number = dynamic_cast<const DRangedField<double>*>(field))
        return number->GetValue();
    return field ? double(FieldValue(*field)) : 0;
}

double Number(const DGrObject& object, const char* key)
{
    return Number(GrFieldOfKey(object, key));
}

int Int(const DGrObject& object, const char* key)
{
    // The fraction is cut off toward zero, so this suits codes and counts; scale limits, offsets
    // and gains go through Float.
    return int(Number(object, key));
}

float Float(const DGrObject& object, const char* key)
{
    return float(Number(object, key));
}

std::uint8_t Colour(const DGrObject& object, const char* key)
{
    // Colours are passed to the kit as one byte; a key without a field gives colour 0.
    return std::uint8_t(Int(object, key));
}

bool Flag(const DGrObject& object, const char* key)
{
    // The number is compared before any truncation, so 0.5 counts as set, although Int would make
    // it 0.
    return Number(object, key) != 0;
}

// "Adjust" (1 Right, 2 Left, 3 Center) as the kit's alignment: 2 right, 1 centred, 0 left.
std::uint8_t Alignment(const DGrObject& object)
{
    const int adjust = Int(object, "Adjust");
    // Left is also the fallback: an Adjust of 0, as a missing field gives, ends up there along
    // with 2.
    return adjust == 1 ? 2 : adjust == 3 ? 1 : 0;
}

// Centred for Center, else left: the kinds that align only these two ways.
std::uint8_t CentredOrLeft(const DGrObject& object)
{
    // Adjust 1 is Right for Alignment but gives left here.
    return Int(object, "Adjust") == 3 ? 1 : 0;
}

DFFont* FontField(const DGrObject& object)
{
    // The field comes back writable even from a const object. StoreFont relies on this, so a const
    // reference does not mean that the font stays unchanged.
    return dynamic_cast<DFFont*>(GrFieldOfKey(object, "Font"));
}

struct KitFont
{
    // Code 1 with no style is what an object without a font field is drawn with.
    std::uint8_t code = 1;
    std::uint8_t value = 0;
};

KitFont FontOf(const DGrObject& object)
{
    const DFFont* font = FontField(object);
    if (!font)
        return {};
    const int code = GetGrFontCode(GrFamily::J700, *font);
    // The packed style goes along only with the scaled font code; for other codes the second value
    // is 0.
    return {std::uint8_t(code), std::uint8_t(code == kScaledFont ? font->PackStyle() : 0)};
}

// A layout's font goes back into the object.
void StoreFont(const DGrObject& object, int code)
{
    // The code is not checked here, so callers pass one that a layout has chosen. An object
    // without a font field is left as it is.
    if (DFFont* font = FontField(object))
        SetGrFontFromCode(GrFamily::J700, code, *font);
}

bool IsEmpty(const KitText& text)
{
    // Emptiness is judged on the text as the kit will show it, after PaintedText has converted it,
    // and not on the stored field.
    return text.View().Length() == 0;
}

struct Box
{
    // All four are edge coordinates, not a position with a size.
    int left, top, right, bottom;
};

Box BoxOf(const DGrObject& object)
{
    const GrRect rect = object.GetRect();
    return {rect.Left(), rect.Top(), rect.Right(), rect.Bottom()};
}

int LineWidthOf(const DGrObject& object)
{
    const auto* primitive = dynamic_cast<const DGrPrimitive*>(&object);
    // The range 0 to 255 lets callers cast the width to one byte without changing it. Objects that
    // are not primitives draw with width 1.
    return primitive ? std::clamp(primitive->GetLineWidthValue(), 0, 255) : 1;
}

std::uint8_t FgColourOf(const DGrObject& object)
{
    const auto* primitive = dynamic_cast<const DGrPrimitive*>(&object);
    // An object that is no primitive has no foreground field and is drawn in colour 1.
    return primitive ? std::uint8_t(FieldValue(primitive->GetFgColorField())) : 1;
}

bool IsFilled(const DGrObject& object)
{
    const auto* shape = dynamic_cast<const DGrShape*>(&object);
    // Objects that are not shapes count as unfilled.
    return shape && shape->IsFilled();
}

// An ellipse or arc in its rectangle: the centre, the vertical radius and the ratio of the radii.
struct Oval
{
    int cx, cy, r;
    float k;
};

Oval OvalOf(const DGrObject& object)
{
    const Box box = BoxOf(object);
    // A radius is at least 1, so the ratio never divides by 0. A box 40 wide and 80 high gives rx
    // 20, ry 40 and k 2.
    const int ry = std::max(object.GetHeight() / 2, 1);
    const int rx = std::max(object.GetWidth() / 2, 1);
    // The edge sums are formed in 64 bits so that large coordinates cannot overflow before they
    // are halved.
    return {int((std::int64_t(box.left) + box.right) / 2), int((std::int64_t(box.top) + box.bottom) / 2), ry,
            float(ry) / float(rx)};
}

} // namespace

void PaintRectangle_J700(const DGrObject& object)
{
    const Box box = BoxOf(object);
    const std::uint8_t colour = FgColourOf(object);
    // Frame 1 Raised, 2 Inset: the rectangle's own bevel box, its depth the line width.
    const int frame = Int(object, "Frame");
    // The bevel is tested first because it handles filled and unfilled rectangles alike; the two
    // branches below are reached only by rectangles without one.
    if (frame == 1 || frame == 2) {
        DrawBevelBox(box.left, box.top, box.right, box.bottom, colour, IsFilled(object), LineWidthOf(object), frame == 1);
        return;
    }
    if (IsFilled(object)) {
        // A plain fill covers the whole box, so the line width plays no part in it.
        FillScreenRect(box.left, box.top, box.right, box.bottom, colour);
        return;
    }
    // The width applies to the outline below and ends with the function. The raster calls take
    // 16-bit coordinates, hence the casts.
    const ScopedLineWidth width(std::uint8_t(LineWidthOf(object)));
    DrawRasterRect(std::int16_t(box.left), std::int16_t(box.top), std::int16_t(box.right), std::int16_t(box.bottom),
                   colour);
}

void PaintLine_J700(const DGrObject& object)
{
    GrPoint start, end;
    // The end points are taken from the object because the box alone does not say which diagonal
    // the line follows.
    object.GetCorners(start, end);
    const ScopedLineWidth width(std::uint8_t(LineWidthOf(object)));
    DrawRasterLine(std::int16_t(start.x), std::int16_t(start.y), std::int16_t(end.x), std::int16_t(end.y),
                   FgColourOf(object));
}

void PaintEllipse_J700(const DGrObject& object)
{
    const Oval oval = OvalOf(object);
    // The width is in force for both branches. Unlike the J300 ellipse, a filled one gets no
    // separate outline here.
    const ScopedLineWidth width(std::uint8_t(LineWidthOf(object)));
    if (IsFilled(object))
        FillEllipse_J700(oval.cx, oval.cy, oval.r, FgColourOf(object), oval.k);
    else
        DrawEllipse_J700(oval.cx, oval.cy, oval.r, FgColourOf(object), oval.k);
}

void PaintArc_J700(const DGrObject& object)
{
    const Oval oval = OvalOf(object);
    const ScopedLineWidth width(std::uint8_t(LineWidthOf(object)));
    // The kit gets the vertical radius and the ratio, with the angles as whole numbers.
    DrawArc_J700(oval.cx, oval.cy, oval.r, Int(object, "StartAngle"), Int(object, "EndAngle"), FgColourOf(object),
                 oval.k);
}

void PaintFillPoint_J700(const DGrObject& object)
{
    const int x = object.GetX();
    const int y = object.GetY();
    // The mark is a small diagonal cross in colour 0: this centre pixel and one stroke toward each
    // corner. With the point at 10,10 the stroke for dx 1 and dy 1 runs from 11,11 to 12,12, so
    // the cross reaches two pixels out each way.
    PlotPixel(x, y, 0);
    for (const int dx : {-1, 1})
        for (const int dy : {-1, 1})
            DrawRasterLine(std::int16_t(x + dx), std::int16_t(y + dy), std::int16_t(x + 2 * dx), std::int16_t(y + 2 * dy),
                           0);
}

void PaintStaticText_J700(const DGrObject& object, bool scalableFonts)
{
    const auto* text = dynamic_cast<const DGrStaticText*>(&object);
    if (!text)
        return;
    // Static text has its own limit of 101, more than the 48 used for the other text kinds.
    const KitText shown = PaintedText(&text->GetTextField(), 101);
    const KitFont font = FontOf(object);
    const std::uint8_t fg = Colour(object, "TextColor");
    // Without scalable fonts the text is written straight at the object's position on a
    // transparent background; frame, alignment, background colour and the right and bottom edges
    // are not used.
    if (!scalableFonts) {
        DrawRasterText(object.GetX(), object.GetY(), shown.View(), font.code, TRANSPARENT_COLOR, fg);
        return;
    }
    const int count = int(text->GetCharCount());
    const RasterString view = shown.View();
    const Box box = BoxOf(object);
    // A stored character count of 0 means no fixed length, so the length of the shown text is
    // used: "PUMP" with a count of 0 is laid out for 4 characters.
    DrawTextField_J700(box.left, box.top, font.code, count != 0 ? count : int(view.Length()), Alignment(object), &view,
                       std::uint8_t(Int(object, "Frame")), Colour(object, "BgColor"), fg, box.right, box.bottom,
                       font.value, true);
}

void PaintDigText_J700(const DGrObject& object, int lengthOverride)
{
    KitText off = PaintedText(GrKind::FindField(object, GrRole::TextOff), kMostTextChars);
    KitText on = PaintedText(GrKind::FindField(object, GrRole::TextOn), kMostTextChars);
    // The placeholder appears only if both texts are empty; with one of them set, the other stays
    // blank. It is put in the On text.
    if (IsEmpty(off) && IsEmpty(on))
        on = TextFromOem("DIGTX");
    // The kit takes pointers to these views, so the views and the texts they come from must stay
    // alive until the call returns.
    const RasterString offView = off.View(), onView = on.View();
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    DrawDigitalText_J700(box.left, box.top, &offView, &onView, font.code, Alignment(object),
                         std::uint8_t(Int(object, "Frame")), Colour(object, "BgColor"), Colour(object, "TextColor"),
                         box.right, box.bottom, font.value, lengthOverride);
}

void PaintJump_J700(const DGrObject& object, int lengthOverride)
{
    KitText text = PaintedText(GrKind::FindField(object, GrRole::Text), kMostTextChars);
    // An empty text is replaced for the drawing only; the object's own field is not changed.
    if (IsEmpty(text))
        text = TextFromOem("JUMP");
    const RasterString view = text.View();
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // Both the Positions field and lengthOverride are handed on as they are; this function does
    // not choose between them.
    DrawJump_J700(box.left, box.top, font.code, Int(object, "Positions"), Alignment(object), &view,
                  std::uint8_t(Int(object, "Frame")), Colour(object, "BgColor"), Colour(object, "TextColor"), box.right,
                  box.bottom, font.value, lengthOverride);
}

void PaintMultipleChoice_J700(const DGrObject& object, int lengthOverride)
{
    std::array<KitText, 8> texts;
    std::array<RasterString, 8> views{RasterString(""), "", "", "", "", "", "", ""};
    // Entries start as null and stay null for empty texts, so the kit can tell a missing choice
    // from a present one. The pointers refer into views, which is why that array must not be moved
    // or refilled later.
    std::array<const RasterString*, 8> shown{};
    bool any = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = PaintedText(GrKind::FindField(object, GrRole::Text, int(i)), kMostTextChars);
        // The view is taken after the text has been assigned, since an earlier one could refer to
        // the old content.
        views[i] = texts[i].View();
        if (!IsEmpty(texts[i])) {
            shown[i] = &views[i];
            any = true;
        }
    }
    const std::uint8_t frame = std::uint8_t(Int(object, "Frame"));
    // In 8-bit mode an unframed choice without texts shows a placeholder.
    if (!any && (frame == 0 || IsKitTextWide())) {
        // This is reached only when all eight texts are empty. With wide kit text the placeholder
        // appears whatever the frame; otherwise it needs frame 0, and a framed choice is passed on
        // with all its entries null.
        texts[0] = TextFromOem("MULTX");
        views[0] = texts[0].View();
        shown[0] = &views[0];
    }
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    DrawMultipleChoice_J700(box.left, box.top, shown, font.code, Alignment(object), frame, Colour(object, "BgColor"),
                            Colour(object, "TextColor"), box.right, box.bottom, font.value, lengthOverride);
}

void PaintNumeric_J700(const DGrObject& object)
{
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // Numbers can be centred or left only, so a right Adjust is drawn as left.
    DrawNumeric_J700(box.left, box.top, font.code, Int(object, "Positions"), Int(object, "Decimals"),
                     Flag(object, "ZeroFill"), CentredOrLeft(object), Float(object, "Offset"), Float(object, "Gain"),
                     std::uint8_t(Int(object, "Frame")), Colour(object, "BgColor"), Colour(object, "TextColor"),
                     box.right, box.bottom, font.value);
}

void PaintAscii_J700(const DGrObject& object)
{
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // The alignment has two choices here, while the J300 version of this field uses all three.
    DrawAsciiField_J700(box.left, box.top, font.code, Int(object, "Positions"), CentredOrLeft(object),
                        std::uint8_t(Int(object, "Frame")), Colour(object, "BgColor"), Colour(object, "TextColor"),
                        box.right, box.bottom, font.value);
}

void PaintLibText_J700(const DGrObject& object)
{
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // The library number and the length are found by role instead of by key, and a role without a
    // field gives 0. The text itself is not looked up; the kit gets the number.
    DrawLibraryText_J700(box.left, box.top, std::uint32_t(Number(GrKind::FindField(object, GrRole::LibraryNo))),
                         int(Number(GrKind::FindField(object, GrRole::Positions))), font.code,
                         std::uint8_t(Int(object, "Frame")), Alignment(object), Colour(object, "BgColor"),
                         Colour(object, "TextColor"), box.right, box.bottom, font.value);
}

void PaintAlarmBanner_J700(const DGrObject& object)
{
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // The banner takes a background colour but no text colour and no alignment.
    DrawAlarmBanner_J700(box.left, box.top, font.code, Int(object, "Positions"), std::uint8_t(Int(object, "Frame")),
                         Colour(object, "BgColor"), box.right, box.bottom, font.value);
}

void PaintNumericTable_J700(const DGrObject& object)
{
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // Unlike the single numeric field, the table uses the full three-way alignment. Its items and
    // its outer border have separate frame codes, and both go to the kit as numbers.
    DrawNumericTable_J700(box.left, box.top, font.code, Int(object, "Positions"), Int(object, "Decimals"),
                          Flag(object, "ZeroFill"), Alignment(object), Float(object, "Offset"), Float(object, "Gain"),
                          std::uint8_t(Int(object, "ItemFrame")), Colour(object, "BgColor"),
                          Colour(object, "TextColor"), Int(object, "Columns"), Int(object, "Rows"),
                          Flag(object, "Direction"), std::uint8_t(Int(object, "TableFrame")), box.right, box.bottom,
                          font.value);
}

void PaintClockDigital_J700(const DGrObject& object)
{
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // Each part of the clock is switched by its own flag; the time to show is not supplied here.
    DrawDigitalClock_J700(box.left, box.top, Flag(object, "Weekday"), Flag(object, "Date"), Flag(object, "Time"),
                          Flag(object, "AMPM"), font.code, std::uint8_t(Int(object, "Frame")),
                          Colour(object, "BgColor"), Colour(object, "TextColor"), box.right, box.bottom, font.value);
}

void PaintClockAnalog_J700(const DGrObject& object)
{
    const Box box = BoxOf(object);
    // The shorter side sets the radius so that the dial fits in the box, and the centre is
    // measured from the top left corner. A box 100 wide and 60 high gives a radius of 30 and a
    // centre 30 right of and 30 below that corner.
    const int r = std::min(box.right - box.left, box.bottom - box.top) / 2;
    DrawAnalogClock_J700(box.left + r, box.top + r, r, Flag(object, "Seconds"), Int(object, "Frame"),
                         Colour(object, "BgColor"), Colour(object, "ScaleColor"), Colour(object, "HandColor"), true);
}

void PaintBar_J700(DGrObject& object, const InstrumentArea& bar, int font)
{
    // The caller has worked out the bar area for this font, so the object must receive the same
    // one to stay in step with what is drawn.
    StoreFont(object, font);
    const Box box = BoxOf(object);
    const int frame = Int(object, "Frame");
    const bool scale = Flag(object, "Scale");
    const bool boxed = Flag(object, "Box");
    const std::uint8_t bg = Colour(object, "BgColor");
    // With no frame, scale or box the kit is bypassed: a one-pixel outline in the background
    // colour marks the object, and the bar area is not used.
    if (frame == 0 && !scale && !boxed) {
        const ScopedLineWidth width(1);
        DrawRasterRect(std::int16_t(box.left), std::int16_t(box.top), std::int16_t(box.right),
                       std::int16_t(box.bottom), bg);
        return;
    }
    // Direction is stored from 1 and passed from 0, so a stored 2 goes out as 1. The tic goes
    // before the division here; the meter and diagram calls have these two the other way round.
    DrawBar_J700(box.left, box.top, box.right, box.bottom, boxed, scale, frame, Float(object, "MinValue"),
                 Float(object, "MaxValue"), Float(object, "ScaleTic"), Float(object, "ScaleDiv"),
                 Int(object, "Direction") - 1, bar.left, bar.top, bar.right, bar.bottom, std::uint8_t(font), bg,
                 Colour(object, "ScaleColor"));
}

void PaintVU_J700(DGrObject& object, const InstrumentArea& window, int font, bool gFormat)
{
    StoreFont(object, font);
    const Box box = BoxOf(object);
    // window is the inner area the caller has laid out, passed next to the outer box; gFormat is
    // handed on unchanged.
    DrawVU_J700(box.left, box.top, box.right, box.bottom, window.left, window.top, window.right, window.bottom,
                Int(object, "Frame"), Float(object, "MinValue"), Float(object, "MaxValue"), Float(object, "ScaleTic"),
                Float(object, "ScaleDiv"), true, gFormat, std::uint8_t(font), Colour(object, "BgColor"),
                Colour(object, "ScaleColor"), Colour(object, "NeedleColor"));
}

void PaintSlide_J700(DGrObject& object, const InstrumentArea& track, int font)
{
    StoreFont(object, font);
    const Box box = BoxOf(object);
    // track is the inner area from the caller. Direction 2 sets the flag after the scale values,
    // and other directions leave it off.
    DrawSlide_J700(box.left, box.top, box.right, box.bottom, track.left, track.top, track.right, track.bottom,
                   std::uint8_t(font), Float(object, "MinValue"), Float(object, "MaxValue"), Float(object, "ScaleTic"),
                   Float(object, "ScaleDiv"), Int(object, "Direction") == 2, Int(object, "Frame"), true,
                   Colour(object, "BgColor"), Colour(object, "ScaleColor"), Colour(object, "ButtonColor"));
}

void PaintMeter_J700(DGrObject& object, int cx, int cy, int r)
{
    const int angle = Int(object, "Angle");
    const int frame = Int(object, "Frame");
    const int indicator = Int(object, "Indicator");
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t font = 0;
    // The kit lays the dial out from the top left corner of the square around the circle: centre
    // 100,100 with radius 40 starts at 60,60. If that fails, the function returns before the font
    // is stored or anything is drawn.
    if (!LayoutMeter_J700(cx - r, cy - r, r, angle, frame, left, top, right, bottom, font, indicator != 1))
        return;
    StoreFont(object, font);
    MeterColours colours{Colour(object, "BgColor"), Colour(object, "ScaleColor"), Colour(object, "NeedleColor"), {}};
    // With the bar switched off, its three colours are set to the background colour and the
    // indicator goes out as 0, so both settings agree. With it on, the keys BarColor1 to BarColor3
    // are read.
    const bool bar = Flag(object, "ShowBar");
    for (std::size_t i = 0; i < 3; ++i)
        colours.bar[i] = bar ? Colour(object, ("BarColor" + std::to_string(i + 1)).c_str()) : colours.background;
    // The box is the object's rectangle: the adapter made it the rectangle the dial covers.
    const Box box = BoxOf(object);
    // The four edges returned by the layout call are not used here; only its font is. The division
    // goes before the tic, in contrast to the bar, VU meter and slide.
    DrawMeter_J700(cx, cy, box.left, box.top, box.right, box.bottom, r, angle, Float(object, "MinValue"),
                   Float(object, "MaxValue"), Float(object, "ScaleDiv"), Float(object, "ScaleTic"), frame, true, true,
                   font, colours, Float(object, "BarValue1"), Float(object, "BarValue2"), bar ? indicator : 0);
}

void PaintKeyBox_J700(const DGrObject& object)
{
    const Box box = BoxOf(object);
    // The bottom edge is left out; the kit gets the left, top and right edges and the number of
    // positions.
    DrawKeyBox_J700(box.left, box.top, box.right, Int(object, "Positions"), Colour(object, "BgColor"));
}

void PaintTouchKey_J700(const DGrObject& object)
{
    const auto* key = dynamic_cast<const DGrTouchKey*>(&object);
    if (!key)
        return;
    std::array<KitText, 5> texts;
    std::array<RasterString, 5> views{RasterString(""), "", "", "", ""};
    // Unlike in the multiple choice, every entry is set, so an empty text reaches the kit as an
    // empty string and not as null.
    std::array<const RasterString*, 5> shown{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each of the five texts is limited to 40, less than for the other text kinds.
        texts[i] = PaintedText(&key->GetTextField(int(i)), 40);
        views[i] = texts[i].View();
        shown[i] = &views[i];
    }
    const KitFont font = FontOf(object);
    const Box box = BoxOf(object);
    // The placement fields count 1 to 10.
    const int placement = int(FieldValue(key->GetTextPositionField())) - 1;
    // Subtracting 1 makes both placements count from 0: a stored 1 becomes 0 and 10 becomes 9.
    const int symbolPlacement = int(FieldValue(key->GetSymbolPositionField())) - 1;
    DrawTouchKey_J700(box.left, box.top, box.right, box.bottom, Colour(object, "BgColor"),
                      int(FieldValue(key->GetButtonTypeField())), key->GetSymbolField().GetText(),
                      symbolPlacement, shown, Colour(object, "TextColor"),
                      font.code, placement, Alignment(object), font.value, int(key->GetMaxTextLength()));
    // An invisible key is outlined so that it can be seen and picked in the editor.
    if (FieldValue(key->GetButtonTypeField()) == DGrTouchKey::kFaceInvisible) {
        // The outline is drawn after the key so that the key's own drawing cannot cover it, one
        // pixel wide and in colour 0.
        const ScopedLineWidth width(1);
        DrawRasterRect(std::int16_t(box.left), std::int16_t(box.top), std::int16_t(box.right),
                       std::int16_t(box.bottom), 0);
    }
}

void PaintSysMonitor_J700(const DGrObject& object, std::uint8_t font, int rightMargin)
{
    // The font code comes from the caller and the object's font field is not consulted. Only the
    // top left corner is passed, with a right margin in place of a right edge.
    DrawSystemMonitor(object.GetX(), object.GetY(), font, Colour(object, "BgColor"), Colour(object, "TextColor"),
                      rightMargin);
}

void PaintTcpIpPrompt_J700(const DGrObject& object, bool touchKeys)
{
    // A fixed sample command stands in the prompt. Rows go before columns, the reverse of the J300
    // prompt call, and only the font code is used, without the packed style.
    DrawTcpIpPrompt_J700(object.GetX(), object.GetY(), "ping 192.168.1.1", FontOf(object).code, Int(object, "Rows"),
                         Int(object, "Columns"), std::uint8_t(Int(object, "Frame")), Colour(object, "BgColor"),
                         Colour(object, "TextColor"), Flag(object, "EnableAccKeys"), touchKeys);
}

void PaintTrend_J700(DGrObject& object, const PlotRect& plot, int font, int timeRange, int timeDivision, int timeTick,
                     int side, const std::array<std::uint8_t, 6>& curveColours, bool touchKeys, bool sixCurves)
{
    // plot was laid out for this font, so it is stored before drawing. The time values arrive as
    // finished numbers; no time text is parsed here, as the J300 trend does.
    StoreFont(object, font);
    const Box box = BoxOf(object);
    const float yMin = Float(object, "YMinValue"), yMax = Float(object, "YMaxValue");
    const float yTick = Float(object, "YScaleTic"), yDivision = Float(object, "YScaleDiv");
    const auto frame = std::uint8_t(Int(object, "Frame"));
    const bool grid = Flag(object, "Grid");
    const std::uint8_t bg = Colour(object, "BgColor"), scale = Colour(object, "ScaleColor");
    const std::uint8_t gridColour = Colour(object, "GridColor");
    // The two kit functions take the same arguments except for the curve colours: the first gets
    // all six, the preview only the first two. A new setting has to be added to both calls.
    if (sixCurves)
        DrawTrend_J700(box.left, box.top, box.right, box.bottom, plot.left, plot.top, plot.right, plot.bottom, yMin,
                       yMax, yTick, yDivision, side, timeRange, timeDivision, timeTick, frame, grid,
                       std::uint8_t(font), bg, scale, gridColour, curveColours, touchKeys);
    else
        DrawTrendPreview(box.left, box.top, box.right, box.bottom, plot.left, plot.top, plot.right, plot.bottom, yMin,
                         yMax, yTick, yDivision, side, timeRange, timeDivision, timeTick, frame, grid,
                         std::uint8_t(font), bg, scale, gridColour, {curveColours[0], curveColours[1]}, touchKeys);
}

void PaintDiagram_J700(DGrObject& object, const PlotRect& plot, int font)
{
    StoreFont(object, font);
    const Box box = BoxOf(object);
    // The Y values go before the X values, and within each axis the division before the tic. The
    // J300 diagram has both orders reversed, so arguments must not be carried over by position.
    DrawDiagram_J700(box.left, box.top, box.right, box.bottom, plot.left, plot.top, plot.right, plot.bottom,
                     Float(object, "YMinValue"), Float(object, "YMaxValue"), Float(object, "YScaleDiv"),
                     Float(object, "YScaleTic"), Float(object, "XMinValue"), Float(object, "XMaxValue"),
                     Float(object, "XScaleDiv"), Float(object, "XScaleTic"), std::uint8_t(Int(object, "Frame")),
                     Colour(object, "BgColor"), Colour(object, "ScaleColor"), std::uint8_t(font), Flag(object, "Grid"),
                     Colour(object, "GridColor"));
}
