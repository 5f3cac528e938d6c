#pragma once

#include "uikit/CDiaGeneral.h"

#include <cstdint>
#include <memory>
#include <string>

class DOstPort;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class Terminal;

// "Communication Parameters": the workstation's transfer port settings, the transfer protocol
// (serial, TCP/IP, modem) and "Speed set manually". What the current model cannot use is disabled;
// with TCP/IP only the time-out stays open.
class CDiaComParam final : public CDiaGeneral
{
public:
    enum : int {
        IDC_PORT = 188, IDC_BAUDRATE = 189, IDC_PARITY_EVEN = 193, IDC_PARITY_ODD = 195, IDC_PARITY_NONE = 196,
        IDC_DATABITS_8 = 198, IDC_STOPBITS_1 = 199, IDC_STOPBITS_2 = 200, IDC_STOPBITS_GROUP = 204,
        IDC_PARITY_GROUP = 203, IDC_DATABITS_GROUP = 205, IDC_RETRIES = 453, IDC_TIMEOUT = 526,
        IDC_SPEED_MANUAL = 752, IDC_USE_TCPIP = 1064, IDC_USE_SERIAL = 1065, IDC_USE_MODEM = 1066,
        IDC_PROTOCOL_GROUP = 1073,
    };

    // The dialog on the application's transfer port settings; null without DMain.
    static std::unique_ptr<CDiaComParam> Create(QWidget* parent = nullptr);
    ~CDiaComParam() override;

protected:
    void PreInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    CDiaComParam(DOstPort& port, QWidget* parent);
    // Fills the Port list with the ports the model takes, each with the device the settings map
    // it to, and selects the port text.
    void FillPortCombo();
    // Whether the Port list offers a port: without a project no model names one, and the stored
    // port stays as it is.
    bool OffersPorts() const;
    void UpdateControls();
    void OnSpeedSetManually();
    void OnModemTransfer();
    // The rate of a baud text (0 when it is not a number) against the model's listening rate.
    bool IsBelowDefaultRate(const std::string& baudText) const;
    Terminal* Model() const;

    DOstPort& m_port;

    std::string m_baudText;
    std::string m_portText;
    int m_stopBits = -1;  // stop bits - 1
    int m_dataBits = -1;  // data bits - 8
    int m_parity = -1;    // 0 None, 1 Even, 2 Odd
    std::uint32_t m_retries = 0;
    std::uint32_t m_timeout = 0;
    int m_speedSetManually = 0;
    int m_protocol = 1;  // 0 TCP/IP, 1 serial, 2 modem

    QComboBox* m_baudCombo;
    QComboBox* m_portCombo;
    QLineEdit* m_retriesEdit;
    QLineEdit* m_timeoutEdit;
    QGroupBox* m_parityGroup;
    QGroupBox* m_dataBitsGroup;
    QGroupBox* m_stopBitsGroup;
    QGroupBox* m_protocolGroup;
    QRadioButton* m_parityRadios[3];
    QRadioButton* m_dataBits8;
    QRadioButton* m_stopBitsRadios[2];
    QCheckBox* m_speedCheck;
    QRadioButton* m_protocolRadios[3];
};
