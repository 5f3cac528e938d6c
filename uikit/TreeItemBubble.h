#pragma once

#include <QString>

#include <memory>

class CBubble;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The balloon of a tree's items: a text for the item label under the pointer, shown half a small
// icon below the pointer while the main window's tool tips are on and the tree belongs to the
// active window. It is shown again only when the text or the item changes.
class TreeItemBubble
{
public:
    explicit TreeItemBubble(QTreeWidget& tree);
    ~TreeItemBubble();

    // The item whose label lies under the point of the tree's viewport; null elsewhere.
    const QTreeWidgetItem* LabelAt(const QPoint& point) const;
    // Shows text for the item (empty text: none).
    void Update(const QTreeWidgetItem* item, const QString& text);
    void Hide();
    // The text shown now; empty when hidden.
    QString GetText() const { return m_text; }

private:
    QTreeWidget& m_tree;
    std::unique_ptr<CBubble> m_bubble;  // a top-level tip window: owned here, not by Qt
    QString m_text;
    const QTreeWidgetItem* m_item = nullptr;
};
