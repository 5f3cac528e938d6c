/*
 * Walks from the application to its main frame, on to the active child frame and then to its
 * document. Each accessor builds on the one before and passes a null on, so callers check only the
 * last result.
 */
#include "app/AppGlobals.h"

#include "app/CMainFrame.h"
#include "app/COstMdiChildWnd.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"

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

COstWinDoc* GetActiveDocument()
{
    COstMdiChildWnd* child = GetActiveChildFrame();
    return child ? child->GetDocument() : nullptr;
}

void SetActiveDocumentModified(bool modified)
{
    if (COstWinDoc* document = GetActiveDocument())
        document->SetModifiedFlag(modified);
}
