/*
 * Ties one view to an MDI child frame and lets the frame's view kind steer its icon, its palette
 * and whether the view is asked before closing. The document is reached through the view, not
 * stored here. Activation, minimizing and restoring switch the palette, while closing goes through
 * closeEvent, where the document may refuse.
 */
#include "app/COstMdiChildWnd.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "blockmanager/CSymbolView.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "uikit/CView.h"
#include "uikit/CommandIcon.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ProjectDocument.h"
#include "uikit/ViewKinds.h"

#include <QCloseEvent>
#include <QEvent>

COstMdiChildWnd::COstMdiChildWnd(QWidget* parent) : CChildFrame(parent)
{
    // Qt deletes the frame later through the event loop, so it still exists when close() returns.
    setAttribute(Qt::WA_DeleteOnClose);
    if (const ViewKindInfo* info = GetViewKindInfo(GetViewKind()))
        setWindowIcon(FrameIcon(info->iconId));
}

COstMdiChildWnd::~COstMdiChildWnd() = default;

COstWinDoc* COstMdiChildWnd::GetDocument() const
{
    return dynamic_cast<COstWinDoc*>(GetViewDocument(GetView()));
}

CView* COstMdiChildWnd::CreateView(COstWinDoc& document)
{
    CView* view = CreateViewOfKind(GetViewKind());
    if (!view)
        return nullptr;
    // The frame takes ownership of the view here; a kind without a view class has returned before
    // anything was changed.
    setWidget(view);
    document.AddView(view);
    return view;
}

bool COstMdiChildWnd::CanCloseView()
{
    const ViewKindInfo* info = GetViewKindInfo(GetViewKind());
    CView* view = GetView();
    // The view is asked only when its kind wants that; an unknown kind or a missing view does not
    // hold up closing.
    return !info || !info->asksViewToClose || !view || view->CanCloseView();
}

void COstMdiChildWnd::ShowKindPalette(bool show)
{
    const ViewKindInfo* info = GetViewKindInfo(GetViewKind());
    switch (info ? info->palette : PaletteKind::None) {
    case PaletteKind::Text: ShowTextPalette(show); break;
    case PaletteKind::Graphic: ShowGraphicPalettes(show); break;
    case PaletteKind::Block: ShowBlockPalette(show); break;
    case PaletteKind::Symbol: ShowSymbolPalette(show); break;
    case PaletteKind::None: break;
    }
}

void COstMdiChildWnd::OnMDIActivate(bool activate, COstMdiChildWnd* other)
{
    if (activate) {
        // A document still being opened has no project yet; the current one stays then.
        if (COstWinDoc* document = GetDocument(); document && document->GetProject())
            SetProject(document->GetProject());
        ShowKindPalette(true);
        if (auto* editor = dynamic_cast<CSymbolView*>(GetView()))
            editor->SyncToolbar();
        if (CMainFrame* frame = GetMainFrame())
            frame->PostMenuRefresh();
        if (CView* view = GetView())
            view->OnActivateView(true);
        return;
    }
    if (CView* view = GetView())
        view->OnActivateView(false);
    // Going from one text editor to another leaves the text palette up. It is hidden when no frame
    // follows, or when the next one is minimized or of another kind.
    const bool nextKeepsPalette = other && other->GetViewKind() == GetViewKind() && !other->isMinimized();
    if (!nextKeepsPalette)
        ShowKindPalette(false);
}

void COstMdiChildWnd::CloseWithoutAsking()
{
    // Set before close(), which runs closeEvent at once and reads it there.
    m_closingUnasked = true;
    close();
}

void COstMdiChildWnd::closeEvent(QCloseEvent* event)
{
    COstWinDoc* document = GetDocument();
    if (m_closingUnasked || !document || document->CanCloseFrame(this)) {
        event->accept();
        // The view is told while it is still in the frame, before the base class handles the
        // close.
        if (CView* view = GetView())
            view->OnDestroyView();
        CChildFrame::closeEvent(event);
    } else {
        event->ignore();
    }
}

void COstMdiChildWnd::changeEvent(QEvent* event)
{
    CChildFrame::changeEvent(event);
    // Only the active frame may switch its palette, and palettes hidden for a modal dialog stay
    // hidden. Minimizing hides the palette and restoring brings it back.
    if (event->type() == QEvent::WindowStateChange && GetActiveChildFrame() == this && !ArePalettesHidden())
        ShowKindPalette(!isMinimized());
}
