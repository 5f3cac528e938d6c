/*
 * Hosts the data logger tree in a form view and leaves the work on the loggers to it. The
 * constructor creates the tree, the first update initializes it, and Enter is routed to its
 * selection.
 */
#include "views/CLoggersView.h"

#include "dialogs/items/CLoggersTree.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UIRubberBandDlgMgr.h"
#include "uikit/ViewKinds.h"

#include <QKeyEvent>

CLoggersView::CLoggersView(QWidget* parent) : CFormViewGeneral(kViewLoggers, parent)
{
    m_tree = DialogBuilder::Make<CLoggersTree>(*this, IDC_TREE);
    m_tree->setGeometry(8, 8, 383, 377);
    // Leaves the same 8 pixel margin on the far sides: 8 + 383 + 8 = 399 and 8 + 377 + 8 = 393.
    resize(399, 393);
}

std::string CLoggersView::GetTitleText() const
{
    return "Data logging";
}

void CLoggersView::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    m_tree->Initialize();
}

bool CLoggersView::CloseIfApplied()
{
    m_tree->EditSelection();
    return false;
}

void CLoggersView::SetupResizeControls()
{
    ResizeManager().AddWindow(m_tree, 0, 1, 0, 1);
}

void CLoggersView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CloseIfApplied();
        return;
    }
    CFormViewGeneral::keyPressEvent(event);
}

void RegisterLoggersView()
{
    RegisterViewClass(kViewLoggers, [] { return new CLoggersView; });
}
