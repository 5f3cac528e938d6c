#include "uikit/FrameworkHost.h"

#include "uikit/ViewKinds.h"

namespace {

// The answers without an application: nothing to hide or tell, no views, no preview, no OEM font.
class NeutralHost final : public FrameworkHost
{
public:
    void HideFloatingPalettes() override {}
    void RestoreFloatingPalettes() override {}
    void SetActiveDocumentModified(bool) override {}
    bool HasViewOfKind(int) override { return false; }
    void UpdateActiveDocumentViews(QWidget*, int, DBase*) override {}
    bool IsPrintPreviewShown() override { return false; }
    bool UsesOemFont() override { return false; }
};

NeutralHost g_neutralHost;
FrameworkHost* g_host = nullptr;

} // namespace

FrameworkHost& Host()
{
    return g_host ? *g_host : g_neutralHost;
}

FrameworkHost* SetFrameworkHost(FrameworkHost* host)
{
    FrameworkHost* previous = g_host;
    g_host = host;
    return previous;
}

bool IsReferenceViewOpen()
{
    return Host().HasViewOfKind(kViewIOXReference) || Host().HasViewOfKind(kViewProjectTest);
}
