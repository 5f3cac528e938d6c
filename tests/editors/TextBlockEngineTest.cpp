#include "adapters/core/TObject.h"
#include "core/PropertySheets.h"
#include "drivers/DriverSelection.h"
#include "editors/text/TextBlockEngine.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectAccessors.h"
#include "model/TTextBlockRules.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/model/BlockTestSupport.h"
#include "tests/model/TextBlockTestSupport.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/editors/TextEngineTestSupport.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/ProjectClipboard.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A dynamic field whose length its stand-in sheet may change.
class SheetField : public TestDynamic
{
public:
    // The length is held here as well as in TestDynamic: GetLength reads this member, so a change
    // to it shows at once.
    explicit SheetField(std::uint32_t length = 5) : TestDynamic(length), length(length) {}
    std::uint32_t GetLength() const override { return length; }
    // The new field takes the current length; an own size given with SetOwnSize is not passed on
    // here.
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<SheetField>(length); }
    using DBase::SetOwnSize;
    std::uint32_t length;
};

// The stand-in property sheet: confirms (or cancels) and may grow the object it edits.
struct StandInSheet
{
    // These switches are static because Run is registered as a plain function and has no object to
    // read them from. They outlive a test, so the fixture's constructor sets them back, except
    // openedNew, which has a meaning only after a sheet was opened.
    static inline bool confirms = true;
    static inline bool applies = false;
    static inline int grow = 0;
    static inline int opened = 0;
    static inline bool openedNew = false;
    // Plays the user's part in one visit to the sheet: an optional Apply, then the final entry of
    // positions, then OK or Cancel through the return value.
    static bool Run(DBase& object, int, bool newObject)
    {
        // Counted before anything else, so a cancelled sheet counts as opened too.
        ++opened;
        openedNew = newObject;
        // Apply first: the editor puts a new object into the block at once.
        if (auto* text = dynamic_cast<DTxObject*>(&object); applies && text && text->GetEditor()) {
            // Apply happens with 2 positions, unlike the 5 of a plain new field, so a test can
            // tell the applied length from the final one.
            if (auto* field = dynamic_cast<DTxFieldObject*>(&object))
                field->SetNumber("Positions", 2);
            // Tells the editor of the change while the sheet is still open; this is the step that
            // lets an object stay in the block after a Cancel.
            text->GetEditor()->ObjectChanged(*text);
        }
        // A new field gets five positions, as a user would give it.
        if (auto* field = dynamic_cast<DTxFieldObject*>(&object)) {
            // Zero means that no positions were given yet. A new field gets 5 + grow; a field of 5
            // edited with grow 3 gets 8; one applied with 2 and then confirmed with grow 3 gets 5.
            const double positions = field->GetNumber("Positions");
            field->SetNumber("Positions", (positions == 0 ? 5 : positions) + grow);
        }
        return confirms;
    }
};

// The text-block rules of the limited test model: 4 dynamic objects, 2000-byte blocks.
class LimitedTextAdapter : public TObject, public TTextBlockRules
{
public:
    // Reads and writes nothing and reports 1 for both transfers; these tests need only the block
    // size limit from this adapter.
    explicit LimitedTextAdapter(Terminal& owner) : TObject(owner) {}
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::uint32_t GetMaxBlockSize() const override { return 2000; }
};

// Differs from BlockTestTerminal in two answers only: the count the object limit is tested
// against, and the name of the text block adapter.
class LimitedTextTerminal : public BlockTestTerminal
{
public:
    int GetCount12() const override { return 4; }

protected:
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        // The name must be the one under which LimitedTextBlockEngineTest registers
        // LimitedTextAdapter, otherwise the 2000-byte limit is not found. Other kinds keep the
        // base terminal's adapters.
        return kind == AdapterKind::TextBlock ? "TestLimitedText" : BlockTestTerminal::GetAdapterVariant(kind);
    }
};

