#pragma once

#include "dialogs/setup/ConnectionDialogBase.h"
#include "dialogs/setup/HostConfigurationControls.h"

#include <memory>

class QLineEdit;

// "TCP/IP Network Connection": a connection over an Ethernet port, its name and host addresses.
class DIASetupTCPIPEthConn final : public ConnectionDialogBase
{
public:
    enum : int {
        IDC_NAME = 1092, IDC_CONFIGURATION = 1093, IDC_IP = 1088, IDC_SUBNET = 1094, IDC_GATEWAY = 1089,
        IDC_DNS1 = 1090, IDC_DNS2 = 1091
    };
    explicit DIASetupTCPIPEthConn(int connection, QWidget* parent = nullptr);

protected:
    void OnPostInit() override;
    bool Validate() override;

private:
    void ControlsToCopy();

    QLineEdit* m_name;
    std::unique_ptr<HostConfigurationControls> m_host;
};
