/*
 * Checks how BlockDiagram places blocks in cells, routes the jumps between them, answers queries
 * and follows changes of its source. A newly built diagram is already placed, so its cells can be
 * read at once. Later changes of the source take effect through the Sync, Add and Remove calls,
 * and a changed expanded flag through PlaceNodes, with RouteAll after it to renew the routes. The
 * last test compares the placement with PlainPlacement, a simple recursive version, on random
 * graphs.
 */
#include "blockmanager/BlockDiagram.h"
#include "tests/blockmanager/GraphSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Cell = std::pair<std::uint32_t, std::uint32_t>;

// A cell is a column, the number of jumps from the start, and a row. The walk first meets block 2
// at depth 2 through block 1; the direct jump then brings it to depth 1 and makes block 0 its tree
// parent.
TEST(BlockDiagramLayout, PlacesBlocksAtTheirShortestDepth)
{
    Graph g({0, 1, 2}, {{0, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(g.Cell(0), Cell(0, 0));
    EXPECT_EQ(g.Cell(1), Cell(1, 0));
    EXPECT_EQ(g.Cell(2), Cell(1, 1));
    EXPECT_EQ(g.Node(2).treeParent, &g.Node(0));
    EXPECT_EQ(g.diagram->Global()->row, 2u);  // the Global node takes a row of its own below
    EXPECT_EQ(g.diagram->Unref(), nullptr);
    EXPECT_EQ(g.diagram->rowCount, 3u);
    EXPECT_EQ(g.diagram->maxColumn, 1u);
}

TEST(BlockDiagramLayout, TreeParentIsTheLastShortestPathWalked)
{
    // 3 lies at depth 2 both through 1 and through 2: the walk reaches it last through 2.
    Graph g({0, 1, 2, 3}, {{0, 1}, {0, 2}, {1, 3}, {2, 3}});
    EXPECT_EQ(g.Node(3).treeParent, &g.Node(2));
    EXPECT_EQ(g.Cell(3), Cell(2, 1));
    EXPECT_EQ(g.Cell(1), Cell(1, 0));  // 1 has no tree child left: a row of its own
    // The count goes by columns, not by treeParent: block 3 stands one column right of block 1 and
    // so still counts for it, though it hangs under block 2.
    EXPECT_EQ(g.Node(1).treeChildCount, 1u);
}

TEST(BlockDiagramLayout, UnreachedBlocksHangUnderUnref)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> blocks;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> jumps;
        std::uint32_t unrefChild;
    };
    const Case cases[] = {
        {"a block that only jumps to itself", {0, 5}, {{5, 5}}, 5},
        {"the one of two with more jumps to others", {0, 3, 4, 7}, {{3, 4}, {4, 3}, {4, 7}}, 4},
        {"the earlier one of two on a tie", {0, 3, 4}, {{3, 4}, {4, 3}}, 3},
        {"without block 0 the first block nobody points to", {1, 2, 3}, {{2, 3}, {3, 1}}, 2},
    };
    // In the second case block 4 jumps to two others and block 3 to one, so 4 is chosen, and 3 and
    // 7 are reached through it. In the last case nothing points to 2, and the path 2, 3, 1 reaches
    // the rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g(c.blocks, c.jumps);
        BlockNode* unref = g.diagram->Unref();
        ASSERT_NE(unref, nullptr);
        // A single reference is enough in each of these graphs, because the chosen block leads to
        // the other unreached ones.
        ASSERT_EQ(unref->references.size(), 1u);
        EXPECT_EQ(unref->references[0]->toNode, &g.Node(c.unrefChild));
        EXPECT_EQ(unref->references[0]->kind, 7);
        EXPECT_EQ(unref->GetDisplayName(), "Unref");
        for (std::uint32_t number : c.blocks)
            EXPECT_TRUE(g.Node(number).placed) << number;
        // The Unref node is walked after the Global node and so gets the lower row.
        EXPECT_GT(unref->row, g.diagram->Global()->row);
    }
}

TEST(BlockDiagramLayout, UnrefGoesOnceEveryBlockIsReached)
{
    Graph g({0, 1}, {});
    ASSERT_NE(g.diagram->Unref(), nullptr);
    g.source.AddJump(0, 1);
    // The new jump is known only to the source until block 0 is synchronised; the call reports the
    // change and places the blocks again.
    EXPECT_TRUE(g.diagram->SyncBlock(0));
    EXPECT_EQ(g.diagram->Unref(), nullptr);
    EXPECT_EQ(g.Cell(1), Cell(1, 0));
}

