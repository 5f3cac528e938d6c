/*
 * Tests the functions that make a graphic object change at run time: digital and analog
 * properties, size and move. A fake project supplies an address driver that tells bits from words
 * by the first letter, and a configurable terminal decides which trend adapter and colour
 * behaviour the property table sees. Objects are built in code, sent through archive and text
 * form, validated, and listed. The fixture must have its project and terminal in place before a
 * check or table lookup runs, since the results depend on both.
 */
#include "core/ControllerAddressing.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TextPrintDevice.h"
#include "core/DFuncContainer.h"
#include "core/StringTable.h"
#include "model/DFunc.h"
#include "model/DGrRectangle.h"
#include "model/TGrTrendRules.h"
#include "tests/core/FakeProject.h"
#include "tests/model/GraphicTestSupport.h"
#include "tests/support/StandInAdapter.h"

#include <gtest/gtest.h>

namespace {

// Addresses starting with "M" are bits, with "D" words.
class BitWordDriver final : public ControllerAddressing
{
public:
    std::uint16_t IsDatatypeSupported(const std::string&, std::uint32_t) override { return 1; }
    std::uint16_t ValidateIO(const std::string&) override { return 0; }
    bool IOToConvNotation(const std::string&, std::string&) override { return false; }
    bool IOFromConvNotation(const std::string&, std::string&) override { return false; }
    bool SplitIO(const std::string&, std::string&, std::uint32_t&, std::uint16_t&) override { return false; }
    bool BuildIO(const std::string&, std::uint32_t, std::uint16_t, std::string&) override { return false; }
    std::uint16_t AddressBase(const std::string&) override { return 10; }
    // An empty address is neither bit nor word, so an unset address fails the digital and the
    // analog property check alike.
    bool IsDigital(const std::string& address) override { return !address.empty() && address[0] == 'M'; }
    bool IsAnalog(const std::string& address) override { return !address.empty() && address[0] == 'D'; }
    bool AddIO(const std::string&, std::int32_t, std::string&) override { return false; }
    bool SubtractIO(const std::string&, const std::string&, std::uint32_t&) override { return false; }
    bool CmpIO(const std::string&, const std::string&, std::int16_t&) override { return false; }
    bool GetDatatypeString(std::uint32_t, std::string&, std::string&, std::uint16_t&) override { return false; }
};

// Hands out the same driver for whatever controller number is asked, so the tests need not set up
// a controller.
class ProjectWithDriver final : public FakeProject
{
public:
    ControllerAddressing* GetControllerDriver(unsigned) override { return &driver; }
    BitWordDriver driver;
};

// A trend adapter whose model draws six curves.
class SixCurveTrend : public StandInAdapter, public TGrTrendRules
{
public:
    using StandInAdapter::StandInAdapter;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    // Six is enough to make the table offer "Gain curve 3" and the bar's "Fill color", which the
    // plain trend adapter does not.
    unsigned GetMaxCurves() const override { return 6; }
};

// The graphic test model with the property and trend kinds; the test chooses the trend's curves
// and whether the model works with colour schemes.
class DynamicsTerminal : public GraphicTestTerminal
{
public:
    bool HasColors() const override { return colours; }
    bool colours = false;
    bool trend = true;
    bool sixCurves = false;

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::DigitalProperty || kind == AdapterKind::AnalogProperty)
            return "TestGraphicKind";
        // A null variant means the model has no trend at all. It is tested first, so sixCurves has
        // no effect while trend is false.
        if (kind == AdapterKind::GrTrend)
            return !trend ? nullptr : sixCurves ? "SixCurveTrend" : "TestGraphicKind";
        return GraphicTestTerminal::GetAdapterVariant(kind);
    }
};

