/*
 * Sends mouse and key events to a drag-and-drop tree and checks what it passes on to its owner.
 * The recording owner writes drops, edits, deletes, copies and pastes into one list in the order
 * they arrive, and can refuse a drop target or a copy. Drags are made of single press, move and
 * release events sent to the viewport. Timer steps are called directly instead of waited for, so a
 * test first moves the mouse and then takes the step.
 */
#include "tests/support/MouseDoubleClick.h"
#include "uikit/CDragDropTreeCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// The window that holds the tree: records what the tree asks and answers as the test sets it.
class RecordingOwner final : public QWidget, public DragDropTreeOwner
{
public:
    bool CanDropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target) override
    {
        // Reads the target's text, so it has to be asked about a real item, not about empty space.
        return target != dragged && target->text(0) != refusedTarget;
    }
    void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, Qt::KeyboardModifiers keys) override
    {
        calls.push_back("drop " + Name(dragged) + " on " + Name(target));
        dropKeys = keys;
    }
    void EditTreeItem(Qt::KeyboardModifiers, QPoint) override { calls.push_back("edit"); }
    void DeleteTreeItem(QTreeWidgetItem* item) override { calls.push_back("delete " + Name(item)); }
    bool CopyTreeItem(QTreeWidgetItem* item) override
    {
        // Recorded before the answer is given, so a refused copy appears in the list too.
        calls.push_back("copy " + Name(item));
        return copySucceeds;
    }
    bool PasteTreeItem(QTreeWidgetItem* item) override
    {
        calls.push_back("paste " + Name(item));
        return true;
    }

    // A null item is written as "none", which lets tests tell a drop without a target from one on
    // an item.
    static std::string Name(QTreeWidgetItem* item) { return item ? item->text(0).toStdString() : "none"; }

    std::vector<std::string> calls;
    QString refusedTarget;
    bool copySucceeds = true;
    Qt::KeyboardModifiers dropKeys;
};

class DragTree : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&owner);
        layout->addWidget(tree);
        // With M0 expanded this makes 12 + 3 = 15 rows, more than the small window shows; the
        // scrolling test needs rows left below the bottom edge.
        for (int macro = 0; macro < 12; ++macro) {
            auto* top = new QTreeWidgetItem(tree, QStringList(QStringLiteral("M%1").arg(macro)));
            for (int step = 0; step < 3; ++step)
                new QTreeWidgetItem(top, QStringList(QStringLiteral("M%1.%2").arg(macro).arg(step)));
        }
        tree->topLevelItem(0)->setExpanded(true);
        owner.resize(200, 200);
        owner.show();
        // Key presses and setFocus need an active window to reach the tree.
        QApplication::setActiveWindow(&owner);
    }

    // Gives the centre of the item's row in viewport coordinates. The search is recursive, or the
    // steps below the macros would not be found. The item must be in an expanded branch to have a
    // row, and an unknown name gives the point (0, 0) without failing the test.
    QPoint At(const char* name)
    {
        const auto found = tree->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QPoint() : tree->visualItemRect(found.first()).center();
    }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {})
    {
        // Qt reports no causing button for a move, only the held ones. The held buttons are those
        // after the event, so a release passes none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, tree->viewport()->mapToGlobal(point), button, buttons, keys);
        QApplication::sendEvent(tree->viewport(), &event);
    }
    void StartDrag(const char* name)
    {
        const QPoint from = At(name);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // One pixel past the distance at which Qt counts a move as a drag, and sideways, so the
        // mouse stays on the row it was pressed on.
        Mouse(QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
    }

    RecordingOwner owner;
    // Declared after the owner, which its constructor needs. The owner is also its Qt parent and
    // deletes it, so the fixture must not.
    CDragDropTreeCtrl* tree = new CDragDropTreeCtrl(&owner);
};

TEST_F(DragTree, DropsGoToTheOwnerWithTheTargetItAllowed)
{
    StartDrag("M0.0");
    ASSERT_TRUE(tree->IsDragging());
    Mouse(QEvent::MouseMove, At("M0.2"), Qt::LeftButton);
    EXPECT_EQ(RecordingOwner::Name(tree->GetDropTarget()), "M0.2");
    Mouse(QEvent::MouseButtonRelease, At("M0.2"), Qt::NoButton, Qt::ControlModifier);
    EXPECT_FALSE(tree->IsDragging());
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0], "drop M0.0 on M0.2");
    EXPECT_EQ(owner.dropKeys, Qt::ControlModifier);

    // A refused target leaves none, and the drop still reports it.
    owner.refusedTarget = QStringLiteral("M0.1");
    StartDrag("M0.0");
    Mouse(QEvent::MouseMove, At("M0.1"), Qt::LeftButton);
    EXPECT_EQ(tree->GetDropTarget(), nullptr);
    Mouse(QEvent::MouseButtonRelease, At("M0.1"), Qt::NoButton);
    // DropItem is called even without a target, so an owner must be ready for null.
    EXPECT_EQ(owner.calls.back(), "drop M0.0 on none");
}

