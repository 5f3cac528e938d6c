#include "editors/graphic/GraphBlockEditor.h"

#include "model/DGraphicBlock.h"
#include "model/DGrObject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>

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
    p2 = p2 - size + referenceSize;
    if (p2 >= extent) {
        p1 = p1 + extent - p2 - 1;
        p2 = extent - 1;
    }
}

void DisplayExtent(std::int32_t& width, std::int32_t& height)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    width = display ? display->GetPixelWidth() : 1;
    height = display ? display->GetPixelHeight() : 1;
}

} // namespace

void GraphBlockEditor::Arrange(Arrangement arrangement)
{
    if (m_selection.size() < 2)
        return;
    const DGrObject& reference = *m_selection.back();
    const GrRect f = Ordered(reference.GetRect());
    std::int32_t width, height;
    DisplayExtent(width, height);

    COstObjectIterator walk(&m_selection);
    walk.Last();
    bool pushed = false;
    GrRect area;
    for (DGrObject* object = walk.Prev(); object; object = walk.Prev()) {
        if (!pushed) {
            PushUndo();
            pushed = true;
            area = object->GetBoundingRect();
        }
        area.Union(object->GetBoundingRect());
        const GrRect r = Ordered(object->GetRect());
        GrPoint p1 = object->GetRect().TopLeft();
        GrPoint p2 = object->GetRect().BottomRight();
        switch (arrangement) {
        case Arrangement::Left:
            p1.x += f.Left() - r.Left(), p2.x += f.Left() - r.Left();
            break;
        case Arrangement::Right:
            p1.x += f.Right() - r.Right(), p2.x += f.Right() - r.Right();
            break;
        case Arrangement::Top:
            p1.y += f.Top() - r.Top(), p2.y += f.Top() - r.Top();
            break;
        case Arrangement::Bottom:
            p1.y += f.Bottom() - r.Bottom(), p2.y += f.Bottom() - r.Bottom();
            break;
        case Arrangement::VerticalCenter: {
            const std::int32_t dy = (f.Top() + f.Bottom()) / 2 - (r.Top() + r.Bottom()) / 2;
            p1.y += dy, p2.y += dy;
            break;
        }
        case Arrangement::HorizontalCenter: {
            const std::int32_t dx = (f.Left() + f.Right()) / 2 - (r.Left() + r.Right()) / 2;
            p1.x += dx, p2.x += dx;
            break;
        }
        case Arrangement::SameWidth:
        case Arrangement::SameHeight:
        case Arrangement::SameSize:
            p1 = r.TopLeft(), p2 = r.BottomRight();
            if (arrangement != Arrangement::SameHeight)
                MatchExtent(p1.x, p2.x, object->GetWidth(), reference.GetWidth(), width);
            if (arrangement != Arrangement::SameWidth)
                MatchExtent(p1.y, p2.y, object->GetHeight(), reference.GetHeight(), height);
            break;
        case Arrangement::TileVertical:
            object->GetCorners(p1, p2);
            p2.y = p2.y - p1.y + reference.GetBottom() + 1;
            p1.y = reference.GetBottom() + 1;
            break;
        case Arrangement::TileHorizontal:
            object->GetCorners(p1, p2);
            p2.x = p2.x - p1.x + reference.GetRight() + 1;
            p1.x = reference.GetRight() + 1;
            break;
        }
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
    const auto start = [vertical](const DGrObject* o) { return vertical ? o->GetY() : o->GetX(); };
    const auto size = [vertical](const DGrObject* o) { return vertical ? o->GetHeight() : o->GetWidth(); };

    DGrObject* top = m_selection.front();
    for (DGrObject* object : m_selection)
        if (start(object) < start(top))
            top = object;
    DGrObject* bottom = nullptr;
    for (DGrObject* object : m_selection)
        if (object != top && (!bottom || start(object) > start(bottom)))
            bottom = object;
    std::vector<DGrObject*> order;
    std::int32_t sum = size(top);
    for (DGrObject* object : m_selection) {
        if (object == top || object == bottom)
            continue;
        sum += size(object);
        const auto before = std::find_if(order.begin(), order.end(),
                                         [&](const DGrObject* o) { return start(o) > start(object); });
        order.insert(before, object);
    }
    order.push_back(bottom);
    const std::int32_t span = start(bottom) - start(top);
    const auto gap = std::int32_t(std::trunc(double(span - sum) / double(n - 1)));

    PushUndo();
    GrRect area = top->GetBoundingRect();
    std::int32_t before = 0;
    for (std::size_t k = 1; k <= order.size(); ++k) {
        DGrObject* object = order[k - 1];
        area.Union(object->GetBoundingRect());
        const std::int32_t newStart = start(top) + size(top) + std::int32_t(k) * gap + before;
        before += size(object);
        GrRect r = Ordered(object->GetRect());
        const std::int32_t shift = newStart - (vertical ? r.Top() : r.Left());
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
        if (front)
            std::reverse(list.begin(), list.end());
        for (DGrObject* object : list) {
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
    if (m_host)
        m_host->UpdateStyleBar();
}
