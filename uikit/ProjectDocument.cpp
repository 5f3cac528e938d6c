/*
 * Finds a view's project document; another document kind gives null too.
 */
#include "uikit/ProjectDocument.h"

#include "uikit/CView.h"

ProjectDocument* GetViewDocument(const CView* view)
{
    return view ? dynamic_cast<ProjectDocument*>(view->GetDocument()) : nullptr;
}
