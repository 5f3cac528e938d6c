/*
 * Checks how a diagram object changes its behaviour with the diagram family of the current
 * terminal: number of curves, fields offered, defaults, checks, size, register references and
 * listings. The fixture installs a project whose driver knows simple register addresses, then a
 * terminal that reports a chosen family name. Both are shared state that the diagram consults
 * while it works, so a switch of family also changes the answers of diagrams built earlier. A test
 * must therefore select the family before the call it examines, and build a new diagram where it
 * wants that family's defaults.
 */
#include "tests/model/GraphicTestSupport.h"

#include "core/ControllerAddressing.h"
#include "drivers/CRefIOCollector.h"
#include "model/DGrDiagram.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "tests/core/FakeProject.h"

#include <charconv>

namespace {

// Addresses "M<n>" are bits, "D<n>" words and "L<n>" double words (data type 0x40); the driver
// steps the words and double words one register at a time and refuses anything else.
class RegisterDriver final : public ControllerAddressing
{
public:
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t) override { return 1; }
    // Goes by Number alone, so "M5" and "D5" are accepted while "Q5", "D" and the empty text are
    // refused.
    std::uint16_t ValidateIO(const std::string& address) override { return Number(address) >= 0 ? 1 : 0; }
    bool IOToConvNotation(const std::string&, std::string&) override { return false; }
    bool IOFromConvNotation(const std::string&, std::string&) override { return false; }
    // No address is really split: the whole text becomes the base with index 0. What counts is the
    // data type, which lets the field checks tell "L5" from "D5" and refuse it as a double word.
    bool SplitIO(const std::string& address, std::string& base, std::uint32_t& dataType, std::uint16_t& index) override
    {
        base = address;
        dataType = !address.empty() && address[0] == 'L' ? 0x40 : 0;
        index = 0;
        return true;
    }
    bool BuildIO(const std::string&, std::uint32_t, std::uint16_t, std::string&) override { return false; }
    std::uint16_t AddressBase(const std::string&) override { return 10; }
    bool IsDigital(const std::string& address) override { return !address.empty() && address[0] == 'M'; }
    // IsDigital looks at the first letter alone, but this also needs a readable number, so a
    // malformed address such as "Q5" is neither digital nor analog.
    bool IsAnalog(const std::string& address) override { return !IsDigital(address) && Number(address) >= 0; }
    // The limit is inclusive. With lastRegister at 21, "D20" plus 1 gives "D21", while plus 2 is
    // refused and leaves result untouched. Bits are refused at any distance.
    bool AddIO(const std::string& address, std::int32_t n, std::string& result) override
    {
        const long number = Number(address);
        if (IsDigital(address) || number < 0 || number + n > lastRegister)
            return false;
        result = address[0] + std::to_string(number + n);
        return true;
    }
    bool SubtractIO(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    // Orders by letter first, then by number, so "D9" comes before "D10"; comparing the texts
    // would put them the other way round.
    bool CmpIO(const std::string& a, const std::string& b, std::int16_t& result) override
    {
        result = std::int16_t(a == b ? 0 : (a[0] != b[0] ? a[0] - b[0] : Number(a) < Number(b) ? -1 : 1));
        return true;
    }
    bool GetDatatypeString(std::uint32_t, std::string&, std::string&, std::uint16_t&) override { return false; }

    // Public so that a test can lower it and make a run of registers hit the end.
    long lastRegister = 1000;

private:
    // Returns the number after the letter, or -1 for an address this driver does not know. The
    // digits must reach the end of the text, so "D5x" gives -1, as does a number too large for
    // long. from_chars accepts a minus sign, so "D-5" gives -5; callers test for a negative
    // result, not for -1.
    static long Number(const std::string& address)
    {
        if (address.size() < 2 || (address[0] != 'M' && address[0] != 'D' && address[0] != 'L'))
            return -1;
        long number = 0;
        const auto [end, error] = std::from_chars(address.data() + 1, address.data() + address.size(), number);
        return error == std::errc() && end == address.data() + address.size() ? number : -1;
    }
};

class ProjectWithDriver final : public FakeProject
{
public:
    // Every controller number gets the same driver. The pointer leads into this project object, so
    // the project must outlive whoever keeps it.
    ControllerAddressing* GetControllerDriver(unsigned) override { return &driver; }
    RegisterDriver driver;
};

// The graphic test model with the diagram family the test names (no adapter of that name is
// built, so the diagram answers as that family).
class DiagramTerminal : public GraphicTestTerminal
{
public:
    bool HasColors() const override { return colours; }
    DefaultColors GetDefaultColors() const override
    {
        // The colours all differ, and differ from the foreground colour 1, so an expected "7",
        // "12" or "8" in the defaults test shows which of them the diagram took.
        DefaultColors defaults;
        defaults.background = 7;
        defaults.trendCurve1 = 9;
        defaults.trendCurve2 = 12;
        defaults.trendGrid = 8;
        return defaults;
    }
    int GetDefaultFgColor() const override { return 1; }
    // 15 is the highest colour accepted; the 40 and 99 used in the check tables are meant to fail
    // here.
    int ValidateColor(int colour) const override { return colour < 16 ? kValid : kErrColor; }

