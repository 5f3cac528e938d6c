/*
 * Asks for the host address, ports and login before a TCP/IP transfer and checks them against the
 * project's setup. Load takes the project's stored values, falling back on its connections and
 * network services, and Exchange moves them to the controls. On OK, accept reads the controls
 * back, lets two confirmations stop it, and only then writes to the project and hands the password
 * to the caller. The setup helpers accept a project without a setup and answer with "no port", an
 * empty address or 0.
 */
#include "dialogs/transfer/CDiaTCPIPTransfer.h"

#include "core/CharClasses.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupNetServices.h"
#include "platform/UserInteraction.h"
#include "project/DProject.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr unsigned kIdsChangeAddress = 33100, kIdsFrom = 33101, kIdsTo = 33102, kIdsTheUser = 33103,
                   kIdsNoSwitchRight = 33104;
// The role port value that means no port is assigned; RolePort also returns it when the project
// has no setup.
constexpr std::uint32_t kPortNone = 1;
constexpr std::uint32_t kMaxTcpPort = 65535;  // TCP port numbers are 16 bits; 0 is "not set"
constexpr std::uint32_t kCardEthernetPorts[] = {12, 13, 14};
constexpr int kRightTerminalController = 1;
constexpr std::uint32_t kConfigurationManual = 0;

// Compares plain ASCII, so the result depends neither on the locale nor on the sign of char.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

DSetup* SetupOf(const DProject& project)
{
    return project.Get<DSetup>(DProject::kSetup);
}

std::string ConnectionAddress(const DProject& project, std::uint32_t number)
{
    const DSetup* setup = SetupOf(project);
    const DSetupNetConn* connection = setup ? setup->GetNetConnections().FindConnection(number) : nullptr;
    return connection ? connection->m_terminalAddress.GetText() : std::string();
}

// Answering kPortNone without a setup lets callers treat that case like a connection that is not
// configured.
std::uint32_t RolePort(const DProject& project, int role)
{
    const DSetup* setup = SetupOf(project);
    return setup ? setup->GetPortSel().GetRolePort(role) : kPortNone;
}

// The port of a network service of the project; 0 when it has no such service.
std::uint32_t ServicePort(const DProject& project, std::uint32_t type)
{
    const DSetup* setup = SetupOf(project);
    // A service object of another class makes the cast null and so gives port 0, which Load treats
    // as not set.
    const auto* service = setup ? dynamic_cast<const DSetupNetService*>(setup->GetNetServices().FindService(type))
                                : nullptr;
    return service ? service->m_port.GetValue() : 0;
}

} // namespace

CDiaTCPIPTransfer::CDiaTCPIPTransfer(DProject* project, const std::string& caption, std::string* password,
                                     bool autoSwitch, QWidget* parent)
    : QDialog(parent), m_project(project), m_passwordOut(password), m_autoSwitch(autoSwitch)
{
    setWindowTitle(ToQt(caption));
    DialogBuilder builder(*this);
    m_hostEdit = builder.Edit(IDC_HOST, "Host address:");
    m_controlPortEdit = builder.Edit(IDC_CONTROL_PORT, "Terminal control port:");
    m_transferPortEdit = builder.Edit(IDC_TRANSFER_PORT, "Transfer port:");
    builder.Group("Login information");
    m_userEdit = builder.Edit(IDC_USER_ID, "User ID:");
    m_passwordEdit = builder.Edit(IDC_PASSWORD, "Password:");
    builder.EndGroup();
    m_saveCheck = builder.Check(IDC_SAVE_PASSWORD, "Save password in project");
    builder.OkCancel();

    m_passwordEdit->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edit : {m_hostEdit, m_userEdit, m_passwordEdit})
        edit->setMaxLength(kMaxText);
    for (QLineEdit* edit : {m_controlPortEdit, m_transferPortEdit})
        InstallEditFilter(*edit, &IsDigit);
    // Load fills the members first, as Exchange(false) copies them to the controls. The same call
    // also cleans the loaded host address.
    Load();
    Exchange(false);
}

CDiaTCPIPTransfer::~CDiaTCPIPTransfer()
{
    // The typed password is not kept beyond the dialog.
    m_password.assign(m_password.size(), '\0');
}

// A stored value wins; an empty address or a port of 0 is replaced from the setup. Without a
// project the members stay blank.
void CDiaTCPIPTransfer::Load()
{
    if (!m_project)
        return;
    m_host = m_project->m_tcpipAddress.GetText();
    if (m_host.empty())
        m_host = GetConfiguredTerminalAddress(*m_project);
    m_transferPort = m_project->m_tcpipTransferPort.GetValue();
    if (m_transferPort == 0)
        m_transferPort = ServicePort(*m_project, kTypeNetServiceAPLTR);
    m_controlPort = m_project->m_tcpipZavCtrlPort.GetValue();
    if (m_controlPort == 0)
        m_controlPort = ServicePort(*m_project, kTypeNetServiceTerminalCtl);
    m_userId = m_project->m_uid.GetText();
    m_password = m_project->m_pwd.GetText();
    // The box starts checked exactly when the project holds a password, so OK without touching it
    // keeps the present choice.
    m_savePassword = m_password.empty() ? 0 : 1;
}

void CDiaTCPIPTransfer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show places the focus; a later one leaves it where the user put it.
    if (m_focused)
        return;
    m_focused = true;
    // The first entry still to be made takes the focus.
    const std::pair<QLineEdit*, bool> entries[] = {
        {m_hostEdit, m_host.empty()},         {m_controlPortEdit, m_controlPort == 0},
        {m_transferPortEdit, m_transferPort == 0}, {m_userEdit, m_userId.empty()},
        {m_passwordEdit, m_password.empty()},
    };
    // The array order decides: with both the host and the user ID empty, the host gets the focus.
    // If nothing is empty, the focus is left alone.
    for (const auto& [edit, empty] : entries)
        if (empty) {
            edit->setFocus();
            return;
        }
}

