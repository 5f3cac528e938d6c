#pragma once

#include <array>

class DFTCPIPAddress;
class DSetupNetConn;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// The host configuration of a TCP/IP connection with its five addresses, as the Ethernet
// connection and the serial connection's TCP/IP settings show them: the configuration decides
// which addresses are entered by hand; all of them are checked on OK, disabled ones included.
class HostConfigurationControls
{
public:
    // Control ids: the configuration combo, then the IP address, subnet mask, gateway, primary
    // and secondary DNS edits.
    struct Ids
    {
        int combo;
        std::array<int, 5> edits;
    };
    // gatewayFiltered: the gateway edit takes only address characters; limited: 15 characters in
    // each filtered edit.
    HostConfigurationControls(QWidget& dialog, QGridLayout& grid, int firstRow, const Ids& ids, bool gatewayFiltered,
                              bool limited);

    void Load(const DSetupNetConn& connection);
    void Store(DSetupNetConn& connection) const;
    // Manual: every address; RARP: all but the IP address; DHCP and BOOTP: none.
    void ApplyEnableRule();
    // After Store: the first address its field refuses, in the order gateway, IP address, primary
    // and secondary DNS, subnet mask, gets the focus and "Bad IP address" becomes the pending
    // message; false then.
    bool CheckAddresses(DSetupNetConn& connection) const;

    QComboBox* Combo() const { return m_combo; }

private:
    QComboBox* m_combo;
    std::array<QLineEdit*, 5> m_edits{};
};
