/*
 * Tests the graphic block editor inside a running application: how it opens and closes, zooms,
 * paints, enables its commands, follows the pointer and uses the clipboard. The base fixture
 * writes the model and the picture switch to the profile, starts the application and makes a new
 * project; the derived one only swaps the two settings to get a terminal with a picture of its
 * front. Tests then open an editor by block number, act through frame commands, Qt input or the
 * editor's own methods, and check the block, the engine, the profile or grabbed pixels. Hints and
 * idle checks are triggered by hand wherever the editor has to notice a change made directly in a
 * container.
 */
#include "tests/app/AppTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "core/ObjectTypeIds.h"
#include "core/ObjectTypeTable.h"
#include "dialogs/items/SymbolDialogs.h"
#include "editors/graphic/GridSettings.h"
#include "model/DBlockContainer.h"
#include "model/DGrObject.h"
#include "model/DGrTextKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "uikit/CChildFrame.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "views/graphic/CViewGraph.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QStringList>

#include <memory>

namespace {

// Command numbers for RouteCommand() and Command(). Some further commands appear in the tests as
// plain numbers.
constexpr int kZoomIn = 30061;
constexpr int kZoomOut = 30062;
constexpr int kGrid = 30074;
constexpr int kPointer = 30027;
constexpr int kRectangle = 30032;
constexpr int kRaisedRectangle = 30082;
constexpr int kTrend = 30042;
constexpr int kAlignLeft = 30088;
constexpr int kSpaceEvenly = 30098;
constexpr int kSelectAll = 30151;
constexpr int kMoveToFront = 30100;
constexpr int kShowTerminal = 30125;

// A graphic block editor of a colour J700-family project, opened as the program opens it.
class GraphicEditorView : public AppTest
{
protected:
    // The profile has to be filled before the application starts and makes the project from it.
    // Model() and ShowsTerminal() are called here and not in a constructor, so the overrides of a
    // derived fixture take effect.
    void SetUp() override
    {
        AppTest::SetUp();
        Profile::WriteString("General", "Terminal", Model());
        // The plain margins unless a test shows the terminal's front.
        Profile::WriteInt("General", "ShowTerminalAround", ShowsTerminal() ? 1 : 0);
        StartApp();
        m_app->OnFileNew();
        ASSERT_NE(GetActiveDocument(), nullptr);
    }
    // The grid settings are reached through a free function and do not belong to the fixture, so
    // they are reset here to keep one test's spacings out of the next.
    void TearDown() override
    {
        ResetGridSettings();
        AppTest::TearDown();
    }

    virtual const char* Model() const { return "TARVIK70_410"; }
    virtual bool ShowsTerminal() const { return false; }
    DProject& Project() const { return *GetActiveDocument()->GetProject(); }
    DBlockContainer& Blocks() const { return *Project().Get<DBlockContainer>(DProject::kBlockList); }

    // Null when no view of that number is open, since the cast of a null pointer is null as well.
    static CViewGraph* Editor(int number)
    {
        return dynamic_cast<CViewGraph*>(FindViewOfKind(kViewGraphicBlock, number));
    }
    // Opens the editor or activates the one already open, then lets the pending events run before
    // looking it up. Callers check the result for null.
    CViewGraph* Open(int number)
    {
        EXPECT_TRUE(OpenOrActivateView(kViewGraphicBlock, number));
        QCoreApplication::processEvents();
        return Editor(number);
    }
    static int EditorCount()
    {
        int count = 0;
        for (CView* view : GetActiveDocument()->GetViews())
            count += view->GetViewKind() == kViewGraphicBlock ? 1 : 0;
        return count;
    }
    // The command's state as the menus show it now.
    QAction& Command(int id)
    {
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        return *action;
    }
    // Adds a rectangle 20 wide and 10 high in front of the other objects. The block takes over
    // ownership, and the returned pointer, taken before the move, stays usable while the block
    // keeps the object. Null means that the object could not be made or added.
    DGrObject* AddRectangle(DGraphicBlock& block, int x, int y)
    {
        std::unique_ptr<DBase> made = CreateObjectOfType(kTypeGrRectangle);
        auto* object = dynamic_cast<DGrObject*>(made.get());
        if (!object)
            return nullptr;
        object->SetCorners({x, y}, {x + 20, y + 10});
        return block.AddHead(std::move(made)) ? object : nullptr;
    }
};

TEST_F(GraphicEditorView, OpensOnceByNumberAndNamesItsBlockInTheTitle)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetGraphicBlock(), nullptr);
    EXPECT_EQ(Blocks().FindBlock(5), editor->GetBlock()) << "the missing block is made as a graphic block";
    EXPECT_TRUE(editor->GetBlock()->IsGraphicBlock());
    // The name is set without a hint, so the title has to be composed from the block when it is
    // asked for.
    editor->GetBlock()->GetNameField().SetText("Pumps");
    EXPECT_EQ(editor->GetTitleText(), "Graphic 5 - Pumps");

    CViewGraph* other = Open(6);
    ASSERT_NE(other, nullptr);
    // Opening the second editor takes the activation away from the first, without which the next
    // check would prove nothing.
    EXPECT_EQ(GetActiveView(), other);
    EXPECT_EQ(Open(5), editor) << "the open editor is activated, not opened again";
    EXPECT_EQ(GetActiveView(), editor);
    EXPECT_EQ(EditorCount(), 2);
}

