/*
 * Runs sending, receiving and verifying of a project between the workstation and a terminal, and
 * shows the progress. Each command reads the controls into m_options, calls BeginCommand, gets a
 * link from PrepareLink, transfers, and returns the link with FinishLink; EndCommand must follow
 * each BeginCommand. m_linkOpen tells whether the serial link stands with the transfer settings,
 * while a TCP/IP connection is made anew for each command. m_busy locks the controls and the ways
 * to close the dialog, and UpdateControls derives the enabled states from it, the model and the
 * check boxes. Options last sent are remembered for the next dialog.
 */
#include "dialogs/transfer/CDiaTransfer.h"

#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/VerifyList.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/transfer/CDiaTCPIPTransfer.h"
#include "dialogs/transfer/TransferProgressBar.h"
#include "model/DOstPort.h"
#include "platform/Clock.h"
#include "platform/FilePathText.h"
#include "platform/Exceptions.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/TransferControl.h"
#include "project/TransferFileExport.h"
#include "terminals/AdapterKind.h"
#include "terminals/Terminal.h"
#include "terminals/TransferMessageFactory.h"
#include "transfer/TcpLinkError.h"
#include "transfer/TransferCodes.h"
#include "uikit/COstFileDialog.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectDocument.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

constexpr unsigned kIdsFailedToOpenPort = 13022;
constexpr unsigned kIdsFailedToAllocate = 33105, kIdsTransfer = 33106, kIdsPortError = 33107,
                   kIdsSendQuestion = 33108, kIdsSend = 33109, kIdsReceiveQuestion = 33110, kIdsReceive = 33111,
                   kIdsNotValidQuestion = 33112, kIdsNotValid = 33113, kIdsTestingProject = 33114,
                   kIdsSending = 33115, kIdsVerify = 33116, kIdsVerifyError = 33117, kIdsError = 33118,
                   kIdsProjectTransfer = 33119, kIdsLanguageTransfer = 33120, kIdsExportTitle = 33121,
                   kIdsExportFilter = 33122, kIdsExporting = 33123, kIdsTcpCaption = 33125,
                   kIdsUploadNotes = 62300;
// The codes of the port's parity field, which OpenLink turns into the letters the serial link
// takes.
constexpr std::uint32_t kParityOdd = 2, kParityEven = 3, kParityNone = 1;

// An id without a control is ignored here and in Enable, and reads as unchecked in IsChecked.
void SetChecked(QWidget& dialog, int id, bool on)
{
    if (auto* box = Control<QAbstractButton>(dialog, id))
        box->setChecked(on);
}

bool IsChecked(const QWidget& dialog, int id)
{
    auto* box = Control<QAbstractButton>(dialog, id);
    return box && box->isChecked();
}

void Enable(QWidget& dialog, int id, bool on)
{
    if (QWidget* control = FindControl(dialog, id))
        control->setEnabled(on);
}

// "Failed to open port", with the loader's reason when the port failed for want of the links module.
std::string PortFailureText(const TransferMessage* message)
{
    const std::string text = LoadResString(kIdsFailedToOpenPort);
    return message && message->GetLinkError() == kLinkNoModule ? text + "\n" + message->GetLinkErrorText() : text;
}

// Blank text gives 0, " 12 " gives 12, and "12a" gives 12 because parsing stops at the first
// non-digit. A number beyond 32 bits also leaves 0.
std::uint32_t NumberOf(const QLineEdit& edit)
{
    const std::string text = FromQt(edit.text().trimmed());
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Restores the current progress window when the export's own one closes.
class ScopedProgress
{
public:
    // The initializer reads the current progress before the body replaces it, which is what makes
    // the restore possible.
    explicit ScopedProgress(Progress* progress) : m_previous(CurrentProgress()) { SetCurrentProgress(progress); }
    ~ScopedProgress() { SetCurrentProgress(m_previous); }
    // A copy would restore the previous progress a second time, so copying is ruled out.
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

private:
    Progress* m_previous;
};

// Set while any transfer dialog runs a command.
bool& TransferRunning()
{
    static bool running = false;
    return running;
}

} // namespace

// One check box of the options: the option it holds and, for the partial send options, the kind of
// object the model must have for it.
struct CDiaTransfer::OptionBox
{
    int id;
    // A pointer to member, so one loop can read or write the option in whichever TransferOptions
    // it is given.
    std::uint32_t TransferOptions::*option;
    bool partial;
    // Consulted only when partial is true; the other rows leave it at its default.
    AdapterKind kind;
};

// ReadControls, WriteOptionsToControls and UpdateControls all walk this table. A new option needs
// a row here and a check box with the same id in BuildControls. Block range, driver download and
// the project test are handled separately.
const CDiaTransfer::OptionBox CDiaTransfer::kOptionBoxes[] = {
    {IDC_AUTO_SWITCH, &TransferOptions::AutoRunSwitch, false, {}},
    {IDC_COMPLETE_PROJECT, &TransferOptions::CompleteProject, false, {}},
    {IDC_CHECK_VERSION, &TransferOptions::CheckTerminalVersion, false, {}},
    {IDC_ALARMS, &TransferOptions::WithAlarms, true, AdapterKind::Alarm},
    {IDC_DATA_LOGGERS, &TransferOptions::WithDataLoggers, true, AdapterKind::Logger},
    {IDC_SYMBOLS, &TransferOptions::WithSymbols, true, AdapterKind::Symbol},
    {IDC_TIME_CHANNELS, &TransferOptions::WithTimeChannels, true, AdapterKind::TimeChannel},
    {IDC_LEDS, &TransferOptions::WithLEDs, true, AdapterKind::LED},
    {IDC_MACROS, &TransferOptions::WithMacros, true, AdapterKind::MacroEventContainer},
    {IDC_MESSAGE_LIBRARY, &TransferOptions::WithMessageLibrary, true, AdapterKind::TextLibraryTable},
    {IDC_SETUP, &TransferOptions::WithSetup, true, AdapterKind::Setup},
    {IDC_FUNCTION_KEYS, &TransferOptions::WithFunctionKeys, true, AdapterKind::Key},
    {IDC_PASSWORDS, &TransferOptions::WithPasswords, true, AdapterKind::Password},
    {IDC_DATA_EXCHANGE, &TransferOptions::WithDataExchange, true, AdapterKind::DDX},
    {IDC_DELETE_TRENDS, &TransferOptions::EraseTrends, false, {}},
    {IDC_DELETE_RECIPES, &TransferOptions::EraseRecipes, false, {}},
    {IDC_SET_CLOCK, &TransferOptions::SetClock, false, {}},
};

