/*
 * Checks that registered controls follow their owner's size, each by its own four flags, and go no
 * smaller than they started. OnSize is called directly with the new size.
 */
#include "uikit/DialogBuilder.h"
#include "uikit/UIRubberBandDlgMgr.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

// Counts the geometry changes a control receives.
class CountingButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int moves = 0;

protected:
    void moveEvent(QMoveEvent* event) override
    {
        ++moves;
        QPushButton::moveEvent(event);
    }
};

TEST(ResizeManager, GrowsAndMovesButNeverShrinks)
{
    QWidget owner;
    owner.resize(300, 200);
    auto* list = new QWidget(&owner);
    list->setGeometry(10, 10, 200, 150);
    SetControlId(list, 984);
    auto* button = new CountingButton(&owner);
    button->setGeometry(220, 10, 70, 25);
    // Qt holds back the move events of hidden widgets, so the owner is shown for the button to
    // count them.
    owner.show();

    UIRubberBandDlgMgr manager(owner, owner.rect());
    manager.AddControl(984, 0, 1, 0, 1);
    manager.AddWindow(button, 1, 0, 0, 0);
    manager.AddControl(12345, 1, 1, 1, 1);  // no such control: nothing registered

    manager.OnSize(400, 230);
    // Against the starting 300 by 200 the owner gained 100 and 30. The list takes both as size,
    // 200 + 100 and 150 + 30; the button only shifts, 220 + 100.
    EXPECT_EQ(list->geometry(), QRect(10, 10, 300, 180));
    EXPECT_EQ(button->geometry(), QRect(320, 10, 70, 25));

    const int moves = button->moves;
    manager.OnSize(400, 230);
    EXPECT_EQ(button->moves, moves);  // already in place: not moved again

    manager.OnSize(250, 100);
    EXPECT_EQ(list->geometry(), QRect(10, 10, 200, 150));
    EXPECT_EQ(button->geometry(), QRect(220, 10, 70, 25));
}

} // namespace
