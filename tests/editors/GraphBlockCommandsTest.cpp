/*
 * Tests the GraphBlockEditor commands that act on a whole selection: arranging, stacking order,
 * series of copies and styles. Each test fills the fixture's block, selects objects in a chosen
 * order, runs a command and reads back the objects, often with the undo count and the view hints.
 * Selection order counts, since arrangements follow the last selected object and a mixed style
 * reports the last holder's value. The block owns the objects and the selection only points at
 * them, so emptying the block goes together with clearing the selection.
 */
#include "tests/editors/EditorTestSupport.h"

#include "core/DEnumerated.h"
#include "core/DFColor.h"
#include "core/DFFont.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "platform/RecordingUserInteraction.h"

#include <functional>
#include <string>

namespace {

using GraphBlockCommandsTest = EditorTest;

// Rectangle edges are inclusive: {10, 0, 19, 9} is 10 wide and 10 high. The before and after lists
// share their indexes, so a command must leave the selection order as it was.
struct ArrangeCase
{
    const char* name;
    void (GraphBlockEditor::*command)();
    std::vector<GrRect> before;  // in selection order: the last is the reference
    std::vector<GrRect> after;
};

// Aligning moves an object without resizing it: with the reference's right edge at 69, a box 10
// wide lands on 60 to 69. Tiling puts the others directly past the reference, not past one
// another: with its bottom at 49, both go to y 50 and keep their x.
TEST_F(GraphBlockCommandsTest, ArrangementsFollowTheReferenceObject)
{
    // Centring a height of 6 on 10 to 19 gives 10 + (10 - 6) / 2 = 12. A width of 100 at x 250
    // would end at 349, so the box shifts left to end at 319. Spacing goes by position, not
    // selection order: 90 free pixels between 9 and 100, less the middle box's 10, leave two gaps
    // of 40, so it starts at 50. Overlapping boxes get a negative gap: (45 - 60) / 2 is cut to -7,
    // which gives starts of 13 and 26 and moves the last box by one.
    const ArrangeCase cases[] = {
        {"align left", &GraphBlockEditor::AlignLeft, {{10, 0, 19, 9}, {30, 20, 39, 29}, {50, 40, 69, 49}},
         {{50, 0, 59, 9}, {50, 20, 59, 29}, {50, 40, 69, 49}}},
        {"align right", &GraphBlockEditor::AlignRight, {{10, 0, 19, 9}, {50, 40, 69, 49}},
         {{60, 0, 69, 9}, {50, 40, 69, 49}}},
        {"align bottom", &GraphBlockEditor::AlignBottom, {{10, 0, 19, 9}, {50, 40, 69, 49}},
         {{10, 40, 19, 49}, {50, 40, 69, 49}}},
        {"align vertical centre", &GraphBlockEditor::AlignVerticalCenter, {{0, 0, 9, 5}, {50, 10, 59, 19}},
         {{0, 12, 9, 17}, {50, 10, 59, 19}}},
        {"same width at the edge", &GraphBlockEditor::MakeSameWidth, {{250, 0, 269, 9}, {0, 100, 99, 109}},
         {{220, 0, 319, 9}, {0, 100, 99, 109}}},
        {"same size", &GraphBlockEditor::MakeSameSize, {{10, 10, 19, 19}, {0, 100, 29, 139}},
         {{10, 10, 39, 49}, {0, 100, 29, 139}}},
        {"tile vertical", &GraphBlockEditor::TileVertical, {{0, 0, 9, 9}, {100, 5, 119, 9}, {50, 40, 59, 49}},
         {{0, 50, 9, 59}, {100, 50, 119, 54}, {50, 40, 59, 49}}},
        {"tile horizontal", &GraphBlockEditor::TileHorizontal, {{0, 0, 9, 9}, {50, 40, 59, 49}},
         {{60, 0, 69, 9}, {50, 40, 59, 49}}},
        {"space evenly", &GraphBlockEditor::SpaceEvenlyVertical, {{0, 15, 9, 24}, {0, 0, 9, 9}, {0, 100, 9, 119}},
         {{0, 50, 9, 59}, {0, 0, 9, 9}, {0, 100, 9, 119}}},
        {"space evenly, negative gap", &GraphBlockEditor::SpaceEvenlyHorizontal,
         {{0, 0, 19, 9}, {10, 0, 29, 9}, {25, 0, 44, 9}}, {{0, 0, 19, 9}, {13, 0, 32, 9}, {26, 0, 45, 9}}},
    };
    for (const ArrangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below compare absolute counts, so no row may inherit boxes, selected
        // pointers, undo records or hints from the one before.
        block->DeleteAll();
        editor.ClearSelection();
        editor.ClearUndo();
        frameworkHost.hints.clear();
        for (const GrRect& r : c.before)
            editor.Select(AddBox(r.Left(), r.Top(), r.Width(), r.Height()));
        block->SetModified(false);
        (editor.*c.command)();
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(editor.GetSelection()[i]->GetRect(), c.after[i]) << i;
        EXPECT_EQ(editor.GetUndoCount(), 1u);
        EXPECT_TRUE(block->IsModified());
        ASSERT_FALSE(frameworkHost.hints.empty());
        EXPECT_EQ(frameworkHost.hints.back().hint, 22);
    }
    // Nothing to arrange: no undo record.
    block->DeleteAll();
    editor.ClearSelection();
    editor.ClearUndo();
    editor.Select(AddBox(0, 0));
    editor.Select(AddBox(20, 0));
    // Two boxes have nothing between them to space and an empty selection has nothing to align, so
    // the one record expected below belongs to aligning the two boxes.
    editor.SpaceEvenlyVertical();
    editor.AlignLeft();
    editor.ClearSelection();
    editor.AlignLeft();
    EXPECT_EQ(editor.GetUndoCount(), 1u);
}

TEST_F(GraphBlockCommandsTest, StackingOrderMovesTheSelectionAsAWhole)
{
    std::vector<DGrObject*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(AddBox(i, i));
    const auto order = [this] {
        std::vector<DGrObject*> list;
        for (const auto& child : block->Children())
            list.push_back(static_cast<DGrObject*>(child.get()));
        return list;
    };
    // Selected as 3, 2 while the block holds them as 2, 3: the moves keep the block's order, and
    // the head of the child list is the front.
    editor.Select(boxes[3]);
    editor.Select(boxes[2]);
    const std::uint32_t size = block->GetSize();
    block->SetModified(false);
    editor.MoveToFront();
    EXPECT_EQ(order(), (std::vector<DGrObject*>{boxes[2], boxes[3], boxes[0], boxes[1]}));
    EXPECT_EQ(block->GetSize(), size);
    EXPECT_TRUE(block->IsModified());
    EXPECT_TRUE(frameworkHost.documentModified);
    EXPECT_EQ(frameworkHost.hints.back().hint, 22);
    editor.MoveToBack();
    EXPECT_EQ(order(), boxes);
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    EXPECT_EQ(host.styleBarUpdates, 2);
}

TEST_F(GraphBlockCommandsTest, SeriesPairsLabelsThatDifferOnlyInTheirNumber)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool pairs;
    };
    // The names must agree once the number at the end is taken off, and a dash before the number
    // does not count: "Pump-7" goes with "Pump12". A number on one side only prevents a pair,
    // equal texts without numbers pair, and "12" goes with "3" because both names are empty.
    const Case cases[] = {
        {"Pump-1", "Pump-2", true}, {"Pump7", "Pump12", true}, {"Pump-7", "Pump12", true},
        {"Pump7", "Fan8", false},   {"Pump1", "Pump", false},  {"Title", "Title", true},
        {"Title", "Other", false},  {"12", "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        block->DeleteAll();
        editor.ClearSelection();
        for (const auto& [text, y] : {std::pair{c.first, 10}, std::pair{c.second, 40}}) {
            auto label = std::make_unique<DGrStaticText>();
            label->GetTextField().SetText(text);
            label->SetX(10);
            label->SetY(y);
            // The pointer is taken before the move, which leaves label empty; the object keeps its
            // address and belongs to the block from then on.
            editor.Select(label.get());
            block->AddTail(std::move(label));
        }
        std::vector<DGrObject*> pairs, leftovers;
        EXPECT_EQ(editor.PairSeriesObjects(0, pairs, leftovers), c.pairs);
        EXPECT_EQ(leftovers.size(), c.pairs ? 0u : 2u);
    }
}

