/*
 * Drives the trend and diagram adapters of many terminal models through one round trip: a sample
 * object is written to a record, compared with the expected text and memory size, read into a new
 * object and written again. The current terminal is shared state that the fixture's Model()
 * replaces; rule lookups, adapters and the limits on rectangles follow it, so a test selects the
 * model first and creates its objects afterwards. Further tests cover size formulas, field and
 * object checks, and rectangles too small to hold a plot area. The layout tests call the plot
 * geometry directly and select no model.
 */
#include "adapters/graphics/GrRecord.h"
#include "adapters/graphics/TOGrDiagram.h"
#include "adapters/graphics/TOGrTrend.h"
#include "core/FieldChecks.h"
#include "core/Validation.h"
#include "model/DGrDiagram.h"
#include "model/DGrTrend.h"
#include "platform/Profile.h"
#include "raster/canvas/PlotLayout.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/ModelSwitches.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/adapters/AnyModelClass.h"
#include "tests/adapters/TableDriver.h"
#include "tests/project/GraphicAdapterTestSupport.h"
#include "tests/support/TestSettings.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each field of a record ends in a newline, so the count includes empty fields.
std::size_t FieldCount(const std::string& data)
{
    // std::count answers a signed difference; the cast lets the result be compared with unsigned
    // expectations.
    return std::size_t(std::count(data.begin(), data.end(), '\n'));
}

// Models by class name made the current terminal, with the table driver on both controllers.
class PlotAdapters : public TableDriverTest
{
protected:
    // The model made the current terminal (the previous one is let go first).
    Terminal& Model(const char* name) { return m_models.Use(name); }

private:
    // gtest builds a new fixture object per test, so this holder starts afresh each time; tests
    // reach it through Model().
    CurrentModelClass m_models;
};

// Every field a record carries set away from the defaults.
std::unique_ptr<DGrTrend> SampleTrend()
{
    auto trend = std::make_unique<DGrTrend>();
    // Edges are inclusive: x 10 with width 100 gives right 109, and y 20 with height 50 gives
    // bottom 69. These are the corner fields 10, 20, 109, 69 of the trend records.
    trend->SetX(10);
    trend->SetY(20);
    trend->SetWidth(100);
    trend->SetHeight(50);
    trend->GetMinValue().SetValue(-50.0);
    trend->GetMaxValue().SetValue(150.0);
    // Times go into the records as seconds: 00:00:05 becomes 5, the range 00:10:00 becomes 600,
    // and the divisions 00:05:00 and 00:01:00 become 300 and 60.
    trend->GetXSampleInt().SetText("00:00:05");
    trend->GetXSampleCount().SetValue(300);
    trend->GetXTimeRange().SetText("00:10:00");
    trend->GetYScale().SetValue(2);
    trend->GetScaleDiv().SetValue(50.0);
    trend->GetScaleTic().SetValue(25.0);
    trend->GetTimeScaleDiv().SetText("00:05:00");
    trend->GetTimeScaleTic().SetText("00:01:00");
    const char* curves[] = {"D100", "D102", "D104"};
    // Offsets 1.5, 2.5, 3.5, gains 2, 3, 4 and colours 6, 7, 8 differ per curve, so swapped curves
    // would change the record. Families with two curves drop the third: D104 appears just in the
    // ZAVJ700_200 and ZAVJ700_400 records.
    for (int c = 0; c < 3; ++c) {
        trend->GetCurveIO(c).SetText(curves[c]);
        trend->GetOffset(c).SetValue(1.5 + c);
        trend->GetGain(c).SetValue(2.0 + c);
        trend->GetPlotColor(c).SetValue(std::uint32_t(6 + c));
    }
    trend->GetValueForm().SetValue(2);
    trend->GetFrameField().SetValue(2);
    trend->GetGrid().SetValue(0);
    trend->GetEnableIO().SetText("M5");
    trend->GetName().SetText("Tr1");
    trend->GetBgColorField().SetValue(3);
    trend->GetScaleColorField().SetValue(4);
    trend->GetGridColor().SetValue(5);
    trend->GetSampleFullLimit().SetValue(90);
    trend->GetSampleFullIO().SetText("M6");
    trend->GetYMinValueIO().SetText("D10");
    trend->GetYMaxValueIO().SetText("D11");
    // Of the models in the golden table, the two ending in _400 carry this address; ZAVJ700_200
    // stops at D11 and the object number.
    trend->GetEraseTrendDataIO().SetText("M7");
    trend->GetObjectId().SetValue(9);
    return trend;
}

