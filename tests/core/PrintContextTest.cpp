#include "core/DContainer.h"
#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "core/DString.h"
#include "core/IOReferenceCollector.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "core/TextPrintDevice.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// On a 40 x 20 text page the text starts in column 4; page 1 holds 9 lines (10 are kept for its
// foot, and a line must end above the bottom), the later pages 15.
constexpr int kColumns = 40;
constexpr int kLines = 20;

// Something printed by a function, with the protocol's choices set by the test.
class PrintedItem final : public Printable
{
public:
    explicit PrintedItem(std::function<void(PrintContext&)> body, bool keepTogether = false, bool newPage = false)
        : m_body(std::move(body)), m_keepTogether(keepTogether), m_newPage(newPage) {}

    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
    {
        m_body(context);
        return true;
    }
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return m_keepTogether; }
    bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return m_newPage; }

private:
    std::function<void(PrintContext&)> m_body;
    bool m_keepTogether;
    bool m_newPage;
};

// Items one after the other, each with its own page record.
class Document final : public Printable
{
public:
    explicit Document(std::vector<Printable*> items) : m_items(std::move(items)) {}

    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i]->Print(context, *pageData.GetChild(i), selection))
                return false;
        return true;
    }

private:
    std::vector<Printable*> m_items;
};

std::function<void(PrintContext&)> Lines(std::string name, int count)
{
    return [name = std::move(name), count](PrintContext& context) {
        for (int i = 1; i <= count; ++i)
            if (!context.PrintText(name + ' ' + std::to_string(i)))
                return;
    };
}

std::string PrintAsText(Printable& item, int* pages = nullptr, int lines = kLines)
{
    TextPrintDevice device(kColumns, lines);
    const int count = PrintDocument(device, item, PrintSelection{}, 320, 240);
    if (pages)
        *pages = count;
    return device.GetText();
}

class PrintContextTest : public KernelTest
{
};

TEST_F(PrintContextTest, TextDeviceExpandsTabsAndPrintsRulesAsCharacters)
{
    PrintedItem item([](PrintContext& context) {
        PrintTabStops stops{10, 8};
        ScopedTabStops installed(context, stops);
        context.PrintRule(true);  // at the top of the page: nothing, no space
        context.PrintHeading("Heading");
        context.PrintDoubleRule();
        context.PrintLabelValue("Empty", "");  // no line at all
        context.PrintLabelValue("Name", "Pump");
        context.PrintLabelValueLine("Label", "");
        context.PrintLabelValueLine("Label", "Value");
        context.PrintRule(false);
        context.PrintRule(true);
        context.PrintText("a\tb\tc\td");
    });
    EXPECT_EQ(PrintAsText(item),
              "                  Heading\n"
              "    ====================================\n"
              "              Name    : Pump\n"
              "    Label\n"
              "    Label     : Value\n"
              "\n"
              "    ------------------------------------\n"
              "    a         b       c d\n");
}

// A field's text, held in the terminal's OEM set as the views store it, and a value handed over in
// that set are both listed in ANSI, accents and all.
TEST_F(PrintContextTest, FieldTextsAndOemValuesListInAnsi)
{
    DString name("Name");
    name.SetText("\x8E\x99\x9A\xE1 \x82");  // ÄÖÜß é in the OEM set
    PrintedItem item([&name](PrintContext& context) {
        context.PrintField("Name", name);
        context.PrintLabelValue("Oem", "\x8E\x99\x9A\xE1 \x82");
    });
    EXPECT_EQ(PrintAsText(item), "     Name : \xC4\xD6\xDC\xDF \xE9\n"
                                 "     Oem : \xC4\xD6\xDC\xDF \xE9\n");
}

