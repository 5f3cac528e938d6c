/*
 * Edits the transparent mode with its network service, the station of the shared printer,
 * transparent and no-protocol port, and the modem. The transparent mode and modem dialogs bind
 * rows to working copies, which Validate fills and StoreData copies back to the project before
 * marking it modified. In the transparent mode dialog the port selection, the terminal and the
 * controller's driver together decide which controls are enabled and which mode stays possible;
 * UpdateControls works this out again after each click on a controller. The station dialog has a
 * single edit and exchanges its value by hand.
 */
#include "dialogs/setup/TransparentModeDialogs.h"

#include "drivers/DriverDll.h"
#include "model/DCommPort.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupModem.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/QtText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <charconv>

namespace {

// The driver function that passes controller traffic through the terminal.
constexpr std::uint16_t kPassThroughFunction = 2;
// The Ethernet card ports of the port selection.
constexpr std::uint32_t kEthernetPorts[] = {12, 13, 14};

int IndexToValue(int index) { return index < 0 ? index : index + 1; }
// A stored 0 gives -1, the index that the conversion above passes through as no button.
int ValueToIndex(int value) { return value - 1; }

DriverDll* ControllerDriver(unsigned slot)
{
    DProject* project = GetProject();
    return project ? project->GetControllerDriver(slot) : nullptr;
}

bool UsesTranspModeService()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->UsesTranspModeService();
}

// Points into the project's setup, which keeps ownership; null without a setup.
const DPortSel* PortSelection()
{
    DSetup* setup = GetProjectSetup();
    return setup ? &setup->GetPortSel() : nullptr;
}

// On a serial port the transparent mode faces the controller on the other serial port: that
// controller (1 or 2), or 0 when none is there.
int ControllerOppositeTransparentPort(const DPortSel& ports)
{
    const std::uint32_t transparent = ports.GetRolePort(DPortSel::kRoleTranspMode);
    // RS232 and RS422 are each other's opposite; a transparent port that is neither, such as an
    // Ethernet card, has none. With transparent mode on RS232 and controller 2 on RS422 the result
    // is 2.
    const std::uint32_t other = transparent == DPortSel::kPortRS232   ? DPortSel::kPortRS422
                                : transparent == DPortSel::kPortRS422 ? DPortSel::kPortRS232
                                                                      : DPortSel::kPortNone;
    if (other == DPortSel::kPortNone)
        return 0;
    // Controller 1 is asked first, so it wins if both roles name the same port.
    if (ports.GetRolePort(DPortSel::kRoleController1) == other)
        return 1;
    if (ports.GetRolePort(DPortSel::kRoleController2) == other)
        return 2;
    return 0;
}

} // namespace

// ---- transparent mode with its network service

CDiaSetupNetServiceTranspMode::CDiaSetupNetServiceTranspMode(DSetupNetServiceTranspMode* service,
                                                             DSetupTranspCfg& configuration, bool ipSettings,
                                                             QWidget* parent)
    : BindingTableDialog(parent), m_service(service), m_configuration(configuration),
      m_configurationCopy(std::make_unique<DSetupTranspCfg>()), m_ipSettings(ipSettings), m_ethernetPort(false)
{
    m_configurationCopy->CopyFrom(configuration);
    // The service copy exists only with a service; the later steps test it before they touch the
    // port number or protocol.
    if (service) {
        m_serviceCopy = std::make_unique<DSetupNetServiceTranspMode>();
        m_serviceCopy->CopyFrom(*service);
    }
    if (const DPortSel* ports = PortSelection()) {
        const std::uint32_t port = ports->GetRolePort(DPortSel::kRoleTranspMode);
        // Worked out once, when the dialog is made. Without a project setup it stays false, and
        // the dialog then follows the serial rule.
        m_ethernetPort = std::find(std::begin(kEthernetPorts), std::end(kEthernetPorts), port) != std::end(kEthernetPorts);
    }
    setWindowTitle(QStringLiteral("Setup Transparent Mode"));
    DSetupTranspCfg& copy = *m_configurationCopy;
    AddRadioGroup("Mode", 1457, {{IDC_TRANSPARENT, "&Transparent"}, {IDC_PASSTHROUGH, "&Passthrough"}}, copy.m_mode,
                  &IndexToValue, &ValueToIndex, false);
    // LastRow() means the row just added, so such a line must directly follow its Add call.
    LastRow().choiceIds = {IDC_PASSTHROUGH};
    AddRadioGroup("Controller systems", 1454, {{IDC_CONTROLLER1, "Controller &1"}, {IDC_CONTROLLER2, "Controller &2"}},
                  copy.m_controller, &IndexToValue, &ValueToIndex, false);
    LastRow().choiceIds = {IDC_CONTROLLER2};
    AddNumberEdit(IDC_TIMEOUT, "Timeout (s):", 0, copy.m_timeOut);
    LastRow().range = {1, 65535};
    if (m_serviceCopy) {
        QWidget* box = Builder().Group("IP Settings", 1483);
        AddNumberEdit(IDC_PORT_NUMBER, "&Port number:", 0, m_serviceCopy->m_port, 5);
        LastRow().filter = &IsDigitOrBlank;
        LastRow().group.push_back(box);
        AddRadioGroup("", 0, {{IDC_UDP, "&UDP"}, {IDC_TCP, "&TCP"}}, m_serviceCopy->m_protocol, &IndexToValue,
                      &ValueToIndex, false);
        LastRow().choiceIds = {IDC_TCP};
    }
    FinishLayout();
    // clicked comes only from the user, not from setChecked, so the changes UpdateControls makes
    // to these buttons do not call it again.
    for (int id : {IDC_CONTROLLER1, IDC_CONTROLLER2})
        connect(Control<QRadioButton>(*this, id), &QRadioButton::clicked, this, [this] { OnControllerClicked(); });
}