// Shared by the trend and the diagram table: the model's class name, the full payload with one
// newline per field, and the memory size of the sample object on that model.
struct GoldenCase
{
    const char* model;
    const char* record;
    std::uint32_t size;
};

TEST_F(PlotAdapters, GoldenTrendRecordsOfEachGenerationReadBackEqual)
{
    // The sizes include the sample history. ZAV90_100: 300 samples need 2 blocks of 200, so 58 + 2
    // curves * 2 * 1200 = 4858. ZAVJ700_100: 300 samples count as 3 + 1 hundreds, so 2 curves * 4
    // * 644 = 5152 of its 5272 bytes are history.
    const GoldenCase cases[] = {
        {"ZAV90_100",
         "10\n20\n109\n69\n29\n23\n97\n61\n0\n-50\n150\n5\n300\n600\n1\n50\n25\n300\n60\nD100\n0\nD102\n0\n1\n2\n",
         4858},
        {"ZAV90_110",
         "10\n20\n109\n69\n29\n23\n97\n61\n0\n-50\n150\n5\n300\n600\n1\n50\n25\n300\n60\nD100\n0\nD102\n0\n1\n2\nM5\nTr1\n",
         70},
        {"ZAVJ700_100",
         "0\n10\n20\n109\n69\n0\n-50\n150\n5\n300\n600\n1\n50\n25\n300\n60\nD100\nD102\n1.5\n2.5\n2\n3\n0\n2\n0\nM5\nTr1\n3\n4\n5\n6\n7\n",
         5272},
        {"ZAVJ700_200",
         "0\n10\n20\n109\n69\n0\n-50\n150\n5\n300\n600\n1\n50\n25\n300\n60\nD100\nD102\n1.5\n2.5\n2\n3\n0\n2\n0\nM5\nTr1\n3\n4\n5\n6\n7\nD104\n\n\n\n3.5\n0\n0\n0\n4\n1\n1\n1\n8\n2\n5\n15\n90\nM6\nD10\nD11\n9\n",
         188},
        {"ZAVJ300_100",
         "0\n10\n20\n109\n69\n0\n-50\n150\n5\n600\n1\n50\n25\n300\n60\nD100\nD102\n1.5\n2.5\n2\n3\n0\n2\n9\n",
         99},
        {"ZAVJ600_400",
         "0\n10\n20\n109\n69\n0\n-50\n150\n5\n600\n1\n50\n25\n300\n60\nD100\nD102\n1.5\n2.5\n2\n3\n0\n2\nTr1\n300\nM5\n90\nM6\nD10\nD11\nM7\n9\n",
         5424},
        {"ZAVJ700_400",
         "0\n10\n20\n109\n69\n0\n-50\n150\n5\n300\n600\n1\n50\n25\n300\n60\nD100\nD102\n1.5\n2.5\n2\n3\n0\n2\n0\nM5\nTr1\n3\n4\n5\n6\n7\nD104\n\n\n\n3.5\n0\n0\n0\n4\n1\n1\n1\n8\n2\n5\n15\n90\nM6\nD10\nD11\nM7\n9\n",
         315},
    };
    for (const GoldenCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        // Made anew for each model and after the switch, because setting a rectangle applies the
        // limits of the current terminal.
        std::unique_ptr<DGrTrend> trend = SampleTrend();
        ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrTrend);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(GetRecordTagOfObject(model, *trend), "TR");
        const Written written = Write(*adapter, *trend);
        EXPECT_EQ(written.data, c.record);
        EXPECT_EQ(adapter->GetMemorySize(*trend), c.size);

        // The second record is compared rather than the fields: what a family does not carry, such
        // as the third curve on ZAVJ700_100, stays at its default in the object read back.
        DGrTrend read;
        ReadBack(*adapter, written.frame, read);
        EXPECT_EQ(Write(*adapter, read).data, c.record);
        EXPECT_EQ(read.GetRect(), trend->GetRect());
    }
}


