/*
 * Lets the user edit the transfer port's line settings, the protocol and the manual-speed flag on
 * copies, so the port changes only when StoreData runs. PreInitDialog loads the port's fields into
 * plain members, DoDataExchange moves these to or from the controls, and OnPostInit fills the
 * lists and settles what the current model allows. After that, clicks on the protocol radios and
 * the speed box end in UpdateControls, which reads the radios and m_speedSetManually. That member
 * must therefore match its check box before UpdateControls is called. Validate judges the members
 * before they go back to the port.
 */
#include "dialogs/transfer/CDiaComParam.h"

#include "core/Validation.h"
#include "dialogs/setup/PortLineControls.h"
#include "model/DOstPort.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "transfer/SerialIO.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <charconv>

namespace {

// These index m_protocolRadios and are also the values of m_protocol, so the order in
// DoDataExchange's radio list must match. They are not DOstPort's protocol codes: PreInitDialog
// and StoreData translate between the two.
constexpr int kProtocolIndexTcpIp = 0, kProtocolIndexSerial = 1, kProtocolIndexModem = 2;

// Reads leading digits only: "9600" and "9600 x" both give 9600. Text without a leading digit, or
// a number beyond 32 bits, leaves the initial 0.
std::uint32_t RateOf(const std::string& text)
{
    std::uint32_t rate = 0;
    std::from_chars(text.data(), text.data() + text.size(), rate);
    return rate;
}

void Check(QAbstractButton* button, bool on)
{
    // setChecked emits toggled but not clicked, so UpdateControls can move check marks without
    // setting off the click handlers that call it.
    button->setChecked(on);
}

} // namespace

std::unique_ptr<CDiaComParam> CDiaComParam::Create(QWidget* parent)
{
    DMain* main = GetMain();
    if (!main)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it. The dialog keeps a
    // reference to the port, which must outlive it.
    return std::unique_ptr<CDiaComParam>(new CDiaComParam(main->GetTransferPort(), parent));
}

CDiaComParam::CDiaComParam(DOstPort& port, QWidget* parent) : CDiaGeneral(parent), m_port(port)
{
    setWindowTitle(QStringLiteral("Communication Parameters"));
    DialogBuilder builder(*this);
    m_portCombo = builder.Combo(IDC_PORT, "&Port:");
    m_baudCombo = builder.Combo(IDC_BAUDRATE, "&Baudrate:");
    m_retriesEdit = builder.Edit(IDC_RETRIES, "&Retries:");
    m_timeoutEdit = builder.Edit(IDC_TIMEOUT, "&Timeout (ms):");
    m_parityGroup = builder.Group("Parity", IDC_PARITY_GROUP);
    m_parityRadios[0] = builder.Radio(IDC_PARITY_NONE, "&None");
    m_parityRadios[1] = builder.Radio(IDC_PARITY_EVEN, "&Even");
    m_parityRadios[2] = builder.Radio(IDC_PARITY_ODD, "&Odd");
    m_dataBitsGroup = builder.Group("Databits", IDC_DATABITS_GROUP);
    m_dataBits8 = builder.Radio(IDC_DATABITS_8, "&8");
    m_stopBitsGroup = builder.Group("Stopbits", IDC_STOPBITS_GROUP);
    m_stopBitsRadios[0] = builder.Radio(IDC_STOPBITS_1, "&1");
    m_stopBitsRadios[1] = builder.Radio(IDC_STOPBITS_2, "&2");
    builder.EndGroup();
    m_speedCheck = builder.Check(IDC_SPEED_MANUAL, "Speed set manually");
    m_protocolGroup = builder.Group("", IDC_PROTOCOL_GROUP);
    m_protocolRadios[kProtocolIndexTcpIp] = builder.Radio(IDC_USE_TCPIP, "Use TCP/IP transfer");
    m_protocolRadios[kProtocolIndexSerial] = builder.Radio(IDC_USE_SERIAL, "Use serial transfer");
    m_protocolRadios[kProtocolIndexModem] = builder.Radio(IDC_USE_MODEM, "Use modem transfer");
    builder.EndGroup();
    builder.OkCancel();

    // The speed check box exchanges first; the TCP/IP and serial radios only re-judge the controls.
    connect(m_speedCheck, &QCheckBox::clicked, this, [this] { OnSpeedSetManually(); });
    connect(m_protocolRadios[kProtocolIndexModem], &QRadioButton::clicked, this, [this] { OnModemTransfer(); });
    for (int index : {kProtocolIndexTcpIp, kProtocolIndexSerial})
        connect(m_protocolRadios[index], &QRadioButton::clicked, this, [this] { UpdateControls(); });
}