// A project of a J700-family model made as File/New makes it, with one text block open in an
// engine whose view records.
class TextBlockEngineTest : public testing::Test
{
protected:
    // Runs before the members of a derived fixture exist, so the limited tests also get their
    // project and block from the shipped model, and their own terminal becomes current only
    // afterwards. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    TextBlockEngineTest()
    {
        UseShippedDrivers();
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId("TARVIK70_410");
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        EXPECT_TRUE(m_main.NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)));
        project = m_main.GetCurrentProject();
        block = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(7, false));
        // Width 0 gives rows of free length; the scroll test sets a real width itself.
        block->SetBlockWidth(0);
        engine = std::make_unique<TextBlockEngine>();
        engine->Bind(block, &host);
        // Ten rows by 40 columns: the expected scroll positions and the shifted range in the tests
        // are worked out from these two numbers.
        engine->SetVisibleSize(10, 40);
        RegisterPropertySheet(kTypeTxAnaNumeric, &StandInSheet::Run);
        StandInSheet::confirms = true;
        StandInSheet::applies = false;
        StandInSheet::grow = 0;
        StandInSheet::opened = 0;
        SetUserInteraction(&user);
    }
    ~TextBlockEngineTest() override
    {
        // The user interaction and the sheet are registered globally, so they are withdrawn while
        // the members they point to still live. The engine then goes before the project, because
        // it is bound to a plain pointer to a block made in that project.
        SetUserInteraction(nullptr);
        RegisterPropertySheet(kTypeTxAnaNumeric, nullptr);
        engine.reset();
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // Types through the engine one character at a time, so each one follows the current insert or
    // overwrite mode. A bar stands for Enter, as in the text that Describe gives, and so cannot
    // itself be typed.
    void Type(std::string_view text)
    {
        for (char c : text)
            engine->TypeChar(c == '|' ? '\r' : c);
    }
    // Puts a field straight into the block, past the engine, its sheet and its limit checks. A
    // size of 0 leaves the field's own size alone. The block owns the field; the pointer returned
    // is good only while the field stays there.
    SheetField* AddField(std::uint32_t row, std::uint32_t col, std::uint32_t length = 5, std::uint32_t size = 0)
    {
        auto field = std::make_unique<SheetField>(length);
        if (size)
            field->SetOwnSize(size);
        // Taken before the move, which leaves the unique_ptr empty.
        SheetField* added = field.get();
        TxCell cell{row, col};
        EXPECT_TRUE(block->InsertObjectAt(cell, std::move(field)));
        return added;
    }
    // The block in short form: "S0,0:AB" is fixed text at row 0, column 0, and "D0,2" a dynamic
    // object at row 0, column 2.
    std::string Text() const { return Describe(*block); }

private:
    // Declared first, so it is destroyed after the engine and the recorders below.
    DMain m_main;

protected:
    RecordingHost frameworkHost;
    RecordingUserInteraction user;
    RecordingTextHost host;
    DProject* project = nullptr;
    DTextBlock* block = nullptr;
    std::unique_ptr<TextBlockEngine> engine;
};

TEST_F(TextBlockEngineTest, TypingMarksTheBlockAndTheDocumentAndMovesTheRestOfTheRow)
{
    Type("AC");
    engine->MoveCaret(0, 1, false);
    // Typing "AC" has already set these marks and recorded shifts; they are cleared so that the
    // checks see the effect of "B" alone.
    block->SetModified(false);
    frameworkHost.documentModified = false;
    host.shifts.clear();
    Type("B");
    EXPECT_EQ(Text(), "S0,0:ABC");
    EXPECT_EQ(engine->GetCaretCol(), 2);
    EXPECT_TRUE(block->IsModified());
    EXPECT_TRUE(frameworkHost.documentModified);
    ASSERT_FALSE(host.shifts.empty());
    EXPECT_EQ(host.shifts[0], (std::vector<int>{0, 1, 0, 40, 0, 1}));  // the row's rest, one cell right
    EXPECT_EQ(host.caretHidden, 0);
}

