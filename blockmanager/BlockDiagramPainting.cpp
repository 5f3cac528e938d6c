/*
 * Paints the block diagram: boxes, jump arrows, their relief and the selection handles. DrawAll
 * starts at up to three top nodes; each node draws its box, then goes down through its references,
 * and each reference draws its route as lines ending in an arrow. The painter's pen is shared
 * state: DrawAll sets it and every node takes it as its frame pen, so nodes and references save
 * and restore the painter around their own changes. Handles are a separate pass, DrawSelections,
 * which inverts pixels and therefore has to follow DrawAll.
 */
#include "blockmanager/BlockDiagramPainting.h"

#include "blockmanager/BlockDiagram.h"
#include "blockmanager/QtBlockDiagramDevice.h"
#include "model/DBlock.h"
#include "uikit/QtText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <cmath>

namespace {

// Arrow head length in diagram units and full opening angle in degrees; each wing lies half the
// angle, 22.5 degrees, off the shaft.
constexpr double kArrowLength = 6.0;
constexpr double kArrowAngle = 45.0;

// Red is in the lowest byte, unlike Qt's own QRgb order: 0xFF8000 gives red 0, green 128, blue
// 255.
QColor ToColor(std::uint32_t rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QPoint ToPoint(DiagramPoint p)
{
    return QPoint(p.x, p.y);
}

DiagramPoint At(const RoutePoint& p)
{
    return {p.x, p.y};
}

// A pen of width units in diagram units (0: one device pixel whatever the scale); flat ends, so a
// line stops short of its end point.
QPen Pen(const QColor& color, int width = 0)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(width == 0);
    return pen;
}

void Polyline(QPainter& painter, const QPen& pen, std::initializer_list<DiagramPoint> points)
{
    painter.setPen(pen);
    QPolygon line;
    for (DiagramPoint p : points)
        line << ToPoint(p);
    painter.drawPolyline(line);
}

// A box filled with brush, framed in pen on its left and top edge and one unit inside its right and
// bottom edge.
void Rectangle(QPainter& painter, const QPen& pen, const DiagramRect& r, const QBrush& brush)
{
    // The fill excludes right and bottom, while drawRect's outline reaches one unit beyond its
    // width and height, hence the - 1 below. With left 10 and right 50 the fill covers 10 to 49
    // and the frame lies on 10 and 49.
    painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), brush);
    painter.setPen(pen);
    // Otherwise drawRect would fill the box again with whatever brush the painter holds.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
}

// Leaves its pen and brush set on the painter; BlockReference::Draw restores them for the arrows
// of the diagram.
void FilledTriangle(QPainter& painter, const QPen& pen, const QBrush& brush, const ArrowHead& head, DiagramPoint tip)
{
    painter.setPen(pen);
    painter.setBrush(brush);
    const QPoint corners[] = {ToPoint(head.wing1), ToPoint(head.wing2), ToPoint(tip)};
    painter.drawPolygon(corners, 3);
}

// The direction the relief of a slanted line is offset in, from its slope.
DiagramPoint ReliefOffset(DiagramPoint a, DiagramPoint b)
{
    if (b.y == a.y)
        return {0, -1};
    // Has to be tested before the slope is computed, as a vertical line would divide by zero.
    if (b.x == a.x)
        return {-1, 0};
    const int slope = (b.y - a.y) / (b.x - a.x);
    const int v = int(std::atan(double(slope)) * 360 * 0.3183129378642148);
    if (v > 67)
        return {-1, 0};
    if (v > 22)
        return {-1, -1};
    if (v > 0)
        return {0, -1};
    if (v > -45)
        return {1, -1};
    if (v > -67)
        return {-1, 1};
    return {-1, 0};
}

// The order of the tests decides: a node without a number is pseudo whatever its block, and system
// goes before graphic. A numbered node without a block gets the text block colour.
QColor FillColor(const BlockNode& node, const BlockDiagramOptions& options)
{
    if (node.number == BlockNode::kNone)
        return ToColor(options.colorBlockPseudo);
    if (node.block && node.block->IsSystemBlock())
        return ToColor(options.colorBlockSystem);
    if (node.block && node.block->IsGraphicBlock())
        return ToColor(options.colorBlockGraph);
    return ToColor(options.colorBlockText);
}

