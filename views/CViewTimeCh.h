#pragma once

#include "model/DTimeChannel.h"
#include "views/CItemListForm.h"

#include <array>
#include <memory>
#include <string>

class CIOButton;
class CIOEdit;
class CUniCodeEdit;
class IOFieldBinder;
class QComboBox;
class QLineEdit;

// The project's time channels: the upper half edits one channel (text, signal and four day/time
// intervals) in a working copy, the lower half lists every channel in the project's order. A
// channel is addressed by its position. Update, Append, Insert and Delete store the working copy;
// Cut, Copy and Paste move channels through the project clipboard while the list has the focus.
class CViewTimeCh final : public CItemListForm
{
    Q_OBJECT
public:
    enum : int {
        IDC_TEXT = 160,
        IDC_INTERVAL_GROUP = 287,
        IDC_ADDRESS = 297,
        IDC_NAME = 298,
        IDC_BROWSE = 301,
        IDC_LIST = 984,
    };
    // Per interval row: From Day, To Day, From Time, To Time.
    static constexpr std::array<std::array<int, 4>, DTimeChannel::kIntervalCount> kIntervalIds{
        {{345, 225, 275, 279}, {222, 226, 276, 280}, {344, 227, 277, 281}, {229, 230, 278, 282}}};

    explicit CViewTimeCh(QWidget* parent = nullptr);
    ~CViewTimeCh() override;

    std::string GetTitleText() const override;
    int ApplyToSelection(SelectionRequest& request) override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;
    bool GetBinding(int index, ControlBinding& binding) override;

    void OnAppend() override;
    void OnInsert() override;
    void OnUpdateItem() override;
    void OnDelete() override;

    void FillRows();
    void DeleteSelected(bool ask);

protected:
    void DoDataExchange(DataExchange& dx) override;
    void FillList() override;
    void SetupResizeControls() override;
    bool Validate() override;
    void StoreData() override;
    std::uint32_t ClipboardType() const override;
    bool CopySelection() override;
    void RemoveCutSelection() override;
    void PasteItems() override;

private:
    void WriteRow(int row, DTimeChannel& channel);
    void LoadEditArea();
    void EnableEditArea(bool enable);
    void SetButtons(bool insert, bool update, bool append, bool remove);
    void FocusText();
    void GoTo(DBase* object);

    CUniCodeEdit* m_text;
    CIOEdit* m_address;
    CIOButton* m_browse;
    QLineEdit* m_name;
    std::array<std::array<QWidget*, 4>, DTimeChannel::kIntervalCount> m_interval{};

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
