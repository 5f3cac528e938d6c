#include "uikit/MdiWorkspace.h"

namespace {

// The answers without an application: no frame is active and no view opens.
class EmptyWorkspace final : public MdiWorkspace
{
public:
    CChildFrame* ActiveChildFrame() override { return nullptr; }
    CView* OpenView(int) override { return nullptr; }
};

EmptyWorkspace g_emptyWorkspace;
MdiWorkspace* g_workspace = nullptr;

} // namespace

MdiWorkspace& Workspace()
{
    return g_workspace ? *g_workspace : g_emptyWorkspace;
}

MdiWorkspace* SetMdiWorkspace(MdiWorkspace* workspace)
{
    MdiWorkspace* previous = g_workspace;
    g_workspace = workspace;
    return previous;
}
