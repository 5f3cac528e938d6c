/*
 * Runs two whole sessions in the graphic block editor through the main frame's commands and
 * simulated input. The first draws three objects, moves, aligns, groups, ungroups by undo,
 * duplicates and saves them, and then compares the reopened block with a copy of the shapes taken
 * before saving. The second fills a block directly, runs the create series dialog and checks which
 * signals it could continue. Both judge the result from the block's children rather than from the
 * screen, and each step works on what the previous one left behind, so their order matters.
 */
#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "dialogs/editor/CDiaCreateSeries.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "model/DGrValueKinds.h"
#include "model/ProjectAccessors.h"
#include "project/DProject.h"
#include "tests/support/NextModalDialog.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CommandIds.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ViewHelpers.h"
#include "views/CViewBlockList.h"
#include "views/graphic/CViewGraph.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRectangleTool = 30032;
constexpr int kLineTool = 30030;
constexpr int kTextTool = 30035;
constexpr int kSelectAll = 30151;
constexpr int kAlignLeft = 30088;
constexpr int kGroup = 30104;
constexpr int kCreateSeries = 30123;

// The graphic block editor tried as a new user would: opened from the block list, drawn on with
// the mouse and the keyboard, arranged, undone, copied, saved and opened again.
class GraphicEditorInProgram : public AppTest
{
protected:
    struct Shape
    {
        std::uint32_t type;
        GrRect rect;
        // Compares the type and the four edges only; a change of colour, text or signal goes
        // unnoticed.
        bool operator==(const Shape& other) const
        {
            return type == other.type && rect.Left() == other.rect.Left() && rect.Top() == other.rect.Top() &&
                   rect.Right() == other.rect.Right() && rect.Bottom() == other.rect.Bottom();
        }
    };
    // Lists the block's graphic objects in the order of its children, so two results are equal
    // only if the stacking order is the same too. Members of a group are not filtered out. The
    // shapes are values and stay usable after the block is closed.
    static std::vector<Shape> Shapes(const DGraphicBlock& block)
    {
        std::vector<Shape> shapes;
        for (const auto& child : block.Children())
            if (const auto* object = dynamic_cast<const DGrObject*>(child.get()))
                shapes.push_back({object->GetType(), object->GetRect()});
        return shapes;
    }
    // Grouped objects remain children of the block and are told apart by GetGroup(). Three shapes
    // in one group therefore count as 1, the group itself, and as 3 again once it is undone.
    static std::size_t TopLevelCount(const DGraphicBlock& block)
    {
        std::size_t count = 0;
        for (const auto& child : block.Children())
            if (const auto* object = dynamic_cast<const DGrObject*>(child.get()); object && !object->GetGroup())
                ++count;
        return count;
    }
};

