/*
 * Tests the state that GraphBlockEditor keeps between commands, and the helpers around it: the
 * object iterator, click and rubber band selection, handles, drawing order, size warnings, undo
 * and the snapping grid. Most tests place EditorBox objects in the fixture's block, drive the
 * editor or its drawing session directly and compare the selection, the log of painted boxes or
 * the recorded messages and hints. The grid settings, the paint log, the profile and the current
 * terminal are shared beyond a single test object, so tests reset or scope what they change.
 * Objects are listed from front to back, which decides both what a click finds and what is painted
 * first.
 */
#include "tests/editors/EditorTestSupport.h"

#include "adapters/core/TObject.h"
#include "core/DNumericFields.h"
#include "editors/graphic/COstObjectIterator.h"
#include "editors/graphic/GridSettings.h"
#include "model/DGrGroup.h"
#include "model/TBlockRules.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "raster/bitmap/DibToolkit.h"
#include "raster/canvas/ColorScreen.h"
#include "terminals/AdapterCreators.h"
#include "terminals/CurrentTerminal.h"
#include "tests/model/BlockTestSupport.h"
#include "uikit/ViewKinds.h"

namespace {

using GraphBlockEditorTest = EditorTest;

TEST(ObjectIterator, WalksForwardsAndBackwards)
{
    EditorBox a, b, c;
    COstObjectIterator::List list{&a, &b, &c};
    // The iterator starts on the first element, so Peek and the first Next both give the second;
    // Peek does not move. Running off either end gives null, and Last or First sets a position
    // again.
    COstObjectIterator walk(&list);
    EXPECT_EQ(walk.Peek(), &b);
    EXPECT_EQ(walk.Next(), &b);
    EXPECT_EQ(walk.Next(), &c);
    EXPECT_EQ(walk.Next(), nullptr);
    EXPECT_EQ(walk.Last(), &c);
    EXPECT_EQ(walk.Prev(), &b);
    EXPECT_EQ(walk.Prev(), &a);
    EXPECT_EQ(walk.Prev(), nullptr);
    EXPECT_EQ(walk.Last(), &c);
    EXPECT_EQ(walk.First(), &a);  // First after Last restarts at the front
    EXPECT_EQ(walk.Next(), &b);
    EXPECT_EQ(walk.GetCount(), 3);

    COstObjectIterator::List one{&a}, none;
    // With a single element there is nothing after the first, and Reset answers false. An empty
    // list counts 0, while an iterator that was given no list counts -1.
    EXPECT_FALSE(walk.Reset(&one));
    EXPECT_EQ(walk.First(), &a);
    EXPECT_EQ(walk.Next(), nullptr);
    walk.Reset(&none);
    EXPECT_EQ(walk.First(), nullptr);
    EXPECT_EQ(walk.Last(), nullptr);
    EXPECT_EQ(walk.GetCount(), 0);
    EXPECT_EQ(COstObjectIterator().GetCount(), -1);
    EXPECT_EQ(COstObjectIterator().Next(), nullptr);
}

TEST_F(GraphBlockEditorTest, ClicksCycleThroughStackedObjectsFromTheBack)
{
    EditorBox* front = AddBox(0, 0);
    EditorBox* middle = AddBox(2, 2);
    EditorBox* back = AddBox(4, 4);
    const GrPoint p(5, 5);
    // The point (5, 5) lies in all three boxes. A plain click replaces the selection with the next
    // object towards the front, and after the front one the cycle returns to the back. A lone
    // object has no successor, so a second plain click on it leaves nothing selected, as the end
    // of this test shows.
    for (DGrObject* expected : {back, middle, front, static_cast<EditorBox*>(back)}) {
        EXPECT_TRUE(editor.ClickSelect(p, false));
        EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{expected});
    }
    EXPECT_FALSE(editor.ClickSelect(GrPoint(100, 100), false));
    EXPECT_EQ(editor.GetSelectionCount(), 0u);

