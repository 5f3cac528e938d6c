/*
 * Steers the keyboard focus between the tabs and the shown dialog, and takes tab captions from the
 * string table. The special key handling applies only while the tabs hold the focus; otherwise the
 * base class decides.
 */
#include "uikit/CTabCtrlGeneral.h"

#include "core/StringTable.h"
#include "uikit/CTabCtrlDialogGeneral.h"
#include "uikit/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

CTabCtrlGeneral::CTabCtrlGeneral(QWidget* parent) : QTabWidget(parent) {}

int CTabCtrlGeneral::AddPage(QWidget* page, unsigned captionId)
{
    return addTab(page, ToQt(LoadResString(captionId)));
}

bool CTabCtrlGeneral::SelectPage(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
    // True is answered for an index without a tab as well.
    return true;
}

void CTabCtrlGeneral::RemoveAllPages()
{
    // Each removal moves the other tabs down by one, so index 0 stays valid until none is left.
    while (count() > 0)
        removeTab(0);
}

bool CTabCtrlGeneral::TabsHaveFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // QTabWidget passes its own focus on to the inner tab bar, so both count.
    return focus && (focus == this || focus == tabBar());
}

bool CTabCtrlGeneral::focusNextPrevChild(bool next)
{
    // Forward from the tabs goes into the shown page; a page without controls keeps the focus here.
    if (next && TabsHaveFocus())
        if (QWidget* page = currentWidget()) {
            // The dialog's own Tab handling uses the same list, so entry starts at its first
            // position.
            const std::vector<QWidget*> chain = CTabCtrlDialogGeneral::TabChain(*page);
            if (!chain.empty())
                chain.front()->setFocus(Qt::TabFocusReason);
            return true;
        }
    return QTabWidget::focusNextPrevChild(next);
}

void CTabCtrlGeneral::keyPressEvent(QKeyEvent* event)
{
    if ((event->modifiers() & Qt::AltModifier) && TabsHaveFocus()) {
        if (QWidget* page = currentWidget())
            page->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
