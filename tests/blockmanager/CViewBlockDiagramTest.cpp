#include "blockmanager/CViewBlockDiagram.h"

#include "blockmanager/BlockDiagram.h"
#include "core/PrintSelection.h"
#include "drivers/DriverSelection.h"
#include "editors/CDiaBlockHeaderCreate.h"
#include "model/DBlock.h"
#include "platform/RecordingUserInteraction.h"
#include "model/DBlockContainer.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DGrTextKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/ItemFields.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CAnisotropicScrollView.h"
#include "uikit/CChildFrame.h"
#include "uikit/CDataTipCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/CommandRouting.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The first model whose terminal answers yes; 0 when none does.
std::uint32_t ModelWhere(const std::function<bool(const Terminal&)>& wanted)
{
    // Table order decides which model is taken when several match, so expectations that go beyond
    // the predicate rest on the first matching row. Rows for which no terminal can be created are
    // passed over.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id); terminal && wanted(*terminal))
            return row.id;
    // NewProject turns 0 into false, so a search without a match stops the test at its
    // ASSERT_TRUE.
    return 0;
}

// A model with jumps in both kinds of block, function keys of both kinds and key fields (no model
// with text jumps has touch keys).
bool HasKeysAndJumps(const Terminal& terminal)
{
    // The adapter kinds tell what the model supports, while the last two terms also require that
    // both key descriptions exist, for the project's keys and for a block's own keys.
    return terminal.HasAdapterKind(AdapterKind::Key) && terminal.HasAdapterKind(AdapterKind::TxJump) &&
           terminal.HasAdapterKind(AdapterKind::GrJump) && terminal.HasAdapterKind(AdapterKind::KeyField) &&
           terminal.GetFunctionKeys() && terminal.GetBlockFunctionKeys();
}

// Records the frames the view asks to open, and names the test's frame the active child.
class RecordingWorkspace final : public MdiWorkspace
{
public:
    // The member initialiser both installs this object and saves the one it replaces. m_previous
    // is declared last, so the other members are already built when the workspace becomes
    // reachable.
    RecordingWorkspace() : m_previous(SetMdiWorkspace(this)) {}
    ~RecordingWorkspace() override { SetMdiWorkspace(m_previous); }

    CChildFrame* ActiveChildFrame() override { return active; }
    CView* OpenView(int viewKind) override
    {
        // The block to open is not a parameter; it travels in the pending view number. It has to
        // be read at the moment of the request, since a later opening can change it. Opening text
        // block 3 is thus recorded as {kViewTextBlock, 3}.
        opened.push_back({viewKind, GetNextViewNumber()});
        // No view is created, so tests judge an opening by the recorded pair alone.
        return nullptr;
    }

    // Tip tests set this to null to act as if another child were active; Show points it at the new
    // frame.
    CChildFrame* active = nullptr;
    std::vector<std::pair<int, int>> opened;

private:
    MdiWorkspace* m_previous;
};

// The main frame's settings as the view reads them.
class SettingsBars final : public FrameBars
{
public:
    SettingsBars() : m_previous(SetFrameBars(this)) {}
    ~SettingsBars() override { SetFrameBars(m_previous); }

    // The palettes and controls do not exist here, so what the view reports about them in these
    // tests has to come from the settings.
    CPaletteBar* GetPalette(int) override { return nullptr; }
    CPaletteBar* ExistingPalette(int) override { return nullptr; }
    QWidget* GetControl(int) override { return nullptr; }
    void ShowStatusMessage(const QString&) override {}
    GeneralSettings* Settings() override { return &settings; }

    // Tests change the fields directly. The view is not told of it, so an option that must act at
    // once also needs its hint passed to OnUpdate.
    GeneralSettings settings;

private:
    FrameBars* m_previous;
};

// Hands every hint to the view, as the document does in the program.
class DeliveringHost final : public FrameworkHost
{
public:
    // Keeps a reference to the view, so the fixture must not rebuild its frame while this object
    // lives. While it is installed, the fixture's RecordingHost is no longer the current host, and
    // the hints are found in this object's own list.
    explicit DeliveringHost(CViewBlockDiagram& view) : m_view(view), m_previous(SetFrameworkHost(this)) {}
    ~DeliveringHost() override { SetFrameworkHost(m_previous); }

    void HideFloatingPalettes() override {}
    void RestoreFloatingPalettes() override {}
    void SetActiveDocumentModified(bool) override {}
    bool HasViewOfKind(int) override { return false; }
    void UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object) override
    {
        // The hint is recorded before it is delivered, so the list keeps sending order even if
        // handling one hint sends another.
        hints.push_back(hint);
        // A sender that is not a CView arrives as null, which the view treats as news from
        // elsewhere.
        m_view.OnUpdate(dynamic_cast<CView*>(sender), hint, object);
    }
    bool IsPrintPreviewShown() override { return false; }
    bool UsesOemFont() override { return false; }

    std::vector<int> hints;

private:
    CViewBlockDiagram& m_view;
    FrameworkHost* m_previous;
};

enum : int { kZoomIn = 30061, kZoomOut = 30062 };