    EditorBox* alone = AddBox(50, 50);
    EditorBox* other = AddBox(80, 50);
    editor.ClickSelect(GrPoint(51, 51), false);
    editor.ClickSelect(GrPoint(81, 51), true);
    EXPECT_EQ(editor.GetSelection(), (std::vector<DGrObject*>{alone, other}));
    editor.ClickSelect(GrPoint(51, 51), true);  // the shift click deselects and keeps the rest
    EXPECT_EQ(editor.GetSelection(), std::vector<DGrObject*>{other});
    editor.ClickSelect(GrPoint(81, 51), false);  // the only object there, already selected
    EXPECT_EQ(editor.GetSelectionCount(), 0u);
}

TEST_F(GraphBlockEditorTest, RubberBandAddsObjectsAndKeepsTheLastClickedLast)
{
    EditorBox* a = AddBox(10, 10);
    EditorBox* b = AddBox(30, 10);
    EditorBox* c = AddBox(50, 10);
    AddBox(100, 100);
    editor.ClickSelect(GrPoint(31, 11), false);
    // The clicked box b stays at the end although the band covers all three, because the last
    // place marks the reference object. The box at (100, 100) is outside the band and is not
    // added.
    EXPECT_TRUE(editor.SelectInsideRect(GrRect(0, 0, 70, 30)));
    EXPECT_EQ(editor.GetSelection(), (std::vector<DGrObject*>{c, a, b}));
    EXPECT_FALSE(editor.SelectInsideRect(GrRect(200, 200, 210, 210)));

    editor.ClearSelection();
    editor.SelectAll();
    EXPECT_EQ(editor.GetSelectionCount(), 4u);
    EXPECT_EQ(editor.GetLastSelected(), nullptr);

    editor.DrawRubberBand(GrRect(1, 2, 3, 4));
    WindowRect band;
    ASSERT_TRUE(editor.GetRubberBand(band));
    EXPECT_EQ(band, (WindowRect{2, 3, 5, 6}));  // origin (1, 1), right and bottom exclusive
    // Drawing the same rectangle a second time removes the band, so calls have to come in pairs.
    editor.DrawRubberBand(GrRect(1, 2, 3, 4));
    EXPECT_FALSE(editor.GetRubberBand(band));
}

TEST_F(GraphBlockEditorTest, HandlesAreSquaresAroundTheObjectsEdges)
{
    session.SetZoom(3, 3);
    session.SetOrigin(0, 0);
    struct Case
    {
        int kind;
        WindowRect rect;
    };
    // At zoom 3 the point 10 covers window pixels 30 to 32. Each handle is 7 pixels square and
    // touches the point from its own side: kind 10 starts on the last pixel, 32, kind 7 covers 24
    // to 30 and so ends on the first, and kind 1 covers 28 to 34, centred on 31.
    const Case cases[] = {
        {10, {32, 32, 39, 39}}, {7, {24, 24, 31, 31}}, {1, {28, 28, 35, 35}},
        {5, {32, 28, 39, 35}},  {4, {28, 32, 35, 39}}, {3, {28, 24, 35, 31}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor.GetHandleRect(c.kind, GrPoint(10, 10)), c.rect) << c.kind;

    EditorBox* first = AddBox(10, 10, 20, 20);
    EditorBox* last = AddBox(100, 10, 20, 20);
    editor.Select(first);
    editor.Select(last);
    const std::vector<HandleMark> marks = editor.GetHandleMarks();
    // Two objects with eight handles each. Only the marks of the object selected last are filled,
    // which shows the user the reference object.
    ASSERT_EQ(marks.size(), 16u);
    EXPECT_FALSE(marks.front().filled);
    EXPECT_TRUE(marks.back().filled);
    int kind = 0;
    // The box ends at 29, so its bottom right handle starts at 29 * 3 + 2 = 89. The hit is on the
    // object selected first: handles work for every selected object, not just the last. A miss
    // sets the kind back to 0.
    EXPECT_EQ(editor.FindHandleAt(GrPoint(29 * 3 + 2, 29 * 3 + 2), kind), first);
    EXPECT_EQ(kind, DGrObject::kHandleBottomRight);
    EXPECT_EQ(editor.FindHandleAt(GrPoint(200, 200), kind), nullptr);
    EXPECT_EQ(kind, 0);
}

// A graphic-block adapter whose blocks may hold 12000 bytes.
class LimitedBlockAdapter : public TObject, public TGraphicBlockRules
{
public:
    explicit LimitedBlockAdapter(Terminal& owner) : TObject(owner) {}
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::uint32_t GetMaxBlockSize() const override { return 12000; }
};

class LimitedTerminal : public BlockTestTerminal
{
protected:
    // Swaps the adapter for graphic blocks alone; other kinds keep the base terminal's choice. The
    // name must match the one under which the test registers its creator.
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        return kind == AdapterKind::GraphicBlock ? "TestLimitedBlock" : BlockTestTerminal::GetAdapterVariant(kind);
    }
};

