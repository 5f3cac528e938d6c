/*
 * Hosts the peripherals tree as its only control and passes the dialog's accept and reject on to
 * it.
 */
#include "dialogs/setup/CDiaSetupPeripherals.h"

#include "dialogs/setup/CPeripheralsTreeCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QVBoxLayout>

CDiaSetupPeripherals::CDiaSetupPeripherals(QWidget* parent)
    : CDiaGeneral(parent), m_tree(new CPeripheralsTreeCtrl(this))
{
    setWindowTitle(QStringLiteral("Peripheral configuration"));
    SetControlId(m_tree, IDC_TREE);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    resize(420, 480);
}

CDiaSetupPeripherals::~CDiaSetupPeripherals() = default;

void CDiaSetupPeripherals::OnPostInit()
{
    m_tree->InitTree();
    m_tree->setFocus();
}

void CDiaSetupPeripherals::accept()
{
    // The base accept() is deliberately not called: it would close the dialog.
    m_tree->OpenSelected();
}

void CDiaSetupPeripherals::reject()
{
    // CancelDrag's result tells whether Escape was used up by a drag.
    if (!m_tree->CancelDrag())
        CDiaGeneral::reject();
}
