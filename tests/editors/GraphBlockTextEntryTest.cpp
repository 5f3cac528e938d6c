/*
 * Exercises typing static texts directly in the block. A click with the text tool starts an entry
 * on the text it hits, or on a new empty one; characters and caret keys then change that text, and
 * the entry ends through EndTextEntry, Enter, a tool change or Undo. The host keeps one letter for
 * each caret operation, and the tests compare that string. Further cases cover the display edge,
 * the block's size and projects with a Unicode character set.
 */
#include "tests/editors/EditorTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "model/DGrStaticText.h"
#include "model/DTextLibraryTable.h"
#include "platform/RecordingUserInteraction.h"

namespace {

// Typing static texts in place with the project's 8 x 8 default font.
class GraphBlockTextEntryTest : public EditorTest
{
protected:
    GraphBlockTextEntryTest() { editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrStaticText); }

    DGrStaticText* AddText(const std::string& text, std::int32_t x = 40, std::int32_t y = 50)
    {
        auto made = std::make_unique<DGrStaticText>();
        made->GetTextField().SetText(text);
        made->SetX(x);
        made->SetY(y);
        // The plain pointer is taken before ownership passes to the block, so the tests can go on
        // inspecting the text.
        DGrStaticText* added = made.get();
        block->AddTail(std::move(made));
        return added;
    }
    // A click with the static text tool.
    void ClickText(std::int32_t x, std::int32_t y)
    {
        // The tool is chosen anew for each click, and choosing a tool ends an entry that is still
        // running, so the press below always begins a fresh one.
        editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrStaticText);
        const GrPoint window = session.TerminalToWindowPoint(GrPoint(x, y));
        editor.OnLButtonDown(window);
        editor.OnLButtonUp(window);
    }
    void Type(const std::string& characters)
    {
        for (char c : characters)
            editor.TypeChar(c);
    }
    std::string Text(const DGrStaticText& text) const { return text.GetTextField().GetText(); }
};

TEST_F(GraphBlockTextEntryTest, AClickPutsTheCaretBetweenTheNearestCharacters)
{
    DGrStaticText* text = AddText("ABCDEF");
    const auto cw = std::int32_t(text->GetFontField().GetWidth());
    // A width of at least 2 keeps half at 1 or more, so that the offset half - 1 stays inside the
    // text.
    ASSERT_GT(cw, 1);
    const std::int32_t half = cw / 2;
    const std::int32_t last = text->GetRight() - 40;  // the text's last column
    // The left half of a character puts the caret before it, the right half after it.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {half - 1, 0}, {half, 0}, {cw + half - 1, 0}, {cw + half, 1}, {2 * cw + half, 2},
        {last, std::min((last - half) / cw, 6)}};
    // The expected caret is (offset - half) / cw, and never below 0. With 8-pixel characters
    // offsets 4 to 11 give 0, 12 gives 1 and 20 gives 2, while the last column of six characters,
    // 47, gives 43 / 8 = 5.
    for (const auto& [offset, caret] : cases) {
        SCOPED_TRACE(offset);
        ClickText(40 + offset, 52);
        ASSERT_EQ(editor.GetTypedText(), text);
        EXPECT_EQ(editor.GetCaret(), caret);
        EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kTyping);
        editor.EndTextEntry();
    }
    // Clicking an existing text neither creates another nor removes it when the entry ends.
    EXPECT_EQ(block->GetCount(), 1u);
}

TEST_F(GraphBlockTextEntryTest, TypingInsertsOverwritesAndPads)
{
    DGrStaticText* text = AddText("ABC");
    ClickText(40 + 12, 52);  // caret 1
    host.carets.clear();
    Type("xy");
    EXPECT_EQ(Text(*text), "AxyBC");
    EXPECT_EQ(editor.GetCaret(), 3);
    editor.ToggleOverwrite();
    Type("Z");
    EXPECT_EQ(Text(*text), "AxyZC");
    editor.CaretEnd();
    Type("!");
    EXPECT_EQ(Text(*text), "AxyZC!");  // at the end overwriting appends
    // The two inserted letters leave MM, switching to overwrite leaves DC, and Z, the move to the
    // end and the exclamation mark leave one M each.
    EXPECT_EQ(host.carets, "MMDCMMM");
    editor.ToggleOverwrite();

    // A space at the end that the text drops still moves the caret: the next character pads.
    editor.CaretEnd();
    Type(" Q");
    EXPECT_EQ(Text(*text), "AxyZC! Q");
    EXPECT_TRUE(text->IsModified());
}

TEST_F(GraphBlockTextEntryTest, CaretKeysAndDeletionStayInsideTheText)
{
    DGrStaticText* text = AddText("ABC");
    ClickText(40, 52);
    editor.Backspace();  // at 0: nothing
    EXPECT_EQ(Text(*text), "ABC");
    editor.CaretLeft();
    EXPECT_EQ(editor.GetCaret(), 0);
    editor.CaretEnd();
    editor.CaretRight();
    EXPECT_EQ(editor.GetCaret(), 3);
    editor.DeleteForward();  // at the end: nothing
    EXPECT_EQ(Text(*text), "ABC");
    // From caret 3 Backspace takes the C. Home and Delete then take the A, which leaves B with the
    // caret still at 0.
    editor.Backspace();
    EXPECT_EQ(Text(*text), "AB");
    editor.CaretHome();
    editor.DeleteForward();
    EXPECT_EQ(Text(*text), "B");
    EXPECT_EQ(editor.GetCaret(), 0);
    EXPECT_EQ(block->GetCount(), 1u);  // Delete while typing deletes characters, not objects
}

