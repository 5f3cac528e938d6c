#pragma once

#include "core/BlockReferenceSink.h"
#include "core/DTextFields.h"
#include "core/Printable.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

class BlockDiagram;
class DBlock;
class DBlockDiagramSettings;
class QPainter;

// A corner of a route with the range within which the overlap resolution may move it.
struct RoutePoint
{
    std::int32_t x = 0, y = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct DiagramRect
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class BlockReference;

// One box of the diagram: a block, or a pseudo-node (Global, Unref) that has only a text.
class BlockNode
{
public:
    static constexpr std::uint32_t kNone = 65535;

    BlockNode(BlockDiagram& diagram, std::uint32_t number, std::string name, std::string ioText, DBlock* block);

    // The box text (ANSI): the name, or the block number when the name is empty.
    std::string GetDisplayName() const;
    // The same in the terminal's OEM set, as the texts of the project hold it: the label of a jump
    // to the block.
    std::string GetLabelText() const;
    // The box in diagram units; false when the node has no cell.
    bool GetRect(DiagramRect& rect) const;
    // The expand box; false when the node shows none.
    bool GetExpandBoxRect(DiagramRect& rect) const;
    bool HitTest(std::int32_t x, std::int32_t y) const;
    bool HitTestExpandBox(std::int32_t x, std::int32_t y) const;
    bool IsInRect(const DiagramRect& rect) const;
    // Edge middles 0..3 (top, right, bottom, left), corners 4..7 (top-left, top-right, bottom-right, bottom-left).
    RoutePoint GetAttachPoint(int index) const;
    // The next free attachment position on an edge; counts it.
    RoutePoint GetSpreadAttachPoint(int edge);
    // Paints the box in diagram units, then what hangs off it: an expanded node its tree children
    // and all its references, a collapsed one only its references to placed nodes. depth counts the
    // levels of expanded nodes being drawn.
    void Draw(QPainter& painter, int& depth) const;
    // The eight handles around the box, inverting what is under them.
    void DrawHandles(QPainter& painter) const;

    BlockDiagram& diagram;
    std::uint32_t number;
    std::string name;
    std::string ioText;
    bool expanded = true;
    std::uint32_t column = kNone;
    std::uint32_t row = kNone;
    bool reached = false;
    bool placed = false;
    bool selected = false;
    std::uint32_t treeChildCount = 0;
    std::vector<BlockReference*> references;  // outgoing, owned elsewhere
    DBlock* block;
    BlockNode* treeParent = nullptr;
    std::uint32_t edgeCount[4] = {0, 0, 0, 0};
};

// One arrow: a jump that an object reports from one block to another.
class BlockReference
{
public:
    BlockReference(BlockDiagram& diagram, std::uint32_t fromNumber, std::uint32_t toNumber, int kind, DBase* source);

    bool IsSame(const BlockReference& other) const;
    // Looks both nodes up again; a reference without a source block keeps its from node.
    void ResolveNodes();
    bool IsVisible() const;
    // The nearest pair of attachment points of the two boxes.
    void GetClosestEndPoints(RoutePoint& from, RoutePoint& to) const;
    bool HitTest(std::int32_t x, std::int32_t y) const;
    bool IsInRect(const DiagramRect& rect) const;
    // Routes the reference; the first pass (keep false) discards the old route.
    void Route(bool keep);
    // The route as lines with an arrow head on the last segment; nothing while not visible.
    void Draw(QPainter& painter) const;
    // A handle on each corner of the route, or on the two closest end points without a route.
    void DrawHandles(QPainter& painter) const;