// Wrapping keeps a long text in its own column; cutting drops what does not fit. Words stay whole:
// a column too narrow for its first word runs on and moves the rest of the line on, as the
// device's tab does; a word too wide for its column's place goes on below; only a word wider than
// the whole line breaks, at the right edge.
TEST_F(PrintContextTest, LongColumnsWrapAtBlanksOrAreCut)
{
    struct WrapCase
    {
        const char* name;
        std::string text;
        int mode;
        std::vector<std::string> lines;
    };
    const std::string longWord(30, 'x');
    const WrapCase cases[] = {
        {"wrap in the last column", "\tKey\talpha beta gamma deltas epsilon", PrintContext::kWrap,
         {"\tKey\talpha beta gamma", "\t\tdeltas epsilon"}},
        {"cut in the last column", "\tKey\talpha beta gamma deltas epsilon", PrintContext::kCut,
         {"\tKey\talpha beta gamma"}},
        {"an exact fit stays", "\tKey\talpha beta gamma delta", PrintContext::kWrap,
         {"\tKey\talpha beta gamma delta"}},
        {"wrap in a middle column", "\tlonger label text\tvalue", PrintContext::kWrap,
         {"\tlonger\tvalue", "\tlabel text"}},
        {"a word longer than its column stays whole; what it pushes goes on below in its column",
         "\tabcdefghijklmnop\tx", PrintContext::kWrap, {"\tabcdefghijklmnop", "\t\tx"}},
        {"a name in a two-character column stays whole", "\tKey\t\tStart\tR", PrintContext::kWrap,
         {"\tKey\t\tStart\tR"}},
        {"so does a field of words whose first does not fit", "\tKey\t\tTank level\tR", PrintContext::kWrap,
         {"\tKey\t\tTank level\tR"}},
        {"a word too wide for its column's place goes on below, whole", "\tKey\t" + longWord, PrintContext::kWrap,
         {"\tKey", longWord}},
        {"a word wider than the line breaks at the edge", "\tKey\t" + longWord + "xxxxxxxxxx", PrintContext::kWrap,
         {"\tKey", std::string(32, 'x'), std::string(8, 'x')}},
        {"one line keeps its fields whole in their columns", "\tlonger label text\tvalue", PrintContext::kOneLine,
         {"\tlonger label text\tvalue"}},
        {"and goes on below where a field passes the right edge", "\tlonger label text\tvalue and more words",
         PrintContext::kOneLine, {"\tlonger label text\tvalue and more", "\t\twords"}},
        {"a short text stays", "\tKey\tvalue", PrintContext::kWrap, {"\tKey\tvalue"}},
    };
    {
        TextPrintDevice device(kColumns, kLines);
        PrintContext context(device, 320, 240);
        PrintTabStops stops{4, 10, 1, 1};  // absolute: 8, 18, 19 and 20; the last column ends at 40
        ScopedTabStops installed(context, stops);
        for (const WrapCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<std::string> texts;
            for (const PrintContext::LaidLine& line : context.SplitLine(c.text, c.mode))
                texts.push_back(line.text);
            EXPECT_EQ(texts, c.lines);
        }
    }

    // The line as the device lays it out: the fields that ran on push the rest to the next stop,
    // and a tab past the last stop leaves one blank.
    PrintedItem narrow([](PrintContext& context) {
        PrintTabStops stops{4, 10, 1, 1};
        ScopedTabStops installed(context, stops);
        context.PrintText("\tKey\t\tTank level\tR", PrintContext::kWrap);
        context.PrintText("CURSOR AT FIRST MAN OBJ.", PrintContext::kWrap);
    });
    EXPECT_EQ(PrintAsText(narrow), "        Key        Tank level R\n"
                                   "    CURSOR AT FIRST MAN OBJ.\n");

    PrintedItem item([](PrintContext& context) {
        PrintTabStops stops{4, 10};
        ScopedTabStops installed(context, stops);
        context.PrintText("\tKey\talpha beta gamma deltas epsilon", PrintContext::kWrap);
    });
    EXPECT_EQ(PrintAsText(item), "        Key       alpha beta gamma\n"
                                 "                  deltas epsilon\n");
}

