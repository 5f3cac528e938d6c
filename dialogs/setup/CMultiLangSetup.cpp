/*
 * Wraps the language tree in a dialog that has a Close button and no OK. Both accept and the Enter
 * key end in OnOK, which runs the tree's properties command for the selected node, so leaving goes
 * through reject. The tree carries out the changes itself while the dialog is open.
 */
#include "dialogs/setup/CMultiLangSetup.h"

#include "core/StringTable.h"
#include "dialogs/setup/CMultiLangNode.h"
#include "dialogs/setup/CMultilangTreeCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr unsigned kStringClose = 60601;

} // namespace

CMultiLangSetup::CMultiLangSetup(QWidget* parent)
    : CDiaGeneral(parent), m_tree(DialogBuilder::Make<CMultilangTreeCtrl>(*this, IDC_LANGUAGE_TREE))
{
    setWindowTitle(QStringLiteral("Multi Language Setup"));
    DialogBuilder builder(*this);
    builder.Place(m_tree);
    // Enter runs the properties; Close (like Escape) ends the dialog.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* close = DialogBuilder::MakeButton(*this, IDCANCEL, LoadResString(kStringClose));
    buttons->addWidget(close);
    static_cast<QBoxLayout*>(layout())->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 320);
    // Filling the tree selects its root, so the properties command has a node to work on from the
    // start.
    m_tree->InitTree();
    m_tree->setFocus();
}

void CMultiLangSetup::accept()
{
    OnOK();
}

void CMultiLangSetup::keyPressEvent(QKeyEvent* event)
{
    // While a label is being edited Enter is not a request for the properties, so the key goes to
    // the base class.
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
