#pragma once

#include <cstdint>

class QColor;
class QPainter;

// The pieces the block diagram is painted from, in diagram units on a painter without
// antialiasing. Lines leave out their end point, as the boxes and arrows are measured that way.

struct DiagramPoint
{
    std::int32_t x = 0, y = 0;
    bool operator==(const DiagramPoint&) const = default;
};

// The head of an arrow ending at b: where its shaft ends and its two outer corners.
struct ArrowHead
{
    DiagramPoint base, wing1, wing2;
    bool operator==(const ArrowHead&) const = default;
};

// The head of length `length` and opening angle `angle` degrees at b; a segment no longer than
// the head collapses all three points onto b.
ArrowHead ArrowHeadPoints(DiagramPoint a, DiagramPoint b, double length, double angle);

// A selection handle next to p, by position: 0..7 outside a box beside its attachment point of
// that number, 8 centred. Inverts what is under it, so drawing it twice leaves no trace.
void DrawHandle(QPainter& painter, DiagramPoint p, int position);

void DrawLine(QPainter& painter, DiagramPoint a, DiagramPoint b);
void DrawArrow(QPainter& painter, DiagramPoint a, DiagramPoint b);
// The same in relief: a face-coloured line between a light and a dark one.
void Draw3DLine(QPainter& painter, DiagramPoint a, DiagramPoint b);
void Draw3DArrow(QPainter& painter, DiagramPoint a, DiagramPoint b);

// The system's colours of raised surfaces, which the 3D look uses.
QColor FaceColor();
QColor ShadowColor();
