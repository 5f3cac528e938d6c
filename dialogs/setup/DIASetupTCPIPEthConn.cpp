/*
 * Shows an Ethernet connection's name and host addresses from the working copy and writes the
 * controls back into it on validation, from where the base class's StoreData takes them to the
 * project.
 */
#include "dialogs/setup/DIASetupTCPIPEthConn.h"

#include "dialogs/setup/CardDialogBase.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

DIASetupTCPIPEthConn::DIASetupTCPIPEthConn(int connection, QWidget* parent) : ConnectionDialogBase(connection, parent)
{
    setWindowTitle(QStringLiteral("TCP/IP Network Connection"));
    auto* grid = new QGridLayout(this);
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    grid->addWidget(new QLabel(QStringLiteral("Connection name"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    m_host = std::make_unique<HostConfigurationControls>(
        *this, *grid, 1, HostConfigurationControls::Ids{IDC_CONFIGURATION, {IDC_IP, IDC_SUBNET, IDC_GATEWAY, IDC_DNS1, IDC_DNS2}},
        false, true);
    AddOkCancel(*this, *grid);
}

void DIASetupTCPIPEthConn::OnPostInit()
{
    m_name->setText(ToQt(m_copy.m_connectionName.GetTextAnsi()));
    m_host->Load(m_copy);
}

void DIASetupTCPIPEthConn::ControlsToCopy()
{
    m_copy.m_connectionName.SetText(FromQt(m_name->text()));
    // ToOem converts the text the field already holds, so it has to follow SetText.
    m_copy.m_connectionName.ToOem();
    m_host->Store(m_copy);
}

bool DIASetupTCPIPEthConn::Validate()
{
    // CheckAddresses is given the copy, not the controls, so the copy must be filled first.
    ControlsToCopy();
    return m_host->CheckAddresses(m_copy) && TargetConnection() != nullptr;
}