TEST_F(GraphicEditorInProgram, DrawArrangeUndoCopySaveAndReopen)
{
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList("TARVIK70_410", 0));
    ASSERT_NE(editor, nullptr);
    DBlock* main = GetBlockContainer()->FindBlock(0);
    ASSERT_TRUE(main && main->IsGraphicBlock());
    EXPECT_EQ(editor->GetBlock(), main);
    // This reference belongs to the block as first opened; after the reopening the test reads the
    // new editor's block instead.
    DGraphicBlock& block = *editor->GetGraphicBlock();

    Run(kRectangleTool);
    DragOnEditor(*editor, {20, 20}, {80, 60});
    Run(kLineTool);
    DragOnEditor(*editor, {100, 20}, {160, 80});
    Run(kTextTool);
    const QPoint textAt = EditorWindowPoint(*editor, 20, 120);
    // The mouse goes to the canvas but the keys go to the scroll area around it. Return ends the
    // text, so that the next command does not meet an unfinished object.
    QTest::mouseClick(editor->GetCanvas(), Qt::LeftButton, {}, textAt);
    QTest::keyClicks(&editor->ScrollArea(), QStringLiteral("Hello"));
    QTest::keyClick(&editor->ScrollArea(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(TopLevelCount(block), 3u);

    // Select all, then move everything by dragging the rectangle.
    Run(kSelectAll);
    EXPECT_EQ(editor->Engine().GetSelectionCount(), 3u);
    const std::vector<Shape> drawn = Shapes(block);
    // (40, 40) lies inside the rectangle drawn from (20, 20) to (80, 60), so the press grabs the
    // selection. The drag asks for 10 right and 5 down, but only a difference is checked, not the
    // exact distance.
    DragOnEditor(*editor, {40, 40}, {50, 45});
    const std::vector<Shape> moved = Shapes(block);
    ASSERT_EQ(moved.size(), drawn.size());
    EXPECT_NE(moved, drawn) << "the selection moved";

    Run(kSelectAll);
    Run(kAlignLeft);
    // -1 stands for "not set yet": the first top-level object supplies the edge that the others
    // must share.
    std::int32_t left = -1;
    for (const auto& child : block.Children())
        if (const auto* object = dynamic_cast<const DGrObject*>(child.get()); object && !object->GetGroup()) {
            if (left < 0)
                left = object->GetRect().Left();
            EXPECT_EQ(object->GetRect().Left(), left);
        }
    Run(kGroup);
    EXPECT_EQ(TopLevelCount(block), 1u) << "one group";
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(TopLevelCount(block), 3u) << "undo takes the group apart again";

    // The selection is made anew after the undo, so that all three objects are copied: 3 + 3 gives
    // 6.
    Run(kSelectAll);
    Run(ID_EDIT_COPY);
    Run(ID_EDIT_PASTE);
    EXPECT_EQ(TopLevelCount(block), 6u);

    const std::vector<Shape> saved = Shapes(block);
    if (QWidget* frame = editor->parentWidget()) {
        // Leaves a picture of the editor in the build folder for a look by eye; only the writing
        // of the file is checked.
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((BuildFolder() / "graphic-editor.png").string())));
    }
    auto* reopened = dynamic_cast<CViewGraph*>(SaveCloseAndReopen("graphic.tva", kViewGraphicBlock, 0));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Shapes(*reopened->GetGraphicBlock()), saved);
}

// Create series continues each signal by the step between the first two rows; where the driver
// cannot continue it (past the last data register of the simulation driver) the new object's signal
// is left empty and the user is told, rather than the previous signal being repeated.
TEST_F(GraphicEditorInProgram, ASeriesTellsOfTheSignalsItLeftEmpty)
{
    auto* editor = dynamic_cast<CViewGraph*>(OpenBlockFromList("TARVIK70_410", 0));
    ASSERT_NE(editor, nullptr);
    DGraphicBlock& block = *editor->GetGraphicBlock();
    block.DeleteAll();
    struct Numeric
    {
        std::int32_t x, y;
        const char* address;
    };
    // Two columns of two rows. The left one steps from D100 to D101 and goes on to D102; the right
    // one steps from D9998 to D9999, and its next number, 10000, is past the end.
    for (const Numeric& numeric : {Numeric{20, 20, "D100"}, Numeric{120, 20, "D9998"}, Numeric{20, 50, "D101"},
                                   Numeric{120, 50, "D9999"}}) {
        auto made = std::make_unique<DGrAnaNumeric>();
        made->SetX(numeric.x);
        made->SetY(numeric.y);
        made->GetIO()->SetText(numeric.address);
        ASSERT_TRUE(block.AddTail(std::move(made)));
    }
    // The objects were put into the block behind the editor's back, so the views are told before a
    // command works on them.
    Host().UpdateActiveDocumentViews(nullptr, kHintProjectChanged, nullptr);
    QCoreApplication::processEvents();

    Run(kSelectAll);
    // The dialog is modal and Run() does not return while it is open, so the handler has to be in
    // place first. A count of 1 asks for one further row.
    OnNextDialog([](QDialog& dialog) {
        ASSERT_NE(dynamic_cast<CDiaCreateSeries*>(&dialog), nullptr);
        Control<QLineEdit>(dialog, CDiaCreateSeries::IDC_COUNT)->setText(QStringLiteral("1"));
        dialog.accept();
    });
    Run(kCreateSeries);
    std::vector<std::string> rowThree;
    // The two given rows lie at 20 and 50, so a Y above 50 picks out the new objects only.
    for (const auto& child : block.Children())
        if (const auto* numeric = dynamic_cast<const DGrAnaNumeric*>(child.get()); numeric && numeric->GetY() > 50)
            rowThree.push_back(numeric->GetIO()->GetText());
    // Sorting makes the comparison independent of the order of creation; the empty signal comes
    // before "D102".
    std::sort(rowThree.begin(), rowThree.end());
    EXPECT_EQ(rowThree, (std::vector<std::string>{"", "D102"}));
    EXPECT_TRUE(WasShown("One or more empty IO values were created."));
}

} // namespace
