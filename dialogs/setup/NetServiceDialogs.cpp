/*
 * Edits the settings of one network service in a dialog that works on a private copy.
 * MakeNetServiceDialog() picks the dialog by service type; its constructor hands a row table to
 * the base class, which turns each row into a control, and then adds what the table can't express.
 * PreInitDialog() and OnPostInit() bring the copy's values into the controls, and Validate() reads
 * them back through RowsToCopy() and ExtraToCopy() and has the copy verified. Only StoreData()
 * writes to the real service.
 */
#include "dialogs/setup/NetServiceDialogs.h"

#include "core/FieldChecks.h"
#include "core/ObjectAdapter.h"
#include "dialogs/setup/CardDialogBase.h"
#include "dialogs/setup/NumberedEntryEditor.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "model/TSetupRules.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/BindingSource.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/ControlBinding.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

using Row = CDiaSetupNetServiceBase::Row;

// The cast is unchecked, so a row table or dialog may only meet a copy of its own service class.
// MakeNetServiceDialog() keeps the two matched by choosing the dialog from the service's type.
template <class Service>
Service& As(DSetupNetService& copy)
{
    return static_cast<Service&>(copy);
}

DDataField& Port(DSetupNetService& copy) { return copy.m_port; }

// The base class keeps only a span over its table, so the tables need static storage. The
// accessors capture nothing, which lets them convert to the plain function pointer in Row.
constexpr Row kGeneralRows[] = {{1114, "&Port number:", Row::Number, 0, &Port}};
constexpr Row kTermCtrlRows[] = {
    {1114, "&Port number:", Row::Number, 0, &Port},
    {1072, "Request authentication", Row::Check, 0,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceTermCtrl>(c).m_requestAuthentication; }},
};
constexpr Row kFtpRows[] = {
    {1363, "&Control Port number:", Row::Number, 0, &Port},
    {1362, "&Data Port number:", Row::Number, 0,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceFTPServer>(c).m_dataPort; }},
    {1364, "&Pre Login Text:", Row::Text, 40,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceFTPServer>(c).m_preLoginText; }},
    {1365, "P&ost Login Text:", Row::Text, 40,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceFTPServer>(c).m_postLoginText; }},
    {1355, "&Request Login", Row::Check, 0,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceFTPServer>(c).m_requestLogin; }},
    {1367, "Connection &Timeout (min):", Row::Number, 0,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceFTPServer>(c).m_connectionTimeOut; }},
};
constexpr Row kWwwRows[] = {{1361, "&Port number:", Row::Number, 0, &Port}};
constexpr Row kSmtpRows[] = {
    {1353, "Server &port:", Row::Number, 0, &Port},
    {1355, "Mail &Server:", Row::Text, 60,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceSMTPClient>(c).m_mailServer; }},
    {1357, "My &Domain Name:", Row::Text, 60,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceSMTPClient>(c).m_myDomainName; }},
    {1356, "My &Email Address:", Row::Text, 60,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceSMTPClient>(c).m_myEmailAddress; }},
};
// The constructor looks the check box up by its id 1324 to couple it with the clock server list,
// so both places must use the same number.
constexpr Row kQlnpClientRows[] = {
    {1124, "QLNP Server port:", Row::Number, 0, &Port},
    {1324, "&Synchronize clock with server:", Row::Check, 0,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceQLNPClient>(c).m_clockSync; }},
};
constexpr Row kQlnpServerRows[] = {
    {1312, "Server &port:", Row::Number, 0, &Port},
    {1323, "&Clock server", Row::Check, 0,
     [](DSetupNetService& c) -> DDataField& { return As<DSetupNetServiceQLNPServer>(c).m_clockSync; }},
};