TEST_F(GraphBlockCommandsTest, SeriesContinueTwoRowsAndReportWhatTheyChanged)
{
    RecordingUserInteraction user;
    struct Case
    {
        const char* name;
        int kind, direction;
        std::uint32_t count;
        std::vector<GrPoint> objects;  // the first row, then the second
        std::vector<GrPoint> made;     // the new objects, newest first
        const char* message;
    };
    // The step is the distance between partners: 10 and 30 continue with 50 and 70. The pair that
    // is only 18 apart takes the largest distance, 20, and so reaches 50 and 70 too. Upwards the
    // run starts from the first row: 100 and 120 give 80 and 60. Partners at 200 and 225 would put
    // the copy at 250; it is moved to 230, so that it ends on the display's last line, 239. A
    // single object without a partner stops the whole series.
    const Case cases[] = {
        {"two rows down", 0, 0, 2, {{10, 10}, {40, 10}, {70, 10}, {10, 30}, {40, 30}, {70, 28}},
         {{70, 70}, {70, 50}, {40, 70}, {40, 50}, {10, 70}, {10, 50}}, nullptr},
        {"two rows up", 0, 1, 2, {{10, 100}, {40, 100}, {10, 120}, {40, 120}},
         {{40, 60}, {40, 80}, {10, 60}, {10, 80}}, nullptr},
        {"a column right", 1, 0, 1, {{10, 10}, {30, 10}}, {{50, 10}}, nullptr},
        {"count 0 evens only", 0, 0, 0, {{10, 10}, {40, 10}, {10, 30}, {40, 25}}, {}, nullptr},
        {"off the display", 0, 0, 1, {{10, 200}, {10, 225}}, {{10, 230}},
         "Position for one or more objects were adjusted."},
        {"no pairs", 0, 0, 1, {{10, 10}, {40, 10}}, {}, "No pairs found."},
        {"unpaired", 0, 0, 1, {{10, 10}, {10, 30}, {200, 30}}, {}, "Object not part of a pair found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->DeleteAll();
        editor.ClearSelection();
        editor.ClearUndo();
        user.Clear();
        std::vector<DGrObject*> originals;
        for (const GrPoint& p : c.objects) {
            originals.push_back(AddBox(p.x, p.y));
            editor.Select(originals.back());
        }
        host.series = {c.kind, c.direction, c.count};
        editor.CreateSeries();
        ASSERT_EQ(block->GetCount(), c.objects.size() + c.made.size());
        const std::vector<DGrObject*>& selection = editor.GetSelection();
        // New objects stand ahead of the originals in the selection. One pair is finished before
        // the next begins, so the last pair's copies come first.
        for (std::size_t i = 0; i < c.made.size(); ++i)
            EXPECT_EQ(selection[i]->GetRect().TopLeft(), c.made[i]) << i;
        if (c.message) {
            ASSERT_EQ(user.Messages().size(), 1u);
            EXPECT_EQ(user.Messages()[0].text, c.message);
            EXPECT_EQ(user.Messages()[0].caption, "Create series");
        } else {
            EXPECT_TRUE(user.Messages().empty());
        }
        if (!c.made.empty()) {
            EXPECT_EQ(selection.size(), c.objects.size() + c.made.size());
            EXPECT_EQ(editor.GetUndoCount(), 1u);
        }
    }
    // The evened second row: both partners 20 pixels below (the largest distance).
    block->DeleteAll();
    editor.ClearSelection();
    for (const GrPoint p : {GrPoint(10, 10), GrPoint(40, 10), GrPoint(10, 28), GrPoint(40, 30)})
        editor.Select(AddBox(p.x, p.y));
    host.series = {0, 0, 0};
    editor.CreateSeries();
    // The series regroups the selection pair by pair, so indexes 1 and 3 are the second-row
    // partners; as selected above, index 1 would be the box at (40, 10).
    EXPECT_EQ(editor.GetSelection()[1]->GetY(), 30);
    EXPECT_EQ(editor.GetSelection()[3]->GetY(), 30);
}

// Every step asks the memory question; a No skips that one step, and the next step tries the same
// place again.
TEST_F(GraphBlockCommandsTest, ARefusedMemoryCheckSkipsOnlyThatStep)
{
    RecordingUserInteraction user;
    // Each box is given the size of the terminal's whole project memory, so that one more copy is
    // always too much and the question comes up.
    const std::uint32_t memory = project->GetTerminal()->GetProjectMemorySize();
    for (const GrPoint p : {GrPoint(10, 10), GrPoint(40, 10), GrPoint(10, 30), GrPoint(40, 30)}) {
        EditorBox* box = AddBox(p.x, p.y);
        box->size = memory;
        editor.Select(box);
    }
    const std::size_t count = block->GetCount();
    user.QueueAnswer(MessageResult::No);
    for (int yes = 0; yes < 5; ++yes)
        user.QueueAnswer(MessageResult::Yes);
    host.series = {0, 0, 3};
    editor.CreateSeries();
    EXPECT_EQ(user.Messages().size(), 6u);  // one question for each step
    // Two pairs with a count of 3 make six steps. The first pair loses one, so its remaining two
    // fill y 50 and 70 and only the second pair reaches 90.
    ASSERT_EQ(block->GetCount(), count + 5);
    // Newest first: the second pair's three steps, then the first pair's two.
    const std::vector<GrPoint> made = {{40, 90}, {40, 70}, {40, 50}, {10, 70}, {10, 50}};
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(editor.GetSelection()[i]->GetRect().TopLeft(), made[i]) << i;
    EXPECT_EQ(editor.GetUndoCount(), 1u);
}

// A label's number that would leave 32 bits ends the series with a message; what was made stays.
TEST_F(GraphBlockCommandsTest, ANumberThatCannotGrowEndsTheSeries)
{
    RecordingUserInteraction user;
    // The numbers differ by 1, so the first copy gets 2147483647, the largest signed 32-bit value,
    // and the second of the three steps would overflow.
    for (const auto& [text, y] : {std::pair{"Tank 2147483645", 10}, std::pair{"Tank 2147483646", 30}}) {
        auto label = std::make_unique<DGrStaticText>();
        label->GetTextField().SetText(text);
        label->SetX(10);
        label->SetY(y);
        editor.Select(label.get());
        block->AddTail(std::move(label));
    }
    host.series = {0, 0, 3};
    editor.CreateSeries();
    ASSERT_EQ(block->GetCount(), 3u);
    EXPECT_EQ(static_cast<DGrStaticText*>(editor.GetSelection()[0])->GetTextField().GetText(), "Tank 2147483647");
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, "A number of the series cannot grow any further: the series ends here.");
    EXPECT_EQ(user.Messages()[0].caption, "Create series");
}