TEST(BlockDiagramLayout, GlobalKeysHangUnderTheGlobalNode)
{
    Graph g({0, 1, 2}, {{0, 1}});
    g.source.AddJump(kNoBlock, 2, 2);
    g.source.AddJump(4, 1);  // a jump out of a block that does not exist counts as global
    EXPECT_TRUE(g.diagram->SyncGlobalKeys());
    BlockNode* global = g.diagram->Global();
    EXPECT_EQ(global->row, 1u);
    // A first tree child shares its parent's row, so block 2 stands beside the Global node in row
    // 1.
    EXPECT_EQ(g.Cell(2), Cell(1, 1));
    EXPECT_EQ(g.Node(2).treeParent, global);
    EXPECT_EQ(g.diagram->Unref(), nullptr);
    ASSERT_EQ(global->references.size(), 1u);
    EXPECT_TRUE(global->references[0]->shown);
}

TEST(BlockDiagramLayout, CollapsedNodeHidesItsSubtree)
{
    Graph g({0, 1, 2, 3}, {{0, 1}, {1, 2}, {2, 3}, {1, 1}});
    BlockNode& one = g.Node(1);
    one.expanded = false;
    // Setting the flag moves nothing by itself. Placing comes before routing, because the routes
    // follow the new boxes.
    g.diagram->PlaceNodes();
    g.diagram->RouteAll();
    EXPECT_FALSE(g.Node(2).placed);
    EXPECT_FALSE(g.Node(3).placed);
    // A hidden block holds kNoBlock in both parts of its cell, not its last position.
    EXPECT_EQ(g.Cell(2), Cell(kNoBlock, kNoBlock));
    // A collapsed node still counts the targets that would lie right of it, and so keeps the box
    // that opens it again. Block 2 counts; the jump of block 1 to itself does not, as its column
    // is not greater.
    EXPECT_EQ(one.treeChildCount, 1u);
    EXPECT_FALSE(g.Ref(1, 2).shown);
    EXPECT_TRUE(g.Ref(1, 2).points.empty());
    EXPECT_TRUE(g.Ref(0, 1).shown);
    DiagramRect box;
    EXPECT_TRUE(one.GetExpandBoxRect(box));
    EXPECT_FALSE(g.Node(2).GetExpandBoxRect(box));
    // Row 0 holds blocks 0 and 1, row 1 the Global node.
    EXPECT_EQ(g.diagram->rowCount, 2u);
}

TEST(BlockDiagramGeometry, BoxesAndAttachPoints)
{
    Graph g({0, 1}, {{0, 1}});
    DiagramRect r;
    ASSERT_TRUE(g.Node(1).GetRect(r));
    // Columns are 250 units apart and a box is 210 by 20: column 1 starts at 15 + 250 = 265 and
    // its box ends at 475.
    EXPECT_EQ(r.left, 265);
    EXPECT_EQ(r.top, 25);  // row 0 starts one box height below the top margin
    EXPECT_EQ(r.right, 475);
    EXPECT_EQ(r.bottom, 45);
    const RoutePoint right = g.Node(1).GetAttachPoint(1);
    EXPECT_EQ(right.x, 475);
    EXPECT_EQ(right.y, 35);
    // The range tells how far the point may slide: along the whole right edge, but not off it, so
    // xmin equals x.
    EXPECT_EQ(right.ymin, 25);
    EXPECT_EQ(right.ymax, 45);
    EXPECT_EQ(right.xmin, 475);
    DiagramRect expand;
    ASSERT_TRUE(g.Node(0).GetExpandBoxRect(expand));
    // The expand box is 10 units square, 3 units in from the node's left edge and centred in its
    // height: 25 to 45 leaves 30 to 40.
    EXPECT_EQ(expand.left, 18);
    EXPECT_EQ(expand.top, 30);
    EXPECT_EQ(expand.right, 28);
    EXPECT_EQ(expand.bottom, 40);
    EXPECT_FALSE(g.Node(1).GetExpandBoxRect(expand));
}