// A project of a model with every kind of jump: block 0, graphic block 2 (no name), text block 3
// "Main". Block 0 jumps to 3 by its key 1, block 3 to 2 by its key 2, block 2 back to 3 by its key
// 5, and the project's key 5 to 3. The view sits in a child frame at a zoom where one pixel is one
// diagram unit.
class BlockManagerView : public testing::Test
{
protected:
    void SetUp() override
    {
        // The drivers must be in place before NewProject, which selects the terminal's default
        // driver.
        UseShippedDrivers();
        ASSERT_TRUE(NewProject(ModelWhere(HasKeysAndJumps)));
        DBlockContainer& blocks = *GetBlockContainer();
        // Block 0 comes with the new project; the fixture adds blocks 2 and 3 and hangs the first
        // jump on block 0.
        ASSERT_NE(blocks.FindBlock(0), nullptr);
        graphic = blocks.CreateBlock(2, true);
        text = blocks.CreateBlock(3, false);
        ASSERT_TRUE(graphic && graphic->IsGraphicBlock() && text && text->IsTextBlock());
        text->GetNameField().ReformatText("Main");
        // The jumps form the tree that the tests rely on: 0 leads to 3 and 3 leads to 2, so
        // contracting block 3 hides block 2. The jump from 2 back to 3 closes a cycle.
        AddKeyJump(*blocks.FindBlock(0), 1, 3);
        AddKeyJump(*text, 2, 2);
        localKey = AddKeyJump(*graphic, 5, 3);
        globalKey = &AddJumpKey(*Project().Get<DKeyContainer>(DProject::kKeys), 5, 3);
        // The view comes last, so its first diagram already contains the blocks and jumps made
        // above.
        Show();
    }
    void TearDown() override
    {
        // The frame takes the view and its diagram with it, and they refer to the project's
        // blocks, so it goes before the project is dropped.
        frame.reset();
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    // The new key is used without a null check, so the number must be one for which AddKey returns
    // a key. The type is set to a block jump and the target is stored as a number, so the target
    // block is not looked up here.
    static DKey& AddJumpKey(DKeyContainer& keys, std::uint32_t number, std::uint32_t target)
    {
        DKey& key = *keys.AddKey(number);
        key.m_type.SetValue(kKeyFunctionBlockJump);
        key.m_blockNo.SetValue(target);
        return key;
    }
    // Gives null when the block has no key container or one of another type; on success the key
    // stays owned by the container. SetUp keeps one result to find the matching arrow by its
    // source pointer.
    static DKey* AddKeyJump(DBlock& block, std::uint32_t number, std::uint32_t target)
    {
        auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer());
        return keys ? &AddJumpKey(*keys, number, target) : nullptr;
    }

    // Replaces the current project. Gives false for model 0 or a model without a terminal, before
    // the current project is touched. The view is not rebuilt, so a test that switches models
    // calls Show afterwards.
    bool NewProject(std::uint32_t model)
    {
        const std::unique_ptr<Terminal> terminal = model ? CreateTerminal(model) : nullptr;
        if (!terminal)
            return false;
        const DriverSelectionTexts driver = terminal->GetDefaultDriver();
        return m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model));
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }

    // Builds a fresh frame and view for the current project and makes it the active child. It
    // returns void because the ASSERT macros need that; a failure leaves this function, and during
    // SetUp it also keeps the test body from running.
    void Show()
    {
        frame.reset();
        // The kind is announced before the frame is constructed, the same order used wherever a
        // test builds a frame itself.
        SetNextViewKind(kViewBlockDiagram);
        frame = std::make_unique<CChildFrame>();
        view = new CViewBlockDiagram;
        frame->setWidget(view);
        frame->resize(900, 700);
        frame->show();
        // The initial update runs once the view sits in a shown frame of its final size; before it
        // there is no diagram to ask for.
        view->OnInitialUpdate();
        workspace.active = frame.get();
        // The zoom at which both axes show 36 pixels a centimetre.
        CAnisotropicScrollView& scroll = view->ScrollView();
        // The zoom that gives 36 pixels depends on the screen's resolution, so it is searched for
        // and not written down. Both axes must match, as their resolutions can differ.
        for (int zoom = 20; zoom <= 200; ++zoom) {
            scroll.SetZoom(zoom, false);
            if (scroll.ZoomedPixelsPerCm(false) == 36 && scroll.ZoomedPixelsPerCm(true) == 36)
                break;
        }
        // Catches a search that found no zoom, and a view that does not start at the origin:
        // either would shift the literal points such as {2, 2} used in the tests.
        ASSERT_EQ(view->ClientToDiagram({100, 50}), QPoint(100, 50));
    }

    BlockDiagram& Diagram() const { return *view->GetDiagram(); }
    // The number must belong to an existing node, since the result is dereferenced. Tests that
    // expect a node to be missing call FindNode instead.
    BlockNode& Node(std::uint32_t number) const { return *Diagram().FindNode(number); }
    static QPoint Centre(const DiagramRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    QPoint BoxCentre(const BlockNode& node) const
    {
        DiagramRect rect;
        // EXPECT and not ASSERT, because the fatal macros cannot be used in a function that
        // returns a value. The node must be placed for the result to mean anything.
        EXPECT_TRUE(node.GetRect(rect));
        return Centre(rect);
    }
    // Compares the source object by address and returns the first match. The result belongs to the
    // diagram and is lost when the diagram is rebuilt.
    const BlockReference* ReferenceFrom(const DBase* source) const
    {
        for (const auto& reference : Diagram().References())
            if (reference->source == source)
                return reference.get();
        return nullptr;
    }
    // Numbers come in the diagram's node order, not sorted and not in the order of the clicks, so
    // a comparison of several numbers sorts them first.
    std::vector<std::uint32_t> SelectedNodes() const
    {
        std::vector<std::uint32_t> numbers;
        for (const auto& node : Diagram().Nodes())
            if (node->selected)
                numbers.push_back(node->number);
        return numbers;
    }
    bool Enabled(int id) const
    {
        CCmdUI ui(id);
        view->OnUpdateCommand(ui);
        return ui.IsEnabled();
    }
    // A command whose handler sets no check state counts as unchecked.
    bool Checked(int id) const
    {
        CCmdUI ui(id);
        view->OnUpdateCommand(ui);
        return ui.Checked().value_or(false);
    }
    // Plays a whole gesture; with no moves it is a plain click. The release point gets no move of
    // its own, so a test that needs the mouse to pass there lists it in moves. Ctrl is handed over
    // with the release, which is where the view decides about the selection.
    void Drag(QPoint from, std::initializer_list<QPoint> moves, QPoint to, bool control = false)
    {
        view->OnLButtonDown(from);
        for (QPoint move : moves)
            view->OnMouseMove(move);
        view->OnLButtonUp(to, control);
    }

    RecordingHost host;
    RecordingWorkspace workspace;
    SettingsBars bars;
    // Declared before frame, so the frame would be destroyed first even without TearDown.
    DMain m_main;
    std::unique_ptr<CChildFrame> frame;
    // Owned by frame: it goes with frame.reset() and is set again by whoever builds the next
    // frame.
    CViewBlockDiagram* view = nullptr;
    // These four point into the project made by SetUp and do not outlive it; deleting block 2 also
    // ends graphic and localKey.
    DBlock* graphic = nullptr;
    DBlock* text = nullptr;
    DKey* localKey = nullptr;
    DKey* globalKey = nullptr;
};

