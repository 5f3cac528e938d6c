#include "adapters/core/TObject.h"
#include "adapters/graphics/GrRecord.h"
#include "core/DBase.h"
#include "core/ObjectTypeIds.h"
#include "core/Validation.h"
#include "model/DGrDynFontFreeSize.h"
#include "model/DGrValueKinds.h"
#include "model/TGrValueRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/project/GraphicAdapterTestSupport.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One model of each family the analog kinds and the numeric table know.
constexpr const char* kZAV90 = "ZAV90_110";       // the oldest graphic family
constexpr const char* kJ700 = "ZAVJ700_100";     // colour J-series
constexpr const char* kJ300 = "ZAVJ300_100";     // monochrome J-series
constexpr const char* kT70 = "TARVIK70_410";     // colour, scalable fonts, meter zones, dial by its corner
constexpr const char* kT30 = "TARVIK30_410";     // monochrome, scalable fonts
constexpr const char* kJ700_200 = "ZAVJ700_200"; // the first colour model with numeric tables
constexpr const char* kT60 = "TARVIK60_410";     // monochrome numeric tables

enum class Kind { Bar, VU, Meter, Slide, Fill, Table };

std::unique_ptr<DGrObject> MakeEmpty(Kind kind)
{
    switch (kind) {
    case Kind::Bar: return std::make_unique<DGrAnaBar>();
    case Kind::VU: return std::make_unique<DGrAnaVU>();
    case Kind::Meter: return std::make_unique<DGrAnaSMeter>();
    case Kind::Slide: return std::make_unique<DGrAnaSlide>();
    case Kind::Fill: return std::make_unique<DGrAnaFill>();
    case Kind::Table: return std::make_unique<DGrNumericTable>();
    }
    return nullptr;
}

GrValueFields& Fields(DGrObject& object)
{
    return dynamic_cast<GrValueFields&>(object);
}

// The objects of the golden records: the same values on every model.
std::unique_ptr<DGrObject> MakeSample(Kind kind)
{
    std::unique_ptr<DGrObject> object = MakeEmpty(kind);
    GrValueFields& fields = Fields(*object);
    for (const auto& [key, value] :
         {std::pair{"MinValue", -10.0}, {"MaxValue", 100.0}, {"ScaleDiv", 20.0}, {"ScaleTic", 10.0}, {"Offset", 1.5},
          {"Gain", 2.0}, {"Indicator", 2.0}, {"Frame", 1.0}, {"Pattern", 2.0}, {"BgColor", 3.0}, {"ScaleColor", 5.0},
          {"FillColor", 9.0}, {"NeedleColor", 4.0}, {"ButtonColor", 6.0}, {"Angle", 240.0}, {"Man", 1.0},
          {"SecurityLevel", 2.0}, {"ShowBar", 1.0}, {"BarColor1", 10.0}, {"BarValue1", 20.0}, {"Columns", 3.0},
          {"TextColor", 2.0}, {"Positions", 4.0}, {"Adjust", 3.0}, {"Direction", 1.0}})
        if (fields.FindField(key))
            fields.SetNumber(key, value);
    object->GetObjectId().SetValue(7);
    if (kind == Kind::Table)
        object->SetRect({10, 20, 10, 20});
    else if (kind == Kind::Fill)
        object->SetRect({10, 20, 10, 20});
    else
        object->SetRect({10, 20, 89, 99});
    return object;
}

class GraphicAnalogAdapters : public CurrentModelTest
{
};

struct GoldenCase
{
    Kind kind;
    const char* model;
    const char* tag;
    const char* record;
    std::uint32_t size;
};