// A text with its top left corner at (x, y), cut at clip.
void Text(QPainter& painter, const QRect& clip, int x, int y, const std::string& text, std::uint32_t colour)
{
    painter.save();
    // Intersecting keeps a clip the caller has set, such as the page area when printing.
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setPen(ToColor(colour));
    // drawText takes the baseline, so the ascent is added: y 10 with an ascent of 12 draws at 22.
    // The metrics are those of the painter's current font, which the caller must have set before.
    painter.drawText(x, y + painter.fontMetrics().ascent(), ToQt(text));
    painter.restore();
}

} // namespace

ArrowHead ArrowHeadPoints(DiagramPoint a, DiagramPoint b, double length, double angle)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Also catches a equal to b, which would divide by zero below.
    if (d <= length)
        return {b, b, b};
    const double ux = dx / d, vy = (double(a.y) - b.y) / d;
    const double baseX = b.x - ux * length, baseY = b.y + vy * length;
    // Half the width of the head: the angle is halved and turned into radians in one step. For
    // length 6 and angle 45 it is 6 * tan(22.5 degrees), about 2.49.
    const double w = length * std::tan(angle * M_PI / 360);
    // The casts cut towards zero after the shift by half a unit. From (0, 0) to (20, 0) with
    // length 6 and angle 45 this gives base (14, 0), wing1 (13, -1) and wing2 (13, 2). Seen along
    // the arrow, wing1 is on the left and wing2 on the right, which Draw3DArrow relies on.
    return {{std::int32_t(baseX), std::int32_t(baseY)},
            {std::int32_t(baseX - vy * w - 0.5), std::int32_t(baseY - ux * w + 0.5)},
            {std::int32_t(baseX + vy * w - 0.5), std::int32_t(baseY + ux * w + 0.5)}};
}

void DrawHandle(QPainter& painter, DiagramPoint p, int position)
{
    // The corner of the 4 x 4 square relative to p, by position.
    static constexpr DiagramPoint kCorner[] = {{-2, -4}, {0, -2}, {-2, 0}, {-4, -2}, {-4, -4},
                                               {0, -4},  {0, 0},  {-4, 0}, {-2, -2}};
    // The position is not checked and must be 0 to 8. For p (100, 50), position 8 covers x 98 to
    // 101 and y 48 to 51; position 4 covers x 96 to 99 and y 46 to 49, up and left of p.
    const DiagramPoint corner = kCorner[position];
    painter.save();
    // This mode ignores the source colour, so the black below has no effect on the result.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRect(p.x + corner.x, p.y + corner.y, 4, 4), Qt::black);
    painter.restore();
}

void DrawLine(QPainter& painter, DiagramPoint a, DiagramPoint b)
{
    painter.setPen(Pen(Qt::black));
    painter.drawLine(ToPoint(a), ToPoint(b));
}

void DrawArrow(QPainter& painter, DiagramPoint a, DiagramPoint b)
{
    const ArrowHead head = ArrowHeadPoints(a, b, kArrowLength, kArrowAngle);
    // The shaft stops at the base of the head. In a segment too short for a head the base is b, so
    // the line runs to the end and the triangle shrinks to a point.
    DrawLine(painter, a, head.base);
    FilledTriangle(painter, Pen(Qt::black), Qt::black, head, b);
}

void Draw3DLine(QPainter& painter, DiagramPoint a, DiagramPoint b)
{
    // The light line is shifted by the offset and the dark one against it: a horizontal line at y
    // 20 gets white at 19 and shadow at 21.
    const DiagramPoint o = ReliefOffset(a, b);
    Polyline(painter, Pen(FaceColor(), 1), {a, b});
    Polyline(painter, Pen(Qt::white, 1), {{a.x + o.x, a.y + o.y}, {b.x + o.x, b.y + o.y}});
    Polyline(painter, Pen(ShadowColor(), 1), {{a.x - o.x, a.y - o.y}, {b.x - o.x, b.y - o.y}});
}

void Draw3DArrow(QPainter& painter, DiagramPoint a, DiagramPoint b)
{
    const ArrowHead head = ArrowHeadPoints(a, b, kArrowLength, kArrowAngle);
    Draw3DLine(painter, a, head.base);
    FilledTriangle(painter, Pen(FaceColor(), 1), FaceColor(), head, b);
    const QPen light = Pen(Qt::white, 1), dark = Pen(ShadowColor(), 1);
    // Light comes from the top left, so the edges to lighten depend on the direction. Pointing
    // left, wing2 is the upper corner and the edge from it to the tip is light; pointing up, wing1
    // is the left corner and its edge is light.
    if (b.y == a.y && b.x <= a.x) {
        Polyline(painter, light, {head.wing2, b});
        Polyline(painter, dark, {b, head.wing1, head.wing2});
    } else if (b.x == a.x && b.y <= a.y) {
        Polyline(painter, light, {b, head.wing1});
        Polyline(painter, dark, {head.wing1, head.wing2, b});
    } else if (b.x == a.x) {
        Polyline(painter, light, {b, head.wing2, head.wing1});
        Polyline(painter, dark, {head.wing1, b});
    } else {
        // Pointing right, or slanted.
        Polyline(painter, light, {head.wing2, head.wing1, b});
        Polyline(painter, dark, {b, head.wing2});
    }
}

