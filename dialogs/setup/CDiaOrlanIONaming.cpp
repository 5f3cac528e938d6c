/*
 * Lets the user pick the source of a controller's I/O names and applies the choice to the owner on
 * OK. SyncControls moves the choice back to the internal list when a source is unavailable, and
 * greys the controls that do not belong to the choice. The name server is created with the dialog
 * and handed to the owner only if the ORLAN file is chosen. The tag server is fetched afresh for
 * configuring and for OK, so m_projectList carries the project list between the two.
 */
#include "dialogs/setup/CDiaOrlanIONaming.h"

#include "dialogs/setup/CDiaTagBridgeErrors.h"
#include "dialogs/setup/NameSourcePaths.h"
#include "dialogs/setup/TagServer.h"
#include "drivers/DriverDll.h"
#include "model/IONameServer.h"
#include "model/IONamingDrvInt.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr char kPropertySeparator = '\x05';
constexpr const char* kNotConnected = "SHOULDBECONNECTED=0";

// The tag server serves the models outside the TARVIK family only.
bool OffersTagServer()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && !terminal->IsTarvikModel() && CreateTagServer() != nullptr;
}

} // namespace

CDiaOrlanIONaming::CDiaOrlanIONaming(IONamingDrvInt& owner, QWidget* parent)
    : QDialog(parent), m_owner(owner), m_server(CreateIONameServer()), m_tagServerOffered(OffersTagServer())
{
    setWindowTitle(QStringLiteral("Select ORLAN I/O Naming"));
    DialogBuilder builder(*this);
    m_internal = builder.Radio(IDC_INTERNAL, "&Internal name list only");
    m_orlan = builder.Radio(IDC_ORLAN, "ORLAN file:");
    m_path = builder.Edit(IDC_PATH);
    m_browse = builder.Button(IDC_BROWSE, "...");
    m_tagBridge = builder.Radio(IDC_TAGBRIDGE, "TagBridge:");
    m_configure = builder.Button(IDC_CONFIGURE, "Configure...");
    builder.OkCancel();
    // The clicked signal is used because setChecked does not emit it, so SyncControls can move the
    // choice itself without being called again.
    for (QRadioButton* radio : {m_internal, m_orlan, m_tagBridge})
        connect(radio, &QRadioButton::clicked, this, [this] { SyncControls(); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        BrowseNameFile(*m_path, "Select ORLAN file", QStringLiteral("ORLAN (*.nam *.asc)"));
    });
    connect(m_configure, &QPushButton::clicked, this, [this] { ConfigureTagServer(); });

    (owner.HasNameServer() ? m_orlan : m_internal)->setChecked(true);
    m_path->setText(ToQt(OwnerConfig(owner)));
    SyncControls();
}

CDiaOrlanIONaming::~CDiaOrlanIONaming() = default;

int CDiaOrlanIONaming::GetChoice() const
{
    return m_orlan->isChecked() ? kOrlanFile : m_tagBridge->isChecked() ? kTagBridge : kInternal;
}

// The fallbacks must run before the last three lines, which read the final choice. If the owner
// has a name server but none could be created now, the constructor ticks ORLAN, this moves the
// tick to the internal list, and the path is greyed.
void CDiaOrlanIONaming::SyncControls()
{
    if (!m_server) {
        m_orlan->setEnabled(false);
        if (m_orlan->isChecked())
            m_internal->setChecked(true);
    }
    if (!m_tagServerOffered) {
        m_tagBridge->setEnabled(false);
        if (m_tagBridge->isChecked())
            m_internal->setChecked(true);
    }
    m_path->setEnabled(m_orlan->isChecked());
    m_browse->setEnabled(m_orlan->isChecked());
    m_configure->setEnabled(m_tagBridge->isChecked());
}

// Leaves the server's target untouched when there is no project, controller driver or current
// terminal.
void CDiaOrlanIONaming::SetTarget(TagServer& server) const
{
    DProject* project = GetProject();
    DriverDll* driver = project ? project->GetControllerDriver(unsigned(m_owner.GetSlot())) : nullptr;
    const Terminal* terminal = GetCurrentTerminal();
    if (!driver || !terminal)
        return;
    std::string protocol, model;
    driver->GetSelectedPLCModel(protocol, model);
    server.SetTarget(driver->GetName(), protocol, model, terminal->GetModelName());
}

void CDiaOrlanIONaming::ShowErrors(const std::shared_ptr<TagServer>& server)
{
    if (server->GetState() & TagServer::kHasErrors)
        CDiaTagBridgeErrors(server, this).exec();
}

void CDiaOrlanIONaming::ConfigureTagServer()
{
    if (!m_tagServerOffered)
        return;
    std::shared_ptr<TagServer> server = CreateTagServer();
    if (!server)
        return;
    SetTarget(*server);
    // Here each entry is sent behind the property that marks it as not connected, with the
    // separator character between them. On OK the entries are sent without that prefix.
    for (const std::string& text : m_projectList)
        server->AddListEntry(TagServer::kProjectList, kNotConnected + std::string(1, kPropertySeparator) + text);
    // The stored list is replaced only when Configure reports success; otherwise the earlier one
    // is kept. Reading stops at the first index that has no entry.
    if (server->Configure()) {
        m_projectList.clear();
        std::string text;
        for (int index = 0; server->GetListEntry(TagServer::kProjectList, index, text); ++index)
            m_projectList.push_back(text);
    }
    // Set even when Configure returned false, so accept does not open the configuration a second
    // time.
    m_configured = true;
    ShowErrors(server);
}

void CDiaOrlanIONaming::accept()
{
    // Runs before the choice is looked at, so OK marks the document modified even if the same
    // source is confirmed.
    Host().SetActiveDocumentModified(true);
    switch (GetChoice()) {
    case kOrlanFile:
        // m_server is not null here, because SyncControls takes the choice away from ORLAN without
        // one. The protocol and file are set before ownership passes to the owner, after which
        // m_server is empty.
        m_server->SetProtocol(m_owner.GetProtocolName());
        m_server->SetConfig(Trimmed(FromQt(m_path->text())));
        m_owner.SetNameServer(std::move(m_server));
        break;
    case kTagBridge:
        if (!m_configured)
            ConfigureTagServer();
        // Target and list are passed again because this call need not give the server that was
        // configured. The names themselves do not come from a name server in this case, so the
        // owner's is cleared below.
        if (std::shared_ptr<TagServer> server = CreateTagServer()) {
            SetTarget(*server);
            for (const std::string& text : m_projectList)
                server->AddListEntry(TagServer::kProjectList, text);
            ShowErrors(server);
        }
        m_owner.SetNameServer(nullptr);
        break;
    default:
        m_owner.SetNameServer(nullptr);
        break;
    }
    Host().UpdateActiveDocumentViews(nullptr, kHintIONamesChanged, nullptr);
    QDialog::accept();
}