// Each kind's record on one model of each family: tag, payload, memory size; read back into a new
// object, it writes the same record again and has the same rectangle.
TEST_F(GraphicAnalogAdapters, GoldenRecordsReadBackEqual)
{
    const GoldenCase cases[] = {
        {Kind::Bar, kZAV90, "BG", "10\n20\n89\n99\n34\n28\n77\n91\n\n0\n-10\n100\n20\n10\n1.5\n2\n1\n1\n1\n0\n1\n1\n", 43},
        {Kind::Bar, kJ700, "BG", "10\n20\n89\n99\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n1\n1\n1\n0\n1\n3\n5\n9\n7\n", 39},
        // The J300 display is 64 pixels high: the indicator's end stays inside it.
        {Kind::Bar, kJ300, "BG", "10\n20\n89\n62\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n1\n1\n1\n0\n1\n1\n7\n", 41},
        {Kind::Bar, kT70, "BG", "10\n20\n89\n99\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n1\n1\n1\n0\n1\n3\n5\n9\n7\n", 41},
        {Kind::VU, kZAV90, "VU", "10\n20\n89\n99\n23\n33\n76\n82\n\n0\n-10\n100\n20\n10\n1.5\n2\n0\n1\n", 39},
        {Kind::VU, kJ700, "VU", "10\n20\n89\n99\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n1\n3\n5\n4\n7\n", 35},
        {Kind::VU, kJ300, "VU", "10\n0\n89\n63\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n1\n7\n", 30},
        {Kind::Meter, kZAV90, "SM", "50\n60\n10\n20\n90\n82\n\n0\n-10\n100\n20\n10\n1.5\n2\n240\n36\n1\n", 39},
        {Kind::Meter, kJ700, "SM", "50\n60\n1\n\n0\n-10\n100\n20\n10\n1.5\n2\n240\n40\n1\n3\n5\n4\n7\n", 40},
        {Kind::Meter, kJ300, "SM", "50\n39\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n240\n34\n1\n7\n", 38},
        // The dial by its square's corner, then the zones.
        {Kind::Meter, kT70, "SM",
         "7\n17\n1\n\n0\n-10\n100\n20\n10\n1.5\n2\n240\n43\n1\n3\n5\n4\n10\n15\n12\n20\n90\n2\n7\n", 51},
        {Kind::Slide, kZAV90, "SL", "10\n20\n89\n99\n33\n33\n83\n86\n\n0\n-10\n100\n20\n10\n1.5\n2\n0\n1\n1\n", 40},
        {Kind::Slide, kJ700, "SL", "10\n20\n89\n99\n1\n\n0\n-10\n100\n20\n10\n1.5\n2\n0\n1\n1\n3\n5\n6\n2\n7\n", 44},
        {Kind::Slide, kJ300, "SL", "10\n0\n89\n63\n0\n\n0\n-10\n100\n20\n10\n1.5\n2\n0\n1\n1\n2\n7\n", 37},
        {Kind::Fill, kJ700, "AF", "10\n20\n\n0\n", 12},
        {Kind::Fill, kT70, "AF", "10\n20\n\n0\n", 29},
        {Kind::Table, kJ700_200, "NT", "3\n2\n0\n10\n20\n\n0\n-10\n100\n1.5\n2\n4\n0\n1\n1\n0\n0\n1\n3\n2\n2\n1\n7\n", 55},
        // Scalable fonts add the right and bottom edges and the font effects.
        {Kind::Table, kT70, "NT",
         "3\n2\n0\n10\n20\n\n0\n-10\n100\n1.5\n2\n4\n0\n1\n1\n0\n0\n1\n3\n2\n2\n1\n128\n72\n0\n7\n", 61},
        // Without colours the record has no colour fields.
        {Kind::Table, kT60, "NT", "3\n2\n0\n10\n20\n\n0\n-10\n100\n1.5\n2\n4\n0\n1\n1\n0\n0\n1\n2\n1\n128\n72\n0\n7\n", 57},
    };
    for (const GoldenCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(model.GetModelName() + " " + c.tag);
        std::unique_ptr<DGrObject> object = MakeSample(c.kind);
        ObjectAdapter* adapter = model.GetObjectHandler(object->GetType());
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(GetRecordTagOfObject(model, *object), c.tag);
        const Written written = Write(*adapter, *object);
        EXPECT_EQ(written.data, c.record);
        EXPECT_EQ(adapter->GetMemorySize(*object), c.size);
        std::unique_ptr<DGrObject> read = MakeEmpty(c.kind);
        Read(*adapter, written.frame, *read);
        EXPECT_EQ(Write(*adapter, *read).data, written.data);
        EXPECT_EQ(read->GetRect(), object->GetRect());
    }
}

