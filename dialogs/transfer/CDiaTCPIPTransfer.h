#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class DProject;
class QCheckBox;
class QLineEdit;

// "TCP/IP Transfer": asked before every TCP/IP transfer for the terminal's host address, its control
// and transfer ports and the login. The address and ports are the project's, or else those of its
// TCP/IP connection and network services. The password is typed into a masked edit; it goes into
// the project only with "Save password in project", and to the caller for this one transfer.
class CDiaTCPIPTransfer final : public QDialog
{
public:
    enum : int {
        IDC_HOST = 1066, IDC_USER_ID = 1067, IDC_PASSWORD = 1068, IDC_TRANSFER_PORT = 1069,
        IDC_SAVE_PASSWORD = 1070, IDC_CONTROL_PORT = 1071,
    };
    static constexpr int kMaxText = 30;

    // project may be null (nothing is loaded or stored); password, when given, receives the typed
    // password on OK; autoSwitch is the transfer's automatic run/transfer switching.
    CDiaTCPIPTransfer(DProject* project, const std::string& caption, std::string* password, bool autoSwitch,
                      QWidget* parent = nullptr);
    ~CDiaTCPIPTransfer() override;

    void accept() override;

    // 192.168.001.020 -> 192.168.1.20: leading zeros after a dot go; the first part and a lone 0
    // stay.
    static std::string CleanHostAddress(std::string address);
    // The address of the project's first TCP/IP connection, or of the second when the first has no
    // port; empty when neither has.
    static std::string GetConfiguredTerminalAddress(const DProject& project);
    static std::string GetSecondConnectionAddress(const DProject& project);
    // A connection on an expansion-card Ethernet port has its address set by hand.
    static bool IsManualAddressOnCardPort(const DProject& project);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Moves the members to the controls or back; false when a control's text was refused.
    bool Exchange(bool saving);
    bool ConfirmAddressChange();
    bool ConfirmRunTransferRight();
    void Load();

    DProject* m_project;
    std::string* m_passwordOut;
    bool m_autoSwitch;
    bool m_focused = false;

    std::string m_host;
    std::uint32_t m_controlPort = 0;
    std::uint32_t m_transferPort = 0;
    std::string m_userId;
    std::string m_password;
    int m_savePassword = 0;

    QLineEdit* m_hostEdit;
    QLineEdit* m_controlPortEdit;
    QLineEdit* m_transferPortEdit;
    QLineEdit* m_userEdit;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_saveCheck;
};