// Built once, on first use, and kept until the program ends, so the choices outlast a dialog but
// not a session. BlockRange 1 is "All" and DriverDownload 2 is "Automatic", the numbers
// ReadControls produces.
CDiaTransfer::Remembered& CDiaTransfer::RememberedOptions()
{
    static Remembered remembered = [] {
        Remembered first;
        TransferOptions& o = first.options;
        o = TransferOptions{};
        o.BlockRange = 1;
        o.DriverDownload = 2;
        for (std::uint32_t* on : {&o.WithAlarms, &o.WithSymbols, &o.CompleteProject, &o.WithMessageLibrary,
                                  &o.CheckTerminalVersion, &o.WithMacros, &o.WithDataExchange, &o.WithDataLoggers})
            *on = 1;
        first.testProject = 1;
        return first;
    }();
    return remembered;
}

bool CDiaTransfer::IsTransferRunning()
{
    return TransferRunning();
}

void CDiaTransfer::SetTransferRunning(bool running)
{
    TransferRunning() = running;
}

CDiaTransfer::CDiaTransfer(int kind, DMain* main, QWidget* parent)
    : QDialog(parent), m_main(main), m_languageMode(kind == kLanguageTransfer)
{
    // The controls have to exist first, since InitDialog writes the options into them.
    BuildControls();
    InitDialog();
}

CDiaTransfer::~CDiaTransfer()
{
    // Only a dialog that is itself running a command clears the shared flag.
    if (m_busy)
        SetTransferRunning(false);
}

// Lays out status and general options on the left, blocks and partial options in the middle, and
// the buttons on the right. The signals are connected last because they look the controls up by
// id.
void CDiaTransfer::BuildControls()
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    auto* right = new QWidget(this);
    outer->addWidget(left, 1);
    outer->addWidget(right);

    // The progress and the status of the running command.
    auto* statusLayout = new QVBoxLayout(left);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(new QLabel(QStringLiteral("Percent complete: "), left));
    m_percentLabel = DialogBuilder::Make<QLabel>(*left, IDC_PERCENT);
    m_percentLabel->setText(QStringLiteral("0%"));
    // Reserves room for the longest text, so the row does not shift as the number grows.
    m_percentLabel->setMinimumWidth(m_percentLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    percentRow->addWidget(m_percentLabel);
    percentRow->addStretch();
    statusLayout->addLayout(percentRow);
    m_bar = new TransferProgressBar(left);
    SetControlId(m_bar, IDC_PROGRESS);
    statusLayout->addWidget(m_bar);
    auto* texts = new QWidget(left);
    DialogBuilder status(*texts);
    m_kbEdit = status.Edit(IDC_KBYTES, "Byte count (kB):");
    m_timeEdit = status.Edit(IDC_TIME, "Time elapsed:");
    m_statusEdit = status.Edit(IDC_STATUS, "Status:");
    m_infoEdit = status.Edit(IDC_INFO, "Info:");
    m_retriesEdit = status.Edit(IDC_RETRIES, "Retries:");
    m_versionEdit = status.Edit(IDC_VERSION, "Terminal Version:");
    for (QLineEdit* edit : {m_kbEdit, m_timeEdit, m_statusEdit, m_infoEdit, m_retriesEdit, m_versionEdit})
        edit->setReadOnly(true);
    statusLayout->addWidget(texts);

    // The options: the general ones and the driver group under the status, the blocks, the partial
    // send options and the delete group in a column of their own (one column would not fit a small
    // screen).
    auto* options = new QWidget(left);
    DialogBuilder b(*options);
    b.Check(IDC_TEST_PROJECT, "&Test project on send");
    b.Check(IDC_AUTO_SWITCH, "&Automatic terminal RUN/TRANSFER switching");
    b.Check(IDC_COMPLETE_PROJECT, "Send complete project");
    b.Check(IDC_CHECK_VERSION, "Check terminal version");
    b.Check(IDC_SET_CLOCK, "Set terminal &clock");
    b.Group("&Download driver", 1002);
    b.Radio(IDC_DRIVER_NEVER, "Never");
    b.Radio(IDC_DRIVER_ALWAYS, "Always");
    b.Radio(IDC_DRIVER_AUTO, "Automatic");
    b.EndGroup();
    statusLayout->addWidget(options);
    statusLayout->addStretch();

    auto* partial = new QWidget(this);
    outer->insertWidget(1, partial);
    auto* partialLayout = new QVBoxLayout(partial);
    partialLayout->setContentsMargins(0, 0, 0, 0);
    auto* blocks = DialogBuilder::Make<QGroupBox>(*partial, 688);
    blocks->setTitle(QStringLiteral("&Blocks"));
    auto* blocksLayout = new QGridLayout(blocks);
    const std::pair<int, const char*> kBlockRadios[] = {
        {IDC_BLOCKS_NONE, "None"}, {IDC_BLOCKS_ALL, "All"}, {IDC_BLOCKS_FROM, "From:"}};
    // The rows count up with the radios, which puts "From:" in row 2, where the two block fields
    // are placed below.
    for (int row = 0; const auto& [id, caption] : kBlockRadios) {
        auto* radio = DialogBuilder::Make<QRadioButton>(*blocks, id);
        radio->setText(QString::fromLatin1(caption));
        blocksLayout->addWidget(radio, row++, 0);
    }
    m_fromEdit = DialogBuilder::Make<QLineEdit>(*blocks, IDC_FROM_BLOCK);
    m_toEdit = DialogBuilder::Make<QLineEdit>(*blocks, IDC_TO_BLOCK);
    blocksLayout->addWidget(m_fromEdit, 2, 1);
    blocksLayout->addWidget(DialogBuilder::Make<QLabel>(*blocks, 617), 2, 2);
    Control<QLabel>(*blocks, 617)->setText(QStringLiteral("To:"));
    blocksLayout->addWidget(m_toEdit, 2, 3);
    for (QLineEdit* edit : {m_fromEdit, m_toEdit})
        edit->setMaximumWidth(60);
    partialLayout->addWidget(blocks);
    auto* kinds = new QWidget(partial);
    DialogBuilder k(*kinds);
    k.Group("Partial send options", 624);
    const std::pair<int, const char*> kPartialBoxes[] = {
        {IDC_ALARMS, "Alarms"},       {IDC_DATA_LOGGERS, "Data loggers"},
        {IDC_SYMBOLS, "Symbols"},     {IDC_TIME_CHANNELS, "Time channels"},
        {IDC_LEDS, "LEDs"},           {IDC_MACROS, "Macros"},
        {IDC_MESSAGE_LIBRARY, "Message library/ multi language"}, {IDC_SETUP, "Setup"},
        {IDC_FUNCTION_KEYS, "Function keys"}, {IDC_PASSWORDS, "Passwords"},
        {IDC_DATA_EXCHANGE, "Data exchange"},
    };
    for (const auto& [id, caption] : kPartialBoxes)
        k.Check(id, caption);
    k.Group("Delete", 621);
    k.Check(IDC_DELETE_TRENDS, "Trend data");
    k.Check(IDC_DELETE_RECIPES, "Recipe Data");
    k.EndGroup();
    partialLayout->addWidget(kinds);
    partialLayout->addStretch();

    auto* buttons = new QVBoxLayout(right);
    const std::pair<int, const char*> kButtons[] = {{IDC_SEND, "&Send"},         {IDC_RECEIVE, "&Receive"},
                                                   {IDC_VERIFY, "&Verify"},     {IDC_STOP, "Sto&p"},
                                                   {IDC_SETTINGS, "S&ettings..."}, {IDC_EXIT, "Exit"}};
    for (const auto& [id, caption] : kButtons) {
        QPushButton* button = DialogBuilder::MakeButton(*right, id, caption);
        // Otherwise Enter in one of the edits could press a button such as Send.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    const std::pair<int, void (CDiaTransfer::*)()> kCommands[] = {
        {IDC_SEND, &CDiaTransfer::OnSend},         {IDC_RECEIVE, &CDiaTransfer::OnReceive},
        {IDC_VERIFY, &CDiaTransfer::OnVerify},     {IDC_STOP, &CDiaTransfer::OnStop},
        {IDC_SETTINGS, &CDiaTransfer::OnSettings}, {IDC_EXIT, &CDiaTransfer::accept},
        {IDC_COMPLETE_PROJECT, &CDiaTransfer::OnCompleteProject},
    };
    // These handlers react to clicked, which SetChecked does not emit. Code that checks a box
    // itself must call the handler too, as OnReceive does with OnCompleteProject.
    for (const auto& [id, handler] : kCommands)
        connect(Control<QAbstractButton>(*this, id), &QAbstractButton::clicked, this, handler);
    for (int id : {IDC_BLOCKS_NONE, IDC_BLOCKS_ALL, IDC_BLOCKS_FROM})
        connect(Control<QAbstractButton>(*this, id), &QAbstractButton::clicked, this, &CDiaTransfer::OnBlocksMode);
    // The test choice is remembered as soon as it changes, even if the dialog is then left with
    // Esc.
    connect(Control<QAbstractButton>(*this, IDC_TEST_PROJECT), &QAbstractButton::toggled, this,
            [](bool on) { RememberedOptions().testProject = on ? 1 : 0; });
    // The last block follows the first as it is typed.
    connect(m_fromEdit, &QLineEdit::textEdited, this, [this](const QString& text) { m_toEdit->setText(text); });
    // Entering a block number chooses "From:".
    m_fromEdit->installEventFilter(this);
    m_toEdit->installEventFilter(this);
}

