/*
 * Drives the block editor through mouse, key and scroll calls and checks the objects, selection,
 * undo count, tool and interaction state they leave. Terminal points become window points through
 * the session and go to the press, move and release handlers; the editor then changes the block's
 * children and reports drag images, sheets, carets and scrolls to the host, which records them.
 * Those records accumulate within a test, so they are cleared before a step that is measured
 * alone. Grid settings live outside the fixture and are reset when it is destroyed.
 */
#include "tests/editors/EditorTestSupport.h"

#include "core/ObjectTypeIds.h"
#include "editors/graphic/GridSettings.h"
#include "model/DGrGroup.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "platform/RecordingUserInteraction.h"

namespace {

// The engine's mouse editing on a 320 x 240 display shown at zoom 1 with a one-pixel margin.
class GraphBlockMouseTest : public EditorTest
{
protected:
    // Grid settings are reached through free functions and not through the fixture, so spacing set
    // by one test would otherwise still apply in the next.
    ~GraphBlockMouseTest() override { ResetGridSettings(); }

    // The mouse handlers take window coordinates, while the tests state their points in terminal
    // coordinates, the same system as the objects' rectangles.
    GrPoint Window(std::int32_t x, std::int32_t y) const { return session.TerminalToWindowPoint(GrPoint(x, y)); }
    void Press(std::int32_t x, std::int32_t y) { editor.OnLButtonDown(Window(x, y)); }
    void MoveTo(std::int32_t x, std::int32_t y) { editor.OnMouseMove(Window(x, y)); }
    void Release(std::int32_t x, std::int32_t y) { editor.OnLButtonUp(Window(x, y)); }
    // Sends a single move between press and release, so the editor sees the whole distance as one
    // jump.
    void Drag(GrPoint from, GrPoint to)
    {
        Press(from.x, from.y);
        MoveTo(to.x, to.y);
        Release(to.x, to.y);
    }
    // Keeps the block's order. A child of another type would appear as a null entry rather than be
    // skipped, so indexes still match the block.
    std::vector<DGrObject*> Objects() const
    {
        std::vector<DGrObject*> objects;
        for (const auto& child : block->Children())
            objects.push_back(dynamic_cast<DGrObject*>(child.get()));
        return objects;
    }
};

TEST_F(GraphBlockMouseTest, DraggingASelectionStaysOnTheDisplayAndSnapsItsEdgesToTheGrid)
{
    struct Case
    {
        const char* name;
        GrRect box;
        GrPoint from, to;
        std::uint32_t grid;  // 0: off
        GrPoint placed;      // the box's top-left afterwards
    };
    // The expected position is the box's corner plus the drag distance, then limited and snapped.
    // Row one: 10 + 28 = 38 and 10 + 18 = 28. Row two: 250 + 40 = 290 would push a 50-wide box
    // past column 319, so it stops at 320 - 50 = 270. Row four: 13 + 12 = 25 snaps to 24, and the
    // unmoved y of 10 snaps to 8. In the last row x stops at 270, which is no multiple of 8, while
    // y still snaps to 8.
    const Case cases[] = {
        {"free move", {10, 10, 19, 19}, {12, 12}, {40, 30}, 0, {38, 28}},
        {"stops at the right edge", {250, 10, 299, 19}, {260, 15}, {300, 15}, 0, {270, 10}},
        {"stops at the left and top edges", {20, 20, 29, 29}, {22, 22}, {0, 0}, 0, {0, 0}},
        {"left and top edges round down to the grid", {13, 10, 22, 19}, {15, 15}, {27, 15}, 8, {24, 8}},
        {"clamped axis ignores the grid", {13, 10, 62, 19}, {15, 15}, {315, 15}, 8, {270, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->DeleteAll();
        editor.ClearSelection();
        // Cleared before the box is added and selected, so the single record expected below also
        // shows that neither of those steps leaves one.
        editor.ClearUndo();
        ResetGridSettings();
        if (c.grid) {
            ASSERT_TRUE(GetGridSettings().SetSpacing(true, c.grid, c.grid, false));
        }
        EditorBox* box = AddBox(c.box.Left(), c.box.Top(), c.box.Width(), c.box.Height());
        editor.Select(box);
        Drag(c.from, c.to);
        EXPECT_EQ(box->GetRect().TopLeft(), c.placed);
        EXPECT_EQ(box->GetRect().Width(), c.box.Width());
        EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{box});
        EXPECT_EQ(editor.GetUndoCount(), 1u);
        EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kIdle);
        EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolPointer);
    }
    EXPECT_EQ(host.dragImages.back(), GraphBlockEditor::kMoving);
    // The host is not reset between cases, so its count of ended drags must equal the number of
    // rows.
    EXPECT_EQ(host.dragEnds, int(std::size(cases)));
}

