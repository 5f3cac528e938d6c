// The main frame's project windows: the active one, a new view on its document, and the Window menu's list.
#include "app/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/COstDocTemplate.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "platform/UserInteraction.h"
#include "uikit/FrameworkTexts.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ViewKinds.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <utility>

namespace {

// Marks the entries of the Window menu's list of open windows.
constexpr const char* kWindowListEntry = "windowListEntry";

} // namespace

// The current sub-window is asked for, not the active one: Qt still reports it while the
// application itself is inactive. The result is null for no window or one of another class.
COstMdiChildWnd* CMainFrame::GetActiveChildFrame() const
{
    return dynamic_cast<COstMdiChildWnd*>(m_mdiArea->currentSubWindow());
}

CView* CMainFrame::OpenView(int viewKind)
{
    COstMdiChildWnd* active = GetActiveChildFrame();
    COstWinDoc* document = active ? active->GetDocument() : nullptr;
    COstWinApp* app = AfxGetApp();
    if (!document || !app || !app->GetDocTemplate()) {
        ShowMessage(FrameworkText(kAfxCommandFailure), {}, MessageIcon::Exclamation);
        return nullptr;
    }
    // The view kind reaches the new frame through this setting rather than as an argument. It is
    // put back right after the creation, before the result is checked, so a failure does not leave
    // the wrong kind for the next window.
    const int previousKind = GetNextViewKind();
    SetNextViewKind(viewKind);
    COstMdiChildWnd* frame = app->GetDocTemplate()->CreateNewFrame(*document);
    SetNextViewKind(previousKind);
    if (!frame)
        return nullptr;
    COstDocTemplate::InitialUpdateFrame(*frame, *document, true);
    return frame->GetView();
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* next = dynamic_cast<COstMdiChildWnd*>(window);
    COstMdiChildWnd* previous = std::exchange(m_activeChild, next);
    // A repeated signal for the same window ends here, so no window is activated twice in a row.
    if (previous == next)
        return;
    // The previous window may be gone already. Its pointer is only compared with the open windows,
    // and a closed one is neither called nor passed on to the next window.
    const bool previousClosed = previous && !m_mdiArea->subWindowList().contains(previous);
    if (previous && !previousClosed)
        previous->OnMDIActivate(false, next);
    // An activated project window takes over from here. With none, the refresh is posted, and
    // AdaptMenu looks up the current window when it runs.
    if (next)
        next->OnMDIActivate(true, previousClosed ? nullptr : previous);
    else
        PostMenuRefresh();
    // A closed window cannot hide its palette itself: the palettes follow the window activated now.
    if (previousClosed)
        ReapplyPaletteRules();
}

// Runs each time the Window menu opens. The entries of the last time, separator included, are
// recognised by their property and removed first, so the list does not grow.
void CMainFrame::FillWindowList(QMenu& popup)
{
    for (QAction* action : popup.actions())
        if (action->property(kWindowListEntry).toBool()) {
            popup.removeAction(action);
            action->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    popup.addSeparator()->setProperty(kWindowListEntry, true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = window->windowTitle();
        // A single ampersand would mark a shortcut letter; "R&D" becomes "R&&D" and is shown as
        // "R&D".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine windows get their digit as shortcut, so the first reads "&1" and its
        // title; from the tenth on the title stands alone. The title is inserted last, so a
        // percent sign in it is not taken for a placeholder.
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title;
        QAction* entry = popup.addAction(text);
        entry->setProperty(kWindowListEntry, true);
        // Only the active window carries a check mark, as in every MDI program.
        const bool isActive = window == m_mdiArea->activeSubWindow();
        entry->setCheckable(isActive);
        entry->setChecked(isActive);
        // The guarded pointer becomes null when the window is destroyed, so an entry that outlives
        // its window does nothing.
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window) {
                if (window->isMinimized())
                    window->showNormal();
                m_mdiArea->setActiveSubWindow(window);
            }
        });
    }
}