bool CDiaTransfer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_fromEdit || watched == m_toEdit)) {
        SetChecked(*this, IDC_BLOCKS_FROM, true);
        OnBlocksMode();
    }
    // The focus event is passed on, so the field still reacts to it normally.
    return QDialog::eventFilter(watched, event);
}

// Prepares the options, the transfer message and the controls. m_ready is set only at the very
// end; each early return leaves it false, and exec then refuses to open the dialog.
void CDiaTransfer::InitDialog()
{
    // Works on a copy, so the corrections made below for this model do not alter the remembered
    // options.
    m_options = RememberedOptions().options;
    m_testProject = RememberedOptions().testProject;
    const Terminal* model = Project() ? Project()->GetTerminal() : nullptr;
    if (model) {
        // The switching option comes from the model each time, whatever was remembered.
        m_options.AutoRunSwitch = model->GetAutoSwitchDefault() ? 1 : 0;
        if (!model->HasAdapterKind(AdapterKind::TextLibraryTable))
            m_options.WithMessageLibrary = 0;
        m_partialOffered = model->SupportsPartialSend();
        m_clockOffered = model->CanSetTerminalClock();
        // A model without partial sending can only take the whole project, so the option is forced
        // on.
        if (!m_partialOffered)
            m_options.CompleteProject = 1;
        if (!m_clockOffered)
            m_options.SetClock = 0;
    }
    if (m_main)
        m_main->showIndex = false;

    m_title = LoadResString(m_languageMode ? kIdsLanguageTransfer : kIdsProjectTransfer);
    setWindowTitle(ToQt(m_title));
    m_message = CreateTransferMessage(model);
    if (!m_message) {
        ShowMessage(LoadResString(kIdsFailedToAllocate), LoadResString(kIdsTransfer), MessageIcon::Stop);
        return;
    }
    if (!m_main || !Project())
        return;
    m_message->SetDialog(this);
    DProject::InitTransfer(*m_message);
    const DOstPort& port = m_main->GetTransferPort();
    m_message->SetTimeout(port.m_timeout.GetValue());
    m_message->SetRetries(port.m_retries.GetValue());

    WriteOptionsToControls();
    RefreshStatus();
    // Forced, so that 0% is drawn whatever percentage was last noted.
    ShowProgress(0, true);
    m_linkOpen = false;
    SetTransferRunning(false);
    // Comes after WriteOptionsToControls because it reads the check boxes to decide what is
    // enabled.
    UpdateControls();
    m_ready = true;
}

int CDiaTransfer::exec()
{
    if (!m_ready)
        return Rejected;
    return QDialog::exec();
}