TEST_F(GraphBlockMouseTest, ShiftLocksAMoveToTheAxisOfTheLargerMovement)
{
    struct Case
    {
        // The press is at (12, 12). Moving to (30, 15) is 18 across and 3 down, so x alone
        // changes, 10 to 28. Moving to (15, 40) is 3 across and 28 down, so y alone changes, 10 to
        // 38. Moving to (20, 20) is 8 both ways, and the tie changes y to 18.
        GrPoint to;
        GrPoint placed;
    };
    // From (12, 12) on a box at (10, 10): equal movement moves vertically.
    for (const Case& c : {Case{{30, 15}, {28, 10}}, Case{{15, 40}, {10, 38}}, Case{{20, 20}, {10, 18}}}) {
        block->DeleteAll();
        EditorBox* box = AddBox(10, 10);
        editor.ClearSelection();
        editor.Select(box);
        host.shift = true;
        Drag({12, 12}, c.to);
        EXPECT_EQ(box->GetRect().TopLeft(), c.placed);
    }
    // With the grid on, Shift only switches snapping off.
    ASSERT_TRUE(GetGridSettings().SetSpacing(true, 8, 8, false));
    block->DeleteAll();
    EditorBox* box = AddBox(10, 10);
    editor.ClearSelection();
    editor.Select(box);
    // Shift is still held from the loop. The box moves by the full (23, 3) to (33, 13): snapping
    // would have given (32, 8), and an axis lock would have kept y at 10.
    Drag({12, 12}, {35, 15});
    EXPECT_EQ(box->GetRect().TopLeft(), GrPoint(33, 13));
}

TEST_F(GraphBlockMouseTest, ControlDragMovesCopiesAndLeavesTheOriginals)
{
    EditorBox* a = AddBox(10, 10);
    EditorBox* b = AddBox(40, 10);
    editor.Select(a);
    editor.Select(b);
    host.control = true;
    frameworkHost.hints.clear();
    // A drag 50 down, so the copies belong at y = 60 with their originals' x of 10 and 40.
    Drag({12, 12}, {12, 62});
    ASSERT_EQ(block->GetCount(), 4u);
    EXPECT_EQ(a->GetRect().TopLeft(), GrPoint(10, 10));
    EXPECT_EQ(b->GetRect().TopLeft(), GrPoint(40, 10));
    const std::vector<DGrObject*> selection = editor.GetSelection();
    ASSERT_EQ(selection.size(), 2u);
    // After the drag the selection holds the copies, in the order in which the originals were
    // selected: the copy of a first, then that of b.
    EXPECT_NE(selection[0], a);
    EXPECT_EQ(selection[0]->GetRect().TopLeft(), GrPoint(10, 60));
    EXPECT_EQ(selection[1]->GetRect().TopLeft(), GrPoint(40, 60));
    EXPECT_EQ(Objects().front(), selection[1]);  // the copies stand in front

    // A copy the block size refuses ends the press: nothing is added or moved.
    RecordingUserInteraction user;
    editor.ClearUndo();
    auto huge = std::make_unique<EditorBox>(200, 200);
    // The claimed size alone reaches the signed 32-bit limit, so a second object of this size
    // cannot fit beside it and the editor asks the user.
    huge->size = 0x7fffffff;
    EditorBox* big = huge.get();
    block->AddHead(std::move(huge));
    editor.ClearSelection();
    editor.Select(big);
    // The answer must be queued before the drag, because the question comes up while the drag is
    // handled.
    user.QueueAnswer(MessageResult::No);
    // Control is still held, so this drag asks for a copy too. After the refusal the block keeps
    // its four boxes plus the big one, and no undo record remains for a change that did not
    // happen.
    Drag({205, 205}, {225, 215});
    EXPECT_EQ(block->GetCount(), 5u);
    EXPECT_EQ(big->GetRect().TopLeft(), GrPoint(200, 200));
    EXPECT_EQ(editor.GetUndoCount(), 0u);
}