// A line of 16-bit letters is laid out as an 8-bit line of the same shape: its cells at their stops,
// wrapped at blanks in their columns, cut, or moved on below. The text device shows a letter its
// code page lacks as '?', one cell a letter, so the two print alike but for those letters.
TEST_F(PrintContextTest, ALineOf16BitLettersIsLaidOutAsAn8BitLine)
{
    struct WideCase
    {
        std::u16string wide;
        std::string narrow;  // the same shape in 8-bit letters
        int wrapMode;
    };
    const WideCase cases[] = {
        {u"\tКлюч\tНасос насос насос насосы бак", "\tKeys\tPumpe pumpe pumpe pumpen tan", PrintContext::kWrap},
        {u"\tКлюч\tНасос насос насос насосы бак", "\tKeys\tPumpe pumpe pumpe pumpen tan", PrintContext::kCut},
        {u"  12\tБак\tD1\tНАСОСЫ\t X\t\t R", "  12\tTan\tD1\tPUMPEN\t X\t\t R", PrintContext::kWrap},
        {u"Насос\tнасос\tнасос\tнасос\tнасос\tнасос", "Pumpe\tpumpe\tpumpe\tpumpe\tpumpe\tpumpe",
         PrintContext::kOneLine},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.narrow);
        const auto print = [](const std::function<void(PrintContext&)>& line) {
            PrintedItem item([&line](PrintContext& context) {
                PrintTabStops stops{4, 6, 6, 3, 3};
                ScopedTabStops installed(context, stops);
                line(context);
            });
            return PrintAsText(item);
        };
        const std::string wide = print([&c](PrintContext& context) { context.PrintWideText(c.wide, c.wrapMode); });
        std::string narrow = print([&c](PrintContext& context) { context.PrintText(c.narrow, c.wrapMode); });
        for (char& letter : narrow)
            if (std::isalpha(static_cast<unsigned char>(letter)) && letter != 'D' && letter != 'X' && letter != 'R')
                letter = '?';
        EXPECT_EQ(wide, narrow);
        EXPECT_GT(std::count(wide.begin(), wide.end(), '\n'), 0);
    }
}

// On a page narrower than a table's stops the columns that find too little room before the right
// edge go on in a line below, indented by the first column, each under its own stop, the heading's
// as the rows'; a column with room left ends at the edge; fields that a long one pushed out of their
// columns go on below in their columns, and so does a line's last field too wide for its place.
TEST_F(PrintContextTest, TablesWiderThanThePageGoOnBelowUnderTheirOwnColumns)
{
    struct TableCase
    {
        const char* name;
        PrintTabStops stops;
        std::vector<std::string> texts;
        std::string printed;
    };
    const TableCase cases[] = {
        {"the last column passes the edge",
         {6, 10, 10, 10, 10},
         {"NO\tNAME\tSIGNAL\tGROUP\tACK", "1\tPump\tM0\tBOILER\tM1\tStart"},
         "    NO    NAME      SIGNAL    GROUP\n"
         "          ACK\n"
         "    1     Pump      M0        BOILER\n"
         "          M1        Start\n"},
        {"a middle column passes the edge",
         {6, 26, 12, 10},
         {"NO\tNAME\tTEXT\tGROUP", "1\tPump\tFill it\tBOILER"},
         "    NO    NAME\n"
         "          TEXT        GROUP\n"
         "    1     Pump\n"
         "          Fill it     BOILER\n"},
        {"a column with room left ends at the edge",
         {6, 14, 18, 10},
         {"NO\tNAME\tTEXT\tGROUP", "1\tPump\tFill the tank\tBOILER"},
         "    NO    NAME          TEXT\n"
         "          GROUP\n"
         "    1     Pump          Fill the tank\n"
         "          BOILER\n"},
        {"the last column has room for the rest of the line",
         {6, 14, 30},
         {"1\tEvent 1\tRUN I/O M0 Start button pressed"},
         "    1     Event 1       RUN I/O M0 Start\n"
         "                        button pressed\n"},
        {"what a long name pushes goes on below under its heading",
         {6, 10, 6, 10},
         {"NO\tNAME\tADDR\tGROUP", "1\tBrennerstoerung\tM1\tCOOL"},
         "    NO    NAME      ADDR  GROUP\n"
         "    1     Brennerstoerung\n"
         "                    M1    COOL\n"},
        {"fields past the last stop stay whole and go on below together",
         {6, 10, 10},
         {"1\tPump\tM0 BIT\tStart\tM1 BIT\tStop", "2\tFan\tM2 BIT\tRun\tM3\tthe rest goes on"},
         "    1     Pump      M0 BIT    Start\n"
         "          M1 BIT Stop\n"
         "    2     Fan       M2 BIT    Run M3\n"
         "          the rest goes on\n"},
        {"a pushed field goes on below at its column",
         {6, 4, 10},
         {"1\tLevel_of_tank\tOverflowing_tank_alarm"},
         "    1     Level_of_tank\n"
         "              Overflowing_tank_alarm\n"},
        {"a line's last field too wide for its place goes on below under its own column, as near as it fits",
         {4, 12, 8},
         {"\tLabel\tM100\tLevel_of_the_tank_north", "\tLabel\tM100\tTank_north"},
         "        Label       M100\n"
         "                 Level_of_the_tank_north\n"
         "        Label       M100    Tank_north\n"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintedItem item([&c](PrintContext& context) {
            PrintTabStops stops = c.stops;
            ScopedTabStops installed(context, stops);
            for (const std::string& text : c.texts)
                context.PrintText(text, PrintContext::kWrap);
        });
        EXPECT_EQ(PrintAsText(item), c.printed);
    }
}

// A keep-together item that would straddle the break moves whole to the next page while the pages
// are counted, and is printed there; without the wish it is split.
TEST_F(PrintContextTest, KeepTogetherItemMovesWholeToTheNextPage)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep together" : "split");
        PrintedItem filler(Lines("filler", 5));
        PrintedItem block(Lines("line", 6), keep);
        PrintedItem after(Lines("after", 1));
        Document document({&filler, &block, &after});
        int pages = 0;
        const std::string text = PrintAsText(document, &pages);
        EXPECT_EQ(pages, 2);
        const std::string firstPage = text.substr(0, text.find('\f'));
        const std::string secondPage = text.substr(text.find('\f'));
        for (int i = 1; i <= 6; ++i) {
            const std::string line = "    line " + std::to_string(i) + "\n";
            const bool onFirstPage = !keep && i <= 4;
            EXPECT_EQ(firstPage.find(line) != std::string::npos, onFirstPage) << line;
            EXPECT_EQ(secondPage.find(line) != std::string::npos, !onFirstPage) << line;
        }
        EXPECT_NE(secondPage.find("after 1"), std::string::npos);

        TextPrintDevice device(kColumns, kLines);
        PrintContext context(device, 320, 240);
        CPageData& root = context.GetRootPageData();
        document.Print(context, root, PrintSelection{});
        const CPageData& record = *root.GetChild(1);
        EXPECT_EQ(record.GetStartPage(), keep ? 2 : 1);
        EXPECT_EQ(record.GetEndPage(), 2);
    }
}