void CDiaTransfer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_timerStarted || !m_ready)
        return;
    m_timerStarted = true;
    // Opening the port waits until the window is up. With this as the context object, the call is
    // dropped if the dialog is destroyed first. m_timerStarted keeps a repeated show from
    // scheduling it again.
    QTimer::singleShot(kOpenDelayMs, this, [this] { OnTimer(); });
}

void CDiaTransfer::OnTimer()
{
    // The message box below runs its own event loop, so the flag keeps a second call from trying
    // the port meanwhile.
    if (m_inTimer || !isVisible())
        return;
    m_inTimer = true;
    if (!m_linkOpen && !OpenLink()) {
        ShowMessage(PortFailureText(m_message.get()), LoadResString(kIdsPortError), MessageIcon::Stop);
        m_inTimer = false;
        // done ends the dialog directly, without passing through reject and its busy test.
        done(Rejected);
        return;
    }
    m_inTimer = false;
}

DProject* CDiaTransfer::Project() const
{
    return m_main ? m_main->GetCurrentProject() : nullptr;
}

// Needs both the TCP/IP protocol in the port settings and a model with a network connection
// object. If either is lacking, the commands take the serial path.
bool CDiaTransfer::UsesTcpIp() const
{
    const Terminal* model = Project() ? Project()->GetTerminal() : nullptr;
    return m_main && m_main->GetTransferPort().GetProtocol() == DOstPort::kProtocolTcpIp && model &&
           model->HasAdapterKind(AdapterKind::SetupNetConnection);
}

// The stored port counts from 1 and the link from 0: value 1 gives index 0. Needs m_main.
int CDiaTransfer::PortIndex() const
{
    return int(m_main->GetTransferPort().m_port.GetValue()) - 1;
}

// The serial opens go through here, so m_linkOpen reflects the latest attempt, failed ones
// included.
bool CDiaTransfer::OpenSerial(std::uint32_t baudRate, int parity, int dataBits, int stopBits)
{
    m_linkOpen = m_message->OpenSerialLink(PortIndex(), baudRate, parity, dataBits, stopBits);
    return m_linkOpen;
}

bool CDiaTransfer::OpenLink()
{
    if (!m_message || !m_main)
        return false;
    // Nothing is connected yet for TCP/IP; OpenTcpLink does that within each command, after the
    // login.
    if (UsesTcpIp())
        return m_linkOpen = true;
    DOstPort& port = m_main->GetTransferPort();
    // This works on the port itself, not a copy, so a replaced rate stays in the settings.
    port.m_baudrate.ChooseAllowedBaudrate();
    // Without a manual speed the line runs with one stop bit and no parity, and these values are
    // written into the port before they are read below.
    if (!IsSpeedSetManually()) {
        port.m_stopBits.SetValue(1);
        port.m_parity.SetValue(kParityNone);
    }
    const std::uint32_t parity = port.m_parity.GetValue();
    const int letter = parity == kParityOdd ? 'O' : parity == kParityEven ? 'E' : 'N';
    return OpenSerial(port.m_baudrate.GetValue(), letter, int(port.m_dataBits.GetValue()),
                      int(port.m_stopBits.GetValue()));
}

// Outside modem transfers the count is 1. A modem at 19200 gives 4, reduced to 2 when the
// terminal's rate is 9600; at 2400 the same reduction would give -1, so the result is held at 1 or
// more. A rate not in the table starts from 1.
int CDiaTransfer::SwitchBreakCount(const DOstPort& port, int terminalBaudrate)
{
    if (port.GetProtocol() != DOstPort::kProtocolModem)
        return 1;
    static constexpr std::pair<std::uint32_t, int> kModemBreaks[] = {{2400, 1},  {4800, 2},  {9600, 3},
                                                                     {19200, 4}, {38400, 5}, {57600, 6}};
    int count = 1;
    for (const auto& [rate, breaks] : kModemBreaks)
        if (rate == port.m_baudrate.GetValue())
            count = breaks;
    if (terminalBaudrate == 9600)
        count -= 2;
    return std::max(count, 1);
}

// The terminal listens at its own rate in run mode (the modem at the port's rate): each switching
// step talks at that rate and leaves the link to be opened again with the transfer settings.
bool CDiaTransfer::RunSwitchStep(const std::function<bool(TransferMessage&, int breakCount)>& step)
{
    const DOstPort& port = m_main->GetTransferPort();
    const Terminal* model = Project()->GetTerminal();
    const bool modem = port.GetProtocol() == DOstPort::kProtocolModem;
    // With the port at 19200 and a terminal default of 9600, a modem step talks at 19200 and a
    // direct one at 9600.
    const std::uint32_t rate = modem ? port.m_baudrate.GetValue() : std::uint32_t(model->GetDefaultBaudrate());
    if (!OpenSerial(rate, 'N', 8, 1))
        return false;
    const bool done = step(*m_message, SwitchBreakCount(port, model->GetDefaultBaudrate()));
    // The line now has the switching settings, so it must not pass for a link ready to transfer.
    // PrepareLink and FinishLink open it again with the port's own.
    m_linkOpen = false;
    return done;
}

// Gets the link ready for one transfer: a login and connection for TCP/IP, otherwise the optional
// switching steps and a reopened serial port. True means the transfer may start, and FinishLink
// must then follow it.
bool CDiaTransfer::PrepareLink(bool speedStep)
{
    if (UsesTcpIp())
        return OpenTcpLink();
    if (m_options.AutoRunSwitch) {
        // The step's result is not used: only an abort ends the command here, and a failed switch
        // still goes on to the transfer.
        RunSwitchStep([](TransferMessage& message, int breaks) { return SwitchToTransferMode(message, breaks); });
        // Stop ends the command with the step it stopped: the next step would start afresh.
        if (m_message->GetAbortFlag())
            return false;
        // The rate is sent to the terminal only when the caller asks for it and the user has not
        // set the speed manually.
        if (speedStep && !IsSpeedSetManually()) {
            const std::uint32_t rate = m_main->GetTransferPort().m_baudrate.GetValue();
            RunSwitchStep(
                [rate](TransferMessage& message, int breaks) { return SetTransferSpeed(message, rate, breaks); });
            if (m_message->GetAbortFlag())
                return false;
        }
    }
    // After a switching step the flag is false and the port is opened with the transfer settings.
    // Without one, the link opened earlier is used as it stands.
    if (!m_linkOpen)
        OpenLink();
    return m_linkOpen;
}

