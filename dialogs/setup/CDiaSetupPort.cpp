/*
 * Edits one serial port through a single set of controls shared by three modes. PreInitDialog
 * copies the port's fields into plain members, DoDataExchange moves these to and from the
 * controls, Validate tests them against the fields, and StoreData writes them back, so the port
 * object keeps its values until StoreData. A station, node, C24 or port field that is not
 * available is left out when loading, checking and storing. Baudrate, parity, data bits and stop
 * bits take the same route through m_line.
 */
#include "dialogs/setup/CDiaSetupPort.h"

#include "core/StringTable.h"
#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr unsigned kStringRemoteNode = 10010;
// Indexed directly with the mode, so the order has to follow the Mode values: mode 1 takes 10006
// and mode 2 takes 10005.
constexpr unsigned kCaptions[] = {10004, 10006, 10005};  // by mode
constexpr int kStationDigits = 5;
constexpr std::uint32_t kPortRS232 = 2, kPortRS422 = 3;

// Any value but the first two modes ends at the printer port; Create turns away modes outside 0 to
// 2 before calling this.
DCommPort& PortOfMode(DSetup& setup, int mode)
{
    switch (mode) {
    case CDiaSetupPort::kControllerPort: return setup.GetPLCPort();
    case CDiaSetupPort::kNetworkPort: return setup.GetNetPort();
    default: return setup.GetPTNPort();
    }
}

// Goes by the buddy link, so it finds only a label that lies under the control's parent and has
// the control as its buddy. Callers must be ready for null.
QLabel* LabelFor(QWidget& control)
{
    for (QLabel* label : control.parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == &control)
            return label;
    return nullptr;
}

} // namespace

std::unique_ptr<CDiaSetupPort> CDiaSetupPort::Create(int mode, std::uint32_t cardType, QWidget* parent)
{
    DSetup* setup = GetProjectSetup();
    if (!setup || mode < kControllerPort || mode > kPrinterPort)
        return nullptr;
    return std::unique_ptr<CDiaSetupPort>(new CDiaSetupPort(*setup, PortOfMode(*setup, mode), mode, cardType, parent));
}

// The dialog keeps a reference to the given port and stores into it, so the port must outlive the
// dialog. The card type is fixed to 3 here, which makes PortChecked() false.
std::unique_ptr<CDiaSetupPort> CDiaSetupPort::CreateForNetworkCard(DNetPort& port, QWidget* parent)
{
    DSetup* setup = GetProjectSetup();
    if (!setup)
        return nullptr;
    return std::unique_ptr<CDiaSetupPort>(new CDiaSetupPort(*setup, port, kNetworkPort, kCardVrc50j, parent));
}

CDiaSetupPort::CDiaSetupPort(DSetup& setup, DCommPort& port, int mode, std::uint32_t cardType, QWidget* parent)
    : CDiaGeneral(parent), m_setup(setup), m_port(port), m_mode(mode), m_cardType(cardType)
{
    setWindowTitle(ToQt(LoadResString(kCaptions[mode])));
    DialogBuilder builder(*this);
    m_portCombo = builder.Combo(IDC_PORT, "&Port:");
    m_line.BuildBaudrate(builder);
    // Station edit and station combo are both built in every mode; OnPostInit shows the one that
    // fits and hides the other.
    m_stationEdit = builder.Edit(IDC_STATION, "&Station:");
    m_stationCombo = builder.Combo(IDC_STATION_COMBO, "&Station:");
    m_thisNodeEdit = builder.Edit(IDC_THIS_NODE, "&This node:");
    m_useC24Check = builder.Check(IDC_USE_C24, "&Use C24");
    m_line.BuildGroups(builder);
    builder.OkCancel();
    // clicked, unlike toggled, is not sent when code sets the check, so the refresh at the end of
    // the handler does not call it again.
    connect(m_useC24Check, &QCheckBox::clicked, this, &CDiaSetupPort::OnUseC24Clicked);
}

CDiaSetupPort::~CDiaSetupPort() = default;

PortLineControls::Fields CDiaSetupPort::LineFields() const
{
    return {m_port.m_baudrate, m_port.m_parity, m_port.m_dataBits, m_port.m_stopBits};
}