// The J600 record when the profile asks TARVIK30_420 for historical trends, the J300 record
// otherwise; the answer is read once per run.
TEST_F(PlotAdapters, TheProfileValueSwitchesTarvik30_420sTrendRecord)
{
    // The round without the profile value comes first and must give the shorter record; the second
    // round must not inherit its answer.
    for (const bool historical : {false, true}) {
        // Both resets must come before Model(): the switch's answer is remembered, so a profile
        // value written later would have no effect on this round.
        ResetTestSettings();
        ForgetRememberedModelSwitches();
        if (historical)
            Profile::WriteString("General", "U30HistoricalTrend", "Yes");
        Terminal& model = Model("TARVIK30_420");
        std::unique_ptr<DGrTrend> trend = SampleTrend();
        ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrTrend);
        ASSERT_NE(adapter, nullptr);
        const std::string data = Write(*adapter, *trend).data;
        // The two lengths are those of the golden trend tables: 32 fields as for ZAVJ600_400, 24
        // as for ZAVJ300_100. The trend's name is in the longer one and missing from the shorter.
        EXPECT_EQ(FieldCount(data), historical ? 32u : 24u) << data;
        EXPECT_EQ(data.find("Tr1\n") != std::string::npos, historical);
    }
    // Clears the profile value and the remembered answer again, so that a test that follows in the
    // same process does not see historical trends switched on.
    ResetTestSettings();
    ForgetRememberedModelSwitches();
}

// The history of a connected curve on the six-curve families: blocks of 200 samples and one more,
// each the three history headers (54 bytes) and 1201 or 1601 bytes by the data type.
TEST_F(PlotAdapters, TrendHistorySizesByDataTypeAndSampleCount)
{
    const Terminal& model = Model("ZAVJ700_200");
    struct HistoryCase
    {
        std::uint32_t dataType;
        std::uint32_t samples;
        std::uint32_t bytes;
    };
    // 1255 is 54 + 1201 and 1655 is 54 + 1601. Samples round up to whole blocks before the extra
    // one is added: 200 give 1 + 1 = 2 blocks, 201 give 2 + 1 = 3, and 4800 give 24 + 1 = 25.
    // Other type codes, 3 among them, take 0 bytes.
    const HistoryCase cases[] = {
        {2, 100, 2 * 1255},   {1024, 200, 2 * 1255}, {4096, 201, 3 * 1255}, {16, 100, 2 * 1655},
        {8192, 1, 2 * 1655},  {32768, 4800, 25 * 1655}, {0, 100, 0}, {0x40000, 100, 0}, {3, 100, 0},
    };
    for (const HistoryCase& c : cases)
        EXPECT_EQ(TrendCurveHistoryBytes(model, c.dataType, c.samples), c.bytes) << c.dataType << " " << c.samples;

    // The J700 family: 644 bytes a hundred samples and one hundred more, per connected curve.
    Model("ZAVJ700_100");
    // Fetched after the switch to ZAVJ700_100; the adapter of the model selected before would
    // count by the other rule.
    ObjectAdapter* adapter = GetCurrentTerminal()->GetObjectHandler(kTypeGrTrend);
    ASSERT_NE(adapter, nullptr);
    DGrTrend trend;
    trend.GetCurveIO(0).SetText("D100");
    // One connected curve with the default sample count, which fits in one hundred: 1 + 1 hundreds
    // of 644 bytes, plus 10 bytes for the object and its address.
    EXPECT_EQ(adapter->GetMemorySize(trend), 10u + 2 * 644);
    trend.GetName().SetText("T1");
    trend.GetCurveIO(1).SetText("D102");
    trend.GetXSampleCount().SetValue(4800);
    // 4800 samples are 48 hundreds, and one more makes 49, for two curves. The 27 bytes in front
    // cover the object, the two addresses, the name and the changed sample count.
    EXPECT_EQ(adapter->GetMemorySize(trend), 17u + 10 + 49 * 2 * 644);
    DDataField* failing = nullptr;
    // The adapter also implements the rules interface; casting to a reference throws if it does
    // not, so no null check is needed. The largest history tried here still passes the object's
    // check.
    EXPECT_EQ(dynamic_cast<TGrTrendRules&>(*adapter).ValidateObject(trend, failing), kValid);
}

