// The graphic editor's structural edits of the selection: grouping, ungrouping and deleting.
#include "editors/graphic/GraphBlockEditor.h"

#include "model/DGraphicBlock.h"
#include "model/DGrGroup.h"

// Takes the union of the selected rectangles as the frame of a new group, puts the group at the
// block's head and moves the selected objects from the block into it. Stacking follows the block's
// order, not the order of selection, because the members are collected by walking the block.
void GraphBlockEditor::Group()
{
    if (m_selection.empty() || !m_block)
        return;
    EndInteraction();
    GrRect extent;
    for (std::size_t i = 0; i < m_selection.size(); ++i) {
        GrRect rect = m_selection[i]->GetRect();
        rect.Normalize();
        i == 0 ? void(extent = rect) : extent.Union(rect);
    }
    DrawHandles();
    auto made = std::make_unique<DGrGroup>(extent.Left(), extent.Top(), extent.Width(), extent.Height());
    // The reference is taken before AddHead receives the pointer, since made is empty afterwards.
    DGrGroup& group = *made;
    PushUndo();
    m_block->AddHead(std::move(made));
    // From the back to the front: the members run from the backmost former object to the frontmost.
    DContainer::Position position;
    for (DBase* child = m_block->GetLast(position); child;) {
        auto* object = dynamic_cast<DGrObject*>(child);
        // The walk steps on before the child is detached, so that position does not rest on the
        // entry DetachAt removes. The new group is in the block too, but is skipped because it is
        // not selected.
        DContainer::Position here = position;
        child = m_block->GetPrev(position);
        if (!object || !IsSelected(object))
            continue;
        Deselect(object);
        std::unique_ptr<DBase> detached = m_block->DetachAt(here);
        group.AddObject(std::unique_ptr<DGrObject>(static_cast<DGrObject*>(detached.release())));
        MarkModified(nullptr);
        NotifyObject(object, kHintChanged);
    }
    MarkModified(&group);
    NotifyBlockChanged();
    ClearSelection();
    Select(&group);
    m_block->AdjustChildrenSize(int(group.GetSize()));
    DrawHandles();
}

// Works on the first selected object alone, though the whole selection is cleared first. A group
// nested in another group is not taken apart; if the first object is no outermost group, the
// selection just ends up empty.
void GraphBlockEditor::Ungroup()
{
    if (m_selection.empty() || !m_block)
        return;
    EndInteraction();
    DrawHandles();
    DGrObject* first = m_selection.front();
    ClearSelection();
    if (first->IsGroup() && !first->GetGroup()) {
        auto& group = static_cast<DGrGroup&>(*first);
        PushUndo();
        // Size and bounds are read while the members are still inside and the group still exists.
        m_block->AdjustChildrenSize(-int(group.GetSize()));
        const GrRect bounds = group.GetBoundingRect();
        // Member order is back to front: each member put at the head lands in front of the last.
        for (std::unique_ptr<DGrObject>& member : group.RemoveAllMembers(true)) {
            DGrObject* object = member.get();
            m_block->AddHead(std::move(member));
            Select(object);
            NotifyObject(object, kHintChanged);
        }
        DContainer::Position position = m_block->Find(&group);
        m_block->DeleteAt(position);
        MarkModified(nullptr);
        NotifyBlockChanged();
        InvalidateTerminalRect(bounds);
    }
    DrawHandles();
    UpdateStyleBar();
}

// Takes all members out of the object's group and adds them back in the order they come, then
// records the layout anew. An object outside any group is left alone.
void GraphBlockEditor::RebuildGroupOf(DGrObject& object)
{
    DGrGroup* group = object.GetGroup();
    if (!group)
        return;
    for (std::unique_ptr<DGrObject>& member : group->RemoveAllMembers(true))
        group->AddObject(std::move(member));
    group->RecordLayout();
}

void GraphBlockEditor::DeleteForward()
{
    if (m_state == kTyping)
        DeleteTypedChar();
    else
        DeleteSelection();
}

// Takes the front of the selection until none is left; the loop ends because each pass deselects
// its object, even one that stays in the block.
void GraphBlockEditor::DeleteSelection()
{
    if (m_selection.empty() || !m_block)
        return;
    EndInteraction();
    PushUndo();
    DrawHandles();
    while (!m_selection.empty()) {
        DGrObject* object = m_selection.front();
        // Listeners are told while the object still exists, and its bounds are copied below before
        // DeleteAt, for the repaint after it.
        NotifyObject(object, kHintDeleting);
        Deselect(object);
        const GrRect bounds = object->GetBoundingRect();
        // The objects of the terminal's reserved blocks are only deselected.
        if (object->IsOrdinaryBlockMember()) {
            DContainer::Position position = m_block->Find(object);
            if (position) {
                // Otherwise m_lastSelected would go on pointing at the deleted object.
                if (object == m_lastSelected)
                    m_lastSelected = nullptr;
                m_block->DeleteAt(position);
                MarkModified(nullptr);
            }
        }
        NotifyBlockChanged();
        InvalidateTerminalRect(bounds);
    }
    UpdateStyleBar();
}
