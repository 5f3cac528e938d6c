#include "app/AppGlobals.h"

#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "app/ViewHelpers.h"

namespace {

bool& TransferRunning()
{
    static bool running = false;
    return running;
}

} // namespace

CMainFrame* GetMainFrame()
{
    COstWinApp* app = AfxGetApp();
    return app ? app->GetMainFrame() : nullptr;
}

COstMdiChildWnd* GetActiveChildFrame()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetActiveChildFrame() : nullptr;
}

CView* GetActiveView()
{
    COstMdiChildWnd* child = GetActiveChildFrame();
    return child ? child->GetView() : nullptr;
}

COstWinDoc* GetActiveDocument()
{
    return GetViewDocument(GetActiveView());
}

bool IsTransferRunning()
{
    return TransferRunning();
}

void SetTransferRunning(bool running)
{
    TransferRunning() = running;
}

void SetActiveDocumentModified(bool modified)
{
    if (COstWinDoc* document = GetActiveDocument())
        document->SetModifiedFlag(modified);
}