TEST_F(GraphBlockEditorTest, GrowthBeyondTheBlockLimitAsksFirst)
{
    RecordingUserInteraction user;
    AddBox(0, 0)->size = 70000;
    ASSERT_EQ(DGraphicBlock::GetGraphicBlockRules()->GetMaxBlockSize(), 4294967295u);
    EXPECT_TRUE(editor.ConfirmBlockGrowth(3000));  // the J700 family has no block limit
    EXPECT_TRUE(user.Messages().empty());

    // The creator is registered before the terminal that names it exists. Locals are destroyed in
    // reverse order, so the terminal stays alive for as long as the object that makes it current.
    ScopedCreator<AdapterCreator> adapter(AdapterCreators(), "TestLimitedBlock", &CreateAdapter<LimitedBlockAdapter>);
    LimitedTerminal terminal;
    ScopedCurrentTerminal current(&terminal);
    block->DeleteAll();
    auto box = std::make_unique<EditorBox>();
    // The empty block already has a size of its own, so the box gets only the rest up to 10000.
    // Its size is set before the block takes it.
    box->size = 10000 - block->GetSize();
    block->AddTail(std::move(box));
    ASSERT_EQ(block->GetSize(), 10000u);
    // 10000 + 2000 is exactly the limit of 12000 and passes without a question; 3000 more would
    // make 13000, and the user is asked.
    EXPECT_TRUE(editor.ConfirmBlockGrowth(2000));
    EXPECT_TRUE(user.Messages().empty());

    user.QueueAnswer(MessageResult::No);
    EXPECT_FALSE(editor.ConfirmBlockGrowth(3000));
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].caption, "Maximum block size reached");
    EXPECT_EQ(user.Messages()[0].text,
              "You are about to add 3000 bytes to the block This would make the block size 13 kbytes. "
              "Maximum graphic block size in this terminal is 12 kbytes. Add the bytes?");
    EXPECT_EQ(user.Messages()[0].defaultButton, MessageResult::No);
    user.QueueAnswer(MessageResult::Yes);
    EXPECT_TRUE(editor.ConfirmBlockGrowth(3000));

    GetMain()->disableSizeWarnings = true;
    EXPECT_TRUE(editor.ConfirmBlockGrowth(3000));
    EXPECT_EQ(user.Messages().size(), 2u);
    // The flag belongs to the main object, not to this test, so it is put back for the tests that
    // follow.
    GetMain()->disableSizeWarnings = false;
}

