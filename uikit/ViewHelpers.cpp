/*
 * Finds, activates and opens views by starting from the active child frame: its view gives the
 * document, and the document's view list is searched in order, the first match winning. Without a
 * document the searches answer null or false and broadcasts are dropped. Opening tries to activate
 * an existing view first and asks the workspace for a new one only when that fails. The number for
 * a view still to be made waits in a static that OpenOrActivateView fills just before opening.
 */
#include "uikit/ViewHelpers.h"

#include "model/DBlockContainer.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CChildFrame.h"
#include "uikit/CView.h"
#include "uikit/MdiWorkspace.h"
#include "uikit/ProjectDocument.h"
#include "uikit/ViewKinds.h"

#include <QMdiArea>

namespace {

int& NextViewNumber()
{
    static int number = 0;
    return number;
}

bool IsNumberedKind(int viewKind)
{
    return viewKind == kViewTextBlock || viewKind == kViewGraphicBlock || viewKind == kViewTextLibraryTable;
}

// The number counts only for kinds that IsNumberedKind accepts; for other kinds the first view
// matches whatever number is passed.
bool Matches(const CView& view, int viewKind, int number)
{
    if (view.GetViewKind() != viewKind)
        return false;
    return !IsNumberedKind(viewKind) || view.GetViewNumber() == number;
}

ProjectDocument* GetActiveDocument()
{
    return GetViewDocument(GetActiveView());
}

} // namespace

CView* GetActiveView()
{
    CChildFrame* child = Workspace().ActiveChildFrame();
    return child ? child->GetView() : nullptr;
}

CView* FindViewOfKind(int viewKind, int number)
{
    ProjectDocument* document = GetActiveDocument();
    if (!document)
        return nullptr;
    for (CView* view : document->GetViews())
        if (Matches(*view, viewKind, number))
            return view;
    return nullptr;
}

bool ActivateViewOfKind(int viewKind, int number, bool activate)
{
    ProjectDocument* document = GetActiveDocument();
    if (!document)
        return false;
    for (CView* view : document->GetViews()) {
        // A view without a parent frame is passed over even if it matches, since there is nothing
        // to bring forward or restore.
        CChildFrame* frame = GetParentFrame(*view);
        if (!frame || !Matches(*view, viewKind, number))
            continue;
        if (activate && frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        // Runs with activate false as well, so a caller that only wants the view visible still
        // gets a minimised frame restored.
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
    // Must come before OpenView, because the new view has no other way here to learn its number.
    // The static keeps the value afterwards.
    if (IsNumberedKind(viewKind))
        SetNextViewNumber(number);
    return Workspace().OpenView(viewKind) != nullptr;
}

bool OpenFunctionKeysView()
{
    if (ActivateViewOfKind(kViewFunctionKeys, 0, true))
        return true;
    Terminal* terminal = GetCurrentTerminal();
    if (!terminal || !terminal->GetFunctionKeys())
        return false;
    return Workspace().OpenView(kViewFunctionKeys) != nullptr;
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
    if (ProjectDocument* document = GetActiveDocument())
        document->UpdateAllViews(sender, hint, object);
}

DBlock* GetActiveFrameBlock()
{
    // The lists of the items that the terminal shows on a block of their own.
    constexpr std::pair<int, int> kListBlocks[] = {
        {kViewFunctionKeys, Terminal::GetBlockNo999()},
        {kViewLed, Terminal::GetBlockNo998()},
        {kViewAlarm, Terminal::GetBlockNo990()},
        {kViewTimeChannel, Terminal::GetBlockNo991()},
    };
    CChildFrame* frame = Workspace().ActiveChildFrame();
    ProjectDocument* document = frame ? GetViewDocument(frame->GetView()) : nullptr;
    DProject* project = document ? document->GetProject() : nullptr;
    const auto* blocks = project ? project->Get<DBlockContainer>(DProject::kBlockList) : nullptr;
    if (!blocks)
        return nullptr;
    // A non-null blocks implies a non-null frame through the chain above, so frame needs no
    // further test. For a list kind the result of FindBlock is final: with kViewLed active, the
    // block GetBlockNo998() names is returned, or null if the container has none.
    const int kind = frame->GetViewKind();
    for (const auto& [listKind, number] : kListBlocks)
        if (kind == listKind)
            return blocks->FindBlock(std::uint32_t(number));
    if (kind == kViewTextBlock || kind == kViewGraphicBlock) {
        const std::optional<int> number = frame->GetView() ? frame->GetView()->GetViewNumber() : std::nullopt;
        return number ? blocks->FindBlock(std::uint32_t(*number)) : nullptr;
    }
    return nullptr;
}

void ShowGraphicEditorViews(bool show)
{
    ProjectDocument* document = GetActiveDocument();
    if (!document)
        return;
    for (CView* view : document->GetViews()) {
        if (view->GetViewKind() != kViewGraphicBlock)
            continue;
        if (show) {
            // Set before show(), which consults it; otherwise showing several editors could move
            // the activation from one to the next.
            view->setAttribute(Qt::WA_ShowWithoutActivating);
            view->show();
        } else {
            view->hide();
        }
    }
}