TEST_F(GraphicEditorView, RemovingABlockClosesOnlyItsEditor)
{
    ASSERT_NE(Open(5), nullptr);
    ASSERT_NE(Open(6), nullptr);
    DBlock* block = Blocks().FindBlock(5);
    // The hint goes out while the block still exists, because it carries a pointer to it. The
    // container drops the block only afterwards.
    UpdateActiveDocumentViews(nullptr, kHintBlockRemoving, block);
    Blocks().RemoveBlock(5);
    // The editor may close later than the hint itself, so two rounds of events run before the
    // check.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Editor(5), nullptr);
    EXPECT_NE(Editor(6), nullptr);
}

TEST_F(GraphicEditorView, AReplacedBlockIsTakenOverWithoutSelectionOrUndo)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    auto* old = editor->GetGraphicBlock();
    ASSERT_NE(AddRectangle(*old, 10, 10), nullptr);
    // Gives the engine an undo step and a selection, so that their loss after the replacement can
    // be seen.
    editor->Engine().PushUndo();
    editor->Engine().SelectAll();
    ASSERT_EQ(editor->Engine().GetSelectionCount(), 1u);

    // From here on the old block has left the container, and neither it nor its rectangle is read
    // again. The new block has the same number, by which the editor finds it when the hint
    // arrives.
    Blocks().RemoveBlock(5);
    DBlock* replacement = Blocks().CreateBlock(5, true);
    ASSERT_NE(replacement, nullptr);
    UpdateActiveDocumentViews(nullptr, kHintProjectChanged);
    EXPECT_EQ(editor->GetBlock(), replacement);
    EXPECT_EQ(editor->Engine().GetSelectionCount(), 0u);
    EXPECT_FALSE(editor->Engine().CanUndo());
    EXPECT_EQ(Editor(5), editor) << "the editor stays open";

    // A text block of the same number closes the editor at the next check.
    Blocks().RemoveBlock(5);
    ASSERT_NE(Blocks().CreateBlock(5, false), nullptr);
    // No hint is sent this time, so it is the idle check that has to find that block 5 is no
    // longer graphic.
    m_app->OnIdle();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Editor(5), nullptr);
}

TEST_F(GraphicEditorView, ZoomStopsAtOneAndSixteen)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    editor->SetZoom(CViewGraph::kMaxZoom);
    EXPECT_FALSE(Command(kZoomIn).isEnabled());
    EXPECT_TRUE(Command(kZoomOut).isEnabled());
    // The command is routed although it is disabled, which tests the limit itself and not just the
    // state of the menu. The same is done at the lower end.
    Frame().RouteCommand(kZoomIn);
    EXPECT_EQ(editor->GetZoom(), 16);
    editor->SetZoom(CViewGraph::kMinZoom);
    EXPECT_FALSE(Command(kZoomOut).isEnabled());
    Frame().RouteCommand(kZoomOut);
    EXPECT_EQ(editor->GetZoom(), 1);
    Frame().RouteCommand(kZoomIn);
    EXPECT_EQ(editor->GetZoom(), 2);
    EXPECT_EQ(editor->GetMargins().left, CViewGraph::kPlainMargin) << "plain margins at every zoom";
}

TEST_F(GraphicEditorView, ClosingWritesThePlacementUnderTheCaption)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    CChildFrame* frame = GetParentFrame(*editor);
    ASSERT_NE(frame, nullptr);
    // The caption is the profile key of the placement, and it has to be read before the frame is
    // closed.
    const std::string caption = frame->windowTitle().toStdString();
    frame->close();
    QCoreApplication::processEvents();
    const QStringList values = QString::fromStdString(Profile::GetString("Position", caption)).split(QLatin1Char(','));
    // The placement is one string of nine whole numbers separated by commas; toInt() reports
    // through its argument whether each part is one.
    ASSERT_EQ(values.size(), 9) << caption;
    for (const QString& value : values) {
        bool number = false;
        value.toInt(&number);
        EXPECT_TRUE(number) << value.toStdString();
    }
}

TEST_F(GraphicEditorView, SizeChangesAreAnnouncedOnceFromTheIdleCheck)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    // A bare view that counts one kind of hint and ignores the rest. It lives on the stack, so it
    // must be taken out of the document before the test ends.
    struct Listener : CView
    {
        Listener() : CView(kViewNone) {}
        void OnUpdate(CView*, int hint, DBase*) override { sizeHints += hint == kHintBlockSizeChanged ? 1 : 0; }
        int sizeHints = 0;
    } listener;
    GetActiveDocument()->AddView(&listener);
    // The first idle run uses up any announcement still pending from the opening, and the counter
    // then starts from zero.
    m_app->OnIdle();
    listener.sizeHints = 0;
    AddRectangle(*editor->GetGraphicBlock(), 5, 5);
    editor->GetGraphicBlock()->RecalcSize();
    m_app->OnIdle();
    // The second run finds the size already announced and must stay silent, so the count is 1 and
    // not 2.
    m_app->OnIdle();
    EXPECT_EQ(listener.sizeHints, 1);
    GetActiveDocument()->RemoveView(&listener);
}

// One line of the rule table: the block to open, the command to look at, how many rectangles to
// select beforehand and whether the command must then be enabled.
struct RuleCase
{
    int blockNumber;  // 5 an ordinary block, 992 the reserved one
    int command;
    int selected;
    bool enabled;
};

class GraphicEditorRules : public GraphicEditorView, public testing::WithParamInterface<RuleCase>
{
};

TEST_P(GraphicEditorRules, CommandsFollowTheBlockAndTheSelection)
{
    const RuleCase& rule = GetParam();
    CViewGraph* editor = Open(rule.blockNumber);
    ASSERT_NE(editor, nullptr);
    DGraphicBlock* block = editor->GetGraphicBlock();
    ASSERT_NE(block, nullptr);
    // Each rectangle is selected as it is added, and the selection grows: for three they start at
    // (0, 0), (10, 10) and (20, 20).
    for (int i = 0; i < rule.selected; ++i)
        editor->Engine().Select(AddRectangle(*block, 10 * i, 10 * i));
    EXPECT_EQ(Command(rule.command).isEnabled(), rule.enabled);
}

