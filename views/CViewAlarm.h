#pragma once

#include "core/DIOValue.h"
#include "uikit/CFormViewGeneral.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CAlarmEdit;
class CEmailListBox;
class CIOButton;
class CIOEdit;
class CQMListCtrlUni;
class CZAVComboBox;
class DAlarm;
class IOFieldBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The project's alarms: the list of every alarm, which may be sorted by a column, and beside it the
// detail area that edits a working alarm held by the alarm text editor. "&Add" appends the working
// alarm and proposes the next signal, "&Update" copies it over the selected alarm. The edit
// commands act on the alarm text while the editor has the focus and on whole alarms, with their
// alarm groups, while the list has it. Rows find their alarm by their item data (the alarm's
// position), never by their own position.
class CViewAlarm final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_REPEAT = 113,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_IMPORT = 224,
        IDC_ACKNOWLEDGE = 268,
        IDC_RESET = 269,
        IDC_PRINTER = 271,
        IDC_HISTORY = 272,
        IDC_TEXT = 296,
        IDC_SIGNAL = 297,
        IDC_SIGNAL_NAME = 298,
        IDC_ACK_SIGNAL = 299,
        IDC_VALUE = 300,
        IDC_SIGNAL_BROWSE = 301,
        IDC_ACK_BROWSE = 302,
        IDC_ADD = 303,
        IDC_ACK_NAME = 327,
        IDC_BLOCK_NUMBER = 342,
        IDC_GROUP = 609,
        IDC_MAIL = 984,
        IDC_MAIL_LABEL = 318,
        IDC_CHOOSE_MAIL = 890,
        IDC_REMOTE_SIGNAL = 995,
        IDC_REMOTE_BROWSE = 996,
        IDC_REMOTE_NAME = 997,
        IDC_BLOCK_NAME = 1005,
        IDC_LIST = 1028,
        IDC_OFF = 1082,
        IDC_ON = 1083,
        IDC_DIGITAL = 1084,
        IDC_ANALOG = 1085,
        IDC_CONDITION = 1434,
        IDC_CONDITION_GROUP = 1487,
        IDC_SYNC_GROUP = 1501,
        IDC_SYNC_IMPORT = 468,
        IDC_SYNCHRONISE = 469,
    };

    explicit CViewAlarm(QWidget* parent = nullptr);
    ~CViewAlarm() override;

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override;
    int ApplyToSelection(SelectionRequest& request) override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    bool GetBinding(int index, ControlBinding& binding) override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    bool IsEditCutEnabled() const override;
    bool IsEditCopyEnabled() const override;
    bool IsEditPasteEnabled() const override;

    void OnAdd();
    void OnUpdateAlarm();
    void OnDelete();
    void RefillList();
    void DeleteSelected(bool ask);
    void SelectAlarm(DBase* alarm);
    void SortByColumn(int column);
    CAlarmEdit& Editor() const { return *m_editor; }

    // The sort column and direction shared by every alarm view while the program runs; the
    // direction 0 leaves the container's order.
    static void ResetSorting();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void FillList() override;
    void SetupResizeControls() override;
    bool Validate() override;
    void StoreData() override;
    // Enter that no control took presses the default button, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowSelection();
    // "...": the recipients chooser edits the working alarm's recipients; a change marks the form.
    void ChooseRecipients();
    class Rows;
    // The row shows the alarm at index again, its signal in the short form or the long one.
    void WriteRow(int row, std::size_t index, const DAlarm& alarm, bool shortAddress);
    // Rebuilds the rows; answers the alarms' positions in row order.
    std::vector<std::uint32_t> Refill();
    // The rows in the order of the sort column and direction; answers the alarms' positions in
    // row order.
    std::vector<std::uint32_t> SortRows();
    // Selects the rows of the alarms at keys, where shown holds the alarms' positions in row order.
    void SelectRowsOf(const std::vector<std::size_t>& keys, std::span<const std::uint32_t> shown);
    int RowOfAlarm(std::size_t index) const;
    std::vector<int> SelectedRows() const;
    std::vector<std::size_t> SelectedKeys() const;
    void FillAlarmGroupCombo();
    void ShowAlarmGroup();
    void StoreAlarmGroup();
    void FillBlockCombos();
    void BlockNameFollowsNumber();
    void OnSignalKind();
    void AcknowledgeRule();
    void UpdateRepeatCount();
    void ResetRule();
    void EnableUpdate();
    void LoadControls();
    void ControlsToAlarm();
    bool SignalKindChecks(bool adding);
    void StepSignal();
    bool ListHasFocus() const;
    bool EditorHasFocus() const;
    bool CopyAlarms();
    void PasteAlarms();
    void NotifyAlarmChange(DAlarm& alarm, int hint);
    void FocusEditor();
    // The tag server group is shown only where a synchronisation can run.
    void ShowSyncControls();
    void Synchronise(bool force);

    std::unique_ptr<Rows> m_rows;  // the rows' texts, made when they are shown
    CQMListCtrlUni* m_list;
    CAlarmEdit* m_editor;
    CIOEdit* m_signal;
    CIOEdit* m_ackSignal;
    CIOEdit* m_remoteSignal;
    // Each signal's "I/O" button and name edit.
    QPushButton* m_signalBrowse;
    QPushButton* m_ackBrowse;
    QPushButton* m_remoteBrowse;
    QLineEdit* m_signalName;
    QLineEdit* m_ackName;
    QLineEdit* m_remoteName;
    QRadioButton* m_digital;
    QRadioButton* m_analog;
    QRadioButton* m_on;
    QRadioButton* m_off;
    QComboBox* m_condition;
    QLineEdit* m_value;
    QCheckBox* m_acknowledge;
    QCheckBox* m_reset;
    QCheckBox* m_history;
    QCheckBox* m_printer;
    QCheckBox* m_repeat;
    QComboBox* m_group;
    QComboBox* m_blockNumber;
    CZAVComboBox* m_blockName;
    CEmailListBox* m_mail;
    QLabel* m_mailLabel;
    QPushButton* m_chooseMail;
    // The working alarm's "MailTo" while it is edited: the chooser changes it, the list shows it.
    std::string m_recipients;
    QPushButton* m_update;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_import;
    QGroupBox* m_syncGroup;

    std::unique_ptr<IOFieldBinder> m_signalBinder;
    std::unique_ptr<IOFieldBinder> m_ackBinder;
    std::unique_ptr<IOFieldBinder> m_remoteBinder;
    std::string m_textAnsi;
    int m_toPrinter = 0;
    int m_historyValue = 0;
    int m_ackReset = 0;
    int m_acknowledgeValue = 0;
    int m_repeatValue = 0;
    DIOValue m_lastAdded{"IOActive"};
    bool m_multiLanguage = false;
    bool m_browseEnabled = true;
    int m_lastShownKey = -1;
};

void RegisterAlarmView();
