#pragma once

#include <vector>

class CView;
class DBase;

// What the views of a document share: the list of the views open on it and the change
// notification between them. The program's document derives from it.
class CDocument
{
public:
    CDocument() = default;
    // Views still open lose their document.
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The document's views in the order they were added.
    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* view);
    void RemoveView(CView* view);
    // Tells every view but sender of a change: the hint number says what changed, object which.
    void UpdateAllViews(CView* sender, int hint = 0, DBase* object = nullptr);
    // Every view stores the edit it is in the middle of (CView::CommitPendingEdit).
    void CommitPendingEdits();

protected:
    // After a view was added or removed, as the last step: a document may close itself here.
    virtual void OnChangedViewList() {}

private:
    std::vector<CView*> m_views;
};