// An item starts where its first line stands: a section whose opening rule and heading would stand
// alone at the foot of a page starts on the next one, and its record names that page.
TEST_F(PrintContextTest, AnItemStartsOnThePageOfItsFirstLine)
{
    struct StartCase
    {
        const char* name;
        int fillerLines;  // page 1 holds 9
        std::function<void(PrintContext&)> body;
        int startPage;
    };
    const auto section = [](PrintContext& context) {
        context.PrintDoubleRule();
        context.PrintHeading("Section");
        context.PrintText("line");
    };
    const auto heading = [](PrintContext& context) {
        context.PrintHeading("Section");
        context.PrintText("line");
    };
    const StartCase cases[] = {
        {"a rule, a heading and a line fit", 6, section, 1},
        {"the line under the heading does not fit", 7, section, 2},
        {"only the rule would fit", 8, section, 2},
        {"a heading without the line under it", 8, heading, 2},
        {"a plain line fits", 8, Lines("line", 1), 1},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintedItem filler(Lines("filler", c.fillerLines));
        PrintedItem item(c.body);
        Document document({&filler, &item});
        TextPrintDevice device(kColumns, kLines);
        PrintContext context(device, 320, 240);
        document.Print(context, context.GetRootPageData(), PrintSelection{});
        EXPECT_EQ(context.GetRootPageData().GetChild(1)->GetStartPage(), c.startPage);
    }
}

// A section: its opening lines, then its items, each with its own record.
class Section final : public Printable
{
public:
    Section(std::function<void(PrintContext&)> opening, std::vector<Printable*> items)
        : m_opening(std::move(opening)), m_items(std::move(items)) {}

    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override
    {
        m_opening(context);
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i]->Print(context, *pageData.GetChild(i), selection))
                return false;
        return true;
    }

private:
    std::function<void(PrintContext&)> m_opening;
    std::vector<Printable*> m_items;
};