TEST_F(GraphBlockMouseTest, UnselectedObjectMovesAloneAndBecomesTheSelection)
{
    EditorBox* other = AddBox(100, 100);
    EditorBox* box = AddBox(10, 10);
    // Selected beforehand so that a drag acting on the selection, instead of on the object under
    // the pointer, would show as a shift away from (100, 100).
    editor.Select(other);
    Drag({12, 12}, {22, 12});
    EXPECT_EQ(box->GetRect().TopLeft(), GrPoint(20, 10));
    EXPECT_EQ(other->GetRect().TopLeft(), GrPoint(100, 100));
    EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{box});
}

TEST_F(GraphBlockMouseTest, PressAndReleaseAtOnePointIsAClickSelection)
{
    EditorBox* box = AddBox(10, 10);
    Press(12, 12);
    Release(12, 12);
    EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{box});
    EXPECT_EQ(editor.GetUndoCount(), 1u);  // Undo gives the previous selection back

    // Away and back before the release counts as a click too: the only object is deselected.
    Press(12, 12);
    // This move carries the box 18 pixels away; coming back must restore it exactly, which the
    // final position check confirms.
    MoveTo(30, 30);
    MoveTo(12, 12);
    Release(12, 12);
    EXPECT_EQ(editor.GetSelectionCount(), 0u);
    EXPECT_EQ(box->GetRect().TopLeft(), GrPoint(10, 10));

    // A click on empty space is a click selection too, and keeps its record.
    editor.Select(box);
    // Cleared after Select, so the record counted below belongs to the click alone.
    editor.ClearUndo();
    Press(200, 200);
    Release(200, 200);
    EXPECT_EQ(editor.GetSelectionCount(), 0u);
    EXPECT_EQ(editor.GetUndoCount(), 1u);
}

TEST_F(GraphBlockMouseTest, DragFromEmptySpaceSelectsInsideARubberBand)
{
    EditorBox* a = AddBox(10, 10);
    EditorBox* b = AddBox(30, 30);
    AddBox(100, 100);
    // The drag runs up and to the left, so the second corner is smaller than the first. The final
    // band from (5, 5) to (60, 60) encloses a and b and leaves out the box at (100, 100).
    Press(60, 60);
    MoveTo(40, 40);
    // The block-select tool is in force for the length of the band; the release puts the pointer
    // tool back.
    EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolBlockSelect);
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kRubberBand);
    WindowRect band;
    ASSERT_TRUE(editor.GetRubberBand(band));
    MoveTo(5, 5);
    Release(5, 5);
    EXPECT_EQ(editor.GetSelection(), (std::vector<DGrObject*>{b, a}));
    // GetRubberBand reports through its return value whether a band exists, so after the release
    // it must answer false.
    EXPECT_FALSE(editor.GetRubberBand(band));
    EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolPointer);
    EXPECT_EQ(a->GetRect().TopLeft(), GrPoint(10, 10));
}

