/*
 * Checks how rectangles, ellipses, arcs, lines, fills, key boxes and the system monitor behave on
 * terminal models of several families. Golden records go from a sample object through the adapter
 * to text, then into an empty object and out again. The other tests cover short records, the order
 * of object checks, offered fields, defaults and the fitting of rectangles. Model() sets the
 * current terminal, on which defaults, limits and rule lookups depend, so objects are created
 * after it. Fields are mostly reached by key, which lets one table serve unlike classes.
 */
#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrKeyBox.h"
#include "core/DBase.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DGrArc.h"
#include "model/DGrDigFill.h"
#include "model/DGrEllipse.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrValueObject.h"
#include "model/TGrKeyBoxRules.h"
#include "model/TGrKindRules.h"
#include "model/TGrPrimitiveRules.h"
#include "model/TGrValueRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/SetupTestSupport.h"
#include "tests/project/GraphicAdapterTestSupport.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The five models the tables run over, and three more for their family variants.
constexpr const char* kZAV90 = "ZAV90_110";          // the oldest graphic family
constexpr const char* kJ700 = "ZAVJ700_100";        // colour J-series
constexpr const char* kJ300 = "ZAVJ300_100";        // monochrome J-series
constexpr const char* kT70 = "TARVIK70_410";        // colour, with dynamics
constexpr const char* kT30 = "TARVIK30_410";        // monochrome, with dynamics
constexpr const char* kJ900 = "TARVIK90_410";       // six keys in a box
constexpr const char* kJ910_400 = "TARVIK91_410";   // the monitor's wider strip
constexpr const char* kJ600 = "TARVIK60_410";       // monochrome key boxes

// Returns void because ASSERT_NE can be used just in void functions. A missing key ends this
// helper with a failure but not the test that called it.
void Set(DBase& object, const char* key, std::int64_t value)
{
    DDataField* field = GrFieldOfKey(object, key);
    ASSERT_NE(field, nullptr) << key;
    SetFieldValue(*field, value);
}

// Has a value to return, so a missing key is reported with EXPECT_NE and answered with -1 instead
// of ending the function.
std::int64_t Get(const DBase& object, const char* key)
{
    const DDataField* field = GrFieldOfKey(object, key);
    EXPECT_NE(field, nullptr) << key;
    return field ? FieldValue(*field) : -1;
}

// Selects the class to create in MakeSample and MakeEmpty, and in the object checks the rules that
// apply.
enum class Kind { Rectangle, Ellipse, Arc, Line, DigFill, KeyBox, SysMonitor };

// The objects of the golden records: the same values on every model.
std::unique_ptr<DGrObject> MakeSample(Kind kind)
{
    // The monitor leaves the switch at once, so it gets neither a size nor the object number 7;
    // its golden record is therefore made of empty fields.
    std::unique_ptr<DGrObject> object;
    switch (kind) {
    case Kind::Rectangle: object = std::make_unique<DGrRectangle>(); break;
    case Kind::Ellipse: object = std::make_unique<DGrEllipse>(); break;
    case Kind::Arc: object = std::make_unique<DGrArc>(); break;
    case Kind::Line: object = std::make_unique<DGrLine>(10, 20, 31, -16); break;  // (10, 20) to (40, 5)
    case Kind::DigFill: object = std::make_unique<DGrDigFill>(); break;
    case Kind::KeyBox: object = std::make_unique<DGrKeyBox>(); break;
    case Kind::SysMonitor: object = std::make_unique<DGrSysMonitor>(); return object;  // at its defaults
    }
    // The ellipse gets odd sides and the arc even ones, the parity these shapes keep. Their
    // records hold half sizes, vertical first: the ellipse of 9 by 5 gives 2 and 4, the arc of 22
    // by 10 gives 5 and 11.
    const std::pair<std::int32_t, std::int32_t> size = kind == Kind::Ellipse ? std::pair{9, 5}
                                                       : kind == Kind::Arc   ? std::pair{22, 10}
                                                                             : std::pair{30, 40};
    // The line has its position and signed extents from its constructor: 10 + 31 - 1 = 40 and 20 -
    // 16 + 1 = 5. Setting a size here would turn it into another line.
    if (kind != Kind::Line) {
        object->SetX(kind == Kind::KeyBox ? 5 : 10);
        object->SetY(kind == Kind::KeyBox ? 0 : 20);
        // From x 5, a width of 41 puts the key box's right edge at 45, the third field of its
        // record.
        object->SetWidth(kind == Kind::KeyBox ? 41 : size.first);
        object->SetHeight(size.second);
    }
    // One list for the different classes: a key that an object does not have gives null and is
    // skipped. Values are also set for fields the current model does not offer, which shows that
    // its record leaves them out.
    for (const auto& [key, value] : {std::pair{"LineWidth", 2}, {"Pattern", 2}, {"FgColor", 5}, {"Filled", 1},
                                     {"Frame", 1}, {"StartAngle", 0}, {"EndAngle", 90}, {"Man", 1}, {"OnColor", 3},
                                     {"OffColor", 5}, {"SecurityLevel", 2}, {"Positions", 2}, {"BgColor", 3}})
        if (DDataField* field = GrFieldOfKey(*object, key))
            SetFieldValue(*field, value);
    object->GetObjectId().SetValue(7);
    return object;
}