// A heading, the column headings of a table and the rules and blank lines under them stand before
// the section's first line: when that line starts the next page, they go along, on every pass, and
// the section starts there. A heading at a page's top stays.
TEST_F(PrintContextTest, HeadingsAndColumnHeadingsGoAlongWithTheFirstLineUnderThem)
{
    struct LeadCase
    {
        const char* name;
        int fillerLines;  // page 1 holds 9
        std::function<void(PrintContext&)> opening;
        const char* openingText;
        bool itemOpensWithABlank;
        int itemLines;
        bool keepTogether;
        int sectionStartPage;
    };
    const auto headingAndBlank = [](PrintContext& context) {
        context.PrintHeading("Section");
        context.PrintText({});
    };
    const auto ruleAndHeading = [](PrintContext& context) {
        context.PrintDoubleRule();
        context.PrintHeading("Section");
    };
    const auto columns = [](PrintContext& context) {
        context.PrintColumnHeadings("NO\tNAME");
        context.PrintRule(false);
    };
    const LeadCase cases[] = {
        {"a heading and a blank line before an item that moves", 6, headingAndBlank, "Section", false, 3, true, 2},
        {"a heading before an item that opens with a blank line", 6, ruleAndHeading, "Section", true, 3, true, 2},
        {"a table's column headings before its first row", 7, columns, "NO", false, 2, true, 2},
        {"a heading before a line that starts the next page", 7, headingAndBlank, "Section", false, 1, false, 2},
        {"everything fits", 2, headingAndBlank, "Section", true, 3, true, 1},
        {"a heading at a page's top stays with what runs on", 0, headingAndBlank, "Section", false, 20, false, 1},
    };
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintedItem filler(Lines("filler", c.fillerLines));
        PrintedItem item(
            [&c](PrintContext& context) {
                if (c.itemOpensWithABlank)
                    context.PrintText({});
                Lines("row", c.itemLines)(context);
            },
            c.keepTogether);
        Section section(c.opening, {&item});
        Document document({&filler, &section});
        const std::string text = PrintAsText(document);
        // The page of the heading or of the column headings, and of the first row.
        const auto pageOf = [&text](const std::string& line) {
            const std::size_t at = text.find(line);
            return at == std::string::npos ? 0 : 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\f'));
        };
        EXPECT_EQ(pageOf(c.openingText), pageOf("row 1")) << text;
        EXPECT_EQ(pageOf(c.openingText), c.sectionStartPage) << text;

        TextPrintDevice device(kColumns, kLines);
        PrintContext context(device, 320, 240);
        document.Print(context, context.GetRootPageData(), PrintSelection{});
        EXPECT_EQ(context.GetRootPageData().GetChild(1)->GetStartPage(), c.sectionStartPage);
    }
}

// A label with a value of any letters: the value wraps within its own column.
TEST_F(PrintContextTest, AWideValueWrapsInItsColumn)
{
    PrintedItem item([](PrintContext& context) {
        PrintTabStops stops{4, 10};
        ScopedTabStops installed(context, stops);
        context.PrintLabelWideValue("Text", u"");  // no line at all
        context.PrintLabelWideValue("Text", u"\u00dcberlauf der Pumpe im K\u00fchlkreis");
    });
    EXPECT_EQ(PrintAsText(item), "        Text      : \xDC" "berlauf der Pumpe\n"
                                 "                    im K\xFC" "hlkreis\n");
}

TEST_F(PrintContextTest, AnItemThatAsksForANewPageStartsOneUnlessAtAPageTop)
{
    PrintedItem first(Lines("first", 1), false, true);
    PrintedItem second(Lines("second", 1), false, true);
    Document document({&first, &second});
    int pages = 0;
    EXPECT_EQ(PrintAsText(document, &pages), "    first 1\n\f\n    second 1\n");
    EXPECT_EQ(pages, 2);
}

// Printing one page draws only what falls on it, and the answer turns false once the layout has
// passed it.
TEST_F(PrintContextTest, PrintingOnePageDrawsOnlyThatPage)
{
    int printedLines = 0;
    PrintedItem item([&printedLines](PrintContext& context) {
        for (int i = 1; i <= 60; ++i) {
            ++printedLines;
            if (!context.PrintText("line " + std::to_string(i)))
                return;
        }
    });
    TextPrintDevice device(kColumns, kLines);
    PrintContext context(device, 320, 240);
    item.Print(context, context.GetRootPageData(), PrintSelection{});
    EXPECT_EQ(context.GetPage(), 5);  // 9 + 15 + 15 + 15 + 6

    context.SetPaginating(false);
    device.StartPage();
    context.BeginPage(3);
    printedLines = 0;
    EXPECT_FALSE(item.Print(context, context.GetRootPageData(), PrintSelection{}));
    EXPECT_EQ(printedLines, 40);  // the first line of page 4 refuses
    std::string expected;
    for (int i = 25; i <= 39; ++i)
        expected += "    line " + std::to_string(i) + "\n";
    EXPECT_EQ(device.GetText(), expected);
}

