#include "uikit/CView.h"

#include "core/StringTable.h"
#include "uikit/CDocument.h"

namespace {

constexpr unsigned kStringUndefined = 662;

} // namespace

CView::CView(int viewKind, QWidget* parent) : QWidget(parent), m_viewKind(viewKind)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

CView::~CView()
{
    // Without this the document would keep a pointer to a destroyed view.
    if (m_document)
        m_document->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, int, DBase*)
{
    update();
}

std::string CView::GetTitleText() const
{
    return LoadResString(kStringUndefined);
}