// The cases sit on both sides of each limit: aligning is off with 1 object and on with 2, even
// spacing is off with 2 and on with 3. Block 992 refuses what would change it even with enough
// objects selected, yet keeps the pointer and select all.
INSTANTIATE_TEST_SUITE_P(
    Rules, GraphicEditorRules,
    testing::Values(RuleCase{5, kRectangle, 0, true}, RuleCase{5, kRaisedRectangle, 0, true},
                    RuleCase{5, kPointer, 0, true}, RuleCase{5, kAlignLeft, 1, false},
                    RuleCase{5, kAlignLeft, 2, true}, RuleCase{5, kSpaceEvenly, 2, false},
                    RuleCase{5, kSpaceEvenly, 3, true}, RuleCase{5, kMoveToFront, 0, true},
                    RuleCase{5, kSelectAll, 0, true}, RuleCase{5, kTrend, 0, true},
                    RuleCase{992, kRectangle, 0, false}, RuleCase{992, kAlignLeft, 2, false},
                    RuleCase{992, kMoveToFront, 0, false}, RuleCase{992, kPointer, 0, true},
                    RuleCase{992, kSelectAll, 0, true}));

TEST_F(GraphicEditorView, ToolCommandsTickTheirTool)
{
    ASSERT_NE(Open(5), nullptr);
    // Both commands stand for a rectangle tool and differ in the frame, so the tick has to look at
    // the frame as well as the tool.
    Frame().RouteCommand(kRaisedRectangle);
    EXPECT_TRUE(Command(kRaisedRectangle).isChecked());
    EXPECT_FALSE(Command(kRectangle).isChecked()) << "the flat rectangle needs frame 0";
    Frame().RouteCommand(kRectangle);
    EXPECT_TRUE(Command(kRectangle).isChecked());
    EXPECT_FALSE(Command(kPointer).isChecked());
}

TEST_F(GraphicEditorView, GridSwitchKeepsSpacingsAndWritesTheSwitch)
{
    ASSERT_NE(Open(5), nullptr);
    GridSettings& grid = GetGridSettings();
    // The arguments are, as the getters below return them, active, 8 across, 6 down and invisible.
    // Switching must touch only the first of them.
    ASSERT_TRUE(grid.SetSpacing(true, 8, 6, true));
    Frame().RouteCommand(kGrid);
    EXPECT_FALSE(grid.IsActive());
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(Profile::GetInt("GridSettings", "SnapToGrid", -1), 0);
    EXPECT_FALSE(Command(kGrid).isChecked());
    Frame().RouteCommand(kGrid);
    EXPECT_TRUE(grid.IsActive());
    EXPECT_EQ(Profile::GetInt("GridSettings", "SnapToGrid", -1), 1);
    EXPECT_EQ(grid.GetSpacingX(), 8u);
    EXPECT_EQ(grid.GetSpacingY(), 6u);
    EXPECT_TRUE(grid.IsInvisible());
}

TEST_F(GraphicEditorView, GridWithoutSpacingsStaysOffAndWritesNothing)
{
    ASSERT_NE(Open(5), nullptr);
    ResetGridSettings();
    // A spacing of 0 gives no usable grid, so the command must leave it off.
    Profile::WriteString("GridSettings", "GridSpacingX", "0");
    Profile::WriteString("GridSettings", "SnapToGrid", "0");
    Frame().RouteCommand(kGrid);
    EXPECT_FALSE(GetGridSettings().IsActive());
    // The switch writes 0 or 1, so a 7 that is still there afterwards shows that nothing was
    // written. A 0 would not tell the two cases apart.
    Profile::WriteString("GridSettings", "SnapToGrid", "7");
    Frame().RouteCommand(kGrid);
    EXPECT_EQ(Profile::GetInt("GridSettings", "SnapToGrid", -1), 7) << "an invalid grid is not stored as a switch";
}

TEST_F(GraphicEditorView, StyleBoxesShowAndSetTheSelectionsStyle)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    DGrObject* first = AddRectangle(block, 10, 10);
    DGrObject* second = AddRectangle(block, 40, 40);
    ASSERT_TRUE(first && second);
    // The two colours have to differ for the box to show none.
    first->SetFgColor(DFColor("Color", 1));
    second->SetFgColor(DFColor("Color", 4));
    editor->Engine().Select(first);
    editor->Engine().Select(second);
    editor->UpdateStyleBar();
    // The controls of the style bar are found by an object name made of "Control" and their
    // number; the same number goes to OnPaletteControl().
    auto* foreground = Frame().findChild<CColorSelectButton*>(QStringLiteral("Control20021"));
    ASSERT_NE(foreground, nullptr);
    EXPECT_EQ(foreground->GetColor().GetValue(), CColorSelectButton::kNoColor) << "differing colours show none";
    // Acts as if the user had used the box while it shows no colour. The first object must keep
    // its colour 1 and not take on the placeholder.
    Frame().OnPaletteControl(20021);
    DFColor colour;
    ASSERT_TRUE(first->GetFgColor(colour));
    EXPECT_EQ(colour.GetValue(), 1u) << "no colour changes nothing";

    editor->Engine().ClearSelection();
    editor->Engine().Select(first);
    first->SetLineWidth(DFLineWidth(3));
    editor->UpdateStyleBar();
    auto* widths = Frame().findChild<QComboBox*>(QStringLiteral("Control20013"));
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(widths->currentText().toStdString(), "3");
    // The entries count from zero, so index 9 is width 10. Setting the index only changes the box;
    // the call below applies it to the selection.
    widths->setCurrentIndex(9);
    Frame().OnPaletteControl(20013);
    DFLineWidth width;
    ASSERT_TRUE(first->GetLineWidth(width));
    EXPECT_EQ(width.GetValue(), 10u);
}

