/*
 * Edits the address, modem, logon script and PPP settings of one serial connection in four
 * sub-dialogs with a common base. OnPostInit fills the controls from the connection; Validate
 * makes a fresh candidate copy and lets the derived class write its controls into it; StoreData
 * copies the candidate back. A derived dialog therefore supplies only its layout, its filling and
 * ControlsToCandidate. StoreData tests nothing and depends on the candidate that a successful
 * Validate left behind.
 */
#include "dialogs/setup/SerialConnectionDialogs.h"

#include "adapters/setup/TOSetupNet.h"
#include "core/Validation.h"
#include "dialogs/setup/CIPEdit.h"
#include "dialogs/setup/CardDialogBase.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QLineEdit* AddEdit(QWidget& dialog, QGridLayout& grid, int row, const char* label, int id)
{
    auto* edit = DialogBuilder::Make<QLineEdit>(dialog, id);
    grid.addWidget(BuddyLabel(QString::fromLatin1(label), &dialog, edit), row, 0);
    grid.addWidget(edit, row, 1);
    return edit;
}

// Spans both columns, so that a check box can share a grid with the label-and-edit rows of
// AddEdit.
QCheckBox* AddCheck(QWidget& parent, QGridLayout& grid, int row, const char* caption, int id)
{
    auto* box = DialogBuilder::Make<QCheckBox>(parent, id);
    box->setText(QString::fromLatin1(caption));
    grid.addWidget(box, row, 0, 1, 2);
    return box;
}

// Only sets the message and moves the focus; the caller must still return false to refuse the
// input.
void RefuseAddress(QLineEdit* edit)
{
    SetPendingMessage("Bad IP address");
    edit->setFocus();
}

} // namespace

SerialSubDialog::SerialSubDialog(DSetupNetConn& connection, QWidget* parent)
    : CDiaGeneral(parent), m_connection(connection)
{
    m_candidate.CopyFrom(connection);
}

// Each attempt starts from the connection again, so nothing written by an earlier refused attempt
// remains, and settings without a control in this dialog keep the connection's values.
bool SerialSubDialog::Validate()
{
    m_candidate.CopyFrom(m_connection);
    return ControlsToCandidate(m_candidate);
}

// Copies the whole object, not just the settings shown. The others come through unchanged because
// Validate took them from this same connection.
void SerialSubDialog::StoreData()
{
    m_connection.CopyFrom(m_candidate);
}

DIASerialTCPIP::DIASerialTCPIP(DSetupNetConn& connection, QWidget* parent) : SerialSubDialog(connection, parent)
{
    setWindowTitle(QStringLiteral("TCP/IP Settings"));
    auto* grid = new QGridLayout(this);
    // The host controls are added to this dialog's grid, so the grid must exist before them.
    m_host = std::make_unique<HostConfigurationControls>(
        *this, *grid, 0, HostConfigurationControls::Ids{IDC_CONFIGURATION, {IDC_IP, IDC_SUBNET, IDC_GATEWAY, IDC_DNS1, IDC_DNS2}},
        true, false);
    AddOkCancel(*this, *grid);
}

void DIASerialTCPIP::OnPostInit()
{
    m_host->Load(m_connection);
}

// Stores first because CheckAddresses is handed the candidate, not the controls. A refused address
// stays in the candidate only, and the next Validate overwrites it.
bool DIASerialTCPIP::ControlsToCandidate(DSetupNetConn& candidate)
{
    m_host->Store(candidate);
    return m_host->CheckAddresses(candidate);
}

DIASerialTCPIPModem::DIASerialTCPIPModem(DSetupNetConn& connection, QWidget* parent) : SerialSubDialog(connection, parent)
{
    setWindowTitle(QStringLiteral("Modem setup"));
    auto* grid = new QGridLayout(this);
    m_enable = AddCheck(*this, *grid, 0, "Enable modem", IDC_ENABLE);
    m_idle = AddEdit(*this, *grid, 1, "Disconnect if idle (min)", IDC_IDLE);
    m_phone = AddEdit(*this, *grid, 2, "Telephone number", IDC_PHONE);
    m_setup = AddEdit(*this, *grid, 3, "Modem setup string", IDC_SETUP);
    // Qt emits clicked for the user's clicks but not for setChecked, which is why OnPostInit
    // applies the rule itself after filling the controls.
    connect(m_enable, &QCheckBox::clicked, this, [this] { ApplyEnableRule(); });
    AddOkCancel(*this, *grid);
}