TEST_F(GraphBlockEditorTest, ObjectsAreDrawnInLayersFromTheBack)
{
    EditorBox* frontStatic = AddBox(0, 0, 10, 10, true);
    EditorBox* dynamic = AddBox(5, 5);
    EditorBox* backStatic = AddBox(8, 8, 10, 10, true);
    const GrRect all(0, 0, 319, 239);
    bool created = false;
    ASSERT_TRUE(session.Begin(created));
    session.DrawRegion(all, false);
    // Static objects are painted first and dynamic ones over them, each layer from the back of the
    // list to its front. That is why frontStatic comes before dynamic, although it is ahead of it
    // in the block.
    EXPECT_EQ(Painted(), (std::vector<const DGrObject*>{backStatic, frontStatic, dynamic}));
    EXPECT_EQ(session.GetScreen()->GetPixelValue(9, 9), 1);

    EditorBox::painted.clear();
    editor.Select(dynamic);
    editor.Select(backStatic);
    editor.DrawObjects(all, true);
    EXPECT_EQ(Painted(), (std::vector<const DGrObject*>{backStatic, dynamic}));

    EditorBox::painted.clear();
    editor.SetInteractionState(GraphBlockEditor::kMoving);  // the dragged objects are left to the feedback
    editor.DrawObjects(all, false);
    EXPECT_EQ(Painted(), std::vector<const DGrObject*>{frontStatic});
    EditorBox::painted.clear();
    // Rendering to a bitmap ignores the drag: the two selected boxes are painted as well, and the
    // moving state is the same afterwards.
    EXPECT_EQ(GetDibWidth(session.RenderToDib(0, 0, 20, 20, false)), 20u);  // renders them all
    EXPECT_EQ(Painted().size(), 3u);
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kMoving);
    session.End(created);
}

TEST_F(GraphBlockEditorTest, TheBackgroundBlockIsDrawnOnlyWhenPreloaded)
{
    auto* background = static_cast<DGraphicBlock*>(GetBlockContainer()->CreateBlock(8, true));
    auto beneath = std::make_unique<EditorBox>(100, 100);
    const DGrObject* under = beneath.get();
    background->AddTail(std::move(beneath));
    const DGrObject* own = AddBox(0, 0);
    auto& preload = static_cast<DBoolean&>(block->GetHeaderField(DBlock::kPreloadBlock));
    static_cast<DUnsigned&>(block->GetHeaderField(DBlock::kPreloadBlockNo)).SetValue(8);
    ASSERT_TRUE(preload.IsAvailable());
    bool created = false;
    ASSERT_TRUE(session.Begin(created));
    const GrRect all(0, 0, 319, 239);
    // Binds the session anew for each combination, with or without an editor, and clears the
    // shared paint log so that the result holds this drawing only. The background's objects come
    // first, beneath the block's own, and need both the preload flag and a window that shows
    // backgrounds.
    const auto paintedWith = [&](bool flag, bool shown, bool engine) {
        preload.SetValue(flag);
        window.showsBackground = shown;
        session.Bind(&window, project, block, engine ? &editor : nullptr);
        EditorBox::painted.clear();
        session.DrawRegion(all, false);
        return Painted();
    };
    for (bool engine : {true, false}) {
        EXPECT_EQ(paintedWith(false, true, engine), std::vector<const DGrObject*>{own});
        EXPECT_EQ(paintedWith(true, true, engine), (std::vector<const DGrObject*>{under, own}));
        EXPECT_EQ(paintedWith(true, false, engine), std::vector<const DGrObject*>{own});
    }
    session.End(created);
}

TEST_F(GraphBlockEditorTest, ObjectHintsGoOutOnlyWhileAReferenceViewIsOpen)
{
    auto group = std::make_unique<DGrGroup>(0, 0, 20, 20);
    auto first = std::make_unique<EditorBox>();
    auto second = std::make_unique<EditorBox>();
    // The addresses are noted before the group takes the members over. A hint for the group goes
    // out as one for each member, not for the group itself.
    const DBase* members[] = {first.get(), second.get()};
    group->AddObject(std::move(first));
    group->AddObject(std::move(second));
    editor.NotifyObject(group.get(), GraphBlockEditor::kHintChanged);
    EXPECT_TRUE(frameworkHost.hints.empty());
    frameworkHost.openViewKinds.insert(kViewIOXReference);
    editor.NotifyObject(group.get(), GraphBlockEditor::kHintChanged);
    ASSERT_EQ(frameworkHost.hints.size(), 2u);
    EXPECT_EQ(frameworkHost.hints[0].object, members[0]);
    EXPECT_EQ(frameworkHost.hints[1].object, members[1]);
    EXPECT_EQ(frameworkHost.hints[1].hint, 19);
}