// An object whose fields include I/O addresses, on two class levels.
class DIOItem final : public DTestItem
{
public:
    std::uint32_t GetType() const override { return m_type; }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DTestItem::GetFieldEnumerator(level - 1);
    }

    DIOValue m_signal{"Signal"};
    DIOValue m_value{"Value"};
    std::uint32_t m_type = kTypeAlarm;

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& item = static_cast<DIOItem&>(object);
        DDataField* const fields[] = {&item.m_signal, &item.m_value};
        return ref.Select(fields, index);
    }
};

class RecordingCollector final : public IOReferenceCollector
{
public:
    bool AddReference(DBase& object, DIOValue& field) override
    {
        references.emplace_back(&object, field.GetKeyName());
        return true;
    }
    std::vector<std::pair<DBase*, std::string>> references;
};

TEST_F(PrintContextTest, ObjectsHandEveryIOFieldAndTheirDynamicsToTheCollector)
{
    DContainer container;
    auto first = std::make_unique<DIOItem>();
    auto second = std::make_unique<DIOItem>();
    auto function = std::make_unique<DIOItem>();
    DIOItem* firstItem = first.get();
    DIOItem* secondItem = second.get();
    DIOItem* functionItem = function.get();
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::move(function));
    DFuncContainer* dynamicsOfFirst = dynamics.get();
    first->SetFuncContainer(std::move(dynamics));
    container.AddTail(std::move(first));
    container.AddTail(std::move(second));
    dynamicsOfFirst->SetParent(nullptr);

    RecordingCollector collector;
    EXPECT_TRUE(container.CollectIOReferences(collector));
    const std::vector<std::pair<DBase*, std::string>> expected = {
        {firstItem, "Signal"},    {firstItem, "Value"},     {functionItem, "Signal"},
        {functionItem, "Value"},  {secondItem, "Signal"},   {secondItem, "Value"},
    };
    EXPECT_EQ(collector.references, expected);
    EXPECT_EQ(dynamicsOfFirst->GetParent(), firstItem);
}

// The field table lists every available field with a value, most derived level first.
TEST_F(PrintContextTest, FieldTableListsTheFieldsWithValues)
{
    m_model.Add(kTypeAlarm);
    DTestItem item;
    item.m_count.SetValue(7);
    item.m_name.SetText("\x8E\x99\x9A\xE1\x82");  // ÄÖÜßé in the OEM set
    item.GetCreateTime().SetText("20240101");
    item.GetModTime().SetText("20240102");
    PrintedItem listing([&item](PrintContext& context) {
        PrintTabStops stops{12, 12};
        ScopedTabStops installed(context, stops);
        context.PrintText("top");
        item.PrintFieldTable(context);
        DBase::PrintYesNoLineText(context, "Flag", true);
        DBase::PrintYesNoLineText(context, "Other", false);
    });
    EXPECT_EQ(PrintAsText(listing, nullptr, 40), "    top\n"
                                                 "\n"
                                                 "    Alarm\n"
                                                 "                Count       : 7\n"
                                                 "                Name        : \xC4\xD6\xDC\xDF\xE9\n"
                                                 "                Parity      : None\n"
                                                 "                Level       : 5\n"
                                                 "                Note        : FALSE\n"
                                                 "                CreateTime  : 20240101\n"
                                                 "                ModTime     : 20240102\n"
                                                 "                ObjectId    : 0\n"
                                                 "                Flag        : YES\n"
                                                 "                Other       : NO\n");
}