// The target for reading back and the start of the object checks: a new object with the current
// model's defaults. The final null is reached just for a value outside the enumeration.
std::unique_ptr<DGrObject> MakeEmpty(Kind kind)
{
    switch (kind) {
    case Kind::Rectangle: return std::make_unique<DGrRectangle>();
    case Kind::Ellipse: return std::make_unique<DGrEllipse>();
    case Kind::Arc: return std::make_unique<DGrArc>();
    case Kind::Line: return std::make_unique<DGrLine>();
    case Kind::DigFill: return std::make_unique<DGrDigFill>();
    case Kind::KeyBox: return std::make_unique<DGrKeyBox>();
    case Kind::SysMonitor: return std::make_unique<DGrSysMonitor>();
    }
    return nullptr;
}

class GraphicShapeAdapters : public CurrentModelTest
{
};

// The limits apply to the magnitude, so both signs behave alike, and zero passes although it is
// below the smallest allowed magnitude. The pairs 3.4e38 and 3.5e38, and 1e-37 and 9e-38, lie on
// either side of the limits.
TEST(GraphicAdapterChecks, FloatRangeLimits)
{
    for (const auto& [value, code] : {std::pair{0.0, kValid}, {3.4e38, kValid}, {-3.4e38, kValid}, {3.5e38, kErrAbsTooLarge},
                                      {-3.5e38, kErrAbsTooLarge}, {1e-37, kValid}, {9e-38, kErrAbsTooSmall},
                                      {-9e-38, kErrAbsTooSmall}})
        EXPECT_EQ(CheckFloatRange(value), code) << value;
}

// One kind on one model: the two-letter record tag, the payload with a newline after each field,
// and the memory size of the sample.
struct GoldenCase
{
    Kind kind;
    const char* model;
    const char* tag;
    const char* record;
    std::uint32_t size;
};

