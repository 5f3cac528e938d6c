/*
 * Exercises text blocks with the fixed texts and dynamic objects in them: cell geometry, typing
 * and merging, size accounting, text form, archive loading, checks and model changes. The fixture
 * installs a TextTestTerminal whose adapters answer from static limits, which SetUp resets before
 * a test starts. Many cases fill a block through Typed, apply an edit and compare the short form
 * from Describe, where S0,0:AB is a string at row 0, column 0. Width 0 stands for rows of free
 * length, in which a carriage return ends the row; with another width, text wraps at that column.
 */
#include "tests/model/BlockTestSupport.h"
#include "tests/model/TextBlockTestSupport.h"

#include "core/Archive.h"
#include "core/DFuncContainer.h"
#include "core/DataClassRegistry.h"
#include "core/PropertySheets.h"
#include "core/TextFormFile.h"
#include "model/TTextBlockRules.h"
#include "model/DAlarm.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "tests/support/StandInAdapter.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The text-block adapter of the test model: the base rules with a row and column limit and the
// block options a test allows.
class TextTestAdapter : public StandInAdapter, public TTextBlockRules, public TKeyFieldRules
{
public:
    explicit TextTestAdapter(Terminal& owner) : StandInAdapter(owner) {}
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::uint32_t GetMaxRows() const override { return s_maxRows; }
    std::uint32_t GetMaxColumns() const override { return s_maxColumns; }
    // Bit n of s_options answers for option n. With 0x100, option 8 gives 0x100 >> 8 = 1 and is
    // allowed, while option 7 gives 2, whose lowest bit is 0.
    bool IsOptionAllowed(int option, std::uint32_t) const override { return (s_options >> option) & 1; }

    // Static because the terminal creates the adapters itself and a test has no pointer to them. A
    // limit of 0 leaves the rows unchecked.
    static inline std::uint32_t s_maxRows = 0;
    static inline std::uint32_t s_maxColumns = 0;
    static inline std::uint32_t s_options = ~0u;
};

// Static character records of 1 byte and string records of 5.
template <std::uint32_t Size>
class RecordAdapter : public StandInAdapter, public TStaticTextRules
{
public:
    // Size is the cost of one record. Eight characters without a string adapter cost 8 with Size
    // 1, while a string record with Size 5 costs 5 whatever its length.
    explicit RecordAdapter(Terminal& owner) : StandInAdapter(owner), TStaticTextRules(Size) {}
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
};

// The test model with text blocks on an 8 x 40 display, static characters and, when asked,
// static strings of their own.
class TextTestTerminal : public BlockTestTerminal
{
public:
    int GetCount12() const override { return maxObjects; }

    bool withStrings = false;
    // The largest number of objects the project test accepts in a block; five objects fail with 4
    // here and pass with 5.
    int maxObjects = 0;

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec = BlockTestTerminal::GetHardwareSpec();
        // The 40 columns are also the width a block takes on when it is moved to this model.
        spec.display->rows = 8;
        spec.display->columns = 40;
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        if (kind == AdapterKind::TxStaticChar)
            return "TestCharAdapter";
        // Null means that the model has no string adapter, and a string is then charged as one
        // character record per letter.
        if (kind == AdapterKind::TxStaticString)
            return withStrings ? "TestStringAdapter" : nullptr;
        // The base model still decides which kinds exist; those it supports get the text adapter
        // and the others stay null.
        return BlockTestTerminal::GetAdapterVariant(kind) ? "TextTestAdapter" : nullptr;
    }
};

class TextBlockTest : public BlockTest
{
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        // Statics survive from one test to the next in the same process, so limits set by an
        // earlier test would otherwise still apply.
        TextTestAdapter::s_maxRows = 0;
        TextTestAdapter::s_maxColumns = 0;
        TextTestAdapter::s_options = ~0u;
        UseTextTerminal();
    }

    TextTestTerminal& UseTextTerminal(bool withStrings = false)
    {
        // The scope ends before the terminal it points at is replaced, and the old registrations
        // are dropped before the same names are registered again. A second call within one test
        // depends on this order.
        m_current.reset();
        m_adapters.clear();
        const std::pair<const char*, AdapterCreator> creators[] = {
            {"TextTestAdapter", &CreateAdapter<TextTestAdapter>},
            {"TestCharAdapter", &CreateAdapter<RecordAdapter<1>>},
            {"TestStringAdapter", &CreateAdapter<RecordAdapter<5>>},
        };
        for (const auto& [name, create] : creators)
            m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(AdapterCreators(), name, create));
        auto terminal = std::make_unique<TextTestTerminal>();
        terminal->withStrings = withStrings;
        // Taken before the pointer is moved. The terminal itself stays where it is, so the
        // reference holds until the next call replaces m_terminal.
        TextTestTerminal& result = *terminal;
        m_terminal = std::move(terminal);
        m_current = std::make_unique<ScopedCurrentTerminal>(m_terminal.get());
        return result;
    }

    // A block of that width whose fixed text is typed in, row by row ("|" is a line end).
    std::unique_ptr<DTextBlock> Typed(std::uint32_t width, const std::vector<std::string>& rows)
    {
        // The number 3 comes back in expected messages such as "Text block 3 - Too many rows".
        auto block = std::make_unique<DTextBlock>(3);
        block->SetBlockWidth(width);
        for (std::uint32_t row = 0; row < rows.size(); ++row) {
            // TypeChar moves the cell on as it types, but each row starts again at column 0 of its
            // own index. An empty string therefore skips a row: {"", "AB"} types AB at 1,0.
            TxCell cell{row, 0};
            for (char c : rows[row])
                EXPECT_TRUE(block->TypeChar(cell, c == '|' ? '\r' : c)) << rows[row];
        }
        return block;
    }
};