TEST_F(GraphBlockEditorTest, UndoKeepsTenStepsAndRestoresTheSelectionByPosition)
{
    EditorBox* box = AddBox(0, 0);
    AddBox(50, 0);
    editor.Select(box);
    editor.SetTool(GraphBlockEditor::kToolObject, 57);
    // Eleven pushes, each saving x before it grows: 0, 1, up to 10. Only ten records are kept, so
    // the one with x 0 is dropped and the box ends at 11. The first undo brings back 10 and nine
    // more lead down to 1.
    for (int step = 0; step <= 10; ++step) {
        editor.PushUndo();
        box->SetX(box->GetX() + 1);
    }
    EXPECT_EQ(editor.GetUndoCount(), 10u);
    editor.SetTool(GraphBlockEditor::kToolPointer, 0);
    editor.SetCurrentObject(box);
    editor.SetInteractionState(GraphBlockEditor::kTyping);
    frameworkHost.hints.clear();

    EXPECT_TRUE(editor.Undo());
    ASSERT_EQ(editor.GetSelectionCount(), 1u);
    const auto* restored = static_cast<const EditorBox*>(editor.GetFirstSelected());
    EXPECT_NE(restored, box);  // a new copy, at the same place in the block
    // Undo replaces the block's objects with copies, so a saved pointer would not find the
    // selection again; its index in the block does. For the same reason the checks below ask the
    // editor for the object instead of using box.
    EXPECT_EQ(block->IndexOf(restored), 0);
    EXPECT_EQ(restored->GetX(), 10);
    EXPECT_EQ(editor.GetTool(), GraphBlockEditor::kToolObject);
    EXPECT_EQ(editor.GetCreateType(), 57u);
    EXPECT_EQ(editor.GetCurrentObject(), nullptr);
    EXPECT_EQ(editor.GetLastSelected(), restored);
    EXPECT_EQ(editor.GetInteractionState(), GraphBlockEditor::kIdle);
    ASSERT_EQ(frameworkHost.hints.size(), 2u);
    EXPECT_EQ(frameworkHost.hints[0].hint, 22);
    EXPECT_EQ(frameworkHost.hints[1].hint, 4);
    EXPECT_TRUE(frameworkHost.documentModified);

    for (int step = 0; step < 9; ++step)
        EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(static_cast<const EditorBox*>(editor.GetFirstSelected())->GetX(), 1);  // before the second push
    EXPECT_FALSE(editor.Undo());
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(block->GetCount(), 2u);

    editor.PushUndo();
    EXPECT_TRUE(editor.DropLastUndo());
    EXPECT_FALSE(editor.DropLastUndo());
}

class GridTest : public EditorTest
{
protected:
    // The grid settings outlive a test and are read at first use, so they are dropped before and
    // after each one.
    GridTest() { ResetGridSettings(); }
    ~GridTest() override { ResetGridSettings(); }
};