// The buttons of a numbered entry list, in one row.
struct EntryButtons
{
    QPushButton* update;
    QPushButton* append;
    QPushButton* remove;
};
EntryButtons AddEntryButtons(QWidget& dialog, QGridLayout& grid, int row, int updateId, int appendId, int deleteId)
{
    auto* layout = new QHBoxLayout;
    EntryButtons buttons{DialogBuilder::MakeButton(dialog, updateId, "&Update"),
                         DialogBuilder::MakeButton(dialog, appendId, "&Append"),
                         DialogBuilder::MakeButton(dialog, deleteId, "&Delete")};
    for (QPushButton* button : {buttons.update, buttons.append, buttons.remove})
        layout->addWidget(button);
    grid.addLayout(layout, row, 0, 1, 4);
    return buttons;
}

} // namespace

CDiaSetupNetServiceBase::CDiaSetupNetServiceBase(DSetupNetService& service, const char* caption, std::span<const Row> rows,
                                                 QWidget* parent)
    : CDiaGeneral(parent), m_service(service), m_rows(rows)
{
    // CreateNew() is relied on to give an object of the service's own class, which the casts in
    // the row accessors need. The copy must exist before the derived constructors run, because
    // they attach register binders to its fields.
    m_copy.reset(static_cast<DSetupNetService*>(service.CreateNew().release()));
    m_copy->CopyFrom(service);
    setWindowTitle(QString::fromLatin1(caption));
    m_grid = new QGridLayout(this);
    // Controls are added in table order, so m_controls[i] belongs to m_rows[i]; the loops that
    // load, read back and focus rely on that pairing.
    for (const Row& row : rows) {
        QWidget* control = nullptr;
        if (row.kind == Row::Check) {
            auto* box = DialogBuilder::Make<QCheckBox>(*this, row.id);
            box->setText(QString::fromLatin1(row.label));
            m_grid->addWidget(box, m_nextRow++, 0, 1, 4);
            control = box;
        } else {
            auto* edit = DialogBuilder::Make<QLineEdit>(*this, row.id);
            if (row.kind == Row::Number)
                InstallEditFilter(*edit, &IsDigitOrBlank);
            if (row.maxLength)
                edit->setMaxLength(row.maxLength);
            AddRow(row.label, edit);
            control = edit;
        }
        m_controls.push_back(control);
    }
}

// m_nextRow moves on only with the second widget, so label and control land in one row. Derived
// constructors continue after the table: the SMTP client has four table rows, 0 to 3, so its
// connection list comes in row 4.
void CDiaSetupNetServiceBase::AddRow(const char* label, QWidget* control)
{
    m_grid->addWidget(BuddyLabel(QString::fromLatin1(label), this, control), m_nextRow, 0);
    m_grid->addWidget(control, m_nextRow++, 1, 1, 3);
}

void CDiaSetupNetServiceBase::AddOkCancelRow()
{
    AddOkCancel(*this, *m_grid);
}

// Loads the copy into the row controls. A field that is not available gets a disabled control, and
// RowsToCopy() skips disabled controls, so its stored value passes through the dialog unchanged.
void CDiaSetupNetServiceBase::PreInitDialog()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        DDataField& field = m_rows[i].field(*m_copy);
        if (auto* box = qobject_cast<QCheckBox*>(m_controls[i]))
            box->setChecked(FieldValue(field) != 0);
        else
            static_cast<QLineEdit*>(m_controls[i])->setText(ToQt(field.GetText()));
        m_controls[i]->setEnabled(field.IsAvailable());
    }
}

// Rows are tested and written one by one, so a refusal in the third row leaves the first two
// already in the copy. The refused text itself never reaches its field, and the service is not
// touched before StoreData().
bool CDiaSetupNetServiceBase::RowsToCopy()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_controls[i]->isEnabled())
            continue;
        DDataField& field = m_rows[i].field(*m_copy);
        if (auto* box = qobject_cast<QCheckBox*>(m_controls[i])) {
            SetFieldValue(field, box->isChecked() ? 1 : 0);
            continue;
        }
        std::string text = FromQt(static_cast<QLineEdit*>(m_controls[i])->text().trimmed());
        if (!field.IsValidText(text)) {
            ControlBinding refused;
            refused.SetField0(field);
            refused.SetVariable1(text);
            refused.SetControl(m_controls[i]);
            NoteRefusal(refused);
            m_controls[i]->setFocus();
            return false;
        }
        field.SetText(text);
    }
    return true;
}