// Each port class declares its own station, so the mode picks the cast. The casts are unchecked:
// m_mode must agree with the real class of m_port, which both factories arrange by choosing the
// two together.
DDataField& CDiaSetupPort::StationField() const
{
    switch (m_mode) {
    case kControllerPort: return static_cast<DPLCPort&>(m_port).m_station;
    case kNetworkPort: return static_cast<DNetPort&>(m_port).m_station;
    default: return static_cast<DPTNPort&>(m_port).m_station;
    }
}

void CDiaSetupPort::PreInitDialog()
{
    DDataField& station = StationField();
    if (station.IsAvailable()) {
        // The network station is handled as text from a choice list, in the other modes as a
        // number. Exchange, checking and storing split the same way and have to stay in step.
        if (m_mode == kNetworkPort)
            m_stationText = station.GetText();
        else
            m_station = static_cast<DUnsigned&>(station).GetValue();
    }
    if (m_mode == kControllerPort) {
        auto& port = static_cast<DPLCPort&>(m_port);
        if (port.m_thisNode.IsAvailable())
            m_thisNode = port.m_thisNode.GetValue();
        if (port.m_useAJ71.IsAvailable())
            m_useC24 = port.m_useAJ71.GetValue() ? 1 : 0;
    }
    if (m_port.m_port.IsAvailable())
        m_portText = m_port.m_port.GetText();
    m_line.Load(LineFields());
}

void CDiaSetupPort::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_portCombo, m_portText);
    if (m_mode == kNetworkPort)
        dx.Text(m_stationCombo, m_stationText);
    else
        dx.Text(m_stationEdit, m_station);
    if (m_mode == kControllerPort) {
        dx.Text(m_thisNodeEdit, m_thisNode);
        dx.Check(m_useC24Check, m_useC24);
    }
    m_line.Exchange(dx);
}

// Tells whether the port can be chosen here; it decides alike whether the combo is enabled, its
// text checked and the field written. With an available field, network mode and card type 1 give
// true, while card type 3 gives false.
bool CDiaSetupPort::PortChecked() const
{
    return m_port.m_port.IsAvailable() && !(m_mode == kNetworkPort && m_cardType == kCardVrc50j);
}

void CDiaSetupPort::OnPostInit()
{
    // Limits typing to five characters, at most 99999; the real range is tested in Validate.
    m_stationEdit->setMaxLength(kStationDigits);
    setWindowTitle(ToQt(LoadResString(kCaptions[m_mode])));
    const bool stationUsed = StationField().IsAvailable();
    if (PortChecked()) {
        FillChoiceList(m_port.m_port, *m_portCombo);
        // The entries exist only after the fill, so the loaded text is selected here. A text that
        // is not among them gives index -1, which leaves the combo without a selection.
        m_portCombo->setCurrentIndex(m_portCombo->findText(ToQt(m_portText)));
    } else {
        EnableWithLabel(*m_portCombo, false);
        // On a network port that cannot be chosen, 7 data bits cannot be chosen either.
        if (m_mode == kNetworkPort)
            Control<QWidget>(*this, PortLineControls::IDC_DATABITS_7)->setEnabled(false);
    }
    switch (m_mode) {
    case kControllerPort: {
        auto& port = static_cast<DPLCPort&>(m_port);
        EnableWithLabel(*m_thisNodeEdit, port.m_thisNode.IsAvailable());
        EnableWithLabel(*m_stationEdit, stationUsed);
        // With two node numbers on show, the station's label changes to tell it from this node.
        if (port.m_thisNode.IsAvailable())
            if (QLabel* label = LabelFor(*m_stationEdit))
                label->setText(ToQt(LoadResString(kStringRemoteNode)));
        m_useC24Check->setEnabled(port.m_useAJ71.IsAvailable());
        ShowWithLabel(*m_stationEdit, true);
        ShowWithLabel(*m_stationCombo, false);
        break;
    }
    case kNetworkPort:
        EnableWithLabel(*m_stationCombo, stationUsed);
        ShowWithLabel(*m_stationCombo, true);
        ShowWithLabel(*m_stationEdit, false);
        ShowWithLabel(*m_thisNodeEdit, false);
        m_useC24Check->setVisible(false);
        FillChoiceList(StationField(), *m_stationCombo);
        m_stationCombo->setCurrentIndex(m_stationCombo->findText(ToQt(m_stationText)));
        break;
    default:
        ShowWithLabel(*m_thisNodeEdit, false);
        EnableWithLabel(*m_stationEdit, stationUsed);
        ShowWithLabel(*m_stationCombo, false);
        m_useC24Check->setVisible(false);
        ShowWithLabel(*m_stationEdit, true);
        break;
    }
    m_line.PostInit(LineFields());
}

