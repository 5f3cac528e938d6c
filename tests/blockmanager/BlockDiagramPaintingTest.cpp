/*
 * Paints small block diagrams and single drawing helpers into QImages and checks the pixels.
 * PaintedDiagram fills a GraphSource, builds the diagram on it, applies the settings through a
 * device on its image and paints on white; the tests then ask the nodes for their rectangles and
 * check lines, fills and text ink at offsets from them. A box's right and bottom lie just outside
 * it, so its last painted column is right - 1. The arrow, relief line and handle helpers are drawn
 * without a diagram, on 40 by 40 images from Drawn.
 */
#include "blockmanager/BlockDiagramPainting.h"

#include "blockmanager/QtBlockDiagramDevice.h"
#include "tests/blockmanager/GraphSource.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// The two fills and two inks all differ, so a pixel's colour tells what painted it. The number and
// the signal share one ink and can only be told apart by where they lie.
constexpr std::uint32_t kFill = 0x80FFFF, kPseudo = 0xC0C0C0, kNameInk = 0xFF0000, kNumberInk = 0x0000FF;

// Red sits in the lowest byte and blue in the third: kNameInk, 0xFF0000, becomes QColor(0, 0,
// 255), which is blue, and kNumberInk becomes red.
QColor Colour(std::uint32_t rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

BlockDiagramOptions Options(bool look3D, bool name, bool number, bool io)
{
    BlockDiagramOptions options;
    options.nameLogFont.height = -11;
    options.nameLogFont.faceName = "Arial";
    options.numberLogFont = options.nameLogFont;
    options.block3DLook = look3D;
    options.ref3DLook = look3D;
    options.blockDrawName = name;
    options.blockDrawNo = number;
    options.blockDrawIO = io;
    options.colorBlockText = kFill;
    options.colorBlockPseudo = kPseudo;
    options.colorBlockTextName = kNameInk;
    options.colorBlockTextNo = kNumberInk;
    return options;
}

// Blocks 0, 1 ("Block 1", signal "MW 10") and 2, 0 jumping to 1 and a global key to 2, painted on
// white.
struct PaintedDiagram
{
    // The diagram goes on reading the source after its construction, so the source is declared
    // first and destroyed last.
    GraphSource source;
    std::unique_ptr<BlockDiagram> diagram;
    QImage image{560, 200, QImage::Format_RGB32};

    explicit PaintedDiagram(const BlockDiagramOptions& options)
    {
        source.AddBlock(0);
        source.AddBlock(1, "Block 1", "MW 10");
        source.AddJump(0, 1);
        source.AddBlock(2);
        // With kNoBlock as its origin the jump belongs to no block, and block 2 hangs under the
        // Global node.
        source.AddJump(kNoBlock, 2, 2);
        diagram = std::make_unique<BlockDiagram>(source, options, "Global", "Unref");
        QtBlockDiagramDevice device(&image);
        diagram->ApplySettings(device);
        Repaint();
    }
    void Repaint()
    {
        // A new QImage has undefined pixels and a repainted one still holds the last painting; the
        // tests take white for untouched ground.
        image.fill(Qt::white);
        QPainter painter(&image);
        diagram->DrawAll(painter);
    }
    DiagramRect Box(BlockNode* node) const
    {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a node without a
        // rectangle is reported here and the test runs on with r as it is.
        DiagramRect r;
        EXPECT_TRUE(node->GetRect(r));
        return r;
    }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }
    // Whether every pixel of the column x from y1 to y2, or of the row y from x1 to x2, is colour.
    bool Column(int x, int y1, int y2, const QColor& colour) const
    {
        // Both ends are included. A range whose start lies after its end passes without reading a
        // pixel, so offsets must leave something to check.
        for (int y = y1; y <= y2; ++y)
            if (At(x, y) != colour)
                return false;
        return true;
    }
    bool Row(int y, int x1, int x2, const QColor& colour) const
    {
        for (int x = x1; x <= x2; ++x)
            if (At(x, y) != colour)
                return false;
        return true;
    }
    // The pixels of a colour within area, as their bounding rectangle (empty when none).
    QRect Ink(const QColor& colour, const QRect& area) const
    {
        // Uniting a null QRect with another gives the other, so the bounds start at the first
        // match. Only exact matches count; a glyph pixel blended with its background is not ink.
        QRect bounds;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (At(x, y) == colour)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }
};