// A text object whose reading always fails.
class FailingTxObject : public TestDynamic
{
public:
    // Answers with the type of a real text object, so that a creator registered for that type can
    // put this class in its place.
    std::uint32_t GetType() const override { return kTypeTxText; }
    bool ReadText(TextFormFile&) override { return false; }
};

std::string WriteText(DBase& object)
{
    TextFormFile file;
    file.OpenMemory();
    EXPECT_TRUE(object.WriteText(file));
    return file.Text();
}

bool ReadText(const std::string& text, DBase& object)
{
    TextFormFile file;
    file.OpenText(text);
    while (file.NextLine() && !file.IsSection()) {
    }
    // Headers can be nested, so the file is entered once per level of the header found. The line
    // read after that is the first one inside the section, where the object's reader begins.
    for (unsigned level = 0; level < file.GetSectionDepth(); ++level)
        file.Enter();
    file.NextLine();
    return object.ReadText(file);
}

// The lines of a project test's report, taken out of it.
std::vector<std::string> ReportedChecks()
{
    // SetCheckReport hands back the list used so far and installs the empty one, so lines taken
    // here do not turn up in the next call.
    std::unique_ptr<CTestPointList> report = SetCheckReport(std::make_unique<CTestPointList>());
    std::vector<std::string> lines;
    // Without a report in place the result is an empty list.
    for (std::size_t i = 0; report && i < report->GetCount(); ++i)
        lines.push_back(Utf16ToAnsi(report->GetAt(i)->text));
    return lines;
}

std::vector<std::uint8_t> Store(DBase& object)
{
    Archive archive;
    archive.WriteObject(&object);
    return archive.GetBytes();
}

// ---- static string geometry ----

struct StringGeometryCase
{
    std::uint32_t width;
    std::uint32_t row, col;
    // The cell just behind the last character, not the cell of that character.
    TxCell end;
    std::size_t index;
    TxCell cellOfIndex;
};

// GoogleTest finds this overload by the argument's type and prints its text for a failing case
// instead of the raw bytes.
void PrintTo(const StringGeometryCase& c, std::ostream* out)
{
    *out << "width " << c.width << ", index " << c.index;
}

class StaticStringGeometry : public TextBlockTest, public testing::WithParamInterface<StringGeometryCase>
{
};

TEST_P(StaticStringGeometry, EndCellAndIndexCellsFollowTheRowWidth)
{
    const StringGeometryCase& c = GetParam();
    DTextBlock block(1);
    block.SetBlockWidth(c.width);
    block.AddTail(std::make_unique<DTxStaticString>("AB\rCD", c.row, c.col));
    const auto& string = static_cast<const DTxStaticString&>(*block.Children().front());
    EXPECT_EQ(string.GetEnd(), c.end);
    TxCell cell;
    ASSERT_TRUE(string.IndexToPosition(c.index, cell.row, cell.col));
    EXPECT_EQ(cell, c.cellOfIndex);
    // A start value that no case expects, so a call that leaves index untouched cannot pass.
    std::size_t index = 99;
    ASSERT_TRUE(string.PositionToIndex(cell.row, cell.col, index));
    EXPECT_EQ(index, c.index);
    // The text has five characters counting the line end, so 6 lies beyond even the position
    // behind the last one.
    EXPECT_FALSE(string.IndexToPosition(6, cell.row, cell.col));
}

// With free rows A and B take 2,5 and 2,6, the line end 2,7, and C starts row 3. With width 40
// from 2,38, A and B fill the row, the line end takes 3,0, C and D take 3,1 and 3,2, and the end
// is 3,3.
INSTANTIATE_TEST_SUITE_P(Widths, StaticStringGeometry, testing::Values(
    // Free rows: the line end ends row 2; the next character starts row 3 at column 0.
    StringGeometryCase{0, 2, 5, {3, 2}, 3, {3, 0}},
    StringGeometryCase{0, 2, 5, {3, 2}, 2, {2, 7}},
    // Width 40: the line end is an ordinary cell and the text wraps.
    StringGeometryCase{40, 2, 38, {3, 3}, 3, {3, 1}}));