TEST_F(GraphicEditorView, PaintsTheBlockInsideAFrameWithKeyTicks)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    editor->SetZoom(2);
    // Makes the frame large enough for the sampled margins and ticks to be on the grabbed picture.
    GetParentFrame(*editor)->resize(900, 700);
    QCoreApplication::processEvents();
    const QImage picture = editor->GetCanvas()->grab().toImage();
    const int frameLeft = CViewGraph::kPlainMargin - 1;
    EXPECT_EQ(picture.pixel(frameLeft, 40), qRgb(0, 0, 0)) << "the frame line sits one pixel outside the screen";
    EXPECT_EQ(picture.pixel(3, 3), qRgb(192, 192, 192)) << "grey margins";
    const TDisplay* display = Project().GetTerminal()->GetDisplay();
    const QRgb background = display->GetPaletteColor(int(editor->GetGraphicBlock()->GetBgColorField().GetValue()));
    // The palette value has red in its lowest byte, while QRgb has blue there, so red and blue
    // change places: 0x0000FF has to be compared as qRgb(255, 0, 0). The mask leaves out the alpha
    // byte.
    EXPECT_EQ(picture.pixel(CViewGraph::kPlainMargin + 1, CViewGraph::kPlainMargin + 1) & 0xFFFFFF,
              qRgb(qBlue(background), qGreen(background), qRed(background)) & 0xFFFFFF)
        << "the block's background colour";
    ASSERT_EQ(display->GetPixelHeight(), 240);
    // The screen is 240 * 2 = 480 window pixels high, and the ticks divide it into quarters at
    // 120, 240 and 360. One more is added because the count starts at the frame line, one pixel
    // outside the screen. The grey pixel just below each shows that the tick is one pixel thick.
    for (int row : {121, 241, 361}) {
        EXPECT_EQ(picture.pixel(frameLeft - 5, frameLeft + row), qRgb(0, 0, 0)) << row;
        EXPECT_EQ(picture.pixel(frameLeft - 5, frameLeft + row + 1), qRgb(192, 192, 192)) << row;
    }
}

TEST_F(GraphicEditorView, ANarrowWindowOpensAtZoomOneAndStillZoomsIn)
{
    // The window has to be narrow before the editor opens, because the starting zoom is chosen
    // from the room there is.
    Frame().resize(500, 400);
    Frame().show();
    QCoreApplication::processEvents();
    // Makes sure that zoom 2 does not fit: 640 is twice the screen width of 320, with a margin on
    // either side.
    ASSERT_LT(Frame().MdiArea().viewport()->width(), 640 + 2 * CViewGraph::kPlainMargin);
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetZoom(), 1);
    const int needed = 320 + 2 * CViewGraph::kPlainMargin;
    EXPECT_GE(editor->GetCanvas()->width(), needed) << "the frame shows the whole screen";
    // The canvas may exceed the needed width by at most the width of one vertical scroll bar.
    EXPECT_LE(editor->GetCanvas()->width(), needed + editor->ScrollArea().verticalScrollBar()->sizeHint().width())
        << "and no more";
    EXPECT_TRUE(Command(kZoomIn).isEnabled());
    Frame().RouteCommand(kZoomIn);
    EXPECT_EQ(editor->GetZoom(), 2);
    const QRect frame = GetParentFrame(*editor)->geometry();
    EXPECT_LE(frame.width(), Frame().MdiArea().viewport()->width()) << "the frame stays clipped to the client area";
}

TEST_F(GraphicEditorView, BackgroundBlockSwitchIsRememberedByTheMainFrame)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    // The starting state is read and not assumed, so the test holds whichever way the switch
    // stands.
    const bool shown = editor->GetShowBackgroundBlock();
    EXPECT_EQ(shown, Frame().m_showBackgroundBlock != 0);
    Frame().RouteCommand(30147);
    EXPECT_NE(editor->GetShowBackgroundBlock(), shown);
    EXPECT_EQ(Frame().m_showBackgroundBlock != 0, !shown);
}

TEST_F(GraphicEditorView, BlockColourMarksTheBlockAndDocumentModified)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    // Clears the flag so that the check at the end sees only the effect of the colour change.
    GetActiveDocument()->SetModifiedFlag(false);
    auto* button = Frame().findChild<CColorSelectButton*>(QStringLiteral("Control20020"));
    ASSERT_NE(button, nullptr);
    // Setting the button's colour changes only the button; the call after it carries the colour to
    // the block.
    button->SetColor(DFColor("Color", 3));
    Frame().OnPaletteControl(20020);
    EXPECT_EQ(editor->GetGraphicBlock()->GetBgColorField().GetValue(), 3u);
    EXPECT_TRUE(GetActiveDocument()->IsModified());
}

