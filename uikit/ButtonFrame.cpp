/*
 * Draws a button's edge as nested one-pixel rings, working inwards from the given rectangle. The
 * size of depth is the number of rings, its sign decides which sides are light, and depth 0 draws
 * nothing.
 */
#include "uikit/ButtonFrame.h"

#include <QPainter>

void DrawButtonFrame(QPainter& painter, QRect rect, int depth, QColor oneRingDark)
{
    const int rings = depth < 0 ? -depth : depth;
    for (int i = 0; i < rings; ++i) {
        QColor light(Qt::white), dark(oneRingDark);
        if (rings > 1) {
            // Three rings take 255, 223, 213 as light and 127, 85, 63 as dark, from the outside
            // in.
            const int l = 63 / (i + 1) + 192, d = 255 / (i + 2);
            light = QColor(l, l, l);
            dark = QColor(d, d, d);
        }
        const QColor topLeft = depth >= 0 ? light : dark;
        QColor bottomRight = depth >= 0 ? dark : light;
        if (depth < 0 && rings > 1 && i == rings - 1)
            bottomRight = QColor(1, 1, 1);
        // Lines end one pixel short of their second point, as the frame's rectangle is exclusive.
        const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
        painter.setPen(topLeft);
        painter.drawLine(l, t, r - 1, t);
        painter.drawLine(l, t, l, b - 1);
        painter.setPen(bottomRight);
        painter.drawLine(l + 1, b - 1, r - 1, b - 1);
        painter.drawLine(r - 1, t + 1, r - 1, b - 1);
        rect.adjust(1, 1, -1, -1);
    }
}