TEST_F(DragTree, TopLevelItemsAreNotDragged)
{
    StartDrag("M1");
    EXPECT_FALSE(tree->IsDragging());
    Mouse(QEvent::MouseButtonRelease, At("M1"), Qt::NoButton);
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(DragTree, RestingNearAnEdgeScrollsAndOnACollapsedItemOpensIt)
{
    StartDrag("M0.0");
    // Over a collapsed item with children: the first delay, then it opens and the timer stops.
    Mouse(QEvent::MouseMove, At("M1"), Qt::LeftButton);
    EXPECT_TRUE(tree->GetTimer().isActive());
    EXPECT_EQ(tree->GetTimer().interval(), CDragDropTreeCtrl::kFirstDelay);
    // Stands for the first delay running out while the mouse rests on M1.
    tree->OnTimer();
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_FALSE(tree->GetTimer().isActive());

    // In the bottom zone each step scrolls one line and repeats at the shorter delay.
    const QPoint bottom(20, tree->viewport()->height() - 5);
    // Moving from the item into the edge zone starts the wait again with the first delay, although
    // the timer had stopped.
    Mouse(QEvent::MouseMove, bottom, Qt::LeftButton);
    EXPECT_EQ(tree->GetTimer().interval(), CDragDropTreeCtrl::kFirstDelay);
    const int before = tree->verticalScrollBar()->value();
    tree->OnTimer();
    EXPECT_EQ(tree->verticalScrollBar()->value(), before + 1);
    EXPECT_TRUE(tree->GetTimer().isActive());
    EXPECT_EQ(tree->GetTimer().interval(), CDragDropTreeCtrl::kRepeatDelay);

    // At the top, with nothing left to scroll, the timer stops.
    tree->verticalScrollBar()->setValue(0);
    // The bar was set to 0 first, so the step in the top zone cannot move it and has no reason to
    // repeat.
    Mouse(QEvent::MouseMove, QPoint(20, 5), Qt::LeftButton);
    tree->OnTimer();
    EXPECT_FALSE(tree->GetTimer().isActive());
    Mouse(QEvent::MouseButtonRelease, QPoint(20, 5), Qt::NoButton);
    EXPECT_FALSE(tree->GetTimer().isActive());
}

TEST_F(DragTree, DoubleAndRightClicksAskTheOwnerToEdit)
{
    MouseDoubleClick(tree->viewport(), At("M0.1"));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, At("M0.2"));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"edit", "edit"}));
}

// The right button ends a drag without a drop; a later release drops nothing either.
TEST_F(DragTree, ARightClickDuringADragCancelsIt)
{
    StartDrag("M0.0");
    Mouse(QEvent::MouseMove, At("M0.2"), Qt::LeftButton);
    ASSERT_TRUE(tree->IsDragging());
    // Built by hand because the Mouse helper makes only left-button presses. The left button is
    // still held, as it is in a real drag.
    QMouseEvent right(QEvent::MouseButtonPress, At("M0.2"), tree->viewport()->mapToGlobal(At("M0.2")), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, {});
    QApplication::sendEvent(tree->viewport(), &right);
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_EQ(tree->GetDraggedItem(), nullptr);
    EXPECT_FALSE(tree->GetTimer().isActive());
    Mouse(QEvent::MouseButtonRelease, At("M0.2"), Qt::NoButton);
    EXPECT_TRUE(owner.calls.empty());
}

// A double click belongs to the owner: the item under it keeps its state.
TEST_F(DragTree, ADoubleClickNeitherExpandsNorCollapses)
{
    // M0 starts expanded and M1 collapsed, so a toggle in either direction would show.
    for (const char* name : {"M0", "M1"}) {
        QTreeWidgetItem* item = tree->findItems(QString::fromLatin1(name), Qt::MatchExactly).front();
        const bool expanded = item->isExpanded();
        MouseDoubleClick(tree->viewport(), At(name));
        EXPECT_EQ(item->isExpanded(), expanded) << name;
    }
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"edit", "edit"}));
}

// Ctrl+C that the owner refuses goes on to the tree, which copies the item's text itself.
TEST_F(DragTree, ACopyKeyTheOwnerRefusesGoesOnToTheTree)
{
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    for (const bool taken : {true, false}) {
        owner.copySucceeds = taken;
        // The recording owner leaves the clipboard alone. "before" therefore survives when it
        // takes the key, and is replaced by M0.1 when the tree does the copying.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), taken ? QStringLiteral("before") : QStringLiteral("M0.1")) << taken;
    }
    // The clipboard is shared by the whole program, so the text would otherwise reach later tests.
    QApplication::clipboard()->clear();
}

TEST_F(DragTree, EditingKeysGoToTheOwnerAndCutDeletesOnlyWhatWasCopied)
{
    tree->setFocus();
    // No item has been made current yet, so the owner gets the delete request with null.
    QTest::keyClick(tree, Qt::Key_Delete);
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    // A cut is a copy followed by a delete, and the delete depends on the copy's answer: this one
    // records both, the refused one below only the copy.
    QTest::keyClick(tree, Qt::Key_X, Qt::ControlModifier);
    owner.copySucceeds = false;
    QTest::keyClick(tree, Qt::Key_X, Qt::ControlModifier);
    const std::vector<std::string> expected = {"delete none", "copy M0.1",   "paste M0.1",
                                               "copy M0.1",   "delete M0.1", "copy M0.1"};
    EXPECT_EQ(owner.calls, expected);
}

} // namespace