// A refused text ends the exchange before the address is cleaned, and accept then keeps the dialog
// open.
bool CDiaTCPIPTransfer::Exchange(bool saving)
{
    DataExchange dx(saving);
    dx.Text(m_hostEdit, m_host);
    dx.Text(m_controlPortEdit, m_controlPort, 0, kMaxTcpPort);
    dx.Text(m_transferPortEdit, m_transferPort, 0, kMaxTcpPort);
    dx.Text(m_userEdit, m_userId);
    dx.Text(m_passwordEdit, m_password);
    dx.Check(m_saveCheck, m_savePassword);
    if (dx.Failed())
        return false;
    const std::string cleaned = CleanHostAddress(m_host);
    if (cleaned != m_host) {
        m_host = cleaned;
        // Shows the user the address in the form that will be stored and used.
        m_hostEdit->setText(ToQt(m_host));
    }
    return true;
}

std::string CDiaTCPIPTransfer::CleanHostAddress(std::string address)
{
    std::size_t i = 1;
    while (i + 1 < address.size()) {
        if (address[i] == '0' && address[i - 1] == '.' && address[i + 1] != '.')
            address.erase(i, 1);
        else
            ++i;
    }
    return address;
}

// Only an unassigned first port leads to the second connection. If the first has a port but no
// address, the result is empty.
std::string CDiaTCPIPTransfer::GetConfiguredTerminalAddress(const DProject& project)
{
    if (RolePort(project, DPortSel::kRoleTcpIp1) == kPortNone)
        return GetSecondConnectionAddress(project);
    return ConnectionAddress(project, 1);
}

std::string CDiaTCPIPTransfer::GetSecondConnectionAddress(const DProject& project)
{
    if (RolePort(project, DPortSel::kRoleTcpIp2) == kPortNone)
        return {};
    return ConnectionAddress(project, 2);
}

bool CDiaTCPIPTransfer::IsManualAddressOnCardPort(const DProject& project)
{
    const DSetup* setup = SetupOf(project);
    if (!setup)
        return false;
    // Pairs each role with its connection number, since the port comes from the role and the
    // configuration from the numbered connection.
    for (const auto& [role, number] : {std::pair{DPortSel::kRoleTcpIp1, 1u}, std::pair{DPortSel::kRoleTcpIp2, 2u}}) {
        const std::uint32_t port = RolePort(project, role);
        if (std::find(std::begin(kCardEthernetPorts), std::end(kCardEthernetPorts), port) ==
            std::end(kCardEthernetPorts))
            continue;
        const DSetupNetConn* connection = setup->GetNetConnections().FindConnection(number);
        if (connection && connection->m_configuration.GetValue() == kConfigurationManual)
            return true;
    }
    return false;
}

// True means go on. The question appears only for a manually configured card port, and only when
// the typed host matches neither configured address.
bool CDiaTCPIPTransfer::ConfirmAddressChange()
{
    if (!m_project || !IsManualAddressOnCardPort(*m_project))
        return true;
    const std::string configured = GetConfiguredTerminalAddress(*m_project);
    if (m_host == configured || m_host == GetSecondConnectionAddress(*m_project))
        return true;
    const std::string text = LoadResString(kIdsChangeAddress) + "\n" + LoadResString(kIdsFrom) + "\t" + m_host + "\n" +
                             LoadResString(kIdsTo) + "\t" + configured;
    return ShowMessage(text, {}, MessageIcon::Question, MessageButtons::YesNo, MessageResult::Yes) ==
           MessageResult::Yes;
}

// Asks only when automatic switching is on and the user's account is known to lack the right. No
// accounts, an unknown user or a right that cannot be read all let the transfer go on.
bool CDiaTCPIPTransfer::ConfirmRunTransferRight()
{
    if (!m_autoSwitch || !m_project)
        return true;
    const DSetup* setup = SetupOf(*m_project);
    if (!setup || setup->GetNetAccounts().Children().empty())
        return true;
    const DSetupNetAccount* account = setup->GetNetAccounts().FindAccount(m_userId);
    // Starts as true so that only an explicit denial from GetAccessRight leads to the question.
    bool allowed = true;
    if (!account || !account->GetAccessRight(kRightTerminalController, &allowed) || allowed)
        return true;
    const std::string text = LoadResString(kIdsTheUser) + " " + m_userId + " " + LoadResString(kIdsNoSwitchRight);
    return ShowMessage(text, {}, MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::Yes) ==
           MessageResult::Yes;
}

void CDiaTCPIPTransfer::accept()
{
    // Exchange must run first because both confirmations read the members it fills. If one of the
    // three says no, the dialog stays open and the project is untouched.
    if (!Exchange(true) || !ConfirmAddressChange() || !ConfirmRunTransferRight())
        return;
    if (m_project) {
        m_project->m_tcpipAddress.SetText(m_host);
        m_project->m_tcpipTransferPort.SetValue(m_transferPort);
        m_project->m_tcpipZavCtrlPort.SetValue(m_controlPort);
        m_project->m_uid.SetText(m_userId);
        // With the box unchecked an empty text is stored, which also removes a password saved
        // earlier.
        m_project->m_pwd.SetText(m_savePassword ? m_password : std::string());
    }
    // The caller gets the typed password even when it is not saved in the project.
    if (m_passwordOut)
        *m_passwordOut = m_password;
    QDialog::accept();
}
