/*
 * Edits a serial connection on the working copy, which the sub-dialogs for its settings share.
 * LoadControls brings the copy into the controls and ControlsToCopy takes them back, so that the
 * enable rule and the sub-dialogs work on what the user sees. ApplyEnableRule derives from the
 * protocol, the role and the verification method which controls can be used; OnActAs and
 * OnSecurity add the requested addresses and the accounts button. Validate checks the login texts
 * and signals, fills the copy and leaves storing it to the base class. The accounts dialog alone
 * works on the project's own list instead.
 */
#include "dialogs/setup/DIASetupTCPIPSerConn.h"

#include "dialogs/setup/CardDialogBase.h"
#include "dialogs/setup/DIANetAccounts.h"
#include "dialogs/setup/SerialConnectionDialogs.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Both requested addresses take this text when the user picks the client role.
constexpr const char* kAnyAddress = "0.0.0.0";
constexpr int kAnyLength = 32767;  // a line edit's own limit

// Creates one radio button for each row, in a button group of its own, so that checking one
// releases only the others of the same set. The position in the returned array is the value stored
// in the connection, so the order of the rows matters.
template <std::size_t N>
std::array<QRadioButton*, N> AddRadios(QWidget& parent, QLayout& layout, const std::array<std::pair<int, const char*>, N>& rows)
{
    std::array<QRadioButton*, N> buttons{};
    auto* group = new QButtonGroup(&parent);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = DialogBuilder::Make<QRadioButton>(parent, rows[i].first);
        buttons[i]->setText(QString::fromLatin1(rows[i].second));
        group->addButton(buttons[i], int(i));
        layout.addWidget(buttons[i]);
    }
    return buttons;
}

// Shows a text in an edit that then takes no more characters than limit (0: any number). A longer
// text is shown whole, so that OK reports it rather than cutting it off unseen.
void ShowLimitedText(QLineEdit& edit, const QString& text, std::size_t limit)
{
    // The limit is opened first, because an earlier, smaller one would cut the new text. With a
    // limit of 16, a text of 20 characters then leaves the edit at 20 and one of 5 leaves it at
    // 16.
    edit.setMaxLength(kAnyLength);
    edit.setText(text);
    if (limit)
        edit.setMaxLength(std::max(int(limit), int(text.size())));
}

// The position of the checked button; 0 when none is checked, the same value LoadControls falls
// back to.
template <std::size_t N>
int CheckedIndex(const std::array<QRadioButton*, N>& buttons)
{
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return int(i);
    return 0;
}

} // namespace