void CDiaTransfer::FinishLink()
{
    // Closing or switching back may change the message's state, so the transfer's own result is
    // saved and put back at the end. EndCommand and OnVerify report from it.
    const std::int32_t state = m_message->GetState();
    if (UsesTcpIp()) {
        m_message->CloseTcpLink();
    } else if (m_options.AutoRunSwitch) {
        RunSwitchStep([](TransferMessage& message, int breaks) { return SwitchToRunMode(message, breaks); });
        // Opens the port again with the transfer settings, so the next command finds it ready.
        OpenLink();
    }
    m_message->SetState(state);
}

// The login dialog stores address, ports and user in the project on OK, which is why they are read
// from there afterwards. The password comes back separately, since the user may choose not to save
// it.
bool CDiaTransfer::OpenTcpLink()
{
    DProject* project = Project();
    std::string password;
    CDiaTCPIPTransfer login(project, LoadResString(kIdsTcpCaption), &password, m_options.AutoRunSwitch != 0, this);
    if (login.exec() != QDialog::Accepted)
        return false;
    m_message->ResetCounters();
    const int error = m_message->OpenTcpLink(
        project->m_tcpipAddress.GetText(), std::uint16_t(project->m_tcpipTransferPort.GetValue()),
        std::uint16_t(project->m_tcpipZavCtrlPort.GetValue()), m_options.AutoRunSwitch != 0,
        project->m_uid.GetText(), password);
    // The password typed for this transfer is not kept.
    password.assign(password.size(), '\0');
    if (error != 0) {
        ShowMessage(m_message->GetLinkErrorText(), LoadResString(kIdsError), MessageIcon::Stop);
        return false;
    }
    return true;
}

void CDiaTransfer::ReadControls()
{
    // Disabled boxes are read as well: what UpdateControls checked or cleared counts just like a
    // user's choice.
    for (const OptionBox& box : kOptionBoxes)
        m_options.*box.option = IsChecked(*this, box.id) ? 1 : 0;
    m_testProject = IsChecked(*this, IDC_TEST_PROJECT) ? 1 : 0;
    // None gives 0, From: gives 2, and All, or no choice at all, gives 1.
    const int blocks = IsChecked(*this, IDC_BLOCKS_NONE) ? 0 : IsChecked(*this, IDC_BLOCKS_FROM) ? 2 : 1;
    m_options.BlockRange = std::uint32_t(blocks);
    m_options.FromBlock = NumberOf(*m_fromEdit);
    m_options.ToBlock = NumberOf(*m_toEdit);
    // Never gives 0, Always gives 1, and Automatic or no choice gives 2.
    m_options.DriverDownload = IsChecked(*this, IDC_DRIVER_NEVER) ? 0 : IsChecked(*this, IDC_DRIVER_ALWAYS) ? 1 : 2;
}

void CDiaTransfer::WriteOptionsToControls()
{
    for (const OptionBox& box : kOptionBoxes)
        SetChecked(*this, box.id, m_options.*box.option != 0);
    SetChecked(*this, IDC_TEST_PROJECT, m_testProject != 0);
    const int blocks[] = {IDC_BLOCKS_NONE, IDC_BLOCKS_ALL, IDC_BLOCKS_FROM};
    // Values above 2 are cut to 2, so the array index stays in range.
    SetChecked(*this, blocks[std::min<std::uint32_t>(m_options.BlockRange, 2)], true);
    const int drivers[] = {IDC_DRIVER_NEVER, IDC_DRIVER_ALWAYS, IDC_DRIVER_AUTO};
    SetChecked(*this, drivers[std::min<std::uint32_t>(m_options.DriverDownload, 2)], true);
    // Block numbers are shown only for a range; for None and All the fields stay blank instead of
    // showing 0.
    const bool range = m_options.BlockRange == 2;
    m_fromEdit->setText(range ? QString::number(m_options.FromBlock) : QString());
    m_toEdit->setText(range ? QString::number(m_options.ToBlock) : QString());
}

// Checking the box empties the block range. Unchecking it clears the partial options and chooses
// no blocks, so the user picks from nothing what to send.
void CDiaTransfer::OnCompleteProject()
{
    UpdateControls();
    if (IsChecked(*this, IDC_COMPLETE_PROJECT)) {
        m_fromEdit->clear();
        m_toEdit->clear();
        return;
    }
    for (const OptionBox& box : kOptionBoxes)
        if (box.partial)
            SetChecked(*this, box.id, false);
    SetChecked(*this, IDC_BLOCKS_NONE, true);
    // A second pass is needed because the block choice has changed since the first one.
    UpdateControls();
}

void CDiaTransfer::OnBlocksMode()
{
    // The radio may be checked yet disabled, as with a complete project; the number fields are
    // then closed too. UpdateControls therefore calls this after it has set the radios.
    const bool range = IsChecked(*this, IDC_BLOCKS_FROM) && FindControl(*this, IDC_BLOCKS_FROM)->isEnabled();
    m_fromEdit->setEnabled(range);
    m_toEdit->setEnabled(range);
}

