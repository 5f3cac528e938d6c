/*
 * Takes one bubble through a delayed first show, an immediate second show and a hide. Each step
 * builds on the state the step before left, so their order matters.
 */
#include "uikit/CBubble.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Bubble, TheFirstBalloonWaitsTheLaterOnesShowAtOnceAndAllStayOnTheScreen)
{
    CBubble bubble;
    bubble.Show(-300, 10, QStringLiteral("Palette index: 3"));
    EXPECT_FALSE(bubble.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble.IsDelayRunning(); }, 2000));
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_EQ(bubble.pos(), QPoint(300 - bubble.width() / 2, 10));  // centred on 300
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble.isVisible(); }, 3000));
    EXPECT_TRUE(bubble.WasShown());

    // Shown once: the next Show without a Hide needs no delay; the screen's edge moves it back.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    bubble.Show(screen.right() + 50, screen.bottom() + 50, QStringLiteral("Palette index: 15"));
    // The bubble is still visible from the first Show, so visibility alone would end this wait at
    // once; the new text proves that the second Show took effect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble.isVisible() && bubble.GetText().endsWith(u"15"); }, 3000));
    EXPECT_FALSE(bubble.IsDelayRunning());
    EXPECT_EQ(bubble.geometry().bottomRight(), screen.bottomRight());

    bubble.Hide();
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.WasShown());
}

} // namespace
