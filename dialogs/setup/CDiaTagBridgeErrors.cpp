/*
 * Collects the error texts of a tag server into a list once, while the dialog is being
 * constructed.
 */
#include "dialogs/setup/CDiaTagBridgeErrors.h"

#include "dialogs/setup/TagServer.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/WaitCursor.h"

#include <QPushButton>

#include <string>

CDiaTagBridgeErrors::CDiaTagBridgeErrors(std::shared_ptr<TagServer> server, QWidget* parent)
    : QDialog(parent), m_server(std::move(server))
{
    setWindowTitle(QStringLiteral("TagBridge errors"));
    DialogBuilder builder(*this);
    m_list = builder.List(IDC_LIST);
    m_list->setMinimumWidth(400);
    QPushButton* cancel = builder.Button(2, "Cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The column is 20 narrower than the list's minimum width: 400 - 20 = 380.
    m_list->InsertColumn(0, "Error text", m_list->minimumWidth() - 20);
    WaitCursor wait;
    std::string text;
    // A null server leaves the list empty. Inserting at the current count appends, so the rows
    // keep the server's order.
    while (m_server && m_server->NextErrorText(text))
        m_list->InsertItem(m_list->GetItemCount(), text);
}