// A container prints the children the terminal has, each into the next page record.
TEST_F(PrintContextTest, ContainerPrintsSupportedChildrenIntoRunningRecords)
{
    m_model.Add(kTypeAlarm);
    DContainer container;
    for (std::uint32_t type : {std::uint32_t(kTypeAlarm), std::uint32_t(kTypeKey), std::uint32_t(kTypeAlarm)}) {
        auto item = std::make_unique<DIOItem>();
        item->m_type = type;
        container.AddTail(std::move(item));
    }
    TextPrintDevice device(kColumns, kLines);
    PrintContext context(device, 320, 240);
    CPageData& root = context.GetRootPageData();
    EXPECT_TRUE(container.Print(context, root, PrintSelection{}));
    EXPECT_EQ(root.GetChildCount(), 2u);
}

// The test list prints under its heading, on a page of its own unless the listing is compact.
TEST_F(PrintContextTest, TestListPrintsItsLinesUnderItsHeading)
{
    CTestPointList list;
    PrintSelection selection;
    TextPrintDevice device(kColumns, kLines);
    EXPECT_EQ(PrintDocument(device, list, selection, 320, 240), 1);
    EXPECT_EQ(device.GetText(), "");  // an empty list prints nothing

    list.Add(u"Alarm - Address not valid", nullptr);
    list.Add(u"Block 3 - a text so long that it has to wrap into a second line", nullptr);
    TextPrintDevice filled(kColumns, kLines);
    PrintDocument(filled, list, selection, 320, 240);
    // The section's double rule falls at the top of its page, where rules print nothing.
    EXPECT_EQ(filled.GetText(), "                Project Test\n"
                                "\n"
                                "    Alarm - Address not valid\n"
                                "    Block 3 - a text so long that it has\n"
                                "    to wrap into a second line\n");
    selection.testList = 0;
    TextPrintDevice unselected(kColumns, kLines);
    PrintDocument(unselected, list, selection, 320, 240);
    EXPECT_EQ(unselected.GetText(), "");
}

} // namespace

namespace {

// A picture-capable page whose printable area starts away from the device's corner; it keeps the
// targets of the pictures drawn.
class OffsetPictureDevice final : public PrintDevice
{
public:
    PrintRect GetPageRect() const override { return {50, 30, 1050, 1430}; }
    std::int32_t GetVerticalDpi() const override { return 72; }
    PrintFontMetrics GetFontMetrics(const PrintFont& font) override { return {font.height, 0, 5}; }
    std::int32_t GetTextWidth(const PrintFont&, std::string_view text) override
    {
        return 5 * std::int32_t(text.size());
    }
    bool CanTransferBitmaps() const override { return true; }
    void DrawText(const PrintFont&, std::int32_t, std::int32_t, std::string_view,
                  std::span<const std::int32_t>) override
    {
    }
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawImage(const PrintRect& target, const PrintImage&) override { targets.push_back(target); }

    std::vector<PrintRect> targets;
};

} // namespace

// A ruled picture starts at the first tab stop, which already holds the page's left margin.
TEST_F(PrintContextTest, ARuledPictureStartsAtTheFirstTabStop)
{
    const std::vector<std::uint32_t> pixels(std::size_t(40 * 30), 0xFFFFFFu);
    const PrintImage image{40, 30, pixels};
    std::int32_t firstStop = 0;
    PrintedItem item([&](PrintContext& context) {
        PrintTabStops stops{10};
        ScopedTabStops installed(context, stops);
        firstStop = *stops.Get(0);
        context.PrintPicture(true, 0, 0, image);
    });
    OffsetPictureDevice device;
    ASSERT_EQ(PrintDocument(device, item, PrintSelection{}, 40, 30), 1);
    ASSERT_EQ(device.targets.size(), 1u);
    // 50 to the printable area, 4 characters of margin, 10 of the stop.
    EXPECT_EQ(firstStop, 50 + 4 * 5 + 10 * 5);
    EXPECT_EQ(device.targets[0].left, firstStop);
}

