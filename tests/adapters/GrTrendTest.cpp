/*
 * Checks how a trend object behaves under different terminal families: defaults, text and archive
 * forms, validation, printed output, the purge after a model change, and the colour scheme built
 * from terminal defaults. Each test starts on a six-curve colour model, and UseTrend swaps the
 * current terminal, after which rules, availability and printing answer for the new one. Trend
 * objects outlive such a swap and keep their stored values, so several tests fill an object on one
 * model and examine it on another. The order of filling, switching and checking is therefore part
 * of what is tested.
 */
#include "core/DFuncContainer.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/StringTable.h"
#include "model/DColorScheme.h"
#include "model/DFunc.h"
#include "model/DGrStaticText.h"
#include "model/DGrTrend.h"
#include "platform/PrivateProfile.h"
#include "tests/adapters/TableDriver.h"
#include "tests/model/GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The graphic test model with colours, analog dynamics and the trend family the test names.
class TrendTestTerminal : public GraphicTestTerminal
{
public:
    // Keeps only the pointer to the variant name, so the text must outlive the terminal. The
    // callers here pass string literals or table entries that point to literals.
    explicit TrendTestTerminal(const char* trend, bool colours = true) : m_trend(trend), m_colours(colours) {}
    bool HasColors() const override { return m_colours; }
    // These values come back in the tests as a new trend's background 7, scale colour 1, grid 8
    // and first two plot colours 12 and 9, and again in the scheme's entries 52 to 55 and 60.
    // Changing one here means changing those expectations too.
    DefaultColors GetDefaultColors() const override
    {
        DefaultColors colours;
        colours.background = 7;
        colours.foreground = 1;
        colours.trendCurve1 = 12;
        colours.trendCurve2 = 9;
        colours.trendGrid = 8;
        return colours;
    }

protected:
    // Answers for the trend and the two property dynamics and leaves other kinds to the base
    // model. The purge test relies on the analog property, because the Y registers turn into such
    // dynamics.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::GrTrend)
            return m_trend;
        if (kind == AdapterKind::AnalogProperty || kind == AdapterKind::DigitalProperty)
            return "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }

private:
    const char* m_trend;
    bool m_colours;
};

class GrTrend : public GraphicTest
{
protected:
    // The base fixture is set up first; the six-curve trend terminal then takes the place of
    // whatever terminal is current. Tests that want another family call UseTrend again.
    void SetUp() override
    {
        GraphicTest::SetUp();
        UseTrend("TOGrTrend_J700_600");
    }
    // May be called in the middle of a test. Rules belong to the current terminal, so a test that
    // switches families in a loop asks TGrTrendRules::Current() again after each call.
    void UseTrend(const char* variant, bool colours = true)
    {
        Use(std::make_unique<TrendTestTerminal>(variant, colours));
    }

    // The order of these three members matters: the project is built on the driver and the
    // services receive the project's address. C++ destroys members in reverse order, so the
    // services go before the project and the project before the driver.
    TableDriver m_driver;
    TableDriverProject m_project{m_driver};
    ScopedProjectServices m_services{&m_project};
};

// One step of the field enumeration. A repeatIndex of -1 marks a field that stands alone; array
// fields carry their curve index.
struct Entry
{
    const char* key;
    int repeatIndex;
};

