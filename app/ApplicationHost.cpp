#include "app/ApplicationHost.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/PaletteVisibility.h"
#include "app/ViewHelpers.h"
#include "uikit/CView.h"

ApplicationHost::ApplicationHost() : m_previous(SetFrameworkHost(this))
{
}

ApplicationHost::~ApplicationHost()
{
    SetFrameworkHost(m_previous);
}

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

void ApplicationHost::UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object)
{
    ::UpdateActiveDocumentViews(dynamic_cast<CView*>(sender), hint, object);
}

bool ApplicationHost::UsesOemFont()
{
    const CMainFrame* frame = GetMainFrame();
    return frame && frame->m_useOemFont != 0;
}
