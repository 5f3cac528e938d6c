/*
 * Creates a name server when the dialog is built, collects a file path in one edit, and on OK
 * hands the configured server to the controller's naming. The constructor fills the edit from the
 * owner's present configuration and Browse works on the edit alone; the owner is changed in
 * accept. DoModal is the way in, because it turns away a dialog that has no server.
 */
#include "dialogs/setup/CDiaTewIONaming.h"

#include "dialogs/setup/NameSourcePaths.h"
#include "model/IONameServer.h"
#include "model/IONamingDrvInt.h"
#include "platform/UserInteraction.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QLineEdit>
#include <QPushButton>

CDiaTewIONaming::CDiaTewIONaming(IONamingDrvInt& owner, QWidget* parent)
    : QDialog(parent), m_owner(owner), m_server(CreateIONameServer())
{
    setWindowTitle(QStringLiteral("Tembara I/O naming"));
    DialogBuilder builder(*this);
    m_path = builder.Edit(IDC_PATH, "File:");
    connect(builder.Button(IDC_BROWSE, "..."), &QPushButton::clicked, this, [this] { Browse(); });
    builder.OkCancel();
    m_path->setText(ToQt(OwnerConfig(owner)));
}

CDiaTewIONaming::~CDiaTewIONaming() = default;

int CDiaTewIONaming::DoModal()
{
    if (!m_server) {
        ShowMessage("OstION.dll not registred", {}, MessageIcon::Exclamation);
        return Rejected;
    }
    return exec();
}

void CDiaTewIONaming::Browse()
{
    BrowseNameFile(*m_path, "Select Vakro Control 1131 file", QStringLiteral("Vakro Control (*.asc)"));
}

void CDiaTewIONaming::accept()
{
    Host().SetActiveDocumentModified(true);
    const std::string path = TrimmedLeft(FromQt(m_path->text()));
    // Protocol and path are set before the hand-over, because the move leaves m_server empty. A
    // path that is empty after trimming takes the other branch.
    if (!path.empty() && m_server) {
        m_server->SetProtocol(m_owner.GetProtocolName());
        m_server->SetConfig(path);
        m_owner.SetNameServer(std::move(m_server));
    } else {
        m_owner.SetNameServer(nullptr);
    }
    Host().UpdateActiveDocumentViews(nullptr, kHintIONamesChanged, nullptr);
    QDialog::accept();
}