// A J-series object whose stored label font differs from the one its layout chooses is sent, and
// counted, with the layout's font, as if it had been painted; the stored font stays.
TEST_F(GraphicAnalogAdapters, JRecordsCarryTheLayoutsFontNotTheStoredOne)
{
    for (const char* name : {kJ700, kT70, kJ300}) {
        Terminal& model = Model(name);
        for (Kind kind : {Kind::Bar, Kind::VU, Kind::Meter, Kind::Slide}) {
            SCOPED_TRACE(model.GetModelName() + " " + std::to_string(int(kind)));
            std::unique_ptr<DGrObject> object = MakeSample(kind);
            ObjectAdapter* adapter = model.GetObjectHandler(object->GetType());
            ASSERT_NE(adapter, nullptr);
            auto& font = dynamic_cast<DGrDynFontFreeSize&>(*object).GetFontField();
            font.SetSize("5x5");
            const std::string asLaidOut = Write(*adapter, *object).data;
            const std::uint32_t size = adapter->GetMemorySize(*object);
            font.SetSize("32x32");
            EXPECT_EQ(Write(*adapter, *object).data, asLaidOut);
            EXPECT_EQ(adapter->GetMemorySize(*object), size);
            EXPECT_EQ(font.GetSizeText(), "32x32");
        }
    }
}

// The transfer codes back: unknown codes give the first choice; a J record's empty field keeps the
// value, the base family stores every field as read.
TEST_F(GraphicAnalogAdapters, ReadersMapCodesAndTreatEmptyFieldsByFamily)
{
    Terminal& j700 = Model(kJ700);
    DGrAnaBar bar;
    bar.SetNumber("MinValue", -5);
    // x, y, right, bottom, font, address, type, min (empty), max, division, tick, offset, gain,
    // indicator, scale, box, direction.
    Read(*j700.GetObjectHandler(kTypeGrAnaBar),
         FrameOf({"1", "2", "40", "90", "3", "", "0", "", "50", "10", "5", "0", "1", "7", "0", "1", "2"}), bar);
    EXPECT_EQ(bar.GetNumber("MinValue"), -5);
    EXPECT_EQ(bar.GetNumber("MaxValue"), 50);
    EXPECT_EQ(bar.GetNumber("Indicator"), 1);  // code 7: "None"
    EXPECT_EQ(bar.GetNumber("Direction"), 3);  // code 2: "Right"
    EXPECT_EQ(bar.GetFontField().GetSizeText(), "8x16");
    EXPECT_EQ(bar.GetRect(), GrRect(1, 2, 40, 90));

    // The slide's direction flag: only 1 is "Right".
    DGrAnaSlide slide;
    for (const auto& [flag, direction] : {std::pair{"1", 2.0}, {"0", 1.0}, {"2", 1.0}, {"7", 1.0}}) {
        Read(*j700.GetObjectHandler(kTypeGrAnaSlide),
             FrameOf({"1", "2", "40", "90", "1", "", "0", "0", "100", "20", "10", "0", "1", flag}), slide);
        EXPECT_EQ(slide.GetNumber("Direction"), direction) << flag;
    }

    // The base family stores an empty minimum as 0 and reads the VU meter's log flag.
    Terminal& zav90 = Model(kZAV90);
    DGrAnaVU vu;
    vu.SetNumber("MinValue", -5);
    Read(*zav90.GetObjectHandler(kTypeGrAnaVU),
         FrameOf({"1", "2", "92", "50", "0", "0", "0", "0", "", "0", "", "100", "20", "10", "0", "1", "1", "0"}), vu);
    EXPECT_EQ(vu.GetNumber("MinValue"), 0);
    EXPECT_EQ(vu.GetNumber("ValueForm"), 2);
    EXPECT_EQ(vu.GetNumber("Frame"), 0);

    // The table: direction 0 "Vertical", any other "Horizontal"; adjust 1 "Center", else "Right".
    Terminal& j700_200 = Model(kJ700_200);
    DGrNumericTable table;
    Read(*j700_200.GetObjectHandler(kTypeGrNumericTable),
         FrameOf({"4", "", "5", "10", "20", "", "0", "", "", "", "", "6", "", "", "0"}), table);
    EXPECT_EQ(table.GetNumber("Columns"), 4);
    EXPECT_EQ(table.GetNumber("Rows"), 2);  // empty: the default
    EXPECT_EQ(table.GetNumber("Direction"), 2);
    EXPECT_EQ(table.GetNumber("Positions"), 6);
    EXPECT_EQ(table.GetNumber("Adjust"), 1);
}