TEST_F(GrTrend, ASixCurveTrendHasTheFamilyDefaultsAndItsCurveArraysInFileOrder)
{
    DGrTrend trend;
    for (int c = 0; c < DGrTrend::kCurves; ++c) {
        EXPECT_TRUE(trend.GetCurveIO(c).IsEmpty());
        EXPECT_EQ(trend.GetGain(c).GetValue(), 1.0);
        EXPECT_EQ(trend.GetOffset(c).GetValue(), 0.0);
    }
    EXPECT_EQ(trend.GetMinValue().GetValue(), 0.0);
    EXPECT_EQ(trend.GetMaxValue().GetValue(), 100.0);
    EXPECT_EQ(trend.GetXSampleCount().GetValue(), 100u);
    EXPECT_EQ(trend.GetXSampleInt().GetText(), "00:00:10");
    EXPECT_EQ(trend.GetXTimeRange().GetText(), "00:04:00");
    EXPECT_EQ(trend.GetTimeScaleDiv().GetText(), "00:02:00");
    EXPECT_EQ(trend.GetTimeScaleTic().GetText(), "00:00:30");
    EXPECT_EQ(trend.GetYScale().GetValue(), 3u);
    EXPECT_TRUE(trend.GetGrid().GetValue());
    EXPECT_EQ(trend.GetFrameField().GetValue(), 1u);
    EXPECT_EQ(trend.GetBgColorField().GetValue(), 7u);
    EXPECT_EQ(trend.GetScaleColorField().GetValue(), 1u);
    EXPECT_EQ(trend.GetGridColor().GetValue(), 8u);
    // Curves 0 and 1 take 12 and 9 from the test terminal's trendCurve1 and trendCurve2; the other
    // four values are not set by that override.
    const std::uint32_t plots[] = {12, 9, 3, 10, 0, 15};
    for (int c = 0; c < DGrTrend::kCurves; ++c)
        EXPECT_EQ(trend.GetPlotColor(c).GetValue(), plots[c]) << c;

    std::vector<Entry> entries;
    FieldRef ref;
    // The loop has no upper bound of its own: it ends when EnumFields returns false, and the index
    // i becomes the field's position in entries.
    for (int i = 0; DGrTrend::EnumFields(trend, i, ref); ++i)
        entries.push_back({ref.field->GetKeyName(), ref.repeatIndex});
    // Has to be fatal, since the table below indexes entries up to position 46.
    ASSERT_EQ(entries.size(), 47u);
    // Samples the positions that show how arrays are split: curves 0 and 1 come early and curves 2
    // to 5 in a later block. IO, for example, sits at 0 and 1 and then at 26 to 29, PlotColor at
    // 18 and 19 and then at 30 to 33.
    const std::pair<int, Entry> expected[] = {
        {0, {"IO", 0}},          {1, {"IO", 1}},          {2, {"MinValue", -1}},   {14, {"Name", -1}},
        {18, {"PlotColor", 0}},  {19, {"PlotColor", 1}},  {20, {"Gain", 0}},       {21, {"Gain", 1}},
        {22, {"Offset", 0}},     {23, {"Offset", 1}},     {25, {"GridColor", -1}}, {26, {"IO", 2}},
        {29, {"IO", 5}},         {30, {"PlotColor", 2}},  {33, {"PlotColor", 5}},  {34, {"Gain", 2}},
        {38, {"Offset", 2}},     {41, {"Offset", 5}},     {42, {"YMinValueIO", -1}}, {46, {"EraseTrendDataIO", -1}},
    };
    for (const auto& [index, entry] : expected) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(entries[std::size_t(index)].key, entry.key);
        EXPECT_EQ(entries[std::size_t(index)].repeatIndex, entry.repeatIndex);
    }
}