TEST(BlockDiagramGeometry, SpreadAttachPointsAlongAnEdge)
{
    struct Case
    {
        bool look3D;
        int edge;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {true, 1, {0, 5, -5, 0, 0, 5, -5}},        // 20 high: +10 passes the span's end 17 below the top
        {false, 1, {0, 5, -5, 0, 0, 5, -5}},       // span ends 18 below the top
        {false, 0, {0, 5, -5, 10, -10, 15, -15}},  // 210 wide: room for many
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "3D " << c.look3D << " edge " << c.edge);
        BlockDiagramOptions options;
        options.ref3DLook = c.look3D;
        Graph g({0}, {}, options);
        BlockNode& node = g.Node(0);
        const RoutePoint middle = node.GetAttachPoint(c.edge);
        // Each call takes the next place on the edge: the middle, then 5 to either side, then 10.
        // On the right edge the fourth place, +10, does not fit and falls back to the middle, and
        // the fifth call begins the series again, hence two zeros in a row.
        for (int offset : c.offsets) {
            const RoutePoint p = node.GetSpreadAttachPoint(c.edge);
            // Places on the right edge differ in y, those on the top edge in x; the other
            // coordinate must stay on the edge.
            EXPECT_EQ(c.edge == 1 ? p.y - middle.y : p.x - middle.x, offset);
            EXPECT_EQ(c.edge == 1 ? p.x : p.y, c.edge == 1 ? middle.x : middle.y);
        }
    }
}

TEST(BlockDiagramRouting, ShapesFollowThePositionsOfTheBoxes)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> blocks;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> jumps;
        // Only this jump's route is checked; the other jumps are there to put the boxes into their
        // cells.
        std::pair<std::uint32_t, std::uint32_t> routed;
        std::size_t points;
        int leaveEdge, enterEdge;  // the edges the first and last points lie on
    };
    // Edges: 0 top, 1 right, 2 bottom, 3 left.
    const Case cases[] = {
        {"same row, next column", {0, 1}, {{0, 1}}, {0, 1}, 2, 1, 3},
        {"same row, back over boxes", {0, 1, 2}, {{0, 1}, {1, 2}, {2, 0}}, {2, 0}, 4, 2, 2},
        {"same column, next row", {0, 1, 2}, {{0, 1}, {0, 2}, {1, 2}}, {1, 2}, 2, 2, 0},
        {"same column, row above", {0, 1, 2}, {{0, 1}, {0, 2}, {2, 1}}, {2, 1}, 2, 0, 2},
        {"same column over a box", {0, 1, 2, 3}, {{0, 1}, {0, 2}, {0, 3}, {1, 3}}, {1, 3}, 4, 1, 1},
        {"left and above, around boxes", {0, 1, 2, 3, 4}, {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 1}}, {4, 1}, 5, 3, 2},
        {"left and below, down first", {0, 1, 2, 3}, {{0, 1}, {1, 2}, {0, 3}, {2, 3}}, {2, 3}, 3, 2, 1},
        {"right and below, sideways first", {0, 1, 2, 4}, {{0, 1}, {0, 2}, {1, 4}, {2, 4}}, {1, 4}, 3, 1, 0},
        {"right and below, around boxes", {0, 1, 2, 3, 4}, {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {1, 4}}, {1, 4}, 5, 1, 0},
        {"through both gaps", {0, 1, 2, 3, 4, 5}, {{0, 1}, {0, 3}, {1, 2}, {3, 4}, {3, 5}, {1, 5}}, {1, 5}, 5, 1, 0},
        {"itself", {0}, {{0, 0}}, {0, 0}, 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cells follow from the walk. In "through both gaps" block 5 lies at depth 2 through
        // both 1 and 3 and is reached last through 3, so it stands in column 2, row 2, with block
        // 4 above it and two rows below block 1.
        Graph g(c.blocks, c.jumps);
        const BlockReference& ref = g.Ref(c.routed.first, c.routed.second);
        ASSERT_EQ(ref.points.size(), c.points);
        // A route may end on a corner, so both ends of an edge count, and right and bottom are
        // coordinates of the edge itself here.
        auto onEdge = [](const BlockNode& node, const RoutePoint& p, int edge) {
            DiagramRect r;
            node.GetRect(r);
            switch (edge) {
            case 0: return p.y == r.top && p.x >= r.left && p.x <= r.right;
            case 1: return p.x == r.right && p.y >= r.top && p.y <= r.bottom;
            case 2: return p.y == r.bottom && p.x >= r.left && p.x <= r.right;
            default: return p.x == r.left && p.y >= r.top && p.y <= r.bottom;
            }
        };
        EXPECT_TRUE(onEdge(*ref.fromNode, ref.points.front(), c.leaveEdge));
        EXPECT_TRUE(onEdge(*ref.toNode, ref.points.back(), c.enterEdge));
        // Written as i + 1 < size, because size() - 1 would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < ref.points.size(); ++i) {
            const RoutePoint& a = ref.points[i];
            const RoutePoint& b = ref.points[i + 1];
            EXPECT_TRUE(a.x == b.x || a.y == b.y) << "segment " << i << " is not orthogonal";
        }
        // Each point must lie within its own range of movement, or a later shift within that range
        // would start from outside it.
        for (const RoutePoint& p : ref.points) {
            EXPECT_LE(p.xmin, p.x);
            EXPECT_GE(p.xmax, p.x);
            EXPECT_LE(p.ymin, p.y);
            EXPECT_GE(p.ymax, p.y);
        }
    }
}

