/*
 * Keeps a percentage and paints it as a horizontal bar. SetPercent stores the clamped value and
 * asks for a repaint, which Qt delivers later to paintEvent.
 */
#include "dialogs/transfer/TransferProgressBar.h"

#include <QPainter>

#include <algorithm>

TransferProgressBar::TransferProgressBar(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(200, 18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TransferProgressBar::SetPercent(int percent, bool force)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == m_percent && !force)
        return;
    m_percent = percent;
    update();
}

void TransferProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    // The area inside the frame, one pixel in on every side.
    const QRect area = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(area, palette().color(QPalette::Window));
    // Multiplying before dividing keeps the precision: 50 percent of 198 pixels gives 99. At 0
    // percent the fill is skipped.
    const int filled = m_percent * area.width() / 100;
    if (filled > 0)
        painter.fillRect(QRect(area.left(), area.top(), filled, area.height()), QColor(0, 0, 128));
}