TEST_F(GraphicEditorView, TipNamesTheDynamicObjectBeneathAPrimitive)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    // The text covers (10, 10) to (60, 30), which includes the probed point (20, 20). The
    // rectangle added after it lies further forward.
    std::unique_ptr<DBase> made = CreateObjectOfType(kTypeGrDigText);
    auto* text = dynamic_cast<DGrObject*>(made.get());
    ASSERT_NE(text, nullptr);
    text->SetCorners({10, 10}, {60, 30});
    ASSERT_TRUE(block.AddHead(std::move(made)));
    ASSERT_NE(AddRectangle(block, 5, 5), nullptr);
    const DrawingSession& session = editor->Session();
    const QPoint inside(session.TerminalToWindowX(20), session.TerminalToWindowY(20));
    QRect item;
    std::string tip;
    std::uintptr_t key = 0;
    ASSERT_TRUE(editor->GetToolTipText(inside, item, tip, key));
    // The key is the object's own address, which makes it different for each object.
    EXPECT_EQ(key, reinterpret_cast<std::uintptr_t>(text));
    // The object's description: its kind, then its I/O addresses.
    std::string kind;
    TypeDisplayName(kTypeGrDigText, kind);
    // The type name comes in the OEM character set and has to be converted before it can equal the
    // tip.
    kind = OemToAnsi(kind);
    EXPECT_EQ(tip, kind);
    static_cast<DGrDigText*>(text)->m_io.SetText("M3");
    ASSERT_TRUE(editor->GetToolTipText(inside, item, tip, key));
    EXPECT_EQ(tip, kind + " IO: M3");
    // (200, 200) lies outside both objects, so there is no tip at all.
    EXPECT_FALSE(editor->GetToolTipText(QPoint(session.TerminalToWindowX(200), session.TerminalToWindowY(200)), item,
                                        tip, key));
}

TEST_F(GraphicEditorView, StaticTextToolShowsTheTextPointerOnTheScreenOnly)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    Frame().RouteCommand(30035);
    const DrawingSession& session = editor->Session();
    EXPECT_EQ(editor->PointerShapeAt(QPoint(session.TerminalToWindowX(30), session.TerminalToWindowY(30))),
              Qt::IBeamCursor);
    // (2, 2) is in the grey margin, where the tool's pointer must not appear.
    EXPECT_EQ(editor->PointerShapeAt(QPoint(2, 2)), Qt::ArrowCursor);
    Frame().RouteCommand(kPointer);
    EXPECT_EQ(editor->PointerShapeAt(QPoint(session.TerminalToWindowX(30), session.TerminalToWindowY(30))),
              Qt::CrossCursor);
}

// Gives the window pixel at which a terminal pixel starts, at the editor's current zoom and
// margins. Results are valid only until either changes, so the tests call it after setting the
// zoom.
QPoint WindowOf(CViewGraph& editor, int x, int y)
{
    return {editor.Session().TerminalToWindowX(x), editor.Session().TerminalToWindowY(y)};
}

TEST_F(GraphicEditorView, KeysMoveThePointerTenPixelsOrOneWithShift)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    QWidget* keys = &editor->ScrollArea();
    const int zoom = editor->GetZoom();
    editor->MovePointerTo(WindowOf(*editor, 100, 100));
    // The pointer is in window pixels, so each step is multiplied by the zoom. In units of one
    // terminal pixel the offsets run (-10, 0), then (-10, 1) with Shift, then (0, 1) with Ctrl and
    // Shift.
    const QPoint start = editor->GetPointer();
    QTest::keyClick(keys, Qt::Key_Left);
    EXPECT_EQ(editor->GetPointer(), start - QPoint(10 * zoom, 0));
    QTest::keyClick(keys, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor->GetPointer(), start + QPoint(-10 * zoom, zoom));
    QTest::keyClick(keys, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->GetPointer(), start + QPoint(0, zoom)) << "Ctrl moves ten pixels even with Shift";

    // Home keeps the pointer on the screen even when it was below it.
    const int height = int(editor->Session().GetScreenHeight());
    // The pointer starts 20 terminal pixels below the screen. Home moves it to column 0 and also
    // lifts it to the last row, height - 1.
    editor->MovePointerTo(WindowOf(*editor, 50, height + 20));
    QTest::keyClick(keys, Qt::Key_Home);
    EXPECT_EQ(editor->GetPointer(), WindowOf(*editor, 0, height - 1));
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(editor->GetPointer(), WindowOf(*editor, int(editor->Session().GetScreenWidth()) - 1, height - 1));
}

TEST_F(GraphicEditorView, SpaceClicksAtThePointer)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    DGrObject* rectangle = AddRectangle(*editor->GetGraphicBlock(), 20, 20);
    ASSERT_NE(rectangle, nullptr);
    // (30, 25) is inside the rectangle, which reaches from (20, 20) to (40, 30).
    editor->MovePointerTo(WindowOf(*editor, 30, 25));
    QWidget* keys = &editor->ScrollArea();
    // Press and release are sent apart, so that the engine's button state can be checked in
    // between.
    QTest::keyPress(keys, Qt::Key_Space);
    EXPECT_TRUE(editor->Engine().IsButtonDown());
    QTest::keyRelease(keys, Qt::Key_Space);
    EXPECT_FALSE(editor->Engine().IsButtonDown());
    ASSERT_EQ(editor->Engine().GetSelectionCount(), 1u);
    EXPECT_EQ(editor->Engine().GetFirstSelected(), rectangle);
}