// The oldest trend takes 58 bytes and 1200 per block of 200 samples of each connected curve: the
// default trend passes its check.
TEST_F(PlotAdapters, TheOldestTrendsSizeCountsWholeSampleBlocks)
{
    Model("ZAV90_100");
    ObjectAdapter* adapter = GetCurrentTerminal()->GetObjectHandler(kTypeGrTrend);
    ASSERT_NE(adapter, nullptr);
    DGrTrend trend;
    // No curve is connected yet, so no history is counted.
    EXPECT_EQ(adapter->GetMemorySize(trend), 58u);
    trend.GetCurveIO(0).SetText("D100");
    EXPECT_EQ(adapter->GetMemorySize(trend), 58u + 1200);
    DDataField* failing = nullptr;
    EXPECT_EQ(dynamic_cast<TGrTrendRules&>(*adapter).ValidateObject(trend, failing), kValid);
    // One sample beyond a block boundary costs a whole block: 201 samples take 2 * 1200 bytes.
    // Unlike the later families, this one adds no spare block.
    trend.GetXSampleCount().SetValue(201);
    EXPECT_EQ(adapter->GetMemorySize(trend), 58u + 2 * 1200);
    trend.GetCurveIO(1).SetText("D102");
    trend.GetXSampleCount().SetValue(4800);
    // 4800 samples fill exactly 24 blocks for each of the two curves: 58 + 57600 = 57658 bytes.
    EXPECT_EQ(adapter->GetMemorySize(trend), 58u + 24 * 2 * 1200);
    EXPECT_EQ(dynamic_cast<TGrTrendRules&>(*adapter).ValidateObject(trend, failing), kValid);
}

// The count comes from the rules of the current model: 10 for ZAVJ300_100 and TARVIK30_400, 0 for
// the other variants listed.
TEST_F(PlotAdapters, TrendLimitPerVariant)
{
    const std::pair<const char*, unsigned> limits[] = {
        {"ZAV90_100", 0},    {"ZAV90_110", 0},   {"ZAVJ700_100", 0}, {"ZAVJ300_100", 10}, {"TARVIK30_400", 10},
        {"ZAVJ600_400", 0},  {"ZAVJ700_200", 0}, {"TARVIK70_410", 0}, {"TARVIK41_420", 0},
    };
    for (const auto& [name, most] : limits) {
        Model(name);
        // Looked up again in each round, since Current() answers for the terminal that Model() has
        // just selected.
        const TGrTrendRules* rules = TGrTrendRules::Current();
        ASSERT_NE(rules, nullptr) << name;
        EXPECT_EQ(rules->GetMaxTrendCount(), most) << name;
    }
}