CDiaSetupNetServiceTranspMode::~CDiaSetupNetServiceTranspMode() = default;

void CDiaSetupNetServiceTranspMode::OnPostInit()
{
    BindingTableDialog::OnPostInit();
    UpdateControls();
}

void CDiaSetupNetServiceTranspMode::OnControllerClicked()
{
    // Tries Transparent first for the newly chosen controller; UpdateControls then falls back to
    // Passthrough if that controller's driver cannot do it. In the other order the fallback would
    // be undone.
    Control<QRadioButton>(*this, IDC_TRANSPARENT)->setChecked(true);
    UpdateControls();
}

void CDiaSetupNetServiceTranspMode::UpdateControls()
{
    auto* controller1 = Control<QRadioButton>(*this, IDC_CONTROLLER1);
    auto* controller2 = Control<QRadioButton>(*this, IDC_CONTROLLER2);
    if (!m_ethernetPort) {
        // The serial transparent port decides the controller.
        const DPortSel* ports = PortSelection();
        const int opposite = ports ? ControllerOppositeTransparentPort(*ports) : 0;
        // Qt does not let the checked button of an auto-exclusive group be unchecked, yet with no
        // opposite controller both must end up off. Exclusiveness is therefore lifted while the
        // two are set.
        for (QRadioButton* radio : {controller1, controller2})
            radio->setAutoExclusive(false);
        controller1->setChecked(opposite == 1);
        controller2->setChecked(opposite == 2);
        for (QRadioButton* radio : {controller1, controller2})
            radio->setAutoExclusive(true);
    }
    // Read after the serial rule has set the buttons. With neither checked there is no driver, so
    // Transparent is disabled and Passthrough gets chosen below.
    const unsigned chosen = controller1->isChecked() ? 1 : controller2->isChecked() ? 2 : 0;
    DriverDll* driver = chosen ? ControllerDriver(chosen) : nullptr;
    const bool transparentPossible = driver && driver->IsFunctionSupported(kPassThroughFunction);
    const bool options = UsesTranspModeService();
    controller1->setEnabled(m_ethernetPort && options);
    // Controller 2 can be picked only if the project has a driver in that slot.
    controller2->setEnabled(m_ethernetPort && options && ControllerDriver(2));
    if (m_serviceCopy)
        for (int id : {IDC_PORT_NUMBER, IDC_UDP, IDC_TCP})
            FindControl(*this, id)->setEnabled(m_ipSettings);
    Control<QRadioButton>(*this, IDC_TRANSPARENT)->setEnabled(transparentPossible);
    Control<QRadioButton>(*this, IDC_PASSTHROUGH)->setEnabled(options);
    FindControl(*this, IDC_TIMEOUT)->setEnabled(options);
    // Keeps the disabled Transparent button from remaining the chosen mode.
    if (!transparentPossible)
        Control<QRadioButton>(*this, IDC_PASSTHROUGH)->setChecked(true);
}

bool CDiaSetupNetServiceTranspMode::Validate()
{
    if (!ValidateBindings())
        return false;
    ControlsToData();
    // The final check concerns the service alone; without one, passing the bindings is enough.
    if (!m_serviceCopy)
        return true;
    return VerifyCopy(*m_serviceCopy);
}

void CDiaSetupNetServiceTranspMode::StoreData()
{
    ControlsToData();
    // The service is optional, while the configuration below is written back in either case.
    if (m_service && m_serviceCopy) {
        m_service->CopyFrom(*m_serviceCopy);
        m_service->SetModified(true);
    }
    m_configuration.CopyFrom(*m_configurationCopy);
    m_configuration.SetModified(true);
}

// ---- station of the printer/transparent/no-protocol port

std::unique_ptr<CDiaTranspMode> CDiaTranspMode::Create()
{
    DSetup* setup = GetProjectSetup();
    return setup ? std::make_unique<CDiaTranspMode>(setup->GetPTNPort()) : nullptr;
}