// The field takes columns 2 to 6. Column 4 lies inside it, where typing is refused in insert mode;
// column 2 is its first cell, where overwriting is refused but inserting pushes the field to
// column 3.
TEST_F(TextBlockEngineTest, TypingKeepsOutOfDynamicObjects)
{
    Type("AB");
    AddField(0, 2);
    const std::string before = Text();
    engine->MoveCaret(0, 4, false);  // inside the field
    Type("x");
    EXPECT_EQ(Text(), before);
    engine->ToggleOverwrite();
    engine->MoveCaret(0, 2, false);  // on its first cell: overwriting it is refused
    Type("x");
    EXPECT_EQ(Text(), before);
    engine->ToggleOverwrite();
    Type("x");  // inserting before it
    EXPECT_EQ(Text(), "S0,0:ABx D0,3");
    EXPECT_EQ(engine->GetCaretCol(), 3);
}

// "AB" and "CD" are one text with a line end between them. Backspace at (1, 0) removes that line
// end, and the caret lands where the rows met, at (0, 2).
TEST_F(TextBlockEngineTest, BackspaceAtTheBlockStartDoesNothingAndAtColumnZeroJoinsTheRows)
{
    Type("AB|CD");
    engine->MoveCaret(0, 0, false);
    engine->Backspace();
    EXPECT_EQ(Text(), "S0,0:AB|CD");
    engine->MoveCaret(1, 0, false);
    engine->Backspace();
    EXPECT_EQ(Text(), "S0,0:ABCD");
    EXPECT_EQ(engine->GetCaretRow(), 0);
    EXPECT_EQ(engine->GetCaretCol(), 2);
}

TEST_F(TextBlockEngineTest, PageDownStopsBeforeTheLastCaretRowWhichDownReaches)
{
    ASSERT_EQ(engine->GetLastCaretRow(), 2047);
    // Far more pages than needed: at 7 rows a page 300 of them would already pass row 2047, so the
    // caret is sure to have met the stop.
    for (int i = 0; i < 300; ++i)
        engine->PageDown();
    EXPECT_EQ(engine->GetCaretRow(), 2046);
    engine->CaretDown();
    EXPECT_EQ(engine->GetCaretRow(), 2047);
    engine->CaretDown();
    EXPECT_EQ(engine->GetCaretRow(), 2047);
    // The caret's row is the bottom one of the ten shown, which makes the top row 2038.
    EXPECT_EQ(engine->GetTopRow(), 2047 - 10 + 1);
    engine->CaretToBlockStart();
    EXPECT_EQ(engine->GetTopRow(), 0);
}

TEST_F(TextBlockEngineTest, ShiftMovesSelectAndMeetingTheAnchorEndsTheSelection)
{
    Type("ABCD");
    engine->MoveCaret(0, 0, false);
    // The recording view reports Shift as held from here on, which turns the caret moves below
    // into selecting ones.
    host.shift = true;
    engine->CaretRight();
    engine->CaretRight();
    EXPECT_TRUE(engine->HasSelection());
    EXPECT_TRUE(engine->IsInSelection(0, 1));
    // The cell under the caret is not part of the selection: with the anchor at 0 and the caret at
    // 2, columns 0 and 1 are selected.
    EXPECT_FALSE(engine->IsInSelection(0, 2));
    engine->CaretLeft();
    engine->CaretLeft();
    EXPECT_FALSE(engine->HasSelection());
}

