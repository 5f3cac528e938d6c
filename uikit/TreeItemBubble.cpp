/*
 * Shows one tip for a tree and remembers its text and item, so that repeated updates for the same
 * label leave the tip where it first appeared.
 */
#include "uikit/TreeItemBubble.h"

#include "uikit/CBubble.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"

#include <QCursor>
#include <QStyle>
#include <QTreeWidget>

TreeItemBubble::TreeItemBubble(QTreeWidget& tree) : m_tree(tree), m_bubble(std::make_unique<CBubble>(&tree)) {}

TreeItemBubble::~TreeItemBubble() = default;

const QTreeWidgetItem* TreeItemBubble::LabelAt(const QPoint& point) const
{
    const QTreeWidgetItem* item = m_tree.itemAt(point);
    // A point beside the item's rectangle, such as in the indentation, counts as no label.
    return item && m_tree.visualItemRect(item).contains(point) ? item : nullptr;
}

void TreeItemBubble::Update(const QTreeWidgetItem* item, const QString& text)
{
    const GeneralSettings* settings = Bars().Settings();
    if (!settings || !settings->m_showToolTips || !m_tree.isActiveWindow()) {
        Hide();
        return;
    }
    if (text == m_text && item == m_item)
        return;
    m_bubble->Hide();
    m_text = text;
    m_item = item;
    if (!text.isEmpty()) {
        const QPoint at = QCursor::pos() + QPoint(0, m_tree.style()->pixelMetric(QStyle::PM_SmallIconSize) / 2);
        m_bubble->Show(at.x(), at.y(), text);
    }
}

void TreeItemBubble::Hide()
{
    m_bubble->Hide();
    // Forgetting both lets the next Update show the same text for the same item again.
    m_text.clear();
    m_item = nullptr;
}