// Trends and diagrams stay inside the display with a plot area that is not empty.
TEST_F(PlotAdapters, FittedRectanglesOfTrendsAndDiagrams)
{
    // Generic over the adapter and object type, so that trends and diagrams share it. The object
    // is passed twice, once as the base class that gives the rectangle and once as the type
    // GetPlotArea expects; the font it reports is not used.
    const auto plotOf = [](const DGrObject& object, auto& adapter, auto& typed) {
        int font = 0;
        const GrRect r = object.GetRect();
        return adapter.GetPlotArea(typed, PlotRect{r.Left(), r.Top(), r.Right(), r.Bottom()}, font);
    };
    for (const char* name : {"ZAVJ700_100", "ZAVJ700_200", "ZAV90_110", "ZAVJ300_100"}) {
        Terminal& model = Model(name);
        SCOPED_TRACE(name);
        const int width = model.GetDisplay()->GetPixelWidth();
        auto* adapter = dynamic_cast<TOGrTrend*>(model.GetObjectHandler(kTypeGrTrend));
        ASSERT_NE(adapter, nullptr);
        DGrTrend trend;
        // 20 by 20 pixels leave no room for a plot area, so SetRect itself must enlarge the trend.
        // The sum of the sides, 40 as requested, has to come out larger.
        trend.SetRect({10, 10, 29, 29});
        // Edges are inclusive, so equal edges still mean one pixel of plot area.
        const PlotRect plot = plotOf(trend, *adapter, trend);
        EXPECT_LE(plot.top, plot.bottom);
        EXPECT_LE(plot.left, plot.right);
        EXPECT_GT(trend.GetWidth() + trend.GetHeight(), 40);
        // 100 pixels wide and hanging 50 pixels over the right edge: the trend must be moved left
        // by 50, not cut, so its width stays 100.
        trend.SetRect({width - 50, 10, width + 49, 109});
        EXPECT_EQ(trend.GetRight(), width - 1);
        EXPECT_EQ(trend.GetWidth(), 100);
    }
    Model("ZAVJ700_100");
    DGrDiagram diagram;
    // A request for 10 by 10 pixels grows to at least 30 in both directions on this family.
    diagram.SetRect({5, 5, 14, 14});
    EXPECT_GE(diagram.GetWidth(), 30);
    EXPECT_GE(diagram.GetHeight(), 30);
    auto* adapter = dynamic_cast<TOGrDiagram*>(GetCurrentTerminal()->GetObjectHandler(kTypeGrDiagram));
    ASSERT_NE(adapter, nullptr);
    const PlotRect plot = plotOf(diagram, *adapter, diagram);
    EXPECT_LE(plot.top, plot.bottom);
    EXPECT_LE(plot.left, plot.right);

    Model("ZAV90_110");
    DGrDiagram small;
    // The oldest diagram layout starts from 4 by 4 pixels in the display's corner, and here the
    // plot area must be more than one pixel in each direction.
    small.SetRect({0, 0, 3, 3});
    auto* base = dynamic_cast<TOGrDiagram*>(GetCurrentTerminal()->GetObjectHandler(kTypeGrDiagram));
    ASSERT_NE(base, nullptr);
    const PlotRect grown = plotOf(small, *base, small);
    EXPECT_GT(grown.bottom, grown.top);
    EXPECT_GT(grown.right, grown.left);
}

// A display too small for any plot area ends the growth with the rectangle filling the display.
TEST(PlotLayout, GrowthStopsAtTheDisplaysEdges)
{
    // Fixed axis ranges of -1000 to 1000 make the plot area depend on the rectangle alone, the
    // form in which FitPlotRect takes a layout.
    const auto diagram = [](const PlotRect& r) { return LayoutDiagramZAV90(r, -1000, 1000, -1000, 1000); };
    for (const PlotGrowth growth : {PlotGrowth::ByPixel, PlotGrowth::ByDifference}) {
        // On a display of 12 by 10 pixels the area stays empty however far the rectangle grows.
        // Both ways of growing must end, and with the same result, 0, 0 to 11, 9.
        EXPECT_EQ(FitPlotRect({2, 3, 5, 6}, 12, 10, growth, diagram), (PlotRect{0, 0, 11, 9}));
        // Room enough: only grown where the plot area was empty, and moved into the display first.
        const PlotRect fitted = FitPlotRect({90, 5, 130, 20}, 120, 100, growth, diagram);
        // The request reached to 130 on a display 120 pixels wide; after fitting, its right edge
        // is the last column.
        EXPECT_EQ(fitted.right, 119);
        const PlotRect plot = diagram(fitted);
        EXPECT_GE(plot.right, plot.left);
        EXPECT_GE(plot.bottom, plot.top);
    }
    // The oldest trend's plot area leaves half a time label at each end and the scale's labels.
    EXPECT_EQ(LayoutTrendAreaZAV90({10, 20, 109, 69}, -50, 150, 1, true), (PlotRect{29, 23, 97, 61}));
    // The area expected just above, 29, 23, 97, 61, is the one the ZAV90 trend records carry after
    // their corners. With the last two arguments changed, the right edge moves in from 97 to 89
    // and the left from 29 to 30.
    EXPECT_EQ(LayoutTrendAreaZAV90({10, 20, 109, 69}, -50, 150, 0, false), (PlotRect{30, 23, 89, 61}));
}