// Stops at the first refusal: ExtraToCopy() does not run after a refused row, so the focus set
// there stays. Verify() checks the copy only once all controls have been read into it.
bool CDiaSetupNetServiceBase::Validate()
{
    if (!RowsToCopy() || !ExtraToCopy())
        return false;
    // A service that is off is checked as if it ran.
    const std::uint32_t enabled = m_copy->m_enabled.GetValue();
    m_copy->m_enabled.SetValue(1);
    DDataField* failing = nullptr;
    const bool passed = m_copy->Verify(0, failing);
    // Put back before the result is looked at, so neither outcome leaves the copy switched on;
    // StoreData() would otherwise enable the service along with the other settings.
    m_copy->m_enabled.SetValue(enabled);
    if (passed)
        return true;
    // The accessors return references into the same copy that was verified, so comparing addresses
    // finds the row of the failing field. A field without a row matches nothing here.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (&m_rows[i].field(*m_copy) == failing)
            m_controls[i]->setFocus();
    if (QWidget* extra = ExtraControlOf(failing))
        extra->setFocus();
    return false;
}

// Reads the controls once more and ignores the results, so it counts on Validate() having accepted
// the same input. Both reads must come before CopyFrom(), which carries the copy into the service.
// ExtraToCopy() is virtual, so a derived kind's controls are included.
void CDiaSetupNetServiceBase::StoreData()
{
    RowsToCopy();
    ExtraToCopy();
    m_service.CopyFrom(*m_copy);
    m_service.SetModified(true);
}