TEST_F(GrTrend, TheTextFormWritesTheShortYKeysReadsTheLegacyOnesAndRoundTrips)
{
    DGrTrend trend;
    trend.GetCurveIO(4).SetText("D4");
    trend.GetMinValue().SetValue(-5.0);
    trend.GetScaleDiv().SetValue(25.0);
    // Choice 1 has two spellings: "Off" as the field's text and "None" in the written form checked
    // below.
    trend.GetYScale().SetValue(1);
    EXPECT_EQ(trend.GetYScale().GetText(), "Off");
    const std::string text = WriteTextForm(trend);
    for (const char* line : {"MinValue=-5", "MaxValue=100", "ScaleDiv=25", "ScaleTic=10", "IO_4=D4", "YScale=None"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The search for "MinValue=-5" above would also succeed inside "YMinValue=-5", so the long key
    // has to be ruled out separately.
    EXPECT_EQ(text.find("YMinValue="), std::string::npos);

    DGrTrend read;
    ASSERT_TRUE(ReadTextForm(text, read));
    EXPECT_TRUE(read.IsEquivalent(trend));
    // Beyond equivalence, writing the object that was read must give the identical text, which
    // also pins key order and number format.
    EXPECT_EQ(WriteTextForm(read), text);
    std::unique_ptr<DBase> archived = ArchiveRoundTrip(trend);
    ASSERT_NE(archived, nullptr);
    EXPECT_TRUE(archived->IsEquivalent(trend));

    // Builds the legacy form by swapping the four short keys in the written text. The numbers
    // change as well, -5 to -7 for example, so a reader that skipped the old keys could not pass
    // with the earlier values. string::replace throws if a key was not found.
    std::string legacy = text;
    for (auto [from, to] : {std::pair{"MinValue=-5", "YMinValue=-7"}, std::pair{"MaxValue=100", "YMaxValue=70"},
                            std::pair{"ScaleDiv=25", "YScaleDiv=35"}, std::pair{"ScaleTic=10", "YScaleTic=5"}})
        legacy.replace(legacy.find(from), std::string_view(from).size(), to);
    DGrTrend old;
    ASSERT_TRUE(ReadTextForm(legacy, old));
    EXPECT_EQ(old.GetMinValue().GetValue(), -7.0);
    EXPECT_EQ(old.GetMaxValue().GetValue(), 70.0);
    EXPECT_EQ(old.GetScaleDiv().GetValue(), 35.0);
    EXPECT_EQ(old.GetScaleTic().GetValue(), 5.0);
}

// One set of scale values with the expected verdict. The three time values are HH:MM:SS texts, and
// a textId of 0 skips the message comparison.
struct ScaleCase
{
    const char* name;
    double minimum, maximum, division, tic;
    const char* range;
    const char* timeDivision;
    const char* timeTic;
    int code;
    const char* failing;  // key of the failing field; empty when valid
    unsigned textId = 0;  // the pending message of a composed code
};

// The display is 240 pixels high: at most 240 marks on either axis.
TEST_F(GrTrend, TheObjectCheckTestsTheYScaleInWholeNumbersAndTheTimeAxisInSeconds)
{
    // Each row breaks one rule unless its name says otherwise. Span 1000 with division 2 and tic 1
    // means 500 and 1000 marks, both above 240, and the division is reported. A tic of 0.3 over
    // 100 would give 333 marks, yet passes because it counts as 0. On the time axis 23 hours are
    // 82800 seconds: a one-second tic gives 82800 marks, a one-minute division 1380, while the
    // one-hour division in the tic row gives only 23.
    const ScaleCase cases[] = {
        {"defaults", 0, 100, 20, 10, "00:04:00", "00:02:00", "00:00:30", kValid, ""},
        {"equal limits", 50, 50, 20, 10, "00:04:00", "00:02:00", "00:00:30", kErrMinEqualsMax, "MinValue"},
        {"limits reversed", 60, 50, 20, 10, "00:04:00", "00:02:00", "00:00:30", kErrMinNotBelowMax, "MinValue"},
        {"tic above span", 0, 100, 0, 200, "00:04:00", "00:02:00", "00:00:30", kErrScaleTic, "ScaleTic"},
        {"division above span", 0, 100, 200, 10, "00:04:00", "00:02:00", "00:00:30", kErrScaleDivision, "ScaleDiv"},
        {"division below tic", 0, 100, 10, 20, "00:04:00", "00:02:00", "00:00:30", kErrScaleTicksAboveDivision,
         "ScaleTic"},
        {"too many divisions replace too many tics", 0, 1000, 2, 1, "00:04:00", "00:02:00", "00:00:30",
         kErrTooManyScaleDivisions, "ScaleDiv"},
        {"a fractional tic counts as 0", 0, 100, 0, 0.3, "00:04:00", "00:02:00", "00:00:30", kValid, ""},
        {"time tic above the range", 0, 100, 20, 10, "00:04:00", "00:02:00", "00:05:00", kErrScaleTic,
         "TimeScaleTic"},
        {"time division above the range", 0, 100, 20, 10, "00:04:00", "00:05:00", "00:00:30", kErrScaleDivision,
         "TimeScaleDiv"},
        {"time division below the tic", 0, 100, 20, 10, "00:04:00", "00:00:20", "00:00:30",
         kErrScaleTicksAboveDivision, "TimeScaleTic"},
        {"too many time tics", 0, 100, 20, 10, "23:00:00", "01:00:00", "00:00:01", kComposedMessage, "TimeScaleTic",
         471},
        {"too many time divisions", 0, 100, 20, 10, "23:00:00", "00:01:00", "00:00:00", kComposedMessage,
         "TimeScaleDiv", 472},
    };
    const TGrTrendRules* rules = TGrTrendRules::Current();
    ASSERT_NE(rules, nullptr);
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        DGrTrend trend;
        trend.GetName().SetText("T1");
        trend.GetMinValue().SetValue(c.minimum);
        trend.GetMaxValue().SetValue(c.maximum);
        trend.GetScaleDiv().SetValue(c.division);
        trend.GetScaleTic().SetValue(c.tic);
        trend.GetXTimeRange().SetText(c.range);
        trend.GetTimeScaleDiv().SetText(c.timeDivision);
        trend.GetTimeScaleTic().SetText(c.timeTic);
        // Two neighbouring rows expect composed messages, so the old one is cleared first;
        // otherwise a message left by the previous row could be mistaken for this one's.
        ClearPendingMessage();
        DDataField* failing = nullptr;
        EXPECT_EQ(rules->ValidateObject(trend, failing), c.code);
        // A null failing field is compared as an empty key, which is how valid rows assert that no
        // field was blamed.
        EXPECT_STREQ(failing ? failing->GetKeyName() : "", c.failing);
        if (c.textId) {
            EXPECT_EQ(GetPendingMessage(), LoadResString(c.textId));
        }
    }
}

TEST_F(GrTrend, FieldChecksGoToTheFamilysRules)
{
    DGrTrend trend;
    EXPECT_TRUE(trend.GetXSampleInt().IsValidText("24:00:00"));  // the later families take up to 99:59:59
    EXPECT_FALSE(trend.GetXSampleInt().IsValidText("00:00:00"));
    EXPECT_TRUE(trend.GetTimeScaleTic().IsValidText("00:00:00"));
    // The sample limit depends on the family: 65534 is accepted here, while 4801 is refused after
    // the switch to the two-curve model below.
    EXPECT_TRUE(trend.GetXSampleCount().IsInRange(65534));
    EXPECT_FALSE(trend.GetXSampleCount().IsInRange(0));
    EXPECT_FALSE(trend.GetGain(3).IsInRange(0.0));
    EXPECT_FALSE(trend.GetYScale().IsChoiceAvailable(5));
    EXPECT_FALSE(trend.GetName().IsValidText("DATABUFF"));
    EXPECT_FALSE(trend.GetName().IsValidText("A.B"));
    EXPECT_FALSE(trend.GetEnableIO().IsValidText("D1"));  // the enable signal is a bit
    EXPECT_TRUE(trend.GetEnableIO().IsValidText("M1"));
    EXPECT_FALSE(trend.GetYMinValueIO().IsValidText("M1"));
    EXPECT_FALSE(trend.GetValueForm().IsAvailable());
    EXPECT_TRUE(trend.GetYMinValueIO().IsAvailable());

    UseTrend("TOGrTrend_J700", false);  // two curves, no colours
    EXPECT_FALSE(trend.GetYMinValueIO().IsAvailable());
    EXPECT_FALSE(trend.GetPlotColor(0).IsAvailable());
    // Gain 0 is still offered, so plot colour 0 is missing because the model has no colours and
    // not because curve 0 is gone.
    EXPECT_TRUE(trend.GetGain(0).IsAvailable());
    EXPECT_FALSE(trend.GetXSampleCount().IsInRange(4801));
}

// In a project check a trend needs a signal on one of the model's curves.
TEST_F(GrTrend, AProjectCheckWantsASignalOnACurveTheModelDraws)
{
    SetProjectTestActive(true, true);
    struct Case
    {
        const char* variant;
        int curve;  // the one curve with a signal; -1 for none
        bool valid;
    };
    // Curve 4 decides the matter: its signal satisfies the six-curve model but not the two-curve
    // one, which draws only curves 0 and 1.
    const Case cases[] = {
        {"TOGrTrend_J700_600", -1, false}, {"TOGrTrend_J700_600", 4, true},
        {"TOGrTrend_J700", 1, true},       {"TOGrTrend_J700", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + std::to_string(c.curve));
        UseTrend(c.variant);
        DGrTrend trend;
        trend.GetName().SetText("T1");
        if (c.curve >= 0)
            trend.GetCurveIO(c.curve).SetText("D1");
        ClearPendingMessage();
        EXPECT_EQ(trend.Verify(0), c.valid);
        // Verify reports only success or failure, so the stored code confirms that the trend
        // failed for its missing signal and not for some other reason.
        EXPECT_EQ(GetLastValidationCode(), c.valid ? kValid : kErrObjectWithoutIO);
    }
}

// Prints the whole object as the short listing when compact is set and as the full documentation
// otherwise. Each call has its own device, so the returned text holds that one print alone.
std::string Printed(DGrTrend& trend, bool compact)
{
    PrintSelection selection;
    selection.printAll = 1;
    selection.compact = compact ? 1 : 0;
    TextPrintDevice device;
    PrintDocument(device, trend, selection, 320, 240);
    return device.GetText();
}

// The listing names the model's curves that have signals; the documentation prints the fixed Y
// limits only where no registers can give them.
TEST_F(GrTrend, ListingAndDocumentationFollowTheModelsCurvesAndRegisters)
{
    DGrTrend trend;
    trend.GetName().SetText("T1");
    trend.GetCurveIO(0).SetText("D1");
    trend.GetCurveIO(4).SetText("D4");
    trend.GetEnableIO().SetText("M1");
    trend.GetYMinValueIO().SetText("D20");
    const std::string listing = Printed(trend, true);
    for (const char* part : {"TREND", "T1", "100,00:00:10", "Analog signal 0", "Analog signal 4", "Enable signal"})
        EXPECT_NE(listing.find(part), std::string::npos) << part << "\n" << listing;
    const std::string documentation = Printed(trend, false);
    for (const char* part : {"TREND  [", "Y Min value reg", "X Time range", "Raised", "YES", "Gain 5"})
        EXPECT_NE(documentation.find(part), std::string::npos) << part << "\n" << documentation;
    EXPECT_EQ(documentation.find("Y Minimum value"), std::string::npos) << documentation;

    // The same object goes on with its signal on curve 4 still stored; the listing must leave it
    // out because this model does not draw that curve.
    UseTrend("TOGrTrend_J700");
    const std::string twoCurves = Printed(trend, true);
    EXPECT_EQ(twoCurves.find("Analog signal 4"), std::string::npos) << twoCurves;
    EXPECT_EQ(Printed(trend, false).find("Y Minimum value"), std::string::npos);  // a register is still set
    // Clearing the register is what brings the fixed minimum back. The switch to a model that does
    // not offer the register was not enough.
    trend.GetYMinValueIO().SetText("");
    EXPECT_NE(Printed(trend, false).find("Y Minimum value"), std::string::npos);
}

struct FamilyCase
{
    const char* variant;
    unsigned curves;
    unsigned gainCalcMode;
    bool valueForm;
    bool erase;
};

TEST_F(GrTrend, FamiliesDifferInCurvesGainCalculatorAndOfferedFields)
{
    // The columns vary separately from the curve count: TOGrTrend and TOGrTrend_J600 both have two
    // curves but differ in gain mode, value form and erase signal. A rule derived from the number
    // of curves would fail here.
    const FamilyCase cases[] = {
        {"TOGrTrend", 2, 1, true, false},           {"TOGrTrend_90_11", 2, 1, true, false},
        {"TOGrTrend_J600", 2, 0, false, true},      {"TOGrTrend_J700_200", 6, 0, false, false},
        {"TOGrTrend_WithDataType", 6, 0, false, true},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.variant);
        UseTrend(c.variant);
        const TGrTrendRules* rules = TGrTrendRules::Current();
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->GetCurveCount(), c.curves);
        EXPECT_EQ(DGrTrend::QueryGainCalcMode(), c.gainCalcMode);
        EXPECT_EQ(rules->IsFieldUsed(TrendField::ValueForm), c.valueForm);
        EXPECT_EQ(rules->IsFieldUsed(TrendField::EraseTrendDataIO), c.erase);
    }
}