TEST_F(GraphBlockMouseTest, ResizingByAHandleSnapsTheHandlePoint)
{
    ASSERT_TRUE(GetGridSettings().SetSpacing(true, 8, 8, false));
    EditorBox* box = AddBox(8, 8, 16, 16);
    editor.Select(box);
    // Edges are inclusive: 8 + 16 - 1 = 23 on both axes.
    const GrPoint handle(23, 23);  // the bottom-right handle
    Press(handle.x, handle.y);
    // Pressing on a handle of a selected object starts resizing at once, before any movement.
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kResizing);
    EXPECT_EQ(host.dragImages, std::vector<int>{GraphBlockEditor::kResizing});
    MoveTo(40, 30);
    Release(40, 30);
    // 23 + 17 = 40 and 23 + 7 = 30 snap to the grid lines 40 and 32, the inclusive edge one before.
    EXPECT_EQ(box->GetRect(), GrRect(8, 8, 39, 31));
    EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolPointer);
}

TEST_F(GraphBlockMouseTest, StretchingCreatesAPrimitiveWithTheProjectDefaults)
{
    // Given a distinct value so that the width read from the new rectangle can be traced to the
    // project's setting.
    project->m_lineWidth.SetValue(3);
    editor.SetFilled(true);
    editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrRectangle);
    // Dragged from the lower right to the upper left: the corners are put in order, so the
    // rectangle becomes (20, 10) to (50, 40), both end points included.
    Drag({50, 40}, {20, 10});
    ASSERT_EQ(block->GetCount(), 1u);
    auto* rectangle = dynamic_cast<DGrRectangle*>(Objects().front());
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetRect(), GrRect(20, 10, 50, 40));
    EXPECT_TRUE(rectangle->IsFilled());
    DFLineWidth width;
    ASSERT_TRUE(rectangle->GetLineWidth(width));
    EXPECT_EQ(width.GetValue(), 3u);
    EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{rectangle});
    EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolPointer);
    EXPECT_EQ(host.dragImages, std::vector<int>{GraphBlockEditor::kStretching});
}

TEST_F(GraphBlockMouseTest, APolyLineOfThreeSegmentsBecomesOneSelectedGroup)
{
    editor.StartPolyLine();
    // Four points make three segments. The first click sets the start, and each later click ends
    // one segment and begins the next.
    const GrPoint points[] = {{10, 10}, {60, 10}, {60, 50}, {100, 50}};
    Press(points[0].x, points[0].y);
    Release(points[0].x, points[0].y);
    for (int i = 1; i < 4; ++i) {
        MoveTo(points[i].x, points[i].y);
        Press(points[i].x, points[i].y);
        Release(points[i].x, points[i].y);
        // Releasing the button does not finish the line; drawing goes on until the double click.
        EXPECT_TRUE(editor.IsDrawingPolyLine());
    }
    // The double click falls on the point already clicked last, so it ends the drawing without
    // adding a fourth segment of zero length.
    editor.OnLButtonDblClk(Window(100, 50));
    EXPECT_FALSE(editor.IsDrawingPolyLine());
    ASSERT_EQ(block->GetCount(), 1u);
    auto* group = dynamic_cast<DGrGroup*>(Objects().front());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->CountObjects(), 3u);
    std::ptrdiff_t position = 0;
    int i = 0;
    // The position variable carries the walk from one call to the next, and a null object ends it.
    for (DGrObject* line = group->GetFirstObject(position); line; line = group->GetNextObject(position), ++i) {
        GrPoint first, second;
        line->GetCorners(first, second);
        EXPECT_EQ(line->GetType(), std::uint32_t(kTypeGrLine));
        // Neighbouring segments share a corner: the second line runs from (60, 10) to (60, 50),
        // where the third begins.
        EXPECT_EQ(first, points[i]);
        EXPECT_EQ(second, points[i + 1]);
    }
    EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{group});
    EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolPointer);
}

