/*
 * Runs a drag inside the tree from separate mouse and timer events. A left press notes the item, a
 * move past the drag distance calls BeginDrag, later moves go to DragTo, and the release goes to
 * Drop, which ends the drag before it tells the owner. While the pointer rests, OnTimer scrolls or
 * opens an item, working from m_lastPoint. BeginDrag and EndDrag belong together: the second
 * undoes the capture, the picture and the item pointers that a drag sets up.
 */
#include "uikit/CDragDropTreeCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

CDragDropTreeCtrl::CDragDropTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // The tree runs its own drag loop, never the framework's.
    setDragEnabled(false);
    setDragDropMode(NoDragDrop);
    // Makes one scroll bar step one row, which ScrollLine counts on.
    setVerticalScrollMode(ScrollPerItem);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

CDragDropTreeCtrl::~CDragDropTreeCtrl() = default;

DragDropTreeOwner* CDragDropTreeCtrl::Owner() const
{
    // Searched on each call, so the answer follows a change of parent; callers must expect null.
    for (QWidget* window = parentWidget(); window; window = window->parentWidget())
        if (auto* owner = dynamic_cast<DragDropTreeOwner*>(window))
            return owner;
    return nullptr;
}

bool CDragDropTreeCtrl::InBottomZone(QPoint point) const
{
    const int height = viewport()->height();
    // In a viewport 200 pixels high the zone is y 180 to 200; a point below the viewport is
    // outside it.
    return point.y() >= height - kEdgeZone && point.y() <= height;
}

void CDragDropTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // The right button cancels a drag and else edits; the tree itself does nothing with it.
    if (event->button() == Qt::RightButton) {
        if (m_dragging)
            EndDrag();
        else if (DragDropTreeOwner* owner = Owner())
            owner->EditTreeItem(event->modifiers(), event->position().toPoint());
        return;
    }
    // Further presses during a drag are swallowed, so the tree does not change its selection.
    if (m_dragging)
        return;
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->position().toPoint();
        // Null over empty space, and then no move starts a drag.
        m_pressedItem = itemAt(m_pressPoint);
    }
}

void CDragDropTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        DragTo(point);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
    // The distance is the sum of both directions: with a limit of 10, moving 6 across and 4 down
    // is enough.
    if ((event->buttons() & Qt::LeftButton) && m_pressedItem
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* item = m_pressedItem;
        // Cleared first, so that a drag BeginDrag refuses is not tried again on every move until
        // the next press.
        m_pressedItem = nullptr;
        BeginDrag(item, m_pressPoint);
        if (m_dragging)
            DragTo(point);
    }
}

void CDragDropTreeCtrl::BeginDrag(QTreeWidgetItem* item, QPoint point)
{
    if (!item->parent())
        return;
    const QRect rect = visualItemRect(item);
    // Taken before the label exists. A null picture returns before any drag state is set, so no
    // half-begun drag remains.
    const QPixmap picture = viewport()->grab(rect);
    if (picture.isNull())
        return;
    // Keeps the picture where it was gripped: a press at (50, 47) on a row starting at (20, 40)
    // gives (30, 7), and a pointer at (80, 100) later puts the picture at (50, 93).
    m_hotSpot = point - rect.topLeft();
    m_dragImage = new QLabel(viewport());
    m_dragImage->setPixmap(picture);
    // The label lies under the pointer and must not take the mouse events itself.
    m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragImage->resize(picture.size());
    grabMouse();
    m_lastPoint = point;
    ShowDragImage(true);
    m_dragging = true;
    m_draggedItem = item;
}

void CDragDropTreeCtrl::ShowDragImage(bool show)
{
    if (!m_dragImage)
        return;
    m_dragImage->move(m_lastPoint - m_hotSpot);
    m_dragImage->setVisible(show);
}