// The J-series trend font follows the height, lowered while the labelled steps do not fit.
TEST(PlotLayout, TrendFontByHeight)
{
    // The second number is the font code expected for a rectangle from row 0 to the given bottom
    // row; it rises by one at each of the four heights.
    for (const auto& [height, code] : {std::pair{60, 0}, {100, 1}, {150, 2}, {220, 3}}) {
        // The font is an output argument; -1 is none of the expected codes, so a call that left it
        // alone would fail.
        int font = -1;
        LayoutTrendAreaJ({0, 0, 299, height}, 0, 100, 2, true, 0, 120, false, 1, font);
        EXPECT_EQ(font, code) << height;
    }
    int font = -1;
    const PlotRect plain = LayoutTrendAreaJ({0, 0, 299, 150}, 0, 100, 0, true, 0, 120, false, 1, font);
    // Differs from the call before in the touch argument alone, so the 31 rows lost at the bottom
    // are due to it.
    const PlotRect touch = LayoutTrendAreaJ({0, 0, 299, 150}, 0, 100, 0, true, 0, 120, true, 1, font);
    EXPECT_EQ(plain.bottom - touch.bottom, 31);
    // Steps of 1 over 0 to 100 leave no room for a larger font.
    LayoutTrendAreaJ({0, 0, 299, 220}, 0, 100, 0, true, 0, 1, false, 1, font);
    // With bottom row 220 the loop above got code 3; the dense labels bring the same height down
    // to the smallest code.
    EXPECT_EQ(font, 0);
}


// A diagram with two unlike curves, shared by the golden records of the diagram families. Call it
// after selecting the model, because SetRect fits the rectangle to the current display.
std::unique_ptr<DGrDiagram> SampleDiagram()
{
    auto diagram = std::make_unique<DGrDiagram>();
    diagram->SetRect({10, 20, 129, 109});
    const std::pair<int, double> axes[] = {{kDgYMinValue, -100}, {kDgYMaxValue, 100}, {kDgYScaleDiv, 50},
                                           {kDgYScaleTic, 25},   {kDgXMinValue, 0},    {kDgXMaxValue, 1000},
                                           {kDgXScaleDiv, 250},  {kDgXScaleTic, 125}};
    // GetField answers the common field type; the cast holds because the eight fields listed are
    // axis values stored as doubles.
    for (const auto& [field, value] : axes)
        static_cast<DDouble&>(diagram->GetField(field)).SetValue(value);
    // The curves differ in each of these settings, for example 12 and 13 registers, colours 5 and
    // 6, and a name for the first alone. A record that mixed them up would not match.
    for (int curve = 0; curve < 2; ++curve) {
        diagram->GetRegCount(curve).SetValue(std::uint32_t(12 + curve));
        diagram->GetYIO(curve).SetText(curve ? "D210" : "D200");
        diagram->GetXIO(curve).SetText(curve ? "D110" : "D100");
        // Value forms 2 and 1 appear in the records as codes 1 and 0.
        SetFieldValue(diagram->GetField(kDgValueForm, curve), 2 - curve);
        SetFieldValue(diagram->GetField(kDgCurveColor, curve), 5 + curve);
        SetFieldValue(diagram->GetField(kDgMan, curve), 1 - curve);
        diagram->GetGraphName(curve).SetText(curve ? "" : "Flow");
    }
    const std::pair<int, int> fields[] = {{kDgFrame, 2},         {kDgBgColor, 3},        {kDgScaleColor, 4},
                                          {kDgGrid, 0},          {kDgGridColor, 8},      {kDgCurveThickness, 2},
                                          {kDgYEditStep, 4},     {kDgXEditStep, 6}};
    for (const auto& [field, value] : fields)
        SetFieldValue(diagram->GetField(field), value);
    diagram->GetField(kDgCurrentCursorIO).SetText("D300");
    diagram->GetField(kDgCurrentCurveIO).SetText("D301");
    diagram->GetObjectId().SetValue(9);
    return diagram;
}