// Works out the enabled states afresh from m_busy, the mode, the model and the check boxes, so
// callers change the state first and then call it. A null model closes whatever depends on the
// model's abilities.
void CDiaTransfer::UpdateControls()
{
    const Terminal* model = Project() ? Project()->GetTerminal() : nullptr;
    const bool project = !m_languageMode;
    const bool idle = !m_busy;
    // A terminal that cannot send its project back can be neither received from nor verified.
    const bool sendsBack = model && model->CanReceiveProject();
    for (int id : {IDC_SEND, IDC_TEST_PROJECT, IDC_CHECK_VERSION})
        Enable(*this, id, idle && project);
    Enable(*this, IDC_VERIFY, idle && project && sendsBack);
    // Unlike Send and Verify, Receive stays open in language mode, which is what that mode is for.
    Enable(*this, IDC_RECEIVE, idle && sendsBack);
    for (int id : {IDC_SETTINGS, IDC_EXIT})
        Enable(*this, id, idle);
    // The one button that works the other way round: open only while a command runs, and only if
    // the model can be stopped.
    Enable(*this, IDC_STOP, m_busy && model && model->CanStopTransfer());
    Enable(*this, IDC_COMPLETE_PROJECT, idle && project && m_partialOffered);

    const bool complete = IsChecked(*this, IDC_COMPLETE_PROJECT);
    const bool partial = idle && project && !complete && m_partialOffered;
    for (const OptionBox& box : kOptionBoxes)
        if (box.partial) {
            const bool has = model && model->HasAdapterKind(box.kind);
            // A partial option needs both an idle dialog with partial sending chosen and a model
            // that has such objects.
            Enable(*this, box.id, partial && has);
            // While a complete project goes, each box shows whether it goes along.
            if (m_busy && complete)
                SetChecked(*this, box.id, has);
        }
    for (int id : {IDC_BLOCKS_NONE, IDC_BLOCKS_ALL, IDC_BLOCKS_FROM})
        Enable(*this, id, partial);
    if (m_busy && complete)
        SetChecked(*this, IDC_BLOCKS_ALL, true);
    OnBlocksMode();

    const bool extended = model && model->HasExtendedSendOptions();
    // extended is true only with a model, so the test before it guards the pointer.
    Enable(*this, IDC_DELETE_TRENDS, idle && project && extended && model->HasAdapterKind(AdapterKind::GrTrend));
    Enable(*this, IDC_DELETE_RECIPES, idle && project && extended);
    Enable(*this, IDC_SET_CLOCK, idle && project && m_clockOffered);

    // A forced switch checks the box even if the model also says it does not support the choice;
    // that second test is reached only when nothing is forced.
    if (model && model->IsAutoSwitchForced())
        SetChecked(*this, IDC_AUTO_SWITCH, true);
    else if (model && !model->SupportsAutoSwitch())
        SetChecked(*this, IDC_AUTO_SWITCH, false);
    Enable(*this, IDC_AUTO_SWITCH, idle && model && model->SupportsAutoSwitch());

    // Driver loading is chosen only where the model loads drivers; elsewhere it is never done.
    const bool drivers = model && model->SupportsDriverDownload();
    if (!drivers)
        SetChecked(*this, IDC_DRIVER_NEVER, true);
    for (int id : {IDC_DRIVER_NEVER, IDC_DRIVER_ALWAYS, IDC_DRIVER_AUTO})
        Enable(*this, id, idle && project && drivers);
}

QString CDiaTransfer::DocumentTitle() const
{
    const ProjectDocument* document = GetViewDocument(GetActiveView());
    return document ? FilePathToQt(document->GetTitle()) : QString();
}

bool CDiaTransfer::BeginCommand(const std::string& action, const QString& title)
{
    // The busy state is set before UpdateControls runs, so the controls are locked and Stop opens
    // at the outset.
    m_busy = true;
    SetTransferRunning(true);
    m_startMs = Clock::NowMs();
    setWindowTitle(title.isEmpty() ? ToQt(action) : ToQt(action) + QLatin1Char(' ') + title);
    // Forgetting the shown time makes the next refresh write it, even if it reads the same as at
    // the end of the last command.
    m_shownTime.clear();
    UpdateControls();
    return true;
}

// Ends what BeginCommand started and is called on failed and refused paths too, or the dialog
// would stay locked.
void CDiaTransfer::EndCommand()
{
    // Cleared before RefreshStatus, which writes the elapsed time only while busy; the last time
    // shown thus stays on screen.
    m_busy = false;
    SetTransferRunning(false);
    QApplication::beep();
    RefreshStatus();
    // Written directly, past the comparison in RefreshStatus, so the final figures appear in any
    // case.
    SetText(m_kbEdit, KilobytesText(m_message->GetBytesDone()));
    SetText(m_statusEdit, StatusText(*m_message));
    ShowProgress(m_message->GetProgressPercent(), false);
    m_inCommand = false;
    setWindowTitle(ToQt(m_title));
    UpdateControls();
}

void CDiaTransfer::OnSend()
{
    DProject* project = Project();
    const bool tcp = UsesTcpIp();
    // A click that arrives while a command is being handled is dropped.
    if (!project || m_inCommand || m_busy)
        return;
    // Only the serial path asks here; with TCP/IP the login dialog in PrepareLink gives the user
    // the chance to cancel.
    if (!tcp) {
        if (ShowMessage(LoadResString(kIdsSendQuestion), LoadResString(kIdsSend), MessageIcon::Question,
                        MessageButtons::YesNo, MessageResult::Yes) != MessageResult::Yes)
            return;
        if (!m_linkOpen)
            OpenLink();
        if (!m_linkOpen)
            return;
    }
    ReadControls();
    // A range needs both block numbers.
    if (m_options.BlockRange == 2 && (m_fromEdit->text().trimmed().isEmpty() || m_toEdit->text().trimmed().isEmpty()))
        return;
    // Only a send stores the full set of options for the next dialog; Receive and Verify do not.
    RememberedOptions().options = m_options;
    RememberedOptions().testProject = m_testProject;
    BeginCommand(LoadResString(kIdsSending), DocumentTitle());
    if (!m_languageMode) {
        project->UpdateLanguageTexts();
        bool valid = true;
        if (m_testProject) {
            m_message->SetInfoText(LoadResString(kIdsTestingProject));
            RefreshStatus();
            valid = TestProject(*project, false);
        }
        // No is the default answer, so Enter alone does not send a project that failed its test.
        const auto sendAnyway = [] {
            return ShowMessage(LoadResString(kIdsNotValidQuestion), LoadResString(kIdsNotValid), MessageIcon::Question,
                               MessageButtons::YesNo, MessageResult::No) == MessageResult::Yes;
        };
        if (valid || sendAnyway()) {
            const Terminal* model = project->GetTerminal();
            // The rate is sent where the model switches automatically; Receive and Verify go by
            // its manual-speed ability instead.
            const bool speedStep = model && (model->IsAutoSwitchForced() || model->SupportsAutoSwitch());
            if (PrepareLink(speedStep)) {
                m_inCommand = true;
                project->SendToTerminal(*m_message, m_options);
                FinishLink();
            }
        }
    }
    // Reached whether the project was sent, the question was refused or the link failed.
    EndCommand();
}