TEST(BlockDiagramPainting, BoxFrameFillAndSeparatorsWithAndWithoutRelief)
{
    for (bool look3D : {false, true}) {
        SCOPED_TRACE(look3D ? "3D" : "flat");
        PaintedDiagram p(Options(look3D, true, true, true));
        const DiagramRect r = p.Box(p.diagram->FindNode(1));
        const QColor black(Qt::black), white(Qt::white), face(FaceColor().rgb()), shadow(ShadowColor().rgb());

        // The frame; in relief its left and top edges lie under the light bevel.
        EXPECT_TRUE(p.Column(r.right - 1, r.top, r.bottom - 1, black));
        EXPECT_TRUE(p.Row(r.bottom - 1, r.left + 1, r.right - 1, black));
        // (The jump from block 0 ends on the middle of the left edge.)
        EXPECT_TRUE(p.Column(r.left, r.top, (r.top + r.bottom) / 2 - 4, look3D ? white : black));
        EXPECT_TRUE(p.Row(r.top, r.left, r.right - 3, look3D ? white : black));
        EXPECT_EQ(p.At(r.right, r.top + 5), white);  // nothing right of the box
        // Six units in from the right is clear of the frame and the bevel, so this pixel shows the
        // plain fill.
        EXPECT_EQ(p.At(r.right - 6, r.top + 5), look3D ? face : Colour(kFill));

        // The positions inside the box hang on x: the line beside the expand box is at x - 2 and
        // the texts begin at x + 1 or later.
        const int x = r.left + p.diagram->expandBoxSize + 7;
        const int nameBottom = r.top + 3 + p.diagram->nameHeight;
        // This is nameBottom + 4, which leaves room for the line under the name at nameBottom + 1
        // and, in relief, its light partner at nameBottom + 2.
        const int textTop = r.top + 7 + p.diagram->nameHeight;
        // The number gets a third of the text width, rounded down. With 180 units from x to
        // r.right - 3, split is x + 62: the line stands at x + 60, the number ends by x + 59 and
        // the signal starts at x + 62.
        const int split = x + 2 + (r.right - 3 - x) / 3;
        if (look3D) {
            // Light bevel top and left, dark bevel right and bottom, two units each.
            EXPECT_TRUE(p.Column(r.left + 1, r.top, (r.top + r.bottom) / 2 - 4, white));
            EXPECT_TRUE(p.Row(r.top + 1, r.left, r.right - 3, white));
            EXPECT_TRUE(p.Column(r.right - 2, r.top + 1, r.bottom - 2, shadow));
            // The inner bevel lines are checked only past the separators: this one from below the
            // light line at nameBottom + 2, the row at r.bottom - 3 from right of the light line
            // at split - 1.
            EXPECT_TRUE(p.Column(r.right - 3, nameBottom + 3, r.bottom - 2, shadow));
            EXPECT_TRUE(p.Row(r.bottom - 2, r.left + 1, r.right - 2, shadow));
            EXPECT_TRUE(p.Row(r.bottom - 3, split + 1, r.right - 2, shadow));
            // Each separator is a dark line with a light one beside it.
            EXPECT_TRUE(p.Column(x - 2, r.top + 2, r.bottom - 4, shadow));
            EXPECT_TRUE(p.Column(x - 1, r.top + 2, r.bottom - 4, white));
            EXPECT_TRUE(p.Row(nameBottom + 1, x + 1, r.right - 4, shadow));
            EXPECT_TRUE(p.Row(nameBottom + 2, x + 1, r.right - 4, white));
            EXPECT_TRUE(p.Column(split - 2, textTop - 1, r.bottom - 4, shadow));
            EXPECT_TRUE(p.Column(split - 1, textTop, r.bottom - 4, white));
        } else {
            EXPECT_TRUE(p.Column(x - 2, r.top + 2, r.bottom - 3, black));
            // Flat separators are single lines, so the unit that is light in relief keeps the fill
            // here.
            EXPECT_EQ(p.At(x - 1, r.top + 5), Colour(kFill));
            EXPECT_TRUE(p.Row(nameBottom + 1, x + 1, r.right - 2, black));
            EXPECT_TRUE(p.Column(split - 2, textTop - 1, r.bottom - 2, black));
        }

        // The name above, the number in the first third below it and the signal in the rest.
        const QRect name = p.Ink(Colour(kNameInk), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        EXPECT_FALSE(name.isEmpty());
        // This QRect takes a width, not a last column: starting at x + 1, it ends at r.right - 4,
        // the same limit as for the numbers below.
        EXPECT_TRUE(QRect(x + 1, r.top + 3, r.right - 4 - x, p.diagram->nameHeight).contains(name));
        const QRect numbers = p.Ink(Colour(kNumberInk), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        EXPECT_TRUE(QRect(QPoint(x + 1, textTop), QPoint(r.right - 4, r.bottom - 4)).contains(numbers));
        // One ink serves both texts, so each side of the split is searched separately; a search of
        // the whole box would pass with one of them absent.
        EXPECT_FALSE(p.Ink(Colour(kNumberInk), QRect(QPoint(x + 1, textTop), QPoint(split - 3, r.bottom))).isEmpty());
        EXPECT_FALSE(p.Ink(Colour(kNumberInk), QRect(QPoint(split, textTop), QPoint(r.right, r.bottom))).isEmpty());

        // The Global node is a pseudo-node: its own colour, and neither number nor signal.
        const DiagramRect g = p.Box(p.diagram->Global());
        EXPECT_EQ(p.At(g.right - 6, g.top + 5), look3D ? face : Colour(kPseudo));
        EXPECT_TRUE(p.Ink(Colour(kNumberInk), QRect(QPoint(g.left, g.top), QPoint(g.right, g.bottom))).isEmpty());
    }
}

TEST(BlockDiagramPainting, EachTextAloneTakesTheTopLine)
{
    struct Case
    {
        const char* what;
        bool name, number, io;
        QColor ink;
        bool splitLine;
    };
    const Case cases[] = {{"name", true, false, false, Colour(kNameInk), false},
                          {"number", false, true, false, Colour(kNumberInk), false},
                          {"signal", false, false, true, Colour(kNumberInk), false},
                          {"number and signal", false, true, true, Colour(kNumberInk), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintedDiagram p(Options(false, c.name, c.number, c.io));
        const DiagramRect r = p.Box(p.diagram->FindNode(1));
        const int x = r.left + p.diagram->expandBoxSize + 7;
        // Without a name the top line is as high as the number font, which also sets the signal's
        // height.
        const int height = c.name ? p.diagram->nameHeight : p.diagram->numberHeight;
        const QRect whole(QPoint(r.left + 1, r.top + 1), QPoint(r.right - 2, r.bottom - 2));
        const QRect ink = p.Ink(c.ink, whole);
        EXPECT_FALSE(ink.isEmpty());
        // The window starts at r.top + 3, where the name stands when all texts are on, whichever
        // text is drawn.
        EXPECT_TRUE(QRect(x + 1, r.top + 3, r.right - 4 - x, height).contains(ink));
        // Without a name there is no line left of the texts; number and signal have one between them.
        EXPECT_EQ(p.At(x - 2, r.top + 5), c.name ? QColor(Qt::black) : Colour(kFill));
        const int split = x + 2 + (r.right - 3 - x) / 3;
        // Comparing with the flag also checks the opposite: a text alone must not have an unbroken
        // black column at the split.
        EXPECT_EQ(p.Column(split - 2, r.top + 3, r.bottom - 2, Qt::black), c.splitLine);
        if (c.splitLine) {
            EXPECT_FALSE(p.Ink(c.ink, QRect(QPoint(x + 1, r.top), QPoint(split - 3, r.bottom))).isEmpty());
            EXPECT_FALSE(p.Ink(c.ink, QRect(QPoint(split, r.top), QPoint(r.right, r.bottom))).isEmpty());
        }
    }
}

TEST(BlockDiagramPainting, ExpandBoxShowsMinusWhenExpandedAndPlusWhenCollapsed)
{
    PaintedDiagram p(Options(false, true, false, false));
    BlockNode* root = p.diagram->Root();
    for (bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        // Only the flag changes, without PlaceNodes, so the boxes stay where they are and the mark
        // must follow the flag at the next painting.
        root->expanded = expanded;
        p.Repaint();
        DiagramRect box;
        ASSERT_TRUE(root->GetExpandBoxRect(box));
        // For a box from 18 to 28 the middle is 23. The minus runs from 20 to 25, the frame's last
        // column is 27, and 26 between them stays white.
        const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
        EXPECT_TRUE(p.Column(box.left, box.top, box.bottom - 1, Qt::black));
        EXPECT_TRUE(p.Row(box.bottom - 1, box.left, box.right - 1, Qt::black));
        EXPECT_EQ(p.At(box.left + 1, box.top + 1), QColor(Qt::white));
        EXPECT_TRUE(p.Row(midY, box.left + 2, box.right - 3, Qt::black));
        EXPECT_EQ(p.At(box.right - 2, midY), QColor(Qt::white));
        // The upright stroke makes the plus, so it must be there just when the node is collapsed.
        EXPECT_EQ(p.Column(midX, box.top + 2, box.bottom - 3, Qt::black), !expanded);
    }
    // No expand box on a node without tree children.
    root->expanded = true;
    p.Repaint();
    const DiagramRect r = p.Box(p.diagram->FindNode(1));
    EXPECT_EQ(p.At(r.left + 3, (r.top + r.bottom) / 2), Colour(kFill));
}

TEST(BlockDiagramPainting, ArrowHeadPoints)
{
    struct Case
    {
        DiagramPoint a, b;
        ArrowHead head;
    };
    // The first point of a head lies 6 units back from b along the line. For (0, 0) to (30, 40),
    // which is 50 long, that is 30 - 3.6 = 26.4 and 40 - 4.8 = 35.2, cut to (26, 35). On a line of
    // 6 units or less all three points fall on b.
    const Case cases[] = {
        {{0, 0}, {20, 0}, {{14, 0}, {13, -1}, {13, 2}}},        // right
        {{20, 0}, {0, 0}, {{6, 0}, {5, 2}, {5, -1}}},           // left
        {{0, 0}, {0, 20}, {{0, 14}, {1, 14}, {-2, 14}}},        // down
        {{0, 0}, {-20, 0}, {{-14, 0}, {-14, 2}, {-14, -1}}},    // truncated toward zero
        {{0, 0}, {30, 40}, {{26, 35}, {27, 34}, {23, 37}}},     // slanted
        {{0, 0}, {3, 4}, {{3, 4}, {3, 4}, {3, 4}}},             // shorter than the head
        {{0, 0}, {6, 0}, {{6, 0}, {6, 0}, {6, 0}}},             // as long as the head
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << ',' << c.a.y << " -> " << c.b.x << ',' << c.b.y);
        EXPECT_EQ(ArrowHeadPoints(c.a, c.b, 6.0, 45.0), c.head);
    }
}

// What a helper draws on a white image.
template <typename Draw>
QImage Drawn(Draw draw)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// Works like Ink, but on a whole image and without a diagram.
QRect Bounds(const QImage& image, const QColor& colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(BlockDiagramPainting, ArrowsEndInAFilledHeadAndAShortOneOnlyReachesItsEnd)
{
    const QImage arrow = Drawn([](QPainter& p) { DrawArrow(p, {5, 10}, {25, 10}); });
    // The head reaches two units to either side of the line, and its tip covers the end point at x
    // = 25.
    EXPECT_EQ(Bounds(arrow, Qt::black), QRect(QPoint(5, 8), QPoint(25, 12)));
    EXPECT_EQ(arrow.pixelColor(20, 11), QColor(Qt::black));  // filled
    const QImage shortArrow = Drawn([](QPainter& p) { DrawArrow(p, {10, 10}, {13, 10}); });
    // Three units leave no room for a head. Only the line remains, and it stops one unit before
    // its end point, at x = 12.
    EXPECT_EQ(Bounds(shortArrow, Qt::black), QRect(QPoint(10, 10), QPoint(12, 10)));
    // Upwards: the wings of the head lie at (7, 11) and (11, 11).
    const QImage up = Drawn([](QPainter& p) { DrawArrow(p, {10, 30}, {10, 5}); });
    // The black ends at column 10 and row 29, so neither the right wing's column 11 nor the
    // starting row 30 is painted.
    EXPECT_EQ(Bounds(up, Qt::black), QRect(QPoint(7, 5), QPoint(10, 29)));
    EXPECT_EQ(up.pixelColor(10, 5), QColor(Qt::black));
}

TEST(BlockDiagramPainting, ReliefLinesLieLightAboveOrLeftOfTheirFace)
{
    struct Case
    {
        const char* what;
        DiagramPoint a, b, probe, light;  // a point of the face line and where its light line is
    };
    const Case cases[] = {{"horizontal", {5, 20}, {30, 20}, {15, 20}, {15, 19}},
                          {"vertical", {20, 5}, {20, 30}, {20, 15}, {19, 15}},
                          {"flat slope", {5, 10}, {35, 20}, {5, 10}, {6, 9}},
                          {"steep", {10, 5}, {15, 30}, {10, 5}, {9, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = Drawn([&](QPainter& p) {
            // On the white ground of Drawn the light line could not be seen, so the relief is
            // drawn on black.
            p.fillRect(0, 0, 40, 40, Qt::black);
            Draw3DLine(p, c.a, c.b);
        });
        EXPECT_EQ(image.pixel(c.probe.x, c.probe.y), FaceColor().rgb());
        EXPECT_EQ(image.pixelColor(c.light.x, c.light.y), QColor(Qt::white));
        // The dark line mirrors the light one across the face. For the horizontal case, probe (15,
        // 20) and light (15, 19) give dark (15, 21).
        const DiagramPoint dark{2 * c.probe.x - c.light.x, 2 * c.probe.y - c.light.y};
        EXPECT_EQ(image.pixel(dark.x, dark.y), ShadowColor().rgb());
    }
}

TEST(BlockDiagramPainting, HandlesSitBesideTheirPointByPosition)
{
    // Positions 0 to 3 are above, right, below and left, 4 to 7 the corners clockwise from top
    // left, and 8 is centred. Position 0 covers rows 6 to 9 and so ends just above the point at
    // 10.
    const QRect expected[] = {{8, 6, 4, 4},  {10, 8, 4, 4}, {8, 10, 4, 4}, {6, 8, 4, 4}, {6, 6, 4, 4},
                              {10, 6, 4, 4}, {10, 10, 4, 4}, {6, 10, 4, 4}, {8, 8, 4, 4}};
    for (int position = 0; position <= 8; ++position) {
        SCOPED_TRACE(position);
        const QImage image = Drawn([&](QPainter& p) { DrawHandle(p, {10, 10}, position); });
        EXPECT_EQ(Bounds(image, Qt::black), expected[position]);
    }
}

TEST(BlockDiagramPainting, HandlesDrawnTwiceLeaveNoTraceAndDropHiddenSelections)
{
    PaintedDiagram p(Options(true, true, true, true));
    for (const auto& node : p.diagram->Nodes())
        node->selected = true;
    for (const auto& reference : p.diagram->References())
        reference->selected = true;
    // QImage shares its pixels until one copy is written to, so this keeps the state before the
    // handles.
    const QImage before = p.image;
    QPainter painter(&p.image);
    p.diagram->DrawSelections(painter);
    // Without this check the comparison after the second drawing would also pass if no handle were
    // drawn at all.
    EXPECT_NE(p.image, before);
    p.diagram->DrawSelections(painter);
    // The painter must let go of the image before it is compared and copied below.
    painter.end();
    EXPECT_EQ(p.image, before);

    // Collapsing block 0 hides block 1 and the jump to it.
    p.diagram->Root()->expanded = false;
    p.diagram->PlaceNodes();
    p.diagram->RouteAll();
    // Drawing goes to a copy, since this call matters only for the selection flags it clears.
    QImage scratch = p.image;
    QPainter again(&scratch);
    p.diagram->DrawSelections(again);
    EXPECT_FALSE(p.diagram->FindNode(1)->selected);
    EXPECT_TRUE(p.diagram->Root()->selected);
    // The jump to block 1 loses its selection with its route, while the global key to block 2 is
    // still shown and keeps it.
    for (const auto& reference : p.diagram->References())
        EXPECT_EQ(reference->selected, reference->shown);
}

} // namespace
