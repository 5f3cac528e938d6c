/*
 * Moves and resizes selected objects, spaces them evenly and changes their order in the block.
 * Arrange fits the other objects to the last one in the selection, while SpaceEvenly works from
 * the outermost objects and needs three. Both push an undo state before the first change, then set
 * corners, mark and notify object by object, and gather the old and new bounding rectangles for
 * one repaint at the end. MoveSelectedTo detaches objects and reinserts them at the head or tail
 * of the block.
 */
#include "editors/graphic/GraphBlockEditor.h"

#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>

// The first six values move an object and keep its size, the three Same values change its extent,
// and the two Tile values set it against the reference's bottom or right edge.
enum class GraphBlockEditor::Arrangement {
    Left, Right, Top, Bottom, VerticalCenter, HorizontalCenter, SameWidth, SameHeight, SameSize, TileVertical,
    TileHorizontal
};

namespace {

GrRect Ordered(GrRect rect)
{
    rect.Normalize();
    return rect;
}

// Makes p1..p2 as wide as the reference, pushed left to end on the display's last column when it
// would pass it. Horizontal or, with swapped axes, vertical.
void MatchExtent(std::int32_t& p1, std::int32_t& p2, std::int32_t size, std::int32_t referenceSize, std::int32_t extent)
{
    // Expects p1 to be the lower end. With p1 100, p2 149, size 50, reference 80 and extent 160
    // the end would be 179, so p1 becomes 80 and p2 159, which is again 80 wide.
    const std::int64_t end = std::int64_t(p2) - size + referenceSize;
    p2 = GrClamp(end);
    if (end >= extent) {
        p1 = GrClamp(std::int64_t(p1) + extent - end - 1);
        p2 = extent - 1;
    }
}

void DisplayExtent(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Without a display the extent is 1, so callers still get a defined number.
    width = display ? display->GetPixelWidth() : 1;
    height = display ? display->GetPixelHeight() : 1;
}

} // namespace

