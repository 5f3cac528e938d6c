#pragma once

class CChildFrame;
class CView;

// The main frame's MDI area as views and dialogs see it: the child frame that is active, and a new
// child frame of a view kind. The application installs its workspace at start-up; without one no
// child frame is active and nothing opens.
class MdiWorkspace
{
public:
    virtual ~MdiWorkspace() = default;

    // Null when no child frame is active.
    virtual CChildFrame* ActiveChildFrame() = 0;
    // Opens a new child frame of the view kind on the active document; its view, or null.
    virtual CView* OpenView(int viewKind) = 0;
};

// The installed workspace, or the empty one.
MdiWorkspace& Workspace();
// Installs workspace (borrowed; null restores the empty one) and returns the one it replaces.
MdiWorkspace* SetMdiWorkspace(MdiWorkspace* workspace);
