/*
 * Checks the progress bar's split arithmetic, its percentage text and its painted pixels, read
 * from a grabbed image of the widget.
 */
#include "uikit/CProgressBar.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(ProgressBar, SplitsTheInnerWidthAndPrintsThePercentage)
{
    CProgressBar bar;
    bar.resize(202, 24);
    bar.SetColors(Qt::blue, Qt::white);
    bar.SetPos(37);
    // The widget is 202 wide with one frame pixel on each side, so 37 percent of the inner 200 is
    // 74.
    EXPECT_EQ(bar.SplitOffset(200), 74);
    EXPECT_EQ(bar.PercentText(), QStringLiteral(" 37%"));

    // The done part is fill-coloured, the rest back-coloured; the frame is black.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    // Inner offsets 0 to 73 are done, so the colour changes between image columns 74 and 75.
    EXPECT_EQ(image.pixelColor(1 + 73, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1 + 74, 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(200, 2), QColor(Qt::white));
}

TEST(ProgressBar, ClampsToTheRangeAndTakesRangeZeroAsOne)
{
    CProgressBar bar;
    bar.SetPos(250);
    EXPECT_EQ(bar.GetPos(), 100u);
    EXPECT_EQ(bar.PercentText(), QStringLiteral("100%"));

    bar.SetRange(0);
    bar.SetPos(7);
    EXPECT_EQ(bar.GetPos(), 0u);
    EXPECT_EQ(bar.SplitOffset(200), 0);
    EXPECT_EQ(bar.PercentText(), QStringLiteral("  0%"));
}