TEST(BlockDiagramRouting, NeighbourInTheRowIsJoinedAtTheSourceHeight)
{
    Graph g({0, 1}, {{0, 1}});
    BlockReference& ref = g.Ref(0, 1);
    // Block 1's left edge already holds an arrow: its next position lies 5 below the middle.
    std::fill(std::begin(g.Node(0).edgeCount), std::end(g.Node(0).edgeCount), 0u);
    // With one arrow counted, the next spread place on this edge is 35 + 5 = 40, while the route
    // leaves block 0 at its middle, 35.
    g.Node(1).edgeCount[3] = 1;
    ref.Route(false);
    // The jump was routed once already when the graph was built; two points show that Route
    // replaces the old ones.
    ASSERT_EQ(ref.points.size(), 2u);
    EXPECT_EQ(ref.points[0].x, 225);
    EXPECT_EQ(ref.points[0].y, 35);
    EXPECT_EQ(ref.points[1].x, 265);
    // Ending at 40 would slant the line or need a bend, so the end takes the height of the start,
    // which lies within block 1's edge.
    EXPECT_EQ(ref.points[1].y, 35);
    EXPECT_EQ(ref.points[1].ymin, 25);
    EXPECT_EQ(ref.points[1].ymax, 45);
    // The arrow is still counted on the edge, although it did not use the spread place.
    EXPECT_EQ(g.Node(1).edgeCount[3], 2u);
}

TEST(BlockDiagramRouting, OverlappingSegmentsArePushedApart)
{
    // Two objects in block 2 jump back to block 0 over block 1: two U routes under the row.
    Graph g({0, 1, 2}, {{0, 1}, {1, 2}, {2, 0}, {2, 0}});
    std::vector<const BlockReference*> back;
    for (const auto& reference : g.diagram->References())
        if (reference->fromNumber == 2)
            back.push_back(reference.get());
    ASSERT_EQ(back.size(), 2u);
    // A U has four points: out of the bottom edge, the two ends of the run under the row, and back
    // into a bottom edge. The gap between the rows goes from 45 to 55, so the first run lies in
    // its middle at 50.
    ASSERT_EQ(back[0]->points.size(), 4u);
    ASSERT_EQ(back[1]->points.size(), 4u);
    // The second bottom run would lie on the first one: it moved up by 5 to the box edge.
    EXPECT_EQ(back[0]->points[1].y, 50);
    EXPECT_EQ(back[1]->points[1].y, 45);
    // Both ends of the run move together, or it would no longer be level.
    EXPECT_EQ(back[1]->points[2].y, 45);
}

TEST(BlockDiagramRouting, StraightRoutesJoinTheNearestAttachPoints)
{
    BlockDiagramOptions options;
    options.refDrawStraight = true;
    Graph g({0, 1, 2}, {{0, 1}, {0, 2}}, options);
    const BlockReference& ref = g.Ref(0, 2);
    // Corners are attach points too: from (225, 45) to (265, 55) is 40 across and 10 down, shorter
    // than between the middles of the facing edges, which are 30 apart in height.
    ASSERT_EQ(ref.points.size(), 2u);
    EXPECT_EQ(ref.points[0].x, 225);  // bottom-right corner of block 0
    EXPECT_EQ(ref.points[0].y, 45);
    EXPECT_EQ(ref.points[1].x, 265);  // top-left corner of block 2
    EXPECT_EQ(ref.points[1].y, 55);
}

