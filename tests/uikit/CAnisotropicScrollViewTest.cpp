#include "uikit/CAnisotropicScrollView.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// 36 logical units a centimetre on a screen of 38 pixels a centimetre, with a 500 x 300 window.
class TestView : public CAnisotropicScrollView
{
public:
    TestView()
    {
        setFrameShape(QFrame::NoFrame);
        SetLogicalUnitsPerCm(36);
        resize(500, 300);
    }

    void Draw(int logicalWidth)
    {
        SetScrollSizes(QSize(logicalWidth, 100));
        UpdateScales();
    }

protected:
    QSize ScreenPixelsPerCm() const override { return {38, 38}; }
};

TEST(AnisotropicScrollView, TheDrawingIsMeasuredAtTheZoom)
{
    TestView view;
    view.Draw(3600);
    EXPECT_EQ(view.GetTotalDeviceSize().width(), 3800);
    view.SetZoom(50, false);
    EXPECT_EQ(view.GetTotalDeviceSize().width(), 1900);
}

struct RangeCase
{
    const char* name;
    int logicalWidth;  // 948: 1000 pixels, 484: 510 pixels
    bool shown;
    int maximum;
};

// The range ends where the window's right edge reaches the drawing's end (38 pixels to 36 units):
// at 948 units the drawing ends at 1000.7 pixels, the window shows 500, so the range is 475 units
// (501.4 pixels; 474 would leave its last pixel out); less than a centimetre too wide scrolls too.
TEST(AnisotropicScrollView, TheRangeReachesTheDrawingsEnd)
{
    const RangeCase cases[] = {
        {"13 cm too wide", 948, true, 475},
        {"less than a centimetre too wide", 484, true, 11},
        {"fits", 400, false, 0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        view.Draw(c.logicalWidth);
        EXPECT_EQ(view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.shown);
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), c.maximum);
        EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        if (c.shown) {
            const auto rightEdge = [](int position) { return position * 38.0 / 36 + 500; };
            EXPECT_GE(rightEdge(c.maximum), c.logicalWidth * 38.0 / 36);
            EXPECT_LT(rightEdge(c.maximum - 1), c.logicalWidth * 38.0 / 36);
        }
    }
}

// At every zoom the range's end shows the drawing's end.
TEST(AnisotropicScrollView, EveryZoomScrollsToTheDrawingsEnd)
{
    for (const int zoom : {20, 33, 50, 100, 140, 200}) {
        SCOPED_TRACE(zoom);
        TestView view;
        view.Draw(6000);
        view.SetZoom(zoom, false);
        const int perCm = view.ZoomedPixelsPerCm(false);
        const int maximum = view.horizontalScrollBar()->maximum();
        EXPECT_GE(std::int64_t(maximum) * perCm + 500LL * 36, 6000LL * perCm);
        EXPECT_LT(std::int64_t(maximum - 1) * perCm + 500LL * 36, 6000LL * perCm);
    }
}

TEST(AnisotropicScrollView, AScrolledDrawingThatFitsKeepsItsBarToScrollBack)
{
    TestView view;
    view.Draw(948);
    view.ScrollToPosition(1000, 0, true, false);
    EXPECT_EQ(view.GetScrollPosition().x(), 475);  // clamped to the range
    view.ScrollToPosition(100, 0, true, false);
    view.Draw(400);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 100);
    view.ScrollToPosition(0, 0, true, false);
    view.Draw(400);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(AnisotropicScrollView, AZoomTooSmallForAPixelACentimetreStillGivesARange)
{
    TestView view;
    view.Draw(948 * 400);
    view.SetZoom(1, false);  // 38 / 100 pixels a centimetre counts as 1
    EXPECT_EQ(view.ZoomedPixelsPerCm(false), 1);
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
}

} // namespace
