#include "app/COstMdiChildWnd.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "app/PaletteVisibility.h"
#include "app/ViewHelpers.h"
#include "app/ViewKinds.h"
#include "blockmanager/CSymbolView.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"
#include "project/DMain.h"
#include "uikit/CView.h"
#include "uikit/CommandIcon.h"
#include "uikit/QtText.h"

#include <QCloseEvent>
#include <QEvent>

namespace {

constexpr unsigned kStringUndefined = 662;

} // namespace

COstMdiChildWnd::COstMdiChildWnd(QWidget* parent) : QMdiSubWindow(parent), m_viewKind(GetNextViewKind())
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (const ViewKindInfo* info = GetViewKindInfo(m_viewKind))
        setWindowIcon(CommandIcon(info->iconId, QString::fromLatin1(info->className).mid(1)));
}

COstMdiChildWnd::~COstMdiChildWnd() = default;

CView* COstMdiChildWnd::GetView() const
{
    return dynamic_cast<CView*>(widget());
}

COstWinDoc* COstMdiChildWnd::GetDocument() const
{
    return GetViewDocument(GetView());
}

CView* COstMdiChildWnd::CreateView(COstWinDoc& document)
{
    CView* view = CreateViewOfKind(m_viewKind);
    if (!view)
        return nullptr;
    setWidget(view);
    document.AddView(view);
    return view;
}

bool COstMdiChildWnd::CanCloseView()
{
    const ViewKindInfo* info = GetViewKindInfo(m_viewKind);
    CView* view = GetView();
    return !info || !info->asksViewToClose || !view || view->CanCloseView();
}

void COstMdiChildWnd::OnUpdateFrameTitle()
{
    COstWinDoc* document = GetDocument();
    CView* view = GetView();
    const ViewKindInfo* info = GetViewKindInfo(m_viewKind);
    if (!document || !view)
        return;

    // The part is built in the terminal's OEM set, as the views keep their texts, and shown in ANSI.
    std::string part;
    bool showModified = false;
    switch (info ? info->title : TitleKind::StringTable) {
    case TitleKind::ListView:
        part = AnsiToOem(view->GetTitleText());
        showModified = view->IsViewModified();
        break;
    case TitleKind::PlainView:
    case TitleKind::EditorView:
        part = view->GetTitleText();
        break;
    case TitleKind::StringTable:
        part = AnsiToOem(LoadResString(info ? info->titleStringId : kStringUndefined));
        break;
    }
    std::string title = document->GetTitle() + ":" + OemToAnsi(part);
    if (showModified)
        title += " *";
    const QString text = ToQt(title);
    if (windowTitle() != text)
        setWindowTitle(text);
}

void COstMdiChildWnd::ShowKindPalette(bool show)
{
    const ViewKindInfo* info = GetViewKindInfo(m_viewKind);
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
        return;
    }
    const bool nextKeepsPalette = other && other->GetViewKind() == m_viewKind && !other->isMinimized();
    if (!nextKeepsPalette)
        ShowKindPalette(false);
}

void COstMdiChildWnd::CloseWithoutAsking()
{
    m_closingUnasked = true;
    close();
}

void COstMdiChildWnd::closeEvent(QCloseEvent* event)
{
    COstWinDoc* document = GetDocument();
    if (m_closingUnasked || !document || document->CanCloseFrame(this)) {
        event->accept();
        if (CView* view = GetView())
            view->OnDestroyView();
        QMdiSubWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

void COstMdiChildWnd::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && GetActiveChildFrame() == this && !ArePalettesHidden())
        ShowKindPalette(!isMinimized());
}