// Each kind's record on the five models (and the key box's J600 family): tag, payload, memory
// size; read back into a new object, it writes the same record again.
TEST_F(GraphicShapeAdapters, GoldenRecordsReadBackEqual)
{
    // The same sample costs 2 bytes more on the models with dynamics for the four drawn shapes,
    // such as 17 and 19 for the rectangle, while the fill takes 20 on both colour models. The
    // arc's position is its centre 20, 24 on the oldest family and the corner less one, 9, 19, on
    // the others.
    const GoldenCase cases[] = {
        {Kind::Rectangle, kZAV90, "FS", "10\n20\n39\n59\n1\n2\n", 7},
        {Kind::Rectangle, kJ700, "SQ", "10\n20\n39\n59\n2\n5\n1\n1\n7\n", 17},
        {Kind::Rectangle, kJ300, "SQ", "10\n20\n39\n59\n1\n2\n1\n7\n", 16},
        {Kind::Rectangle, kT70, "SQ", "10\n20\n39\n59\n2\n5\n1\n1\n7\n", 19},
        {Kind::Rectangle, kT30, "SQ", "10\n20\n39\n59\n1\n2\n1\n7\n", 18},
        {Kind::Ellipse, kZAV90, "FC", "10\n20\n2\n4\n1\n2\n", 7},
        {Kind::Ellipse, kJ700, "CI", "10\n20\n2\n4\n2\n5\n1\n7\n", 16},
        {Kind::Ellipse, kJ300, "CI", "10\n20\n2\n4\n1\n2\n1\n7\n", 16},
        {Kind::Ellipse, kT70, "CI", "10\n20\n2\n4\n2\n5\n1\n7\n", 18},
        {Kind::Ellipse, kT30, "CI", "10\n20\n2\n4\n1\n2\n1\n7\n", 18},
        {Kind::Arc, kZAV90, "AR", "20\n24\n5\n11\n0\n90\n1\n2\n", 11},
        {Kind::Arc, kJ700, "AR", "9\n19\n5\n11\n0\n90\n2\n5\n7\n", 19},
        {Kind::Arc, kJ300, "AR", "9\n19\n5\n11\n0\n90\n1\n2\n7\n", 19},
        {Kind::Arc, kT70, "AR", "9\n19\n5\n11\n0\n90\n2\n5\n7\n", 21},
        {Kind::Arc, kT30, "AR", "9\n19\n5\n11\n0\n90\n1\n2\n7\n", 21},
        {Kind::Line, kZAV90, "LI", "10\n20\n40\n5\n1\n2\n", 7},
        {Kind::Line, kJ700, "LI", "10\n20\n40\n5\n2\n5\n7\n", 15},
        {Kind::Line, kJ300, "LI", "10\n20\n40\n5\n1\n2\n7\n", 15},
        {Kind::Line, kT70, "LI", "10\n20\n40\n5\n2\n5\n7\n", 17},
        {Kind::Line, kT30, "LI", "10\n20\n40\n5\n1\n2\n7\n", 17},
        {Kind::DigFill, kZAV90, "FI", "10\n20\n\n0\n1\n1\n", 9},
        {Kind::DigFill, kJ700, "FI", "10\n20\n\n0\n1\n3\n5\n2\n7\n", 20},
        {Kind::DigFill, kJ300, "FI", "10\n20\n\n0\n1\n1\n2\n7\n", 18},
        {Kind::DigFill, kT70, "FI", "10\n20\n\n0\n1\n3\n5\n2\n7\n", 20},
        {Kind::DigFill, kT30, "FI", "10\n20\n\n0\n1\n1\n2\n7\n", 18},
        {Kind::KeyBox, kJ700, "KF", "5\n0\n45\n2\n3\n7\n", 13},
        {Kind::KeyBox, kT70, "KF", "5\n0\n45\n2\n3\n7\n", 15},
        {Kind::KeyBox, kJ600, "KF", "5\n0\n45\n2\n7\n", 15},
        {Kind::SysMonitor, kT70, "SN", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n", 6},
    };
    for (const GoldenCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(model.GetModelName() + " " + c.tag);
        // Made after the model is selected, like the object read back below, so both start from
        // that family's defaults.
        std::unique_ptr<DGrObject> object = MakeSample(c.kind);
        ObjectAdapter* adapter = model.GetObjectHandler(object->GetType());
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(GetRecordTagOfObject(model, *object), c.tag);
        const Written written = Write(*adapter, *object);
        EXPECT_EQ(written.data, c.record);
        EXPECT_EQ(adapter->GetMemorySize(*object), c.size);

        // The target is a new object, not the sample, so a field the reader missed would change
        // the second record.
        std::unique_ptr<DGrObject> read = MakeEmpty(c.kind);
        Read(*adapter, written.frame, *read);
        EXPECT_EQ(Write(*adapter, *read).data, c.record);
        // Checks the conversions back: half sizes must become full sides again, and the line must
        // keep its upward direction.
        EXPECT_EQ(read->GetRect(), object->GetRect());
    }
}

// A J record that ends early keeps the defaults of the missing fields; an empty colour field keeps
// the default colour and every other field read.
TEST_F(GraphicShapeAdapters, ShortJRecordsReadBackWithDefaults)
{
    Terminal& model = Model(kJ700);
    ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrRectangle);
    ASSERT_NE(adapter, nullptr);
    DGrRectangle rect;
    // Seven fields: line width 3, an empty colour and filled 1. The empty field must not shift or
    // stop the ones after it, while frame and object number are missing altogether.
    Read(*adapter, FrameOf({"10", "20", "39", "59", "3", "", "1"}), rect);
    EXPECT_EQ(rect.GetRect(), GrRect(10, 20, 39, 59));
    EXPECT_EQ(Get(rect, "LineWidth"), 3);
    EXPECT_EQ(Get(rect, "FgColor"), 0);
    EXPECT_EQ(Get(rect, "Filled"), 1);
    EXPECT_EQ(Get(rect, "Frame"), 0);
    EXPECT_EQ(Get(rect, "ObjectId"), 0);

    DGrArc arc;
    Read(*model.GetObjectHandler(kTypeGrArc), FrameOf({"9", "19", "5", "11"}), arc);
    // The reader turns the record's centre and half sizes into a rectangle: x is 9 + 1 = 10 and
    // the right edge 10 + 2 * 11 - 1 = 31; y is 19 + 1 = 20 and the bottom 20 + 2 * 5 - 1 = 29.
    EXPECT_EQ(arc.GetRect(), GrRect(10, 20, 31, 29));
    EXPECT_EQ(Get(arc, "StartAngle"), 180);
    EXPECT_EQ(Get(arc, "EndAngle"), 360);

    // The monitor's position fields are not read; the key box takes its height from the positions.
    Terminal& tarvik = Model(kT70);
    DGrSysMonitor monitor;
    // Remembered before reading, because the record below carries the position 50, 50, 100, 100,
    // which must leave the monitor where it was.
    const GrRect home = monitor.GetRect();
    EXPECT_EQ(Read(*tarvik.GetObjectHandler(kTypeGrSysMonitor),
                   FrameOf({"", "", "", "", "", "4", "", "", "", "", "50", "50", "100", "100", "4"}), monitor), 1);
    EXPECT_EQ(Get(monitor, "BgColor"), 4);
    EXPECT_EQ(monitor.GetRect(), home);
    DGrKeyBox box;
    // The key box is stricter than the shapes above: a record that ends before the number of
    // positions answers 0, for failure, instead of falling back to defaults.
    EXPECT_EQ(Read(*tarvik.GetObjectHandler(kTypeGrKeyBox), FrameOf({"0", "0", "40"}), box), 0);
}

