#pragma once

#include "dialogs/setup/PortLineControls.h"
#include "uikit/CDiaGeneral.h"

#include <cstdint>
#include <memory>
#include <string>

class DCommPort;
class DDataField;
class DNetPort;
class DSetup;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Controller Communications": one serial port of the project's setup, chosen by the mode: 0 the
// controller port, 1 the network port, 2 the printer/transparent/no-protocol port. The network
// port of the "VRC-50J" card (card type 3) has its port fixed by the card.
class CDiaSetupPort final : public CDiaGeneral
{
public:
    enum : int { IDC_PORT = 188, IDC_STATION_COMBO = 190, IDC_STATION = 191, IDC_USE_C24 = 206, IDC_THIS_NODE = 209 };
    enum Mode : int { kControllerPort = 0, kNetworkPort = 1, kPrinterPort = 2 };
    static constexpr std::uint32_t kCardNotUsed = 1;
    static constexpr std::uint32_t kCardVrc50j = 3;

    // The dialog on the project's port of that mode; null for another mode or without a setup.
    static std::unique_ptr<CDiaSetupPort> Create(int mode, std::uint32_t cardType = kCardNotUsed,
                                                 QWidget* parent = nullptr);
    // The "VRC-50J" card's dialog on a network port object (the project's or a working copy of it);
    // null without a setup.
    static std::unique_ptr<CDiaSetupPort> CreateForNetworkCard(DNetPort& port, QWidget* parent = nullptr);
    ~CDiaSetupPort() override;

protected:
    void PreInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    CDiaSetupPort(DSetup& setup, DCommPort& port, int mode, std::uint32_t cardType, QWidget* parent);
    void OnUseC24Clicked();
    PortLineControls::Fields LineFields() const;
    bool PortChecked() const;
    DDataField& StationField() const;

    DSetup& m_setup;
    DCommPort& m_port;
    int m_mode;
    std::uint32_t m_cardType;

    // Members the controls show.
    int m_useC24 = 0;
    std::uint32_t m_station = 0;
    std::uint32_t m_thisNode = 0;
    std::string m_stationText;
    std::string m_portText;
    PortLineControls m_line;

    QComboBox* m_portCombo;
    QComboBox* m_stationCombo;
    QLineEdit* m_stationEdit;
    QLineEdit* m_thisNodeEdit;
    QCheckBox* m_useC24Check;
};