TEST_F(BlockManagerView, ZoomsInStepsOfTwentyBetweenItsLimitsAndKeepsTheScale)
{
    struct ZoomCase
    {
        int start, command, expected;
        bool enabled;
    };
    // The expected values fit rounding down to a multiple of 20 and then going one step: 110
    // becomes 100, then 120 or 80, and 25 becomes 20, then 40. The result stays within 20 to 200,
    // so 30 zooms out to 20, and the command is disabled once a limit is reached.
    const ZoomCase cases[] = {
        {110, kZoomIn, 120, true}, {110, kZoomOut, 80, true},  {190, kZoomIn, 200, true}, {200, kZoomIn, 200, false},
        {30, kZoomOut, 20, true},  {20, kZoomOut, 20, false}, {25, kZoomIn, 40, true},
    };
    auto& scale = Project().Get<DBlockDiagramSettings>(DProject::kBlockDiagramSettings)->m_scale;
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.command);
        view->ScrollView().SetZoom(c.start, false);
        // Cleared for each case, so the flag seen after the command comes from that command.
        host.documentModified = false;
        EXPECT_EQ(Enabled(c.command), c.enabled);
        if (!c.enabled)
            continue;
        view->OnCommand(c.command);
        EXPECT_EQ(view->GetZoom(), c.expected);
        EXPECT_EQ(int(scale.GetValue()), c.expected);
        EXPECT_TRUE(host.documentModified);
    }

    // A new view starts at the project's scale.
    scale.SetValue(60);
    // The frame is built by hand here because Show would search for its own zoom and overwrite the
    // one being checked.
    frame.reset();
    SetNextViewKind(kViewBlockDiagram);
    frame = std::make_unique<CChildFrame>();
    view = new CViewBlockDiagram;
    frame->setWidget(view);
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetZoom(), 60);
}

TEST_F(BlockManagerView, AReleaseNearThePressIsAClickHoweverFarTheMouseWent)
{
    const QPoint box = BoxCentre(Node(3));
    // The moves go 120 units right and 60 down, enough to start a jump line, but the release lies
    // one unit from the press on each axis. Nearness at the release decides, so the gesture counts
    // as a click and selects block 3.
    Drag(box, {box + QPoint(0, 60), box + QPoint(120, 60)}, box + QPoint(1, 1));
    EXPECT_EQ(SelectedNodes(), std::vector<std::uint32_t>{3});
    EXPECT_EQ(view->GetDragState(), CViewBlockDiagram::DragState::None);

    // A click on the selected box only clears the selection; with Ctrl it leaves it.
    Drag(box, {}, box, true);
    EXPECT_EQ(SelectedNodes(), std::vector<std::uint32_t>{3});
    Drag(box, {}, box);
    EXPECT_TRUE(SelectedNodes().empty());
}

TEST_F(BlockManagerView, OnlyAMoveOfMoreThanThreeUnitsStartsADragInPointerMode)
{
    const QPoint empty(2, 2);
    ASSERT_EQ(Diagram().NodeAt(2, 2), nullptr);
    view->OnLButtonDown(empty);
    // An offset of (3, 0) is exactly 3 and does not start a drag. At (3, 1) neither axis exceeds 3
    // but the distance does, so the limit applies to both axes together and not to each alone.
    view->OnMouseMove(empty + QPoint(3, 0));
    EXPECT_EQ(view->GetDragState(), CViewBlockDiagram::DragState::None);
    view->OnMouseMove(empty + QPoint(3, 1));
    EXPECT_EQ(view->GetDragState(), CViewBlockDiagram::DragState::RubberBand);
    view->OnLButtonUp(empty + QPoint(3, 1), false);
    EXPECT_EQ(view->GetDragState(), CViewBlockDiagram::DragState::None);

    // From a box with a block it is a jump line.
    const QPoint box = BoxCentre(Node(3));
    view->OnLButtonDown(box);
    view->OnMouseMove(box + QPoint(10, 0));
    EXPECT_EQ(view->GetDragState(), CViewBlockDiagram::DragState::JumpLine);
    view->OnLButtonUp(box + QPoint(10, 0), false);
}