void GraphBlockEditor::Arrange(Arrangement arrangement)
{
    if (m_selection.size() < 2)
        return;
    // The last selected object is the reference. It is read throughout the loop and must not
    // change during it.
    const DGrObject& reference = *m_selection.back();
    const GrRect f = Ordered(reference.GetRect());
    std::int32_t width, height;
    DisplayExtent(width, height);

    COstObjectIterator walk(&m_selection);
    // Leaves the walk on the object before the last, so the reference itself is never visited.
    walk.Last();
    bool pushed = false;
    GrRect area;
    for (DGrObject* object = walk.Prev(); object; object = walk.Prev()) {
        // One undo state covers the whole command and has to be taken before the first object
        // changes.
        if (!pushed) {
            PushUndo();
            pushed = true;
            area = object->GetBoundingRect();
        }
        // The old place goes into the area here and the new one after the change, so both get
        // repainted.
        area.Union(object->GetBoundingRect());
        const GrRect r = Ordered(object->GetRect());
        // These are the corners as the object stores them; r is the ordered copy used for
        // measuring. Adding one step to both corners keeps their order as it was.
        GrPoint p1 = object->GetRect().TopLeft();
        GrPoint p2 = object->GetRect().BottomRight();
        // In 64 bits: positions from a file may lie anywhere in the 32-bit range.
        const auto move = [&](std::int64_t dx, std::int64_t dy) {
            const GrPoint step(GrClamp(dx), GrClamp(dy));
            p1.Offset(step), p2.Offset(step);
        };
        // For a reference from 10 to 29 the middle is 19, for an object from 100 to 105 it is 102,
        // so the object moves by -83.
        const auto middle = [](std::int64_t low, std::int64_t high) { return (low + high) / 2; };
        switch (arrangement) {
        case Arrangement::Left:
            move(std::int64_t(f.Left()) - r.Left(), 0);
            break;
        case Arrangement::Right:
            move(std::int64_t(f.Right()) - r.Right(), 0);
            break;
        case Arrangement::Top:
            move(0, std::int64_t(f.Top()) - r.Top());
            break;
        case Arrangement::Bottom:
            move(0, std::int64_t(f.Bottom()) - r.Bottom());
            break;
        case Arrangement::VerticalCenter:
            move(0, middle(f.Top(), f.Bottom()) - middle(r.Top(), r.Bottom()));
            break;
        case Arrangement::HorizontalCenter:
            move(middle(f.Left(), f.Right()) - middle(r.Left(), r.Right()), 0);
            break;
        case Arrangement::SameWidth:
        case Arrangement::SameHeight:
        case Arrangement::SameSize:
            p1 = r.TopLeft(), p2 = r.BottomRight();
            // SameSize passes this test and the next one; SameWidth passes only this one and
            // SameHeight only the next.
            if (arrangement != Arrangement::SameHeight)
                MatchExtent(p1.x, p2.x, object->GetWidth(), reference.GetWidth(), width);
            if (arrangement != Arrangement::SameWidth)
                MatchExtent(p1.y, p2.y, object->GetHeight(), reference.GetHeight(), height);
            break;
        case Arrangement::TileVertical:
            object->GetCorners(p1, p2);
            // Has to come before p1.y is overwritten, as the height is taken from it. With p1.y
            // 40, p2.y 59 and a reference bottom of 99, p2.y becomes 119 and p1.y 100.
            p2.y = GrClamp(std::int64_t(p2.y) - p1.y + reference.GetBottom() + 1);
            p1.y = GrClamp(std::int64_t(reference.GetBottom()) + 1);
            break;
        case Arrangement::TileHorizontal:
            object->GetCorners(p1, p2);
            p2.x = GrClamp(std::int64_t(p2.x) - p1.x + reference.GetRight() + 1);
            p1.x = GrClamp(std::int64_t(reference.GetRight()) + 1);
            break;
        }
        // An object that fails this test keeps its corners and is not marked as modified.
        if (object->IsOutsideSpecialBlock()) {
            object->SetCorners(p1, p2);
            MarkModified(object);
        }
        NotifyBlockChanged();
        area.Union(object->GetBoundingRect());
        NotifyObject(object, kHintChanged);
    }
    if (pushed)
        InvalidateTerminalRect(area);
}

void GraphBlockEditor::AlignLeft() { Arrange(Arrangement::Left); }
void GraphBlockEditor::AlignRight() { Arrange(Arrangement::Right); }
void GraphBlockEditor::AlignTop() { Arrange(Arrangement::Top); }
void GraphBlockEditor::AlignBottom() { Arrange(Arrangement::Bottom); }
void GraphBlockEditor::AlignVerticalCenter() { Arrange(Arrangement::VerticalCenter); }
void GraphBlockEditor::AlignHorizontalCenter() { Arrange(Arrangement::HorizontalCenter); }
void GraphBlockEditor::MakeSameWidth() { Arrange(Arrangement::SameWidth); }
void GraphBlockEditor::MakeSameHeight() { Arrange(Arrangement::SameHeight); }
void GraphBlockEditor::MakeSameSize() { Arrange(Arrangement::SameSize); }
void GraphBlockEditor::TileVertical() { Arrange(Arrangement::TileVertical); }
void GraphBlockEditor::TileHorizontal() { Arrange(Arrangement::TileHorizontal); }
void GraphBlockEditor::SpaceEvenlyVertical() { SpaceEvenly(true); }
void GraphBlockEditor::SpaceEvenlyHorizontal() { SpaceEvenly(false); }

