/*
 * Installs one object as the holder of four program-wide roles and answers their calls by
 * forwarding to the main frame, the active document and the view helpers. The frame, view and
 * document are looked up again at each call and not kept, so the host can exist before the main
 * frame does: until then the calls that need it give null or false, or do nothing. Nested hosts
 * must go in the reverse order of their creation, because each puts back the holders it found.
 */
#include "app/ApplicationHost.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinDoc.h"
#include "app/PrintJob.h"
#include "app/COstMdiChildWnd.h"
#include "core/DBase.h"
#include "uikit/CFormViewGeneral.h"
#include "uikit/CIconStatusBar.h"
#include "uikit/CView.h"
#include "uikit/PaletteVisibility.h"
#include "uikit/ViewHelpers.h"

// Each setter returns the holder it replaces, which is saved for the destructor.
ApplicationHost::ApplicationHost()
    : m_previous(SetFrameworkHost(this)), m_previousWorkspace(SetMdiWorkspace(this)),
      m_previousBars(SetFrameBars(this)), m_previousSelection(InstallSelectedIOReferences(this))
{
}

ApplicationHost::~ApplicationHost()
{
    // Puts the earlier holders back, last installed first.
    InstallSelectedIOReferences(m_previousSelection);
    SetFrameBars(m_previousBars);
    SetMdiWorkspace(m_previousWorkspace);
    SetFrameworkHost(m_previous);
}

bool ApplicationHost::CollectSelectedIOReferences(IOReferenceCollector& collector)
{
    // Hands the collector to the items the view applies the request to, and turns each item's bool
    // into the int that ApplyTo answers with.
    struct Collect final : SelectionRequest
    {
        explicit Collect(IOReferenceCollector& target) : collector(target) {}
        int ApplyTo(DBase& item) override { return item.CollectIOReferences(collector) ? 1 : 0; }
        IOReferenceCollector& collector;
    };
    // The cast gives null both for no active view and for a view of another class, and either way
    // the result is false.
    auto* view = dynamic_cast<CFormViewGeneral*>(GetActiveView());
    Collect request(collector);
    return view && view->ApplyToSelection(request) != 0;
}

// The leading :: in the body is needed: without it the name would find this method again and the
// call would never end. The same holds for the other methods that share a name with a free
// function.
void ApplicationHost::HideFloatingPalettes()
{
    ::HideFloatingPalettes();
}

void ApplicationHost::RestoreFloatingPalettes()
{
    ::RestoreFloatingPalettes();
}

void ApplicationHost::SetActiveDocumentModified(bool modified)
{
    ::SetActiveDocumentModified(modified);
}

bool ApplicationHost::HasViewOfKind(int viewKind)
{
    return FindViewOfKind(viewKind) != nullptr;
}

// A sender that is null or not a CView is passed on as null.
void ApplicationHost::UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object)
{
    ::UpdateActiveDocumentViews(dynamic_cast<CView*>(sender), hint, object);
}

bool ApplicationHost::IsPrintPreviewShown()
{
    return IsPrintPreviewOpen();
}

bool ApplicationHost::UsesOemFont()
{
    const CMainFrame* frame = GetMainFrame();
    return frame && frame->m_useOemFont != 0;
}

void ApplicationHost::PostFrameCommand(int commandId)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->PostCommand(commandId);
}

void ApplicationHost::ResetLanguageBox()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ResetLanguageBox();
}

void ApplicationHost::PrintActiveDocument(const PrintSelection& selection)
{
    if (COstWinDoc* document = GetActiveDocument())
        RunViewPrint(*document, selection);
}

CChildFrame* ApplicationHost::ActiveChildFrame()
{
    return GetActiveChildFrame();
}

CView* ApplicationHost::OpenView(int viewKind)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->OpenView(viewKind) : nullptr;
}

CPaletteBar* ApplicationHost::GetPalette(int barId)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetPalette(barId) : nullptr;
}

// Asks through a const frame, so unlike GetPalette it can only use a const lookup.
CPaletteBar* ApplicationHost::ExistingPalette(int barId)
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? frame->ExistingPalette(barId) : nullptr;
}

QWidget* ApplicationHost::GetControl(int commandId)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetControl(commandId) : nullptr;
}

void ApplicationHost::ShowStatusMessage(const QString& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->StatusBar().showMessage(text);
}

// The main frame itself serves as the settings object, so the result is null as long as there is
// no frame.
GeneralSettings* ApplicationHost::Settings()
{
    return GetMainFrame();
}