TEST_F(TextBlockTest, StaticStringRowsSplitAndLengthsOnFreeRows)
{
    DTextBlock block(1);
    block.AddTail(std::make_unique<DTxStaticString>("AB\rCD", 2, 5));
    const auto& string = static_cast<const DTxStaticString&>(*block.Children().front());
    // The length counts letters: neither the starting column 5 nor the line end adds to it. A row
    // outside the string has length 0.
    EXPECT_EQ(string.GetRowLength(2), 2u);
    EXPECT_EQ(string.GetRowLength(3), 2u);
    EXPECT_EQ(string.GetRowLength(4), 0u);

    struct Case { std::string text; std::string rows; };
    // The first part keeps the string's own column and later parts start at column 0. A line end
    // at the very end adds no empty part, and a lone line end gives no parts at all.
    for (const Case& c : {Case{"AB\rCD", "AB@2,5 CD@3,0"}, Case{"AB\r", "AB@2,5"}, Case{"\r", ""}}) {
        DTextBlock owner(1);
        owner.AddTail(std::make_unique<DTxStaticString>(c.text, 2, 5));
        std::vector<std::unique_ptr<DTxStaticString>> rows;
        static_cast<const DTxStaticString&>(*owner.Children().front()).SplitLines(rows);
        std::string got;
        for (const auto& row : rows) {
            if (!got.empty())
                got += ' ';
            got += row->GetTextString() + "@" + std::to_string(row->GetRow()) + "," + std::to_string(row->GetCol());
        }
        EXPECT_EQ(got, c.rows) << c.text;
    }
}

TEST_F(TextBlockTest, StaticStringEditingPadsInsertsAndDeletes)
{
    DTxStaticString string("abc", 0, 0);
    // Index 7 lies behind "abc", so indexes 3 to 6 are filled with blanks and the text grows to
    // eight characters.
    string.PutChar(7, 'x');
    EXPECT_EQ(string.GetTextString(), "abc    x");
    EXPECT_EQ(string.GetSize(), 8u);  // no string adapter: one character record per character

    DTxStaticString four("abcd", 0, 0);
    // The count is cut at the end of the text: from index 2 two characters remain, though ten are
    // asked for. A start beyond the end is refused and changes nothing.
    EXPECT_TRUE(four.DeleteChars(2, 10));
    EXPECT_EQ(four.GetTextString(), "ab");
    EXPECT_FALSE(four.DeleteChars(4, 1));
    EXPECT_EQ(four.GetTextString(), "ab");

    UseTextTerminal(true);
    DTxStaticString withAdapter("abcdef", 0, 0);
    EXPECT_EQ(withAdapter.GetSize(), 5u);  // the string record, whatever the text
}

TEST_F(TextBlockTest, StaticCharacterLineEndEndsItsRowOnlyOnFreeRows)
{
    // A new block has free rows until a width is set, so the end moves from 4,6 to the start of
    // row 5. With width 40 the same character takes one ordinary cell and the end is 4,7.
    DTextBlock free(1);
    free.AddTail(std::make_unique<DTxStaticChar>('\r', 4, 6));
    EXPECT_EQ(static_cast<const DTxObject&>(*free.Children().front()).GetEnd(), (TxCell{5, 0}));
    DTextBlock fixed(2);
    fixed.SetBlockWidth(40);
    fixed.AddTail(std::make_unique<DTxStaticChar>('\r', 4, 6));
    EXPECT_EQ(static_cast<const DTxObject&>(*fixed.Children().front()).GetEnd(), (TxCell{4, 7}));
}

// ---- dynamic objects and position tests ----

struct RecordingSink : TextCellSink
{
    // Entries are appended in the order of the calls, so the comparison covers the drawing order
    // too. A character at row 0, column 38 reads "0,38:#" followed by a blank.
    void DrawTextBlockChar(int row, int col, char c, int) override { cells += Cell(row, col) + c + " "; }
    void DrawTextBlockRun(int row, int col, std::string_view text) override
    {
        cells += Cell(row, col) + std::string(text) + " ";
    }
    void ClearTextBlockCells(int row, int first, int last) override
    {
        // Clearing columns 3 to 7 of row 0 reads "0,3:-7_", with the last column included.
        cells += Cell(row, first) + "-" + std::to_string(last) + "_ ";
    }
    static std::string Cell(int row, int col) { return std::to_string(row) + "," + std::to_string(col) + ":"; }
    std::string cells;
};

TEST_F(TextBlockTest, DynamicObjectsShowPlaceholdersAndWrapAtTheRowWidth)
{
    DTextBlock fixed(1);
    fixed.SetBlockWidth(40);
    // Five cells from column 38 of a 40-column row: two fit on row 0 and three go on to row 1,
    // which puts the end at 1,3. With free rows nothing wraps and the end is column 38 + 5 = 43.
    fixed.AddTail(std::make_unique<TestDynamic>(5, 0, 38));
    const auto& object = static_cast<const DTxObject&>(*fixed.Children().front());
    RecordingSink sink;
    object.Paint(sink, 0);
    EXPECT_EQ(sink.cells, "0,38:# 0,39:- 1,0:- 1,1:- 1,2:- ");
    EXPECT_EQ(object.GetEnd(), (TxCell{1, 3}));
    EXPECT_EQ(object.GetText(3), "#--");
    // An object of size 0 has no placeholders to give, even when three are asked for.
    EXPECT_EQ(TestDynamic(0).GetText(3), "");

    DTextBlock free(2);
    free.AddTail(std::make_unique<TestDynamic>(5, 0, 38));
    EXPECT_EQ(static_cast<const DTxObject&>(*free.Children().front()).GetEnd(), (TxCell{0, 43}));
}