// Curves 2 to 5 lose their signals on a two-curve model, and the Y registers become analog
// property dynamics; the query pass reports both and changes nothing.
TEST_F(GrTrend, TheModelChangeToTwoCurvesClearsCurvesAndMovesTheYRegistersIntoDynamics)
{
    DGrTrend trend;
    trend.GetCurveIO(1).SetText("D1");
    trend.GetCurveIO(3).SetText("D3");
    trend.GetYMinValueIO().SetText("D10");
    trend.GetYMaxValueIO().SetText("D11");
    // Has a surplus curve signal but no Y registers, so its purge result can come only from the
    // curves; the first trend gives both reasons at once.
    DGrTrend curvesOnly;
    curvesOnly.GetCurveIO(5).SetText("D5");

    UseTrend("TOGrTrend_J700");
    // With false the purge only reports that something would change. The next three checks confirm
    // that signals, registers and the absent dynamics container are untouched.
    EXPECT_TRUE(trend.PurgeUnsupported(false));
    EXPECT_EQ(trend.GetCurveIO(3).GetText(), "D3");
    EXPECT_EQ(trend.GetYMinValueIO().GetText(), "D10");
    EXPECT_EQ(trend.GetFuncContainer(), nullptr);

    EXPECT_TRUE(trend.PurgeUnsupported(true));
    EXPECT_EQ(trend.GetCurveIO(1).GetText(), "D1");
    EXPECT_TRUE(trend.GetCurveIO(3).IsEmpty());
    EXPECT_TRUE(trend.GetYMinValueIO().IsEmpty());
    EXPECT_TRUE(trend.GetYMaxValueIO().IsEmpty());
    ASSERT_NE(trend.GetFuncContainer(), nullptr);
    const auto& dynamics = trend.GetFuncContainer()->Children();
    // Fatal because the loop below advances the iterator twice without comparing it with the end.
    ASSERT_EQ(dynamics.size(), 2u);
    // The order counts as well: the minimum's dynamic comes before the maximum's, each carrying
    // the register its field held.
    const std::pair<const char*, const char*> expected[] = {{"MINVAL", "D10"}, {"MAXVAL", "D11"}};
    auto dynamic = dynamics.begin();
    for (const auto& [name, io] : expected) {
        const auto* prop = dynamic_cast<const DAnaProp*>((dynamic++)->get());
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->GetPropertyName().GetText(), name);
        EXPECT_EQ(prop->GetIO().GetText(), io);
    }
    // A second pass finds nothing left to do, so the purge can be repeated without adding more
    // dynamics.
    EXPECT_FALSE(trend.PurgeUnsupported(true));

    EXPECT_TRUE(curvesOnly.PurgeUnsupported(false));
    EXPECT_EQ(curvesOnly.GetCurveIO(5).GetText(), "D5");
    EXPECT_TRUE(curvesOnly.PurgeUnsupported(true));
    EXPECT_TRUE(curvesOnly.GetCurveIO(5).IsEmpty());
}