class Dynamics : public GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // The terminal names its adapter only by a string; this creator turns "SixCurveTrend" into
        // an object and must be registered under exactly that name.
        m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(AdapterCreators(), "SixCurveTrend",
                                                                             &CreateAdapter<SixCurveTrend>));
        Use(std::make_unique<DynamicsTerminal>());
    }
    void TearDown() override
    {
        // The hook and the active string table outlive the fixture, so they are put back here;
        // otherwise a later test would see the values of this one.
        DProp::SetDiagramManHook(nullptr);
        StringTable::UseDefault();
        GraphicTest::TearDown();
    }
    // The cast is unchecked and holds only while the terminal in use is a DynamicsTerminal, as
    // SetUp provides.
    DynamicsTerminal& Model() { return static_cast<DynamicsTerminal&>(*m_terminal); }

    // The texts that entries 0 to 369 offer for a type, in table order.
    static std::vector<std::string> Offered(std::uint32_t type)
    {
        DDigProp prop;
        std::vector<std::string> texts;
        std::string text;
        // A return of 0 means the index is past the table's end. An entry that exists but is not
        // offered for the type gives a non-zero result with an empty text, so it is skipped
        // without ending the loop.
        for (int i = 0; prop.GetPropertyEntry(text, type, i) != 0; ++i)
            if (!text.empty())
                texts.push_back(text);
        return texts;
    }
    static bool Offers(std::uint32_t type, std::string_view text)
    {
        // The whole text must match; a part of an entry does not count.
        const auto texts = Offered(type);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    ProjectWithDriver m_project;
    // Declared after m_project because it holds that object's address: members are destroyed in
    // reverse order, so the services go before the project does.
    ScopedProjectServices m_services{&m_project};
};

// A rectangle with a digital and an analog property, a size and a move function.
std::unique_ptr<DGrRectangle> BarWithDynamics()
{
    auto bar = std::make_unique<DGrRectangle>(10, 20, 30, 40);
    auto container = std::make_unique<DFuncContainer>();
    auto dig = std::make_unique<DDigProp>();
    dig->GetPropertyName().SetText("SHOW");
    dig->GetIO().SetText("M1");
    dig->GetOffValue().SetText("0");
    dig->GetOnValue().SetText("1");
    dig->GetLength().SetValue(7);  // not a field of a digital property: never stored
    auto ana = std::make_unique<DAnaProp>();
    ana->GetPropertyName().SetText("BGCOL");
    ana->GetIO().SetText("D4");
    ana->GetLength().SetValue(2);
    ana->GetOnValue().SetText("x");  // not a field of an analog property
    auto size = std::make_unique<DSizeFunc>();
    size->GetIOY().SetText("D8");
    size->GetOrigin().SetValue(3);
    auto move = std::make_unique<DMoveFunc>();
    move->GetIOX().SetText("D9");
    // The lower ends stay 0, so the ranges are 0 to 100, 0 to 50 and 0 to 10. They must rise, or
    // the container would not be valid in ExpectSameDynamics.
    move->GetX2().SetValue(100);
    move->GetY2().SetValue(50);
    move->GetValHighX().SetValue(10);
    move->GetValHighY().SetValue(10);
    // ExpectSameDynamics reads the functions in this order, so a change here needs the same change
    // there. Each pointer is empty after its move; the container owns the function and the bar
    // then owns the container.
    container->AddTail(std::move(dig));
    container->AddTail(std::move(ana));
    container->AddTail(std::move(size));
    container->AddTail(std::move(move));
    bar->SetFuncContainer(std::move(container));
    return bar;
}

// Checks what must survive storing, including that the fields foreign to a property kind come back
// at their defaults. A failing ASSERT leaves only this helper, not the test that called it.
void ExpectSameDynamics(DBase& read)
{
    DFuncContainer* functions = read.GetFuncContainer();
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->Children().size(), 4u);
    auto it = functions->Children().begin();
    // The reference cast throws if the function at this place has another type, so the order is
    // checked along with the values.
    auto& dig = dynamic_cast<DDigProp&>(**it++);
    EXPECT_EQ(dig.GetPropertyName().GetText(), "SHOW");
    EXPECT_EQ(dig.GetIO().GetText(), "M1");
    EXPECT_EQ(dig.GetOnValue().GetText(), "1");
    // The bar had 7 here; 0 shows that the length was not stored for a digital property.
    EXPECT_EQ(dig.GetLength().GetValue(), 0u);
    auto& ana = dynamic_cast<DAnaProp&>(**it++);
    EXPECT_EQ(ana.GetLength().GetValue(), 2u);
    EXPECT_EQ(ana.GetOnValue().GetText(), "");
    auto& size = dynamic_cast<DSizeFunc&>(**it++);
    EXPECT_EQ(size.GetOrigin().GetValue(), 3u);
    EXPECT_EQ(size.GetIOY().GetText(), "D8");
    auto& move = dynamic_cast<DMoveFunc&>(**it++);
    EXPECT_EQ(move.GetX2().GetValue(), 100u);
    EXPECT_TRUE(functions->IsValid());
}

