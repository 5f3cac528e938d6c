#include "uikit/FrameworkHost.h"

namespace {

class SilentHost final : public FrameworkHost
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

SilentHost g_silentHost;
FrameworkHost* g_host = nullptr;

} // namespace

FrameworkHost& Host()
{
    return g_host ? *g_host : g_silentHost;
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