// A selection that ends at a row's end (where Shift+End ends it) leaves the row's line end; one that
// ends past it, its cell selected, takes it and joins the rows, as a copy of the same cells does.
TEST_F(TextBlockEngineTest, DeletingASelectionTakesTheLineEndOnlyWhenItsCellIsSelected)
{
    // The line end of "AB" has the cell at column 2. A drag to column 2 stops before that cell and
    // leaves an empty row; a drag to 5 covers it, so "CD" moves up.
    for (const auto& [dragTo, expected] : {std::pair{2, "S0,0:|CD|"}, std::pair{5, "S0,0:CD|"}}) {
        SCOPED_TRACE(dragTo);
        block->DeleteAll();
        engine->MoveCaret(0, 0, false);
        Type("AB|CD|");
        engine->MoveCaret(0, 0, false);
        engine->MouseDown(0, 0);
        engine->MouseMove(0, dragTo);
        engine->MouseUp(0, dragTo);
        ASSERT_TRUE(engine->HasSelection());
        engine->DeleteAtCaret();
        EXPECT_EQ(Text(), expected);
        EXPECT_FALSE(engine->HasSelection());
    }
}

// The field takes columns 2 to 5, and the selection ends before column 4. The star after each of
// its four cells shows that the field is painted as selected to its end. In the picture "#" is a
// field's first cell, "-" a further one and "." a blank.
TEST_F(TextBlockEngineTest, PaintRangeDrawsObjectsBlanksAndWholeSelectedDynamicObjects)
{
    Type("AB");
    AddField(0, 2, 4);
    engine->MoveCaret(0, 1, false);
    host.shift = true;
    engine->MoveCaret(0, 4, true);  // covers half of the field
    host.sink.cells.clear();
    ASSERT_TRUE(engine->PaintRange(0, 0, 1, 9));
    EXPECT_EQ(host.sink.Row(0, 0, 9), "AB#*-*-*-*....");
    EXPECT_EQ(host.sink.Row(1, 0, 9), "..........");
    host.sink.cells.clear();
    engine->PaintRange(0, 4, 0, 5);  // the field starts before the range: drawn as found
    EXPECT_EQ(host.sink.Row(0, 4, 5), "-*-*");
    // With a view that cannot draw, PaintRange must report failure instead of painting.
    host.canDraw = false;
    EXPECT_FALSE(engine->PaintRange(0, 0, 0, 0));
}

// A hint is sent for dynamic objects only, once for each object and not for each cell: painting
// "AB" and a field of three cells gives a single hint.
TEST_F(TextBlockEngineTest, TheCrossReferenceViewHearsOfDrawnAndDeletedObjects)
{
    Type("AB");
    SheetField* field = AddField(0, 2, 3);
    engine->PaintRange(0, 0, 0, 9);
    EXPECT_TRUE(frameworkHost.hints.empty());  // no view that lists objects is open

    frameworkHost.openViewKinds.insert(14);
    engine->PaintRange(0, 0, 0, 9);
    ASSERT_EQ(frameworkHost.hints.size(), 1u);
    EXPECT_EQ(frameworkHost.hints[0].hint, 19);
    EXPECT_EQ(frameworkHost.hints[0].object, field);
    engine->MoveCaret(0, 2, false);
    frameworkHost.hints.clear();
    // Keeps a repaint after the deletion from adding a hint for a drawn object, so the one for the
    // deleted object is the only one in the list.
    host.canDraw = false;
    engine->DeleteAtCaret();
    ASSERT_EQ(frameworkHost.hints.size(), 1u);
    EXPECT_EQ(frameworkHost.hints[0].hint, 18);
    EXPECT_EQ(Text(), "S0,0:AB");
}

