#include "uikit/FrameworkHost.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/PaletteVisibility.h"
#include "app/ViewHelpers.h"
#include "uikit/CView.h"

namespace {

// The application shell's answers.
class ApplicationHost final : public FrameworkHost
{
public:
    void HideFloatingPalettes() override { ::HideFloatingPalettes(); }
    void RestoreFloatingPalettes() override { ::RestoreFloatingPalettes(); }
    void SetActiveDocumentModified(bool modified) override { ::SetActiveDocumentModified(modified); }
    bool HasViewOfKind(int viewKind) override { return FindViewOfKind(viewKind) != nullptr; }
    void UpdateActiveDocumentViews(QWidget* sender, int hint, DBase* object) override
    {
        ::UpdateActiveDocumentViews(dynamic_cast<CView*>(sender), hint, object);
    }
    // The shell has no print preview yet.
    bool IsPrintPreviewShown() override { return false; }
    bool UsesOemFont() override
    {
        const CMainFrame* frame = GetMainFrame();
        return frame && frame->m_useOemFont != 0;
    }
};

ApplicationHost g_applicationHost;
FrameworkHost* g_host = nullptr;

} // namespace

FrameworkHost& Host()
{
    return g_host ? *g_host : g_applicationHost;
}

FrameworkHost* SetFrameworkHost(FrameworkHost* host)
{
    FrameworkHost* previous = g_host;
    g_host = host;
    return previous;
}

bool IsReferenceViewOpen()
{
    return Host().HasViewOfKind(kViewKindIOXReference) || Host().HasViewOfKind(kViewKindTest);
}