TEST_F(GraphBlockTextEntryTest, CharactersBeyondTheDisplaysRightEdgeAreIgnored)
{
    // Three 8-pixel characters fill columns 296 to 319 exactly, so a fourth would cross the edge
    // wherever it is inserted, at the end or at the start.
    DGrStaticText* atEdge = AddText("ABC", 320 - 24);
    ClickText(320 - 2, 52);
    Type("D");
    EXPECT_EQ(Text(*atEdge), "ABC");
    editor.CaretHome();
    Type("D");
    EXPECT_EQ(Text(*atEdge), "ABC");
    editor.EndTextEntry();
}

TEST_F(GraphBlockTextEntryTest, ANewTextCountsOnceInTheBlockAndGoesWhenLeftEmpty)
{
    // Taken while the block is empty, as the base for both size checks: an abandoned text must
    // give back all it counted, and a finished one must be counted once.
    const std::uint32_t empty = block->GetSize();
    ClickText(10, 10);
    ASSERT_NE(editor.GetTypedText(), nullptr);
    EXPECT_EQ(block->GetCount(), 1u);
    EXPECT_EQ(editor.GetSelectionCount(), 0u);
    editor.SetTool(GraphBlockEditor::kToolPointer, 0);  // a new tool ends the entry
    EXPECT_EQ(block->GetCount(), 0u);
    EXPECT_EQ(block->GetSize(), empty);

    ClickText(10, 10);
    // Fetched while typing, because ending the entry also ends the editor's hold on the text.
    DGrStaticText* text = editor.GetTypedText();
    Type("Pump");
    editor.OnEnter();
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kIdle);
    ASSERT_EQ(block->GetCount(), 1u);
    text->RecalcSize();
    // The block's own record counts 3 bytes more once it holds an object.
    EXPECT_EQ(block->GetSize(), empty + 3 + text->GetSize());
    EXPECT_EQ(host.carets.back(), 'D');
}

TEST_F(GraphBlockTextEntryTest, ARefusedGrowthRemovesTheNewText)
{
    RecordingUserInteraction user;
    AddText("Full", 0, 0);
    auto box = std::make_unique<EditorBox>(200, 200);
    box->size = 0x7fff0000;
    block->AddTail(std::move(box));
    ClickText(10, 100);
    Type("New");
    // The question is asked when the entry ends, not while typing. After the No the new text is
    // gone, and the first text and the box remain.
    user.QueueAnswer(MessageResult::No);
    editor.EndTextEntry();
    EXPECT_EQ(block->GetCount(), 2u);
    EXPECT_EQ(user.Messages().size(), 1u);

    // An existing text grows without asking.
    ClickText(2, 2);
    Type("er");
    editor.EndTextEntry();
    EXPECT_EQ(user.Messages().size(), 1u);
}

TEST_F(GraphBlockTextEntryTest, UndoWhileTypingRestoresTheTextAndEndsTheEntry)
{
    AddText("ABC");
    ClickText(40, 52);
    Type("xyz");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kIdle);
    EXPECT_EQ(editor.GetTypedText(), nullptr);
    // The text is looked up in the block again, so the check does not depend on the earlier object
    // surviving Undo.
    auto* text = dynamic_cast<DGrStaticText*>(block->Children().front().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(*text), "ABC");
    EXPECT_EQ(host.carets.back(), 'D');
}

TEST_F(GraphBlockTextEntryTest, InAUnicodeProjectEveryTypingKeyOpensTheTextsSheet)
{
    const int index = project->AddTextTable(nullptr, "L0");
    DTextLibraryTable* table = project->FindTextTable(index);
    ASSERT_NE(table, nullptr);
    table->SetUniCode(true);
    ASSERT_TRUE(project->IsUnicodeCharacterSet());
    // Stands for the user's input: every opened sheet sets the same text and confirms. The cast
    // holds because the text tool is the one in use here.
    host.sheet = [](DGrObject& object, bool) {
        static_cast<DGrStaticText&>(object).GetTextField().SetText("Typed");
        return true;
    };
    ClickText(10, 10);
    ASSERT_EQ(host.sheets.size(), 1u);
    DGrStaticText* text = editor.GetTypedText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(host.sheets[0].object, text);
    Type("ab");
    // One sheet from the click and one for each of the two characters. CaretEnd below opens none,
    // so Backspace brings the count to 4.
    EXPECT_EQ(host.sheets.size(), 3u);
    EXPECT_FALSE(Text(*text).empty());  // the sheet did the typing
    editor.CaretEnd();
    editor.Backspace();
    EXPECT_EQ(host.sheets.size(), 4u);
    editor.EndTextEntry();
    EXPECT_EQ(block->GetCount(), 1u);
}

} // namespace
