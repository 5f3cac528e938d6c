#include "dialogs/setup/CMultiLangSetup.h"

#include "dialogs/setup/CMultiLangNode.h"
#include "dialogs/setup/CMultilangTreeCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QKeyEvent>

CMultiLangSetup::CMultiLangSetup(QWidget* parent)
    : CDiaGeneral(parent), m_tree(DialogBuilder::Make<CMultilangTreeCtrl>(*this, IDC_LANGUAGE_TREE))
{
    setWindowTitle(QStringLiteral("Multi Language Setup"));
    DialogBuilder builder(*this);
    builder.Place(m_tree);
    resize(360, 320);
    m_tree->InitTree();
    m_tree->setFocus();
}

void CMultiLangSetup::accept()
{
    OnOK();
}

void CMultiLangSetup::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_tree->IsEditingLabel()) {
        OnOK();
        return;
    }
    CDiaGeneral::keyPressEvent(event);
}

void CMultiLangSetup::OnOK()
{
    m_tree->RunCommand(CMultiLangNode::kCmdProperties);
}