// The new field has 5 cells at column 2, so the caret stands at 7 and "CD" is typed there. Growing
// by 3 makes the field end before column 10, and "CD" moves from 7 to 10.
TEST_F(TextBlockEngineTest, AGrownObjectPushesTheRestOfItsRow)
{
    Type("AB");
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    ASSERT_EQ(StandInSheet::opened, 1);
    EXPECT_TRUE(StandInSheet::openedNew);
    ASSERT_EQ(Text(), "S0,0:AB D0,2");
    EXPECT_EQ(engine->GetCaretCol(), 7);
    Type("CD");
    StandInSheet::grow = 3;
    frameworkHost.documentModified = false;
    // Column 3 is inside the field, not its first cell: the object is found from a cell it covers.
    engine->EditObjectAt(0, 3);
    EXPECT_EQ(StandInSheet::opened, 2);
    EXPECT_FALSE(StandInSheet::openedNew);
    EXPECT_EQ(Text(), "S0,0:AB D0,2 S0,10:CD");
    EXPECT_TRUE(frameworkHost.documentModified);
    engine->EditObjectAt(0, 0);  // fixed text has no sheet
    EXPECT_EQ(StandInSheet::opened, 2);
}

// Applying puts the object into the block while the sheet is open, so the later OK must not insert
// it a second time; the count of two objects after two insertions checks this.
TEST_F(TextBlockEngineTest, ApplyInsertsANewObjectOnceAndOkKeepsItsLaterLength)
{
    Type("ABCD");
    engine->MoveCaret(0, 2, false);
    StandInSheet::applies = true;
    StandInSheet::confirms = false;  // Apply, then Cancel: the applied object stays
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    EXPECT_EQ(Text(), "S0,0:AB D0,2 S0,4:CD");
    EXPECT_EQ(engine->GetCaretCol(), 4);

    // Apply with 2 positions, then OK with 5: the text after it moves by the difference.
    StandInSheet::confirms = true;
    // The second field is applied with 2 cells at column 4, pushing "CD" to 6, and confirmed with
    // 2 + 3 = 5, which moves "CD" on to 9.
    StandInSheet::grow = 3;
    engine->MoveCaret(0, 4, false);
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    EXPECT_EQ(Text(), "S0,0:AB D0,2 D0,4 S0,9:CD");
    EXPECT_EQ(block->CountDynamicObjects(), 2u);

    // Cleared so that the marks checked below can come only from the new layout, which sets them
    // although nothing was typed.
    block->SetModified(false);
    frameworkHost.documentModified = false;
    engine->RelayoutText();
    EXPECT_TRUE(block->IsModified());
    EXPECT_TRUE(frameworkHost.documentModified);
}

TEST_F(TextBlockEngineTest, ScrollBarsFollowTheBlockAndTheCaret)
{
    // Rows of free length scroll over 2048 columns.
    EXPECT_TRUE(host.hBar);
    EXPECT_EQ(host.hRange, std::make_pair(2048 - 40, 0));
    engine->ScrollRightEnd();
    // The right end lies one column further than the bar's range of 2008: the window stops at
    // 2009, leaving room for a caret after the last column.
    EXPECT_EQ(engine->GetLeftCol(), 2048 + 1 - 40);
    engine->ScrollLeftStep();  // a tenth of 40 columns
    EXPECT_EQ(engine->GetLeftCol(), 2048 + 1 - 40 - 4);
    engine->ScrollLeftEnd();
    EXPECT_EQ(engine->GetLeftCol(), 0);

    // A block whose last object ends on row 3 in a window of 10 rows.
    Type("a|b|c|d");
    EXPECT_FALSE(host.vBar);
    EXPECT_EQ(engine->GetTopRow(), 0) << engine->GetCaretRow() << " " << engine->GetVisibleRows();
    // Row 12 becomes the last of ten visible rows, so the top moves to 12 - 10 + 1 = 3. The first
    // rows are then out of sight and the vertical bar is needed.
    engine->MoveCaret(12, 0, false);
    EXPECT_EQ(engine->GetTopRow(), 3) << engine->GetCaretRow() << " " << engine->GetVisibleRows();
    EXPECT_TRUE(host.vBar);

    // Width 40 in a window of 60 columns: no horizontal bar, the left column stays 0.
    block->SetBlockWidth(40);
    engine->SetVisibleSize(10, 60);
    engine->EnsureVisible(0, 39);
    EXPECT_EQ(engine->GetLeftCol(), 0);
    EXPECT_FALSE(host.hBar);

    // While a scroll message is handled the bar's show or hide waits for the next painting.
    engine->SetVisibleSize(5, 20);
    engine->BeginScrollMessage(true);
    // A width of 40 in a window of 20 columns needs the bar. The recorded state is set to hidden
    // by hand, so a show that comes too early can be told from the one that was put off.
    host.hBar = false;
    engine->ScrollRight(5);
    EXPECT_FALSE(host.hBar);
    engine->EndScrollMessage(true);
    engine->RepeatPendingScrollBars();
    EXPECT_TRUE(host.hBar);
    engine->ScrollDownStep();  // a tenth of 5 rows is none, but a step moves at least one
    EXPECT_EQ(engine->GetTopRow(), 9);  // the caret on row 12 put the top on row 8
}