CDiaTranspMode::CDiaTranspMode(DPTNPort& port) : m_port(port)
{
    setWindowTitle(QStringLiteral("Dialog"));
    DialogBuilder builder(*this);
    m_edit = builder.Edit(IDC_STATION, "Station :");
    InstallEditFilter(*m_edit, &IsDigitOrBlank);
    auto* spin = new QWidget(this);
    SetControlId(spin, IDC_SPIN);
    auto* buttons = new QHBoxLayout(spin);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The step is captured as a new variable because a lambda cannot capture a structured binding
    // by name before C++20.
    for (const auto& [caption, step] : {std::pair{"+", 1}, std::pair{"-", -1}}) {
        QPushButton* button = DialogBuilder::MakeButton(*spin, 0, caption);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, step = step] { Step(step); });
    }
    layout()->addWidget(spin);
    builder.OkCancel();
}

void CDiaTranspMode::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    // Only the data exchange uses m_station; Validate and StoreData read the text of the edit
    // itself.
    m_station = m_port.m_station.GetValue();
}

void CDiaTranspMode::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_edit, m_station, 0, kMaxStation);
}

void CDiaTranspMode::Step(int step)
{
    const std::string text = FromQt(m_edit->text());
    int number = 0;
    // Empty text, or a number too large for int, leaves number at 0, so "+" then shows 1 and "-"
    // shows 32.
    std::from_chars(text.data(), text.data() + text.size(), number);
    number += step;
    // The step comes before the wrap: 32 + 1 = 33 becomes 0, and 0 - 1 = -1 becomes 32. A typed 40
    // becomes 0 with either button, as both 41 and 39 lie above the maximum.
    if (number < 0)
        number = kMaxStation;
    else if (number > kMaxStation)
        number = 0;
    m_edit->setText(QString::number(number));
}

bool CDiaTranspMode::Validate()
{
    // The field itself judges the text, and StoreData later hands it the same text.
    if (m_port.m_station.IsValidText(FromQt(m_edit->text())))
        return true;
    m_edit->setFocus();
    return false;
}

void CDiaTranspMode::StoreData()
{
    m_port.m_station.SetText(FromQt(m_edit->text()));
}

// ---- modem

std::unique_ptr<CDlgSetupModem> CDlgSetupModem::Create()
{
    DSetup* setup = GetProjectSetup();
    return setup ? std::make_unique<CDlgSetupModem>(setup->GetModem()) : nullptr;
}

CDlgSetupModem::CDlgSetupModem(DSetupModem& modem) : m_modem(modem), m_copy(std::make_unique<DSetupModem>())
{
    m_copy->CopyFrom(modem);
    setWindowTitle(QStringLiteral("Modem Setting"));
    DSetupModem& copy = *m_copy;
    AddRadioGroup("Dial mode", 909, {{IDC_PULSE, "&Pulse"}, {IDC_TONE, "Tone"}}, copy.m_dialMode, &IndexToValue,
                  &ValueToIndex);
    AddTextEdit(IDC_INIT, "&Init:", 912, copy.m_init, int(copy.m_init.GetMaxLength()));
    AddNumberEdit(IDC_TIMEOUT, "&Timeout (s):", 202, copy.m_timeOut);
    LastRow().filter = &IsDigitOrBlank;
    LastRow().range = {15, 600};
    // The tenth label uses 0 as its shortcut because 1 is taken. The array takes its size from
    // kPhoneNumberCount: a smaller count would not compile, a larger one would leave null labels.
    constexpr const char* kPhoneLabels[DSetupModem::kPhoneNumberCount] = {"&1:", "&2:", "&3:", "&4:", "&5:",
                                                                          "&6:", "&7:", "&8:", "&9:", "1&0:"};
    for (int n = 0; n < DSetupModem::kPhoneNumberCount; ++n) {
        DString& field = copy.m_phoneNumbers[std::size_t(n)];
        // Label ids run up from 915 and edit ids from 925, so n = 9 uses 924 and 934. An eleventh
        // number would give its label 925, the id of the first edit.
        AddTextEdit(kFirstPhoneEdit + n, kPhoneLabels[n], 915 + n, field, int(field.GetMaxLength()));
    }
    AddAddress("&Control block reg:", {972, 973, 907, 974}, copy.m_controlBlockReg);
    FinishLayout();
}

CDlgSetupModem::~CDlgSetupModem() = default;

bool CDlgSetupModem::Validate()
{
    if (!ValidateBindings() || !ValidateAllAddresses())
        return false;
    // Nothing reaches the copy until bindings and addresses have passed. Both kinds of value must
    // be in it before VerifyCopy, and a failure there leaves the project's modem as it was.
    ControlsToData();
    StoreAddresses();
    return VerifyCopy(*m_copy);
}

void CDlgSetupModem::StoreData()
{
    BindingTableDialog::StoreData();
    m_modem.CopyFrom(*m_copy);
    m_modem.SetModified(true);
}