    BlockDiagram& diagram;
    int kind;
    std::uint32_t fromNumber;
    std::uint32_t toNumber;
    BlockNode* fromNode = nullptr;
    BlockNode* toNode = nullptr;
    DBase* source;
    bool shown = false;
    bool selected = false;
    bool visited = false;
    std::vector<RoutePoint> points;

private:
    void RouteShape(bool keep);
    void RouteOrthogonal(bool keep);
    void ResolveOverlaps();
    bool ShiftOffFirstOverlap(RoutePoint& a, RoutePoint& b, bool unrefList) const;
    bool ShiftOffOverlap(RoutePoint& a, RoutePoint& b, const BlockReference& other) const;
};

// Where the diagram reads the project: its blocks and the jumps its objects report.
class BlockDiagramSource
{
public:
    struct Block
    {
        std::uint32_t number = 0;
        std::string name;
        std::string ioText;
        DBlock* block = nullptr;
    };

    virtual ~BlockDiagramSource() = default;
    virtual std::vector<Block> GetBlocks() const = 0;                        // in container order
    virtual bool FindBlock(std::uint32_t number, Block& block) const = 0;
    virtual void ReportAll(BlockReferenceSink& sink) const = 0;              // every object's jumps
    virtual void ReportBlock(std::uint32_t number, BlockReferenceSink& sink) const = 0;
    virtual void ReportGlobalKeys(BlockReferenceSink& sink) const = 0;       // the project's function keys
};

// The diagram's copy of the project's display settings (all but the scale).
struct BlockDiagramOptions
{
    LogFont nameLogFont, numberLogFont;
    int nameFontSize = 0, numberFontSize = 0;  // in points, as the settings carry them
    bool block3DLook = false;
    bool blockDrawName = true;
    bool blockDrawNo = false;
    bool blockDrawIO = false;
    std::uint32_t colorBlockGraph = 0, colorBlockText = 0, colorBlockSystem = 0, colorBlockPseudo = 0;
    std::uint32_t colorBlockTextName = 0, colorBlockTextNo = 0;
    bool refDrawToHigher = true;
    bool refDrawToSame = true;
    bool refDrawToLower = true;
    bool ref3DLook = false;
    bool refDrawStraight = false;
    std::uint32_t colorRefText = 0;
    bool editInsertKeyField = false, editDelKeyField = false, editDelRef = false, openNewBlock = false;

    void Load(const DBlockDiagramSettings& settings);
    void Store(DBlockDiagramSettings& settings) const;
};

// Measures the box texts on the device the diagram is drawn on.
class BlockDiagramDevice
{
public:
    struct Metrics
    {
        int height = 0;            // character cell height; may be negative as a font's height is
        int averageCharWidth = 0;
    };

    virtual ~BlockDiagramDevice() = default;
    // Selects the font for the following widths and answers its metrics.
    virtual Metrics SelectFont(const LogFont& font) = 0;
    virtual int TextWidth(const std::string& text) const = 0;
};

// The graph of blocks and jumps, laid out as a tree growing right from block 0. Rebuilt from the
// project and brought up to date block by block; never stored. Printed, it is the listing's
// "Block Manager" section.
class BlockDiagram final : public BlockReferenceSink, public Printable
{
public:
    BlockDiagram(const BlockDiagramSource& source, const BlockDiagramOptions& options, std::string globalText,
                 std::string unrefText);
    ~BlockDiagram() override;

    void AddReference(std::uint32_t sourceBlock, std::uint32_t targetBlock, int kind, DBase& object) override;

    void BuildFromProject();
    bool AddBlock(std::uint32_t number);
    bool SyncBlock(std::uint32_t number);
    bool RemoveBlock(std::uint32_t number);
    bool SyncGlobalKeys();
    // Takes the reference out of the graph; the caller keeps the object.
    std::unique_ptr<BlockReference> RemoveReference(BlockReference* reference);

    // Fits the box size to the fonts on the device; routes again when the size or fonts changed.
    void ApplySettings(BlockDiagramDevice& device);

    void Layout();
    void PlaceNodes();
    void RouteAll();

    // Paints the diagram in diagram units: the tree from block 0, then the Global and Unref nodes.
    void DrawAll(QPainter& painter) const;
    // The handles of the selected nodes and shown references; a node no longer placed or a
    // reference no longer shown loses its selection.
    void DrawSelections(QPainter& painter);