TEST_F(TextBlockEngineTest, EnterInA16BitProjectOpensARowWithoutACharacter)
{
    // A 16-bit language makes the whole project use 16-bit texts, and there Enter in rows of free
    // length moves what follows down instead of storing a line end.
    DTextLibraryTable language(true);
    language.SetNumber(DTextLibraryTable::kFirstUserLanguage);
    language.m_uniCode.SetValue(true);
    ASSERT_NE(project->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language), nullptr);
    // The text index may have been built without the new language, so it is made to build again
    // before the project is asked about its character set.
    project->BuiltTextIndex().Invalidate();
    ASSERT_TRUE(project->IsUnicodeCharacterSet());
    Type("AB");
    engine->MoveCaret(0, 0, false);
    // The row moves down whole; no character is stored.
    engine->TypeChar('\r');
    // A single text of length 2 that now starts on row 1 proves that no line end was stored,
    // neither in the text nor as an object before it.
    ASSERT_EQ(block->Children().size(), 1u);
    const auto& row = static_cast<const DTxObject&>(*block->Children().front());
    EXPECT_EQ(row.GetCell(), (TxCell{1, 0}));
    EXPECT_EQ(row.GetLength(), 2u);
    EXPECT_EQ(engine->GetCaretRow(), 0);
    EXPECT_EQ(engine->GetCaretCol(), 0);
    engine->ToggleOverwrite();
    engine->MoveCaret(1, 0, false);
    engine->TypeChar('\r');  // overwriting writes a blank
    ASSERT_EQ(block->Children().size(), 1u);  // no row opened
    EXPECT_EQ(static_cast<const DTxObject&>(*block->Children().front()).GetRow(), 1u);
    EXPECT_EQ(engine->GetCaretCol(), 1);
}

// The limited test model: 4 dynamic objects to a block, 2000 bytes to a block.
class LimitedTextBlockEngineTest : public TextBlockEngineTest
{
protected:
    // The adapter is registered under the name that LimitedTextTerminal gives for text blocks. The
    // base fixture is complete by now, so the limits act on a block that exists already.
    LimitedTextBlockEngineTest() : m_adapter(AdapterCreators(), "TestLimitedText", &CreateAdapter<LimitedTextAdapter>),
                                   m_current(&m_terminal)
    {
    }

private:
    // The order of these members matters: the terminal must exist before it is made current, and
    // in destruction it stops being current before it and its adapter's registration go.
    ScopedCreator<AdapterCreator> m_adapter;
    LimitedTextTerminal m_terminal;
    ScopedCurrentTerminal m_current;
};

