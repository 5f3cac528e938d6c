/*
 * Supplies the defaults that document views share: background, search for the enclosing frame,
 * repaint on update and a placeholder title.
 */
#include "app/CView.h"

#include "app/COstMdiChildWnd.h"
#include "app/COstWinDoc.h"
#include "core/StringTable.h"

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
    // Keeps the document from holding a pointer to a destroyed view; a view without a document has
    // nothing to undo.
    if (m_document)
        m_document->RemoveView(this);
}

COstMdiChildWnd* CView::GetParentFrame() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = dynamic_cast<COstMdiChildWnd*>(widget))
            return frame;
    return nullptr;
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
