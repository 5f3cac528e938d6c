#pragma once

#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

class QLabel;

// What the drag-and-drop tree asks of the window that holds it: every decision about its items.
class DragDropTreeOwner
{
public:
    virtual ~DragDropTreeOwner() = default;

    virtual bool CanDropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target) = 0;
    // target is null when the pointer was over no item that takes the drop.
    virtual void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, Qt::KeyboardModifiers keys) = 0;
    virtual void EditTreeItem(Qt::KeyboardModifiers keys, QPoint point) = 0;
    // item is the selected item, null without one.
    virtual void DeleteTreeItem(QTreeWidgetItem* item) = 0;
    virtual bool CopyTreeItem(QTreeWidgetItem* item) = 0;
    virtual bool PasteTreeItem(QTreeWidgetItem* item) = 0;
};

// A tree whose items below the top level are dragged onto others with its own drag loop: the item's
// picture follows the pointer, the tree scrolls near its top and bottom edges and opens a collapsed
// item the pointer rests on; the right button cancels a drag. Double-clicks, right clicks and the
// editing keys (Delete, Ctrl+C, Ctrl+X, Ctrl+V) go to the owner, the nearest parent window that is
// a DragDropTreeOwner; a key the owner does not take goes on to the tree.
class CDragDropTreeCtrl : public QTreeWidget
{
public:
    static constexpr int kFirstDelay = 300;   // ms before the first scroll or expansion
    static constexpr int kRepeatDelay = 150;  // ms between further scroll steps
    static constexpr int kEdgeZone = 20;      // pixels at the top and bottom where dragging scrolls

    explicit CDragDropTreeCtrl(QWidget* parent = nullptr);
    ~CDragDropTreeCtrl() override;

    bool IsDragging() const { return m_dragging; }
    QTreeWidgetItem* GetDraggedItem() const { return m_draggedItem; }
    QTreeWidgetItem* GetDropTarget() const { return m_dropTarget; }
    // The scroll and expansion timer; its steps run OnTimer.
    const QTimer& GetTimer() const { return m_timer; }
    void OnTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DragDropTreeOwner* Owner() const;
    void BeginDrag(QTreeWidgetItem* item, QPoint point);
    void DragTo(QPoint point);
    void Drop(Qt::KeyboardModifiers keys);
    // Ends the drag without asking the owner: the image goes, the capture is released.
    void EndDrag();
    void UpdateDropTarget(QPoint point);
    void ShowDragImage(bool show);
    bool InTopZone(QPoint point) const { return point.y() >= 0 && point.y() <= kEdgeZone; }
    bool InBottomZone(QPoint point) const;
    // One line up (-1) or down (1); true when the first visible item changed.
    bool ScrollLine(int direction);

    QTimer m_timer;
    QLabel* m_dragImage = nullptr;  // a child of the viewport while dragging
    QPoint m_hotSpot;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    QTreeWidgetItem* m_pressedItem = nullptr;
    QTreeWidgetItem* m_draggedItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    bool m_dragging = false;
};