void CDiaTransfer::OnReceive()
{
    DProject* project = Project();
    const bool tcp = UsesTcpIp();
    if (!project || m_inCommand || m_busy)
        return;
    if (!tcp) {
        // In language mode the question is skipped.
        if (!m_languageMode &&
            ShowMessage(LoadResString(kIdsReceiveQuestion), LoadResString(kIdsReceive), MessageIcon::Question,
                        MessageButtons::YesNo, MessageResult::Yes) != MessageResult::Yes)
            return;
        if (!m_linkOpen)
            OpenLink();
        if (!m_linkOpen)
            return;
    }
    SetChecked(*this, IDC_COMPLETE_PROJECT, true);
    // Setting the box by code does not run its click handler, so it is called here to clear the
    // block fields and refresh the controls before ReadControls.
    OnCompleteProject();
    ReadControls();
    if (m_languageMode)
        BeginCommand(LoadResString(kIdsLanguageTransfer));
    else
        BeginCommand(LoadResString(kIdsReceive), DocumentTitle());
    const Terminal* model = project->GetTerminal();
    bool received = false;
    if (PrepareLink(model && model->SupportsManualSpeed())) {
        m_inCommand = true;
        // The adjustments go into a copy, so m_options keeps what the controls say. All blocks are
        // requested, and in language mode just the text library.
        TransferOptions options = m_options;
        options.BlockRange = 1;
        options.TextLibraryOnly = m_languageMode ? 1 : 0;
        received = project->ReceiveFromTerminal(*m_message, options, false);
        FinishLink();
    }
    EndCommand();
    // The views are refreshed even when the receive failed or was cancelled.
    if (ProjectDocument* document = GetViewDocument(GetActiveView()))
        for (int hint : {kHintModelChanging, kHintProjectChanged, kHintSymbolLibraryChanged})
            document->UpdateAllViews(nullptr, hint);
    // What the terminal sent that the project could not take is named once the upload is over.
    if (received && !m_message->GetUploadNotes().empty()) {
        std::string report = LoadResString(kIdsUploadNotes);
        for (const std::string& note : m_message->GetUploadNotes())
            report += "\n" + note;
        ShowMessage(report, LoadResString(kIdsReceive), MessageIcon::Exclamation);
    }
}

void CDiaTransfer::OnVerify()
{
    DProject* project = Project();
    const bool tcp = UsesTcpIp();
    if (!project || m_inCommand || m_busy)
        return;
    project->UpdateLanguageTexts();
    if (!tcp && !m_linkOpen)
        OpenLink();
    // Read before the box is checked, so the comparison uses the user's own CompleteProject
    // choice. The check mark that follows makes UpdateControls show which objects the model has.
    ReadControls();
    SetChecked(*this, IDC_COMPLETE_PROJECT, true);
    BeginCommand(LoadResString(kIdsVerify), DocumentTitle());
    ShowProgress(0, false);
    const Terminal* model = project->GetTerminal();
    bool compared = false;
    if ((tcp || m_linkOpen) && PrepareLink(model && model->SupportsManualSpeed())) {
        m_inCommand = true;
        // The list exists from before the comparison until the result has been shown, and is
        // deleted at the end of this branch.
        CreateVerifyList();
        bool same = false;
        {
            // Verify mode covers just the comparison: the scope ends before FinishLink talks to
            // the terminal again.
            ScopedVerifyMode verifying(true);
            TransferOptions options = m_options;
            options.BlockRange = 1;
            same = project->CompareWithTerminal(*m_message, options);
        }
        RefreshStatus();
        FinishLink();
        compared = true;
        // Ends the command before the result window opens, so the dialog is no longer busy while
        // the user reads it.
        EndCommand();
        // This is the comparison's own state, which FinishLink put back. Only a finished
        // comparison shows the differences; otherwise the state's text is shown as an error.
        if (m_message->GetState() == kStateReady)
            ShowVerifyErrors(!same);
        else
            ShowMessage(StatusText(*m_message), LoadResString(kIdsVerifyError), MessageIcon::Stop);
        DeleteVerifyList();
    }
    // No link or a cancelled login leads here. EndCommand has not run yet on this path, so it is
    // called now.
    if (!compared) {
        EndCommand();
        ShowMessage(StatusText(*m_message), LoadResString(kIdsVerifyError), MessageIcon::Stop);
    }
}

// Only passes the request on; the running command ends itself. PrepareLink looks at the abort flag
// after each switching step.
void CDiaTransfer::OnStop()
{
    if (m_message)
        DProject::AbortTransfer(*m_message);
}

void CDiaTransfer::OnSettings()
{
    if (!m_main || m_busy)
        return;
    DOstPort& port = m_main->GetTransferPort();
    // A copy of the port from before the settings dialog, so that the link is set up again only
    // when something really changed.
    DOstPort before;
    before.CopyFrom(port);
    const int protocolBefore = port.GetProtocol();
    const bool manualBefore = IsSpeedSetManually();
    RunSetupDialog(SetupDialog::ComParam);
    // The protocol and the manual-speed flag are compared separately, in addition to the port's
    // fields.
    if (!before.IsEquivalent(port) || protocolBefore != port.GetProtocol() || manualBefore != IsSpeedSetManually()) {
        DProject::InitTransfer(*m_message);
        WaitCursor wait;
        m_message->SetTimeout(port.m_timeout.GetValue());
        m_message->SetRetries(port.m_retries.GetValue());
        // TCP/IP has no link to open at this point, as each command makes its own connection.
        if (!UsesTcpIp() && !OpenLink())
            ShowMessage(PortFailureText(m_message.get()), LoadResString(kIdsPortError), MessageIcon::Stop);
    }
    UpdateControls();
}

void CDiaTransfer::SetText(QLineEdit* edit, const std::string& text)
{
    edit->setText(ToQt(text));
}

// An unchanged percentage is skipped unless force is set, which spares redrawing on frequent
// refreshes. Values over 100 are shown as 100.
void CDiaTransfer::ShowProgress(int percent, bool force)
{
    percent = std::min(percent, 100);
    if (percent == m_lastPercent && !force)
        return;
    m_lastPercent = percent;
    m_percentLabel->setText(QString::number(percent) + QLatin1Char('%'));
    m_bar->SetPercent(percent, force);
}