TEST_F(GraphicEditorView, StatusShowsWhereTheDraggedSelectionGoes)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Session().GetScreenWidth(), 320u);
    std::unique_ptr<DBase> made = CreateObjectOfType(kTypeGrRectangle);
    auto* wide = dynamic_cast<DGrObject*>(made.get());
    ASSERT_NE(wide, nullptr);
    // The left edge is at 0 and the press comes at 10. Dragging to 310 would put the object at 300
    // to 349, past the last column 319. It is held back to 319 - 49 = 270 on the left, which is
    // the number the status shows.
    wide->SetCorners({0, 10}, {49, 30});
    ASSERT_TRUE(editor->GetGraphicBlock()->AddHead(std::move(made)));
    editor->Engine().Select(wide);
    QWidget* canvas = editor->GetCanvas();
    const QPoint press = WindowOf(*editor, 10, 20);
    QTest::mousePress(canvas, Qt::LeftButton, {}, press);
    const QPoint far = WindowOf(*editor, 310, 20);
    // The event is built by hand so that it carries the held left button, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, far, canvas->mapToGlobal(far), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &move);
    EXPECT_EQ(editor->GetPointerXText(), "270");
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, far);
    EXPECT_EQ(wide->GetRect().Right(), 319) << "the move stops at the display's edge";
}

TEST_F(GraphicEditorView, UngroupNeedsOneSelectedGroupAndPolyLineTicksItsMode)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    editor->Engine().Select(AddRectangle(block, 10, 10));
    editor->Engine().Select(AddRectangle(block, 50, 50));
    Frame().RouteCommand(30104);
    // Grouping replaces the two selected objects by the group itself, so exactly one is selected
    // and ungrouping becomes possible.
    ASSERT_EQ(editor->Engine().GetSelectionCount(), 1u);
    ASSERT_TRUE(editor->Engine().GetFirstSelected()->IsGroup());
    EXPECT_TRUE(Command(30105).isEnabled());
    editor->Engine().Select(AddRectangle(block, 100, 100));
    EXPECT_FALSE(Command(30105).isEnabled()) << "a group and another object";

    // The polyline and the plain line exclude each other, so both ticks are checked after each
    // choice.
    Frame().RouteCommand(30124);
    EXPECT_TRUE(Command(30124).isChecked());
    EXPECT_FALSE(Command(30030).isChecked());
    Frame().RouteCommand(30030);
    EXPECT_FALSE(Command(30124).isChecked());
    EXPECT_TRUE(Command(30030).isChecked());
}

TEST_F(GraphicEditorView, CopyNeedsASelectionAndCutAnOrdinaryBlock)
{
    CViewGraph* editor = Open(992);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(Command(ID_EDIT_COPY).isEnabled());
    editor->Engine().Select(AddRectangle(*editor->GetGraphicBlock(), 10, 10));
    EXPECT_TRUE(Command(ID_EDIT_COPY).isEnabled()) << "copy works in a reserved block";
    EXPECT_FALSE(Command(ID_EDIT_CUT).isEnabled());
    // Copying only reads the block and is allowed here; cutting would change it. Having filled the
    // clipboard also gives the paste check its point: the command is off because of the block and
    // not for want of objects.
    Frame().RouteCommand(ID_EDIT_COPY);
    EXPECT_TRUE(ClipboardHasObject(kTypeGraphicBlock));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage()) << "a picture beside the objects";
    EXPECT_FALSE(Command(ID_EDIT_PASTE).isEnabled()) << "nothing is pasted into a reserved block";
}

// Converts a palette value with red in the lowest byte, then green, then blue, to Qt's order.
// 0xFF8000 thus becomes red 0, green 128, blue 255.
QRgb ShownColour(const TDisplay& display, int index)
{
    const std::uint32_t colour = display.GetPaletteColor(index);
    return qRgb(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

TEST_F(GraphicEditorView, DraggedObjectsShowAtThePointerAndKeepTheirPlace)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    editor->SetZoom(2);
    GetParentFrame(*editor)->resize(900, 700);
    QCoreApplication::processEvents();
    DGrObject* box = AddRectangle(*editor->GetGraphicBlock(), 20, 20);
    ASSERT_NE(box, nullptr);
    box->SetFgColor(DFColor("Color", 12));
    editor->Engine().Select(box);
    const GrRect before = box->GetRect();
    const TDisplay& display = *Project().GetTerminal()->GetDisplay();
    const QRgb background = ShownColour(display, int(editor->GetGraphicBlock()->GetBgColorField().GetValue()));
    const QRgb drawn = ShownColour(display, 12);
    // Takes a fresh picture at each call, so each check sees the painting of that moment. The
    // alpha byte is masked out on both sides of the comparisons.
    const auto pixel = [&](int x, int y) {
        const QImage picture = editor->GetCanvas()->grab().toImage();
        return picture.pixel(WindowOf(*editor, x, y)) & 0xFFFFFF;
    };
    // Confirms first that the right edge is visible where it is sampled, halfway down the box.
    // Without this the later checks for background could pass on a box that was never drawn.
    ASSERT_EQ(pixel(before.Right(), 25), drawn & 0xFFFFFF);

    // Moved 25 pixels left: partly beyond the left edge.
    editor->BeginDragImage(GraphBlockEditor::kMoving);
    // The first point is the press and the second the pointer, so the shift is 5 - 30 = -25. The
    // box from 20 to 40 appears at -5 to 15, and its right edge is still on the screen to be
    // sampled.
    editor->DragImageTo({30, 25}, {5, 25});
    EXPECT_EQ(pixel(before.Right() - 25, 25), drawn & 0xFFFFFF) << "shown at the pointer";
    EXPECT_EQ(pixel(before.Right(), 25), background & 0xFFFFFF) << "no trace at the old place";
    // The shift counts from the press again and not from the last position: 15 - 30 = -15, which
    // puts the right edge at 25. The edge drawn at 15 must be gone.
    editor->DragImageTo({30, 25}, {15, 25});
    EXPECT_EQ(pixel(before.Right() - 15, 25), drawn & 0xFFFFFF);
    EXPECT_EQ(pixel(before.Right() - 25, 25), background & 0xFFFFFF) << "the last place is restored";
    editor->EndDragImage();
    editor->Engine().SetInteractionState(GraphBlockEditor::kIdle);  // as the engine ends a drag
    EXPECT_EQ(box->GetRect().Left(), before.Left()) << "the feedback leaves the geometry alone";
    EXPECT_EQ(box->GetRect().Right(), before.Right());
    EXPECT_EQ(pixel(before.Right(), 25), drawn & 0xFFFFFF);
}

TEST_F(GraphicEditorView, AForeignPicturePastesAsASymbolBehindEverything)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    ASSERT_NE(AddRectangle(block, 10, 10), nullptr);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Only an image is on the clipboard, with no project objects, and this alone must enable the
    // paste command.
    QGuiApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(Command(ID_EDIT_PASTE).isEnabled());
    // The name dialog is modal and holds up RouteCommand(), so the timer is set beforehand and
    // fires in the dialog's event loop. It looks for the visible dialog among the top-level
    // windows, names the symbol and accepts.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CSymbolNameDlg*>(window); dialog && dialog->isVisible()) {
                Control<QLineEdit>(*dialog, CSymbolNameDlg::IDC_NAME)->setText(QStringLiteral("PICTURE"));
                dialog->accept();
            }
    });
    Frame().RouteCommand(ID_EDIT_PASTE);
    ASSERT_EQ(block.GetCount(), 2u);
    // The children run from front to back, so the last one is behind the rest. AddRectangle() adds
    // at the other end.
    EXPECT_EQ(block.Children().back()->GetType(), kTypeGrStaticSymbol) << "behind every other object";
    const DSymbolContainer* symbols = GetSymbolContainer();
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->GetCount(), 1u);
    EXPECT_EQ(symbols->GetAt(0)->m_name.GetString(), "PICTURE");
    EXPECT_EQ(symbols->GetAt(0)->m_source.GetText(), "ClipBoard");
}