void GraphBlockEditor::SpaceEvenly(bool vertical)
{
    const std::size_t n = m_selection.size();
    if (n < 3)
        return;
    // In 64 bits: positions and sizes from a file may lie anywhere in the 32-bit range.
    const auto start = [vertical](const DGrObject* o) { return std::int64_t(vertical ? o->GetY() : o->GetX()); };
    const auto size = [vertical](const DGrObject* o) {
        return std::int64_t(vertical ? o->GetHeight() : o->GetWidth());
    };

    // Among equal starts the object selected first is taken. It stays in place and is the base for
    // all new positions.
    DGrObject* top = m_selection.front();
    for (DGrObject* object : m_selection)
        if (start(object) < start(top))
            top = object;
    DGrObject* bottom = nullptr;
    // Leaving out top matters when all starts are equal: otherwise one object could be both ends.
    for (DGrObject* object : m_selection)
        if (object != top && (!bottom || start(object) > start(bottom)))
            bottom = object;
    std::vector<DGrObject*> order;
    // The bottom object's size is left out because the span runs from start to start.
    std::int64_t sum = size(top);
    for (DGrObject* object : m_selection) {
        if (object == top || object == bottom)
            continue;
        sum += size(object);
        // Inserts before the first object that starts later, which sorts by start and keeps the
        // selection order among equals.
        const auto before = std::find_if(order.begin(), order.end(),
                                         [&](const DGrObject* o) { return start(o) > start(object); });
        order.insert(before, object);
    }
    order.push_back(bottom);
    const std::int64_t span = start(bottom) - start(top);
    // There are n - 1 gaps. For starts 0, 30, 101 and sizes 10, 20, 10 the span is 101 and the sum
    // 30, so 71 / 2 is cut to 35. The new starts are 45 and 100: the last object also moves, by
    // the lost remainder. If the sizes exceed the span the gap is negative and the objects
    // overlap.
    const auto gap = std::int64_t(std::trunc(double(span - sum) / double(n - 1)));

    PushUndo();
    GrRect area = top->GetBoundingRect();
    std::int64_t before = 0;
    for (std::size_t k = 1; k <= order.size(); ++k) {
        DGrObject* object = order[k - 1];
        area.Union(object->GetBoundingRect());
        // Here before holds the sizes of the objects already placed after top, so this object's
        // own size is added only afterwards.
        const std::int64_t newStart = start(top) + size(top) + std::int64_t(k) * gap + before;
        before += size(object);
        GrRect r = Ordered(object->GetRect());
        const std::int32_t shift = GrClamp(newStart - (vertical ? r.Top() : r.Left()));
        r.Offset(vertical ? 0 : shift, vertical ? shift : 0);
        if (object->IsOutsideSpecialBlock()) {
            object->SetCorners(r.TopLeft(), r.BottomRight());
            MarkModified(object);
        }
        NotifyBlockChanged();
        area.Union(object->GetBoundingRect());
        NotifyObject(object, kHintChanged);
    }
    InvalidateTerminalRect(area);
}

void GraphBlockEditor::MoveToFront() { MoveSelectedTo(true); }
void GraphBlockEditor::MoveToBack() { MoveSelectedTo(false); }

void GraphBlockEditor::MoveSelectedTo(bool front)
{
    std::vector<DGrObject*> list;
    CollectSelectedInBlockOrder(list);
    if (!list.empty()) {
        PushUndo();
        // Each object goes in at the head, so the last one inserted ends up first. With A B C D
        // and B, D selected, D and then B are moved, which gives B D A C and keeps their order.
        if (front)
            std::reverse(list.begin(), list.end());
        for (DGrObject* object : list) {
            // Looked up anew for each object, as every detach and insert changes the block. The
            // object pointer stays valid because ownership only passes through detached.
            DContainer::Position position = m_block->Find(object);
            std::unique_ptr<DBase> detached = m_block->DetachAt(position);
            if (front)
                m_block->AddHead(std::move(detached));
            else
                m_block->AddTail(std::move(detached));
            MarkModified(object);
        }
        NotifyBlockChanged();
        InvalidateAll();
    }
    // Runs even when nothing was selected.
    if (m_host)
        m_host->UpdateStyleBar();
}