DIASetupTCPIPSerConn::DIASetupTCPIPSerConn(int connection, QWidget* parent) : ConnectionDialogBase(connection, parent)
{
    setWindowTitle(QStringLiteral("Serial TCP/IP Connection"));
    auto* grid = new QGridLayout(this);
    m_name = DialogBuilder::Make<QLineEdit>(*this, IDC_NAME);
    grid->addWidget(BuddyLabel(QStringLiteral("Conn&ection name"), this, m_name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    m_protocol = DialogBuilder::Make<QComboBox>(*this, IDC_PROTOCOL);
    grid->addWidget(BuddyLabel(QStringLiteral("Serial &protocol"), this, m_protocol), 1, 0);
    grid->addWidget(m_protocol, 1, 1, 1, 3);

    auto* actAs = new QGroupBox(QStringLiteral("Act as"), this);
    auto* actAsLayout = new QHBoxLayout(actAs);
    // The positions are the stored roles: client 0, server 1, both 2.
    m_actAs = AddRadios<3>(*this, *actAsLayout, {{{IDC_CLIENT, "Client"}, {IDC_SERVER, "Server"}, {IDC_BOTH, "Both"}}});
    grid->addWidget(actAs, 2, 0, 1, 4);

    auto* logon = new QGroupBox(QStringLiteral("Logon"), this);
    auto* logonGrid = new QGridLayout(logon);
    m_userName = DialogBuilder::Make<QLineEdit>(*this, IDC_USERNAME);
    m_password = DialogBuilder::Make<QLineEdit>(*this, IDC_PASSWORD);
    m_password->setEchoMode(QLineEdit::Password);
    m_showPassword = DialogBuilder::Make<QCheckBox>(*this, IDC_SHOW_PASSWORD);
    m_showPassword->setText(QStringLiteral("Show"));
    connect(m_showPassword, &QCheckBox::toggled, this,
            [this](bool shown) { m_password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    logonGrid->addWidget(BuddyLabel(QStringLiteral("User&name"), this, m_userName), 0, 0);
    logonGrid->addWidget(m_userName, 0, 1, 1, 2);
    logonGrid->addWidget(BuddyLabel(QStringLiteral("Pass&word"), this, m_password), 1, 0);
    logonGrid->addWidget(m_password, 1, 1, 1, 2);
    logonGrid->addWidget(m_showPassword, 1, 3);
    const IORowControls connectRow =
        AddIORow(*this, *logonGrid, 2, "&Connect signal", IDC_CONNECT_IO, IDC_CONNECT_BROWSE, IDC_CONNECT_NAME);
    const IORowControls connectedRow =
        AddIORow(*this, *logonGrid, 3, "Connected &reg", IDC_CONNECTED_IO, IDC_CONNECTED_BROWSE, IDC_CONNECTED_NAME);
    m_connectControls = {connectRow.label, connectRow.address, connectRow.browse, connectRow.name};
    m_connectedControls = {connectedRow.label, connectedRow.address, connectedRow.browse, connectedRow.name};
    // The binders work on fields of m_copy directly: UpdateData(false) fills the controls from
    // them and UpdateData(true) writes back.
    m_connect.Attach(connectRow.label, connectRow.address, connectRow.browse, nullptr, nullptr, connectRow.name,
                     &m_copy.m_connectSignal);
    m_connected.Attach(connectedRow.label, connectedRow.address, connectedRow.browse, nullptr, nullptr,
                       connectedRow.name, &m_copy.m_connectedSignal);
    m_useScript = DialogBuilder::Make<QCheckBox>(*this, IDC_USE_SCRIPT);
    m_useScript->setText(QStringLiteral("&Use logon script"));
    m_connectAtBoot = DialogBuilder::Make<QCheckBox>(*this, IDC_CONNECT_AT_BOOT);
    m_connectAtBoot->setText(QStringLiteral("Connect at &boot"));
    m_editScript = DialogBuilder::MakeButton(*this, IDC_EDIT_SCRIPT, "Edit &script...");
    logonGrid->addWidget(m_useScript, 4, 0, 1, 2);
    logonGrid->addWidget(m_editScript, 4, 2, 1, 2);
    logonGrid->addWidget(m_connectAtBoot, 5, 0, 1, 2);
    grid->addWidget(logon, 3, 0, 1, 4);

    auto* verification = new QGroupBox(QStringLiteral("PPP - Login verification method"), this);
    auto* verificationLayout = new QHBoxLayout(verification);
    // The positions are the stored methods: none 0, PAP 1, CHAP 2.
    m_security = AddRadios<3>(*this, *verificationLayout, {{{IDC_NONE, "None"}, {IDC_PAP, "PAP"}, {IDC_CHAP, "CHAP"}}});
    grid->addWidget(verification, 4, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    m_modem = DialogBuilder::MakeButton(*this, IDC_MODEM, "&Modem...");
    QPushButton* tcpip = DialogBuilder::MakeButton(*this, IDC_TCPIP, "&TCP/IP...");
    m_advanced = DialogBuilder::MakeButton(*this, IDC_ADVANCED, "A&dvanced...");
    m_accounts = DialogBuilder::MakeButton(*this, IDC_ACCOUNTS, "&Accounts...");
    for (QPushButton* button : {m_modem, tcpip, m_advanced, m_accounts})
        buttons->addWidget(button);
    grid->addLayout(buttons, 5, 0, 1, 4);
    AddOkCancel(*this, *grid);

    connect(tcpip, &QPushButton::clicked, this, [this] { RunSubDialog(kTcpIp); });
    connect(m_modem, &QPushButton::clicked, this, [this] { RunSubDialog(kModem); });
    connect(m_editScript, &QPushButton::clicked, this, [this] { RunSubDialog(kScript); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { RunSubDialog(kAdvanced); });
    // This dialog changes the project's accounts at once, so cancelling the connection dialog does
    // not take that back. Without a project setup there is no dialog and the click does nothing.
    connect(m_accounts, &QPushButton::clicked, this, [] {
        if (auto accounts = DIANetAccounts::Create())
            RunSetupDialog(*accounts);
    });
    // The signals used here, activated and clicked, come from the user's actions and not from
    // setChecked or a selection made in code, so LoadControls and ApplyEnableRule can set the
    // controls without setting off these handlers.
    connect(m_protocol, &QComboBox::activated, this, [this] { ApplyEnableRule(); });
    connect(m_useScript, &QCheckBox::clicked, this, [this] { ApplyEnableRule(); });
    for (int i = 0; i < 3; ++i) {
        connect(m_actAs[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OnActAs(i); });
        connect(m_security[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OnSecurity(i); });
    }
}

DIASetupTCPIPSerConn::~DIASetupTCPIPSerConn() = default;

void DIASetupTCPIPSerConn::OnPostInit()
{
    // Has to come before ApplyEnableRule, which starts by storing the controls: on unfilled
    // controls it would overwrite the copy's name and login with empty texts.
    LoadControls();
    ApplyEnableRule();
    // Set after the rule, which may have put the method back to none.
    m_accounts->setEnabled(!m_security[0]->isChecked());
}

void DIASetupTCPIPSerConn::LoadControls()
{
    m_name->setText(ToQt(m_copy.m_connectionName.GetTextAnsi()));
    FillChoiceListAndSelect(m_copy.m_serialProtocol, *m_protocol);
    const std::uint32_t actAs = m_copy.m_actAsServer.GetValue();
    // A stored role above 2 is shown as client and a method other than 1 or 2 as none: a role of 5
    // checks button 0, and the next ControlsToCopy writes that 0 into the copy.
    m_actAs[actAs <= 2 ? actAs : 0]->setChecked(true);
    const std::uint32_t security = m_copy.m_security.GetValue();
    m_security[security == 1 || security == 2 ? security : 0]->setChecked(true);
    for (const auto& [edit, field] : LoginEdits())
        ShowLimitedText(*edit, ToQt(field->GetTextAnsi()), field->GetMaxLength());
    m_useScript->setChecked(m_copy.m_useLogonScript.GetValue() != 0);
    m_connectAtBoot->setChecked(m_copy.m_connectAtBoot.GetValue() != 0);
    m_connect.UpdateData(false);
    m_connected.UpdateData(false);
}

void DIASetupTCPIPSerConn::ControlsToCopy()
{
    m_copy.m_connectionName.SetText(FromQt(m_name->text()));
    // The name, user name and password are kept in OEM form in the copy and shown through
    // GetTextAnsi, so each is converted after its SetText.
    m_copy.m_connectionName.ToOem();
    m_copy.m_serialProtocol.SetText(FromQt(m_protocol->currentText()));
    m_copy.m_actAsServer.SetValue(std::uint32_t(CheckedIndex(m_actAs)));
    m_copy.m_security.SetValue(std::uint32_t(CheckedIndex(m_security)));
    m_copy.m_userName.SetText(FromQt(m_userName->text()));
    m_copy.m_userName.ToOem();
    m_copy.m_password.SetText(FromQt(m_password->text()));
    m_copy.m_password.ToOem();
    m_copy.m_useLogonScript.SetValue(m_useScript->isChecked());
    m_copy.m_connectAtBoot.SetValue(m_connectAtBoot->isChecked());
    m_connect.UpdateData(true);
    m_connected.UpdateData(true);
}

void DIASetupTCPIPSerConn::ApplyEnableRule()
{
    // The fields asked below belong to the copy, so it takes the present entries first.
    ControlsToCopy();
    const Terminal* terminal = GetCurrentTerminal();
    m_modem->setEnabled(terminal && terminal->HasAdapterKind(AdapterKind::SetupModem));
    const bool ppp = m_protocol->currentText() == QLatin1String("PPP");
    // Verification exists only for PPP, so another protocol puts it back to none. The copy gets
    // this with the next ControlsToCopy, at the latest in Validate.
    if (!ppp)
        m_security[0]->setChecked(true);
    const bool server = m_actAs[1]->isChecked();
    // A server needs no login of its own, and neither does PPP without verification. A client with
    // PPP and PAP can enter one, with PPP and none it cannot, and with another protocol it can.
    const bool login = !server && !(ppp && m_security[0]->isChecked());
    for (QWidget* control : {static_cast<QWidget*>(m_userName), static_cast<QWidget*>(m_password),
                             static_cast<QWidget*>(m_showPassword)})
        control->setEnabled(login);
    const bool connectSignal = !server && m_copy.m_connectSignal.IsAvailable();
    for (QWidget* control : m_connectControls)
        control->setEnabled(connectSignal);
    for (QWidget* control : m_connectedControls)
        control->setEnabled(m_copy.m_connectedSignal.IsAvailable());
    for (QRadioButton* button : m_security)
        button->setEnabled(ppp);
    m_advanced->setEnabled(ppp);
    m_editScript->setEnabled(m_useScript->isChecked());
    // "Both" is offered under the same condition as connecting at boot, but the checkbox is also
    // disabled for a server.
    const bool atBoot = DDataField::IsUsedByAdapter(DSetupNetConn::kType, m_copy.m_connectAtBoot);
    m_connectAtBoot->setEnabled(!server && atBoot);
    m_actAs[2]->setEnabled(atBoot);
}

void DIASetupTCPIPSerConn::OnActAs(int actAs)
{
    // A client asks for no particular address, so both become 0.0.0.0. The other roles get back
    // the pair kept in the old address fields, which a change to client leaves alone; going from
    // server to client and back thus restores the server's addresses.
    if (actAs == 0) {
        ApplyEnableRule();
        m_copy.m_requestedRemoteAddress.SetText(kAnyAddress);
        m_copy.m_requestedLocalAddress.SetText(kAnyAddress);
        return;
    }
    m_copy.m_requestedRemoteAddress.SetText(m_copy.m_oldRequestedRemoteAddress.GetText());
    m_copy.m_requestedLocalAddress.SetText(m_copy.m_oldRequestedLocalAddress.GetText());
    ApplyEnableRule();
}

void DIASetupTCPIPSerConn::OnSecurity(int security)
{
    // The buttons can be clicked only with PPP, so the rule leaves the chosen method in place and
    // only adapts the login controls to it.
    ApplyEnableRule();
    m_accounts->setEnabled(security != 0);
}

bool DIASetupTCPIPSerConn::RunSubDialog(SubDialog which)
{
    // The sub-dialogs open on the copy, so entries not yet stored have to reach it first. They
    // stay there even when the sub-dialog is cancelled.
    if (which != kScript)
        ControlsToCopy();
    std::unique_ptr<SerialSubDialog> dialog;
    switch (which) {
    case kTcpIp: dialog = std::make_unique<DIASerialTCPIP>(m_copy); break;
    case kModem: dialog = std::make_unique<DIASerialTCPIPModem>(m_copy); break;
    case kScript: dialog = std::make_unique<DIASerialTCPIPLogonScript>(m_copy); break;
    case kAdvanced: dialog = std::make_unique<CDiaSetupPPPAdvanced>(m_copy); break;
    }
    if (RunSetupDialog(*dialog) != 1)
        return false;
    SetModified(true);
    if (which == kAdvanced) {
        // The advanced dialog may have changed fields that are also shown here; without reloading,
        // the next ControlsToCopy would write the old entries over them.
        LoadControls();
        ApplyEnableRule();
        // The addresses just accepted become the pair that OnActAs restores. For a client the kept
        // pair stays as it was, ready for a change to another role.
        if (!m_actAs[0]->isChecked()) {
            m_copy.m_oldRequestedRemoteAddress.SetText(m_copy.m_requestedRemoteAddress.GetText());
            m_copy.m_oldRequestedLocalAddress.SetText(m_copy.m_requestedLocalAddress.GetText());
        }
    }
    return true;
}

std::array<std::pair<QLineEdit*, const DString*>, 2> DIASetupTCPIPSerConn::LoginEdits() const
{
    // The pointers lead to the dialog's own controls and copy. Loading and validating both go
    // through these pairs, so the limit shown and the check made belong to the same field.
    return {{{m_userName, &m_copy.m_userName}, {m_password, &m_copy.m_password}}};
}

bool DIASetupTCPIPSerConn::Validate()
{
    // A text the project held already may be longer than the field holds.
    for (const auto& [edit, field] : LoginEdits())
        if (!field->IsValidText(Utf16ToOem(edit->text().toStdU16String()))) {
            // The focus goes to the refused edit and the copy is left as it was, since it is
            // filled only after all checks have passed.
            edit->setFocus();
            return false;
        }
    if (!m_connect.Validate() || !m_connected.Validate())
        return false;
    ControlsToCopy();
    // Without a connection of this number in the project there is nowhere to store the copy, so OK
    // is refused.
    return TargetConnection() != nullptr;
}