// Values are set by key, in the order listed, over a new object of the kind. The list must not be
// empty, since the trace message takes its first key.
struct CheckCase
{
    Kind kind;
    const char* model;
    std::vector<std::pair<const char*, std::int64_t>> values;
    int code;
    const char* field;  // the offending field's key; null for none
};

// Whole-object checks: their codes, their order and the field they name.
TEST_F(GraphicShapeAdapters, ObjectChecksAndTheirOrder)
{
    // Cases with two wrong values fix the order: line width before colour, colour before frame,
    // off colour before on colour, background before text. A value the model does not offer is not
    // checked, so frame 3 passes on ZAVJ300_100. A clash of line width and pattern, or of the two
    // angles, names no field.
    const CheckCase cases[] = {
        {Kind::Rectangle, kZAV90, {{"LineWidth", 0}}, kErrLineWidth, "LineWidth"},
        {Kind::Rectangle, kT70, {{"LineWidth", 11}, {"FgColor", 999}}, kErrLineWidth, "LineWidth"},
        {Kind::Rectangle, kZAV90, {{"LineWidth", 3}, {"Pattern", 2}}, kErrLineWidthPattern, nullptr},
        {Kind::Rectangle, kJ300, {{"LineWidth", 3}, {"Pattern", 2}}, kErrLineWidthPattern, nullptr},
        {Kind::Rectangle, kJ700, {{"LineWidth", 3}, {"Pattern", 2}, {"Frame", 2}}, kValid, nullptr},
        {Kind::Rectangle, kJ700, {{"Frame", 3}}, kErrFrameType, "Frame"},
        {Kind::Rectangle, kJ300, {{"Frame", 3}}, kValid, nullptr},
        {Kind::Rectangle, kJ700, {{"FgColor", 16}, {"Frame", 3}}, kErrColor, "FgColor"},
        {Kind::Ellipse, kJ300, {{"LineWidth", 2}, {"Pattern", 2}}, kValid, nullptr},
        {Kind::Ellipse, kZAV90, {{"LineWidth", 2}, {"Pattern", 2}}, kErrLineWidthPattern, nullptr},
        {Kind::Line, kJ300, {{"LineWidth", 2}, {"Pattern", 2}}, kErrLineWidthPattern, nullptr},
        {Kind::Line, kT70, {{"LineWidth", 2}, {"Pattern", 2}, {"FgColor", 999}}, kErrColor, "FgColor"},
        {Kind::Arc, kZAV90, {{"StartAngle", 270}, {"EndAngle", 90}, {"LineWidth", 1}}, kErrMinNotBelowMax, nullptr},
        {Kind::Arc, kT30, {{"StartAngle", 270}, {"EndAngle", 90}}, kErrMinNotBelowMax, nullptr},
        {Kind::Arc, kJ700, {{"StartAngle", 180}, {"EndAngle", 360}}, kValid, nullptr},
        {Kind::DigFill, kT70, {{"SecurityLevel", 9}}, kErrSecurityLevel, "SecurityLevel"},
        {Kind::DigFill, kT70, {{"OffColor", 999}, {"OnColor", 999}}, kErrColor, "OffColor"},
        {Kind::DigFill, kJ300, {{"OffColor", 16}}, kValid, nullptr},
        {Kind::KeyBox, kJ700, {{"Positions", 5}}, kErrTooLarge, "Positions"},
        {Kind::KeyBox, kJ900, {{"Positions", 5}}, kValid, nullptr},
        {Kind::SysMonitor, kT70, {{"BgColor", 999}, {"TextColor", 999}}, kErrColor, "BgColor"},
        {Kind::SysMonitor, kT70, {{"TextColor", 999}}, kErrColor, "TextColor"},
    };
    for (const CheckCase& c : cases) {
        Terminal& model = Model(c.model);
        std::unique_ptr<DGrObject> object = MakeEmpty(c.kind);
        // Set stores the number without the object's checks, so an invalid combination survives
        // until ValidateObject sees it.
        for (const auto& [key, value] : c.values)
            Set(*object, key, value);
        SCOPED_TRACE(model.GetModelName() + " " + std::to_string(object->GetType()) + " " + c.values.front().first);
        // Neither start value should survive: one of the four branches below fills in both.
        int code = -1;
        std::string failing;
        // Rectangle, ellipse, arc and line share this base class and one kind of rules, picked by
        // object type. The other kinds give null here and are told apart by their enumerator.
        if (auto* primitive = dynamic_cast<DGrPrimitive*>(object.get())) {
            const DDataField* bad = nullptr;
            code = TGrPrimitiveRules::Of(object->GetType())->ValidateObject(*primitive, bad);
            failing = bad ? bad->GetKeyName() : "";
        } else if (c.kind == Kind::DigFill) {
            const DDataField* bad = nullptr;
            code = TGrKindRules::Current(kTypeGrDigFill)->ValidateObject(*object, bad);
            failing = bad ? bad->GetKeyName() : "";
        } else if (c.kind == Kind::KeyBox) {
            const DDataField* bad = nullptr;
            code = TGrKeyBoxRules::Current()->ValidateObject(static_cast<DGrKeyBox&>(*object), bad);
            // The failing field is read just when the code reports a failure, so the name stays
            // empty for both codes that mean valid.
            failing = code == kValid || code == kValidNoMessage ? "" : bad->GetKeyName();
        } else {
            // These rules take a pointer to a field that is not const, hence a variable of their
            // own in this branch. The monitor is reached through its GrValueFields base; a failed
            // cast to a reference would throw.
            DDataField* bad = nullptr;
            code = TGrValueRules::Of(kTypeGrSysMonitor)->ValidateObject(dynamic_cast<GrValueFields&>(*object), bad);
            failing = bad ? bad->GetKeyName() : "";
        }
        // Valid without a message counts as valid here, so the table needs one code for both.
        EXPECT_EQ(code == kValidNoMessage ? kValid : code, c.code);
        EXPECT_EQ(failing, c.field ? c.field : "");
    }
}