CDiaComParam::~CDiaComParam() = default;

// Asked anew on each use and may be null, so callers test the result before using it.
Terminal* CDiaComParam::Model() const
{
    return GetCurrentTerminal();
}

// With a default rate of 9600, "1200" is below and "9600" is not. Text that is no number counts as
// rate 0; without a model the answer is false.
bool CDiaComParam::IsBelowDefaultRate(const std::string& baudText) const
{
    const Terminal* model = Model();
    return model && RateOf(baudText) < std::uint32_t(model->GetDefaultBaudrate());
}

// Fields the model does not use are skipped, and their members keep the initial values, -1 for the
// radio groups.
void CDiaComParam::PreInitDialog()
{
    if (m_port.m_baudrate.IsAvailable()) {
        // A rate the model does not take is replaced in the dialog only: Cancel keeps the stored one.
        DOstPort::BaudrateField allowed(m_port.m_baudrate);
        allowed.ChooseAllowedBaudrate();
        m_baudText = allowed.GetText();
    }
    if (m_port.m_port.IsAvailable())
        m_portText = m_port.m_port.GetText();
    if (m_port.m_timeout.IsAvailable())
        m_timeout = m_port.m_timeout.GetValue();
    if (m_port.m_retries.IsAvailable())
        m_retries = m_port.m_retries.GetValue();
    if (m_port.m_parity.IsAvailable())
        m_parity = PortLineControls::ParityIndex(m_port.m_parity.GetValue());
    // Eight data bits become index 0, the one radio this group has.
    if (m_port.m_dataBits.IsAvailable())
        m_dataBits = int(m_port.m_dataBits.GetValue()) - 8;
    if (m_port.m_stopBits.IsAvailable())
        m_stopBits = int(m_port.m_stopBits.GetValue()) - 1;
    const Terminal* model = Model();
    // A modem link may not run below the model's default rate, which Validate enforces too. A
    // stored 2400 with a default of 9600 thus opens as "9600", in the member only.
    if (model && model->SupportsModemTransfer() && m_port.GetProtocol() == DOstPort::kProtocolModem &&
        IsBelowDefaultRate(m_baudText))
        m_baudText = std::to_string(model->GetDefaultBaudrate());
    switch (m_port.GetProtocol()) {
    case DOstPort::kProtocolTcpIp: m_protocol = kProtocolIndexTcpIp; break;
    case DOstPort::kProtocolModem: m_protocol = kProtocolIndexModem; break;
    // Serial also stands in for a protocol value that is neither TCP/IP nor modem.
    default: m_protocol = kProtocolIndexSerial; break;
    }
    // This flag is not a field of m_port: it is read here and written in StoreData through
    // functions of its own.
    m_speedSetManually = IsSpeedSetManually() ? 1 : 0;
}

// One list serves both directions; dx knows which way the data goes. A radio's place in its list
// is the number the member holds, so reordering a list changes what is stored.
void CDiaComParam::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_baudCombo, m_baudText);
    // Exchanges the item's data rather than its visible text, because FillPortCombo may append a
    // device name to what is shown.
    dx.ComboData(m_portCombo, m_portText);
    dx.Radio({m_stopBitsRadios[0], m_stopBitsRadios[1]}, m_stopBits);
    dx.Radio({m_dataBits8}, m_dataBits);
    dx.Radio({m_parityRadios[0], m_parityRadios[1], m_parityRadios[2]}, m_parity);
    // The fields keep 16 bits: a larger number is refused, never cut.
    dx.Text(m_retriesEdit, m_retries, 0, m_port.m_retries.GetMax());
    dx.Text(m_timeoutEdit, m_timeout, 0, m_port.m_timeout.GetMax());
    dx.Check(m_speedCheck, m_speedSetManually);
    dx.Radio({m_protocolRadios[0], m_protocolRadios[1], m_protocolRadios[2]}, m_protocol);
}