struct CheckCase
{
    Kind kind;
    const char* model;
    std::vector<std::pair<const char*, double>> values;
    int code;
    const char* field;  // the offending field's key; null for none
};

// Whole-object checks: their codes, their order and the field they name.
TEST_F(GraphicAnalogAdapters, ObjectChecksAndTheirOrder)
{
    const CheckCase cases[] = {
        {Kind::Bar, kJ700, {{"MinValue", 100}, {"MaxValue", 0}}, kErrMinNotBelowMax, "MinValue"},
        {Kind::Bar, kJ700, {{"MinValue", 50}, {"MaxValue", 50}}, kErrMinEqualsMax, "MinValue"},
        {Kind::Bar, kJ700, {{"ScaleDiv", 200}, {"ScaleTic", 10}}, kErrScaleDivision, "ScaleDiv"},
        {Kind::Bar, kJ700, {{"ScaleDiv", 20}, {"ScaleTic", 200}}, kErrScaleTicksAboveDivision, "ScaleTic"},
        {Kind::Bar, kJ700, {{"Gain", 0}, {"Indicator", 5}}, kErrNotValid, "Indicator"},
        {Kind::Bar, kJ700, {{"Gain", 0}}, kErrTooSmall, "Gain"},
        {Kind::Bar, kJ700, {{"FillColor", 16}}, kErrColor, "FillColor"},
        // Where the colours do not apply, they are not checked.
        {Kind::Bar, kZAV90, {{"FillColor", 16}}, kValid, nullptr},
        // 1001 for a logarithmic scale lets the later checks run.
        {Kind::VU, kJ700, {{"ValueForm", 2}, {"MinValue", 100}, {"MaxValue", 0}}, kErrMinNotBelowMax, "MinValue"},
        {Kind::VU, kJ700, {{"ValueForm", 2}}, kValid, nullptr},
        {Kind::VU, kJ700, {{"ValueForm", 3}}, kErrNotValid, "ValueForm"},
        {Kind::Slide, kJ700, {{"Direction", 3}}, kErrNotValid, "Direction"},
        {Kind::Slide, kT70, {{"SecurityLevel", 9}}, kErrSecurityLevel, "SecurityLevel"},
        // A model without a security-level descriptor does not check it.
        {Kind::Slide, kZAV90, {{"SecurityLevel", 9}}, kValid, nullptr},
        {Kind::Meter, kJ700, {{"Angle", 361}, {"NeedleColor", 16}}, kErrColor, "NeedleColor"},
        {Kind::Table, kJ700_200, {{"Gain", 0}}, kErrTooSmall, "Gain"},
        {Kind::Table, kJ700_200, {{"TextColor", 16}}, kErrColor, "TextColor"},
        {Kind::Table, kJ700_200, {{"MinValue", 10}, {"MaxValue", 10}}, kValid, nullptr},
    };
    for (const CheckCase& c : cases) {
        Terminal& model = Model(c.model);
        std::unique_ptr<DGrObject> object = MakeEmpty(c.kind);
        SCOPED_TRACE(model.GetModelName() + " " + std::to_string(object->GetType()));
        GrValueFields& fields = Fields(*object);
        for (const auto& [key, value] : c.values)
            fields.SetNumber(key, value);
        const TGrValueRules* rules = TGrValueRules::Of(object->GetType());
        ASSERT_NE(rules, nullptr);
        DDataField* bad = nullptr;
        EXPECT_EQ(rules->ValidateObject(fields, bad), c.code);
        EXPECT_EQ(bad ? std::string(bad->GetKeyName()) : std::string(), c.field ? c.field : "");
    }
    // Field checks of their own: the meter's opening, the table's positions (at most 20).
    Model(kJ700);
    DGrAnaSMeter meter;
    const TGrValueRules* rules = TGrValueRules::Of(kTypeGrAnaSMeter);
    for (const auto& [angle, code] : {std::pair{360.0, kValid}, {361.0, kErrTooLarge}, {0.0, kErrNotValid}}) {
        meter.SetNumber("Angle", angle);
        EXPECT_EQ(rules->ValidateField(kTypeGrAnaSMeter, *meter.FindField("Angle")), code) << angle;
    }
    Model(kJ700_200);
    DGrNumericTable table;
    const TGrValueRules* tableRules = TGrValueRules::Of(kTypeGrNumericTable);
    for (const auto& [key, value, code] :
         {std::tuple{"Positions", 0.0, kErrTooSmall}, {"Positions", 21.0, kErrTooLarge}, {"Adjust", 1.0, kValid},
          {"Adjust", 2.0, kValid}, {"Adjust", 3.0, kValid}, {"Columns", 0.0, kErrTooSmall}}) {
        table.SetNumber(key, value);
        EXPECT_EQ(tableRules->ValidateField(kTypeGrNumericTable, *table.FindField(key)), code) << key << value;
    }
}