// Cuts the first "J50 " with its blank, four characters: "J50 1.20" becomes "1.20". Other texts
// pass unchanged.
std::string CDiaTransfer::VersionText(std::string version)
{
    const std::size_t at = version.find("J50 ");
    if (at != std::string::npos)
        version.erase(at, 4);
    return version;
}

// Rounds up to whole kilobytes: 0 stays 0, 1 and 1024 give 1, 1025 gives 2. The 64-bit sum keeps a
// count near the 32-bit limit from wrapping.
std::string CDiaTransfer::KilobytesText(std::uint32_t bytesDone)
{
    return std::to_string((std::uint64_t(bytesDone) + 1023) / 1024);
}

// Shows minutes and seconds, with the minutes starting over after an hour: 3725000 ms is 3725 s,
// or 62 min 5 s, shown as "02:05".
std::string CDiaTransfer::ElapsedText(std::uint32_t elapsedMs)
{
    const std::uint32_t seconds = elapsedMs / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", (seconds / 60) % 60, seconds % 60);
    return text;
}

// Appends a detail to the state's text where there is one, such as the block number, the current
// name or "45 %" for a driver load. Other states return their text alone.
std::string CDiaTransfer::StatusText(const TransferMessage& message)
{
    const std::int32_t state = message.GetState();
    std::string text = GetTransferStateText(std::uint32_t(state));
    std::string detail;
    switch (state) {
    case kStateBlock:
    case kStateSortingBlock: detail = std::to_string(message.GetBlockNumber()); break;
    case kStateSymbols: detail = message.GetCurrentName(); break;
    case kStateDriverLoad: detail = std::to_string(message.GetDetailCount()).append(" %"); break;
    case kStateUnicodeCharacters: detail = std::to_string(message.GetDetailCount()); break;
    default: return text;
    }
    text.push_back(' ');
    text.append(detail);
    return text;
}

// Compares each text with the one last shown and writes only changes, so frequent calls do not
// keep rewriting the fields.
void CDiaTransfer::RefreshStatus()
{
    if (!m_message)
        return;
    const auto show = [this](QLineEdit* edit, std::string& shown, std::string text) {
        if (text == shown)
            return false;
        shown = std::move(text);
        SetText(edit, shown);
        return true;
    };
    show(m_versionEdit, m_shownVersion, VersionText(m_message->GetTerminalVersionText()));
    show(m_kbEdit, m_shownKb, KilobytesText(m_message->GetBytesDone()));
    // The right side is reached only if the status text has just changed, so staying in the setup
    // state does not update the controls on each refresh.
    if (show(m_statusEdit, m_shownStatus, StatusText(*m_message)) && m_message->GetState() == kStateSetup)
        UpdateControls();
    show(m_retriesEdit, m_shownRetries, std::to_string(m_message->GetRepeatCount()));
    ShowProgress(m_message->GetProgressPercent(), false);
    if (m_busy)
        show(m_timeEdit, m_shownTime, ElapsedText(Clock::NowMs() - m_startMs));
    if (show(m_infoEdit, m_shownInfo, m_message->GetInfoText()))
        UpdateControls();
}

void CDiaTransfer::reject()
{
    // Esc does nothing while a command runs.
    if (m_busy)
        return;
    QDialog::reject();
}

// The Exit button leads here. Of the controls read, only the test choice is remembered; the other
// options wait for a send.
void CDiaTransfer::accept()
{
    if (m_busy)
        return;
    ReadControls();
    RememberedOptions().testProject = m_testProject;
    QDialog::accept();
}

void CDiaTransfer::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while a command still uses the dialog and its link.
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Swaps a three-letter extension for .dat: "line.abc" becomes "line.dat". A path whose fourth
// character from the end is not a dot, such as "line.project", is proposed unchanged.
std::string CDiaTransfer::ProposedTransferFileName(std::string projectPath)
{
    if (projectPath.size() >= 4 && projectPath[projectPath.size() - 4] == '.')
        projectPath.replace(projectPath.size() - 4, 4, ".dat");
    return projectPath;
}

bool CDiaTransfer::ExportTransferData(const std::string& projectPath)
{
    COstFileDialog dialog(false, QStringLiteral("dat"), FilePathToQt(ProposedTransferFileName(projectPath)), this);
    dialog.SetTitle(ToQt(LoadResString(kIdsExportTitle)));
    // "Transfer files (*.dat)|*.dat|": the description and its pattern.
    const QStringList filter = ToQt(LoadResString(kIdsExportFilter)).split(QLatin1Char('|'));
    // value() gives an empty string for a part that is not there, so a short filter text does not
    // index past the list.
    dialog.AddFilter(filter.value(0), filter.value(1), true);
    // Allows a name that does not exist yet, as is usual for an export.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ExportTransferFile(FilePathFromQt(dialog.GetFileName()));
}

bool CDiaTransfer::ExportTransferFile(const std::string& path)
{
    DProject* project = Project();
    if (!project || !m_main)
        return false;
    std::unique_ptr<Progress> progress = User().OpenProgress(LoadResString(kIdsExporting));
    // Declared after the progress object and so destroyed before it: the previous progress is
    // current again before this one goes away.
    ScopedProgress current(progress.get());
    // An empty project would give the range 0 to 0; the lower limit of 1 avoids that.
    if (progress)
        progress->SetRange(0, int(std::max<std::uint32_t>(project->GetSize(), 1)));
    try {
        int state = kStateIdle;
        // state is filled by the call and matters only for TransferFailed, where its text tells
        // the user why.
        switch (WriteTransferFile(*project, m_main->GetTransferPort(), path, &state)) {
        case TransferFileResult::Written: return true;
        case TransferFileResult::NoMessage:
            ShowMessage(LoadResString(kIdsFailedToAllocate), LoadResString(kIdsTransfer), MessageIcon::Stop);
            return false;
        case TransferFileResult::TransferFailed:
            ShowMessage(GetTransferStateText(std::uint32_t(state)), LoadResString(kIdsTransfer), MessageIcon::Stop);
            return false;
        }
    } catch (const FileError& error) {
        // An open document reports the file error with the path; without one, a plain error box
        // shows the text.
        if (ProjectDocument* document = GetViewDocument(GetActiveView()))
            document->ReportSaveLoadException(path, error, true);
        else
            ShowErrorBox(error.what(), LoadResString(kIdsTransfer));
    } catch (const UserCancel&) {
    }
    return false;
}
