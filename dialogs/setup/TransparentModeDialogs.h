#pragma once

#include "dialogs/setup/BindingTableDialog.h"
#include "uikit/CDiaGeneral.h"

#include <memory>

class DPTNPort;
class DSetupModem;
class DSetupNetServiceTranspMode;
class DSetupTranspCfg;
class QLineEdit;

// "Setup Transparent Mode": how the terminal passes controller traffic through (mode, controller,
// time-out) and, with a transparent-mode network service, its port number and protocol. Works on
// copies of both objects. Transparent mode needs a controller whose driver passes traffic through;
// without one the terminal can only pass through.
class CDiaSetupNetServiceTranspMode final : public BindingTableDialog
{
public:
    enum : int { IDC_TRANSPARENT = 1458, IDC_PASSTHROUGH = 1459, IDC_CONTROLLER1 = 1455, IDC_CONTROLLER2 = 1456,
                 IDC_TIMEOUT = 526, IDC_PORT_NUMBER = 1375, IDC_UDP = 1373, IDC_TCP = 1374 };

    // service may be null: then no port number or protocol is bound or stored. ipSettings enables
    // them.
    CDiaSetupNetServiceTranspMode(DSetupNetServiceTranspMode* service, DSetupTranspCfg& configuration,
                                  bool ipSettings, QWidget* parent = nullptr);
    ~CDiaSetupNetServiceTranspMode() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    void UpdateControls();
    void OnControllerClicked();

    DSetupNetServiceTranspMode* m_service;
    DSetupTranspCfg& m_configuration;
    std::unique_ptr<DSetupNetServiceTranspMode> m_serviceCopy;
    std::unique_ptr<DSetupTranspCfg> m_configurationCopy;
    bool m_ipSettings;
    bool m_ethernetPort;
};

// The station number of the printer, transparent and no-protocol port, for the older terminal
// families. The up and down buttons step round from 32 to 0 and back.
class CDiaTranspMode final : public CDiaGeneral
{
public:
    enum : int { IDC_STATION = 191, IDC_SPIN = 1328 };
    static constexpr int kMaxStation = 32;

    static std::unique_ptr<CDiaTranspMode> Create();
    explicit CDiaTranspMode(DPTNPort& port);

    // Adds step to the shown number, wrapping round at the ends of 0 to 32.
    void Step(int step);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void PreInitDialog() override;
    bool Validate() override;
    void StoreData() override;

private:
    DPTNPort& m_port;
    QLineEdit* m_edit;
    std::uint32_t m_station = 0;
};

// "Modem Setting": the modem's control block register, init string, time-out, phone numbers and
// dial mode, on a working copy.
class CDlgSetupModem final : public BindingTableDialog
{
public:
    enum : int { IDC_INIT = 913, IDC_TIMEOUT = 526, IDC_PULSE = 910, IDC_TONE = 911 };
    static constexpr int kFirstPhoneEdit = 925;

    static std::unique_ptr<CDlgSetupModem> Create();
    explicit CDlgSetupModem(DSetupModem& modem);
    ~CDlgSetupModem() override;

protected:
    bool Validate() override;
    void StoreData() override;

private:
    DSetupModem& m_modem;
    std::unique_ptr<DSetupModem> m_copy;
};