// New objects and dragged rectangles: family defaults, least sizes and the fitted shapes.
TEST_F(GraphicAnalogAdapters, DefaultsAndFittedRectangles)
{
    Terminal& j300 = Model(kJ300);
    DGrAnaBar bar;
    EXPECT_EQ(bar.GetNumber("Direction"), 3);
    EXPECT_EQ(bar.GetNumber("Frame"), 0);
    DGrAnaSlide slide;
    EXPECT_EQ(slide.GetNumber("Direction"), 2);
    dynamic_cast<TGrKindAdapter&>(*j300.GetObjectHandler(kTypeGrAnaSlide)).InitNewObject(slide);
    EXPECT_EQ(slide.GetRect(), GrRect(slide.GetX(), slide.GetY(), slide.GetX() + 119, slide.GetY() + 34));

    // A J700 bar equal to a new one costs 1, the overheads and 1; each corner away from 0 adds 3.
    Terminal& j700 = Model(kJ700);
    DGrAnaBar plain;
    ObjectAdapter& bars = *j700.GetObjectHandler(kTypeGrAnaBar);
    EXPECT_EQ(plain.GetRect(), GrRect(0, 0, 0, 0));
    EXPECT_EQ(bars.GetMemorySize(plain), 6u);
    plain.SetX(5);
    EXPECT_EQ(bars.GetMemorySize(plain), 12u);  // x and right

    Model(kJ700_200);
    DGrNumericTable table;
    EXPECT_EQ(table.GetNumber("Columns"), 2);
    EXPECT_EQ(table.GetFontField().GetSizeText(), "6x8");

    Terminal& zav90 = Model(kZAV90);
    // The base family's slide is only ever enlarged to its least size.
    DGrAnaSlide up;
    up.SetNumber("Frame", 1);
    up.SetRect({10, 10, 19, 19});
    EXPECT_EQ(up.GetRect(), GrRect(10, 10, 39, 33));
    // The VU meter is at least as wide as its largest label allows: "100" and a frame.
    DGrAnaVU vu;
    vu.SetRect({0, 0, 9, 63});
    EXPECT_EQ(vu.GetWidth(), 34);
    // Dragging only the meter's bottom edge: the width follows the whole quotient, then is made odd.
    DGrAnaSMeter meter;
    meter.SetNumber("Angle", 90);
    meter.SetRect({10, 10, 73, 73});
    const std::int32_t width = meter.GetWidth();
    meter.SetRect({10, 10, 10 + width - 1, 10 + 2 * meter.GetHeight() - 1});
    EXPECT_GE(meter.GetWidth(), width);
    EXPECT_EQ(meter.GetWidth() % 2, 1);
    EXPECT_LE(meter.GetRight(), zav90.GetDisplay()->GetPixelWidth() - 1);
}

} // namespace