TEST_F(GridTest, SpacingsAreTakenWithinHalfTheDisplay)
{
    GridSettings& grid = GetGridSettings();  // read at first use: 8 x 8, snapping off
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(grid.GetSpacingX(), 8u);
    struct Case
    {
        bool divisions, snap;
        std::int32_t x, y;
        bool result;
        std::uint32_t spacingX, spacingY;
    };
    // The rows build on each other. Half of the 320 by 240 display, 160 and 120, is the upper
    // limit; 161 and 1 are refused and the old value stays. The axes are judged apart: -2 and 8
    // keep x at 160 but set y to 8, and the result is false. With snapping off the result is true
    // even though 500 is not taken. Divisions become spacings: 320 / 4 = 80 and 240 / 4 = 60,
    // while 320 / 200 comes out too small.
    const Case cases[] = {
        {false, true, 160, 120, true, 160, 120}, {false, true, 161, 121, false, 160, 120},
        {false, true, 1, 1, false, 160, 120},    {false, true, -2, 8, false, 160, 8},
        {false, false, 500, 6, true, 160, 6},    {true, true, 4, 4, true, 80, 60},
        {true, true, 200, 4, false, 80, 60},     {true, true, 0, 2, false, 80, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        EXPECT_EQ(c.divisions ? grid.SetDivisions(c.snap, c.x, c.y, false) : grid.SetSpacing(c.snap, c.x, c.y, false),
                  c.result);
        EXPECT_EQ(grid.GetSpacingX(), c.spacingX);
        EXPECT_EQ(grid.GetSpacingY(), c.spacingY);
    }
    EXPECT_EQ(grid.GetDivisionsX(), 4u);
    EXPECT_EQ(grid.GetDivisionsY(), 2u);

    // What is saved comes back at the next first use.
    grid.SetDivisions(true, 4, 4, true);
    grid.SetMode(1);
    SaveGridSettings();
    ResetGridSettings();
    // Fetched again after the reset, because the saved values are read only when the settings are
    // first used.
    const GridSettings& read = GetGridSettings();
    EXPECT_TRUE(read.IsActive());
    EXPECT_TRUE(read.IsInvisible());
    EXPECT_EQ(read.GetMode(), 1);
    EXPECT_EQ(read.GetSpacingX(), 80u);
    EXPECT_EQ(read.GetSpacingY(), 60u);
}

TEST_F(GridTest, PointsSnapToTheNearestLine)
{
    GetGridSettings().SetSpacing(true, 8, 8, false);
    struct Case
    {
        std::int32_t x;
        int state, handle;
        std::int32_t snapped;
    };
    const Case cases[] = {
        {11, GraphBlockEditor::kIdle, 0, 8},
        {12, GraphBlockEditor::kIdle, 0, 16},
        {12, GraphBlockEditor::kResizing, DGrObject::kHandleRight, 15},  // an inclusive right edge
        {12, GraphBlockEditor::kResizing, DGrObject::kHandleLeft, 16},
        {12, GraphBlockEditor::kMoving, DGrObject::kHandleRight, 16},
    };
    for (const Case& c : cases) {
        editor.SetInteractionState(c.state);
        editor.SetHandleKind(c.handle);
        std::int32_t x = c.x;
        EXPECT_TRUE(editor.SnapX(x));
        EXPECT_EQ(x, c.snapped) << c.x << " " << c.handle;
    }
    editor.SetInteractionState(GraphBlockEditor::kIdle);
    // The nearest lines would be 320 and 240, just past the last pixels 319 and 239, so the point
    // falls back to 312 and 232.
    GrPoint point(318, 237);
    EXPECT_TRUE(editor.SnapPoint(point));
    EXPECT_EQ(point, GrPoint(312, 232));  // a line on the display's edge goes one spacing back

    // Shift suspends snapping although the grid is still on: the call answers false and leaves the
    // point alone.
    host.shift = true;
    point = GrPoint(11, 11);
    EXPECT_FALSE(editor.SnapPoint(point));
    EXPECT_EQ(point, GrPoint(11, 11));
    host.shift = false;
    GetGridSettings().SetSnap(false);
    EXPECT_FALSE(editor.SnapPoint(point));
}

// A plain TEST without the fixture, so no model is open. The stored values are then not read:
// snapping stays off despite the stored 1, and the divisions are 0.
TEST(GridWithoutModel, StaysUnreadAndIsNeverSaved)
{
    ResetGridSettings();
    ResetTestSettings();
    Profile::WriteInt("GridSettings", "SnapToGrid", 1);
    Profile::WriteInt("GridSettings", "GridSpacingX", 16);
    const GridSettings& grid = GetGridSettings();
    EXPECT_FALSE(grid.IsActive());
    EXPECT_EQ(grid.GetDivisionsX(), 0u);
    SaveGridSettings();
    EXPECT_EQ(Profile::GetInt("GridSettings", "GridSpacingX", 0), 16);
    // Still just the two keys written above, with the 16 unchanged: saving settings that were
    // never read must not overwrite the stored ones with zeros.
    EXPECT_EQ(Profile::GetKeys("GridSettings").size(), 2u);
    ResetGridSettings();
    ResetTestSettings();
}

} // namespace