TEST_F(BlockManagerView, AJumpToolDrawsItsArrowAtTheFirstMoveFromABoxThatCanJump)
{
    struct ToolCase
    {
        int command;
        std::uint32_t from;  // BlockNode::kNone: empty space
        bool starts;
    };
    // One unit of movement is enough with a tool, unlike the pointer. Whether the line starts
    // depends on tool and box together: 30116 starts from graphic block 2 but not from text block
    // 3, and no tool line starts from empty space.
    const ToolCase cases[] = {
        {30114, 3, true},  {30114, 2, true},  {30115, 3, true},  {30116, 3, false},
        {30116, 2, true},  {30117, 2, false}, {30114, BlockNode::kNone, false},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " from " << c.from);
        // Calling OnCommand directly bypasses the enabled state: 30116 is disabled on this model
        // and can still be chosen here.
        view->OnCommand(c.command);
        EXPECT_TRUE(Checked(c.command));
        const QPoint from = c.from == BlockNode::kNone ? QPoint(2, 2) : BoxCentre(Node(c.from));
        view->OnLButtonDown(from);
        view->OnMouseMove(from + QPoint(1, 0));
        EXPECT_EQ(view->GetDragState() == CViewBlockDiagram::DragState::JumpLine, c.starts);
        // Ends the gesture, so the next case does not start in a leftover drag state.
        view->OnLButtonUp(from + QPoint(1, 0), false);
    }
    // The Global node starts only a function key jump.
    DiagramRect global;
    ASSERT_TRUE(Diagram().Global()->GetRect(global));
    for (int command : {30114, 30115}) {
        view->OnCommand(command);
        view->OnLButtonDown(Centre(global));
        view->OnMouseMove(Centre(global) + QPoint(1, 0));
        EXPECT_EQ(view->GetDragState() == CViewBlockDiagram::DragState::JumpLine, command == 30115);
        view->OnLButtonUp(Centre(global) + QPoint(1, 0), false);
    }
}

TEST_F(BlockManagerView, ARubberBandReplacesTheSelectionUnlessCtrlIsHeld)
{
    DiagramRect root;
    ASSERT_TRUE(Node(0).GetRect(root));
    // Two units past block 0's lower right corner, so a band drawn from (2, 2) encloses that box
    // while block 2 stays outside it.
    const QPoint corner(root.right + 2, root.bottom + 2);
    for (bool control : {false, true}) {
        SCOPED_TRACE(control);
        // Gives both passes the same start; otherwise the second would begin with block 0 still
        // selected by the first band.
        view->DeselectAll();
        Drag(BoxCentre(Node(2)), {}, BoxCentre(Node(2)));
        ASSERT_EQ(SelectedNodes(), std::vector<std::uint32_t>{2});
        // Without Ctrl the band leaves block 0 selected alone; with Ctrl block 2, selected by the
        // click before, stays in and the result is {0, 2}.
        Drag({2, 2}, {{20, 20}, corner}, corner, control);
        std::vector<std::uint32_t> selected = SelectedNodes();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, control ? std::vector<std::uint32_t>({0, 2}) : std::vector<std::uint32_t>({0}));
    }
}

TEST_F(BlockManagerView, APressOnAnExpandBoxTogglesTheSubtreeAndNothingElse)
{
    DiagramRect box;
    // The toggle happens on the press, and the release that follows must not undo it or select the
    // box. The node of block 2 stays in the diagram while contracted; it merely loses its placed
    // flag.
    ASSERT_TRUE(Node(3).GetExpandBoxRect(box));
    ASSERT_TRUE(Node(3).expanded);
    ASSERT_TRUE(Node(2).placed);
    Drag(Centre(box), {}, Centre(box));
    EXPECT_FALSE(Node(3).expanded);
    EXPECT_FALSE(Node(2).placed);
    EXPECT_TRUE(SelectedNodes().empty());
    // The double click must neither open the block nor toggle again: the press after it expands
    // block 3, which works out only if it was still contracted.
    view->OnLButtonDblClk(Centre(box));
    EXPECT_TRUE(workspace.opened.empty());
    view->OnLButtonDown(Centre(box));
    EXPECT_TRUE(Node(3).expanded);
}

TEST_F(BlockManagerView, ADoubleClickOpensWhatTheBoxStandsFor)
{
    DiagramRect global;
    ASSERT_TRUE(Diagram().Global()->GetRect(global));
    view->OnLButtonDblClk(BoxCentre(Node(3)));
    view->OnLButtonDblClk(BoxCentre(Node(2)));
    view->OnLButtonDblClk(Centre(global));
    view->OnLButtonDblClk({2, 2});
    // The double click on empty space adds no entry, hence three for four clicks. The function
    // keys belong to no block, so the third expected number is simply the one still pending after
    // the openings.
    const std::vector<std::pair<int, int>> expected = {
        {kViewTextBlock, 3}, {kViewGraphicBlock, 2}, {kViewFunctionKeys, GetNextViewNumber()}};
    EXPECT_EQ(workspace.opened, expected);
}