TEST_F(GraphBlockMouseTest, AClickWithAnObjectToolOpensTheNewObjectsSheet)
{
    struct Case
    {
        const char* name;
        bool apply;    // the sheet's Apply puts it into the block first
        bool confirm;  // OK, else Cancel
        bool inBlock;
    };
    const Case cases[] = {
        {"confirmed", false, true, true},
        {"cancelled", false, false, false},
        {"applied, then cancelled", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block->DeleteAll();
        editor.ClearSelection();
        host.sheets.clear();
        editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrAnaNumeric);
        // The callback captures the current case by reference, so it is replaced in every round.
        // While the sheet is open the new object already knows its editor and its parent, even
        // though it may not be in the block yet.
        host.sheet = [&](DGrObject& object, bool) {
            EXPECT_EQ(object.GetEditor(), &editor);
            EXPECT_EQ(object.GetParent(), block);
            if (c.apply) {
                // Applying puts the object into the block at once. Cancelling afterwards does not
                // take it out, and the count below shows that it is there once.
                EXPECT_TRUE(object.GetEditor()->ApplyFromPropertySheet(object.GetBoundingRect(), object));
            }
            return c.confirm;
        };
        Press(30, 20);
        Release(30, 20);
        ASSERT_EQ(host.sheets.size(), 1u);
        EXPECT_TRUE(host.sheets[0].newObject);
        EXPECT_EQ(block->GetCount(), c.inBlock ? 1u : 0u);
        if (c.inBlock) {
            DGrObject* made = Objects().front();
            EXPECT_EQ(made->GetType(), std::uint32_t(kTypeGrAnaNumeric));
            EXPECT_EQ(made->GetRect().TopLeft(), GrPoint(30, 20));
            EXPECT_EQ(made->GetParent(), block);
            // The link to the editor lasts only as long as the sheet; an object that stays in the
            // block must not keep it.
            EXPECT_EQ(made->GetEditor(), nullptr);
        }
        EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolPointer);
    }
}

TEST_F(GraphBlockMouseTest, DoubleClickOnOverlappingObjectsLetsTheUserChoose)
{
    EditorBox* a = AddBox(10, 10);
    EditorBox* b = AddBox(15, 15);
    // The index into the offered objects that the host returns as the user's choice: 1 picks b
    // from {a, b}.
    host.chosen = 1;
    EXPECT_EQ(editor.PickObjectToEdit(GrPoint(17, 17)), b);
    EXPECT_EQ(host.offered, (std::vector<DGrObject*>{a, b}));
    // Emptied so that the check after the next pick can tell whether the user was asked again. At
    // (11, 11) only a is hit, because b begins at 15, and so no choice is offered.
    host.offered.clear();
    EXPECT_EQ(editor.PickObjectToEdit(GrPoint(11, 11)), a);
    EXPECT_TRUE(host.offered.empty());
    EXPECT_EQ(editor.PickObjectToEdit(GrPoint(100, 100)), nullptr);

    // An object whose action changes nothing drops the double click's undo record.
    editor.OnLButtonDblClk(Window(11, 11));
    EXPECT_EQ(editor.GetUndoCount(), 0u);
}

TEST_F(GraphBlockMouseTest, EnterOpensTheSelectedObjectsSheet)
{
    EditorBox* box = AddBox(10, 10);
    editor.Select(box);
    // Changes the object and confirms, so the edit must leave one undo record and mark the box as
    // modified.
    host.sheet = [](DGrObject& object, bool) {
        object.SetX(50);
        return true;
    };
    editor.OnEnter();
    ASSERT_EQ(host.sheets.size(), 1u);
    EXPECT_FALSE(host.sheets[0].newObject);
    EXPECT_EQ(editor.GetUndoCount(), 1u);
    EXPECT_TRUE(box->IsModified());
    host.sheet = [](DGrObject&, bool) { return false; };
    editor.OnEnter();
    EXPECT_EQ(editor.GetUndoCount(), 1u);  // a cancelled sheet keeps no record
}