// A picture an item made is found for that item by the later passes of the job; one that could not be
// made is kept too, so no pass makes it again; one past the budget is handed back unkept.
TEST_F(PrintContextTest, PicturesAreKeptForTheirItemsUpToABudget)
{
    TextPrintDevice device(kColumns, kLines);
    PrintContext context(device, 320, 240);
    const auto nothing = [](PrintContext&) {};
    PrintedItem made(nothing);
    PrintedItem failed(nothing);
    PrintedItem other(nothing);
    PrintedItem huge(nothing);
    PackedDib picture{1, 2, 3};
    EXPECT_EQ(context.FindPicture(made), nullptr);
    EXPECT_EQ(context.KeepPicture(made, picture), (PackedDib{1, 2, 3}));
    PackedDib none;
    context.KeepPicture(failed, none);
    ASSERT_NE(context.FindPicture(made), nullptr);
    EXPECT_EQ(*context.FindPicture(made), (PackedDib{1, 2, 3}));
    ASSERT_NE(context.FindPicture(failed), nullptr);
    EXPECT_TRUE(context.FindPicture(failed)->empty());
    EXPECT_EQ(context.FindPicture(other), nullptr);

    PackedDib big(std::size_t(64) << 20, 7);
    const PackedDib& answered = context.KeepPicture(huge, big);
    EXPECT_EQ(&answered, &big);
    EXPECT_EQ(big.size(), std::size_t(64) << 20);
    EXPECT_EQ(context.FindPicture(huge), nullptr);
}

// A text's picture is kept as a copy by its font and text: the caller's pixels may go, another font or
// text finds nothing, and a picture past the budget or with fewer pixels than its size is handed back
// unkept.
TEST_F(PrintContextTest, TextPicturesAreKeptByFontAndTextUpToABudget)
{
    TextPrintDevice device(kColumns, kLines);
    PrintContext context(device, 320, 240);
    const int font = 0;
    const int otherFont = 0;
    std::vector<std::uint32_t> pixels{0x000000, 0xFFFFFF};
    EXPECT_EQ(context.FindTextPicture(&font, "\xC4l"), nullptr);
    const PrintImage kept = context.KeepTextPicture(&font, "\xC4l", {2, 1, pixels});
    EXPECT_NE(kept.pixels.data(), pixels.data());
    pixels.assign({0xFFFFFF, 0x000000});
    const PrintImage* found = context.FindTextPicture(&font, "\xC4l");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pixels.data(), kept.pixels.data());
    EXPECT_EQ((std::vector<std::uint32_t>(found->pixels.begin(), found->pixels.end())),
              (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
    EXPECT_EQ(found->width, 2);
    EXPECT_EQ(found->height, 1);
    EXPECT_EQ(context.FindTextPicture(&otherFont, "\xC4l"), nullptr);
    EXPECT_EQ(context.FindTextPicture(&font, "\xC4"), nullptr);

    const PrintImage tooFew = context.KeepTextPicture(&font, "short", {3, 1, pixels});
    EXPECT_EQ(tooFew.pixels.data(), pixels.data());
    EXPECT_EQ(context.FindTextPicture(&font, "short"), nullptr);
    const std::vector<std::uint32_t> big((std::size_t(64) << 20) / sizeof(std::uint32_t), 0);
    const PrintImage answered = context.KeepTextPicture(&font, "big", {int(big.size()), 1, big});
    EXPECT_EQ(answered.pixels.data(), big.data());
    EXPECT_EQ(context.FindTextPicture(&font, "big"), nullptr);
}

// Items with the same picture share one kept copy, also past the budget; another picture is kept apart.
TEST_F(PrintContextTest, ItemsWithTheSamePictureShareOneCopy)
{
    TextPrintDevice device(kColumns, kLines);
    PrintContext context(device, 320, 240);
    const auto nothing = [](PrintContext&) {};
    PrintedItem first(nothing);
    PrintedItem same(nothing);
    PrintedItem other(nothing);
    PrintedItem sameAgain(nothing);
    PrintedItem huge(nothing);
    PackedDib picture{1, 2, 3};
    PackedDib copy{1, 2, 3};
    PackedDib different{1, 2, 4};
    context.KeepPicture(first, picture);
    EXPECT_EQ(&context.KeepPicture(same, copy), context.FindPicture(first));
    EXPECT_EQ(context.FindPicture(same), context.FindPicture(first));
    context.KeepPicture(other, different);
    ASSERT_NE(context.FindPicture(other), nullptr);
    EXPECT_NE(context.FindPicture(other), context.FindPicture(first));
    EXPECT_EQ(*context.FindPicture(other), (PackedDib{1, 2, 4}));

    PackedDib big(std::size_t(64) << 20, 7);
    context.KeepPicture(huge, big);
    ASSERT_EQ(context.FindPicture(huge), nullptr);
    PackedDib again{1, 2, 3};
    EXPECT_EQ(&context.KeepPicture(sameAgain, again), context.FindPicture(first));
}
