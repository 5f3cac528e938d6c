/*
 * Lays out a configuration combo and five address edits in a grid and moves their texts to and
 * from a connection. Load fills the controls and Store writes them back, while ApplyEnableRule
 * follows the combo and decides which edits are open. CheckAddresses judges the fields of the
 * connection and not the edits, so Store has to run before it.
 */
#include "dialogs/setup/HostConfigurationControls.h"

#include "dialogs/setup/CIPEdit.h"
#include "model/DSetupNetServices.h"
#include "core/Validation.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The values index kLabels, the ids, m_edits and the array in FieldOf, so all of these must keep
// this order.
enum Address { kIP, kSubnet, kGateway, kDns1, kDns2 };
constexpr const char* kLabels[5] = {"IP Address", "Subnet mask", "Gateway", "Primary DNS", "Secondary DNS"};
// Sets which bad address is reported first: with both gateway and subnet mask refused, the focus
// goes to the gateway.
constexpr Address kCheckOrder[] = {kGateway, kIP, kDns1, kDns2, kSubnet};

DFTCPIPAddress& FieldOf(DSetupNetConn& connection, int address)
{
    DFTCPIPAddress* const fields[5] = {&connection.m_terminalAddress, &connection.m_subnetMask, &connection.m_gateway,
                                       &connection.m_dns1, &connection.m_dns2};
    return *fields[address];
}

} // namespace

HostConfigurationControls::HostConfigurationControls(QWidget& dialog, QGridLayout& grid, int firstRow, const Ids& ids,
                                                     bool gatewayFiltered, bool limited)
{
    m_combo = DialogBuilder::Make<QComboBox>(dialog, ids.combo);
    grid.addWidget(new QLabel(QStringLiteral("Host configuration"), &dialog), firstRow, 0);
    grid.addWidget(m_combo, firstRow, 1);
    for (int address = 0; address < 5; ++address) {
        const bool filtered = address != kGateway || gatewayFiltered;
        QLineEdit* edit = filtered ? static_cast<QLineEdit*>(DialogBuilder::Make<CIPEdit>(dialog, ids.edits[std::size_t(address)]))
                                   : DialogBuilder::Make<QLineEdit>(dialog, ids.edits[std::size_t(address)]);
        // Fifteen characters hold the longest dotted address, such as 255.255.255.255.
        if (filtered && limited)
            edit->setMaxLength(15);
        // The combo takes firstRow and the addresses the five rows below: with firstRow 2 the
        // gateway, address 2, lands in row 5.
        grid.addWidget(new QLabel(QString::fromLatin1(kLabels[address]), &dialog), firstRow + 1 + address, 0);
        grid.addWidget(edit, firstRow + 1 + address, 1);
        m_edits[std::size_t(address)] = edit;
    }
    // The slot captures this object, which must stay at its address for as long as the dialog and
    // its combo live.
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, &dialog, [this] { ApplyEnableRule(); });
}

void HostConfigurationControls::Load(const DSetupNetConn& connection)
{
    // FieldOf needs a non-const connection; the addresses are only read here.
    auto& source = const_cast<DSetupNetConn&>(connection);
    FillChoiceListAndSelect(source.m_configuration, *m_combo);
    for (int address = 0; address < 5; ++address)
        m_edits[std::size_t(address)]->setText(ToQt(FieldOf(source, address).GetText()));
    // The combo signals only a change of index, so the rule is applied here for a fill that leaves
    // the index as it was.
    ApplyEnableRule();
}

void HostConfigurationControls::Store(DSetupNetConn& connection) const
{
    connection.m_configuration.SetText(FromQt(m_combo->currentText()));
    // Disabled edits are stored too, so CheckAddresses sees the texts of all five.
    for (int address = 0; address < 5; ++address)
        FieldOf(connection, address).SetText(FromQt(m_edits[std::size_t(address)]->text()));
}

void HostConfigurationControls::ApplyEnableRule()
{
    const QString configuration = m_combo->currentText();
    // The rule compares the shown text, so the choices must read exactly "Manual" and "RARP"; any
    // other text closes all five edits.
    const bool manual = configuration == QLatin1String("Manual");
    const bool rarp = configuration == QLatin1String("RARP");
    for (int address = 0; address < 5; ++address)
        m_edits[std::size_t(address)]->setEnabled(manual || (rarp && address != kIP));
}

bool HostConfigurationControls::CheckAddresses(DSetupNetConn& connection) const
{
    for (Address address : kCheckOrder)
        if (!FieldOf(connection, address).IsValid()) {
            SetPendingMessage("Bad IP address");
            m_edits[std::size_t(address)]->setFocus();
            return false;
        }
    return true;
}
