/*
 * Checks when a data tip counts as active: it has to be enabled as well as activated, and a key
 * press ends it only when relayed for the owner widget.
 */
#include "uikit/CDataTipCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

TEST(DataTip, ActiveOnlyWhileEnabledAndAnItemIsUnderTheMouseAndAKeyEndsIt)
{
    QWidget owner;
    CDataTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner, [] { return QStringLiteral("Block 3"); }));
    tip.SetActive(true);
    EXPECT_FALSE(tip.IsActive());  // the tool-tip setting is off
    // No second SetActive is needed here: the earlier call, made while the tip was disabled, takes
    // effect once it is enabled.
    tip.SetEnabled(true);
    EXPECT_TRUE(tip.IsActive());
    tip.SetEnabled(false);
    EXPECT_FALSE(tip.IsActive());

    tip.SetEnabled(true);
    tip.SetActive(true);
    QWidget other;
    QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    tip.RelayEvent(&other, &elsewhere);  // not the owner's
    EXPECT_TRUE(tip.IsActive());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    tip.RelayEvent(&owner, &doubleClick);
    EXPECT_TRUE(tip.IsActive());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    tip.RelayEvent(&owner, &key);
    EXPECT_FALSE(tip.IsActive());
}

} // namespace