// Which fields each family offers.
TEST_F(GraphicShapeAdapters, OfferedFields)
{
    // The flags give the fields a family offers: the line pattern, the line colour, the frame and
    // the fill's two colours. In the table the monochrome models have the pattern alone and the
    // colour models the other three.
    struct Offered
    {
        const char* model;
        bool pattern, colour, frame, fillColours;
    };
    for (const Offered& o : {Offered{kZAV90, true, false, false, false}, Offered{kJ700, false, true, true, true},
                             Offered{kJ300, true, false, false, false}, Offered{kT70, false, true, true, true},
                             Offered{kT30, true, false, false, false}}) {
        Terminal& model = Model(o.model);
        SCOPED_TRACE(model.GetModelName());
        // Created after the switch, and no value is set: availability is a matter of the model,
        // not of what the object holds.
        DGrRectangle rect;
        DGrDigFill fill;
        EXPECT_EQ(rect.GetPatternField().IsAvailable(), o.pattern);
        EXPECT_EQ(rect.GetFgColorField().IsAvailable(), o.colour);
        EXPECT_EQ(rect.GetFrameField().IsAvailable(), o.frame);
        EXPECT_EQ(fill.m_onColor.IsAvailable(), o.fillColours);
        EXPECT_EQ(fill.m_pattern.IsAvailable(), o.pattern);
    }
}