bool CDiaSetupPort::Validate()
{
    // Puts the user on the control at fault; the false result is passed on as Validate's own.
    const auto fail = [](QWidget* control) {
        control->setFocus();
        return false;
    };
    DDataField& station = StationField();
    if (station.IsAvailable()) {
        if (m_mode == kNetworkPort ? !station.IsValidText(m_stationText)
                                   : !static_cast<DUnsigned&>(station).IsInRange(m_station))
            return fail(m_mode == kNetworkPort ? static_cast<QWidget*>(m_stationCombo) : m_stationEdit);
    }
    if (m_mode == kControllerPort) {
        auto& port = static_cast<DPLCPort&>(m_port);
        if (port.m_useAJ71.IsAvailable()) {
            // The new value is tried on a copy of the field, so a refused value never reaches the
            // port.
            auto candidate = port.m_useAJ71;
            candidate.SetValue(m_useC24);
            if (!DDataField::ValidateWithAdapter(DPLCPort::kType, candidate))
                return fail(m_useC24Check);
        }
    }
    // A port the model does not use is not checked in any mode: it keeps its value.
    if (PortChecked() && !m_port.m_port.IsValidText(m_portText))
        return fail(m_portCombo);
    return m_line.Validate(LineFields());
}

void CDiaSetupPort::StoreData()
{
    DDataField& station = StationField();
    if (station.IsAvailable()) {
        if (m_mode == kNetworkPort)
            station.SetText(m_stationText);
        else
            static_cast<DUnsigned&>(station).SetValue(m_station);
    }
    if (m_mode == kControllerPort) {
        auto& port = static_cast<DPLCPort&>(m_port);
        if (port.m_thisNode.IsAvailable())
            port.m_thisNode.SetValue(m_thisNode);
        if (port.m_useAJ71.IsAvailable())
            port.m_useAJ71.SetValue(m_useC24);
    }
    // A port fixed by the card is not written back.
    if (PortChecked())
        m_port.m_port.SetText(m_portText);
    m_line.Store(LineFields());
    // The controller and the printer/transparent/no-protocol port never share a serial port.
    if (m_mode == kControllerPort && PortChecked()) {
        DCommPort& other = m_setup.GetPTNPort();
        // Read after SetText above, so this is the number of the port just chosen.
        const std::uint32_t port = m_port.m_port.GetValue();
        // Moves the other port only on a clash over one of these two values: the controller stored
        // on 2 while the other is on 2 sends the other to 3, and a clash on 3 sends it to 2. Equal
        // ports of any other value stay as they are.
        if (other.m_port.GetValue() == port && (port == kPortRS232 || port == kPortRS422))
            other.m_port.SetValue(port == kPortRS232 ? kPortRS422 : kPortRS232);
    }
}

// Replaces the shown settings by the defaults for the new check state. The defaults are worked out
// on a local DPLCPort, so the project's port is unchanged until StoreData. This node is not among
// the replaced values and keeps what the user entered.
void CDiaSetupPort::OnUseC24Clicked()
{
    // Takes the controls' contents into the members first; otherwise the refresh at the end would
    // put old values over the user's entries.
    UpdateData(true);
    DPLCPort defaults;
    defaults.m_useAJ71.SetValue(m_useC24Check->isChecked());
    // Comes after the check state is set, so that the defaults can follow it.
    defaults.SetDefaultsKeepingModule();
    if (defaults.m_station.IsAvailable())
        m_station = defaults.m_station.GetValue();
    if (defaults.m_useAJ71.IsAvailable())
        m_useC24 = defaults.m_useAJ71.GetValue() ? 1 : 0;
    if (defaults.m_port.IsAvailable())
        m_portText = defaults.m_port.GetText();
    m_line.Load({defaults.m_baudrate, defaults.m_parity, defaults.m_dataBits, defaults.m_stopBits});
    EnableWithLabel(*m_stationEdit, m_useC24Check->isChecked());
    UpdateData(false);
}