TEST_F(Dynamics, FunctionsRoundTripThroughArchiveAndTextForm)
{
    auto bar = BarWithDynamics();
    auto fromArchive = ArchiveRoundTrip(*bar);
    ASSERT_NE(fromArchive, nullptr);
    ExpectSameDynamics(*fromArchive);

    const std::string text = WriteTextForm(*bar);
    EXPECT_NE(text.find("FuncContainer"), std::string::npos);
    // The search starts at the analog section because the digital property before it does write an
    // OffValue.
    EXPECT_EQ(text.find("OffValue", text.find("[AnalogProperty")), std::string::npos);
    DGrRectangle fromText;
    ASSERT_TRUE(ReadTextForm(text, fromText));
    ExpectSameDynamics(fromText);

    // A section of another kind inside the container is skipped; the rest is read.
    std::string withUnknown = text;
    const auto move = withUnknown.find("[[[MoveFunc]]]");
    ASSERT_NE(move, std::string::npos);
    // Steps back to the start of the MoveFunc line and copies its indentation, so that the foreign
    // section lands between two functions at the same depth. Three brackets put it on the level of
    // its neighbours.
    const auto lineStart = withUnknown.rfind('\n', move) + 1;
    const std::string indent = withUnknown.substr(lineStart, move - lineStart);
    withUnknown.insert(lineStart, indent + "[[[Alarm]]]\n" + indent + "Text=x\n\n");
    DGrRectangle skipping;
    ASSERT_TRUE(ReadTextForm(withUnknown, skipping));
    ExpectSameDynamics(skipping);
}

TEST_F(Dynamics, ContainerStopsAtTheFirstFailingFunction)
{
    auto bar = BarWithDynamics();
    DFuncContainer& functions = *bar->GetFuncContainer();
    auto bad = std::make_unique<DDigProp>();
    bad->GetIO().SetText("D1");  // a word: 1010
    functions.AddTail(std::move(bad));
    functions.AddTail(std::make_unique<DAnaProp>());  // empty: 1012, never asked
    EXPECT_FALSE(functions.IsValid());
    // IsValid gives only yes or no and leaves the reason in the last validation code. Had the
    // check gone on to the empty analog property, the code would be kErrIONotWord instead.
    EXPECT_EQ(GetLastValidationCode(), kErrIONotBit);
}

TEST_F(Dynamics, DisplayNamesWithAndWithoutOwner)
{
    DSizeFunc alone;
    EXPECT_EQ(alone.GetTypeDisplayName(), "Dynamics; Size");
    DFuncContainer orphan;
    orphan.AddTail(std::make_unique<DSizeFunc>());
    // A container without an owner adds nothing to the name; once a bar owns it, the bar's own
    // display name follows as the last part.
    EXPECT_EQ(orphan.Children().front()->GetTypeDisplayName(), "Dynamics; Size");
    auto bar = BarWithDynamics();
    EXPECT_EQ(bar->GetFuncContainer()->Children().front()->GetTypeDisplayName(),
              "Dynamics; Digital Property; " + bar->GetTypeDisplayName());
}

