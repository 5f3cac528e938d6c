#pragma once

#include "dialogs/setup/ConnectionDialogBase.h"
#include "uikit/IOFieldBinder.h"

#include <array>
#include <utility>

class DString;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Serial TCP/IP Connection": a PPP connection over a built-in serial port with its login, control
// signals and the sub-dialogs of its TCP/IP settings, modem, logon script and advanced PPP
// settings, all on one working copy.
class DIASetupTCPIPSerConn final : public ConnectionDialogBase
{
public:
    enum : int {
        IDC_NAME = 1073, IDC_PROTOCOL = 1074, IDC_CLIENT = 1086, IDC_SERVER = 1087, IDC_BOTH = 1089,
        IDC_MODEM = 1083, IDC_TCPIP = 1077, IDC_USERNAME = 1082, IDC_PASSWORD = 1068, IDC_SHOW_PASSWORD = 1069,
        IDC_CONNECT_IO = 1378, IDC_CONNECT_BROWSE = 1379, IDC_CONNECT_NAME = 1380,
        IDC_CONNECTED_IO = 305, IDC_CONNECTED_BROWSE = 318, IDC_CONNECTED_NAME = 319,
        IDC_USE_SCRIPT = 1079, IDC_EDIT_SCRIPT = 1080, IDC_CONNECT_AT_BOOT = 1081,
        IDC_NONE = 1103, IDC_PAP = 1104, IDC_CHAP = 1105, IDC_ADVANCED = 1307, IDC_ACCOUNTS = 1308
    };
    enum SubDialog { kTcpIp, kModem, kScript, kAdvanced };

    explicit DIASetupTCPIPSerConn(int connection, QWidget* parent = nullptr);
    ~DIASetupTCPIPSerConn() override;

    // Runs one of the sub-dialogs on the working copy; true when it ended with OK.
    bool RunSubDialog(SubDialog which);

protected:
    void OnPostInit() override;
    bool Validate() override;

private:
    void LoadControls();
    void ControlsToCopy();
    void ApplyEnableRule();
    void OnActAs(int actAs);
    void OnSecurity(int security);
    // The user name and password edits with the fields they fill.
    std::array<std::pair<QLineEdit*, const DString*>, 2> LoginEdits() const;

    QLineEdit* m_name;
    QComboBox* m_protocol;
    std::array<QRadioButton*, 3> m_actAs{};
    std::array<QRadioButton*, 3> m_security{};
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QCheckBox* m_showPassword;
    QCheckBox* m_useScript;
    QCheckBox* m_connectAtBoot;
    QPushButton* m_modem;
    QPushButton* m_editScript;
    QPushButton* m_advanced;
    QPushButton* m_accounts;
    IOFieldBinder m_connect;
    IOFieldBinder m_connected;
    std::array<QWidget*, 4> m_connectControls{};
    std::array<QWidget*, 4> m_connectedControls{};
};