TEST_F(TextBlockTest, PositionTestsAndOwnerAnswers)
{
    DTextBlock block(12);
    block.AddTail(std::make_unique<TestDynamic>(3, 0, 2));
    auto& object = static_cast<DTxObject&>(*block.Children().front());
    // The object takes columns 2 to 4. Its end cell 0,5 no longer belongs to it, so it ends before
    // that cell and does not cover it.
    EXPECT_TRUE(object.EndsBefore(0, 5));
    EXPECT_FALSE(object.Covers(0, 5));
    EXPECT_TRUE(object.Covers(0, 4));
    // The two corners of a span may come in either order.
    EXPECT_EQ(object.OverlapsSpan(0, 4, 3, 0), object.OverlapsSpan(3, 0, 0, 4));
    EXPECT_TRUE(object.OverlapsSpan(3, 0, 0, 4));
    // Displayed positions count from 1, so row 0, column 2 appears as [1,3].
    EXPECT_EQ(object.GetTypeDisplayName(), "Block 12: Analog numeric, [1,3]");

    DAlarm alarm;
    DTxStaticString text("x", 0, 0);
    // A parent that is not a text block gives no row width, and the line end falls back to a
    // newline.
    text.SetParent(&alarm);
    EXPECT_EQ(text.GetRowWidth(), 0u);
    EXPECT_EQ(text.GetLineEndChar(), '\n');
    text.SetParent(nullptr);
    EXPECT_EQ(text.GetTypeDisplayName(), "Static string, [1,1]");
}

// ---- typing, merging and line ends ----