void DIASerialTCPIPModem::OnPostInit()
{
    m_enable->setChecked(m_connection.m_modemEnabled.GetValue() != 0);
    m_idle->setText(ToQt(m_connection.m_modemDisconnectIdle.GetText()));
    m_phone->setText(ToQt(m_connection.m_modemTelephoneNumber.GetText()));
    m_setup->setText(ToQt(m_connection.m_modemSetupString.GetText()));
    ApplyEnableRule();
}

// Disabling an edit keeps its text, so the number and setup string are still there when the modem
// is enabled again, and ControlsToCandidate stores them either way.
void DIASerialTCPIPModem::ApplyEnableRule()
{
    for (QLineEdit* edit : {m_idle, m_phone, m_setup})
        edit->setEnabled(m_enable->isChecked());
}

bool DIASerialTCPIPModem::ControlsToCandidate(DSetupNetConn& candidate)
{
    // The idle time is tested as text before anything is written, so SetText below receives only
    // text the field has accepted.
    const std::string idle = FromQt(m_idle->text());
    if (!candidate.m_modemDisconnectIdle.IsValidText(idle)) {
        m_idle->setFocus();
        return false;
    }
    candidate.m_modemEnabled.SetValue(m_enable->isChecked());
    candidate.m_modemDisconnectIdle.SetText(idle);
    candidate.m_modemTelephoneNumber.SetText(FromQt(m_phone->text()));
    candidate.m_modemSetupString.SetText(FromQt(m_setup->text()));
    return true;
}

DIASerialTCPIPLogonScript::DIASerialTCPIPLogonScript(DSetupNetConn& connection, QWidget* parent)
    : SerialSubDialog(connection, parent)
{
    setWindowTitle(QStringLiteral("Logon Script"));
    auto* grid = new QGridLayout(this);
    m_script = DialogBuilder::Make<QPlainTextEdit>(*this, IDC_SCRIPT);
    grid->addWidget(m_script, 0, 0);
    AddOkCancel(*this, *grid);
}

// Empty rows are left out and the others move together: rows "a", "" and "b" appear as two lines,
// and OK then stores "b" in the second row.
void DIASerialTCPIPLogonScript::OnPostInit()
{
    QString text;
    for (const DString& row : m_connection.m_logonScript)
        if (!row.GetText().empty())
            text += ToQt(row.GetText()) + QStringLiteral("\r\n");
    m_script->setPlainText(text);
}

bool DIASerialTCPIPLogonScript::ControlsToCandidate(DSetupNetConn& candidate)
{
    const QStringList lines = m_script->toPlainText().split(QLatin1Char('\n'));
    // Runs over the model's rows rather than the typed lines, so rows past the end of the text are
    // emptied instead of keeping their old content. With two lines typed, rows 0 and 1 receive
    // them and the rest become empty.
    for (int row = 0; row < DSetupNetConn::kScriptRows; ++row) {
        QString line = row < lines.size() ? lines[row] : QString();
        // The text was split at the line feed alone, so a carriage return before it would
        // otherwise end up in the stored row.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        candidate.m_logonScript[std::size_t(row)].SetText(FromQt(line.left(kRowLength)));
    }
    // The model's limits on the script: longer rows or a longer script than it takes are refused.
    auto* adapter = dynamic_cast<TOSetupNetConnection*>(GetCurrentAdapter(AdapterKind::SetupNetConnection));
    DDataField* failing = nullptr;
    // The adapter checks the whole candidate and names the failing field through the second
    // argument. Without an adapter the code is 0 and the script is accepted.
    const int code = adapter ? adapter->ValidateObject(candidate, failing) : 0;
    // Only a length error reported on the script's first row refuses the input. Other errors may
    // concern settings that this dialog does not show, so the user could not correct them here.
    if (code == kErrStringTooLong && failing == &candidate.m_logonScript[0]) {
        GetValidationText(code);
        m_script->setFocus();
        return false;
    }
    return true;
}