    // The section on pages of its own: the whole diagram fitted to one page (scale 0 of the print
    // selection), or at the scale on as many pages as it takes, one page per tile holding a block.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return true; }
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;

    BlockNode* FindNode(std::uint32_t number) const;
    BlockNode* NodeAt(std::int32_t x, std::int32_t y) const;
    BlockNode* ExpandBoxAt(std::int32_t x, std::int32_t y) const;
    BlockReference* ReferenceAt(std::int32_t x, std::int32_t y) const;
    bool AnyNodeInCells(std::uint32_t c1, std::uint32_t r1, std::uint32_t c2, std::uint32_t r2) const;

    const std::vector<std::unique_ptr<BlockNode>>& Nodes() const { return m_nodes; }
    const std::vector<std::unique_ptr<BlockReference>>& References() const { return m_references; }
    const std::vector<std::unique_ptr<BlockReference>>& UnrefReferences() const { return m_unrefReferences; }
    BlockNode* Root() const { return m_root; }
    BlockNode* Global() const { return m_global; }
    BlockNode* Unref() const { return m_unref; }
    BlockDiagramOptions& Options() { return m_options; }
    const BlockDiagramOptions& Options() const { return m_options; }

    std::int32_t columnPitch = 250, rowPitch = 30, boxHeight = 20, boxWidth = 210;
    std::int32_t leftMargin = 15, topMargin = 5, expandBoxSize = 10;
    std::uint32_t maxColumn = 0, rowCount = 0;
    int nameHeight = 0, numberHeight = 0;

private:
    friend class BlockReference;

    // A segment of a route on a line, by the route's rank (references first, then the Unref
    // node's) and its extent along the line.
    struct LineSegment
    {
        std::uint32_t rank;
        std::int32_t low, high;
    };

    // The routes' segments by the line they lie on, so that the overlap resolution asks only the
    // segments that can overlap; kept in step with every route from the start of RouteAll.
    void IndexRoute(const BlockReference& reference, bool add);
    // The segments on the line, in rank order; null when none lies on it.
    const std::vector<LineSegment>* SegmentsOnLine(bool vertical, std::int32_t coordinate) const;
    const BlockReference* RouteOfRank(std::uint32_t rank) const { return m_routeByRank[rank]; }
    std::uint32_t FirstUnrefRank() const { return std::uint32_t(m_references.size()); }

    void MarkReachable(BlockNode* node);
    void LinkGlobalReferences();
    void LinkUnreferencedBlocks();
    void ComputeColumns();
    void ChooseTreeParents();
    void PlaceTreeCompact(BlockNode* node, std::uint32_t& depth, std::uint32_t& nextRow);
    void IndexCells();
    bool Reconcile(BlockNode& node);
    void DestroyReference(BlockReference* reference);
    BlockNode& AppendNode(const BlockDiagramSource::Block& block);

    const BlockDiagramSource& m_source;
    BlockDiagramOptions m_options;
    std::string m_unrefText;
    std::vector<std::unique_ptr<BlockReference>> m_references;
    std::vector<std::unique_ptr<BlockReference>> m_unrefReferences;  // the Unref node's own
    std::vector<std::unique_ptr<BlockNode>> m_nodes;
    std::vector<std::unique_ptr<BlockReference>> m_collected;
    bool m_collecting = false;
    BlockNode* m_root = nullptr;
    BlockNode* m_global = nullptr;
    BlockNode* m_unref = nullptr;
    std::vector<BlockNode*> m_unreached;                 // linking scratch, in nodes order
    // Linking scratch: the references of each block node, in references order. Only blocks are
    // marked reachable, and their references keep their from node while the linking runs.
    std::unordered_map<const BlockNode*, std::vector<BlockReference*>> m_referencesFrom;
    std::vector<std::vector<std::uint32_t>> m_cellRows;  // placed rows of each column, sorted
    std::unordered_map<const BlockReference*, std::uint32_t> m_routeRank;
    std::vector<const BlockReference*> m_routeByRank;
    std::unordered_map<std::int64_t, std::vector<LineSegment>> m_segmentsOnLine;
};