// Read from the application's palette at each call, so a changed palette shows at the next
// painting.
QColor FaceColor()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor ShadowColor()
{
    return QGuiApplication::palette().color(QPalette::Dark);
}

// ---- The diagram's members ----------------------------------------------------------------------

void BlockNode::Draw(QPainter& painter, int& depth) const
{
    // A node without a rectangle ends the descent here: neither its references nor the nodes below
    // it are drawn through it.
    DiagramRect r;
    if (!GetRect(r))
        return;
    const BlockDiagramOptions& options = diagram.Options();
    const bool look3D = options.block3DLook;
    // Must be read before any other pen is set.
    const QPen frame = painter.pen();  // the diagram's pen, for the boxes
    const QPen black = Pen(Qt::black);
    painter.save();

    // In the 3D look all boxes have the face colour; the colours by block kind appear in the flat
    // look only.
    Rectangle(painter, frame, r, look3D ? FaceColor() : FillColor(*this, options));
    if (look3D) {
        const QPen light = Pen(Qt::white, 2), dark = Pen(ShadowColor(), 2);
        // Dark goes first, so the light line covers it at the two corners they share, top right
        // and bottom left.
        Polyline(painter, dark, {{r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, {r.left + 1, r.bottom - 2}});
        Polyline(painter, light, {{r.right - 2, r.top + 1}, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 2}});
    }

    // A separator line: plain, or a dark line with a light one beside it (step across it).
    auto separator = [&](DiagramPoint a, DiagramPoint b, DiagramPoint step, DiagramPoint a3D, DiagramPoint b3D) {
        if (!look3D)
            return Polyline(painter, black, {a, b});
        Polyline(painter, Pen(ShadowColor()), {a3D, b3D});
        Polyline(painter, Pen(Qt::white), {{a3D.x + step.x, a3D.y + step.y}, {b3D.x + step.x, b3D.y + step.y}});
    };

    // Left edge of the text area, leaving a column for the expand box. With r.left 10 and an
    // expandBoxSize of 9, x is 26, the separator is at 24 and the text starts at 27.
    const std::int32_t x = r.left + diagram.expandBoxSize + 7;
    const bool smallLines = options.blockDrawNo || options.blockDrawIO;
    if (options.blockDrawName) {
        const std::int32_t textBottom = r.top + 3 + diagram.nameHeight;
        painter.setFont(BlockDiagramFont(options.nameLogFont));
        Text(painter, QRect(x, r.top + 3, r.right - 3 - x, diagram.nameHeight), x + 1, r.top + 3, GetDisplayName(),
             options.colorBlockTextName);
        separator({x - 2, r.top + 2}, {x - 2, r.bottom - 2}, {1, 0}, {x - 2, r.top + 2}, {x - 2, r.bottom - 2});
        if (smallLines)
            separator({x + 1, textBottom + 1}, {r.right - 1, textBottom + 1}, {0, 1}, {x + 1, textBottom + 1},
                      {r.right - 2, textBottom + 1});
    }
    if (smallLines) {
        // Below a name the second row starts 4 units under the name's text, leaving room for the
        // separator. With r.top 100 and nameHeight 14 the name ends at 117, the line is at 118 (in
        // relief also 119) and this row starts at 121.
        const std::int32_t textTop = options.blockDrawName ? r.top + 7 + diagram.nameHeight : r.top + 3;
        const std::int32_t textBottom = options.blockDrawName ? r.bottom - 3 : r.top + 3 + diagram.numberHeight;
        const bool pseudo = number == kNone;
        // A pseudo node keeps the row and its separators but shows no text, so that kNone is not
        // printed as a number.
        const std::string numberText = pseudo ? std::string() : std::to_string(number);
        const std::string io = pseudo ? std::string() : ioText;
        painter.setFont(BlockDiagramFont(options.numberLogFont));
        // A QRect made from two points includes both, hence the - 1 on each; the right limit is
        // the same as for the name.
        QRect clip(QPoint(x, textTop), QPoint(r.right - 3 - 1, textBottom - 1));
        if (options.blockDrawNo)
            Text(painter, clip, x + 1, textTop, numberText, options.colorBlockTextNo);
        if (options.blockDrawNo && options.blockDrawIO) {
            // About a third of the row goes to the number, the rest to the I/O text. With
            // clip.left() 26 and r.right 122 the new left is 26 + 2 + 93 / 3 = 59, with the
            // separator at 57.
            const std::int32_t left = clip.left() + 2 + (r.right - 3 - clip.left()) / 3;
            clip.setLeft(left);
            separator({left - 2, textTop - 1}, {left - 2, r.bottom - 1}, {1, 0}, {left - 2, textTop - 1},
                      {left - 2, r.bottom - 2});
        }
        if (options.blockDrawIO)
            Text(painter, clip, clip.left() + 1, textTop, io, options.colorBlockTextNo);
    }

    DiagramRect box;
    if (GetExpandBoxRect(box)) {
        Rectangle(painter, frame, box, Qt::white);
        const std::int32_t midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
        Polyline(painter, black, {{box.left + 2, midY}, {box.right - 2, midY}});
        // The vertical bar turns the minus into a plus for a collapsed node.
        if (!expanded)
            Polyline(painter, black, {{midX, box.top + 2}, {midX, box.bottom - 2}});
    }
    // Brings back the diagram's pen before the nodes below read it as their frame pen.
    painter.restore();

    if (expanded) {
        ++depth;
        for (const BlockReference* reference : references) {
            // A target is drawn only from its treeParent; other nodes that jump to it add just
            // their arrow. As long as the treeParent links form a tree, this also ends the descent
            // when jumps run in a circle. The target's box comes before the arrow, so the arrow
            // head is not covered by it.
            if (reference->toNode && reference->toNode->treeParent == this)
                reference->toNode->Draw(painter, depth);
            reference->Draw(painter);
        }
        --depth;
    } else {
        // A collapsed node draws no nodes below it, but still its jumps to nodes that have a place
        // elsewhere.
        for (const BlockReference* reference : references)
            if (reference->toNode && reference->toNode->placed)
                reference->Draw(painter);
    }
}