TEST_F(LimitedTextBlockEngineTest, TheFifthDynamicObjectIsRefused)
{
    const std::string limitMessage = "This operation would lead to too many dynamic objects in the block";
    for (int i = 0; i < 4; ++i)
        engine->InsertDynamicObject(kTypeTxAnaNumeric);
    EXPECT_EQ(block->CountDynamicObjects(), 4u);
    EXPECT_TRUE(user.Messages().empty());
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    EXPECT_EQ(block->CountDynamicObjects(), 4u);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, limitMessage);
    EXPECT_EQ(user.Messages()[0].icon, MessageIcon::Stop);

    // A cancelled sheet inserts nothing.
    block->DeleteRange(0, 0, 10, 0);
    // With applies off, nothing reaches the block before the Cancel; an object that was applied
    // first would stay.
    StandInSheet::confirms = false;
    engine->MoveCaret(0, 0, false);
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    EXPECT_EQ(block->CountDynamicObjects(), 0u);
}

// The paste is refused as a whole: 3 fields and 2 more would make 5, so not even the one that
// would fit is inserted. A source of one field reaches the limit of 4 exactly and is accepted.
TEST_F(LimitedTextBlockEngineTest, PastingBeyondTheObjectLimitIsRefused)
{
    for (std::uint32_t col : {0u, 6u, 12u})
        AddField(0, col);
    // Makes a block apart from the project, with fields of 5 cells one blank apart and an
    // end-of-block object after them, at column 6 for one field and 12 for two.
    const auto source = [](int fields) {
        auto copy = std::make_unique<DTextBlock>();
        for (int i = 0; i < fields; ++i) {
            TxCell cell{0, std::uint32_t(i) * 6};
            copy->InsertObjectAt(cell, std::make_unique<SheetField>());
        }
        copy->AddTail(std::make_unique<DTxEndOfBlock>(0, std::uint32_t(fields) * 6));
        return copy;
    };
    // The last field takes columns 12 to 16, so the paste starts in the first free cell after it.
    engine->MoveCaret(0, 17, false);
    EXPECT_FALSE(engine->PasteBlock(*source(2)));
    EXPECT_EQ(block->CountDynamicObjects(), 3u);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_TRUE(engine->PasteBlock(*source(1)));
    EXPECT_EQ(block->CountDynamicObjects(), 4u);
}

// The field alone uses 1950 of 2000 bytes, so even 100 more pass the limit and bring up the
// question. Refusing must give false and accepting true, and No is the default button.
TEST_F(LimitedTextBlockEngineTest, TheBlockSizeQuestionWritesLargeCountsInKilobytes)
{
    struct Case
    {
        std::uint32_t bytes;
        const char* shown;
    };
    for (const Case& c : {Case{11000, "You are about to add 11 kbytes to the block "},
                          Case{100, "You are about to add 100 bytes to the block "}}) {
        block->DeleteRange(0, 0, 5, 0);
        AddField(0, 0, 5, 1950);
        user.QueueAnswer(MessageResult::No);
        EXPECT_FALSE(engine->ConfirmBlockGrowth(c.bytes));
        ASSERT_FALSE(user.Messages().empty());
        // Messages add up over the passes of the loop, so the last one is the question just asked.
        const MessageRequest& asked = user.Messages().back();
        EXPECT_EQ(asked.caption, "Maximum block size reached");
        // A search backwards from position 0 can match only at the start, so this checks that the
        // message begins with the count.
        EXPECT_EQ(asked.text.rfind(c.shown, 0), 0u) << asked.text;
        EXPECT_NE(asked.text.find("Maximum text block size in this terminal is 2000 . Add the bytes?"),
                  std::string::npos) << asked.text;
        EXPECT_EQ(asked.defaultButton, MessageResult::No);
    }
    user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(engine->ConfirmBlockGrowth(100));
    block->DeleteRange(0, 0, 5, 0);
    // The block is empty again and one byte fits, so the number of messages must stay the same.
    const std::size_t asked = user.Messages().size();
    EXPECT_TRUE(engine->ConfirmBlockGrowth(1));  // within the limit: no question
    EXPECT_EQ(user.Messages().size(), asked);
}

