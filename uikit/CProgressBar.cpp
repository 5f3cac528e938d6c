/*
 * Paints a framed progress bar from a position and a range. SplitOffset turns them into the pixel
 * where the two colours meet and PercentText into the label; paintEvent combines both.
 */
#include "uikit/CProgressBar.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

CProgressBar::CProgressBar(QWidget* parent)
    : QWidget(parent), m_fill(DefaultFillColor()), m_back(DefaultBackColor())
{
    setMinimumHeight(fontMetrics().height() + 4);
}

QColor CProgressBar::DefaultFillColor()
{
    // Taken from the palette at the first call; later palette changes do not reach it.
    static const QColor fill = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return fill;
}

void CProgressBar::SetRange(std::uint32_t range)
{
    // The position is not clamped here, so SplitOffset and PercentText limit it themselves when
    // the range shrinks.
    m_range = range;
    update();
}

void CProgressBar::SetColors(QColor fill, QColor back)
{
    m_fill = fill;
    m_back = back;
    update();
}

void CProgressBar::SetPos(std::uint32_t position)
{
    position = std::min(position, m_range);
    if (position == m_position)
        return;
    m_position = position;
    update();
}

int CProgressBar::SplitOffset(int innerWidth) const
{
    // A range of 0 counts as 1, which avoids a division by zero.
    const std::uint64_t range = std::max<std::uint32_t>(m_range, 1);
    const std::uint64_t position = std::min<std::uint64_t>(m_position, range);
    // Position 25 of 100 over 200 pixels gives 50. The product is formed in 64 bits because a
    // large position times the width can exceed 32.
    return int(std::uint64_t(std::max(innerWidth, 0)) * position / range);
}

QString CProgressBar::PercentText() const
{
    const std::uint64_t range = std::max<std::uint32_t>(m_range, 1);
    const std::uint64_t position = std::min<std::uint64_t>(m_position, range);
    // Rounds down: 2 of 3 shows " 66%", padded to three digits.
    return QStringLiteral("%1%").arg(unsigned(position * 100 / range), 3);
}

void CProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    // The outline falls one pixel beyond the rectangle's size, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const int split = inner.left() + SplitOffset(inner.width());
    const QRect done(inner.left(), inner.top(), split - inner.left(), inner.height());
    // QRect's right() is the last pixel inside, so the +1 makes both parts meet without a gap.
    const QRect rest(split, inner.top(), inner.right() + 1 - split, inner.height());

    const QString text = PercentText();
    const QFontMetrics metrics(font());
    // The added 1 skips the frame; drawText wants the baseline, hence the ascent.
    const QPoint origin((inner.width() - metrics.horizontalAdvance(text)) / 2 + 1,
                        (inner.height() - metrics.height()) / 2 + 1 + metrics.ascent());

    // The same text twice, each clipped to its part, in swapped colours.
    const auto drawPart = [&](const QRect& part, const QColor& background, const QColor& foreground) {
        if (part.width() <= 0)
            return;
        painter.save();
        painter.setClipRect(part);
        painter.fillRect(part, background);
        painter.setPen(foreground);
        painter.drawText(origin, text);
        painter.restore();
    };
    drawPart(rest, m_back, m_fill);
    drawPart(done, m_fill, m_back);
}
