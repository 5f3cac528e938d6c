/*
 * Adapts the analog instruments (bar, VU meter, slide, circular meter and fill) to the terminal
 * families. Each adapter is bound to a constant variant that names its record table, defaults and
 * size costs, and the shared TOGrAnalog methods interpret those tables. Values that are not plain
 * fields pass through numbered slots: Compute fills them before a record is written and
 * StoreComputed turns them back into fields after one is read. The layout functions give the inner
 * area and font for a rectangle, and writing, fitting, size counting and J700 painting all rely on
 * them, so a layout change reaches all four.
 */
#include "adapters/graphics/TOGrAnalog.h"

#include "adapters/graphics/BasePainting.h"
#include "adapters/graphics/J300Painting.h"
#include "adapters/graphics/J700Painting.h"
#include "core/FieldChecks.h"

#include "adapters/graphics/GrRecord.h"
#include "core/DFFont.h"
#include "core/DFuncContainer.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/DGrValueObject.h"
#include "raster/canvas/InstrumentLayout.h"
#include "raster/canvas/RasterGeometry.h"
#include "raster/canvas/RasterText.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

using S = GrSource;
using F = GrForm;

// ---- font codes

constexpr const char* kJ700Fonts[] = {"5x5", "6x8", "8x8", "8x16", "16x8", "16x16", "32x32"};
// A font's code is its position in its family's table, so entries must not be moved or inserted.
// The extra "12x16" makes "16x16" code 6 here, while it is 5 in the J700 table and 4 in the ZAV90
// one.
constexpr const char* kJ300Fonts[] = {"5x5", "6x8", "8x8", "8x16", "16x8", "12x16", "16x16", "32x32"};
constexpr const char* kZAV90Fonts[] = {"5x5", "8x8", "8x16", "16x8", "16x16", "32x32"};
// Lies outside the tables' positions, so it cannot collide with a fixed font; GetGrFontCode and
// GrFontNameOfCode test for it before they look at a table.
constexpr int kScalableCode = 127;
constexpr std::string_view kScalableName = "Resizable";

// J700 leaves the switch instead of returning in it, so its table also serves as the result for
// any value without a case.
std::span<const char* const> FontTable(GrFamily family)
{
    switch (family) {
    case GrFamily::ZAV90: return kZAV90Fonts;
    case GrFamily::J300: return kJ300Fonts;
    case GrFamily::J700: break;
    }
    return kJ700Fonts;
}

// ---- records

// Direction and Indicator of the bar: the value less 1 for 2 to 4, else 0; back code + 1 for 1 to 3.
constexpr GrCodePair kLessOnePairs[] = {{2, 1}, {3, 2}, {4, 3}};
constexpr GrCodeMap kLessOne{kLessOnePairs, 0, 1};
// The second choice ("Right" of the slide, "Logaritm" of the VU meter) goes as 1, anything else 0.
constexpr GrCodePair kSecondPairs[] = {{2, 1}};
constexpr GrCodeMap kSecondIsOne{kSecondPairs, 0, 1};

constexpr GrRecordField Corner(S source)
{
    return {source};
}
// A field whose value comes from the array that Compute fills, at this index, instead of from a
// key of the object.
constexpr GrRecordField Slot(int slot, F form = F::Signed)
{
    return {S::Computed, form, nullptr, false, nullptr, std::uint8_t(slot)};
}
// The code map is kept by address, so it has to be a constant with static storage such as
// kLessOne.
constexpr GrRecordField Number(const char* key, F form = F::Signed, const GrCodeMap* codes = nullptr)
{
    return {S::Field, form, key, false, codes};
}
constexpr GrRecordField Real(const char* key)
{
    return {S::Field, F::Double, key};
}

constexpr GrRecordField kIO = {S::Field, F::Text, "IO"};
// Shares the key "IO" with kIO: the address goes as text and its type follows as a number of its
// own.
constexpr GrRecordField kIOType = {S::IOType, F::Signed, "IO"};
// Has to be the slot that TOGrAnalog::Compute and StoreComputed use as kFontSlot.
constexpr GrRecordField kFont = Slot(7);
constexpr GrRecordField kObjectId = Number("ObjectId", F::Unsigned);
// These two runs are common to most of the records below. Changing one changes the transfer order
// of all the tables that use it, in both directions.
#define HMI_CORNERS Corner(S::X), Corner(S::Y), Corner(S::Right), Corner(S::Bottom)
#define HMI_VALUES Real("MinValue"), Real("MaxValue"), Real("ScaleDiv"), Real("ScaleTic"), Real("Offset"), Real("Gain")

// The tables list fields in transfer order. In the ZAV90 records slots 0 to 3 are the inner area
// that TOGrAnaLaidOut::Compute lays out; the J records carry a font code in that place instead.
constexpr GrRecordField kRecordBarZAV90[] = {
    HMI_CORNERS, Slot(0), Slot(1), Slot(2), Slot(3), kIO, kIOType, HMI_VALUES,
    Number("Indicator", F::Signed, &kLessOne), Number("Scale"), Number("Box"), Number("Direction", F::Signed, &kLessOne),
    {S::Dashed}, Number("Frame")};
// Has the three colours and the object number but no dash pattern, which the ZAV90 and J300 bars
// do carry.
constexpr GrRecordField kRecordBarJ700[] = {
    HMI_CORNERS, kFont, kIO, kIOType, HMI_VALUES,
    Number("Indicator", F::Signed, &kLessOne), Number("Scale"), Number("Box"), Number("Direction", F::Signed, &kLessOne),
    Number("Frame"), Number("BgColor", F::Unsigned), Number("ScaleColor", F::Unsigned),
    Number("FillColor", F::Unsigned), kObjectId};
constexpr GrRecordField kRecordBarJ300[] = {
    HMI_CORNERS, kFont, kIO, kIOType, HMI_VALUES,
    Number("Indicator", F::Signed, &kLessOne), Number("Scale"), Number("Box"), Number("Direction", F::Signed, &kLessOne),
    {S::Dashed}, Number("Frame"), kObjectId};

constexpr GrRecordField kRecordVuZAV90[] = {HMI_CORNERS, Slot(0), Slot(1), Slot(2), Slot(3), kIO, kIOType, HMI_VALUES,
                                      Number("ValueForm", F::Signed, &kSecondIsOne), Number("Frame")};
constexpr GrRecordField kRecordVuJ700[] = {HMI_CORNERS, kFont, kIO, kIOType, HMI_VALUES, Number("Frame"),
                                     Number("BgColor", F::Unsigned), Number("ScaleColor", F::Unsigned),
                                     Number("NeedleColor", F::Unsigned), kObjectId};
constexpr GrRecordField kRecordVuJ300[] = {HMI_CORNERS, kFont, kIO, kIOType, HMI_VALUES, Number("Frame"), kObjectId};

// The meter's slots: 0 and 1 the dial's centre (or its square's corner), 2 to 5 the base family's
// covered rectangle or the J families' zone colours and indicator, 6 the radius.
constexpr GrRecordField kRecordMeterZAV90[] = {Slot(0), Slot(1), Slot(2), Slot(3), Slot(4), Slot(5), kIO, kIOType,
                                         HMI_VALUES, Number("Angle"), Slot(6, F::Unsigned), Number("Frame")};