// New objects: defaults of each family; sizes of the key box and the monitor from the display.
TEST_F(GraphicShapeAdapters, DefaultsOfNewObjects)
{
    Terminal& j700 = Model(kJ700);  // 320 x 240, colours
    DGrRectangle rect;
    // Edges are inclusive, so four zeros are one pixel in the display's corner and not an empty
    // rectangle.
    EXPECT_EQ(rect.GetRect(), GrRect(0, 0, 0, 0));
    EXPECT_EQ(Get(rect, "LineWidth"), 1);
    DGrArc arc;
    EXPECT_EQ(arc.GetX(), 1);
    EXPECT_EQ(Get(arc, "StartAngle"), 180);
    DGrDigFill fill;
    EXPECT_EQ(Get(fill, "OnColor"), 4);
    EXPECT_EQ(Get(fill, "OffColor"), 2);
    // A new fill takes 6 bytes; a position that differs from the default adds 3, which gives the 9
    // expected below.
    EXPECT_EQ(j700.GetObjectHandler(kTypeGrDigFill)->GetMemorySize(fill), 6u);
    fill.SetX(5);
    EXPECT_EQ(j700.GetObjectHandler(kTypeGrDigFill)->GetMemorySize(fill), 9u);
    DGrKeyBox box;
    // Four key rows of 60 pixels fill the 240 rows of the display, so the bottom edge is 239; the
    // right edge 40 means a width of 41.
    EXPECT_EQ(box.GetRect(), GrRect(0, 0, 40, 239));
    EXPECT_EQ(box.GetPositionsField().GetValue(), 4u);

    Model(kJ900);  // 640 x 480
    DGrKeyBox big;
    // Here six rows share 480 pixels, 80 for each, so the box again covers the full height.
    EXPECT_EQ(big.GetPositionsField().GetValue(), 6u);
    EXPECT_EQ(big.GetHeight(), 480);

    Model(kT70);
    DGrSysMonitor monitor;
    const TDisplay* display = GetCurrentTerminal()->GetDisplay();
    // The monitor leaves a strip of 28 columns and one row free on this model; on the wider
    // variant below it is 43 columns and no row.
    EXPECT_EQ(monitor.GetWidth(), display->GetPixelWidth() - 28);
    EXPECT_EQ(monitor.GetHeight(), display->GetPixelHeight() - 1);
    Model(kJ910_400);
    DGrSysMonitor wide;
    const TDisplay* wideDisplay = GetCurrentTerminal()->GetDisplay();
    EXPECT_EQ(wide.GetWidth(), wideDisplay->GetPixelWidth() - 43);
    EXPECT_EQ(wide.GetHeight(), wideDisplay->GetPixelHeight());
}

