/*
 * Finds, activates and opens the views of the active document. The helpers look through the
 * document's views first and ask the main frame for a new one only when none fits, so a view is
 * not opened twice. What a new view shall show is left beforehand in shared state: the next view
 * number here, the symbol in CSymbolView. Without an active document the searches find nothing.
 */
#include "app/ViewHelpers.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "blockmanager/CSymbolView.h"
#include "model/DBlockContainer.h"
#include "terminals/CurrentTerminal.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "uikit/CView.h"
#include "uikit/ViewKinds.h"

#include <QMdiArea>

namespace {

// The one number shared by SetNextViewNumber and GetNextViewNumber. It keeps its value after being
// read, until the next set.
int& NextViewNumber()
{
    static int number = 0;
    return number;
}

// Several views of these kinds can be open side by side, told apart by their number; for other
// kinds the number is ignored.
bool IsNumberedKind(int viewKind)
{
    return viewKind == kViewTextBlock || viewKind == kViewGraphicBlock || viewKind == kViewTextLibraryTable;
}

bool Matches(const CView& view, int viewKind, int number)
{
    if (view.GetViewKind() != viewKind)
        return false;
    // Asked for text block 5, a view of text block 7 doesn't match, while an alarm view matches
    // whatever number is passed.
    return !IsNumberedKind(viewKind) || view.GetViewNumber() == number;
}

} // namespace

COstWinDoc* GetViewDocument(const CView* view)
{
    return view ? dynamic_cast<COstWinDoc*>(view->GetDocument()) : nullptr;
}

COstMdiChildWnd* GetParentFrame(const CView& view)
{
    // The frame need not be the direct parent, so the whole chain of parents is searched.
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

// Returns whether a fitting view exists. With activate false the active window stays as it is, but
// a minimized frame is still restored.
bool ActivateViewOfKind(int viewKind, int number, bool activate)
{
    COstWinDoc* document = GetActiveDocument();
    if (!document)
        return false;
    for (CView* view : document->GetViews()) {
        COstMdiChildWnd* frame = GetParentFrame(*view);
        // A view outside a child frame can't be activated and is passed over, even if its kind and
        // number fit.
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
    // Must be set before OpenView, which is given only the kind. Other kinds leave the number
    // untouched.
    if (IsNumberedKind(viewKind))
        SetNextViewNumber(number);
    CMainFrame* frame = GetMainFrame();
    return frame && frame->OpenView(viewKind);
}

bool OpenFunctionKeysView()
{
    if (ActivateViewOfKind(kViewFunctionKeys, 0, true))
        return true;
    // Checked only for a new view: a terminal without function keys gets none, and the result is
    // false.
    Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->GetFunctionKeys())
        return false;
    CMainFrame* frame = GetMainFrame();
    return frame && frame->OpenView(kViewFunctionKeys);
}

// The caller hands the symbol over through CSymbolView before this call. Each path that opens no
// new editor clears that hand-over, or a later editor could pick up a stale symbol.
bool OpenSymbolEditor(DSymbol& symbol)
{
    COstWinDoc* document = GetActiveDocument();
    if (!document) {
        CSymbolView::SetSymbolToEdit(nullptr, false);
        return false;
    }
    for (CView* view : document->GetViews()) {
        auto* editor = dynamic_cast<CSymbolView*>(view);
        COstMdiChildWnd* frame = editor ? GetParentFrame(*editor) : nullptr;
        // Compares addresses: an editor fits only if it edits this very library symbol, not an
        // equal one.
        if (!frame || editor->GetLibrarySymbol() != &symbol)
            continue;
        CSymbolView::SetSymbolToEdit(nullptr, false);  // the hand-over is not taken
        if (frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        if (frame->isMinimized())
            frame->showNormal();
        return true;
    }
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->OpenView(kViewSymbolEditor))
        return true;
    CSymbolView::SetSymbolToEdit(nullptr, false);  // no editor took the hand-over
    return false;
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

// Gives the block behind the active child frame: the fixed block of a list view, or the numbered
// block of a text or graphic editor. The result is null when a link from frame to project is
// missing or the view kind has no block.
DBlock* GetActiveFrameBlock()
{
    // The lists of the items that the terminal shows on a block of their own.
    constexpr std::pair<int, int> kListBlocks[] = {
        {kViewFunctionKeys, Terminal::GetBlockNo999()},
        {kViewLed, Terminal::GetBlockNo998()},
        {kViewAlarm, Terminal::GetBlockNo990()},
        {kViewTimeChannel, Terminal::GetBlockNo991()},
    };
    COstMdiChildWnd* frame = GetActiveChildFrame();
    COstWinDoc* document = frame ? frame->GetDocument() : nullptr;
    DProject* project = document ? document->GetProject() : nullptr;
    const auto* blocks = project ? project->Get<DBlockContainer>(DProject::kBlockList) : nullptr;
    if (!blocks)
        return nullptr;
    // The frame is not null here: without it there would be no project and no block list.
    const int kind = frame->GetViewKind();
    for (const auto& [listKind, number] : kListBlocks)
        if (kind == listKind)
            return blocks->FindBlock(std::uint32_t(number));
    if (kind == kViewTextBlock || kind == kViewGraphicBlock) {
        // A frame without a view gives no number, and so no block.
        const std::optional<int> number = frame->GetView() ? frame->GetView()->GetViewNumber() : std::nullopt;
        return number ? blocks->FindBlock(std::uint32_t(*number)) : nullptr;
    }
    return nullptr;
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
            // Showing several editors in a row would otherwise move the activation from one to the
            // next.
            view->setAttribute(Qt::WA_ShowWithoutActivating);
            view->show();
        } else {
            view->hide();
        }
    }
}
