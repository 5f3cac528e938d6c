#pragma once

#include "dialogs/setup/HostConfigurationControls.h"
#include "model/DSetupNetServices.h"
#include "uikit/CDiaGeneral.h"

#include <memory>

class CIPEdit;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The serial TCP/IP connection's sub-dialogs. Each edits the serial dialog's working copy, and
// only on OK: the project changes when the serial dialog is confirmed.
class SerialSubDialog : public CDiaGeneral
{
public:
    SerialSubDialog(DSetupNetConn& connection, QWidget* parent);

protected:
    // OK changes the serial dialog's copy, not the project.
    bool MarksDocumentModified() const override { return false; }
    // Moves the controls into a candidate copy; false (its message pending, the control focused)
    // when refused.
    virtual bool ControlsToCandidate(DSetupNetConn& candidate) = 0;
    bool Validate() override;
    void StoreData() override;

    DSetupNetConn& m_connection;  // the serial dialog's copy
    DSetupNetConn m_candidate;
};

// "TCP/IP Settings": the host configuration and addresses.
class DIASerialTCPIP final : public SerialSubDialog
{
public:
    enum : int { IDC_CONFIGURATION = 1106, IDC_IP = 1098, IDC_SUBNET = 1099, IDC_GATEWAY = 1100, IDC_DNS1 = 1101, IDC_DNS2 = 1102 };
    explicit DIASerialTCPIP(DSetupNetConn& connection, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool ControlsToCandidate(DSetupNetConn& candidate) override;

private:
    std::unique_ptr<HostConfigurationControls> m_host;
};

// "Modem setup": whether a modem dials, and how.
class DIASerialTCPIPModem final : public SerialSubDialog
{
public:
    enum : int { IDC_ENABLE = 1109, IDC_IDLE = 1110, IDC_PHONE = 1111, IDC_SETUP = 909 };
    explicit DIASerialTCPIPModem(DSetupNetConn& connection, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool ControlsToCandidate(DSetupNetConn& candidate) override;

private:
    void ApplyEnableRule();

    QCheckBox* m_enable;
    QLineEdit* m_idle;
    QLineEdit* m_phone;
    QLineEdit* m_setup;
};

// "Logon Script": the ten script rows as lines of one text; a script the model refuses is refused.
class DIASerialTCPIPLogonScript final : public SerialSubDialog
{
public:
    enum : int { IDC_SCRIPT = 1112 };
    static constexpr int kRowLength = 255;
    explicit DIASerialTCPIPLogonScript(DSetupNetConn& connection, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool ControlsToCandidate(DSetupNetConn& candidate) override;

private:
    QPlainTextEdit* m_script;
};

// "Advanced PPP Settings": header compression and the requested addresses.
class CDiaSetupPPPAdvanced final : public SerialSubDialog
{
public:
    enum : int {
        IDC_VJ = 1095, IDC_REQUEST_REMOTE = 1096, IDC_REMOTE = 1092, IDC_REMOTE_GATEWAY = 1084,
        IDC_REQUEST_LOCAL = 1097, IDC_LOCAL = 1093
    };
    explicit CDiaSetupPPPAdvanced(DSetupNetConn& connection, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool ControlsToCandidate(DSetupNetConn& candidate) override;

private:
    void ApplyEnableRule();

    QCheckBox* m_vj;
    QCheckBox* m_requestRemote;
    CIPEdit* m_remote;
    QCheckBox* m_remoteGateway;
    QCheckBox* m_requestLocal;
    CIPEdit* m_local;
};