// Rectangles keep their line on the display unless filled or framed; round shapes keep their
// parity; key boxes take whole key rows; the round shapes' areas come from their outline points.
TEST_F(GraphicShapeAdapters, ClampedAndBoundingRectangles)
{
    Model(kJ700);  // 320 x 240
    DGrRectangle rect;
    // A line of 4 pixels reaches 2 pixels outside the left and top edges and 1 outside the right
    // and bottom ones.
    Set(rect, "LineWidth", 4);
    rect.SetRect({1, 10, 319, 50});
    // Left 1 moves to 2 and right 319 to 318, so that the drawn line ends exactly at columns 0 and
    // 319. Top 10 and bottom 50 have room enough and stay; the line there covers rows 8 to 51.
    EXPECT_EQ(rect.GetRect(), GrRect(2, 10, 318, 50));
    EXPECT_EQ(rect.GetBoundingRect(), GrRect(0, 8, 319, 51));
    // A filled rectangle needs no allowance for the line, so the same request is kept whole and
    // the bounding rectangle equals it.
    Set(rect, "Filled", 1);
    rect.SetRect({1, 10, 319, 50});
    EXPECT_EQ(rect.GetRect(), GrRect(1, 10, 319, 50));
    EXPECT_EQ(rect.GetBoundingRect(), rect.GetRect());
    Set(rect, "Filled", 0);
    // A line of one pixel does not reach outside the edges, so even an unfilled rectangle may
    // touch both sides of the display.
    Set(rect, "LineWidth", 1);
    rect.SetRect({0, 10, 319, 50});
    EXPECT_EQ(rect.GetRect(), GrRect(0, 10, 319, 50));

    DGrEllipse ellipse;
    // The requested width of 10 is even; an ellipse keeps an odd width, so the right edge moves
    // from 19 to 20. The height of 5 is odd already and stays.
    ellipse.SetRect({10, 10, 19, 14});
    EXPECT_EQ(ellipse.GetRect(), GrRect(10, 10, 20, 14));
    EXPECT_EQ(ellipse.GetBoundingRect(), GrRect(10, 10, 20, 14));
    Set(ellipse, "Filled", 1);
    // When filled, the outline points reach one row lower than the object's own rectangle.
    EXPECT_EQ(ellipse.GetBoundingRect(), GrRect(10, 10, 20, 15));

    DGrArc arc;
    // The arc's sides are even: a width of 21 becomes 22 and the right edge 31, while the height
    // of 10 stays.
    arc.SetRect({10, 20, 30, 29});
    EXPECT_EQ(arc.GetRect(), GrRect(10, 20, 31, 29));
    Set(arc, "StartAngle", 0);
    Set(arc, "EndAngle", 90);
    // Angles 0 to 90 leave a quarter of the outline, so the area shrinks from the full rectangle
    // to the part right of and below the centre 20, 24.
    EXPECT_EQ(arc.GetBoundingRect(), GrRect(20, 24, 31, 29));

    DGrKeyBox box;
    // The height is turned into rows of 60 pixels: 130 gives 2, 10 is raised to the least count of
    // 1, and 1000 stops at the 4 rows the display holds. The requested width of 5 is raised to 10.
    for (const auto& [height, positions] : {std::pair{130, 2u}, {10, 1u}, {1000, 4u}}) {
        box.SetRect({0, 0, 4, height - 1});
        EXPECT_EQ(box.GetPositionsField().GetValue(), positions);
        EXPECT_EQ(box.GetHeight(), 60 * std::int32_t(positions));
        EXPECT_EQ(box.GetWidth(), 10);
    }

    Model(kZAV90);  // 240 x 128; the line allowance applies also to a filled rectangle
    // A new object after the switch, filled and with the same line width of 4 as above. Here the
    // edges still move in by the line's reach, from 1 to 2 and from 239 to 238.
    DGrRectangle old;
    Set(old, "LineWidth", 4);
    Set(old, "Filled", 1);
    old.SetRect({1, 10, 239, 50});
    EXPECT_EQ(old.GetRect(), GrRect(2, 10, 238, 50));
}

} // namespace
