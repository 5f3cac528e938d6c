/*
 * Maps a drawing measured in logical units to the screen and keeps the scroll bars in step with
 * it. SetScrollSizes stores the logical size, UpdateScales turns it into zoomed pixels using the
 * screen's density, and UpdateScrollBars decides from these which bars to show and how far they
 * run. The bars count in logical units, so PrepareDC can use their values directly as the origin.
 * Until UpdateScales has run the density is 0 and the bars are left alone.
 */
#include "uikit/CAnisotropicScrollView.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kFallbackDpi = 96.0;
constexpr double kMmPerInch = 25.4;

// A size below 1 mm counts as unknown, and the dpi decides: 96 dpi gives int(960 / 25.4) = 37. A
// screen of 1920 pixels on 480 mm gives 40.
int PixelsPerCm(int pixels, double millimetres, double dpi)
{
    if (millimetres >= 1.0)
        return int(pixels * 10 / millimetres);
    return int(dpi * 10 / kMmPerInch);
}

} // namespace

CAnisotropicScrollView::CAnisotropicScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize CAnisotropicScrollView::ScreenPixelsPerCm() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {PixelsPerCm(0, 0, kFallbackDpi), PixelsPerCm(0, 0, kFallbackDpi)};
    const QSize pixels = screen->geometry().size();
    const QSizeF millimetres = screen->physicalSize();
    return {std::max(1, PixelsPerCm(pixels.width(), millimetres.width(), kFallbackDpi)),
            std::max(1, PixelsPerCm(pixels.height(), millimetres.height(), kFallbackDpi))};
}

void CAnisotropicScrollView::SetScrollSizes(QSize logical)
{
    m_logicalWidth = logical.width();
    m_logicalHeight = logical.height();
    const int pageX = m_logicalWidth / 10, pageY = m_logicalHeight / 10;
    horizontalScrollBar()->setPageStep(pageX);
    verticalScrollBar()->setPageStep(pageY);
    horizontalScrollBar()->setSingleStep(pageX / 10);
    verticalScrollBar()->setSingleStep(pageY / 10);
}

void CAnisotropicScrollView::UpdateScales()
{
    const QSize perCm = ScreenPixelsPerCm();
    m_pixelsPerCmX = perCm.width();
    m_pixelsPerCmY = perCm.height();
    const int units = std::max(1, m_unitsPerCm);
    // 1000 units at 10 per centimetre, 40 pixels per centimetre and 50 percent zoom make 1000 * 40
    // / 10 * 0.5 = 2000 pixels. Calculating in double keeps the products from overflowing an int
    // and cuts the fraction only at the end.
    m_totalWidth = int(double(m_logicalWidth) * m_pixelsPerCmX / units * m_zoom * 0.01);
    m_totalHeight = int(double(m_logicalHeight) * m_pixelsPerCmY / units * m_zoom * 0.01);
    UpdateScrollBars();
    viewport()->update();
}

void CAnisotropicScrollView::SetZoom(int percent, bool redraw)
{
    m_zoom = percent;
    UpdateScales();
    if (redraw)
        viewport()->repaint();
}

int CAnisotropicScrollView::ZoomedPixelsPerCm(bool vertical) const
{
    // The lower bound matters to UpdateScrollBars, which divides by this value: 40 pixels at 2
    // percent would otherwise give 0.
    return std::max(1, m_zoom * (vertical ? m_pixelsPerCmY : m_pixelsPerCmX) / 100);
}

void CAnisotropicScrollView::UpdateScrollBars()
{
    // Changing a scroll bar policy can resize the viewport and lead back here through resizeEvent;
    // the flag makes that nested call return at once.
    if (m_updating || m_pixelsPerCmX == 0)
        return;
    m_updating = true;
    QScrollBar& horizontal = *horizontalScrollBar();
    QScrollBar& vertical = *verticalScrollBar();
    QSize client = maximumViewportSize();
    bool needX = false, needY = false;
    // Each bar takes room from the other direction, so one can make the other necessary. With bars
    // 15 pixels thick, a 390 x 310 drawing in a 400 x 300 window needs the vertical bar, which
    // leaves a width of 385 and so calls for the horizontal one too. A bar is added at most once,
    // so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        if (!needY && (client.height() < m_totalHeight || vertical.value() != 0)) {
            needY = changed = true;
            client.rwidth() -= vertical.sizeHint().width();
        }
        if (!needX && (client.width() < m_totalWidth || horizontal.value() != 0)) {
            needX = changed = true;
            client.rheight() -= horizontal.sizeHint().height();
        }
    }
    setHorizontalScrollBarPolicy(needX ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needY ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The range reaches the drawing's end: at its maximum the window's far edge lies at or beyond
    // the last logical unit, as the device mapping places it.
    const auto setRange = [this](QScrollBar& bar, int clientExtent, int total, int logical, bool isVertical) {
        const std::int64_t perCm = ZoomedPixelsPerCm(isVertical);
        const std::int64_t units = std::max(1, m_unitsPerCm);
        // Pixels are compared after multiplying by units, to avoid an early division. 1000 units
        // at 10 per centimetre and 40 pixels per centimetre in a 1000 pixel window give 40000 -
        // 10000 = 30000, and divided by 40, rounded up, a maximum of 750.
        const std::int64_t beyond = std::int64_t(logical) * perCm - std::int64_t(clientExtent) * units;
        // When the drawing fits, the bar is present only because it is scrolled away from 0. Its
        // current value becomes the maximum, so the user can scroll back but no further out.
        const int maximum = clientExtent < total ? int(std::max<std::int64_t>(0, (beyond + perCm - 1) / perCm))
                                                 : bar.value();
        bar.setRange(0, maximum);
    };
    if (needX)
        setRange(horizontal, client.width(), m_totalWidth, m_logicalWidth, false);
    if (needY)
        setRange(vertical, client.height(), m_totalHeight, m_logicalHeight, true);
    m_updating = false;
}

QPoint CAnisotropicScrollView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CAnisotropicScrollView::ScrollToPosition(int x, int y, bool doX, bool doY)
{
    if (doX)
        horizontalScrollBar()->setValue(std::clamp(x, 0, horizontalScrollBar()->maximum()));
    if (doY)
        verticalScrollBar()->setValue(std::clamp(y, 0, verticalScrollBar()->maximum()));
    viewport()->repaint();
}

void CAnisotropicScrollView::PrepareDC(QPainter& painter, const QPaintDevice* printer) const
{
    const int units = std::max(1, m_unitsPerCm);
    double perCmX = ZoomedPixelsPerCm(false), perCmY = ZoomedPixelsPerCm(true);
    if (printer) {
        // The printer's own density replaces the screen's, and the zoom still applies: 600 dpi
        // gives 236 dots per centimetre at 100 percent.
        perCmX = std::max(1, m_zoom * int(printer->logicalDpiX() / 2.54) / 100);
        perCmY = std::max(1, m_zoom * int(printer->logicalDpiY() / 2.54) / 100);
    }
    painter.scale(perCmX / units, perCmY / units);
    if (!printer) {
        // The translation must follow the scaling, so that the painter takes the bar values as
        // logical units and not as pixels.
        const QPoint origin = GetScrollPosition();
        painter.translate(-origin.x(), -origin.y());
    }
}

void CAnisotropicScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The deltas come in logical units, so shifting the existing picture by them as pixels would
// misplace it; the viewport is drawn anew.
void CAnisotropicScrollView::scrollContentsBy(int, int)
{
    viewport()->repaint();
}