TEST_F(Dynamics, PropertyChecks)
{
    struct Case
    {
        const char* io;
        int digital;
        int analog;
    };
    // The three addresses cover neither, bit and word. For example, D3 is refused by the digital
    // property with kErrIONotBit and accepted by the analog one.
    for (const Case c : {Case{"", kErrIONotBit, kErrIONotWord}, Case{"M3", kValid, kErrIONotWord},
                         Case{"D3", kErrIONotBit, kValid}}) {
        SCOPED_TRACE(c.io);
        DDigProp dig;
        DAnaProp ana;
        dig.GetIO().SetText(c.io);
        ana.GetIO().SetText(c.io);
        const DDataField* field = nullptr;
        EXPECT_EQ(dig.Check(field), c.digital);
        EXPECT_EQ(ana.Check(field), c.analog);
        if (c.analog != kValid) {
            // Both checks share the field pointer. Comparing it with the analog property's own
            // address field shows that the second call set it, not the digital check before it.
            EXPECT_EQ(field, &ana.GetIO());
        }
    }
}

TEST_F(Dynamics, TableOffersTheEntriesOfATypeInOrder)
{
    auto terminal = std::make_unique<DynamicsTerminal>();
    // The expected list contains "Fill color", which the bar offers only when the trend has more
    // curves than the plain adapter gives.
    terminal->sixCurves = true;
    Use(std::move(terminal));
    const std::vector<std::string> bar = {"Background color", "Text color", "Fill color", "Minimum value",
                                          "Maximum value",    "Offset",     "Gain",       "Scale ticks",
                                          "Scale division",   "Border style", "Box",      "Scale",
                                          "Direction",        "Visible",    "Blink"};
    EXPECT_EQ(Offered(kTypeGrAnaBar), bar);
    DDigProp prop;
    std::string text = "kept";
    // The table has 370 entries with indexes 0 to 369, so 370 is the first one outside; the text
    // passed in must stay untouched.
    EXPECT_EQ(prop.GetPropertyEntry(text, kTypeGrAnaBar, 370), 0u);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(DProp::GetPropertyCount(), 370);

    // Numbered and type-dependent texts.
    EXPECT_EQ(Offered(kTypeGrTCPIPCmdPrompt)[4], "Text F1");
    // The index counts the offered texts, not the table entries, because Offered drops the empty
    // ones.
    EXPECT_EQ(Offered(kTypeGrMultipleChoice)[4], "Text 4");
    EXPECT_EQ(Offered(kTypeGrTouchKey)[11], "Text row 5");
    struct Display
    {
        const char* name;
        std::uint32_t type;
        const char* text;
        bool found;
    };
    // One name can show different texts: FGCOL is "Scale color" on a slide but "Foreground color"
    // on a rectangle. An unknown name returns false and comes back as its own text.
    for (const Display d : {Display{"FGCOL", kTypeGrAnaSlide, "Scale color", true},
                            Display{"FGCOL", kTypeGrRectangle, "Foreground color", true},
                            Display{"SYMBOL0", kTypeGrDigSymbol, "Symbol Off", true},
                            Display{"GAIN6", kTypeGrTrend, "Gain curve 6", true},
                            Display{"NOSUCH", kTypeGrRectangle, "NOSUCH", false}}) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(prop.GetPropertyDisplayText(text, d.name, d.type), d.found);
        EXPECT_EQ(text, d.text);
    }

    std::string name = "kept";
    EXPECT_TRUE(prop.FindPropertyName("Alignment", name, kTypeGrAscii));
    EXPECT_EQ(name, "CENTER");
    name.clear();
    // Only the part before the line break is compared, so a text that still carries its help finds
    // the same name.
    EXPECT_TRUE(prop.FindPropertyName("Alignment\nhelp", name, kTypeGrAscii));
    EXPECT_EQ(name, "CENTER");
    name = "kept";
    EXPECT_FALSE(prop.FindPropertyName("Alignment", name, kTypeGrRectangle));
    // A miss leaves the caller's name as it was; the same text belongs to the ASCII type but not
    // to the rectangle.
    EXPECT_EQ(name, "kept");
}