TEST_F(GraphBlockCommandsTest, StyleIsTheLastHoldersValueAndMixedWhenHoldersDiffer)
{
    auto line = std::make_unique<DGrLine>(0, 0, 20, 1);
    auto rect = std::make_unique<DGrRectangle>(0, 20, 20, 20);
    auto text = std::make_unique<DGrStaticText>();
    text->GetTextField().SetText("Label");
    DGrLine* l = line.get();
    DGrRectangle* r = rect.get();
    DGrStaticText* t = text.get();
    block->AddTail(std::move(line));
    block->AddTail(std::move(rect));
    block->AddTail(std::move(text));
    DFLineWidth width(3);
    DFColor four("Color", 4), nine("Color", 9);
    l->SetLineWidth(width);
    l->SetFgColor(four);
    r->SetFgColor(nine);

    // The text holds no line width, so it neither hides the line's 3 nor makes the width mixed; in
    // turn, the font comes from the text.
    editor.Select(l);
    editor.Select(t);
    GraphBlockEditor::SelectionStyle style;
    editor.GetSelectionStyle(style);
    EXPECT_EQ(style.lineWidth, 3u);
    EXPECT_FALSE(style.widthMixed);
    DFFont font;
    t->GetFont(font);
    EXPECT_EQ(style.font->GetText(), font.GetText());
    DFPattern pattern;
    l->GetPattern(pattern);
    EXPECT_EQ(style.pattern, pattern.GetValue());

    editor.ClearSelection();
    editor.Select(l);
    editor.Select(r);
    GraphBlockEditor::SelectionStyle colours;
    editor.GetSelectionStyle(colours);
    EXPECT_TRUE(colours.fgMixed);
    EXPECT_EQ(colours.fgColor, 9u);

    // Applying: the objects take the value, or the project default does.
    frameworkHost.hints.clear();
    block->SetModified(false);
    editor.ApplyLineWidth(DFLineWidth(4));
    DFLineWidth taken;
    l->GetLineWidth(taken);
    EXPECT_EQ(taken.GetValue(), 4u);
    EXPECT_EQ(project->m_lineWidth.GetValue(), 4u);
    // Width and pattern defaults displace each other: a width of 4 stands with pattern 1, and
    // applying pattern 2 further down brings the default width from 4 back to 1.
    EXPECT_EQ(project->m_pattern.GetValue(), 1u);
    EXPECT_TRUE(block->IsModified());
    EXPECT_EQ(frameworkHost.hints.back().hint, 22);
    EXPECT_EQ(editor.GetUndoCount(), 1u);

    editor.ClearSelection();
    editor.ApplyFgColor(DFColor("Color", 5));
    EXPECT_EQ(project->m_defaultObjectFgColor.GetValue(), 5u);
    EXPECT_EQ(editor.GetUndoCount(), 1u);  // nothing selected: no undo record

    editor.Select(t);
    DFPattern dashed;
    dashed.SetValue(2);
    editor.ApplyPattern(dashed);  // a text takes no pattern
    EXPECT_EQ(project->m_pattern.GetValue(), 2u);
    EXPECT_EQ(project->m_lineWidth.GetValue(), 1u);
    // One update for each of the three Apply calls, including the one with an empty selection;
    // selecting adds none.
    EXPECT_EQ(host.styleBarUpdates, 3);
}

} // namespace