// The default scheme takes the colours of new objects of the kinds the model has.
TEST_F(GrTrend, TheDefaultSchemeTakesNewObjectsColoursAndKnowsWhatATerminalOffers)
{
    const DColorScheme scheme;
    const DGrTrend trend;
    const DGrStaticText text;
    EXPECT_EQ(scheme.GetNumberOfColors(), 16u);
    EXPECT_EQ(scheme.GetColor(52), 7u);
    EXPECT_EQ(scheme.GetColor(53), 1u);
    EXPECT_EQ(scheme.GetColor(60), 8u);
    // Plot colours fill entries 54 to 59, curve index plus 54. Display names count from 1, so
    // curve 2 is entry 56, "Trend - Plot color (3)".
    for (int c = 0; c < DGrTrend::kCurves; ++c)
        EXPECT_EQ(scheme.GetColor(54 + std::size_t(c)), const_cast<DGrTrend&>(trend).GetPlotColor(c).GetValue());
    EXPECT_EQ(scheme.GetColor(51), text.GetTextColorField().GetValue());
    EXPECT_EQ(DColorScheme::GetEntryDisplayName(56), "Trend - Plot color (3)");
    EXPECT_EQ(DColorScheme::GetEntryDisplayName(68), "Undefined");
    EXPECT_EQ(DColorScheme::GetEntryGroup(38), 128u);

    DColorScheme changed;
    // Entry 67 is the last of those tried that accepts a colour; for 68 and 69 SetColor returns 0
    // and the entry still reads as 0.
    for (std::size_t index : {std::size_t(68), std::size_t(69)}) {
        EXPECT_EQ(changed.SetColor(index, 5), 0);
        EXPECT_EQ(changed.GetColor(index), 0u);
    }
    EXPECT_EQ(changed.SetColor(67, 5), 1);

    for (const auto& [variant, curves] : {std::pair{"TOGrTrend_J700_600", 6}, std::pair{"TOGrTrend_J700", 2}}) {
        SCOPED_TRACE(variant);
        UseTrend(variant);
        // Entries 56 to 59 belong to curves 2 to 5 and are offered only with six curves. Entry 57
        // is thus available on the first model and not on the second, while 55 and 60 are
        // available on both.
        for (std::size_t index = 52; index <= 60; ++index)
            EXPECT_EQ(DColorScheme::IsEntryAvailable(*m_terminal, index), index < 56 || index > 59 || curves == 6)
                << index;
        EXPECT_FALSE(DColorScheme::IsEntryAvailable(*m_terminal, 61));  // the model has no touch keys
        EXPECT_FALSE(DColorScheme::IsEntryAvailable(*m_terminal, 68));
    }
}