TEST(BlockDiagramRouting, RerouteGivesTheSameRoutes)
{
    // Double jumps back to block 0 and jumps both ways between 1 and 4 give routes that compete
    // for places on the edges.
    Graph g({0, 1, 2, 3, 4}, {{0, 1}, {1, 2}, {2, 0}, {2, 0}, {0, 3}, {3, 4}, {4, 1}, {1, 4}});
    std::vector<std::vector<std::pair<int, int>>> before;
    auto routes = [&] {
        std::vector<std::vector<std::pair<int, int>>> all;
        for (const auto& reference : g.diagram->References()) {
            all.emplace_back();
            for (const RoutePoint& p : reference->points)
                all.back().emplace_back(p.x, p.y);
        }
        return all;
    };
    // The coordinates are copied, because RouteAll rewrites the points. It must also begin with
    // fresh edge counts: counts left from the first routing would shift the attach points.
    before = routes();
    g.diagram->RouteAll();
    EXPECT_EQ(routes(), before);
}

TEST(BlockDiagramQueries, HitTests)
{
    Graph g({0, 1, 2}, {{0, 1}, {0, 2}});
    struct Case
    {
        int x, y;
        int node;      // -1: none
        bool expand;
        int refTo;     // -1: none
    };
    const Case cases[] = {
        {15, 25, 0, false, -1},   // top-left corner is inside
        {225, 35, -1, false, 1},  // the right edge is outside the box; the arrow starts there
        {20, 35, 0, true, -1},    // in the expand box
        {245, 35, -1, false, 1},  // on the straight arrow to block 1
        {245, 38, -1, false, 1},  // 3 units off still hits
        {245, 39, -1, false, -1}, // 4 units off misses
        {120, 60, -1, false, 2},  // on the way down to block 2
        {265, 55, 2, false, -1},
        {600, 600, -1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The three queries are independent: a point in the expand box, such as (20, 35), also
        // gives its node. The x of 120 in the table is the middle of block 0's bottom edge, (15 +
        // 225) / 2.
        BlockNode* node = g.diagram->NodeAt(c.x, c.y);
        EXPECT_EQ(node, c.node < 0 ? nullptr : &g.Node(c.node));
        EXPECT_EQ(g.diagram->ExpandBoxAt(c.x, c.y) != nullptr, c.expand);
        BlockReference* ref = g.diagram->ReferenceAt(c.x, c.y);
        EXPECT_EQ(ref, c.refTo < 0 ? nullptr : &g.Ref(0, c.refTo));
    }
}

TEST(BlockDiagramQueries, VisibilityFollowsTheDirectionSettings)
{
    // The direction goes by column, not by row: 0 to 1 counts as lower although both stand in row
    // 0, and 2 to 1 as the same level because both stand in column 1.
    Graph g({0, 1, 2}, {{0, 1}, {1, 0}, {0, 2}, {2, 1}});
    struct Case
    {
        bool lower, higher, same;
        bool down, up, across;
    };
    const Case cases[] = {
        {true, true, true, true, true, true},
        {false, true, true, false, true, true},
        {true, false, true, true, false, true},
        {true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        // The options are changed in place and IsVisible answers from them at once, with no new
        // placement or routing.
        BlockDiagramOptions& options = g.diagram->Options();
        options.refDrawToLower = c.lower;
        options.refDrawToHigher = c.higher;
        options.refDrawToSame = c.same;
        EXPECT_EQ(g.Ref(0, 1).IsVisible(), c.down);
        EXPECT_EQ(g.Ref(1, 0).IsVisible(), c.up);
        EXPECT_EQ(g.Ref(2, 1).IsVisible(), c.across);
    }
}

TEST(BlockDiagramQueries, RubberBandAndCellsAndNames)
{
    Graph g({0, 1, 2}, {{0, 1}, {0, 2}});
    g.source.AddBlock(7, "");
    EXPECT_TRUE(g.diagram->AddBlock(7));
    // The name is cleared on the node itself, so that the display name has only the number to fall
    // back on.
    g.Node(7).name.clear();
    EXPECT_EQ(g.Node(7).GetDisplayName(), "7");
    EXPECT_EQ(g.Node(1).GetDisplayName(), "Block 1");
    // A box must lie wholly inside the band. Block 1 reaches from 265 to 475, so a band starting
    // at 270 cuts it off.
    EXPECT_TRUE(g.Node(1).IsInRect({260, 20, 480, 50}));
    EXPECT_FALSE(g.Node(1).IsInRect({270, 20, 480, 50}));
    EXPECT_TRUE(g.Ref(0, 1).IsInRect({200, 20, 300, 50}));
    EXPECT_TRUE(g.diagram->AnyNodeInCells(1, 1, 0, 0));  // bounds in any order
    EXPECT_FALSE(g.diagram->AnyNodeInCells(2, 0, 5, 9));
}

TEST(BlockDiagramUpdates, SyncKeepsReferencesReportedAgain)
{
    GraphSource source;
    source.AddBlock(0);
    source.AddBlock(1);
    JumpObject* first = source.AddJump(0, 1);
    source.AddJump(0, 1);  // a second object with the same jump
    BlockDiagram diagram(source, {}, "Global", "Unref");
    ASSERT_EQ(diagram.References().size(), 2u);
    // The address is kept to show that synchronising leaves an unchanged reference object in place
    // and does not build a new one.
    BlockReference* kept = diagram.References()[0].get();

    // Nothing changed in the source, so the call reports false.
    EXPECT_FALSE(diagram.SyncBlock(0));
    EXPECT_EQ(diagram.References().size(), 2u);
    EXPECT_EQ(diagram.References()[0].get(), kept);

    source.SetName(0, "Main");
    EXPECT_TRUE(diagram.SyncBlock(0));
    EXPECT_EQ(diagram.FindNode(0)->name, "Main");

    source.DropJumpsOf(first);
    EXPECT_TRUE(diagram.SyncBlock(0));
    ASSERT_EQ(diagram.References().size(), 1u);
    // Both jumps go from 0 to 1, so only their source object tells which one was dropped; first is
    // compared as a pointer and not read.
    EXPECT_NE(diagram.References()[0]->source, first);
    EXPECT_EQ(diagram.FindNode(0)->references.size(), 1u);
}

TEST(BlockDiagramUpdates, AddAndRemoveBlocks)
{
    Graph g({0, 1}, {{0, 1}, {0, 2}});
    // A jump to a block that does not exist is kept with a null toNode and is not drawn, ready to
    // be joined when the block appears.
    EXPECT_EQ(g.Ref(0, 2).toNode, nullptr);
    EXPECT_FALSE(g.Ref(0, 2).IsVisible());
    EXPECT_FALSE(g.diagram->AddBlock(2));  // not in the project yet

    g.source.AddBlock(2);
    // This jump is in the source before AddBlock runs, which must pick up the block's own jumps
    // along with the block.
    g.source.AddJump(2, 1);
    EXPECT_TRUE(g.diagram->AddBlock(2));
    EXPECT_EQ(g.Ref(0, 2).toNode, &g.Node(2));
    EXPECT_EQ(g.Cell(2), Cell(1, 1));
    EXPECT_EQ(g.Ref(2, 1).fromNode, &g.Node(2));

    g.source.DropBlock(2);
    EXPECT_TRUE(g.diagram->SyncBlock(2));  // gone from the project: removed
    EXPECT_EQ(g.diagram->FindNode(2), nullptr);
    // The jump from block 0 outlives its target: it goes back to a null toNode, while the jump out
    // of block 2 disappears with its block.
    EXPECT_EQ(g.Ref(0, 2).toNode, nullptr);
    EXPECT_EQ(g.diagram->References().size(), 2u);
    EXPECT_FALSE(g.diagram->RemoveBlock(2));

    EXPECT_TRUE(g.diagram->RemoveBlock(0));
    EXPECT_EQ(g.diagram->Root(), nullptr);
    // Both jumps belonged to block 0. The reference that now holds block 1 is the Unref node's,
    // and those are kept in UnrefReferences.
    EXPECT_TRUE(g.diagram->References().empty());
    ASSERT_NE(g.diagram->Unref(), nullptr);
    EXPECT_TRUE(g.Node(1).placed);
}

TEST(BlockDiagramUpdates, RemoveReference)
{
    Graph g({0, 1, 2}, {{0, 1}, {1, 2}});
    ASSERT_EQ(g.diagram->Unref(), nullptr);
    // The reference passes to the caller, leaves block 1's list, and the diagram is placed again:
    // block 2 has lost its only path and moves under Unref.
    std::unique_ptr<BlockReference> taken = g.diagram->RemoveReference(&g.Ref(1, 2));
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(g.Node(1).references.empty());
    ASSERT_NE(g.diagram->Unref(), nullptr);
    EXPECT_EQ(g.Node(2).treeParent, g.diagram->Unref());
    // A reference of the Unref node is not the graph's to give away.
    EXPECT_EQ(g.diagram->RemoveReference(g.diagram->UnrefReferences()[0].get()), nullptr);
    // The diagram no longer owns this reference, so a second attempt gives null and not a second
    // owner.
    EXPECT_EQ(g.diagram->RemoveReference(taken.get()), nullptr);
}

// ---- Placement against the plain passes --------------------------------------------------------

// The placement as three plain recursive passes: every path is walked again, as written.
class PlainPlacement
{
public:
    explicit PlainPlacement(BlockDiagram& diagram) : m_diagram(diagram) {}

    void Run()
    {
        for (const auto& node : m_diagram.Nodes()) {
            node->column = node->row = kNoBlock;
            node->placed = false;
        }
        if (BlockNode* root = m_diagram.Root())
            root->column = root->row = 0;
        for (const auto& reference : m_diagram.References())
            reference->shown = false;
        // The second pass is needed for the child counts. With jumps 0 to 1, 1 to 2 and 0 to 2,
        // the first pass counts block 2 for block 1 while it stands in column 2, and only then
        // moves it to column 1. The second pass starts from the final columns and counts none for
        // block 1.
        for (int pass = 0; pass < 2; ++pass) {
            m_depth = m_nextRow = m_maxColumn = 0;
            for (BlockNode* start : Starts())
                PlaceTree(start);
        }
        // The walks above enter a block again on each path that ties or is shorter, and use up
        // rows doing so. This one enters it only under its final tree parent, which closes the
        // gaps.
        m_depth = m_nextRow = m_maxColumn = 0;
        for (BlockNode* start : Starts())
            PlaceTreeCompact(start);
        rowCount = m_nextRow;
        maxColumn = m_maxColumn;
    }

    std::uint32_t rowCount = 0, maxColumn = 0;

private:
    // The order decides the rows: block 0's tree on top, then Global, then Unref. The root and
    // Unref may be missing.
    std::vector<BlockNode*> Starts() const
    {
        std::vector<BlockNode*> starts;
        for (BlockNode* node : {m_diagram.Root(), m_diagram.Global(), m_diagram.Unref()})
            if (node)
                starts.push_back(node);
        return starts;
    }

    void Enter(BlockNode* node)
    {
        // A later visit overwrites an earlier one, so the last path walked decides the cell.
        node->column = m_depth;
        node->row = m_nextRow;
        node->placed = true;
        m_maxColumn = std::max(m_maxColumn, m_depth);
    }

    void PlaceTree(BlockNode* node)
    {
        const std::uint32_t rowAtEntry = m_nextRow;
        Enter(node);
        node->treeChildCount = 0;
        // A collapsed node only counts and does not descend. Targets not placed yet hold kNoBlock,
        // which is above any depth, so they count as well.
        if (!node->expanded) {
            for (BlockReference* r : node->references)
                if (r->toNode && r->toNode->column >= m_depth + 1)
                    ++node->treeChildCount;
        } else {
            ++m_depth;
            for (BlockReference* r : node->references) {
                // Set even when the target block does not exist; being shown depends on the node
                // it leaves.
                r->shown = true;
                BlockNode* to = r->toNode;
                if (!to)
                    continue;
                // A tie descends again, which makes the last of several shortest paths the tree
                // parent. Cycles end here, since a block already on the path has a smaller column
                // than m_depth.
                if (m_depth <= to->column) {
                    to->treeParent = node;
                    PlaceTree(to);
                }
                // Tested after the descent, when the target's column equals m_depth if it was just
                // placed. Two jumps to the same block count twice.
                if (m_depth <= to->column)
                    ++node->treeChildCount;
            }
            --m_depth;
        }
        // A node whose children took no row uses up one itself. Otherwise its row is that of its
        // first child, and the next free row already lies below the subtree.
        if (m_nextRow == rowAtEntry)
            ++m_nextRow;
    }

    // Keeps the tree child counts of the second pass.
    void PlaceTreeCompact(BlockNode* node)
    {
        const std::uint32_t rowAtEntry = m_nextRow;
        Enter(node);
        if (node->expanded) {
            ++m_depth;
            // The marks may be left over from an earlier run.
            for (BlockReference* r : node->references)
                r->visited = false;
            for (std::size_t i = 0; i < node->references.size(); ++i) {
                BlockReference* r = node->references[i];
                // The tree parent comes from the second pass, so each block is entered from one
                // node only.
                if (!r->toNode || r->toNode->treeParent != node || r->visited)
                    continue;
                PlaceTreeCompact(r->toNode);
                // Further jumps to the same child are marked, or its subtree would be placed again
                // in new rows.
                for (std::size_t j = i + 1; j < node->references.size(); ++j)
                    if (node->references[j]->toNode == r->toNode)
                        node->references[j]->visited = true;
            }
            --m_depth;
        }
        if (m_nextRow == rowAtEntry)
            ++m_nextRow;
    }

    BlockDiagram& m_diagram;
    std::uint32_t m_depth = 0, m_nextRow = 0, m_maxColumn = 0;
};

struct Placement
{
    std::vector<std::tuple<std::uint32_t, std::uint32_t, bool, const BlockNode*, std::uint32_t>> nodes;
    std::vector<bool> shown;
    std::uint32_t rowCount, maxColumn;
    bool operator==(const Placement&) const = default;
};

// The two totals are passed in, because PlainPlacement keeps its own while the diagram still holds
// those of its own placement.
Placement Snapshot(const BlockDiagram& diagram, std::uint32_t rowCount, std::uint32_t maxColumn)
{
    Placement p{{}, {}, rowCount, maxColumn};
    // For a block that is not placed, the parent and the child count may be left from an earlier
    // placement, so they are replaced by fixed values.
    for (const auto& node : diagram.Nodes())
        p.nodes.emplace_back(node->column, node->row, node->placed, node->placed ? node->treeParent : nullptr,
                             node->placed ? node->treeChildCount : 0);
    for (const auto& reference : diagram.References())
        p.shown.push_back(reference->shown);
    for (const auto& reference : diagram.UnrefReferences())
        p.shown.push_back(reference->shown);
    return p;
}

TEST(BlockDiagramPlacement, EqualsThePlainPassesOnRandomGraphs)
{
    // The fixed seed repeats the same numbers on every run, so a failing round can be found again.
    std::mt19937 random(20261215);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        GraphSource source;
        const int blockCount = 1 + int(random() % 12);
        std::vector<std::uint32_t> numbers;
        for (std::uint32_t n = 0; n < 15; ++n)
            numbers.push_back(n);
        std::shuffle(numbers.begin(), numbers.end(), random);
        numbers.resize(blockCount);
        // In about three rounds of four block 0 is forced in if the shuffle left it out; the
        // others may also test diagrams without a root.
        if (random() % 4 != 0 && std::find(numbers.begin(), numbers.end(), 0u) == numbers.end())
            numbers[0] = 0;  // most projects have block 0
        for (std::uint32_t n : numbers)
            source.AddBlock(n);
        auto anyNumber = [&]() -> std::uint32_t {
            const unsigned pick = random() % 20;
            // Block numbers end at 14, so 15 to 17 never exist and give jumps with a missing
            // origin or target.
            if (pick == 0)
                return 15 + random() % 3;  // no such block
            return numbers[random() % numbers.size()];
        };
        const int jumpCount = int(random() % (3 * blockCount + 1));
        for (int i = 0; i < jumpCount; ++i)
            source.AddJump(random() % 12 == 0 ? kNoBlock : anyNumber(), anyNumber(), 1 + int(random() % 6));

        BlockDiagram diagram(source, {}, "Global", "Unref");
        // Step 0 checks the placement made by the constructor; steps 1 and 2 collapse about a
        // quarter of the nodes at random and place again.
        for (int collapse = 0; collapse < 3; ++collapse) {
            if (collapse > 0) {
                for (const auto& node : diagram.Nodes())
                    node->expanded = random() % 4 != 0;
                diagram.PlaceNodes();
            }
            // This must be taken before the plain run, which writes its results into the same
            // nodes and references.
            const Placement fast = Snapshot(diagram, diagram.rowCount, diagram.maxColumn);
            PlainPlacement plain(diagram);
            plain.Run();
            const Placement expected = Snapshot(diagram, plain.rowCount, plain.maxColumn);
            ASSERT_TRUE(fast == expected) << "collapse step " << collapse;
        }
    }
}

} // namespace
