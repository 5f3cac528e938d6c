#include "app/ViewHelpers.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "app/ViewKinds.h"
#include "project/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CView.h"

#include <QMdiArea>

namespace {

int& NextViewNumber()
{
    static int number = 0;
    return number;
}

bool IsNumberedKind(int viewKind)
{
    return viewKind == kViewTextBlock || viewKind == kViewGraphicBlock || viewKind == kViewTextLibraryTable ||
           viewKind == kViewSymbolEditor;
}

bool Matches(const CView& view, int viewKind, int number)
{
    if (view.GetViewKind() != viewKind)
        return false;
    return !IsNumberedKind(viewKind) || view.GetViewNumber() == number;
}

} // namespace

COstWinDoc* GetViewDocument(const CView* view)
{
    return view ? dynamic_cast<COstWinDoc*>(view->GetDocument()) : nullptr;
}

COstMdiChildWnd* GetParentFrame(const CView& view)
{
    for (QWidget* widget = view.parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = dynamic_cast<COstMdiChildWnd*>(widget))
            return frame;
    return nullptr;
}

CView* FindViewOfKind(int viewKind, int number)
{
    COstWinDoc* document = GetActiveDocument();
    if (!document)
        return nullptr;
    for (CView* view : document->GetViews())
        if (Matches(*view, viewKind, number))
            return view;
    return nullptr;
}

bool ActivateViewOfKind(int viewKind, int number, bool activate)
{
    COstWinDoc* document = GetActiveDocument();
    if (!document)
        return false;
    for (CView* view : document->GetViews()) {
        COstMdiChildWnd* frame = GetParentFrame(*view);
        if (!frame || !Matches(*view, viewKind, number))
            continue;
        if (activate && frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        if (frame->isMinimized())
            frame->showNormal();
        return true;
    }
    return false;
}

bool OpenOrActivateView(int viewKind, int number)
{
    if (ActivateViewOfKind(viewKind, number, true))
        return true;
    if (IsNumberedKind(viewKind))
        SetNextViewNumber(number);
    CMainFrame* frame = GetMainFrame();
    return frame && frame->OpenView(viewKind);
}

bool OpenFunctionKeysView()
{
    if (ActivateViewOfKind(kViewFunctionKeys, 0, true))
        return true;
    Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->GetFunctionKeys())
        return false;
    CMainFrame* frame = GetMainFrame();
    return frame && frame->OpenView(kViewFunctionKeys);
}

void SetNextViewNumber(int number)
{
    NextViewNumber() = number;
}

int GetNextViewNumber()
{
    return NextViewNumber();
}

void UpdateActiveDocumentViews(CView* sender, int hint, DBase* object)
{
    if (COstWinDoc* document = GetActiveDocument())
        document->UpdateAllViews(sender, hint, object);
}

void ShowGraphicEditorViews(bool show)
{
    COstWinDoc* document = GetActiveDocument();
    if (!document)
        return;
    for (CView* view : document->GetViews()) {
        if (view->GetViewKind() != kViewGraphicBlock)
            continue;
        if (show) {
            view->setAttribute(Qt::WA_ShowWithoutActivating);
            view->show();
        } else {
            view->hide();
        }
    }
}