// The diagram record of each family, read back into a new diagram: the same record again.
TEST_F(PlotAdapters, GoldenDiagramRecordsReadBackEqual)
{
    // The first three families write one curve; ZAVJ900_100 and ZAVJ700_400 append the second from
    // the field 13 on, then the edit steps, cursor addresses and names. Those two records are
    // alike, yet the memory sizes are 127 and 153.
    const GoldenCase cases[] = {
        {"ZAV90_110",
         "10\n20\n129\n109\n34\n23\n119\n100\n12\nD200\n-100\n100\n50\n25\nD100\n0\n1000\n250\n125\n1\n",
         50},
        {"ZAVJ700_100",
         "10\n20\n129\n109\n2\n12\nD200\n-100\n100\n50\n25\nD100\n0\n1000\n250\n125\n1\n2\n3\n4\n5\n0\n8\n",
         78},
        {"ZAVJ300_100",
         "10\n0\n129\n63\n2\n12\nD200\n-100\n100\n50\n25\nD100\n0\n1000\n250\n125\n1\n2\n9\n",
         73},
        {"ZAVJ900_100",
         "10\n20\n129\n109\n2\n12\nD200\n-100\n100\n50\n25\nD100\n0\n1000\n250\n125\n1\n2\n3\n4\n5\n0\n8\n13\nD210\nD110\n0\n6\n1\n4\n6\nD300\nD301\n1\n0\nFlow\n\n9\n",
         127},
        {"ZAVJ700_400",
         "10\n20\n129\n109\n2\n12\nD200\n-100\n100\n50\n25\nD100\n0\n1000\n250\n125\n1\n2\n3\n4\n5\n0\n8\n13\nD210\nD110\n0\n6\n1\n4\n6\nD300\nD301\n1\n0\nFlow\n\n9\n",
         153},
    };
    for (const GoldenCase& c : cases) {
        Terminal& model = Model(c.model);
        SCOPED_TRACE(c.model);
        // The model must be current before this call. On ZAVJ300_100 the requested 10, 20 to 129,
        // 109 is fitted to 10, 0 to 129, 63, which is what its record holds.
        std::unique_ptr<DGrDiagram> diagram = SampleDiagram();
        ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrDiagram);
        ASSERT_NE(adapter, nullptr);
        EXPECT_EQ(GetRecordTagOfObject(model, *diagram), "DG");
        const Written written = Write(*adapter, *diagram);
        EXPECT_EQ(written.data, c.record);
        EXPECT_EQ(adapter->GetMemorySize(*diagram), c.size);

        // A new object has no value of the sample, so a field the reader skipped would show up in
        // the second record.
        DGrDiagram read;
        ReadBack(*adapter, written.frame, read);
        EXPECT_EQ(Write(*adapter, read).data, c.record);
        EXPECT_EQ(read.GetRect(), diagram->GetRect());
    }
}

// A J-series record whose later fields are empty keeps the defaults; an unknown value form code
// reads as a line.
TEST_F(PlotAdapters, ShortDiagramRecordsKeepTheDefaults)
{
    Terminal& model = Model("ZAVJ900_100");
    ObjectAdapter* adapter = model.GetObjectHandler(kTypeGrDiagram);
    ASSERT_NE(adapter, nullptr);
    DGrDiagram read;
    // Seventeen fields: the corners, empty frame and register count, the address D1, nine empty
    // fields and the value form code 7. The record ends there, before the colours, the second
    // curve and the names.
    ReadBack(*adapter, FrameOf({"5", "6", "105", "86", "", "", "D1", "", "", "", "", "", "", "", "", "", "7"}), read);
    EXPECT_EQ(read.GetRect(), (GrRect{5, 6, 105, 86}));
    EXPECT_EQ(read.GetYIO(0).GetText(), "D1");
    // The empty sixth field leaves the default of 10 registers.
    EXPECT_EQ(read.GetRegCount(0).GetValue(), 10u);
    EXPECT_EQ(FieldValue(read.GetField(kDgValueForm)), 1);
    EXPECT_EQ(FieldValue(read.GetField(kDgFrame)), 1);
    EXPECT_EQ(read.GetGraphName(1).GetText(), "");
    // This field lies beyond the end of the record, so its default comes from the new object too.
    EXPECT_EQ(FieldValue(read.GetField(kDgXEditStep)), 10);
}