TEST_F(Dynamics, DisplayTextIsTheFirstLineOfItsString)
{
    // The doubled backslash puts a backslash and an n into the table, not a real line break, which
    // would end the entry. The display text stops at that mark.
    std::string table = "28603\tMinimum value\\nThe smallest value shown.\n";
    StringTable::SetActive(StringTable::Parse(table, "test"));
    EXPECT_EQ(DProp::LoadDisplayText(28603), "Minimum value");
    DDigProp prop;
    std::string text;
    EXPECT_TRUE(prop.GetPropertyDisplayText(text, "MINVAL", kTypeGrAnaVU));
    EXPECT_EQ(text, "Minimum value");
}

TEST_F(Dynamics, AvailabilityFlagsFollowTheTerminal)
{
    struct Case
    {
        bool trend;
        bool sixCurves;
        bool colours;
        bool diagramMan;
        bool curveColours;  // flag 1: the bar's "Fill color", the trend's "Gain curve 3"
        bool pattern;       // flag 2: the rectangle's "Pattern"
        bool man;           // flag 3: the diagram's "Enable operator input curve 1"
    };
    // The curve column needs both a trend and six curves: the last row asks for six but has no
    // trend, so it expects false. Pattern is the reverse of the colour setting, and the last
    // column follows the hook alone.
    const Case cases[] = {
        {true, false, false, false, false, true, false},  // two trend curves, no colour schemes
        {true, true, false, false, true, true, false},    // six curves
        {true, true, true, true, true, false, true},      // colour schemes; the diagram offers "Man"
        {false, true, false, false, false, true, false},  // no trend kind at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trend << c.sixCurves << c.colours << c.diagramMan);
        auto terminal = std::make_unique<DynamicsTerminal>();
        terminal->trend = c.trend;
        terminal->sixCurves = c.sixCurves;
        terminal->colours = c.colours;
        Use(std::move(terminal));
        // The lambda captures nothing, so it cannot read the loop's case; a static variable
        // carries the value, set again in each round.
        static bool s_man;
        s_man = c.diagramMan;
        DProp::SetDiagramManHook([] { return s_man; });
        EXPECT_EQ(Offers(kTypeGrAnaBar, "Fill color"), c.curveColours);
        EXPECT_EQ(Offers(kTypeGrTrend, "Gain curve 3"), c.curveColours);
        // The second curve does not depend on the flags, so it is offered in every row, even
        // without a trend adapter.
        EXPECT_TRUE(Offers(kTypeGrTrend, "Gain curve 2"));
        EXPECT_EQ(Offers(kTypeGrRectangle, "Pattern"), c.pattern);
        EXPECT_EQ(Offers(kTypeGrDiagram, "Enable operator input curve 1"), c.man);
    }
    // Without the diagram's hook the operator inputs of the curves are not offered.
    DProp::SetDiagramManHook(nullptr);
    EXPECT_FALSE(Offers(kTypeGrDiagram, "Enable operator input curve 2"));
    // Without a terminal only the entries of flag 0.
    m_current.reset();
    // "Pattern" is gone although earlier rows without colour schemes offered it: with no current
    // terminal its flag is not met.
    EXPECT_EQ(Offered(kTypeGrRectangle), (std::vector<std::string>{"Line width", "Filled", "Visible", "Blink"}));
}

