#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// The graded 3D frame of the owner-drawn buttons: ring by ring lighter and darker greys, top-left
// light for a raised frame (depth > 0), exchanged for a pressed one (depth < 0). A frame of depth 1
// uses white and oneRingDark.
void DrawButtonFrame(QPainter& painter, QRect rect, int depth, QColor oneRingDark = QColor(0x80, 0x80, 0x80));