TEST_F(BlockManagerView, CommandsFollowTheSelectionAndTheModel)
{
    for (int id : {30112, 30019, 30162, 30163, 30119})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(30151));
    EXPECT_TRUE(Enabled(30113));
    EXPECT_TRUE(Checked(30113));
    for (int id : {30114, 30115, 30117})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(30116));

    // With one box selected, the commands that act on a single block join those that also accept
    // several.
    Drag(BoxCentre(Node(3)), {}, BoxCentre(Node(3)));
    for (int id : {30112, 30019, 30162, 30163, 30119})
        EXPECT_TRUE(Enabled(id)) << id;
    // Two boxes: nothing about "the" block, but both can open.
    Drag(BoxCentre(Node(2)), {}, BoxCentre(Node(2)), true);
    for (int id : {30112, 30019, 30162, 30163})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(30119));
    view->OnCommand(30119);
    // Block 3 was selected first, yet block 2 opens first: the order is the diagram's and not that
    // of the clicks.
    const std::vector<std::pair<int, int>> opened = {{kViewGraphicBlock, 2}, {kViewTextBlock, 3}};
    EXPECT_EQ(workspace.opened, opened);

    // One arrow opens its source object.
    view->DeselectAll();
    // The arrow is selected by setting its flag, which avoids computing a point on its line. The
    // cast is needed because ReferenceFrom returns a const pointer.
    const_cast<BlockReference*>(ReferenceFrom(localKey))->selected = true;
    EXPECT_TRUE(Enabled(30119));

    // The palette lookups return null in this fixture, so the check mark has to follow the
    // setting, and the command has to change it.
    bars.settings.m_showDiagramPalette = 1;
    EXPECT_TRUE(Checked(30120));
    view->OnCommand(30120);
    EXPECT_FALSE(Checked(30120));
}

TEST_F(BlockManagerView, EachJumpToolIsEnabledOnTheModelsThatHaveItsJump)
{
    struct ModelCase
    {
        const char* name;
        std::function<bool(const Terminal&)> model;
        bool blockJump, keyJump, touchKeyJump;
    };
    // The first predicate excludes text jumps, which is why 30114 is expected to be disabled. The
    // second asks only for missing function keys; its other expected flags rest on the first such
    // model in the table.
    const ModelCase cases[] = {
        {"touch keys, no text jumps",
         [](const Terminal& t) { return t.HasTouchKeys() && t.HasAdapterKind(AdapterKind::Key) && !t.HasAdapterKind(AdapterKind::TxJump); },
         false, true, true},
        {"no function keys", [](const Terminal& t) { return !t.HasAdapterKind(AdapterKind::Key); }, false, false, true},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(NewProject(ModelWhere(c.model)));
        // The view still shows the previous project's diagram, so it is rebuilt before the
        // commands are asked.
        Show();
        EXPECT_TRUE(Enabled(30113));
        EXPECT_EQ(Enabled(30114), c.blockJump);
        EXPECT_EQ(Enabled(30115), c.keyJump);
        EXPECT_EQ(Enabled(30117), c.keyJump);
        EXPECT_EQ(Enabled(30116), c.touchKeyJump);
    }
}

TEST_F(BlockManagerView, APrintCommandHandsTheListingThisViewsDiagram)
{
    PrintSelection& selection = GetMain()->GetPrintSelection();
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
        // Cleared for each command, so the pointer found afterwards was set by that command and
        // not by the one before.
        selection.blockDiagramView = nullptr;
        // The view stores its diagram but reports the command as not handled, so that the command
        // goes on to the document.
        EXPECT_FALSE(view->OnCommand(id)) << id;  // the document prints
        EXPECT_EQ(selection.blockDiagramView, view->GetDiagram()) << id;
    }
    // A rebuilt diagram takes its place; a closed view leaves none behind.
    view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_EQ(selection.blockDiagramView, view->GetDiagram());
    frame.reset();
    EXPECT_EQ(selection.blockDiagramView, nullptr);
}

TEST_F(BlockManagerView, AJumpLineReleasedOnABoxMakesTheJumpOfItsTool)
{
    // Counts the graphic block's own jump objects for one target. It reads the model and not the
    // diagram, as the recording host does not pass the change hint on to the view.
    const auto jumpsTo = [this](std::uint32_t target) {
        int count = 0;
        for (const auto& child : graphic->Children())
            if (const auto* jump = dynamic_cast<const DGrJump*>(child.get()); jump && jump->m_blockNo.GetValue() == target)
                ++count;
        return count;
    };
    view->OnCommand(30114);
    const QPoint from = BoxCentre(Node(2));
    Drag(from, {from + QPoint(5, 0)}, BoxCentre(Node(0)));
    EXPECT_EQ(jumpsTo(0), 1);
    // Guards the calls to back() below, which need a non-empty list.
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.back().hint, kHintBlockChanged);
    EXPECT_EQ(host.hints.back().object, graphic);

    // A pointer's line back onto its own box makes nothing and counts as a click.
    view->OnCommand(30113);
    // The release is 4 units from the press, over the 3 that a pointer may move without dragging,
    // so this is a real jump line. It ends as a click because it lands on the box it came from.
    Drag(from, {from + QPoint(40, 0)}, from + QPoint(4, 0));
    EXPECT_EQ(jumpsTo(2), 0);
    EXPECT_EQ(SelectedNodes(), std::vector<std::uint32_t>{2});
}

