/*
 * Fills a tool bar from command ids, passing over ids for which actionOf returns null.
 */
#include "uikit/COstToolBar.h"

COstToolBar::COstToolBar(const QString& title, int barId, QWidget* parent)
    : QToolBar(title, parent), m_barId(barId)
{
    // Bar 3 is named "ToolBar3"; Qt's saved window layouts need such names.
    setObjectName(QStringLiteral("ToolBar%1").arg(barId));
    setIconSize(QSize(16, 16));
}

void COstToolBar::SetButtons(std::span<const int> commands, const std::function<QAction*(int)>& actionOf)
{
    for (int id : commands) {
        if (id == 0)
            addSeparator();
        else if (QAction* action = actionOf(id))
            addAction(action);
    }
}
