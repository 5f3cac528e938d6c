#pragma once

#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DMain;
class DOstPort;
class DProject;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TransferProgressBar;

// "Project Transfer": sends the current project to the terminal, receives it back or verifies the
// terminal's copy, over the serial link (opened 150 ms after the dialog shows) or TCP/IP (opened
// for each command), and shows the progress while a command runs. A command runs inside its
// handler with the transfer pumping the window, so only Stop acts meanwhile and Esc is ignored.
// The options are remembered for the life of the program. In language mode only the message
// library is received.
class CDiaTransfer final : public QDialog, public TransferStatusView
{
public:
    enum : int {
        IDC_EXIT = 1, IDC_RECEIVE = 4, IDC_VERIFY = 26, IDC_PROGRESS = 442, IDC_SEND = 446, IDC_VERSION = 451,
        IDC_STATUS = 452, IDC_RETRIES = 453, IDC_KBYTES = 454, IDC_TIME = 455, IDC_INFO = 456, IDC_STOP = 462,
        IDC_SETTINGS = 463, IDC_PERCENT = 465, IDC_TEST_PROJECT = 505, IDC_AUTO_SWITCH = 506,
        IDC_CHECK_VERSION = 507, IDC_SET_CLOCK = 509, IDC_DELETE_TRENDS = 619, IDC_DELETE_RECIPES = 620,
        IDC_ALARMS = 622, IDC_SYMBOLS = 623, IDC_MESSAGE_LIBRARY = 625, IDC_SETUP = 626, IDC_TIME_CHANNELS = 627,
        IDC_FUNCTION_KEYS = 628, IDC_LEDS = 629, IDC_PASSWORDS = 630, IDC_MACROS = 631, IDC_DATA_EXCHANGE = 632,
        IDC_BLOCKS_NONE = 687, IDC_COMPLETE_PROJECT = 698, IDC_BLOCKS_ALL = 1004, IDC_BLOCKS_FROM = 1005,
        IDC_FROM_BLOCK = 1006, IDC_TO_BLOCK = 1007, IDC_DRIVER_NEVER = 1003, IDC_DRIVER_ALWAYS = 1008,
        IDC_DRIVER_AUTO = 1009, IDC_DATA_LOGGERS = 1558,
    };
    enum Kind : int { kLanguageTransfer = 0, kProjectTransfer = 1 };
    static constexpr int kOpenDelayMs = 150;

    CDiaTransfer(int kind, DMain* main, QWidget* parent = nullptr);
    ~CDiaTransfer() override;

    // False when the dialog could not start (no message for the model, no current project); run,
    // it then ends at once.
    bool IsReady() const { return m_ready; }
    int exec() override;

    // The commands.
    void OnSend();
    void OnReceive();
    void OnVerify();
    void OnStop();
    void OnSettings();
    // Called by the transfer's pump: the texts and the bar follow the message.
    void RefreshStatus() override;

    // The transfer file of the current project: asks for the name (proposed from projectPath) and
    // writes it. ExportTransferFile writes it to path under a progress window; both report their
    // failures and answer whether the file was written.
    bool ExportTransferData(const std::string& projectPath);
    bool ExportTransferFile(const std::string& path);
    // The project path with ".dat" for a three-letter extension; other paths unchanged.
    static std::string ProposedTransferFileName(std::string projectPath);

    bool IsBusy() const { return m_busy; }
    // Whether a transfer command runs now in any dialog; the program's idle processing then does nothing.
    static bool IsTransferRunning();
    TransferMessage* GetMessage() const { return m_message.get(); }
    bool IsLinkOpen() const { return m_linkOpen; }

    // What the status boxes show of a message.
    static std::string StatusText(const TransferMessage& message);
    static std::string KilobytesText(std::uint32_t bytesDone);
    static std::string VersionText(std::string version);
    static std::string ElapsedText(std::uint32_t elapsedMs);
    // The line breaks before a run/transfer switching record: one on a serial line; through a modem
    // more the faster the port runs (two fewer when the terminal listens at 9600), at least one.
    static int SwitchBreakCount(const DOstPort& port, int terminalBaudrate);

    // The options as the program remembers them between transfers.
    struct Remembered
    {
        TransferOptions options;
        int testProject = 1;
    };
    static Remembered& RememberedOptions();

    void reject() override;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OptionBox;
    static const OptionBox kOptionBoxes[];

    void BuildControls();
    void InitDialog();
    void OnTimer();
    void OnCompleteProject();
    void OnBlocksMode();
    void UpdateControls();

    DProject* Project() const;
    bool UsesTcpIp() const;
    int PortIndex() const;
    // Opens the serial link with the transfer settings; false with "Failed to open port" left to
    // the caller. TCP/IP only marks the link open.
    bool OpenLink();
    bool OpenSerial(std::uint32_t baudRate, int parity, int dataBits, int stopBits);
    // Switches the terminal (serial) or logs in (TCP/IP) before a command; false ends the command.
    bool PrepareLink(bool speedStep);
    bool RunSwitchStep(const std::function<bool(TransferMessage&, int breakCount)>& step);
    // After a command: back to run mode (serial) or the TCP/IP link closed; the end state is kept.
    void FinishLink();
    bool OpenTcpLink();

    void ReadControls();
    void WriteOptionsToControls();
    static void SetTransferRunning(bool running);
    // The window title names the action and, when given, the project file in its own letters.
    bool BeginCommand(const std::string& action, const QString& title = {});
    void EndCommand();
    QString DocumentTitle() const;
    void ShowProgress(int percent, bool force);
    void SetText(QLineEdit* edit, const std::string& text);

    DMain* m_main;
    bool m_languageMode;
    bool m_ready = false;
    bool m_linkOpen = false;
    bool m_busy = false;
    bool m_inCommand = false;
    bool m_inTimer = false;
    bool m_timerStarted = false;
    bool m_partialOffered = false;
    bool m_clockOffered = false;
    std::uint32_t m_startMs = 0;
    int m_lastPercent = -1;
    std::string m_title;
    std::unique_ptr<TransferMessage> m_message;

    TransferOptions m_options;
    int m_testProject = 1;

    // What the boxes show, so a refresh writes only what changed.
    std::string m_shownVersion, m_shownKb, m_shownStatus, m_shownRetries, m_shownTime, m_shownInfo;

    QLabel* m_percentLabel = nullptr;
    TransferProgressBar* m_bar = nullptr;
    QLineEdit* m_kbEdit = nullptr;
    QLineEdit* m_timeEdit = nullptr;
    QLineEdit* m_statusEdit = nullptr;
    QLineEdit* m_infoEdit = nullptr;
    QLineEdit* m_retriesEdit = nullptr;
    QLineEdit* m_versionEdit = nullptr;
    QLineEdit* m_fromEdit = nullptr;
    QLineEdit* m_toEdit = nullptr;
};