void CDragDropTreeCtrl::DragTo(QPoint point)
{
    // Each move restarts the wait, so scrolling or opening begins only once the pointer has rested
    // for kFirstDelay.
    m_timer.stop();
    m_lastPoint = point;
    ShowDragImage(true);
    UpdateDropTarget(point);
    viewport()->setCursor(m_dropTarget ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    const bool collapsedTarget = m_dropTarget && m_dropTarget->childCount() > 0 && !m_dropTarget->isExpanded();
    if (InTopZone(point) || InBottomZone(point) || collapsedTarget)
        m_timer.start(kFirstDelay);
}

void CDragDropTreeCtrl::UpdateDropTarget(QPoint point)
{
    QTreeWidgetItem* candidate = itemAt(point);
    DragDropTreeOwner* owner = Owner();
    const bool allowed = m_draggedItem && candidate && owner && owner->CanDropItem(m_draggedItem, candidate);
    ShowDragImage(false);
    if (allowed) {
        m_dropTarget = candidate;
    } else {
        m_dropTarget = nullptr;
        // Without a target no row may look like one, so the selection goes too.
        clearSelection();
        setCurrentItem(nullptr);
    }
    // The highlight is painted by drawRow from m_dropTarget, so a new target needs a repaint to
    // show.
    viewport()->update();
    ShowDragImage(true);
}

bool CDragDropTreeCtrl::ScrollLine(int direction)
{
    QTreeWidgetItem* first = itemAt(0, 0);
    ShowDragImage(false);
    verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
    ShowDragImage(true);
    // At the end of the scroll range the first row stays the same, which tells OnTimer to stop.
    return itemAt(0, 0) != first;
}

void CDragDropTreeCtrl::OnTimer()
{
    if (!m_dragging)
        return;
    // Switches from the first delay to the repeat delay: a pointer resting in an edge zone scrolls
    // after 300 ms, then every 150 ms. The branches below stop the timer when there is nothing
    // left to repeat.
    m_timer.start(kRepeatDelay);
    const QPoint point = m_lastPoint;
    if (InTopZone(point) || InBottomZone(point)) {
        if (ScrollLine(InTopZone(point) ? -1 : 1)) {
            // The rows moved under a resting pointer, so another item may now be the target.
            UpdateDropTarget(point);
            return;
        }
        // Nothing left to scroll; the item under the pointer may still be opened below.
        m_timer.stop();
    }
    QTreeWidgetItem* item = itemAt(point);
    if (item && item->childCount() > 0 && !item->isExpanded()) {
        ShowDragImage(false);
        item->setExpanded(true);
        ShowDragImage(true);
        m_timer.stop();
    }
}

void CDragDropTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Forgets the press, so that a later move cannot start a drag from it.
    m_pressedItem = nullptr;
    if (!m_dragging) {
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    Drop(event->modifiers());
}

void CDragDropTreeCtrl::Drop(Qt::KeyboardModifiers keys)
{
    // Both pointers are copied because EndDrag clears them. The owner is called last, when the
    // mouse is released and the tree holds no drag pointers, so it may change the items or open a
    // dialog.
    QTreeWidgetItem* target = m_dropTarget;
    QTreeWidgetItem* dragged = m_draggedItem;
    EndDrag();
    if (DragDropTreeOwner* owner = Owner())
        owner->DropItem(dragged, target, keys);
}

void CDragDropTreeCtrl::EndDrag()
{
    m_timer.stop();
    ShowDragImage(false);
    releaseMouse();
    m_dragging = false;
    m_dropTarget = nullptr;
    m_draggedItem = nullptr;
    // Repaints without the target's highlight, now that m_dropTarget is null.
    viewport()->update();
    viewport()->unsetCursor();
    delete m_dragImage;
    m_dragImage = nullptr;
}

// Only the owner answers a double click: the item is neither expanded nor collapsed.
void CDragDropTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (DragDropTreeOwner* owner = Owner())
        owner->EditTreeItem(event->modifiers(), event->position().toPoint());
}

void CDragDropTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    DragDropTreeOwner* owner = Owner();
    // The current item need not be selected; the owner gets null then.
    QTreeWidgetItem* selected = currentItem() && currentItem()->isSelected() ? currentItem() : nullptr;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (!owner || m_dragging) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    // The owner's answer decides whether the tree still handles the key itself.
    bool taken = false;
    if (event->key() == Qt::Key_Delete && !control) {
        // DeleteTreeItem gives no answer, so the key goes on to the tree as well.
        owner->DeleteTreeItem(selected);
    } else if (control && event->key() == Qt::Key_C) {
        taken = owner->CopyTreeItem(selected);
    } else if (control && event->key() == Qt::Key_X) {
        // Only what was copied is deleted.
        taken = owner->CopyTreeItem(selected);
        if (taken)
            owner->DeleteTreeItem(selected);
    } else if (control && event->key() == Qt::Key_V) {
        taken = owner->PasteTreeItem(selected);
    }
    if (!taken)
        QTreeWidget::keyPressEvent(event);
}

void CDragDropTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only this copy is marked selected; the tree's real selection stays as it is.
    QStyleOptionViewItem row(option);
    if (m_dropTarget && itemFromIndex(index) == m_dropTarget)
        row.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, row, index);
}