void CDiaComParam::OnPostInit()
{
    // A field the model does not use leaves its controls disabled.
    const auto fill = [](DDataField& field, QComboBox& combo, const std::string& text) {
        if (!field.IsAvailable()) {
            EnableWithLabel(combo, false);
            return;
        }
        combo.clear();
        FillChoiceList(field, combo);
        // findText gives -1 for a text that is not in the list, which leaves the combo without a
        // selection.
        combo.setCurrentIndex(combo.findText(ToQt(text)));
    };
    fill(m_port.m_baudrate, *m_baudCombo, m_baudText);
    if (m_port.m_port.IsAvailable())
        FillPortCombo();
    else
        EnableWithLabel(*m_portCombo, false);
    if (!m_port.m_timeout.IsAvailable())
        EnableWithLabel(*m_timeoutEdit, false);
    if (!m_port.m_retries.IsAvailable())
        EnableWithLabel(*m_retriesEdit, false);
    const auto disable = [](bool used, QGroupBox* group, QRadioButton* first) {
        if (!used) {
            group->setEnabled(false);
            first->setEnabled(false);
        }
    };
    disable(m_port.m_parity.IsAvailable(), m_parityGroup, m_parityRadios[0]);
    disable(m_port.m_dataBits.IsAvailable(), m_dataBitsGroup, m_dataBits8);
    disable(m_port.m_stopBits.IsAvailable(), m_stopBitsGroup, m_stopBitsRadios[0]);

    const Terminal* model = Model();
    if (!model || !model->SupportsManualSpeed()) {
        // Both the member and the box are cleared: UpdateControls reads the member, while the next
        // exchange reads the box.
        m_speedSetManually = 0;
        Check(m_speedCheck, false);
        m_speedCheck->setEnabled(false);
    }
    const bool modemOffered = model && model->SupportsModemTransfer();
    // A modem choice the model cannot honour falls back to serial. This has to precede
    // UpdateControls, which derives the other controls from the checked radio.
    if (!modemOffered && m_protocolRadios[kProtocolIndexModem]->isChecked()) {
        Check(m_protocolRadios[kProtocolIndexModem], false);
        Check(m_protocolRadios[kProtocolIndexSerial], true);
    }
    m_protocolRadios[kProtocolIndexModem]->setEnabled(modemOffered);
    UpdateControls();
}

void CDiaComParam::FillPortCombo()
{
    m_portCombo->clear();
    const DOstPort::OstPortField& field = m_port.m_port;
    for (const EnumEntry& entry : field.GetEnumArray()) {
        const std::string port = entry.keyword;
        if (!field.IsValidText(port))
            continue;
        // The port values count from 1 and the device lookup from 0, so value 3 asks for device 2.
        const std::string device = NamedSerialDevice(int(entry.value) - 1);
        // The second argument is the item's data, the bare port keyword. It is what the selection
        // below searches for and what ends up in m_portText.
        m_portCombo->addItem(ToQt(device.empty() ? port : port + " (" + device + ")"), ToQt(port));
    }
    m_portCombo->setCurrentIndex(m_portCombo->findData(ToQt(m_portText)));
}

bool CDiaComParam::OffersPorts() const
{
    return m_portCombo->count() > 0;
}

// Settles the protocol first, then the manual speed, then what is enabled. The serial and modem
// states are read only after the TCP/IP fallback, which may have just checked serial.
void CDiaComParam::UpdateControls()
{
    const Terminal* model = Model();
    if (!model || !model->HasAdapterKind(AdapterKind::SetupNetConnection)) {
        if (m_protocolRadios[kProtocolIndexTcpIp]->isChecked()) {
            Check(m_protocolRadios[kProtocolIndexTcpIp], false);
            Check(m_protocolRadios[kProtocolIndexSerial], true);
        }
        m_protocolRadios[kProtocolIndexTcpIp]->setEnabled(false);
    }
    const bool serial = m_protocolRadios[kProtocolIndexSerial]->isChecked();
    const bool modem = m_protocolRadios[kProtocolIndexModem]->isChecked();
    // A modem transfer excludes a manual speed, so the reset of parity and stop bits below applies
    // to it as well.
    if (modem) {
        Check(m_speedCheck, false);
        m_speedSetManually = 0;
    }
    // Without a manual speed the terminal talks with no parity and one stop bit.
    if (m_speedSetManually == 0) {
        // Only the radios move here; m_parity and m_stopBits follow at the next exchange from the
        // controls.
        Check(m_parityRadios[0], true);
        Check(m_stopBitsRadios[0], true);
    }
    m_speedCheck->setEnabled(serial && model && model->SupportsManualSpeed());
    const bool active = serial || modem;
    for (QWidget* control : {static_cast<QWidget*>(m_retriesEdit), static_cast<QWidget*>(m_baudCombo)})
        EnableWithLabel(*control, active);
    EnableWithLabel(*m_portCombo, active && OffersPorts());
    for (QWidget* control : {static_cast<QWidget*>(m_parityRadios[0]), static_cast<QWidget*>(m_dataBits8),
                             static_cast<QWidget*>(m_stopBitsRadios[0]), static_cast<QWidget*>(m_stopBitsGroup),
                             static_cast<QWidget*>(m_parityGroup), static_cast<QWidget*>(m_dataBitsGroup)})
        control->setEnabled(active);
    // Even, Odd and two stop bits open only with a manual speed. None, 8 and 1 follow the serial
    // or modem choice alone.
    const bool lineChoices = active && m_speedSetManually != 0;
    for (QWidget* control : {static_cast<QWidget*>(m_parityRadios[2]), static_cast<QWidget*>(m_parityRadios[1]),
                             static_cast<QWidget*>(m_stopBitsRadios[1])})
        control->setEnabled(lineChoices);
}