// The object checks, and the size of a new diagram: only what differs from a fresh one counts.
TEST_F(PlotAdapters, DiagramChecksAndSizes)
{
    for (const char* name : {"ZAV90_110", "ZAVJ700_100", "ZAVJ300_100", "ZAVJ900_100", "TARVIK70_410"}) {
        Model(name);
        SCOPED_TRACE(name);
        const TGrDiagramRules* rules = TGrDiagramRules::Current();
        ASSERT_NE(rules, nullptr);
        DGrDiagram diagram;
        DDataField* bad = nullptr;
        EXPECT_EQ(rules->ValidateObject(diagram, bad), kValid);
        // The default minimum of the X axis is 0, so a maximum of 0 makes the range empty. That
        // has a code of its own, apart from a maximum of -1 below the minimum; the first case
        // names the minimum as the failing field.
        static_cast<DDouble&>(diagram.GetField(kDgXMaxValue)).SetValue(0);
        EXPECT_EQ(rules->ValidateObject(diagram, bad), kErrMinEqualsMax);
        EXPECT_EQ(bad, &diagram.GetField(kDgXMinValue));
        static_cast<DDouble&>(diagram.GetField(kDgXMaxValue)).SetValue(-1);
        EXPECT_EQ(rules->ValidateObject(diagram, bad), kErrMinNotBelowMax);
        // Restores a valid range first, since the axis error would otherwise hide the register
        // count of 0.
        static_cast<DDouble&>(diagram.GetField(kDgXMaxValue)).SetValue(100);
        diagram.GetRegCount(0).SetValue(0);
        EXPECT_EQ(rules->ValidateObject(diagram, bad), kErrTooSmall);
        EXPECT_EQ(bad, &diagram.GetRegCount(0));
    }
    Model("ZAVJ700_100");
    ObjectAdapter* adapter = GetCurrentTerminal()->GetObjectHandler(kTypeGrDiagram);
    ASSERT_NE(adapter, nullptr);
    DGrDiagram diagram;
    EXPECT_EQ(adapter->GetMemorySize(diagram), 6u);
    diagram.SetX(4);                         // moves the right edge too
    diagram.GetGraphName(0).SetText("abc");  // counted whether the family offers names or not
    // 6 for a new diagram, 3 each for the changed left and right edges, and 3 characters plus 3
    // for the name: 18 bytes.
    EXPECT_EQ(adapter->GetMemorySize(diagram), 6u + 2 * 3 + 3 + 3);
    Model("ZAV90_110");
    // The oldest family takes a fixed 50 bytes: this nearly default diagram costs as much as the
    // full sample in the golden table.
    EXPECT_EQ(GetCurrentTerminal()->GetObjectHandler(kTypeGrDiagram)->GetMemorySize(diagram), 50u);
}


// Time texts: a clock time on the oldest families; the later ones clamp the parts to 99:59:59.
TEST_F(PlotAdapters, TrendTimeTextsByFamily)
{
    // The expected text after the check is part of the case, because CheckField may rewrite the
    // field it is given.
    struct TimeCase
    {
        const char* model;
        const char* text;
        int code;
        const char* fixed;
    };
    // Accepted times come back with two digits per part, and 120:75:80 is cut to 99:59:59. Refused
    // texts stay as typed; a zero interval is refused on both families, 24:00:00 just on the older
    // one.
    const TimeCase cases[] = {
        {"ZAV90_110", "24:00:00", kErrInvalidTime, "24:00:00"},  {"ZAV90_110", "1:2:3", kValid, "01:02:03"},
        {"ZAV90_110", "00:00:00", kErrInvalidTime, "00:00:00"},  {"ZAVJ700_100", "24:00:00", kValid, "24:00:00"},
        {"ZAVJ700_100", "120:75:80", kValid, "99:59:59"},        {"ZAVJ700_100", "00:00:00", kErrInvalidTime, "00:00:00"},
        {"ZAVJ700_100", "1:2", kErrInvalidTime, "1:2"},
    };
    for (const TimeCase& c : cases) {
        Model(c.model);
        DGrTrend trend;
        trend.GetXSampleInt().SetText(c.text);
        // Must run before the text is compared: the check itself stores the corrected time.
        EXPECT_EQ(TGrTrendRules::Current()->CheckField(TrendField::XSampleInt, trend.GetXSampleInt()), c.code)
            << c.model << " " << c.text;
        EXPECT_EQ(trend.GetXSampleInt().GetText(), c.fixed) << c.model << " " << c.text;
    }
}

} // namespace
