/*
 * Checks the bar, fill, slider, meter, number, string and clock objects: field order in the
 * archive and text forms, hit areas, defaults, validation and printed listings. A test terminal
 * names the adapter for these kinds, and that adapter's rules decide which fields are offered and
 * which values pass. The fixture installs a terminal whose adapter offers every field; tests of
 * the base rules or of a model without the kinds set the flags of another terminal and pass it to
 * Use. Objects answer by the terminal in use at the call, so Use has to come before the
 * expectations.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/Validation.h"
#include "model/DGrValueKinds.h"
#include "model/TGrValueRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

// A later family's adapter that offers every field its own queries decide over (the colours, the
// meter's bar settings and the clock's AM/PM).
class OfferingValueAdapter : public TestGraphicAdapter, public TGrValueRules
{
public:
    using TestGraphicAdapter::TestGraphicAdapter;
    bool IsFieldOffered(std::uint32_t, const DDataField&) const override { return true; }
};

// The graphic test model naming the bar, meter, number, string and clock kinds with the offering
// adapter or with the base rules, or without the kinds.
class ValueKindTerminal : public GraphicTestTerminal
{
public:
    // False makes GetAdapterVariant answer null for the nine value kinds, whatever offering says.
    bool withKinds = true;
    // Chooses between the adapter that offers every field and the plain test adapter; it matters
    // only while withKinds is true.
    bool offering = true;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        using K = AdapterKind;
        for (K valueKind : {K::GrAnaBar, K::GrAnaFill, K::GrAnaSlide, K::GrAnaSMeter, K::GrAnaVU, K::GrAnaNumeric,
                            K::GrAscii, K::GrClockAnalog, K::GrClockDigital})
            if (kind == valueKind)
                return !withKinds ? nullptr : offering ? "OfferingValueKind" : "TestGraphicKind";
        // These two kinds get the plain test adapter under either flag, so a terminal without the
        // value kinds still has them.
        if (kind == K::GrDynText || kind == K::GrDynFontFreeSize)
            return "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

class GrValueKindsTest : public GraphicTest
{
protected:
    // The creator is registered under the name that ValueKindTerminal returns before that terminal
    // is put in use, so the name can be resolved from the start. Keeping the ScopedCreator in
    // m_adapters makes the registration outlast this function.
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(
            AdapterCreators(), "OfferingValueKind", &CreateAdapter<OfferingValueAdapter>));
        Use(std::make_unique<ValueKindTerminal>());
    }
};

// Gives the last count keys, or the whole list when it is shorter, which keeps the start iterator
// from running before begin. For five keys and a count of 2 the result is keys four and five.
std::vector<std::string> Tail(const std::vector<std::string>& keys, std::size_t count)
{
    return count <= keys.size() ? std::vector<std::string>(keys.end() - std::ptrdiff_t(count), keys.end()) : keys;
}

// Builds a default object and lets the optional callback change it before it is handed over. An
// empty std::function throws when called, hence the test before the call.
template <class Kind>
std::unique_ptr<Kind> Make(std::function<void(Kind&)> adjust = {})
{
    auto object = std::make_unique<Kind>();
    if (adjust)
        adjust(*object);
    return object;
}

// The text form's keys add the name entry of each address.
std::vector<std::string> WithNameKeys(const std::vector<std::string>& keys)
{
    std::vector<std::string> text;
    for (const std::string& key : keys) {
        text.push_back(key);
        // The name entry follows its address directly: IO, MinValue becomes IO, IO_Name, MinValue.
        if (key == "IO")
            text.push_back("IO_Name");
    }
    return text;
}

// Compares each kind's field keys with a fixed list, then sends the object through the archive and
// the text form and expects an equivalent object back. A change of field order shows up here even
// when both round trips still work.
TEST_F(GrValueKindsTest, FieldOrdersPerKindInArchiveAndTextForm)
{
    const std::vector<std::string> meterKeys = {
        "IO",     "MinValue", "MaxValue",    "ScaleDiv",  "ScaleTic",  "Angle",     "Offset",   "Gain",
        "Frame",  "BgColor",  "ScaleColor",  "NeedleColor", "BarValue1", "BarValue2", "Indicator", "ShowBar"};
    // Switching the bar on adds three colours behind ShowBar, the last of the meter's other keys.
    std::vector<std::string> meterWithBar = meterKeys;
    meterWithBar.insert(meterWithBar.end(), {"BarColor1", "BarColor2", "BarColor3"});
    struct Case
    {
        const char* name;
        std::unique_ptr<DBase> object;
        std::vector<std::string> keys;
    };
    // The lists are compared entry by entry, so the second Frame of the VU meter and of the
    // numeric field is expected and must not be removed as a duplicate.
    Case cases[] = {
        {"bargraph", Make<DGrAnaBar>(),
         {"IO", "MinValue", "MaxValue", "Direction", "Scale", "Box", "Indicator", "ScaleDiv", "ScaleTic", "Pattern",
          "Offset", "Gain", "Frame", "BgColor", "ScaleColor", "FillColor"}},
        {"fill", Make<DGrAnaFill>(), {"IO"}},
        {"slider", Make<DGrAnaSlide>(),
         {"IO", "MinValue", "MaxValue", "Direction", "Man", "ScaleDiv", "ScaleTic", "Offset", "Gain", "Frame",
          "BgColor", "ScaleColor", "ButtonColor", "SecurityLevel"}},
        {"meter without bar", Make<DGrAnaSMeter>(), meterKeys},
        {"meter with bar", Make<DGrAnaSMeter>([](DGrAnaSMeter& m) { m.SetNumber("ShowBar", 1); }), meterWithBar},
        {"VU meter", Make<DGrAnaVU>(),
         {"IO", "MinValue", "MaxValue", "ScaleDiv", "ScaleTic", "ValueForm", "Offset", "Gain", "Frame", "BgColor",
          "ScaleColor", "NeedleColor", "Frame"}},
        {"numeric", Make<DGrAnaNumeric>(),
         {"IO", "Positions", "MinValue", "MaxValue", "Offset", "Gain", "Decimals", "Man", "Adjust", "Frame",
          "ZeroFill", "TextColor", "BgColor", "SecurityLevel", "Frame"}},
        {"ASCII", Make<DGrAscii>(),
         {"IO", "Positions", "Man", "Frame", "Adjust", "TextColor", "BgColor", "SecurityLevel"}},
        {"analog clock", Make<DGrClockAnalog>(), {"Seconds", "Frame", "BgColor", "ScaleColor", "HandColor"}},
        {"digital clock", Make<DGrClockDigital>(),
         {"Weekday", "Time", "Date", "Man", "Frame", "TextColor", "BgColor", "SecurityLevel", "AMPM"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnKeys(*c.object), c.keys);
        const std::string text = WriteTextForm(*c.object);
        const std::vector<std::string> textKeys = WithNameKeys(c.keys);
        // The text form may begin with keys that are not the kind's own, so only as many keys as
        // expected are taken from its end.
        EXPECT_EQ(Tail(TextKeys(text), textKeys.size()), textKeys);
        // Both forms come back as they went out.
        std::unique_ptr<DBase> archived = ArchiveRoundTrip(*c.object);
        // The lines below dereference the pointer, so a failed round trip has to end the test
        // here.
        ASSERT_NE(archived, nullptr);
        EXPECT_EQ(archived->GetRuntimeClass().name, c.object->GetRuntimeClass().name);
        EXPECT_TRUE(archived->IsEquivalent(*c.object));
        // Writing the restored object again must give the identical text, which also covers order
        // and formatting that IsEquivalent need not look at.
        EXPECT_EQ(WriteTextForm(*archived), text);
        std::unique_ptr<DBase> read = c.object->CreateNew();
        ASSERT_TRUE(ReadTextForm(text, *read));
        EXPECT_TRUE(read->IsEquivalent(*c.object));
    }
}

// The meter's bar colours are part of its text only while ShowBar is on; the VU meter writes its
// one frame value on two lines.
TEST_F(GrValueKindsTest, MeterBarColoursAndRepeatedFramesInTheTextForm)
{
    DGrAnaSMeter meter;
    meter.SetNumber("BarColor1", 5);
    std::string text = WriteTextForm(meter);
    EXPECT_EQ(text.find("BarColor1"), std::string::npos);
    DGrAnaSMeter read;
    // A value different from the meter's 5 shows whether reading touched the colour.
    read.SetNumber("BarColor1", 9);
    ASSERT_TRUE(ReadTextForm(text, read));
    EXPECT_EQ(read.GetNumber("BarColor1"), 9);  // no line: the colour stays
    meter.SetNumber("ShowBar", 1);
    text = WriteTextForm(meter);
    ASSERT_TRUE(ReadTextForm(text, read));
    EXPECT_EQ(read.GetNumber("BarColor1"), 5);
    // The switch comes first in the text, so a reader going line by line has it before the colours
    // that depend on it.
    EXPECT_LT(text.find("ShowBar"), text.find("BarColor1"));
    // A copy takes the switch before it reaches the colours.
    DGrAnaSMeter copy;
    copy.CopyFrom(meter);
    EXPECT_EQ(copy.GetNumber("BarColor1"), 5);
    EXPECT_TRUE(copy.IsEquivalent(meter));

    DGrAnaVU vu;
    vu.SetNumber("Frame", 2);
    const std::vector<std::string> keys = TextKeys(WriteTextForm(vu));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Frame"), 2);
    // Both Frame entries carry the same value, so reading the second one leaves the 2 in place.
    EXPECT_EQ(static_cast<DGrAnaVU&>(*ArchiveRoundTrip(vu)).GetNumber("Frame"), 2);
}

// With the anchor at 20,30 the hit square runs from 18,28 to 22,32, both edges included: x 22 is a
// hit and x 23 is not.
TEST_F(GrValueKindsTest, AnalogFillIsHitTwoPixelsAroundItsAnchor)
{
    DGrAnaFill fill;
    fill.SetX(20);
    fill.SetY(30);
    EXPECT_TRUE(fill.HitTest(22, 30));
    EXPECT_TRUE(fill.HitTest(18, 28));
    EXPECT_FALSE(fill.HitTest(23, 30));
    EXPECT_FALSE(fill.HitTest(20, 33));
    int kind = 0;
    GrPoint point;
    // Handles are numbered from 0 to 7. The first lies on the top left corner and the last on the
    // bottom right; index 8 returns false, which ends a walk over them.
    ASSERT_TRUE(fill.GetHandle(0, kind, point));
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(point, GrPoint(18, 28));
    ASSERT_TRUE(fill.GetHandle(7, kind, point));
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(point, GrPoint(22, 32));
    EXPECT_FALSE(fill.GetHandle(8, kind, point));
    EXPECT_EQ(fill.GetBoundingRect(), GrRect(18, 28, 22, 32));
    EXPECT_TRUE(fill.IntersectsRect(GrRect(21, 31, 40, 40)));
    EXPECT_FALSE(fill.IntersectsRect(GrRect(22, 32, 40, 40)));  // only a shared corner
}

// Covers what follows from a kind's defaults without a user's input: fitted rectangles, character
// counts, offered dynamics and toolbar colours.
TEST_F(GrValueKindsTest, NewObjectsTakeTheAdaptersDefaultsAndGeometry)
{
    // The meter is fitted to its scale's arc: a 49-pixel square for the default 300 degrees.
    DGrAnaSMeter meter;
    EXPECT_EQ(meter.GetNumber("Angle"), 300);
    // The rectangle's right and bottom edges are inclusive, so 0 to 48 is 49 pixels.
    EXPECT_EQ(meter.GetRect(), GrRect(0, 0, 48, 48));
    // The analog clock stays square.
    DGrClockAnalog clock;
    clock.SetWidth(40);
    clock.SetHeight(60);
    // The height set last has also replaced the width of 40.
    EXPECT_EQ(clock.GetWidth(), 60);
    EXPECT_EQ(clock.GetHeight(), 60);
    // Character counts.
    DGrAnaNumeric numeric;
    EXPECT_EQ(numeric.GetCharCount(), 5u);
    numeric.SetNumber("Positions", 0);
    // A count of zero positions still gives one character, so the width never collapses to nothing
    // here.
    EXPECT_EQ(numeric.GetCharCount(), 1u);
    DGrAscii ascii;
    EXPECT_EQ(ascii.GetCharCount(), 8u);
    DGrClockDigital digital;
    EXPECT_EQ(digital.GetCharCount(), 8u);  // the time only
    digital.SetNumber("Weekday", 1);
    digital.SetNumber("Date", 1);
    // Weekday 3, time 8 and date 8 characters with one separator between neighbours make 21.
    EXPECT_EQ(digital.GetCharCount(), 3u + 1 + 8 + 1 + 8);
    digital.SetNumber("Weekday", 0);
    digital.SetNumber("Date", 0);
    digital.SetNumber("Time", 0);
    // With all three parts off the count stays at one, as for the numeric field.
    EXPECT_EQ(digital.GetCharCount(), 1u);
    // Which dynamics each kind offers, where the model has the dynamic (size and move here).
    struct Dynamics
    {
        const char* name;
        std::unique_ptr<DBase> object;
        bool size;
        bool move;
    };
    const Dynamics dynamics[] = {
        {"bargraph", Make<DGrAnaBar>(), true, true},      {"fill", Make<DGrAnaFill>(), false, false},
        {"meter", Make<DGrAnaSMeter>(), false, true},     {"analog clock", Make<DGrClockAnalog>(), false, true},
        {"digital clock", Make<DGrClockDigital>(), true, true},
    };
    for (const Dynamics& d : dynamics) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.object->SupportsSizeDynamics(), d.size);
        EXPECT_EQ(d.object->SupportsMoveDynamics(), d.move);
    }
    // The bargraph's toolbar colours and pattern.
    DGrAnaBar bar;
    DFColor colour;
    EXPECT_TRUE(bar.SetFgColor(DFColor("Color", 3)));
    EXPECT_EQ(bar.GetNumber("ScaleColor"), 3);
    DFPattern pattern;
    EXPECT_TRUE(bar.GetPattern(pattern));
    // The analog fill has no background colour to offer, so the query returns false.
    EXPECT_FALSE(DGrAnaFill().GetBgColor(colour));
}

// Puts the plain test adapter in use, so the answers come from the base rules, and later a
// terminal without the kinds.
TEST_F(GrValueKindsTest, FieldTestsGoToTheAdaptersRules)
{
    auto base = std::make_unique<ValueKindTerminal>();
    // The flag is set before the move into Use, because base is null afterwards.
    base->offering = false;
    Use(std::move(base));
    DGrAnaBar bar;
    struct Case
    {
        const char* key;
        const char* text;
        bool accepted;
    };
    // A gain of 0 is refused. The values 1e-40 and 4e38 lie outside the range of a normal float,
    // about 1.2e-38 to 3.4e38.
    const Case cases[] = {
        {"Gain", "0", false},       {"Gain", "2", true},       {"MinValue", "1e-40", false},
        {"MaxValue", "4e38", false}, {"Frame", "1", true},     {"Direction", "4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_EQ(bar.FindField(c.key)->IsValidText(c.text), c.accepted);
    }
    // The kinds' own limits.
    DGrAnaSMeter meter;
    DGrAnaNumeric numeric;
    DGrAscii ascii;
    struct KindCase
    {
        // A reference, so several rows can share one object.
        GrValueFields& object;
        const char* key;
        const char* text;
        int code;
    };
    // The limits are tested on both sides where it counts: an angle of 360 passes and 361 is too
    // large, 45 string positions pass and 46 are too many. An angle of 0 gets its own code, not
    // the one for too small.
    const KindCase kindCases[] = {
        {meter, "Angle", "0", kErrNotValid},       {meter, "Angle", "360", kValid},
        {meter, "Angle", "361", kErrTooLarge},     {numeric, "Positions", "0", kErrTooSmall},
        {numeric, "Positions", "21", kErrTooLarge}, {numeric, "Decimals", "21", kErrTooLarge},
        {ascii, "Positions", "45", kValid},        {ascii, "Positions", "46", kErrTooLarge},
        {ascii, "Adjust", "Right", kErrNotPositiveOrZero}, {ascii, "Adjust", "Center", kValid},
        {meter, "Indicator", "Both", kValid},
    };
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        EXPECT_EQ(c.object.FindField(c.key)->IsValidText(c.text), c.code == kValid);
        // The code belongs to the latest validation, so it has to be read straight after
        // IsValidText.
        EXPECT_EQ(GetLastValidationCode(), c.code);
    }

    // Colours are not offered by the base adapters; the pattern is.
    EXPECT_FALSE(bar.FindField("BgColor")->IsAvailable());
    EXPECT_TRUE(bar.FindField("Pattern")->IsAvailable());
    EXPECT_TRUE(bar.FindField("MinValue")->IsAvailable());
    DGrAnaSlide slide;
    // FindField returns the general field type; IsChoiceAvailable needs the cast to the enumerated
    // one.
    auto& direction = static_cast<DEnumerated&>(*slide.FindField("Direction"));
    EXPECT_FALSE(direction.IsChoiceAvailable(3));

    // A model without the kinds: unsupported, every field unavailable and every value refused.
    auto without = std::make_unique<ValueKindTerminal>();
    without->withKinds = false;
    Use(std::move(without));
    // The bar was made under the earlier terminal, yet it answers by the one now in use.
    EXPECT_FALSE(bar.IsSupportedByTerminal());
    // GetField returns null past the last field, which ends the loop. Even a field's own current
    // text is refused.
    for (int i = 0; DDataField* field = bar.GetField(i); ++i) {
        SCOPED_TRACE(field->GetKeyName());
        EXPECT_FALSE(field->IsAvailable());
        EXPECT_FALSE(field->IsValidText(field->GetText()));
    }
    EXPECT_FALSE(bar.Verify(0));
    // A VU meter is linear also without an adapter.
    EXPECT_EQ(DGrAnaVU().GetNumber("ValueForm"), 1);
}

// Calls the rules directly, so the error code and the field blamed for it can both be checked.
// Each bad row breaks one relation between the four numbers.
TEST_F(GrValueKindsTest, ObjectChecksEndWithTheRangeAndScaleTests)
{
    auto base = std::make_unique<ValueKindTerminal>();
    base->offering = false;
    Use(std::move(base));
    DGrAnaBar bar;
    DDataField* failing = nullptr;
    struct Case
    {
        const char* name;
        double minimum, maximum, division, tic;
        int code;
        const char* field;
    };
    // A minimum of 10 over a maximum of 5 and a minimum equal to the maximum have separate codes,
    // both reported on MinValue. A division of 200 exceeds the range of 100, and a tic of 20
    // exceeds the division of 10.
    const Case cases[] = {
        {"defaults", 0, 100, 20, 10, kValid, nullptr},
        {"maximum below minimum", 10, 5, 0, 0, kErrMinNotBelowMax, "MinValue"},
        {"equal", 5, 5, 0, 0, kErrMinEqualsMax, "MinValue"},
        {"division above range", 0, 100, 200, 0, kErrScaleDivision, "ScaleDiv"},
        {"tic above division", 0, 100, 10, 20, kErrScaleTicksAboveDivision, "ScaleTic"},
    };
    const TGrValueRules* rules = TGrValueRules::Of(kTypeGrAnaBar);
    ASSERT_NE(rules, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four numbers are set in each pass, so nothing is left over from the row before.
        bar.SetNumber("MinValue", c.minimum);
        bar.SetNumber("MaxValue", c.maximum);
        bar.SetNumber("ScaleDiv", c.division);
        bar.SetNumber("ScaleTic", c.tic);
        // Cleared so that a field reported for an earlier row cannot be taken for this one.
        failing = nullptr;
        EXPECT_EQ(rules->ValidateObject(bar, failing), c.code);
        // Null pointers are replaced first, since a std::string must not be built from or compared
        // with one.
        EXPECT_EQ(failing ? std::string(failing->GetKeyName()) : std::string(), c.field ? c.field : "");
    }
}

// Prints the nine kinds twice, compact and then full, and compares the joined output with one
// stored text. That text therefore has 18 sections, and reordering the makers or the two passes
// changes it.
TEST_F(GrValueKindsTest, ListingAndDocumentationLinesMatchTheGoldenText)
{
    using Maker = std::function<std::unique_ptr<GrValueFields>()>;
    // Functions instead of objects, so that both passes print a fresh object.
    const Maker makers[] = {
        [] { return Make<DGrAnaBar>([](DGrAnaBar& o) { o.SetNumber("Offset", 2); }); },
        [] { return Make<DGrAnaFill>(); },
        [] { return Make<DGrAnaSlide>([](DGrAnaSlide& o) { o.SetNumber("Man", 1); }); },
        [] { return Make<DGrAnaSMeter>(); },
        [] { return Make<DGrAnaVU>(); },
        [] { return Make<DGrAnaNumeric>([](DGrAnaNumeric& o) { o.SetNumber("Decimals", 1), o.SetNumber("Man", 1); }); },
        [] { return Make<DGrAscii>([](DGrAscii& o) { o.SetNumber("Man", 1); }); },
        [] { return Make<DGrClockAnalog>(); },
        [] { return Make<DGrClockDigital>([](DGrClockDigital& o) { o.SetNumber("Man", 1); }); },
    };
    std::string printed;
    for (const bool compact : {true, false})
        for (const Maker& make : makers) {
            std::unique_ptr<GrValueFields> object = make();
            object->GetObject().SetX(12);
            object->GetObject().SetY(34);
            PrintSelection selection;
            selection.compact = compact ? 1 : 0;
            TextPrintDevice device;
            PrintDocument(device, object->GetObject(), selection, 320, 240);
            // The separator marks where one object's output ends, which makes a difference easier
            // to place.
            printed += device.GetText() + "----\n";
        }
    const std::filesystem::path golden = std::filesystem::path(HMI_TEST_DATA_DIR) / "grvaluekinds.listing.txt";
    // Binary mode keeps line ends as they are stored. A file that cannot be opened reads as empty,
    // and the comparison then fails because printed holds at least the separators.
    std::ifstream in(golden, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(printed, expected);
}

} // namespace