constexpr GrRecordField kRecordMeterJ700[] = {Slot(0), Slot(1), kFont, kIO, kIOType, HMI_VALUES, Number("Angle"),
                                        Slot(6, F::Unsigned), Number("Frame"), Number("BgColor", F::Unsigned),
                                        Number("ScaleColor", F::Unsigned), Number("NeedleColor", F::Unsigned),
                                        kObjectId};
// The J700 meter's record with the zones put in before the object number: three zone colours, the
// two values that divide them and the indicator. The colours and the indicator are slots, not
// plain fields, because what is sent depends on ShowBar.
constexpr GrRecordField kRecordMeterZones[] = {Slot(0), Slot(1), kFont, kIO, kIOType, HMI_VALUES, Number("Angle"),
                                         Slot(6, F::Unsigned), Number("Frame"), Number("BgColor", F::Unsigned),
                                         Number("ScaleColor", F::Unsigned), Number("NeedleColor", F::Unsigned),
                                         Slot(2, F::Unsigned), Slot(3, F::Unsigned), Slot(4, F::Unsigned),
                                         Real("BarValue1"), Real("BarValue2"), Slot(5, F::Unsigned), kObjectId};
constexpr GrRecordField kRecordMeterJ300[] = {Slot(0), Slot(1), kFont, kIO, kIOType, HMI_VALUES, Number("Angle"),
                                        Slot(6, F::Unsigned), Number("Frame"), kObjectId};

constexpr GrRecordField kRecordSlideZAV90[] = {HMI_CORNERS, Slot(0), Slot(1), Slot(2), Slot(3), kIO, kIOType, HMI_VALUES,
                                         Number("Direction", F::Signed, &kSecondIsOne), Number("Man"), Number("Frame")};
constexpr GrRecordField kRecordSlideJ700[] = {HMI_CORNERS, kFont, kIO, kIOType, HMI_VALUES,
                                        Number("Direction", F::Signed, &kSecondIsOne), Number("Man"), Number("Frame"),
                                        Number("BgColor", F::Unsigned), Number("ScaleColor", F::Unsigned),
                                        Number("ButtonColor", F::Unsigned), Number("SecurityLevel", F::Unsigned),
                                        kObjectId};
// Drops the colours of the J700 slide but keeps its security level.
constexpr GrRecordField kRecordSlideJ300[] = {HMI_CORNERS, kFont, kIO, kIOType, HMI_VALUES,
                                        Number("Direction", F::Signed, &kSecondIsOne), Number("Man"), Number("Frame"),
                                        Number("SecurityLevel", F::Unsigned), kObjectId};

// A fill is a point with an address: it sends no right or bottom corner, font or scale values.
constexpr GrRecordField kRecordFill[] = {Corner(S::X), Corner(S::Y), kIO, kIOType};

#undef HMI_CORNERS
#undef HMI_VALUES

// ---- defaults after the kinds' base ones