void CDiaComParam::OnSpeedSetManually()
{
    // The exchange comes first because UpdateControls judges by m_speedSetManually, which would
    // otherwise still hold the state before the click.
    UpdateData(true);
    UpdateControls();
}

void CDiaComParam::OnModemTransfer()
{
    // Here the order is reversed: UpdateControls unchecks the speed box and resets parity and stop
    // bits, and the exchange then picks up those new states.
    UpdateControls();
    UpdateData(true);
    const Terminal* model = Model();
    if (model && model->SupportsModemTransfer() && m_protocolRadios[kProtocolIndexModem]->isChecked() &&
        IsBelowDefaultRate(m_baudText)) {
        // Raises a rate that is too low and writes it back to the controls: "1200" becomes "9600"
        // when that is the default.
        m_baudText = std::to_string(model->GetDefaultBaudrate());
        UpdateData(false);
    }
}

// Stops at the first failure and puts the focus on the control to correct.
bool CDiaComParam::Validate()
{
    ClearPendingMessage();
    if (!m_port.m_baudrate.IsValidText(m_baudText)) {
        m_baudCombo->setFocus();
        return false;
    }
    // With an empty port list the user has nothing to choose, so the port is not judged, just as
    // StoreData then leaves it alone.
    if (OffersPorts() && !m_port.m_port.IsValidText(m_portText)) {
        m_portCombo->setFocus();
        return false;
    }
    // Serial transfers may run below the default rate; only the modem choice is held to it.
    if (m_protocolRadios[kProtocolIndexModem]->isChecked() && IsBelowDefaultRate(m_baudText)) {
        m_baudCombo->setFocus();
        GetValidationText(kErrBaudRateTooLow);
        return false;
    }
    return true;
}

// The reverse of PreInitDialog under the same availability tests, so a field the model does not
// use keeps its stored value.
void CDiaComParam::StoreData()
{
    if (m_port.m_baudrate.IsAvailable())
        m_port.m_baudrate.SetText(m_baudText);
    if (m_port.m_port.IsAvailable() && OffersPorts())
        m_port.m_port.SetText(m_portText);
    if (m_port.m_timeout.IsAvailable())
        m_port.m_timeout.SetValue(m_timeout);
    if (m_port.m_retries.IsAvailable())
        m_port.m_retries.SetValue(m_retries);
    if (m_port.m_parity.IsAvailable())
        m_port.m_parity.SetValue(PortLineControls::ParityValue(m_parity));
    if (m_port.m_dataBits.IsAvailable())
        m_port.m_dataBits.SetValue(std::uint32_t(m_dataBits + 8));
    // Index 0 goes back as one stop bit, index 1 as two.
    if (m_port.m_stopBits.IsAvailable())
        m_port.m_stopBits.SetValue(std::uint32_t(m_stopBits + 1));
    const Terminal* model = Model();
    // For other models OnPostInit has forced the member to 0; storing that would wipe the setting
    // for models that do use it.
    if (model && model->SupportsManualSpeed())
        SetSpeedSetManually(m_speedSetManually != 0);
    m_port.SetProtocol(m_protocol == kProtocolIndexTcpIp   ? DOstPort::kProtocolTcpIp
                       : m_protocol == kProtocolIndexModem ? DOstPort::kProtocolModem
                                                           : DOstPort::kProtocolSerial);
}