TEST_F(BlockManagerView, TheDeleteKeyDeletesTheSelectionAfterItsQuestionButNotWithCtrl)
{
    // Takes the place of the message box: it records the questions asked and gives the queued
    // answers.
    RecordingUserInteraction user;
    // The view must receive the deletion's hints, or its diagram would still show block 2.
    DeliveringHost delivering(*view);
    EXPECT_FALSE(Enabled(30118));
    Drag(BoxCentre(Node(2)), {}, BoxCentre(Node(2)));
    EXPECT_TRUE(Enabled(30118));
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    // The second argument is the Ctrl state. No question may be asked, and the block must still be
    // there.
    view->OnKeyDown(Qt::Key_Delete, true);
    EXPECT_TRUE(user.Messages().empty());
    ASSERT_NE(GetBlockContainer()->FindBlock(2), nullptr);

    // The deletion's own hints rebuild the diagram once the deletion is over.
    user.QueueAnswer(MessageResult::Yes);
    view->OnKeyDown(Qt::Key_Delete, false);
    EXPECT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(GetBlockContainer()->FindBlock(2), nullptr);
    // The hints may have replaced the diagram, so the pointer is checked again before Diagram()
    // dereferences it.
    ASSERT_NE(view->GetDiagram(), nullptr);
    EXPECT_EQ(Diagram().FindNode(2), nullptr);
    EXPECT_NE(std::find(delivering.hints.begin(), delivering.hints.end(), 22), delivering.hints.end());
}

TEST_F(BlockManagerView, ADragOutsideTheViewScrollsTowardsTheMouse)
{
    // A small frame and a high zoom make the diagram wider than the view; without a scroll range
    // there would be nothing to observe.
    frame->resize(160, 120);
    view->ScrollView().SetZoom(200, false);
    view->UpdateScrollSizes();
    ASSERT_GT(view->ScrollView().horizontalScrollBar()->maximum(), 0);
    ASSERT_EQ(view->ScrollView().GetScrollPosition(), QPoint(0, 0));
    view->OnLButtonDown({2, 2});
    // The first move stays inside the view and starts the rubber band. The second leaves on the
    // right at x = 400 while y stays at 2, so the horizontal position grows and the vertical one
    // stays at 0.
    view->OnMouseMove({20, 2});
    ASSERT_EQ(view->GetDragState(), CViewBlockDiagram::DragState::RubberBand);
    view->OnMouseMove({400, 2});
    EXPECT_GT(view->ScrollView().GetScrollPosition().x(), 0);
    EXPECT_EQ(view->ScrollView().GetScrollPosition().y(), 0);  // only the axis the mouse left
    view->OnLButtonUp({400, 2}, false);
}

TEST_F(BlockManagerView, FramesOfOneTitleShareTheirStoredPlacement)
{
    frame->setWindowTitle(QStringLiteral("plant:Block Manager"));
    frame->setGeometry(30, 40, 500, 300);
    // Called directly, so the placement is stored while the frame is still alive and its geometry
    // can be read for the comparison.
    view->OnDestroyView();
    const QRect placed = frame->geometry();

    SetNextViewKind(kViewBlockDiagram);
    CChildFrame other;
    other.setWindowTitle(QStringLiteral("plant:Block Manager"));
    auto* second = new CViewBlockDiagram;
    other.setWidget(second);
    // Deliberately differs from the stored placement, so a match afterwards shows that
    // OnInitialUpdate restored it.
    other.setGeometry(0, 0, 100, 100);
    // The frame takes its title from the document; a frame without one keeps the title it has.
    second->OnInitialUpdate();
    EXPECT_EQ(other.geometry(), placed);
}

TEST_F(BlockManagerView, AddBlockMakesTheBlockOfTheNewBlockDialog)
{
    DeliveringHost delivering(*view);
    // The command below does not return until its dialog closes. The timer is set first and fires
    // in the dialog's event loop, where it fills in the number and accepts.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDiaBlockHeaderCreate*>(window); dialog && dialog->isVisible()) {
                Control<QLineEdit>(*dialog, CDiaBlockHeaderCreate::IDC_NUMBER)->setText(QStringLiteral("40"));
                dialog->accept();
            }
    });
    EXPECT_TRUE(Enabled(30108));
    // By the time this returns the block exists, and the delivered hints have brought its node
    // into the diagram.
    view->OnCommand(30108);
    const DBlock* made = GetBlockContainer()->FindBlock(40);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(Diagram().FindNode(40), nullptr);
    // The diagram's settings decide whether the new block opens in its editor.
    using Opened = std::vector<std::pair<int, int>>;
    // Whether block 40 is a text or a graphic block is left to the dialog's preset, so the
    // expected editor is taken from the block that was made.
    const Opened expected = Diagram().Options().openNewBlock ? Opened{{made->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, 40}}
                                                                  : Opened{};
    EXPECT_EQ(workspace.opened, expected);
}

TEST_F(BlockManagerView, TheContextMenusCarryTheirPopupsItems)
{
    // A 0 stands for a separator. The first menu has nothing that needs a selection, the second
    // adds the commands for a single block, and the third keeps just delete and open in front of
    // the common part.
    const std::vector<std::vector<int>> expected = {
        {30108, 0, 30153, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE},
        {30118, 30119, 30112, 30162, 30163, 0, 30153, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE},
        {30118, 30119, 0, 30153, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE},
    };
    for (int popup = 0; popup < 3; ++popup) {
        const std::unique_ptr<QMenu> menu = view->MakeContextMenu(popup);
        std::vector<int> ids;
        // The command id is carried in the action's data; separators have none and are mapped to
        // 0.
        for (QAction* action : menu->actions())
            ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
        EXPECT_EQ(ids, expected[popup]) << popup;
    }

    // A right click on a box selects it alone and offers the block's menu.
    Drag(BoxCentre(Node(2)), {}, BoxCentre(Node(2)));
    // The menu holds up OnRButtonDown until it closes, so a timer set beforehand closes it from
    // the menu's event loop.
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    view->OnRButtonDown(BoxCentre(Node(3)), {100, 100});
    EXPECT_EQ(SelectedNodes(), std::vector<std::uint32_t>{3});
}