TEST_F(Dynamics, SizeAndMoveChecksInTheirOrder)
{
    struct Case
    {
        const char* name;
        bool move;
        const char* ioX;
        const char* ioY;
        std::uint32_t x1, x2, y1, y2;  // the move positions; value ranges 0 to 10
        int code;
        const char* field;
    };
    // The rows with two faults fix the order. A bit address in X with the range 5 to 5 reports the
    // address, so the address kind is checked before the range. With no address and the range 4 to
    // 4 the range is reported, so a missing address is checked last. One axis may stay empty if
    // the other has a word, and equal range ends are refused.
    const Case cases[] = {
        {"size on one word", false, "", "D1", 0, 0, 0, 0, kValid, ""},
        {"size on a bit", false, "M1", "", 0, 0, 0, 0, kErrIONotWord, "IO_X"},
        {"size y on a bit", false, "D1", "M1", 0, 0, 0, 0, kErrIONotWord, "IO_Y"},
        {"size without addresses", false, "", "", 0, 0, 0, 0, kErrDeviceNeeded, "IO_Y"},
        {"move valid", true, "D1", "", 0, 10, 0, 10, kValid, ""},
        {"move y range", true, "D1", "", 0, 10, 5, 5, kErrFromNotBelowTo, "Y1"},
        {"move x on a bit", true, "M1", "", 5, 5, 0, 10, kErrIONotWord, "IO_X"},
        {"move without addresses", true, "", "", 0, 10, 0, 10, kErrDeviceNeeded, "IO_Y"},
        {"ranges before addresses", true, "", "", 4, 4, 0, 10, kErrFromNotBelowTo, "X1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DDataField* field = nullptr;
        int code;
        if (c.move) {
            DMoveFunc move;
            move.GetIOX().SetText(c.ioX);
            move.GetIOY().SetText(c.ioY);
            move.GetX1().SetValue(c.x1);
            move.GetX2().SetValue(c.x2);
            move.GetY1().SetValue(c.y1);
            move.GetY2().SetValue(c.y2);
            // The value ranges become 0 to 10 and pass, leaving the position ranges and the
            // addresses to decide the result.
            move.GetValHighX().SetValue(10);
            move.GetValHighY().SetValue(10);
            code = move.Check(field);
            // Compared inside the branch because the field belongs to the local function object,
            // which is gone after the closing brace. A passing check leaves the pointer null,
            // which stands for the empty name in the table.
            EXPECT_EQ(field ? field->GetKeyName() : std::string(), c.field);
        } else {
            DSizeFunc size;
            size.GetIOX().SetText(c.ioX);
            size.GetIOY().SetText(c.ioY);
            code = size.Check(field);
            EXPECT_EQ(field ? field->GetKeyName() : std::string(), c.field);
        }
        EXPECT_EQ(code, c.code);
    }
    // A new move function has all numbers 0, which its check refuses.
    const DDataField* field = nullptr;
    // The function is a temporary, so the field pointer must not be used after this statement;
    // only the code is compared.
    EXPECT_EQ(DMoveFunc().Check(field), kErrFromNotBelowTo);
}

TEST_F(Dynamics, MovePresentMeasuresTheSizeFromTheUpperLeft)
{
    DSizeFunc size;
    size.GetOrigin().SetValue(4);
    size.SetMovePresent(false);
    EXPECT_EQ(size.GetOrigin().GetValue(), 4u);
    size.SetMovePresent(true);
    // Turning the flag on overwrites the origin, here 4 with 2. Turning it off again restores
    // nothing: the 3 set in between stays, and the 4 is not brought back.
    EXPECT_EQ(size.GetOrigin().GetValue(), 2u);
    EXPECT_TRUE(size.IsMovePresent());
    size.GetOrigin().SetValue(3);
    size.SetMovePresent(false);
    EXPECT_EQ(size.GetOrigin().GetValue(), 3u);
}

TEST_F(Dynamics, SizeAndMoveListings)
{
    // Compact: the kind's name, then every field's text joined by " ,".
    DSizeFunc fresh;
    // A new size function gives two empty addresses, eight zeros and the origin 0 as its text,
    // eleven fields in all.
    EXPECT_EQ(Listing(fresh, true), "    SIZE  , ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,0 ,Lower left\n");

    // Full: a title and a labelled line per field; the move positions share the size labels.
    auto bar = BarWithDynamics();
    const std::string full = Listing(*bar->GetFuncContainer(), false);
    std::vector<std::size_t> at;
    for (const char* line : {"SIZE", "I/O", ": D8", "Min X size", "Value max size", "Origin", ": Upper right", "MOVE",
                             ": D9", "Max X size : 100", "Value from", "Value to", ": 10"})
        at.push_back(full.find(line, at.empty() ? 0 : at.back()));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << full;
    // Needed beside the order check: a missing text gives npos, the largest value, and the
    // searches after it give npos too, so the list would still count as sorted.
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0) << full;
}

} // namespace