CDiaSetupNetServiceGeneral::CDiaSetupNetServiceGeneral(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup Service", kGeneralRows, parent)
{
    AddOkCancelRow();
}

CDiaSetupNetServiceTermCtrl::CDiaSetupNetServiceTermCtrl(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup Terminal Controller service", kTermCtrlRows, parent)
{
    AddOkCancelRow();
}

CDiaSetupNetServiceFTPServer::CDiaSetupNetServiceFTPServer(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup FTP server service", kFtpRows, parent)
{
    AddOkCancelRow();
}

CDiaSetupNetServiceWWWServer::CDiaSetupNetServiceWWWServer(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup WWW server service", kWwwRows, parent)
{
    m_account = DialogBuilder::Make<QComboBox>(*this, IDC_ACCOUNT);
    AddRow("&Account name:", m_account);
    AddOkCancelRow();
}

// The first item is blank. findText() gives -1 for a name not in the list, and max() turns that
// into 0, the blank item: with accounts A and B, a stored B selects index 2 and a stored C selects
// 0.
void CDiaSetupNetServiceWWWServer::OnPostInit()
{
    m_account->addItem(QString());
    if (DSetup* setup = GetProjectSetup())
        for (const auto& child : setup->GetNetAccounts().Children())
            if (const auto* account = dynamic_cast<const DSetupNetAccount*>(child.get()))
                m_account->addItem(ToQt(account->m_username.GetText()));
    const auto& user = As<DSetupNetServiceWWWServer>(*m_copy).m_userName;
    m_account->setCurrentIndex(std::max(0, m_account->findText(ToQt(user.GetText()), Qt::MatchFixedString | Qt::MatchCaseSensitive)));
}

bool CDiaSetupNetServiceWWWServer::ExtraToCopy()
{
    As<DSetupNetServiceWWWServer>(*m_copy).m_userName.SetText(FromQt(m_account->currentText()));
    return true;
}

CDiaSetupNetServiceSMTPClient::CDiaSetupNetServiceSMTPClient(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup SMTP Client service", kSmtpRows, parent)
{
    m_connection = DialogBuilder::Make<QComboBox>(*this, IDC_CONNECTION);
    AddRow("Send via &Connection:", m_connection);
    auto* list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_RECIPIENTS);
    list->InsertColumn(0, "Index", 38);
    list->InsertColumn(1, "Email Addresses", 190);
    // The list, edit and buttons sit in fixed rows from 10 on, below those AddRow() has used, 0 to
    // 4 here. A table grown past ten rows would run into them.
    m_grid->addWidget(list, 10, 0, 1, 4);
    auto* edit = DialogBuilder::Make<QLineEdit>(*this, IDC_ADDRESS);
    m_grid->addWidget(BuddyLabel(QStringLiteral("Email &Address:"), this, edit), 11, 0);
    m_grid->addWidget(edit, 11, 1, 1, 3);
    const EntryButtons buttons = AddEntryButtons(*this, *m_grid, 12, IDC_UPDATE, IDC_APPEND, IDC_DELETE);
    m_recipients = new NumberedEntryEditor(
        *list, *edit, *buttons.update, *buttons.append, *buttons.remove,
        {[this](int n) { return Client().GetAddress(n)->GetText(); },
         [this](int n, const std::string& text) { Client().GetAddress(n)->SetText(text); },
         [this](const std::string& text) { return Client().AddAddress(text); }},
        {"Maximum number of predefined  addresses are 16.", "Selected address will be deleted. Proceed?"});
    connect(m_recipients, &NumberedEntryEditor::Changed, this, [this] { SetModified(false); });
    AddOkCancelRow();
}

DSetupNetServiceSMTPClient& CDiaSetupNetServiceSMTPClient::Client() const
{
    return As<DSetupNetServiceSMTPClient>(*m_copy);
}

void CDiaSetupNetServiceSMTPClient::OnPostInit()
{
    FillChoiceListAndSelect(Client().m_connection, *m_connection);
    m_recipients->Fill();
}

bool CDiaSetupNetServiceSMTPClient::ExtraToCopy()
{
    // With no connections to choose from, currentText() would be empty and wipe the stored choice,
    // so the field is left alone.
    if (m_connection->count() > 0)
        Client().m_connection.SetText(FromQt(m_connection->currentText()));
    return true;
}

CDiaSetupNetServiceQLNPClient::CDiaSetupNetServiceQLNPClient(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup QLNP Client service", kQlnpClientRows, parent)
{
    m_clockServer = DialogBuilder::Make<QComboBox>(*this, IDC_CLOCK_SERVER);
    m_clockServer->setEditable(true);
    AddRow("Clock server:", m_clockServer);
    m_default = DialogBuilder::Make<QComboBox>(*this, IDC_DEFAULT);
    AddRow("Default QLNP Server:", m_default);
    auto* list = DialogBuilder::Make<CQMListCtrl>(*this, IDC_SERVERS);
    list->InsertColumn(0, "Index", 38);
    list->InsertColumn(1, "QLNP Server", 112);
    m_grid->addWidget(list, 10, 0, 1, 4);
    auto* edit = DialogBuilder::Make<QLineEdit>(*this, IDC_ADDRESS);
    m_grid->addWidget(BuddyLabel(QStringLiteral("QLNP Server Address"), this, edit), 11, 0);
    m_grid->addWidget(edit, 11, 1, 1, 3);
    const EntryButtons buttons = AddEntryButtons(*this, *m_grid, 12, IDC_UPDATE, IDC_APPEND, IDC_DELETE);
    m_servers = new NumberedEntryEditor(
        *list, *edit, *buttons.update, *buttons.append, *buttons.remove,
        {[this](int n) { return Client().GetServer(n)->GetText(); },
         [this](int n, const std::string& text) { Client().GetServer(n)->SetText(text); },
         [this](const std::string& text) { return Client().AddServer(text); }},
        {"Maximum number of QLNP server connections are 16.",
         "Selected QLNP server connection will be deleted. Proceed?"});
    // The combo boxes are rebuilt here because an entry may have come or gone. The button struct
    // is captured by value, as the local one is gone by the time the signal arrives.
    connect(m_servers, &NumberedEntryEditor::Changed, this, [this, buttons] {
        buttons.update->setEnabled(m_servers->Selected() != 0);
        buttons.remove->setEnabled(m_servers->Selected() != 0);
        RebuildCombos();
        SetModified(false);
    });
    // QComboBox emits activated for the user's choice only, so refilling the list in code does not
    // change m_defaultServer.
    connect(m_default, &QComboBox::activated, this,
            [this] { m_defaultServer = m_default->currentData().toUInt(); });
    // The check box exists already, since the base constructor has built the rows. Its clicked
    // signal reports user action only, so OnPostInit() sets the initial state of the clock server
    // list itself.
    auto* clockSync = Control<QCheckBox>(*this, 1324);
    connect(clockSync, &QCheckBox::clicked, this, [this, clockSync] { m_clockServer->setEnabled(clockSync->isChecked()); });
    const IORowControls data = AddIORow(*this, *m_grid, 13, "Data register", IDC_DATA_IO, IDC_DATA_BROWSE, IDC_DATA_NAME);
    const IORowControls ctrl = AddIORow(*this, *m_grid, 14, "Control block", IDC_CTRL_IO, IDC_CTRL_BROWSE, IDC_CTRL_NAME);
    m_dataReg.Attach(data.label, data.address, data.browse, nullptr, nullptr, data.name, &Client().m_dataReg);
    m_ctrlReg.Attach(ctrl.label, ctrl.address, ctrl.browse, nullptr, nullptr, ctrl.name, &Client().m_ctrlReg);
    // The default server is kept in the project and not in the service, so m_copy can't carry it;
    // it waits in m_defaultServer until StoreData(). Without a project it is 0, which selects
    // None.
    const DProject* project = GetProject();
    m_defaultServer = project ? project->m_defaultQlnpStation.GetValue() : 0;
    AddOkCancelRow();
}

DSetupNetServiceQLNPClient& CDiaSetupNetServiceQLNPClient::Client() const
{
    return As<DSetupNetServiceQLNPClient>(*m_copy);
}

// Offers the numbers of the used entries in both lists. With entries 1 and 3 used, the default
// list holds None, 1 and 3; a default of 3 is found at index 2, while 0 finds None at index 0.
void CDiaSetupNetServiceQLNPClient::RebuildCombos()
{
    // Clearing and refilling an editable combo box can also change its edit text, so what the user
    // typed is saved here and put back last.
    const QString clockText = m_clockServer->currentText();
    const QSignalBlocker blockDefault(m_default);
    m_default->clear();
    m_clockServer->clear();
    m_default->addItem(QStringLiteral("None"), 0);
    for (int n = 1; n <= 16; ++n)
        if (!Client().GetServer(n)->GetText().empty()) {
            m_default->addItem(QString::number(n), n);
            m_clockServer->addItem(QString::number(n));
        }
    m_default->setCurrentIndex(std::max(0, m_default->findData(m_defaultServer)));
    m_clockServer->setEditText(clockText);
}

// Fill() comes first: its Changed signal runs RebuildCombos(), which gives the lists their items.
// The stored clock server then goes into the edit only if that is still empty.
void CDiaSetupNetServiceQLNPClient::OnPostInit()
{
    m_servers->Fill();
    if (m_clockServer->currentText().isEmpty())
        m_clockServer->setEditText(ToQt(Client().m_clockServer.GetText()));
    m_clockServer->setEnabled(Client().m_clockSync.GetValue() != 0);
    m_dataReg.UpdateData(false);
    m_ctrlReg.UpdateData(false);
}

// A disabled clock server list is skipped, so the stored server survives while the clock option is
// off. Both registers are validated before either is written, so a refusal of the second leaves
// the first one's field unchanged too.
bool CDiaSetupNetServiceQLNPClient::ExtraToCopy()
{
    if (m_clockServer->isEnabled()) {
        const std::string text = FromQt(m_clockServer->currentText().trimmed());
        if (!Client().m_clockServer.IsValidText(text)) {
            m_clockServer->setFocus();
            return false;
        }
        Client().m_clockServer.SetText(text);
    }
    if (!m_dataReg.Validate() || !m_ctrlReg.Validate())
        return false;
    m_dataReg.UpdateData(true);
    m_ctrlReg.UpdateData(true);
    return true;
}

// The base class goes first and brings the copy into the service; the default server then goes
// into the project, if there is one.
void CDiaSetupNetServiceQLNPClient::StoreData()
{
    CDiaSetupNetServiceBase::StoreData();
    if (DProject* project = GetProject())
        project->m_defaultQlnpStation.SetValue(m_defaultServer);
}

int CDiaSetupNetServiceQLNPServer::MaxClients()
{
    const auto* rules = dynamic_cast<const TNetServiceRules*>(GetCurrentAdapter(AdapterKind::SetupNetService));
    return rules ? int(rules->GetMaxClients()) : 20;
}

CDiaSetupNetServiceQLNPServer::CDiaSetupNetServiceQLNPServer(DSetupNetService& service, QWidget* parent)
    : CDiaSetupNetServiceBase(service, "Setup QLNP Server service", kQlnpServerRows, parent)
{
    m_maxClients = DialogBuilder::Make<QSpinBox>(*this, IDC_MAX_CLIENTS);
    // The inner max() keeps the range valid when the rules give 0: it is then 1 to 1.
    m_maxClients->setRange(1, std::max(1, MaxClients()));
    m_maxClients->setWrapping(true);
    AddRow("&Max Clients :", m_maxClients);
    // m_nextRow is private to the base class, so the next free row is asked from the grid: two
    // table rows and the spin box fill rows 0 to 2, and rowCount() gives 3.
    const IORowControls data = AddIORow(*this, *m_grid, m_grid->rowCount(), "Data register", IDC_DATA_IO, IDC_DATA_BROWSE,
                                        IDC_DATA_NAME);
    m_dataReg.Attach(data.label, data.address, data.browse, nullptr, nullptr, data.name,
                     &As<DSetupNetServiceQLNPServer>(*m_copy).m_dataReg);
    AddOkCancelRow();
}

void CDiaSetupNetServiceQLNPServer::OnPostInit()
{
    auto& server = As<DSetupNetServiceQLNPServer>(*m_copy);
    // QSpinBox clamps to its range: with a limit of 20, a stored 25 shows as 20, and ExtraToCopy()
    // writes the 20 back.
    m_maxClients->setValue(int(server.m_maxClients.GetValue()));
    // The clock choice where the model's adapter takes the field.
    Control<QCheckBox>(*this, IDC_CLOCK)
        ->setEnabled(DDataField::IsUsedByAdapter(DSetupNetServiceQLNPServer::kType, server.m_clockSync));
    m_dataReg.UpdateData(false);
}

bool CDiaSetupNetServiceQLNPServer::ExtraToCopy()
{
    if (!m_dataReg.Validate())
        return false;
    As<DSetupNetServiceQLNPServer>(*m_copy).m_maxClients.SetValue(std::uint32_t(m_maxClients->value()));
    m_dataReg.UpdateData(true);
    return true;
}

// The first four types show just a port and share one dialog. A new type whose dialog uses As()
// needs a case that matches its class; a type without a case gives null, which the caller has to
// test for.
std::unique_ptr<CDiaGeneral> MakeNetServiceDialog(DSetupNetService& service)
{
    switch (service.GetType()) {
    case kTypeNetServiceAPLTR:
    case kTypeNetServiceDHCPSvr:
    case kTypeNetServiceSMTPSvr:
    case kTypeNetServicePOP3Clnt: return std::make_unique<CDiaSetupNetServiceGeneral>(service);
    case kTypeNetServiceQLNPSvr: return std::make_unique<CDiaSetupNetServiceQLNPServer>(service);
    case kTypeNetServiceQLNPClnt: return std::make_unique<CDiaSetupNetServiceQLNPClient>(service);
    case kTypeNetServiceTerminalCtl: return std::make_unique<CDiaSetupNetServiceTermCtrl>(service);
    case kTypeNetServiceFTPSvr: return std::make_unique<CDiaSetupNetServiceFTPServer>(service);
    case kTypeNetServiceSMTPClnt: return std::make_unique<CDiaSetupNetServiceSMTPClient>(service);
    case kTypeNetServiceWWWSvr: return std::make_unique<CDiaSetupNetServiceWWWServer>(service);
    default: return nullptr;
    }
}