TEST_F(LimitedTextBlockEngineTest, ARefusedTextPasteChangesNothing)
{
    Type("ABCD");
    engine->MoveCaret(0, 1, false);
    engine->MoveCaret(0, 3, true);
    ASSERT_TRUE(engine->HasSelection());
    AddField(1, 0, 5, 2001);  // beyond the limit already: this model's characters take no memory
    const std::string before = Text();
    user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(engine->PasteText(std::u16string(300, u'x'), false));
    // The question comes before the selected text is deleted: after No, both the text and the
    // selection are as they were.
    EXPECT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(engine->HasSelection());
}

TEST_F(TextBlockEngineTest, TextPasteConvertsLineEndsAndRefusedCharactersAndKeepsTheCaret)
{
    Type("Z");
    engine->MoveCaret(0, 0, false);
    // The length is given because a view made from the literal alone would end at the null
    // character. The 12 units run past it into "ignored", which must not be pasted. "#" and the
    // control character become "?", and the carriage return with its line feed makes one line end.
    EXPECT_TRUE(engine->PasteText(std::u16string_view(u"A#\x07\r\nC\0ignored", 12), false));
    EXPECT_EQ(Text(), "S0,0:A??|CZ");
    EXPECT_EQ(engine->GetCaretCol(), 0);
    EXPECT_FALSE(engine->PasteText(u"", false));

    // A text longer than one piece gives the same as one piece.
    block->DeleteRange(0, 0, 5, 0);
    engine->MoveCaret(0, 0, false);
    const std::string longText(450, 'q');
    EXPECT_TRUE(engine->PasteText(std::u16string(450, u'q'), true));
    std::string row;
    block->GetRowText(0, 0, 30000, row);
    EXPECT_EQ(row, longText);
}

TEST_F(TextBlockEngineTest, ObjectsGoThroughTheClipboardAndBadDataPastesNothing)
{
    Type("AB");
    engine->InsertDynamicObject(kTypeTxAnaNumeric);
    ASSERT_EQ(block->CountDynamicObjects(), 1u) << Text();
    // Column 7, after "AB" and a field of 5 cells; the expected row below is built from it, with
    // fieldEnd - 3 = 4 cells after the field's first.
    const int fieldEnd = engine->GetCaretCol();
    engine->MoveCaret(0, 0, false);
    engine->MoveCaret(0, fieldEnd, true);
    ASSERT_TRUE(engine->Copy());
    ASSERT_FALSE(host.clipboard.empty());

    // Cut deletes only what reached the clipboard.
    host.clipboardTakes = false;
    // The text is compared as a whole, so a Cut that deleted part of the selection before the
    // clipboard refused would show.
    const std::string before = Text();
    EXPECT_FALSE(engine->Cut());
    EXPECT_EQ(Text(), before);
    host.clipboardTakes = true;
    EXPECT_TRUE(engine->Cut());
    EXPECT_EQ(Text(), "");

    engine->MoveCaret(0, 0, false);
    EXPECT_TRUE(engine->Paste());
    EXPECT_TRUE(engine->Paste());
    EXPECT_EQ(block->CountDynamicObjects(), 2u) << Text();
    std::string row;
    block->GetRowText(0, 0, 100, row);
    EXPECT_EQ(row, "AB#" + std::string(std::size_t(fieldEnd - 3), '-') + "AB#" +
                       std::string(std::size_t(fieldEnd - 3), '-'));

    const std::string pasted = Text();
    // Both strings are made before the first pass, so the second is half of the good data even
    // though the loop overwrites the clipboard. The length 3 keeps the null byte in the first.
    for (std::string bad : {std::string("\x05\x00\x01", 3), host.clipboard.substr(0, host.clipboard.size() / 2)}) {
        host.clipboard = bad;
        EXPECT_FALSE(engine->Paste());
        EXPECT_EQ(Text(), pasted);
    }
    EXPECT_FALSE(user.Messages().empty());
}

} // namespace