TEST_F(BlockManagerView, EveryHintBringsTheDiagramInStep)
{
    DBlockContainer& blocks = *GetBlockContainer();
    // Changing the container does not reach the view by itself here, so each change is followed by
    // its hint, passed by hand.
    DBlock* added = blocks.CreateBlock(9, false);
    ASSERT_NE(added, nullptr);
    view->OnUpdate(nullptr, kHintBlockCreated, added);
    ASSERT_NE(Diagram().FindNode(9), nullptr);

    added->GetNameField().ReformatText("Nine");
    view->OnUpdate(nullptr, kHintBlockChanged, added);
    EXPECT_EQ(Diagram().FindNode(9)->name, "Nine");
    // A second new name, so the check cannot pass on what the previous hint already brought in.
    added->GetNameField().ReformatText("Neuf");
    view->OnUpdate(nullptr, kHintBlockSizeChanged, added);
    EXPECT_EQ(Diagram().FindNode(9)->name, "Neuf");

    // A block editor's change: the block of the sender.
    AddKeyJump(*added, 3, 2);
    // Hint 22 carries no object; the view finds the block through the sender's view number. This
    // minimal editor reports 9, so the key just added to block 9 shows up as one reference.
    struct NumberedEditor final : CView
    {
        NumberedEditor() : CView(kViewTextBlock) {}
        std::optional<int> GetViewNumber() const override { return 9; }
    } numbered;
    view->OnUpdate(&numbered, 22, nullptr);
    EXPECT_EQ(Diagram().FindNode(9)->references.size(), 1u);

    // The hint comes before the removal: the block is still in the container, yet its node must
    // already be gone.
    view->OnUpdate(nullptr, kHintBlockRemoving, added);
    EXPECT_EQ(Diagram().FindNode(9), nullptr);

    // Function keys: of a block, of the project.
    AddKeyJump(*graphic, 6, 0);
    // Without a key the hint cannot name a block, so block 2 keeps its one reference, from key 5.
    // With key 6 passed, the count rises to two.
    view->OnUpdate(nullptr, kHintFunctionKeyAdded, nullptr);
    EXPECT_EQ(Node(2).references.size(), 1u);
    DKey* key = dynamic_cast<DKeyContainer*>(graphic->GetKeyContainer())->FindKey(6);
    view->OnUpdate(nullptr, kHintFunctionKeyAdded, key);
    EXPECT_EQ(Node(2).references.size(), 2u);
    DKey& global = AddJumpKey(*Project().Get<DKeyContainer>(DProject::kKeys), 7, 2);
    // Compared with the count before the change, because the Global node already has the jump made
    // in SetUp.
    const std::size_t globalJumps = Diagram().Global()->references.size();
    view->OnUpdate(nullptr, kHintFunctionKeyChanged, &global);
    EXPECT_EQ(Diagram().Global()->references.size(), globalJumps + 1);

    // Everything changed: another view's news rebuilds, this view's own only refreshes.
    const BlockDiagram* before = view->GetDiagram();
    // With the view itself as sender the diagram object must stay the same. For the rebuild that
    // follows, just a non-null pointer is checked, as a new diagram may be allocated at the old
    // address.
    view->OnUpdate(view, kHintProjectChanged, nullptr);
    EXPECT_EQ(view->GetDiagram(), before);
    view->OnUpdate(nullptr, kHintProjectChanged, nullptr);
    EXPECT_NE(view->GetDiagram(), nullptr);
    before = view->GetDiagram();
    view->OnUpdate(nullptr, 22, nullptr);
    EXPECT_NE(view->GetDiagram(), nullptr);

    bars.settings.m_showToolTips = 0;
    view->OnUpdate(nullptr, kHintToolTipOptionChanged, nullptr);
    EXPECT_FALSE(view->Tip().IsActive());
}

