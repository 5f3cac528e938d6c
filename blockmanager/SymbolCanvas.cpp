/*
 * Draws the tools' mouse cursors in code on a transparent pixmap. The pen and the dropper return
 * early, and any other tool number ends in the cross-hair.
 */
#include "blockmanager/SymbolCanvas.h"

#include <QPixmap>

QCursor ToolCursor(int tool)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    if (tool == kToolPen) {
        painter.drawLine(1, 30, 22, 9);
        painter.drawLine(4, 30, 25, 9);
        painter.drawLine(1, 30, 4, 30);
        painter.drawLine(22, 9, 25, 9);
        painter.drawLine(22, 9, 25, 6);
        painter.drawLine(25, 9, 28, 6);
        // The hot spot is the bottom left corner, beside the tip drawn at (1, 30).
        return QCursor(pixmap, 0, 31);
    }
    if (tool == kToolDropper) {
        painter.drawLine(1, 30, 14, 17);
        painter.drawLine(3, 30, 16, 17);
        painter.drawEllipse(16, 5, 10, 10);
        return QCursor(pixmap, 0, 31);
    }
    // The strokes stop at 12 and resume at 18, leaving the hot spot uncovered.
    painter.drawLine(15, 2, 15, 12);
    painter.drawLine(15, 18, 15, 28);
    painter.drawLine(2, 15, 12, 15);
    painter.drawLine(18, 15, 28, 15);
    return QCursor(pixmap, 15, 15);
}
