/*
 * Keeps the list of views and each view's pointer back to the document in step, and passes changes
 * and commit requests on to the views.
 */
#include "uikit/CDocument.h"

#include "uikit/CView.h"

#include <algorithm>

CDocument::~CDocument()
{
    // RemoveView would alter the list during the loop and call OnChangedViewList.
    for (CView* view : m_views)
        view->m_document = nullptr;
}

void CDocument::AddView(CView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_document = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    view->m_document = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* sender, int hint, DBase* object)
{
    const std::vector<CView*> views = m_views;  // a view may open or close views while it updates
    // A view removed by an earlier OnUpdate may be destroyed, so each is looked up in the live
    // list before the call.
    for (CView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, object);
}

void CDocument::CommitPendingEdits()
{
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->CommitPendingEdit();
}