TEST_F(GraphicEditorView, BlockColoursComeFromTheDisplaysPalette)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    // The fields hold palette indexes, and the colours expected below are the palette entries at 4
    // and 9 with 0x02000000 added on top.
    block.GetFgColorField().SetValue(4);
    block.GetBgColorField().SetValue(9);
    const TDisplay& display = *Project().GetTerminal()->GetDisplay();
    ASSERT_GT(display.GetColorCount(), 2);
    EXPECT_EQ(editor->GetTextColor(), 0x02000000u | display.GetPaletteColor(4));
    EXPECT_EQ(editor->GetBackColor(), 0x02000000u | display.GetPaletteColor(9));
}

TEST_F(GraphicEditorView, TypingShowsTheCaretAfterTheTypedCharacters)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    // The caret depends on the focus, so the window is activated and the scroll area focused
    // before typing. The focus is checked again before the caret is read.
    QApplication::setActiveWindow(&Frame());
    editor->ScrollArea().setFocus();
    QCoreApplication::processEvents();
    Frame().RouteCommand(30035);
    QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, WindowOf(*editor, 20, 20));
    ASSERT_EQ(editor->Engine().GetInteractionState(), GraphBlockEditor::kTyping);
    QTest::keyClicks(&editor->ScrollArea(), QStringLiteral("AB"));
    // The caret counts characters, so it stands at 2 after "AB".
    ASSERT_EQ(editor->Engine().GetCaret(), 2);
    ASSERT_TRUE(editor->ScrollArea().hasFocus());
    const QRect caret = editor->GetCaretRect();
    ASSERT_FALSE(caret.isEmpty());
    EXPECT_GT(caret.left(), WindowOf(*editor, 20, 20).x()) << "after the two characters";
    QTest::keyClick(&editor->ScrollArea(), Qt::Key_Return);
    EXPECT_TRUE(editor->GetCaretRect().isEmpty()) << "no caret once the text is ended";
}


// The editor of a model with a picture of its front, "Show terminal" on.
class GraphicEditorPicture : public GraphicEditorView
{
protected:
    // The base SetUp() reads this override and the next, so the project is made with this model
    // and with its picture shown.
    const char* Model() const override { return "TARVIK20_200"; }
    bool ShowsTerminal() const override { return true; }
    // The middle of a picture item, cut to whole terminal pixels and then converted to the window.
    // It follows the current zoom and margins.
    static QPoint Centre(CViewGraph& editor, const TermObject& item)
    {
        return {editor.Session().TerminalToWindowX(int((item.rect.left + item.rect.right) / 2)),
                editor.Session().TerminalToWindowY(int((item.rect.top + item.rect.bottom) / 2))};
    }
    // All four sides have to be plain, since a picture sets each side separately.
    static bool HasPlainMargins(const CViewGraph& editor)
    {
        const CViewGraph::Margins& m = editor.GetMargins();
        return m.left == CViewGraph::kPlainMargin && m.top == CViewGraph::kPlainMargin &&
               m.right == CViewGraph::kPlainMargin && m.bottom == CViewGraph::kPlainMargin;
    }
};