struct EditCase
{
    const char* name;
    std::uint32_t width;
    std::vector<std::string> typed;  // rows typed from column 0 ("|" a line end)
    // May be null, in which case the typed rows themselves are the subject of the comparison.
    std::function<void(DTextBlock&)> edit;
    // In the form of Describe: C is a single character, S a string and D a dynamic object,
    // followed by row and column. Entries are separated by a blank, and "|" inside a string is a
    // line end.
    std::string expected;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextBlockEdits : public TextBlockTest, public testing::WithParamInterface<EditCase>
{
};

TEST_P(TextBlockEdits, KeepTheNormalForm)
{
    const EditCase& c = GetParam();
    std::unique_ptr<DTextBlock> block = Typed(c.width, c.typed);
    // Calling an empty std::function throws, so cases without an edit have to skip the call.
    if (c.edit)
        c.edit(*block);
    EXPECT_EQ(Describe(*block), c.expected);
    // The description shows what is in the block, while this check looks at the layout rules; an
    // empty answer means that no rule is broken.
    EXPECT_EQ(FindLayoutFault(*block), "");
}

// Starts at any cell and ignores the result of TypeChar, where Typed starts at column 0 and
// expects success.
void Type(DTextBlock& block, std::uint32_t row, std::uint32_t col, std::string_view text)
{
    TxCell cell{row, col};
    for (char c : text)
        block.TypeChar(cell, c == '|' ? '\r' : c);
}

// Appends the string as it is, without the merging done while typing, so that a case can begin
// with separate neighbours.
void AddString(DTextBlock& block, std::uint32_t row, std::uint32_t col, const std::string& text)
{
    block.AddTail(std::make_unique<DTxStaticString>(text, row, col));
}

// AB ends at column 2, so CD at column 10 leaves eight blanks and is joined, while column 11
// leaves nine and keeps it apart. Narrowing from 40 to 20 keeps the linear cell: 1 * 40 + 25 = 65
// = 3 * 20 + 5, hence D3,5. Widening keeps rows and columns instead, so UV stays at 1,0. A line
// end typed over the C of ABCD replaces that letter and pushes D to the next row.
INSTANTIATE_TEST_SUITE_P(Cases, TextBlockEdits, testing::Values(
    EditCase{"one character", 0, {}, [](DTextBlock& b) { Type(b, 0, 3, "x"); }, "C0,3:x"},
    EditCase{"second character joins", 0, {}, [](DTextBlock& b) { Type(b, 0, 3, "xy"); }, "S0,3:xy"},
    EditCase{"blank over a character removes it", 0, {}, [](DTextBlock& b) { Type(b, 0, 3, "x"); Type(b, 0, 3, " "); }, ""},
    EditCase{"blank in an empty cell", 0, {}, [](DTextBlock& b) { Type(b, 0, 3, " "); }, ""},
    EditCase{"eight blanks join", 40, {},
             [](DTextBlock& b) { AddString(b, 0, 0, "AB"); AddString(b, 0, 10, "CD"); b.AdjustAllText(1); },
             "S0,0:AB        CD"},
    EditCase{"nine blanks do not", 40, {},
             [](DTextBlock& b) { AddString(b, 0, 0, "AB"); AddString(b, 0, 11, "CD"); b.AdjustAllText(1); },
             "S0,0:AB S0,11:CD"},
    EditCase{"long strings split after 255", 0, {},
             [](DTextBlock& b) { AddString(b, 0, 0, std::string(300, 'a')); b.AdjustAllText(1); },
             ("S0,0:" + std::string(255, 'a') + " S0,255:" + std::string(45, 'a'))},
    EditCase{"typed rows", 0, {"ABCD|", "EF"}, nullptr, "S0,0:ABCD|EF"},
    EditCase{"a line end typed over a character splits the row", 0, {"ABCD|", "EF|", "G"},
             [](DTextBlock& b) { Type(b, 0, 2, "|"); }, "S0,0:AB|D|EF|G"},
    EditCase{"a line end typed in an empty cell", 0, {"AB   CD"},
             [](DTextBlock& b) { Type(b, 0, 3, "|"); }, "S0,0:AB | CD"},
    EditCase{"a character over the line end joins", 0, {"AB|", "CD"}, [](DTextBlock& b) { Type(b, 0, 2, "x"); },
             "S0,0:ABxCD"},
    EditCase{"a dynamic object splits a string", 0, {"ABCD"},
             [](DTextBlock& b) { TxCell cell{0, 2}; b.InsertObjectAt(cell, std::make_unique<TestDynamic>(3)); },
             "S0,0:AB D0,2 S0,5:CD"},
    EditCase{"inserting moves the rest of the row", 40, {"ABCD"},
             [](DTextBlock& b) { TxCell cell{0, 1}; b.InsertString(cell, "xy"); }, "S0,0:AxyBCD"},
    EditCase{"deleting closes the gap", 0, {"ABCDEF"}, [](DTextBlock& b) { b.DeleteRange(0, 1, 0, 3); }, "S0,0:ADEF"},
    EditCase{"deleting a line end joins the rows", 0, {"AB|", "CD"}, [](DTextBlock& b) { b.DeleteChar(0, 2); },
             "S0,0:ABCD"},
    EditCase{"deleting a dynamic object", 0, {"AB"},
             [](DTextBlock& b) {
                 // The object takes columns 2 to 4 and C is typed right behind it. Deleting at
                 // column 3, in the middle of the object, removes it whole and closes all three
                 // cells, so C moves to column 2.
                 TxCell cell{0, 2};
                 b.InsertObjectAt(cell, std::make_unique<TestDynamic>(3));
                 Type(b, 0, 5, "C");
                 b.DeleteChar(0, 3);
             },
             "S0,0:ABC"},
    EditCase{"narrowing keeps linear cells", 40, {},
             [](DTextBlock& b) { b.AddTail(std::make_unique<TestDynamic>(2, 1, 25)); b.SetBlockWidth(20); }, "D3,5"},
    EditCase{"widening keeps rows and columns", 20, {"ABCDEFGHIJKLMNOPQRST", "UV"},
             [](DTextBlock& b) { b.SetBlockWidth(40); }, "S0,0:ABCDEFGHIJKLMNOPQRST S1,0:UV"},
    EditCase{"free rows to a fixed width keep their rows", 0, {"AB|", "|", "CD"},
             [](DTextBlock& b) { b.SetBlockWidth(10); }, "S0,0:AB S2,0:CD"},
    EditCase{"a fixed width to free rows ends every row", 10, {"ABCDEFGHIJ", "K"},
             [](DTextBlock& b) { b.SetBlockWidth(0); }, "S0,0:ABCDEFGHIJ|K"}),
    [](const testing::TestParamInfo<EditCase>& info) {
        // Test names may hold letters, digits and underscores, so other characters are replaced.
        // The cast matters because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(TextBlockTest, RowTextsShowPlaceholdersAndNoTrailingBlanks)
{
    std::unique_ptr<DTextBlock> block = Typed(0, {"AB|", "|", "  CD  "});
    TxCell cell{0, 5};
    ASSERT_TRUE(block->InsertObjectAt(cell, std::make_unique<TestDynamic>(3)));
    std::string text;
    EXPECT_TRUE(block->GetRowText(0, 0, 99, text));
    // Columns 2 to 4 are filled with blanks up to the object at 5. The line end is not part of the
    // row's text.
    EXPECT_EQ(text, "AB   #--");
    // An empty row inside the block succeeds with an empty text; a row past the last one fails and
    // clears the text.
    EXPECT_TRUE(block->GetRowText(1, 0, 99, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(block->GetRowText(2, 0, 99, text));
    EXPECT_EQ(text, "  CD");
    EXPECT_FALSE(block->GetRowText(3, 0, 99, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(block->GetRowLength(2), 4u);
}

TEST_F(TextBlockTest, CopiedRangePastesIntoAnotherBlockOfTheSameWidth)
{
    std::unique_ptr<DTextBlock> source = Typed(40, {"ABCDEFGH"});
    // The end cell is not included: columns 2 to 5 are copied. Positions in the copy count from
    // the start of the range, and its E entry stands at 6 - 2 = 4.
    std::unique_ptr<DTextBlock> copy = source->CopyRange(0, 2, 0, 6);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Describe(*copy), "S0,0:CDEF E0,4");
    EXPECT_EQ(Describe(*source), "S0,0:ABCDEFGH");

    std::unique_ptr<DTextBlock> target = Typed(40, {"", "", "", "xyz"});
    TxCell cell{3, 0};
    // The four pasted cells push xyz to the right, and the cell is moved behind the pasted text
    // for further input.
    ASSERT_TRUE(target->PasteBlock(cell, *copy));
    EXPECT_EQ(Describe(*target), "S3,0:CDEFxyz");
    EXPECT_EQ(cell, (TxCell{3, 4}));
}

// ---- fill-size estimate ----

struct FillCase
{
    const char* name;
    std::uint32_t width;
    std::vector<std::string> typed;
    TxCell cell;
    std::uint32_t size;
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.name;
}

class FillSize : public TextBlockTest, public testing::WithParamInterface<FillCase>
{
};

TEST_P(FillSize, CostsABlankPerPaddingCellAndALineEndPerRow)
{
    const FillCase& c = GetParam();
    std::unique_ptr<DTextBlock> block = Typed(c.width, c.typed);
    EXPECT_EQ(block->EstimateFillSize(c.cell.row, c.cell.col), c.size) << Describe(*block);
}

// AB ends at column 2, so reaching column 6 of its row costs four blanks. On free rows, cell 2,3
// below AB costs two line ends and three blanks. With width 10 the count is linear: 1 * 10 + 3 - 2
// = 11. Where content already follows the cell, nothing has to be filled.
INSTANTIATE_TEST_SUITE_P(Cases, FillSize, testing::Values(
    FillCase{"fixed width, object after", 40, {"", "AB"}, {0, 3}, 0},
    FillCase{"object later on the row", 0, {"    AB"}, {0, 1}, 0},
    FillCase{"past a string's row", 0, {"AB|", "CD"}, {0, 6}, 4},
    FillCase{"past a character on the row", 0, {"A|", "CD"}, {0, 4}, 3},
    FillCase{"past everything, free rows", 0, {"AB"}, {2, 3}, 2 + 3},
    FillCase{"past everything on the last row", 0, {"AB"}, {0, 5}, 3},
    FillCase{"past everything, fixed width", 10, {"AB"}, {1, 3}, 11},
    FillCase{"empty block", 0, {}, {1, 2}, 3}));

// ---- text form ----

TEST_F(TextBlockTest, TextFormEscapesAndReadsBackFixedText)
{
    struct Case { std::string text; std::string expectedLine; };
    const Case cases[] = {
        {"\"", "Char=\\\""},
        {"@", "Char=\\@"},
        {"\r", "Char=\\r"},
    };
    for (const Case& c : cases) {
        DTxStaticChar character(c.text[0], 1, 2);
        const std::string text = WriteText(character);
        // The newline in the search text makes the entry match to its end, so extra characters
        // behind the escape would fail.
        EXPECT_NE(text.find(c.expectedLine + "\n"), std::string::npos) << text;
        DTxStaticChar back;
        EXPECT_TRUE(ReadText(text, back));
        EXPECT_EQ(back.GetChar(), c.text[0]);
        EXPECT_EQ(back.GetRow(), 1u);
    }

    const std::string hundred = std::string(47, 'a') + "\"" + std::string(52, 'b');
    // The last value is a backslash, the letter r and a real carriage return. Reading must keep
    // the first two as letters and not turn them into a second line end.
    for (const std::string& value : {hundred, std::string("@5 pumps"), std::string("\\r\r")}) {
        DTxStaticString string(value, 0, 0);
        const std::string text = WriteText(string);
        DTxStaticString back;
        EXPECT_TRUE(ReadText(text, back));
        EXPECT_EQ(back.GetTextString(), value) << text;
    }
    DTxStaticString string(hundred, 0, 0);
    const std::string text = WriteText(string);
    std::size_t lines = 0;
    // A long value is written as several Text entries. The hundred characters, one of them a quote
    // that needs an escape, come out as three.
    for (std::size_t at = text.find("Text=\""); at != std::string::npos; at = text.find("Text=\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u);
    EXPECT_NE(WriteText(*std::make_unique<DTxStaticString>("@5", 0, 0)).find("Text=\"\\@5\""), std::string::npos);
}

TEST_F(TextBlockTest, InvalidCharacterFailsWithItsCodeAndCell)
{
    DTextBlock block(1);
    block.AddTail(std::make_unique<DTxStaticString>("ab\acd", 2, 4));
    EXPECT_FALSE(block.Children().front()->Verify(0));
    const std::string message = GetPendingMessage();
    // The string starts at 2,4 and the bad character has index 2, which is cell 2,6 and [3,7] when
    // counted from 1.
    EXPECT_NE(message.find("Invalid character in string code=0x07 at [3,7]"), std::string::npos) << message;
    EXPECT_FALSE(DTxStaticChar().Verify(0));
}

// ---- the text block ----

TEST_F(TextBlockTest, PropertySheetsAreFoundByTypeAndAnAcceptedOneResizesTheHolder)
{
    DTextBlock block(1);
    block.AddTail(std::make_unique<TestDynamic>(3));
    DBase& object = *block.Children().front();
    EXPECT_FALSE(object.EditProperties(0));
    // Static so that the lambda can write to it without a capture; -1 shows that the sheet was
    // never opened.
    static int page = -1;
    RegisterPropertySheet(kTypeTxAnaNumeric, [](DBase& edited, int first, bool) {
        page = first;
        // Gives the object a new part and so a new size, which the block has to learn about.
        edited.SetFuncContainer(std::make_unique<DFuncContainer>());
        return true;
    });
    const std::uint32_t before = block.GetSize();
    EXPECT_TRUE(object.EditProperties(2));
    // The registration is global and would last beyond this test, so it is taken back at once; the
    // last expectation proves that it is gone.
    RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
    EXPECT_EQ(page, 2);
    // RecalcSize is not called here, so the growth must have reached the block's total during
    // EditProperties.
    EXPECT_EQ(block.GetSize() - before, object.GetSize());
    EXPECT_FALSE(object.EditProperties(0));
}

TEST_F(TextBlockTest, ChecksDuringAProjectTestOnly)
{
    TextTestAdapter::s_maxRows = 8;
    std::unique_ptr<DTextBlock> block = Typed(0, std::vector<std::string>(30, "x|"));
    // Thirty rows exceed the limit of 8, yet Verify accepts the block as long as no project test
    // is active.
    EXPECT_TRUE(block->Verify(0));
    SetProjectTestActive(true, true);
    SetCheckReport(std::make_unique<CTestPointList>());
    EXPECT_FALSE(block->Verify(0));
    EXPECT_EQ(ReportedChecks(), (std::vector<std::string>{"Text block 3 - Too many rows"}));
}

TEST_F(TextBlockTest, TooManyDynamicObjectsFailTheProjectTest)
{
    static_cast<TextTestTerminal&>(*m_terminal).maxObjects = 4;
    std::unique_ptr<DTextBlock> block = Typed(0, {"abc"});
    for (std::uint32_t i = 0; i < 5; ++i) {
        // Objects of two cells start at columns 10, 14, 18, 22 and 26, so they never touch and all
        // five insertions succeed.
        TxCell cell{0, 10 + 4 * i};
        ASSERT_TRUE(block->InsertObjectAt(cell, std::make_unique<TestDynamic>(2)));
    }
    SetProjectTestActive(true, true);
    SetCheckReport(std::make_unique<CTestPointList>());
    EXPECT_FALSE(block->Verify(0));
    EXPECT_EQ(ReportedChecks(),
              (std::vector<std::string>{"Text block 3 - Too many objects used in block  (5 objects) Max is 4."}));
    // A count equal to the limit is still accepted.
    static_cast<TextTestTerminal&>(*m_terminal).maxObjects = 5;
    EXPECT_TRUE(block->Verify(0));
}

struct OptionCase
{
    std::uint32_t allowed;  // bit n: option n allowed
    bool keeps40;
};

void PrintTo(const OptionCase& c, std::ostream* out)
{
    *out << "options 0x" << std::hex << c.allowed;
}

class OptionPurge : public TextBlockTest, public testing::WithParamInterface<OptionCase>
{
};

TEST_P(OptionPurge, Bit40StaysOnlyWithOption8)
{
    // These options stay allowed in all cases, so the outcome depends on options 7 and 8 alone.
    TextTestAdapter::s_options = GetParam().allowed | 0x3E | 0x200;  // options 1 to 5 and 9
    DTextBlock block(4);
    // The field takes decimal text: 0x40 | 0x80 | 0x01 is 193. After the purge the word is 0xC1
    // with bit 0x40 kept, or 0x81 without it.
    block.GetHeaderField(DBlock::kStatusWord).SetText(std::to_string(0x40 | 0x80 | 0x01));
    // With a previous terminal set, the purge counts as a model change rather than as opening a
    // project.
    const ScopedPreviousTerminal change(m_terminal.get());
    block.PurgeUnsupported(true);
    EXPECT_EQ(block.GetStatusWord(), (GetParam().keeps40 ? 0x40u : 0u) | 0x81u);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionPurge, testing::Values(
    OptionCase{1u << 8, true}, OptionCase{(1u << 7) | (1u << 8), true}, OptionCase{1u << 7, false}, OptionCase{0, false}));

TEST_F(TextBlockTest, TheHoldersTotalFollowsEveryEdit)
{
    DContainer holder;
    auto owned = std::make_unique<DTextBlock>(1);
    // Taken before ownership moves to the holder, which keeps the block alive for the edits below.
    DTextBlock& block = *owned;
    holder.AddTail(std::move(owned));
    Type(block, 0, 0, "Pump  1 on|");
    Type(block, 1, 4, "level");
    TxCell cell{0, 2};
    block.InsertObjectAt(cell, std::make_unique<TestDynamic>(4));
    block.DeleteRange(0, 0, 0, 1);
    block.SetBlockWidth(20);
    block.SetBlockWidth(10);
    // This total was kept up to date by the edits alone. RecalcSize then adds it up afresh, so an
    // edit that failed to report its change shows as a difference.
    const std::uint32_t running = holder.GetSize();
    EXPECT_GT(running, 0u);
    holder.RecalcSize();
    EXPECT_EQ(holder.GetSize(), running) << Describe(block);
}

TEST_F(TextBlockTest, AModelChangeFitsTheWidthToTheDisplayAndOpeningDoesNot)
{
    std::unique_ptr<DTextBlock> block = Typed(20, {"", "     ABC"});
    block->PurgeUnsupported(true);
    EXPECT_EQ(block->GetBlockWidth(), 20u);
    // The same terminal serves as the previous one; having one set is enough to make the purge fit
    // the width.
    const ScopedPreviousTerminal change(m_terminal.get());
    block->PurgeUnsupported(true);
    EXPECT_EQ(block->GetBlockWidth(), 40u);
    // The text keeps its row and column although its linear cell changes from 25 to 45.
    EXPECT_EQ(Describe(*block), "S1,5:ABC");
}

TEST_F(TextBlockTest, ComparisonReportsTheFirstDifferentCell)
{
    std::unique_ptr<DTextBlock> a = Typed(0, {"AB|", "CDE"});
    std::unique_ptr<DTextBlock> b = Typed(0, {"AB|", "CxE"});
    // Blanks before a line end or at the end of a row do not count as a difference.
    std::unique_ptr<DTextBlock> same = Typed(0, {"AB |", "CDE  "});
    EXPECT_TRUE(a->IsEquivalent(*same));
    // In verify mode a comparison also records what differs, so the list must exist before the
    // blocks are compared.
    const ScopedVerifyMode verify(true);
    CreateVerifyList();
    EXPECT_FALSE(a->IsEquivalent(*b));
    ASSERT_EQ(GetVerifyList()->GetCount(), 1u);
    // The x differs at row 1, column 1, reported counting from 1.
    EXPECT_EQ(GetVerifyList()->GetAt(0)->message, "Textblock 3: 2, 2");
}

TEST_F(TextBlockTest, OverlapsInAnArchiveAreRepairedOnLoadAndSavingChangesNothing)
{
    DTextBlock block(7);
    AddString(block, 0, 0, "ABCD");
    // AddTail does not look for overlaps, so this character lands on the C of ABCD.
    block.AddTail(std::make_unique<DTxStaticChar>('x', 0, 2));
    const std::vector<std::uint8_t> bytes = Store(block);
    // Storing twice gives equal bytes and both children remain, so the repair belongs to loading.
    EXPECT_EQ(Store(block), bytes);
    EXPECT_EQ(block.GetCount(), 2u);

    RecordingUserInteraction user;
    Archive archive(bytes);
    std::unique_ptr<DBase> loaded = archive.ReadObject(nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Describe(static_cast<DTextBlock&>(*loaded)), "S0,0:ABCD");
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].caption, "Inconsistency in text block 7");
    EXPECT_NE(user.Messages()[0].text.find("1 text(s) or object(s) have been deleted"), std::string::npos);
    // This message gives the cell counted from 0, unlike the bracketed positions in display names.
    EXPECT_NE(user.Messages()[0].text.find("First occurence at 0,2."), std::string::npos);
}

TEST_F(TextBlockTest, TextFormRoundTripAndAFailingPartFailsTheRead)
{
    std::unique_ptr<DTextBlock> block = Typed(0, {"Pump \"1\"|", "@ start"});
    const std::string text = WriteText(*block);
    DTextBlock back;
    EXPECT_TRUE(ReadText(text, back));
    EXPECT_EQ(Describe(back), Describe(*block));
    EXPECT_EQ(WriteText(back), text);

    // A child whose reading fails ends the block's reading with a failure.
    const ScopedTypeCreator failing(kTypeTxText, [] { return std::unique_ptr<DBase>(new FailingTxObject); });
    // The added section lies one level deeper and its type leads to the failing class, so the
    // block's reader must pass the child's failure on.
    const std::string withBadChild = text + "\n    [[TxText]]\n    Row=1\n";
    DTextBlock failed;
    EXPECT_FALSE(ReadText(withBadChild, failed));
}

} // namespace