TEST_F(GrTrend, ASavedSchemeLoadsBackAndMissingKeysKeepTheDefaults)
{
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const fs::path folder = fs::temp_directory_path() / ("trend-scheme-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const DColorScheme defaults;
    DColorScheme scheme;
    scheme.SetColor(0, 4);
    scheme.SetColor(57, 11);
    scheme.SetNumberOfColors(256);
    scheme.SaveFile(folder / "Saved.clr");
    DColorScheme loaded;
    EXPECT_TRUE(loaded.LoadFile(folder / "Saved.clr", 255).empty());
    EXPECT_EQ(loaded.GetNumberOfColors(), 256u);
    // Runs up to and including kNoEntry, so the entry past the usable ones must compare equal too.
    for (std::size_t i = 0; i <= DColorScheme::kNoEntry; ++i)
        EXPECT_EQ(loaded.GetColor(i), scheme.GetColor(i)) << i;

    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before LoadFile opens it.
    std::ofstream(folder / "Partial.clr") << "[ColorScheme]\nGrTrendPlotThreeColor=2\n";
    DColorScheme partial;
    EXPECT_TRUE(partial.LoadFile(folder / "Partial.clr", 15).empty());
    // The key for plot three sets entry 56, curve index 2. Its default is 3, so reading 2 shows
    // that the file was used, while entry 57 and the colour count, which have no key there, keep
    // their defaults.
    EXPECT_EQ(partial.GetColor(56), 2u);
    EXPECT_EQ(partial.GetColor(57), defaults.GetColor(57));
    EXPECT_EQ(partial.GetNumberOfColors(), defaults.GetNumberOfColors());
    fs::remove_all(folder);
}

} // namespace