TEST_F(GraphBlockMouseTest, ReplacingTheBlockObjectForgetsEverythingOfTheOldOne)
{
    EditorBox* box = AddBox(10, 10);
    editor.Select(box);
    Press(12, 12);
    MoveTo(20, 20);
    // The box was selected before the press, so the drag moves the selection and there is no
    // separate current object. These three assertions establish a drag in progress with a record;
    // without them the checks after ForgetBlock could pass on an idle editor.
    ASSERT_EQ(editor.GetCurrentObject(), nullptr);
    ASSERT_TRUE(editor.IsButtonDown());
    ASSERT_EQ(editor.GetUndoCount(), 1u);
    editor.ForgetBlock();
    EXPECT_EQ(editor.GetSelectionCount(), 0u);
    EXPECT_EQ(editor.GetLastSelected(), nullptr);
    EXPECT_EQ(editor.GetUndoCount(), 0u);
    EXPECT_FALSE(editor.IsButtonDown());
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kIdle);
}

// Scrolling of a 320 x 240 display at zoom 1 without margins in a 200 x 240 window.
TEST_F(GraphBlockMouseTest, ScrollBarCodesMoveWithinTheScrollableRange)
{
    // With a display 320 wide and a window 200 wide the horizontal range is 320 - 200 = 120. The
    // heights are equal, so the vertical bar stays hidden. The host's bar pair holds the range,
    // then the position.
    session.SetOrigin(0, 0);
    session.SetMargins(0, 0);
    editor.SetVisibleSize(200, 240);
    EXPECT_TRUE(host.hBarShown);
    EXPECT_FALSE(host.vBarShown);
    EXPECT_EQ(host.hBar, std::make_pair(120, 0));
    struct Case
    {
        const char* name;
        std::int32_t from;
        void (GraphBlockEditor::*code)();
        std::int32_t to;
    };
    // A line is 20 pixels and a page is the visible width, both limited to 0 to 120: 115 + 20
    // stops at 120, and 100 - 200 stops at 0.
    const Case cases[] = {
        {"page right", 0, &GraphBlockEditor::PageRight, 120},
        {"page right at the end", 120, &GraphBlockEditor::PageRight, 120},
        {"right end", 50, &GraphBlockEditor::ScrollToRightEnd, 120},
        {"line right near the end", 115, &GraphBlockEditor::LineRight, 120},
        {"line right", 0, &GraphBlockEditor::LineRight, 20},
        {"line left", 30, &GraphBlockEditor::LineLeft, 10},
        {"page left", 100, &GraphBlockEditor::PageLeft, 0},
        {"left end", 77, &GraphBlockEditor::ScrollToLeftEnd, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.ScrollTo(c.from, 0);
        // Cleared after ScrollTo, so that setting up the start position is not counted as the
        // command's scroll.
        host.scrolled.clear();
        (editor.*c.code)();
        EXPECT_EQ(editor.GetScrollX(), c.to);
        EXPECT_EQ(session.GetScrollX(), c.to);
        // A command that leaves the position unchanged must not scroll the window at all.
        const std::size_t scrolls = c.from != c.to ? 1 : 0;
        ASSERT_EQ(host.scrolled.size(), scrolls);
        if (scrolls) {
            // The window's contents shift against the scroll direction: going from 0 to 120 moves
            // them by -120.
            EXPECT_EQ(host.scrolled[0], std::make_pair(c.from - c.to, 0));
        }
        EXPECT_EQ(host.hBar.second, c.to);
    }
    editor.ThumbHorizontal(37);
    EXPECT_EQ(editor.GetScrollX(), 37);
    host.scrolled.clear();
    editor.ThumbHorizontal(37);
    EXPECT_TRUE(host.scrolled.empty());

    // Page down moves by the visible height, not the width.
    editor.SetVisibleSize(200, 100);
    // The vertical range is now 240 - 100 = 140. The first page goes to 100 and leaves 40, so the
    // second stops at 140 instead of 200.
    editor.PageDown();
    EXPECT_EQ(editor.GetScrollY(), 100);
    EXPECT_EQ(editor.GetScrollRoomDown(), 40);
    editor.PageDown();
    EXPECT_EQ(editor.GetScrollY(), 140);

    // A window wider than the display hides the bar and scrolls back to 0.
    editor.SetVisibleSize(330, 250);
    EXPECT_EQ(editor.GetScrollX(), 0);
    EXPECT_EQ(editor.GetScrollY(), 0);
    EXPECT_FALSE(host.hBarShown);
    EXPECT_FALSE(host.vBarShown);
}

TEST_F(GraphBlockMouseTest, ScrollBarChangesWaitWhileAScrollMessageIsHandled)
{
    session.SetOrigin(0, 0);
    session.SetMargins(0, 0);
    // Starts with a window larger than the display, so the bar is hidden and showing it later is a
    // real change.
    editor.SetVisibleSize(330, 250);
    ASSERT_FALSE(host.hBarShown);
    editor.BeginScrollMessage(true);
    // A width of 200 calls for the horizontal bar, but the change is held as pending while the
    // message is being handled.
    editor.SetVisibleSize(200, 250);
    EXPECT_FALSE(host.hBarShown);
    EXPECT_TRUE(editor.IsScrollBarPending(true));
    editor.EndScrollMessage(true);
    editor.UpdateHScrollBar();  // the next paint
    EXPECT_TRUE(host.hBarShown);
    EXPECT_FALSE(editor.IsScrollBarPending(true));
}

TEST_F(GraphBlockMouseTest, DraggingBeyondTheVisibleEdgesScrollsThePointInside)
{
    session.SetOrigin(0, 0);
    session.SetMargins(0, 0);
    editor.SetVisibleSize(200, 100);
    EditorBox* box = AddBox(150, 50);
    editor.Select(box);
    Press(152, 52);
    MoveTo(200, 52);  // one column beyond the last visible one (199)
    // Scrolling goes slightly further than needed: columns 2 to 201 are now visible, so column 200
    // has one more column to its right. Downwards it leaves two rows, with row 100 inside 3 to
    // 102.
    EXPECT_EQ(editor.GetScrollX(), 2);
    EXPECT_EQ(editor.GetScrollX() + editor.GetVisibleWidth() - 2, 200);
    MoveTo(152, 100);  // one row below the last visible one (99)
    EXPECT_EQ(editor.GetScrollY(), 3);
    EXPECT_EQ(editor.GetScrollY() + editor.GetVisibleHeight() - 3, 100);
    Release(152, 100);

    // Scrolling while typing takes the caret along.
    editor.SetTool(GraphBlockEditor::kToolObject, kTypeGrStaticText);
    Press(20, 20);
    Release(20, 20);
    ASSERT_EQ(editor.GetInteractionState(), GraphBlockEditor::kTyping);
    // Emptied so that the letters checked below come from the scroll alone.
    host.carets.clear();
    editor.ScrollRight(5);
    EXPECT_EQ(host.carets, "DC");
}

TEST_F(GraphBlockMouseTest, DeletingDuringADragEndsTheDrag)
{
    EditorBox* moved = AddBox(10, 10);
    AddBox(100, 100);
    Press(12, 12);
    MoveTo(30, 30);  // the unselected box moves alone
    ASSERT_EQ(editor.GetCurrentObject(), moved);
    // DeleteForward works on the selection, and the box being dragged was not part of it until
    // now.
    editor.Select(moved);
    editor.DeleteForward();
    EXPECT_EQ(editor.GetCurrentObject(), nullptr);
    EXPECT_FALSE(editor.IsButtonDown());
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kIdle);
    // Late mouse events must find no drag to continue, since the object it concerned has been
    // deleted. The box at (100, 100) is the one that remains.
    MoveTo(40, 40);
    Release(40, 40);
    EXPECT_EQ(block->GetCount(), 1u);
}

} // namespace