    // Only the pointer is kept, so the text must live as long as the terminal. The tests pass
    // string literals.
    const char* family = "TOGrDiagram_J900";
    bool colours = true;

protected:
    // Replaces the name for the diagram kind alone; other adapter kinds keep the variant of the
    // base terminal.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GrDiagram ? family : GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

class GrDiagramTest : public GraphicTest
{
protected:
    // The base set-up runs first and its terminal is then replaced. Tests that name no family
    // therefore run on J900, which has two curves.
    void SetUp() override
    {
        GraphicTest::SetUp();
        UseFamily("TOGrDiagram_J900");
    }
    // The name is set before Use, so the terminal already answers as that family when it becomes
    // current.
    void UseFamily(const char* family)
    {
        auto terminal = std::make_unique<DiagramTerminal>();
        terminal->family = family;
        Use(std::move(terminal));
    }

    // count doubles as the index asked for, and the loop ends at the first index refused. The
    // result is right only as long as the entries have no gaps.
    static int EntryCount(DGrDiagram& diagram)
    {
        FieldRef ref;
        int count = 0;
        while (DBase::GetFieldRef(diagram, diagram.GetFieldEnumerator(0), count, ref))
            ++count;
        return count;
    }

    ProjectWithDriver m_project;
    // Must follow m_project: it takes that member's address, and members are destroyed in reverse
    // order, so the services are put back before the project goes.
    ScopedProjectServices m_services{&m_project};
};

TEST_F(GrDiagramTest, OneCurveFamiliesHave25EntriesAndTwoCurveFamilies32)
{
    DGrDiagram diagram;
    ASSERT_EQ(EntryCount(diagram), 32);
    FieldRef ref;
    ASSERT_TRUE(DBase::GetFieldRef(diagram, &DGrDiagram::EnumFields, 0, ref));
    EXPECT_EQ(ref.repeatIndex, 0);
    // A repeat index of -1 marks a field the curves share, whereas 0 and 1 name the curve.
    ASSERT_TRUE(DBase::GetFieldRef(diagram, &DGrDiagram::EnumFields, 2, ref));
    EXPECT_EQ(ref.repeatIndex, -1);
    const char* curveKeys[] = {"RegCount", "YIO", "XIO", "ValueForm", "CurveColor", "Man", "GraphName"};
    const int curveFields[] = {kDgRegCount, kDgYIO, kDgXIO, kDgValueForm, kDgCurveColor, kDgMan, kDgGraphName};
    // The second curve's seven fields fill the tail, indexes 25 to 31, so leaving them out makes
    // 25 entries without moving the earlier ones. Index 27, for example, is entry 2 of the key
    // list, XIO of curve 1.
    for (int i = 25; i < 32; ++i) {
        ASSERT_TRUE(DBase::GetFieldRef(diagram, &DGrDiagram::EnumFields, i, ref));
        EXPECT_EQ(ref.repeatIndex, 1);
        EXPECT_STREQ(ref.field->GetKeyName(), curveKeys[i - 25]);
        EXPECT_EQ(ref.field, &diagram.GetField(curveFields[i - 25], 1));
    }
    diagram.GetGraphName(1).SetText("Second");
    std::string text = WriteTextForm(diagram);
    EXPECT_NE(text.find("RegCount_1=10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("GraphName_1=Second\n"), std::string::npos) << text;
    EXPECT_NE(text.find("YMinValue=0"), std::string::npos) << text;

    UseFamily("TOGrDiagram_J700");
    EXPECT_EQ(EntryCount(diagram), 25);
    // The diagram still holds "Second" as the name of curve 1; the text form must drop it because
    // of the terminal, not because the value is gone.
    text = WriteTextForm(diagram);
    for (const char* key : curveKeys)
        EXPECT_EQ(text.find(std::string(key) + "_1"), std::string::npos) << key;
    EXPECT_NE(text.find("RegCount_0=10\n"), std::string::npos) << text;
}

TEST_F(GrDiagramTest, DefaultsOfTheColourFamilies)
{
    UseFamily("TOGrDiagram_J700");
    DGrDiagram diagram;
    // Curve 1 gets its defaults even though J700 offers one curve. Holding a value and offering a
    // field are separate things: XEditStep below has the default 10 here, yet J700 does not offer
    // it.
    for (int curve : {0, 1}) {
        EXPECT_EQ(diagram.GetRegCount(curve).GetValue(), 10u);
        EXPECT_EQ(diagram.GetField(kDgValueForm, curve).GetText(), "Line");
    }
    const std::pair<int, const char*> values[] = {
        {kDgXMinValue, "0"},    {kDgXMaxValue, "100"}, {kDgXScaleDiv, "20"}, {kDgXScaleTic, "10"},
        {kDgYMinValue, "0"},    {kDgYMaxValue, "100"}, {kDgYScaleDiv, "20"}, {kDgYScaleTic, "10"},
        {kDgGrid, "TRUE"},      {kDgXEditStep, "10"},  {kDgYEditStep, "10"}, {kDgBgColor, "7"},
        {kDgScaleColor, "1"},   {kDgGridColor, "8"},   {kDgCurveThickness, "Thin"},
    };
    for (const auto& [field, value] : values)
        EXPECT_EQ(diagram.GetField(field).GetText(), value) << DiagramKeyName(field);
    EXPECT_EQ(static_cast<DEnumerated&>(diagram.GetField(kDgFrame)).GetValue(), DFFrame::kRaised);
    EXPECT_EQ(diagram.GetField(kDgCurveColor, 1).GetText(), "12");

    UseFamily("TOGrDiagram_J300");
    // A fresh diagram is built after each switch, so no value can be left over from the family
    // before.
    EXPECT_EQ(static_cast<DEnumerated&>(DGrDiagram().GetField(kDgFrame)).GetValue(), DFFrame::kNone);
    UseFamily("TOGrDiagram");
    DGrDiagram base;
    EXPECT_EQ(base.GetRegCount(1).GetValue(), 0u);
    EXPECT_FALSE(base.GetField(kDgFrame).IsAvailable());
}

// The ruling on copies: a copy keeps the second curve on any terminal; archive and text form keep
// the layout of the terminal that is current.
TEST_F(GrDiagramTest, CopyOnAOneCurveTerminalKeepsTheSecondCurve)
{
    DGrDiagram diagram;
    diagram.GetXIO(1).SetText("D300");
    diagram.GetYIO(1).SetText("D400");
    diagram.GetRegCount(1).SetValue(5);
    diagram.GetGraphName(1).SetText("Second");

    // The switch comes after the second curve is filled and before the copy is built, so both
    // copies below are made while one curve is offered.
    UseFamily("TOGrDiagram_J700");
    DGrDiagram copy;
    copy.CopyFrom(diagram);
    // A copy of the copy: a second curve lost in either step would show in the clone.
    std::unique_ptr<DBase> clone = diagram.CreateNew();
    clone->CopyFrom(copy);
    // Back to two curves, so the comparisons run on a terminal that offers the second one.
    UseFamily("TOGrDiagram_J900");
    // The cast gives both list entries the type DBase*; without it the element type could not be
    // deduced.
    for (DBase* object : {static_cast<DBase*>(&copy), clone.get()}) {
        auto& back = static_cast<DGrDiagram&>(*object);
        EXPECT_EQ(back.GetXIO(1).GetText(), "D300");
        EXPECT_EQ(back.GetYIO(1).GetText(), "D400");
        EXPECT_EQ(back.GetRegCount(1).GetValue(), 5u);
        EXPECT_EQ(back.GetGraphName(1).GetText(), "Second");
        EXPECT_TRUE(back.IsEquivalent(diagram));
    }

    // Written and read on a two-curve terminal, the second curve comes back.
    std::unique_ptr<DBase> archived = ArchiveRoundTrip(diagram);
    ASSERT_NE(archived, nullptr);
    EXPECT_TRUE(archived->IsEquivalent(diagram));
    DGrDiagram read;
    ASSERT_TRUE(ReadTextForm(WriteTextForm(diagram), read));
    EXPECT_TRUE(read.IsEquivalent(diagram));
    EXPECT_EQ(read.GetGraphName(1).GetText(), "Second");
}

// The axes' fields also take the short keys of older files, in the order the lines come.
TEST_F(GrDiagramTest, OlderFilesShareTheShortKeysBetweenTheAxes)
{
    DGrDiagram diagram;
    // Each short key comes twice with different values, so a mix-up would show: the first
    // MinValue, -5, must land in the Y axis and the second, 1, in the X axis. The keys with a
    // curve number are read among them as usual.
    const std::string text = "[GrDiagram]\nRegCount_0=4\nYIO_0=D10\nMinValue=-5\nMaxValue=50\nScaleDiv=5\n"
                             "ScaleTic=1\nXIO_0=D20\nMinValue=1\nMaxValue=9\nScaleDiv=2\nScaleTic=0.5\n";
    ASSERT_TRUE(ReadTextForm(text, diagram));
    const std::pair<int, const char*> values[] = {
        {kDgYMinValue, "-5"}, {kDgYMaxValue, "50"}, {kDgYScaleDiv, "5"}, {kDgYScaleTic, "1"},
        {kDgXMinValue, "1"},  {kDgXMaxValue, "9"},  {kDgXScaleDiv, "2"}, {kDgXScaleTic, "0.5"},
    };
    for (const auto& [field, value] : values)
        EXPECT_EQ(diagram.GetField(field).GetText(), value) << DiagramKeyName(field);
    EXPECT_EQ(diagram.GetXIO(0).GetText(), "D20");
    EXPECT_EQ(diagram.GetRegCount(0).GetValue(), 4u);
}

TEST_F(GrDiagramTest, FieldChecksOfTheFamilies)
{
    struct Case
    {
        const char* family;
        int field;
        std::string value;
        int code;
    };
    // kValidNoMessage is the answer for a field the family does not offer, whatever its value.
    // Colour 40 gets it in the base family but kErrColor in J700, and an edit step of 0 gets it in
    // J700 but is too small in J900. The names of 41 and 40 characters mark the length limit from
    // both sides.
    const Case cases[] = {
        {"TOGrDiagram", kDgRegCount, "0", kErrTooSmall},
        {"TOGrDiagram", kDgXIO, "D5", kValid},
        {"TOGrDiagram", kDgXIO, "", kValid},
        {"TOGrDiagram", kDgYIO, "M5", kErrIONotWord},
        {"TOGrDiagram", kDgYIO, "L5", kErrDoubleWord},
        {"TOGrDiagram", kDgYIO, "Q5", kErrInvalidIO},
        {"TOGrDiagram", kDgValueForm, "Bar", kValid},
        {"TOGrDiagram", kDgBgColor, "40", kValidNoMessage},
        {"TOGrDiagram", kDgFrame, "Inset", kValidNoMessage},
        {"TOGrDiagram_J700", kDgBgColor, "40", kErrColor},
        {"TOGrDiagram_J700", kDgBgColor, "15", kValid},
        {"TOGrDiagram_J700", kDgXEditStep, "0", kValidNoMessage},
        {"TOGrDiagram_J700", kDgGrid, "TRUE", kValid},
        {"TOGrDiagram_J900", kDgXEditStep, "0", kErrTooSmall},
        {"TOGrDiagram_J900", kDgCurrentCursorIO, "M3", kErrIONotWord},
        {"TOGrDiagram_J900", kDgCurrentCurveIO, "D3", kValid},
        {"TOGrDiagram_J900", kDgGraphName, std::string(41, 'n'), kErrStringTooLong},
        {"TOGrDiagram_J910_400", kDgGraphName, std::string(40, 'n'), kValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + DiagramKeyName(c.field) + "=" + c.value);
        UseFamily(c.family);
        DGrDiagram diagram;
        DDataField& field = diagram.GetField(c.field);
        // SetText also takes values the rules refuse, such as "Q5"; it is the check afterwards
        // that turns them down.
        field.SetText(c.value);
        // Fetched anew in each round, because the rules belong to the family that is current.
        const TGrDiagramRules* rules = TGrDiagramRules::Current();
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->CheckField(c.field, field), c.code);
    }

    struct Offered
    {
        const char* family;
        unsigned curves;
        bool frame, grid, colour, thickness, man;
    };
    // A name says little about its family: J700_400 has two curves and a thickness, unlike J700. A
    // family name that is not known behaves like the base family instead of failing.
    const Offered families[] = {
        {"TOGrDiagram", 1, false, false, false, false, false},
        {"TOGrDiagram_J700", 1, true, true, true, false, false},
        {"TOGrDiagram_J300", 1, true, false, true, false, false},
        {"TOGrDiagram_J900", 2, true, true, true, true, true},
        {"TOGrDiagram_J700_400", 2, true, true, true, true, false},
        {"TOGrDiagram_J910_400", 2, true, true, true, true, false},
        {"TOGrDiagram_Unknown", 1, false, false, false, false, false},
    };
    for (const Offered& f : families) {
        SCOPED_TRACE(f.family);
        UseFamily(f.family);
        DGrDiagram diagram;
        EXPECT_EQ(DGrDiagram::GetCurveCount(), f.curves);
        EXPECT_EQ(diagram.GetField(kDgFrame).IsAvailable(), f.frame);
        EXPECT_EQ(diagram.GetField(kDgGrid).IsAvailable(), f.grid);
        EXPECT_EQ(diagram.GetField(kDgCurveColor).IsAvailable(), f.colour);
        EXPECT_EQ(diagram.GetField(kDgCurveThickness).IsAvailable(), f.thickness);
        EXPECT_EQ(diagram.GetField(kDgMan).IsAvailable(), f.man);
        // The edit steps have no column of their own, as they come and go with the Man field.
        EXPECT_EQ(diagram.GetField(kDgXEditStep).IsAvailable(), f.man);
    }
    // Colours follow the model's colour schemes.
    auto terminal = std::make_unique<DiagramTerminal>();
    // The family stays at J900, which offers colours, so the missing colour field can come only
    // from this flag.
    terminal->colours = false;
    Use(std::move(terminal));
    EXPECT_FALSE(DGrDiagram().GetField(kDgBgColor).IsAvailable());
    // Without a diagram kind nothing is offered and no value passes.
    m_current.reset();
    // Built after the reset, so the constructor too must cope without a terminal. The curve count
    // is then 0, not the base family's 1.
    DGrDiagram orphan;
    EXPECT_EQ(DGrDiagram::GetCurveCount(), 0u);
    EXPECT_FALSE(orphan.GetField(kDgRegCount).IsAvailable());
    EXPECT_FALSE(orphan.GetField(kDgRegCount).IsValidText("5"));
}

TEST_F(GrDiagramTest, ObjectCheckInItsOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> values;  // on curve 0
        int code;
        int badField;
    };
    // Several rows carry two faults at once, and the expected code shows which test comes first.
    // With both axes cut to 0 to 0 the X minimum is reported; a bad colour wins over a pair count
    // of 0, and so does a bit used as a register. Moving a test inside ValidateObject changes
    // these results.
    const std::vector<Case> cases = {
        {"defaults", {}, kValid, -1},
        {"X range empty before any Y test", {{kDgXMaxValue, "0"}, {kDgYMaxValue, "0"}}, kErrMinEqualsMax, kDgXMinValue},
        {"X minimum above maximum", {{kDgXMinValue, "200"}}, kErrMinNotBelowMax, kDgXMinValue},
        {"Y minimum above maximum", {{kDgYMinValue, "200"}}, kErrMinNotBelowMax, kDgYMinValue},
        {"X division above range", {{kDgXScaleDiv, "200"}}, kErrScaleDivision, kDgXScaleDiv},
        {"Y tic below division", {{kDgYScaleTic, "30"}}, kErrScaleTicksAboveDivision, kDgYScaleTic},
        {"too many Y tics", {{kDgYMaxValue, "100000"}, {kDgYScaleDiv, "0"}}, kErrTooManyScaleTics, kDgYScaleTic},
        {"registers before pair count", {{kDgXIO, "M1"}, {kDgRegCount, "0"}}, kErrIONotWord, kDgXIO},
        {"pair count", {{kDgRegCount, "0"}}, kErrTooSmall, kDgRegCount},
        {"colour before curves", {{kDgBgColor, "99"}, {kDgRegCount, "0"}}, kErrColor, kDgBgColor},
        {"curve name", {{kDgGraphName, "0123456789012345678901234567890123456789x"}}, kErrStringTooLong, kDgGraphName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DGrDiagram diagram;
        // Values go on top of the defaults, 0 to 100 with division 20 and tic 10. A tic of 30 is
        // thus larger than the division, and a maximum of 100000 makes 10000 tics; that row sets
        // the division to 0 so that the division cannot fail first.
        for (const auto& [field, value] : c.values)
            diagram.GetField(field).SetText(value);
        DDataField* bad = nullptr;
        EXPECT_EQ(TGrDiagramRules::Current()->ValidateObject(diagram, bad), c.code);
        // Compares addresses, so the field handed back must be the diagram's own; -1 in the table
        // stands for no field.
        EXPECT_EQ(bad, c.badField < 0 ? nullptr : &diagram.GetField(c.badField));
    }
    // Curve 1's pair count counts only with two curves; its name in every two-curve family.
    DGrDiagram diagram;
    diagram.GetRegCount(1).SetValue(0);
    DDataField* bad = nullptr;
    EXPECT_EQ(TGrDiagramRules::Current()->ValidateObject(diagram, bad), kErrTooSmall);
    EXPECT_EQ(bad, &diagram.GetRegCount(1));
    // The pair count of 0 on curve 1 stays in place, and the same diagram now passes because that
    // curve is not offered.
    UseFamily("TOGrDiagram_J700");
    bad = nullptr;
    EXPECT_EQ(TGrDiagramRules::Current()->ValidateObject(diagram, bad), kValid);
}

// In a project test a diagram needs one curve with both its registers.
TEST_F(GrDiagramTest, ConnectionRule)
{
    struct Case
    {
        const char* x0;
        const char* y0;
        const char* x1;
        const char* y1;
        bool passes;
    };
    // The last row has an X register on each curve but no Y: two half curves do not make a
    // connected one.
    const Case cases[] = {
        {"D10", "", "", "", false}, {"", "", "", "", false},       {"D10", "D20", "", "", true},
        {"", "", "D30", "D40", true}, {"D10", "", "D30", "", false},
    };
    SetProjectTestActive(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x0) + "," + c.y0 + "," + c.x1 + "," + c.y1);
        SetCheckReport(std::make_unique<CTestPointList>());
        DGrDiagram diagram;
        diagram.GetXIO(0).SetText(c.x0);
        diagram.GetYIO(0).SetText(c.y0);
        diagram.GetXIO(1).SetText(c.x1);
        diagram.GetYIO(1).SetText(c.y1);
        // Taken before Verify so that only this diagram's reports count. For "D10" and "D30"
        // without Y registers the difference is 1, for the Y of curve 0; the gap in curve 1 adds
        // no report.
        const int errors = GetTestErrorCount();
        EXPECT_EQ(diagram.Verify(0), c.passes);
        if (c.passes)
            continue;
        EXPECT_EQ(GetLastValidationCode(), kErrObjectWithoutIO);
        // One report for each empty register of curve 0.
        EXPECT_EQ(GetTestErrorCount() - errors, (*c.x0 ? 0 : 1) + (*c.y0 ? 0 : 1));
    }
    // On a one-curve terminal the second curve does not connect the diagram.
    UseFamily("TOGrDiagram_J700");
    DGrDiagram diagram;
    diagram.GetXIO(1).SetText("D30");
    diagram.GetYIO(1).SetText("D40");
    EXPECT_FALSE(diagram.Verify(0));
    // Outside a project test only the object check counts.
    SetProjectTestActive(false, true);
    // The same unconnected diagram that has just failed now passes.
    EXPECT_TRUE(diagram.Verify(0));
}

// The cross reference holds every register of each curve's runs.
TEST_F(GrDiagramTest, RegisterRunsInTheCrossReference)
{
    struct Case
    {
        std::uint32_t count0;
        std::uint32_t count1;
        std::vector<std::string> addresses;
    };
    // A pair count of 0 still lists the first register of each run, so counts of 1 and 0 give the
    // same addresses. With 3 and 2, curve 0 adds two more registers to each of its runs and curve
    // 1 adds one.
    const Case cases[] = {
        {3, 2, {"D10", "D11", "D12", "D20", "D21", "D22", "D30", "D31", "D40", "D41"}},
        {1, 0, {"D10", "D20", "D30", "D40"}},
        {0, 1, {"D10", "D20", "D30", "D40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count0);
        DGrDiagram diagram;
        diagram.GetXIO(0).SetText("D10");
        diagram.GetYIO(0).SetText("D20");
        diagram.GetXIO(1).SetText("D30");
        diagram.GetYIO(1).SetText("D40");
        diagram.GetRegCount(0).SetValue(c.count0);
        diagram.GetRegCount(1).SetValue(c.count1);
        CRefIOCollector collector;
        EXPECT_TRUE(diagram.CollectIOReferences(collector));
        std::vector<std::string> addresses;
        for (CRefIOEntry* entry = collector.GetFirstEntry(); entry; entry = collector.GetNextEntry())
            addresses.push_back(entry->GetAddress().GetText());
        EXPECT_EQ(addresses, c.addresses);
        // Each register of a run refers to the run's field.
        if (CRefIOEntry* entry = collector.FindEntry(std::string_view("D11"))) {
            // D11 is not typed into any field; it is the second step of the run from D10. The
            // lookup finds it in the first row only, hence the condition around it.
            EXPECT_EQ(entry->GetGroups().front()->GetFields().front(), &diagram.GetXIO(0));
        }
    }

    // A run that leaves the driver's registers ends the collection; one curve on a one-curve model.
    m_project.driver.lastRegister = 21;
    DGrDiagram diagram;
    diagram.GetXIO(0).SetText("D20");
    diagram.GetYIO(0).SetText("D10");
    diagram.GetXIO(1).SetText("D30");
    diagram.GetRegCount(0).SetValue(3);
    diagram.GetRegCount(1).SetValue(3);
    CRefIOCollector collector;
    // The result is still true although a run was cut short. D20 steps to D21, the next step would
    // pass 21, and from then on no run is extended, not even the one from D10. D30 is entered
    // although it lies above the limit, as a first register needs no step.
    EXPECT_TRUE(diagram.CollectIOReferences(collector));
    EXPECT_EQ(collector.GetEntryCount(), 4u);  // D10, D20, D21 and the first register of curve 1
    UseFamily("TOGrDiagram_J700");
    m_project.driver.lastRegister = 1000;
    // A new collector, so the four entries from before are not counted again. D30 is still set on
    // curve 1 but must not appear.
    CRefIOCollector oneCurve;
    diagram.CollectIOReferences(oneCurve);
    EXPECT_EQ(oneCurve.GetEntryCount(), 6u);  // D20 to D22 and D10 to D12
}

TEST_F(GrDiagramTest, SmallRectanglesGrowInTheColourFamilies)
{
    DGrDiagram diagram;
    // At least 30 x 30, then as wide as the labels "100" in the 5 x 5 font and the frame need.
    diagram.SetRect({10, 10, 19, 14});
    // The corners are inclusive, so the rectangle asked for was 10 wide and 5 high.
    EXPECT_EQ(diagram.GetWidth(), 38);
    EXPECT_EQ(diagram.GetHeight(), 30);
    // Growing to the right from 310 to a width of 38 would end at 347, so the rectangle has to
    // extend to the left and upwards, with its far corner staying on the last pixel.
    diagram.SetRect({310, 230, 319, 239});  // kept on the 320 x 240 display
    EXPECT_EQ(diagram.GetRight(), 319);
    EXPECT_EQ(diagram.GetBottom(), 239);
    // The base family has no least side: it grows a pixel at a time until its plot area is not empty.
    UseFamily("TOGrDiagram");
    diagram.SetRect({10, 10, 19, 14});
    EXPECT_EQ(diagram.GetWidth(), 28);
    EXPECT_EQ(diagram.GetHeight(), 14);
}

} // namespace

namespace {

// Prints the diagram into a text device and returns the text by value, as the device is gone when
// the function ends.
std::string Listing(DGrDiagram& diagram, bool compact)
{
    PrintSelection selection;
    selection.printAll = 1;
    selection.compact = compact ? 1 : 0;
    TextPrintDevice device;
    PrintDocument(device, diagram, selection, 320, 240);
    return device.GetText();
}

// The positions of the lines in text, in order; npos for a line not found after the one before.
std::vector<std::size_t> Positions(const std::string& text, std::initializer_list<const char*> lines)
{
    // Each search starts one character after the last hit, so a line listed twice needs two places
    // in the text. After a miss the search starts again from the top, which keeps one missing line
    // from turning all later ones into misses.
    std::vector<std::size_t> at;
    for (const char* line : lines)
        at.push_back(text.find(line, at.empty() || at.back() == std::string::npos ? 0 : at.back() + 1));
    return at;
}

TEST_F(GrDiagramTest, ListingAndDocumentation)
{
    DGrDiagram diagram;
    diagram.SetX(12);
    diagram.SetY(34);
    // Curve 0 keeps its default of 10, so the counts 10 and 7 tell the two compact headings apart.
    diagram.GetRegCount(1).SetValue(7);
    diagram.GetXIO(0).SetText("D10");
    diagram.GetYIO(0).SetText("D20");
    diagram.GetXIO(1).SetText("D30");
    diagram.GetYIO(1).SetText("D40");

    // The compact form groups by signal, not by curve: the Y registers of both curves come first
    // as signal 1, then the X registers as signal 2. The full form below goes curve by curve, with
    // X before Y.
    const std::string compact = Listing(diagram, true);
    auto at = Positions(compact, {"DIAGRAM [ 12, 34]  10\n", "DIAGRAM [ 12, 34]  7\n", "Analog signal 1  D20",
                                  "Analog signal 1  D40", "Analog signal 2  D10", "Analog signal 2  D30"});
    // Zero misses means that every line was found and in the given order, since Positions searches
    // forward.
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0) << compact;

    const std::string full = Listing(diagram, false);
    at = Positions(full, {"DIAGRAM  [12,34]", "Analog signal X, 0", "D10", "Analog signal Y, 0", "D20",
                          "Analog signal X, 1", "D30", "Analog signal Y, 1", "D40", "Y Scale division", "Y Scale ticks",
                          "Y Minimum value", "Y Maximum value", "X Scale division", "X Scale ticks", "X Minimum value",
                          "X Maximum value", "Register pair count, 0", "Register pair count, 1", "Value form, 0",
                          "Value form, 1", "Frame", "Raised", "Grid", "YES"});
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0) << full;

    // One curve: no lines of the second.
    UseFamily("TOGrDiagram_J700");
    // The text ", 1" appears in the labels of curve 1, and the full heading "[12,34]" has no space
    // after its comma, so it cannot match. Compact lines carry no curve number, so there the
    // register D30 is looked for instead.
    EXPECT_EQ(Listing(diagram, false).find(", 1"), std::string::npos);
    EXPECT_EQ(Listing(diagram, true).find("D30"), std::string::npos);
}

} // namespace