CDiaSetupPPPAdvanced::CDiaSetupPPPAdvanced(DSetupNetConn& connection, QWidget* parent) : SerialSubDialog(connection, parent)
{
    setWindowTitle(QStringLiteral("Advanced PPP Settings"));
    auto* grid = new QGridLayout(this);
    m_vj = AddCheck(*this, *grid, 0, "Use VJ compression of IP headers", IDC_VJ);
    // Each group box is the parent of its controls and has its own grid, so the row numbers passed
    // to AddCheck start again at 0 inside it.
    auto* remote = new QGroupBox(QStringLiteral("Remote"), this);
    auto* remoteGrid = new QGridLayout(remote);
    m_requestRemote = AddCheck(*remote, *remoteGrid, 0, "Request/provide remote address", IDC_REQUEST_REMOTE);
    m_remote = DialogBuilder::Make<CIPEdit>(*remote, IDC_REMOTE);
    remoteGrid->addWidget(BuddyLabel(QStringLiteral("Address:"), remote, m_remote), 1, 0);
    remoteGrid->addWidget(m_remote, 1, 1);
    m_remoteGateway = AddCheck(*remote, *remoteGrid, 2, "Use remote address as &gateway", IDC_REMOTE_GATEWAY);
    auto* local = new QGroupBox(QStringLiteral("Local"), this);
    auto* localGrid = new QGridLayout(local);
    m_requestLocal = AddCheck(*local, *localGrid, 0, "Request/provide local address", IDC_REQUEST_LOCAL);
    m_local = DialogBuilder::Make<CIPEdit>(*local, IDC_LOCAL);
    localGrid->addWidget(BuddyLabel(QStringLiteral("Address:"), local, m_local), 1, 0);
    localGrid->addWidget(m_local, 1, 1);
    grid->addWidget(remote, 1, 0, 1, 2);
    grid->addWidget(local, 2, 0, 1, 2);
    // Only the two request boxes change what is enabled; the compression and gateway boxes need no
    // handler.
    for (QCheckBox* box : {m_requestRemote, m_requestLocal})
        connect(box, &QCheckBox::clicked, this, [this] { ApplyEnableRule(); });
    AddOkCancel(*this, *grid);
}

void CDiaSetupPPPAdvanced::OnPostInit()
{
    m_vj->setChecked(m_connection.m_useVJCompression.GetValue() != 0);
    m_requestRemote->setChecked(m_connection.m_requestRemoteAddress.GetValue() != 0);
    m_remote->setText(ToQt(m_connection.m_requestedRemoteAddress.GetText()));
    m_remoteGateway->setChecked(m_connection.m_useRemoteAsGW.GetValue() != 0);
    m_requestLocal->setChecked(m_connection.m_requestLocalAddress.GetValue() != 0);
    m_local->setText(ToQt(m_connection.m_requestedLocalAddress.GetText()));
    ApplyEnableRule();
}

// Each address follows its own request box. The gateway box stays enabled even when no remote
// address is requested.
void CDiaSetupPPPAdvanced::ApplyEnableRule()
{
    m_remote->setEnabled(m_requestRemote->isChecked());
    m_local->setEnabled(m_requestLocal->isChecked());
}

// Both addresses are stored before they are tested, because IsValid asks the candidate's field and
// not the control. An address whose request box is off is kept without a test, so a half-typed one
// does not block OK. The remote address is tested first, so when both are bad it gets the focus.
bool CDiaSetupPPPAdvanced::ControlsToCandidate(DSetupNetConn& candidate)
{
    candidate.m_useVJCompression.SetValue(m_vj->isChecked());
    candidate.m_requestRemoteAddress.SetValue(m_requestRemote->isChecked());
    candidate.m_requestedRemoteAddress.SetText(FromQt(m_remote->text()));
    candidate.m_useRemoteAsGW.SetValue(m_remoteGateway->isChecked());
    candidate.m_requestLocalAddress.SetValue(m_requestLocal->isChecked());
    candidate.m_requestedLocalAddress.SetText(FromQt(m_local->text()));
    if (m_requestRemote->isChecked() && !candidate.m_requestedRemoteAddress.IsValid()) {
        RefuseAddress(m_remote);
        return false;
    }
    if (m_requestLocal->isChecked() && !candidate.m_requestedLocalAddress.IsValid()) {
        RefuseAddress(m_local);
        return false;
    }
    return true;
}
