#pragma once

#include "model/DTimeChannel.h"
#include "uikit/CFormViewGeneral.h"

#include <array>
#include <memory>
#include <string>

class CIOButton;
class CIOEdit;
class CQMListCtrlUni;
class CUniCodeEdit;
class IOFieldBinder;
class QComboBox;
class QLineEdit;
class QPushButton;

// The project's time channels: the upper half edits one channel (text, signal and four day/time
// intervals) in a working copy, the lower half lists every channel in the project's order. A
// channel is addressed by its position. Update, Append, Insert and Delete store the working copy;
// Cut, Copy and Paste move channels through the project clipboard while the list has the focus.
class CViewTimeCh final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_TEXT = 160,
        IDC_INSERT = 220,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_INTERVAL_GROUP = 287,
        IDC_ADDRESS = 297,
        IDC_NAME = 298,
        IDC_BROWSE = 301,
        IDC_APPEND = 303,
        IDC_LIST = 984,
    };
    // Per interval row: From Day, To Day, From Time, To Time.
    static constexpr std::array<std::array<int, 4>, DTimeChannel::kIntervalCount> kIntervalIds{
        {{345, 225, 275, 279}, {222, 226, 276, 280}, {344, 227, 277, 281}, {229, 230, 278, 282}}};

    explicit CViewTimeCh(QWidget* parent = nullptr);
    ~CViewTimeCh() override;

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

    void OnAppend();
    void OnInsert();
    void OnUpdateChannel();
    void OnDelete();

    void FillRows();
    void DeleteSelected(bool ask);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void FillList() override;
    void SetupResizeControls() override;
    bool Validate() override;
    void StoreData() override;

private:
    void WriteRow(int row, DTimeChannel& channel);
    void LoadEditArea();
    void EnableEditArea(bool enable);
    void SetButtons(bool insert, bool update, bool append, bool remove);
    void FocusText();
    void GoTo(DBase* object);
    bool ListHasFocus() const;
    bool CopySelection();
    std::vector<int> SelectedRows() const;

    CQMListCtrlUni* m_list;
    CUniCodeEdit* m_text;
    CIOEdit* m_address;
    CIOButton* m_browse;
    QLineEdit* m_name;
    std::array<std::array<QWidget*, 4>, DTimeChannel::kIntervalCount> m_interval{};
    QPushButton* m_update;
    QPushButton* m_append;
    QPushButton* m_insert;
    QPushButton* m_delete;

    DTimeChannel m_working;
    std::string m_textAnsi;
    std::u16string m_textWide;
    // Per interval row, as the controls: From Day, To Day, From Time, To Time.
    std::array<std::array<std::string, 4>, DTimeChannel::kIntervalCount> m_intervalTexts;
    std::unique_ptr<IOFieldBinder> m_binder;
    bool m_multiLanguage = false;
    bool m_ioEditEnabled = true;
    int m_lastSelection = -1;
    int m_lastCount = 0;
};

void RegisterTimeChannelView();