TEST_F(GraphicEditorPicture, MarginsAreThePicturesAtTheZoomWhileShown)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    TerminalPainter* painter = Project().GetTerminal()->GetPainter();
    ASSERT_NE(painter, nullptr);
    EXPECT_TRUE(Command(kShowTerminal).isEnabled());
    EXPECT_TRUE(Command(kShowTerminal).isChecked());
    GetParentFrame(*editor)->resize(900, 700);
    // The margins grow with the zoom, and the screen's first column has to start where the left
    // margin ends. The loop leaves the editor at zoom 3, on which the checks below rely.
    for (int zoom : {1, 3}) {
        SCOPED_TRACE(zoom);
        editor->SetZoom(zoom);
        const CViewGraph::Margins& m = editor->GetMargins();
        EXPECT_EQ(m.left, int(painter->GetLeftMargin() * zoom));
        EXPECT_EQ(m.top, int(painter->GetTopMargin() * zoom));
        EXPECT_EQ(m.right, int(painter->GetRightMargin() * zoom));
        EXPECT_EQ(m.bottom, int(painter->GetBottomMargin() * zoom));
        EXPECT_EQ(editor->Session().TerminalToWindowX(0), m.left) << "the screen starts inside the picture";
    }
    QCoreApplication::processEvents();
    const QImage withPicture = editor->GetCanvas()->grab().toImage();

    // Switching it off re-fits the editor with plain margins and paints them instead of the picture.
    Frame().RouteCommand(kShowTerminal);
    // The switch is kept by the project, the main object and the frame, and one command has to
    // change all three.
    EXPECT_FALSE(Project().m_showTerminalAround.GetValue());
    EXPECT_FALSE(GetMain()->showTerminalAround);
    EXPECT_EQ(Frame().m_showTerminalAround, 0) << "remembered for the next start";
    EXPECT_FALSE(Command(kShowTerminal).isChecked());
    EXPECT_TRUE(HasPlainMargins(*editor));
    EXPECT_EQ(editor->GetZoom(), 3);
    QCoreApplication::processEvents();
    EXPECT_NE(editor->GetCanvas()->grab().toImage(), withPicture);

    Frame().RouteCommand(kShowTerminal);
    EXPECT_TRUE(Project().m_showTerminalAround.GetValue());
    EXPECT_EQ(editor->GetMargins().left, int(painter->GetLeftMargin() * 3));

    // A model without a picture keeps the plain margins and does not offer the switch.
    std::unique_ptr<Terminal> own = Project().SetTerminal(CreateModel<ZAV50_230>(), false);
    // The hint tells the editor to look for a painter and margins again after the change of model.
    UpdateActiveDocumentViews(nullptr, kHintModelChanged);
    EXPECT_EQ(editor->GetShownPainter(), nullptr);
    EXPECT_TRUE(HasPlainMargins(*editor));
    EXPECT_FALSE(Command(kShowTerminal).isEnabled());
    EXPECT_FALSE(Command(kShowTerminal).isChecked());
    Project().SetTerminal(std::move(own), true);
    UpdateActiveDocumentViews(nullptr, kHintModelChanged);
    EXPECT_EQ(editor->GetShownPainter(), painter);
}

TEST_F(GraphicEditorPicture, AKeyTellsItsUseAndADoubleClickedStripOpensItsEditor)
{
    CViewGraph* editor = Open(5);
    ASSERT_NE(editor, nullptr);
    TerminalPainter* painter = editor->GetShownPainter();
    ASSERT_NE(painter, nullptr);
    ASSERT_FALSE(painter->GetKeys().empty());
    const TermObject& key = *painter->GetKeys().front();
    QRect item;
    std::string tip;
    std::uintptr_t tipKey = 0;
    ASSERT_TRUE(editor->GetToolTipText(Centre(*editor, key), item, tip, tipKey));
    EXPECT_NE(tip.find("F" + std::to_string(key.id)), std::string::npos) << tip;
    // Each key has a tip of its own: moving to the next one shows its tip.
    ASSERT_GE(painter->GetKeys().size(), 2u);
    std::uintptr_t nextKey = 0;
    // A tip key equal to the first would make the two picture keys look like one item.
    ASSERT_TRUE(editor->GetToolTipText(Centre(*editor, *painter->GetKeys()[1]), item, tip, nextKey));
    EXPECT_NE(nextKey, tipKey);

    // A strip beside no key or LED: a press there does nothing, a double click opens the strip's editor.
    const TermObject* strip = nullptr;
    // Takes the first strip whose middle hits neither a key nor an LED, because only there is the
    // click sure to be meant for the strip.
    for (const auto& candidate : painter->GetStrips()) {
        const int x = int((candidate->rect.left + candidate->rect.right) / 2);
        const int y = int((candidate->rect.top + candidate->rect.bottom) / 2);
        if (!strip && !painter->HitKey(x, y) && !painter->HitLed(x, y))
            strip = candidate.get();
    }
    ASSERT_NE(strip, nullptr);
    PictureItemEditors& editors = GetPictureItemEditors();
    const auto registered = editors.runTextStripDialog;
    std::vector<std::uint32_t> opened;
    // Puts a recorder in the place of the shared callback, so that no dialog opens and the strip's
    // number is noted. No ASSERT stands between this and the line that puts the old callback back,
    // so it is restored even when a check fails.
    editors.runTextStripDialog = [&opened](std::uint32_t id, DJkey*) {
        opened.push_back(id);
        return true;
    };
    // With the rectangle tool chosen, a press that reached the editor would draw a shape over the
    // 40 pixels dragged. The empty block shows that it did not.
    Frame().RouteCommand(kRectangle);
    const QPoint press = Centre(*editor, *strip);
    editor->OnLButtonDown(press);
    editor->OnMouseMove(press + QPoint(40, 40));
    editor->OnLButtonUp(press + QPoint(40, 40));
    EXPECT_EQ(editor->GetGraphicBlock()->Children().size(), 0u) << "the press did not reach the editor";
    editor->OnLButtonDblClk(press);
    editors.runTextStripDialog = registered;
    // Exactly one entry is expected: the presses before the double click must not have opened the
    // strip's editor.
    EXPECT_EQ(opened, std::vector<std::uint32_t>{strip->id});
}

} // namespace