constexpr GrDefault kBarJ700Defaults[] = {{"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                          {"FillColor", kDefaultFillColor}, {"Frame", 1}};
// Direction 3 maps to code 2, a bar that runs to the right, so InitNewObject makes such a bar 120
// by 35 instead of 45 by 100.
constexpr GrDefault kBarJ300Defaults[] = {{"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                          {"FillColor", kDefaultFillColor}, {"Direction", 3}, {"Frame", 0}};
// Shared by the VU meters of both J families and by the J700 meters without defaults of their own.
constexpr GrDefault kDialJ700Defaults[] = {{"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                           {"NeedleColor", kDefaultNeedleColor}, {"Frame", 1}};
constexpr GrDefault kMeterTarvik41Defaults[] = {{"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                                {"NeedleColor", kDefaultNeedleColor}, {"Frame", 1}, {"BarColor1", 0},
                                                {"BarColor2", 7}, {"BarColor3", 0}};
constexpr GrDefault kMeterJ300Defaults[] = {{"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                            {"NeedleColor", kDefaultNeedleColor}, {"Frame", 0}};
constexpr GrDefault kSlideJ700Defaults[] = {{"Frame", 1}, {"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                            {"ButtonColor", kDefaultButtonColor}, {"SecurityLevel", 0}};
// Direction 2 lays the slide horizontally; see IsHorizontalSlide.
constexpr GrDefault kSlideJ300Defaults[] = {{"Frame", 1}, {"BgColor", kDefaultBgColor}, {"ScaleColor", kDefaultFgColor},
                                            {"ButtonColor", kDefaultButtonColor}, {"SecurityLevel", 0},
                                            {"Direction", 2}};

// ---- counted sizes

using C = AnalogCost;
// A cost is charged when the field's text differs from that of a newly made object. Thus a changed
// MinValue and Gain add 10 together, and untouched fields add nothing.
#define HMI_VALUE_COSTS {"IO", C::IOReference}, {"MinValue", C::Bytes, 5}, {"MaxValue", C::Bytes, 5}, \
    {"Offset", C::Bytes, 5}, {"Gain", C::Bytes, 5}, {"ScaleDiv", C::Bytes, 5}, {"ScaleTic", C::Bytes, 5}
constexpr AnalogCost kBarCosts[] = {HMI_VALUE_COSTS, {"Direction", C::Bytes, 2}, {"Scale", C::Bytes, 2},
                                    {"Box", C::Bytes, 2}, {"Indicator", C::Bytes, 2}, {"Pattern", C::Bytes, 2},
                                    {"Frame", C::Bytes, 2}, {"BgColor", C::Colour}, {"ScaleColor", C::Colour},
                                    {"FillColor", C::Colour}};
constexpr AnalogCost kVuCosts[] = {HMI_VALUE_COSTS, {"Frame", C::Bytes, 2}, {"ValueForm", C::Bytes, 2},
                                   {"BgColor", C::Colour}, {"ScaleColor", C::Colour}, {"NeedleColor", C::Colour}};
constexpr AnalogCost kMeterCosts[] = {HMI_VALUE_COSTS, {"Frame", C::Bytes, 2}, {"Angle", C::Bytes, 3},
                                      {"BgColor", C::Colour}, {"ScaleColor", C::Colour}, {"NeedleColor", C::Colour},
                                      {"BarColor1", C::Colour}, {"BarColor2", C::Colour}, {"BarColor3", C::Colour},
                                      {"BarValue1", C::Bytes, 5}, {"BarValue2", C::Bytes, 5}, {"Indicator", C::Bytes, 2}};
// The 3 for SecurityLevel counts only on a terminal that has a security level.
constexpr AnalogCost kSlideCosts[] = {HMI_VALUE_COSTS, {"Frame", C::Bytes, 2}, {"Man", C::Bytes, 2},
                                      {"Direction", C::Bytes, 2}, {"BgColor", C::Colour}, {"ScaleColor", C::Colour},
                                      {"ButtonColor", C::Colour}, {"SecurityLevel", C::SecurityLevel, 3}};
#undef HMI_VALUE_COSTS

// ---- the variants

using G = GrFamily;
using CC = CornerCosts;
// The number after the defaults is the fixed memory size. When it is not 0, GetMemorySize returns
// it as it stands; with 0 the size is counted from the cost table that follows it. As with the
// banner's variants, adapters are bound to these constants.
constexpr AnalogVariant kBar{G::ZAV90, kRecordBarZAV90, {}, 43, {}, false, true};
constexpr AnalogVariant kBarJ700{G::J700, kRecordBarJ700, kBarJ700Defaults, 0, kBarCosts, true, false};
constexpr AnalogVariant kBarJ300{G::J300, kRecordBarJ300, kBarJ300Defaults, 0, kBarCosts, true, true};
constexpr AnalogVariant kVu{G::ZAV90, kRecordVuZAV90, {}, 39, {}};
constexpr AnalogVariant kVuJ700{G::J700, kRecordVuJ700, kDialJ700Defaults, 0, kVuCosts, true, false, false, false, true};
constexpr AnalogVariant kVuJ300{G::J300, kRecordVuJ300, kDialJ700Defaults, 0, kVuCosts, true, false, false, false, true};
constexpr AnalogVariant kMeter{G::ZAV90, kRecordMeterZAV90, {}, 39, {}};
constexpr AnalogVariant kMeterJ700{G::J700, kRecordMeterJ700, kDialJ700Defaults, 0, kMeterCosts, true, false, false, false,
                                   true, CC::Dial};
constexpr AnalogVariant kMeterJ700_600{G::J700, kRecordMeterZones, kDialJ700Defaults, 0, kMeterCosts, true, false, true,
                                       false, true, CC::Dial};
// Uses the same record and costs as kMeterJ700_600; what differs is the defaults, which also give
// the three zones their colours.
constexpr AnalogVariant kMeterTarvik41{G::J700, kRecordMeterZones, kMeterTarvik41Defaults, 0, kMeterCosts, true, false,
                                       true, false, true, CC::Dial};
constexpr AnalogVariant kMeterJ300{G::J300, kRecordMeterJ300, kMeterJ300Defaults, 0, kMeterCosts, true, false, false,
                                   false, true, CC::Dial};
constexpr AnalogVariant kSlide{G::ZAV90, kRecordSlideZAV90, {}, 40, {}};
constexpr AnalogVariant kSlide110{G::ZAV90, kRecordSlideZAV90, {}, 40, {}, false, false, false, true};
constexpr AnalogVariant kSlideJ700{G::J700, kRecordSlideJ700, kSlideJ700Defaults, 0, kSlideCosts, true, false, false, true};
constexpr AnalogVariant kSlideJ300{G::J300, kRecordSlideJ300, kSlideJ300Defaults, 0, kSlideCosts, true, false, false, true};
constexpr AnalogVariant kFillVariant{G::J700, kRecordFill, {}, 0, {}, false, false, false, false, true};

const AdapterCreatorRow kAnalogAdapters[] = {
    {"TOGrAnaBar", &CreateVariantAdapter<TOGrAnaBar, kBar>},
    {"TOGrAnaBar_J700", &CreateVariantAdapter<TOGrAnaBar, kBarJ700>},
    {"TOGrAnaBar_J300", &CreateVariantAdapter<TOGrAnaBar, kBarJ300>},
    {"TOGrAnaVU", &CreateVariantAdapter<TOGrAnaVU, kVu>},
    {"TOGrAnaVU_J700", &CreateVariantAdapter<TOGrAnaVU, kVuJ700>},
    {"TOGrAnaVU_J300", &CreateVariantAdapter<TOGrAnaVU, kVuJ300>},
    {"TOGrAnaSMeter", &CreateVariantAdapter<TOGrAnaSMeter, kMeter>},
    {"TOGrAnaSMeter_J700", &CreateVariantAdapter<TOGrAnaSMeter, kMeterJ700>},
    {"TOGrAnaSMeter_J700_600", &CreateVariantAdapter<TOGrAnaSMeter, kMeterJ700_600>},
    {"TOGrAnaSMeter_TARVIK41_420", &CreateVariantAdapter<TOGrAnaSMeter, kMeterTarvik41>},
    {"TOGrAnaSMeter_J300", &CreateVariantAdapter<TOGrAnaSMeter, kMeterJ300>},
    {"TOGrAnaSlide", &CreateVariantAdapter<TOGrAnaSlide, kSlide>},
    {"TOGrAnaSlide_110", &CreateVariantAdapter<TOGrAnaSlide, kSlide110>},
    {"TOGrAnaSlide_J700", &CreateVariantAdapter<TOGrAnaSlide, kSlideJ700>},
    {"TOGrAnaSlide_J300", &CreateVariantAdapter<TOGrAnaSlide, kSlideJ300>},
    {"TOGrAnaFill", &CreateVariantAdapter<TOGrAnaFill, kFillVariant>},
};

// ---- helpers

bool IsColourKey(std::string_view key)
{
    return key == "BgColor" || key == "ScaleColor" || key == "NeedleColor" || key == "FillColor" ||
           key == "ButtonColor" || key.starts_with("BarColor");
}

// The BarColor keys are colour keys as well, so a caller that tells the two groups apart has to
// ask for the zones first.
bool IsZoneKey(std::string_view key)
{
    return key == "ShowBar" || key.starts_with("BarColor") || key.starts_with("BarValue") || key == "Indicator";
}

// Null for an object without a font of free size, such as one that is not a DGrDynFontFreeSize;
// callers must test it.
DFFont* FontOf(GrValueFields& object)
{
    auto* graphic = dynamic_cast<DGrDynFontFreeSize*>(&object.GetObject());
    return graphic ? &graphic->GetFontField() : nullptr;
}

// The cast only reuses the lookup above; the font comes back const and nothing is changed.
const DFFont* FontOf(const GrValueFields& object)
{
    return FontOf(const_cast<GrValueFields&>(object));
}

InstrumentArea AreaOf(const GrRect& rect)
{
    return InstrumentAreaOf(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
}

// Drops any fraction, as a conversion to int does.
int Int(const GrValueFields& object, const char* key)
{
    return int(object.GetNumber(key));
}

float Float(const GrValueFields& object, const char* key)
{
    return float(object.GetNumber(key));
}

// Direction code 0 up, 1 down, 2 right, 3 left; indicator code 0 none.
int BarDirectionCode(const GrValueFields& bar)
{
    return kLessOne.ToCode(Int(bar, "Direction"));
}

int BarIndicatorCode(const GrValueFields& bar)
{
    return kLessOne.ToCode(Int(bar, "Indicator"));
}

bool IsHorizontalSlide(const GrValueFields& slide)
{
    // The slide has two directions, so the bar's four-way code does not apply to it.
    return Int(slide, "Direction") == 2;
}

// Fitting loops end at the display's edges at the latest; this bounds them whatever the input.
constexpr int kMostPasses = 4096;

} // namespace

// ---- font codes

int GetGrFontCode(GrFamily family, const DFFixedFont& font)
{
    // Checked before the table, since a resizable font goes by its own code whatever size it has
    // at the moment.
    if (const auto* scalable = dynamic_cast<const DFFont*>(&font); scalable && scalable->IsResizable())
        return kScalableCode;
    const std::span<const char* const> table = FontTable(family);
    for (std::size_t code = 0; code < table.size(); ++code)
        if (font.GetSizeText() == table[code])
            return int(code);
    // A size the family lacks goes as code 1, which is "6x8" in the J families and "8x8" in the
    // ZAV90 one.
    return 1;
}

// An unknown code gives an empty name, and SetGrFontFromCode then leaves the font alone. For
// example, code 7 is "32x32" for J300 but has no name for J700, whose last code is 6.
std::string GrFontNameOfCode(GrFamily family, int code)
{
    if (code == kScalableCode)
        return std::string(kScalableName);
    const std::span<const char* const> table = FontTable(family);
    return code >= 0 && code < int(table.size()) ? table[std::size_t(code)] : std::string();
}

void SetGrFontFromCode(GrFamily family, int code, DFFixedFont& font)
{
    const std::string name = GrFontNameOfCode(family, code);
    if (!name.empty())
        font.SetSize(name);
}

InstrumentArea CornersOf(const GrValueFields& object)
{
    return AreaOf(object.GetObject().GetRect());
}

// The base call must come first because it clears all slots. The font found here is dropped, as
// the base call has already stored it by way of LayoutFont.
void TOGrAnaLaidOut::Compute(const GrValueFields& object, Computed& values) const
{
    TOGrAnalog::Compute(object, values);
    int font = 0;
    const InstrumentArea area = LayoutArea(object, object.GetObject().GetRect(), font);
    values[0] = area.left;
    values[1] = area.top;
    values[2] = area.right;
    values[3] = area.bottom;
}

// Runs the layout for its font alone; -1 means that the layout chose none and the object's own
// font counts.
int TOGrAnaLaidOut::LayoutFont(const GrValueFields& object) const
{
    int font = -1;
    LayoutArea(object, object.GetObject().GetRect(), font);
    return font;
}

// ---- shared

int TOGrAnalog::DisplayWidth() const
{
    const TDisplay* display = GetTerminal().GetDisplay();
    // 0 stands for a terminal without a display; the fitting code then has no room to grow into.
    return display ? display->GetPixelWidth() : 0;
}

int TOGrAnalog::DisplayHeight() const
{
    const TDisplay* display = GetTerminal().GetDisplay();
    return display ? display->GetPixelHeight() : 0;
}

// Clears the slots, so a slot that an adapter does not set goes out as 0. In the J families the
// font slot takes the layout's font if there is one, else the object's own, else code 1.
void TOGrAnalog::Compute(const GrValueFields& object, Computed& values) const
{
    values.fill(0);
    if (!IsJSeries())
        return;
    const int font = LayoutFont(object);
    const DFFont* own = FontOf(object);
    values[kFontSlot] = font >= 0 ? font : own ? GetGrFontCode(Family(), *own) : 1;
}

// A font code that was not in the record leaves the font as it was; the ZAV90 family has no font
// in its records and skips this.
void TOGrAnalog::StoreComputed(GrValueFields& object, const Computed& values) const
{
    if (DFFont* font = FontOf(object); font && IsJSeries() && values[kFontSlot] != kNotRead)
        SetGrFontFromCode(Family(), int(values[kFontSlot]), *font);
}

int TOGrAnalog::WriteObject(TransferMessage& message, DBase& object)
{
    auto* fields = dynamic_cast<GrValueFields*>(&object);
    if (!fields)
        return 1;  // nothing of the kind to write; 0 would have the block retry it forever
    Computed values{};
    Compute(*fields, values);
    return WriteGrRecord(message, GetTerminal(), fields->GetObject(), m_variant.record, nullptr, values);
}

// The order matters: defaults first so that the record can overwrite them, then the fields, and
// last the slots, whose conversion reads fields such as Angle and Frame that have just been
// stored. The result is 1 however many fields were read.
int TOGrAnalog::ReadObject(TransferMessage& message, DBase& object)
{
    auto* fields = dynamic_cast<GrValueFields*>(&object);
    if (!fields)
        return 1;
    if (m_variant.readsDefaults)
        SetDefaults(*fields);
    Computed values;
    // In the J families a slot that is missing from the record stays recognisable as not read, so
    // StoreComputed can keep or choose a value for it. In the ZAV90 family a missing slot counts
    // as 0.
    values.fill(IsJSeries() ? kNotRead : 0);
    int read = 0;
    ReadGrRecord(message, GetTerminal(), fields->GetObject(), m_variant.record, {IsJSeries(), false, -1}, read,
                 values);
    StoreComputed(*fields, values);
    return 1;
}

// An object that is not a GrValueFields counts as 0 unless the variant has a fixed size.
std::uint32_t TOGrAnalog::GetMemorySize(const DBase& object)
{
    const auto* fields = dynamic_cast<const GrValueFields*>(&object);
    if (m_variant.fixedSize || !fields)
        return m_variant.fixedSize;
    return CountSize(*fields);
}

// Measures how far the object differs from one that CreateNew has just made, so the counts follow
// that object's initial state and not SetDefaults.
std::uint32_t TOGrAnalog::CountSize(const GrValueFields& object) const
{
    const Terminal& terminal = GetTerminal();
    const std::unique_ptr<DBase> made = object.GetObject().CreateNew();
    const auto* reference = dynamic_cast<const GrValueFields*>(made.get());
    if (!reference)
        return 0;
    const std::uint32_t kind = object.GetKind().type;
    const std::uint32_t coordinate = std::uint32_t(terminal.GetPositionSize()) + 1;
    std::uint32_t size = 1;
    const GrRect own = object.GetObject().GetRect();
    const GrRect other = reference->GetObject().GetRect();
    const bool dial = m_variant.cornerCosts == CornerCosts::Dial;
    // Each differing edge costs one coordinate. With a position size of 2, a bar moved sideways
    // changes left and right and so costs 2 * 3 = 6. For a dial the fourth comparison is the
    // width, so a dial moved downwards pays for its top alone.
    for (const bool differs : {own.Left() != other.Left(), own.Top() != other.Top(), own.Right() != other.Right(),
                               dial ? own.Width() != other.Width() : own.Bottom() != other.Bottom()})
        size += differs ? coordinate : 0;
    // The fonts as the layout chooses them, as if both objects had been painted.
    const auto laidOut = [&](const GrValueFields& fields) {
        const int layout = LayoutFont(fields);
        const DFFont* font = FontOf(fields);
        return layout >= 0 ? GrFontNameOfCode(Family(), layout) : font ? font->GetSizeText() : std::string();
    };
    if (laidOut(object) != laidOut(*reference))
        size += 2;
    for (const AnalogCost& cost : m_variant.costs) {
        const DDataField* field = object.FindField(cost.key);
        const DDataField* otherField = reference->FindField(cost.key);
        if (!field || !otherField || field->GetText() == otherField->GetText())
            continue;
        const std::string_view key = cost.key;
        // A field may differ and still be free: colours, zones and the pattern count only where
        // this adapter offers them.
        if ((IsColourKey(key) || IsZoneKey(key) || key == "Pattern") && !IsFieldOffered(kind, *field))
            continue;
        switch (cost.unit) {
        case AnalogCost::IOReference: size += std::uint32_t(terminal.GetIOReferenceSize()) + 1; break;
        case AnalogCost::Colour: size += std::uint32_t(terminal.GetColorSize()) + 1; break;
        case AnalogCost::Bytes: size += cost.bytes; break;
        case AnalogCost::SecurityLevel: size += terminal.GetTFSecurityLevel() ? cost.bytes : 0; break;
        }
    }
    const DFuncContainer* functions = object.GetObject().GetFuncContainer();
    if (terminal.HasAdapterKind(AdapterKind::DigitalProperty) && functions && functions->GetCount())
        size += 3;
    return size + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2()) + 1;
}

// The meter's zone keys are answered first because BarColor1 to BarColor3 would also pass as
// colour keys. The indicator counts as a zone on the meter alone; on a bar it goes on to the
// general rules.
bool TOGrAnalog::IsFieldOffered(std::uint32_t kind, const DDataField& field) const
{
    const std::string_view key = field.GetKeyView();
    if (kind == kTypeGrAnaSMeter && IsZoneKey(key))
        return m_variant.zones;
    if (IsColourKey(key))
        return m_variant.colours && GetTerminal().HasColors();
    if (key == "Pattern")
        return m_variant.pattern;
    return TGrValueRules::IsFieldOffered(kind, field);
}

int TOGrAnalog::ValidateField(std::uint32_t kind, const DDataField& candidate) const
{
    const std::string_view key = candidate.GetKeyView();
    // Zone colours are checked even where the variant has no colours; the other colour keys then
    // give kValidNoMessage.
    if (IsColourKey(key))
        return m_variant.colours || key.starts_with("BarColor")
                   ? GetTerminal().ValidateColor(int(FieldValue(candidate)))
                   : kValidNoMessage;
    if (key == "Pattern")
        return m_variant.pattern ? kValid : kValidNoMessage;
    return TGrValueRules::ValidateField(kind, candidate);
}

// The kind's general defaults go in first, so the variant's table has the last word on a field
// that both set.
void TOGrAnalog::SetDefaults(GrValueFields& object) const
{
    TGrValueRules::SetDefaults(object);
    ApplyGrDefaults(object.GetObject(), GetTerminal(), m_variant.defaults);
}

// ---- bar

void TOGrAnaBar::SetDefaults(GrValueFields& object) const
{
    TOGrAnalog::SetDefaults(object);
    if (!IsJSeries())
        return;
    DGrObject& bar = object.GetObject();
    // ReadObject may call this before it reads a record, so a J-series bar then starts with all
    // its corners at 0 and not at its previous place.
    bar.SetX(0);
    bar.SetY(0);
    bar.SetRight(0);
    bar.SetBottom(0);
}

void TOGrAnaBar::InitNewObject(DGrObject& object)
{
    const auto* bar = dynamic_cast<const GrValueFields*>(&object);
    // Codes 2 and 3, Direction 3 and 4, are the horizontal ones; an object without value fields is
    // sized as upright.
    const bool across = bar && BarDirectionCode(*bar) >= 2;
    object.SetWidth(across ? 120 : 45);
    object.SetHeight(across ? 35 : 100);
}

InstrumentArea TOGrAnaBar::GetBarArea(const GrValueFields& object, const GrRect& rect, int& font) const
{
    const InstrumentArea corners = AreaOf(rect);
    const bool scale = object.GetNumber("Scale") != 0;
    const int frame = Int(object, "Frame");
    // Set before the families part, as the ZAV90 layout reports no font; the J layout receives the
    // variable to fill it in.
    font = -1;
    if (!IsJSeries())
        return LayoutBarAreaZAV90(corners, scale, frame, Float(object, "MinValue"), Float(object, "MaxValue"),
                                  Float(object, "ScaleDiv"), BarDirectionCode(object), BarIndicatorCode(object));
    return LayoutBarAreaJ(corners, scale, frame, Float(object, "MinValue"), Float(object, "MaxValue"),
                          Float(object, "ScaleDiv"), BarDirectionCode(object), BarIndicatorCode(object), font);
}

InstrumentArea TOGrAnaBar::LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const
{
    return GetBarArea(object, rect, font);
}

// Makes room for the bar's inner area and, when there is an indicator, for the one pixel that
// GetBoundingRect adds at either end of the bar's axis. The ZAV90 family adjusts those ends only
// and does not enlarge the rectangle.
GrRect TOGrAnaBar::FitRect(const GrValueFields& object, const GrRect& requested) const
{
    GrRect rect = requested;
    const int width = DisplayWidth();
    const int height = DisplayHeight();
    const bool indicator = BarIndicatorCode(object) != 0;
    const bool across = BarDirectionCode(object) >= 2;
    if (!IsJSeries()) {
        if (!indicator)
            return rect;
        // References into rect along the bar's axis, so that one piece of code serves both
        // directions and assigning to them moves the rectangle's edge.
        std::int32_t& low = across ? rect.TopLeft().x : rect.TopLeft().y;
        std::int32_t& high = across ? rect.BottomRight().x : rect.BottomRight().y;
        const int extent = across ? width : height;
        low = std::max(low, 1);
        // With an extent of 240 and a high edge of 239 no pixel is left after it, so the edge
        // moves to 238 and the indicator can use 239.
        if (extent - high - 1 < 1)
            high = extent - 2;
        return rect;
    }
    // Makes one correction per pass and then lays the bar out again, because a new size can change
    // the inner area and the font. The limit of ten passes ends the loop even if the corrections
    // do not settle.
    for (int pass = 0; pass < 10; ++pass) {
        int font = 0;
        const InstrumentArea area = GetBarArea(object, rect, font);
        if (area.right <= area.left) {
            // Widens by just enough to give the area one pixel if the margins stay the same: left
            // 20 and right 15 add 6, which brings right to 21.
            rect.BottomRight().x += area.left - area.right + 1;
            continue;
        }
        if (area.bottom <= area.top) {
            rect.BottomRight().y += area.top - area.bottom + 1;
            continue;
        }
        if (!indicator)
            break;
        std::int32_t& low = across ? rect.TopLeft().x : rect.TopLeft().y;
        std::int32_t& high = across ? rect.BottomRight().x : rect.BottomRight().y;
        const int extent = across ? width : height;
        // Moving an edge inwards shortens the bar, so the next pass checks its area again; the
        // loop ends here once both ends have their pixel.
        if (low < 1)
            low = 1;
        else if (extent - high - 1 >= 1)
            break;
        else
            high = extent - 2;
    }
    return rect;
}

// The rectangle that is really covered, with the indicator's pixel at both ends of the axis.
// Without an indicator it is the bar's own.
GrRect TOGrAnaBar::GetBoundingRect(const GrValueFields& object) const
{
    GrRect rect = object.GetObject().GetRect();
    if (BarIndicatorCode(object) == 0)
        return rect;
    if (BarDirectionCode(object) >= 2) {
        rect.TopLeft().x -= 1;
        rect.BottomRight().x += 1;
    } else {
        rect.TopLeft().y -= 1;
        rect.BottomRight().y += 1;
    }
    return rect;
}

// ---- VU meter

void TOGrAnaVU::InitNewObject(DGrObject& object)
{
    object.SetWidth(93);
    object.SetHeight(49);
}

// The window that holds the scale. In the J families ScaleDiv takes part and a font is chosen; the
// ZAV90 layout uses neither, and font stays -1.
InstrumentArea TOGrAnaVU::GetScaleArea(const GrValueFields& object, const GrRect& rect, int& font) const
{
    font = -1;
    if (!IsJSeries())
        return LayoutVUScaleAreaZAV90(AreaOf(rect), Int(object, "Frame"), Float(object, "MinValue"),
                                      Float(object, "MaxValue"));
    return LayoutVUScaleAreaJ(AreaOf(rect), Int(object, "Frame"), Float(object, "MinValue"), Float(object, "MaxValue"),
                              Float(object, "ScaleDiv"), font);
}

InstrumentArea TOGrAnaVU::LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const
{
    return GetScaleArea(object, rect, font);
}

GrRect TOGrAnaVU::FitRect(const GrValueFields& object, const GrRect& requested) const
{
    GrRect rect = requested;
    const bool framed = object.GetNumber("Frame") != 0;
    // Room for the largest value's text and two more characters at 6 pixels each, plus the frame.
    // "100" gives 5 * 6 = 30; with a frame that becomes 40 in the J families and 34 in the ZAV90
    // one.
    const int least = (int(FormatG(object.GetNumber("MaxValue")).size()) + 2) * 6 + (framed ? (IsJSeries() ? 10 : 4) : 0);
    if (rect.Width() < least)
        rect.SetWidth(least);
    const int width = DisplayWidth();
    const int height = DisplayHeight();
    // 236 degrees, where the scale's arc ends.
    constexpr int kArcEnd = 708;
    // Grows the rectangle one pixel at a time and lays it out again, since the radius depends on
    // the area. It stops when the scale fits or the display leaves no room in the needed
    // direction.
    for (int pass = 0; pass < kMostPasses; ++pass) {
        int font = 0;
        const InstrumentArea area = GetScaleArea(object, rect, font);
        const int radius = VURadius(area);
        const int sine = IsJSeries() ? ScaledSin(std::int16_t(radius + 2), kArcEnd) : MonoScaledSin(radius + 2, kArcEnd);
        // The row that the area's bottom has to pass for the arc to fit, derived from the dial's
        // radius and the sine at the arc's end with a margin of 2.
        const int limit = area.top + radius + sine + 2;
        bool changed = false;
        if (!IsJSeries() && area.right <= area.left) {
            // Grows to the right first and to the left only once the right edge has reached the
            // display's last column; the height below does the same with bottom and top.
            if (rect.Right() < width - 1) {
                rect.BottomRight().x += 1;
                changed = true;
            } else if (rect.Left() > 0) {
                rect.TopLeft().x -= 1;
                changed = true;
            }
        }
        if (area.bottom <= limit || (!IsJSeries() && area.bottom <= area.top)) {
            if (rect.Bottom() < height - 1) {
                rect.BottomRight().y += 1;
                continue;
            }
            if (rect.Top() > 0) {
                rect.TopLeft().y -= 1;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return rect;
}

// ---- slide

void TOGrAnaSlide::InitNewObject(DGrObject& object)
{
    const auto* slide = dynamic_cast<const GrValueFields*>(&object);
    const bool across = slide && IsHorizontalSlide(*slide);
    object.SetWidth(across ? 120 : 40);
    object.SetHeight(across ? 35 : 100);
}

InstrumentArea TOGrAnaSlide::GetSlideArea(const GrValueFields& object, const GrRect& rect, int& font) const
{
    // The J layout replaces this with the font it chooses. The variant's slideCountsDivision
    // matters to the ZAV90 layout alone.
    font = -1;
    if (!IsJSeries())
        return LayoutSlideAreaZAV90(AreaOf(rect), Float(object, "MinValue"), Float(object, "MaxValue"),
                                    IsHorizontalSlide(object), Float(object, "ScaleDiv"), Int(object, "Frame"),
                                    Variant().slideCountsDivision);
    return LayoutSlideAreaJ(AreaOf(rect), Float(object, "MinValue"), Float(object, "MaxValue"),
                            IsHorizontalSlide(object), Float(object, "ScaleDiv"), Int(object, "Frame"), font);
}

InstrumentArea TOGrAnaSlide::LayoutArea(const GrValueFields& object, const GrRect& rect, int& font) const
{
    return GetSlideArea(object, rect, font);
}

// Only ever enlarges the slide. The ZAV90 family works out a least size directly; the J families
// try sizes until the layout leaves enough room.
GrRect TOGrAnaSlide::FitRect(const GrValueFields& object, const GrRect& requested) const
{
    GrRect rect = requested;
    const bool framed = object.GetNumber("Frame") != 0;
    const bool divided = object.GetNumber("ScaleDiv") != 0;
    int width = rect.Width();
    int height = rect.Height();
    if (!IsJSeries()) {
        if (IsHorizontalSlide(object)) {
            width = std::max(width, 24);
            // A horizontal slide with divisions and a frame needs 11 + 10 = 21 rows, a bare one 5.
            height = std::max(height, (divided ? 11 : 5) + (framed ? 10 : 0));
        } else {
            // The labels stand beside a vertical slide, so they set its width: with divisions, a
            // frame and a maximum of 100 it is (3 + 1) * 6 + 6 = 30. Without divisions there are
            // no labels to make room for.
            const int labels = divided ? int(FormatG(object.GetNumber("MaxValue")).size()) : 0;
            width = std::max(width, (labels + 1) * 6 + (framed ? 6 : 0));
            height = std::max(height, 24);
        }
    } else {
        for (int pass = 0; pass < kMostPasses; ++pass) {
            int font = 0;
            // Laid out at a fixed origin because just the size is sought. The inner area's right
            // and bottom must each lie at least 7 beyond its left and top. Left 30 and right 20
            // add 17, which gives right 37 if the margins hold; the next pass checks that.
            const InstrumentArea area = GetSlideArea(object, {1, 1, width, height}, font);
            if (area.right - 6 <= area.left)
                width += area.left - area.right + 7;
            else if (area.bottom - 6 <= area.top)
                height += area.top - area.bottom + 7;
            else
                break;
        }
    }
    rect.SetWidth(std::max(rect.Width(), width));
    rect.SetHeight(std::max(rect.Height(), height));
    return rect;
}

// ---- circular meter

void TOGrAnaSMeter::InitNewObject(DGrObject& object)
{
    object.SetWidth(64);
    object.SetHeight(64);
}

// The models that give the dial by its square's corner are those with scalable fonts.
bool TOGrAnaSMeter::UsesCorner() const
{
    return IsJSeries() && GetTerminal().HasScalableFonts();
}

// Turns a centre and radius into the rectangle that the dial covers, together with the font its
// layout picks. It is the one place where the three ways of measuring a dial part. On false,
// covered has not been set and must not be used.
bool TOGrAnaSMeter::RectFromCenter(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius,
                                   GrRect& covered, int& font) const
{
    const int angle = Int(meter, "Angle");
    const int frame = Int(meter, "Frame");
    InstrumentArea box;
    font = -1;
    if (!IsJSeries()) {
        box = MeterBoundsZAV90(centre.x, centre.y, radius, angle, frame);
    } else if (!UsesCorner()) {
        // Models with a J record but no scalable fonts are measured from the centre; the branch
        // below starts from the corner of the dial's square instead.
        box = MeterBoundsJ700(centre.x, centre.y, radius, angle, frame, font);
    } else if (!MeterLayoutJ(centre.x - radius, centre.y - radius, radius, angle, Int(meter, "Indicator") != 1,
                             DisplayWidth(), DisplayHeight(), box, font)) {
        return false;
    }
    covered = {box.left, box.top, box.right, box.bottom};
    return true;
}

// The reverse of RectFromCenter. It estimates the radius from the rectangle, measures the dial at
// a trial centre and then shifts that centre so that the covered top left corner meets the
// rectangle's. The radius is not corrected, so the covered size may differ from the rectangle's.
bool TOGrAnaSMeter::GetCenterAndRadius(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                                       std::int32_t& radius) const
{
    const bool framed = meter.GetNumber("Frame") != 0;
    const int inset = framed && !UsesCorner() ? 4 : 0;
    const int height = rect.Bottom() - rect.Top();
    // A dial under 180 degrees takes its radius from the height, a larger one from the width. At a
    // height of 60 with a frame the ZAV90 family gets 60 - 3 - 8 = 49, the J models without corner
    // 60 - 8 - 6 = 46 and those with corner 50.
    if (meter.GetNumber("Angle") < 180) {
        if (!IsJSeries())
            radius = height - 3 - 2 * inset;
        else if (UsesCorner())
            radius = height - 10;
        else
            radius = framed ? height - 2 * inset - 6 : height - 3;
    } else {
        radius = (rect.Right() - 2 * inset - rect.Left()) / 2;
    }
    // A trial position: with edges 10 and 72 on both axes, a large angle and no inset, the radius
    // is 31 and the centre 41, 41.
    centre = {(rect.Left() + rect.Right()) / 2, rect.Top() + radius + inset};
    GrRect covered;
    int font = 0;
    if (!RectFromCenter(meter, centre, radius, covered, font))
        return false;
    centre.x += rect.Left() - covered.Left();
    centre.y += rect.Top() - covered.Top();
    return true;
}

void TOGrAnaSMeter::GetScaleCircle(const GrValueFields& meter, const GrRect& rect, GrPoint& centre,
                                   std::int32_t& radius) const
{
    // Uses the general rule when the layout finds no dial for the rectangle.
    if (!GetCenterAndRadius(meter, rect, centre, radius))
        TGrValueRules::GetScaleCircle(meter, rect, centre, radius);
}

// Keeps the meter's present rectangle when the layout fails, so the caller gets a usable one
// either way.
GrRect TOGrAnaSMeter::FitToArc(const GrValueFields& meter, const GrPoint& centre, std::int32_t radius) const
{
    GrRect covered;
    int font = 0;
    return RectFromCenter(meter, centre, radius, covered, font) ? covered : meter.GetObject().GetRect();
}

// Needs both steps, because the font comes from the measurement at the final centre and not from
// the trial one. -1 makes Compute fall back to the meter's own font.
int TOGrAnaSMeter::LayoutFont(const GrValueFields& object) const
{
    GrPoint centre;
    std::int32_t radius = 0;
    GrRect covered;
    int font = -1;
    if (!GetCenterAndRadius(object, object.GetObject().GetRect(), centre, radius) ||
        !RectFromCenter(object, centre, radius, covered, font))
        return -1;
    return font;
}

void TOGrAnaSMeter::Compute(const GrValueFields& object, Computed& values) const
{
    TOGrAnalog::Compute(object, values);
    GrPoint centre;
    std::int32_t radius = 0;
    // The radius has been worked out by the time the layout can fail, so slot 6 still carries it
    // while the centre goes as 0.
    if (!GetCenterAndRadius(object, object.GetObject().GetRect(), centre, radius))
        centre = {0, 0};
    values[6] = radius;
    if (!IsJSeries()) {
        values[0] = centre.x;
        values[1] = centre.y;
        // The base family's screen is 240 x 128: a dial beyond it goes without bounds.
        const InstrumentArea box = MeterBoundsZAV90(centre.x, centre.y, radius, Int(object, "Angle"), Int(object, "Frame"));
        const bool inside = centre.x >= 0 && centre.x <= 239 && centre.y >= 0 && centre.y <= 127 && box.left >= 0 &&
                            box.right <= 239 && box.top >= 0 && box.bottom <= 127;
        // The bounds go together or not at all; otherwise slots 2 to 5 keep the zeros from the
        // base call.
        if (inside) {
            values[2] = box.left;
            values[3] = box.top;
            values[4] = box.right;
            values[5] = box.bottom;
        }
        return;
    }
    // Corner models send the top left of the dial's square: centre 50 and radius 30 give 20.
    // StoreComputed adds the radius back.
    values[0] = UsesCorner() ? centre.x - radius : centre.x;
    values[1] = UsesCorner() ? centre.y - radius : centre.y;
    // The zones go in the background colour and without indicator while they are hidden.
    const bool shown = object.GetNumber("ShowBar") != 0;
    const int background = Int(object, "BgColor");
    values[2] = shown ? Int(object, "BarColor1") : background;
    values[3] = shown ? Int(object, "BarColor2") : background;
    values[4] = shown ? Int(object, "BarColor3") : background;
    values[5] = shown ? Int(object, "Indicator") : 0;
}

// Rebuilds the meter's rectangle from centre and radius. The zones are stored first because
// RectFromCenter reads the indicator on corner models; Angle and Frame are in place already, since
// ReadObject stores the plain fields before calling this.
void TOGrAnaSMeter::StoreComputed(GrValueFields& object, const Computed& values) const
{
    TOGrAnalog::StoreComputed(object, values);
    const auto read = [&](int slot, std::int64_t otherwise) {
        return values[std::size_t(slot)] == kNotRead ? otherwise : values[std::size_t(slot)];
    };
    // A record without these values gives a radius of 30 about 0, 0; on corner models the 0, 0 is
    // the corner, so the centre becomes 30, 30.
    const auto radius = std::int32_t(read(6, 30));
    GrPoint centre{std::int32_t(read(0, 0)), std::int32_t(read(1, 0))};
    if (UsesCorner())
        centre.Offset({radius, radius});
    if (IsJSeries() && Variant().zones) {
        const char* const keys[] = {"BarColor1", "BarColor2", "BarColor3", "Indicator"};
        for (int slot = 2; slot <= 5; ++slot)
            if (values[std::size_t(slot)] != kNotRead)
                object.SetNumber(keys[slot - 2], double(values[std::size_t(slot)]));
        const double background = object.GetNumber("BgColor");
        // The record has no field for ShowBar, so it is deduced: Compute sends hidden zones in the
        // background colour with indicator 0, and anything else means that they were visible.
        const bool shown = object.GetNumber("Indicator") != 0 || object.GetNumber("BarColor1") != background ||
                           object.GetNumber("BarColor2") != background || object.GetNumber("BarColor3") != background;
        object.SetNumber("ShowBar", shown ? 1 : 0);
    }
    GrRect covered;
    int font = 0;
    // Position and size stay as they were when the layout cannot place the dial.
    if (!RectFromCenter(object, centre, radius, covered, font))
        return;
    DGrObject& graphic = object.GetObject();
    graphic.SetX(covered.Left());
    graphic.SetY(covered.Top());
    graphic.SetWidth(covered.Width());
    graphic.SetHeight(covered.Height());
}

// Turns a requested rectangle into one that a dial can fill: size it, move it onto the display,
// convert it to a centre and radius, then adjust the radius. The result is the area the dial
// covers, so it may differ from the request; if the layout fails, the present rectangle is
// returned.
GrRect TOGrAnaSMeter::FitRect(const GrValueFields& object, const GrRect& requested) const
{
    GrRect rect = requested;
    const GrRect current = object.GetObject().GetRect();
    // An unchanged width means that the height alone may have been altered, so the width follows
    // it. In the J families 64 by 64 pulled to a height of 96 becomes 96 wide; the product is
    // formed in 64 bits so that it cannot overflow before the division.
    if (rect.Width() == current.Width() && current.Height() > 0) {
        if (IsJSeries())
            rect.SetWidth(int(std::int64_t(rect.Width()) * rect.Height() / current.Height()));
        else
            rect.SetWidth(rect.Width() * (rect.Height() / current.Height()));
    }
    // An odd width gives the dial a middle column: 64 becomes 65.
    if (rect.Width() % 2 == 0)
        rect.SetWidth(rect.Width() + 1);
    const float min = Float(object, "MinValue");
    const float max = Float(object, "MaxValue");
    const float division = Float(object, "ScaleDiv");
    const int labels = IsJSeries() ? GetScaleLabelWidth(min, max, division) : ScaleLabelChars(min, max, division);
    constexpr int kCellWidth = 5;  // font 0 of every family
    // Both halves of the dial need room for the labels. A label measure of 3 with a frame gives
    // ((3 + 1) * 5 + 4) * 2 = 48, and visible zones in the J families bring that to 72.
    int least = ((labels + 1) * kCellWidth + (object.GetNumber("Frame") != 0 ? 4 : 0)) * 2;
    if (IsJSeries() && object.GetNumber("ShowBar") != 0)
        least += 24;
    if (rect.Width() < least || rect.Height() < least) {
        rect.SetWidth(least);
        rect.SetHeight(least);
    }
    const int width = DisplayWidth();
    const int height = DisplayHeight();
    // Right and bottom are pulled in before left and top are checked, so a rectangle larger than
    // the display ends up starting at 0 and overhangs on the far side.
    if (rect.Right() >= width)
        rect.Offset(width - 1 - rect.Right(), 0);
    if (rect.Bottom() >= height)
        rect.Offset(0, height - 1 - rect.Bottom());
    if (rect.Left() < 0)
        rect.Offset(GrClamp(-std::int64_t(rect.Left())), 0);
    if (rect.Top() < 0)
        rect.Offset(0, GrClamp(-std::int64_t(rect.Top())));
    GrPoint centre;
    std::int32_t radius = 0;
    if (!GetCenterAndRadius(object, rect, centre, radius))
        return current;
    GrRect covered;
    bool shrinking = false;
    // Grows the radius until the dial reaches the least size or shrinks it until the dial fits the
    // display. Fitting the display wins: after the first shrinking step the flag accepts the next
    // radius that fits, even below the least size, so the loop cannot swing between the two.
    for (int pass = 0; pass < kMostPasses && radius > 0; ++pass) {
        int font = 0;
        if (!RectFromCenter(object, centre, radius, covered, font))
            return current;
        if (covered.Width() > width || covered.Height() > height) {
            --radius;
            shrinking = true;
        } else if (shrinking || (covered.Width() >= least && covered.Height() >= least)) {
            break;
        } else {
            ++radius;
        }
    }
    return covered;
}

// ---- analog fill

std::uint32_t TOGrAnaFill::GetMemorySize(const DBase&)
{
    // Counted without comparing fields, so it is the same for all fills on a terminal. A position
    // size of 2, an address size of 4 and digital dynamics give 1 + 4 + 4 + 2 = 11 before the two
    // overheads.
    const Terminal& terminal = GetTerminal();
    const bool dynamics = terminal.HasAdapterKind(AdapterKind::DigitalProperty);
    return 1 + 2 * std::uint32_t(terminal.GetPositionSize()) + std::uint32_t(terminal.GetIOReferenceSize()) +
           (dynamics ? 2 : 0) + std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2());
}

void TOGrAnaFill::Paint(DGrObject& object)
{
    // The fill has one variant, so unlike the other instruments it needs no choice by family.
    PaintFillPoint_J700(object);
}

// ---- painting

namespace {

// The J700 kit's drawing of an instrument in the inner area its layout gives, with the layout's font.
template <class Adapter>
auto InLayoutArea(InstrumentArea (Adapter::*area)(const GrValueFields&, const GrRect&, int&) const,
                  void (*paint)(DGrObject&, const InstrumentArea&, int))
{
    // Both pointers are captured by value, so the returned function stays usable after this call.
    // PaintInFamily calls it for the J700 family alone, whose layouts choose the font that is
    // passed on.
    return [area, paint](const Adapter& adapter, DGrObject& object, const GrValueFields& fields) {
        int font = 1;
        const InstrumentArea inner = (adapter.*area)(fields, object.GetRect(), font);
        paint(object, inner, font);
    };
}

} // namespace

// Chooses the drawing kit by the adapter's family; an object without value fields is not drawn.
// The J300 and base kits get the adapter and can ask it for the layout themselves, while the J700
// kit is handed finished values.
template <class Adapter, class PaintJ700>
void TOGrAnalog::PaintInFamily(const Adapter& adapter, DGrObject& object, const PaintJ700& paintJ700,
                               void (*paintJ300)(const Adapter&, DGrObject&),
                               void (*paintBase)(const Adapter&, DGrObject&))
{
    const auto* fields = dynamic_cast<const GrValueFields*>(&object);
    if (!fields)
        return;
    switch (adapter.Family()) {
    case GrFamily::J700: paintJ700(adapter, object, *fields); break;
    case GrFamily::J300: paintJ300(adapter, object); break;
    case GrFamily::ZAV90: paintBase(adapter, object); break;
    }
}

void TOGrAnaBar::Paint(DGrObject& object)
{
    PaintInFamily(*this, object, InLayoutArea(&TOGrAnaBar::GetBarArea, &PaintBar_J700), &PaintJ300Bar, &PaintBaseBar);
}

void TOGrAnaVU::Paint(DGrObject& object)
{
    // Brings PaintVU_J700, with its fourth argument fixed to true, into the three-argument form
    // that InLayoutArea expects.
    const auto paintVU = [](DGrObject& vu, const InstrumentArea& window, int font) {
        PaintVU_J700(vu, window, font, true);
    };
    PaintInFamily(*this, object, InLayoutArea(&TOGrAnaVU::GetScaleArea, +paintVU), &PaintJ300VU, &PaintBaseVU);
}

void TOGrAnaSlide::Paint(DGrObject& object)
{
    PaintInFamily(*this, object, InLayoutArea(&TOGrAnaSlide::GetSlideArea, &PaintSlide_J700), &PaintJ300Slide,
                  &PaintBaseSlide);
}

void TOGrAnaSMeter::Paint(DGrObject& object)
{
    // The J700 meter is drawn from its centre and radius, not from an inner area, so InLayoutArea
    // does not suit it. Nothing is drawn when the layout finds no dial for the rectangle.
    const auto paintJ700 = [](const TOGrAnaSMeter& adapter, DGrObject& meter, const GrValueFields& fields) {
        GrPoint centre;
        std::int32_t radius = 0;
        if (adapter.GetCenterAndRadius(fields, meter.GetRect(), centre, radius))
            PaintMeter_J700(meter, centre.x, centre.y, radius);
    };
    PaintInFamily(*this, object, paintJ700, &PaintJ300Meter, &PaintBaseMeter);
}

void InstallAnalogAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kAnalogAdapters);
}