void BlockNode::DrawHandles(QPainter& painter) const
{
    // Attachment point and handle position share the numbers 0 to 7, which puts each handle
    // outside the box on its own side.
    for (int i = 0; i < 8; ++i)
        DrawHandle(painter, At(GetAttachPoint(i)), i);
}

void BlockReference::Draw(QPainter& painter) const
{
    // Two points are needed for the last segment; this also keeps size() - 2 below from wrapping
    // around.
    if (!IsVisible() || points.size() < 2)
        return;
    const bool look3D = diagram.Options().ref3DLook;
    painter.save();
    // Plain lines for all segments but the last, which gets the arrow: four points give two lines
    // and one arrow.
    for (std::size_t i = 0; i + 2 < points.size(); ++i)
        (look3D ? Draw3DLine : DrawLine)(painter, At(points[i]), At(points[i + 1]));
    (look3D ? Draw3DArrow : DrawArrow)(painter, At(points[points.size() - 2]), At(points.back()));
    painter.restore();
}

void BlockReference::DrawHandles(QPainter& painter) const
{
    if (!IsVisible())
        return;
    if (points.size() >= 2) {
        for (const RoutePoint& point : points)
            DrawHandle(painter, At(point), 8);
        return;
    }
    // Without a route the two ends are worked out from the nodes, so the reference can still show
    // its selection.
    RoutePoint from, to;
    GetClosestEndPoints(from, to);
    DrawHandle(painter, At(from), 8);
    DrawHandle(painter, At(to), 8);
}

// Draws no handles and changes no selection, so printing can use it too.
void BlockDiagram::DrawAll(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // This is the frame pen of all boxes; with width 1 it scales with the painter, unlike the
    // cosmetic pens of width 0.
    painter.setPen(Pen(Qt::black, 1));
    int depth = 0;
    for (const BlockNode* node : {m_root, m_global, m_unref})
        if (node)
            node->Draw(painter, depth);
    painter.restore();
}

void BlockDiagram::DrawSelections(QPainter& painter)
{
    // Painting also tidies the selection: a node that has no place any more is deselected here, so
    // it does not come back selected when it is placed again. References that are not shown are
    // treated the same way below.
    for (const auto& node : m_nodes) {
        if (!node->placed)
            node->selected = false;
        else if (node->selected)
            node->DrawHandles(painter);
    }
    for (const auto& reference : m_references) {
        if (!reference->shown)
            reference->selected = false;
        else if (reference->selected)
            reference->DrawHandles(painter);
    }
}