TEST_F(BlockManagerView, TipsNameTheBoxTheExpandBoxOrTheArrow)
{
    // The flag adds the hint about the expand box, worded for an expanded node. A block without a
    // name keeps the separator, so its text ends in a dash and a space.
    EXPECT_EQ(view->GetNodeTipText(Node(3), true), "Text block 3 - Main. Click to contract sub blocks");
    EXPECT_EQ(view->GetNodeTipText(Node(2), false), "Graphic block 2 - ");
    EXPECT_EQ(view->GetNodeTipText(*Diagram().Global(), false), "Root object for globally referenced blocks");
    ASSERT_NE(ReferenceFrom(globalKey), nullptr);
    EXPECT_EQ(view->GetReferenceTipText(*ReferenceFrom(globalKey)), "Global F5 block jump to text block 3 (Main)");
    ASSERT_NE(ReferenceFrom(localKey), nullptr);
    EXPECT_EQ(view->GetReferenceTipText(*ReferenceFrom(localKey)),
              "Local F5 block jump from graphic block 2 to text block 3 (Main)");

    // The other kinds, on arrows from graphic block 2 to text block 3; an event names no source block.
    DGrJump jump;
    struct KindCase
    {
        int kind;
        std::string expected;
    };
    const KindCase kinds[] = {
        {1, "Block jump from graphic block 2 to text block 3 (Main)"},
        {3, "Local F5 display I/O from graphic block 2 to text block 3 (Main)"},
        {4, "Touch key block jump from graphic block 2 to text block 3 (Main)"},
        {5, "Touch key display I/O from graphic block 2 to text block 3 (Main)"},
        {6, jump.GetTypeDisplayName() + " Event, to text block 3 (Main)"},
        {9, "Unknown reference from graphic block 2 to text block 3 (Main)"},
    };
    for (const KindCase& c : kinds) {
        // The cast gives both branches of the conditional one pointer type, since DKey and DGrJump
        // pointers do not convert to each other.
        BlockReference reference(Diagram(), 2, 3, c.kind, c.kind == 3 ? static_cast<DBase*>(localKey) : &jump);
        reference.ResolveNodes();
        EXPECT_EQ(view->GetReferenceTipText(reference), c.expected) << c.kind;
    }

    // Through a point: the expand box before its box.
    DiagramRect box;
    ASSERT_TRUE(Node(3).GetExpandBoxRect(box));
    std::string tip;
    const void* item = nullptr;
    ASSERT_TRUE(view->GetTipText(Centre(box), tip, item));
    // The item is the node even when the point is on its expand box, so the two cases differ in
    // their text and not in the item.
    EXPECT_EQ(item, static_cast<const void*>(&Node(3)));
    EXPECT_EQ(tip, "Text block 3 - Main. Click to contract sub blocks");
    EXPECT_FALSE(view->GetTipText({2, 2}, tip, item));

    // The tip shows at most 79 characters, and nothing for a point outside the view.
    text->GetNameField().ReformatText("Main menu of the whole plant with its pumps");
    view->OnUpdate(nullptr, kHintBlockChanged, text);
    const std::string full = view->GetNodeTipText(Node(3), true);
    // The fixed parts take 15 and 30 characters, so at least 35 of the name's 43 must survive in
    // the name field for the text to pass 79. With the whole name it has 88, and the tip loses the
    // last 9.
    ASSERT_GT(full.size(), 79u);
    // Read again because the longer name may have changed the layout.
    ASSERT_TRUE(Node(3).GetExpandBoxRect(box));
    EXPECT_EQ(view->TipRequestText(Centre(box)).toStdString(), full.substr(0, 79));
    EXPECT_TRUE(view->TipRequestText({-5, 10}).isEmpty());
}

// The tip over a box shows its text on pale yellow, the COLORREF 0xD0FFFF.
TEST_F(BlockManagerView, ATipShowsItsTextOnPaleYellow)
{
    QApplication::setActiveWindow(frame.get());
    // Tips depend on an active window, which some platforms do not grant to a test; the test is
    // then skipped and not failed.
    if (QApplication::activeWindow() != frame.get())
        GTEST_SKIP() << "this platform activates no window";
    QWidget* viewport = view->ScrollView().viewport();
    const QPoint box = BoxCentre(Node(3));
    QCursor::setPos(viewport->mapToGlobal(box));
    for (int move = 0; move < 2; ++move) {
        // Sent to the viewport, the widget that receives mouse events in a Qt scroll area, so the
        // whole path from event to tip is used and not just the view's handler.
        QMouseEvent event(QEvent::MouseMove, box, viewport->mapToGlobal(box), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(viewport, &event);
    }
    // The tip appears after a delay, so the check is repeated while events are processed.
    QTRY_VERIFY(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), view->GetNodeTipText(Node(3), false));
    QWidget* label = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            label = widget;
    ASSERT_NE(label, nullptr);
    // A COLORREF holds blue in its high byte and red in its low one, so 0xD0FFFF is red FF, green
    // FF, blue D0, which QColor takes in the order red, green, blue.
    EXPECT_EQ(label->palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0xD0));
    QToolTip::hideText();
}

TEST_F(BlockManagerView, ATipShowsOnlyWhileItsFrameIsTheActiveChildAndTipsAreOn)
{
    QApplication::setActiveWindow(frame.get());
    if (QApplication::activeWindow() != frame.get())
        GTEST_SKIP() << "this platform activates no window";
    const QPoint box = BoxCentre(Node(3));
    view->OnMouseMove(box);
    EXPECT_TRUE(view->Tip().IsActive());
    // Leaving the box first matters for the next check too: the tip is off before the workspace
    // loses its active child, so an active tip there would have to be a new one.
    view->OnMouseMove({2, 2});
    EXPECT_FALSE(view->Tip().IsActive());

    workspace.active = nullptr;
    view->OnMouseMove(box);
    EXPECT_FALSE(view->Tip().IsActive());
    workspace.active = frame.get();

    bars.settings.m_showToolTips = 0;
    // Here the option is changed without its hint: the move itself must read the setting.
    view->OnMouseMove(box);
    EXPECT_FALSE(view->Tip().IsActive());

    // The option's hint hides a shown tip at once; switched on, the next move over an item shows it.
    bars.settings.m_showToolTips = 1;
    view->OnUpdate(nullptr, kHintToolTipOptionChanged, nullptr);
    view->OnMouseMove(box);
    ASSERT_TRUE(view->Tip().IsActive());
    bars.settings.m_showToolTips = 0;
    view->OnUpdate(nullptr, kHintToolTipOptionChanged, nullptr);
    EXPECT_FALSE(view->Tip().IsActive());
    bars.settings.m_showToolTips = 1;
    view->OnUpdate(nullptr, kHintToolTipOptionChanged, nullptr);
    // One unit further on, so the view sees a new position within the same box.
    view->OnMouseMove(box + QPoint(1, 0));
    EXPECT_TRUE(view->Tip().IsActive());
}

} // namespace
