#pragma once

#include "model/DKey.h"
#include "uikit/CFormViewGeneral.h"

#include <array>
#include <memory>

class CIOButton;
class CIOEdit;
class CZAVComboBox;
class IOFieldBinder;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The project's function keys: one row per key number of the current model (its function key
// range, then its extended keys), and above the list what the selected key does when pressed on
// the terminal. "&Update" stores the key (a blank one removes its definition), "&Clear" removes it.
class CViewFKey final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_UPDATE = 221,
        IDC_EDIT_MACROS = 222,
        IDC_CLEAR = 264,
        IDC_TEXT_STRIP = 266,
        IDC_KEY_FIELD = 267,
        IDC_ADDRESS = 338,
        IDC_BROWSE = 339,
        IDC_INDEX = 334,
        IDC_IO_NAME = 335,
        IDC_COMMENT = 1034,
        IDC_EVENT_LABEL = 551,
        IDC_EVENT = 565,
        IDC_EVENT_VALUE_LABEL = 336,
        IDC_EVENT_VALUE = 531,
        IDC_INCREMENT_VALUE = 529,
        IDC_DECREMENT_VALUE = 530,
        IDC_SET_VALUE = 1055,
        IDC_INCREMENT_DIGITAL = 1056,
        IDC_DECREMENT_DIGITAL = 1057,
        IDC_BLOCK_NUMBER = 564,
        IDC_BLOCK_NAME = 1005,
        IDC_MACRO = 701,
        IDC_OTHER = 700,
        IDC_LEVEL_LABEL = 573,
        IDC_LEVEL = 1032,
        IDC_LEVEL_NAME = 1033,
        IDC_LIST = 712,
    };
    // The function radios.
    enum Radio : int { kRadioIO, kRadioIncrement, kRadioDecrement, kRadioSet, kRadioMomentary, kRadioJump, kRadioMacro, kRadioOther, kRadioCount };
    static constexpr std::array<int, kRadioCount> kRadioIds{1026, 1029, 1030, 1028, 1040, 1027, 1043, 1031};
    static constexpr int kSpinMaximum = 32767;

    explicit CViewFKey(QWidget* parent = nullptr);
    ~CViewFKey() override;

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    int ApplyToSelection(SelectionRequest& request) override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;

    void OnUpdateKey();
    void OnClear();
    void OnTextStrip();
    void OnEditMacros();
    // Selects the row of the key (suppressing the view's own selection handling) and loads it.
    void GoToKeyRow(int row);

protected:
    void FillList() override;
    void SetupResizeControls() override;
    bool Validate() override;
    void StoreData() override;

private:
    void FillKeyList();
    void FillRow(int row, DKey& key);
    void FillOtherFunctionCombo();
    void FillBlockCombos();
    void FillMacroCombo();
    void OnSelectionChanged();
    void OnRadio(Radio radio);
    void ShowKey();
    void ControlsToKey(DKey& key);
    void UpdateControls();
    void UpdateEventCaption();
    void SelectRow(int row);
    void CheckRadio(int radio);
    int CheckedRadio() const;
    bool IsTypeAvailable(std::uint32_t type) const;
    std::uint32_t SelectedEvent() const;
    int SelectedRowCount() const;
    std::uint32_t SelectedKeyNumber() const;
    void SelectBlockNameOfNumber();

    CQMListCtrl* m_list;
    std::array<QRadioButton*, kRadioCount> m_radios{};
    QButtonGroup* m_radioGroup;
    CIOEdit* m_address;
    CIOButton* m_browse;
    QComboBox* m_index;
    QComboBox* m_ioName;
    QLineEdit* m_comment;
    QLabel* m_eventLabel;
    QComboBox* m_event;
    QLabel* m_eventValueLabel;
    QLineEdit* m_eventValue;
    // Increment, decrement and set values, each an edit with its spin.
    std::array<QSpinBox*, 3> m_values{};
    std::array<QLabel*, 2> m_digitalLabels{};
    QComboBox* m_blockNumber;
    CZAVComboBox* m_blockName;
    QComboBox* m_macro;
    QPushButton* m_editMacros;
    QComboBox* m_other;
    QLabel* m_levelLabel;
    QComboBox* m_level;
    CZAVComboBox* m_levelName;
    QPushButton* m_update;
    QPushButton* m_clear;
    QPushButton* m_textStrip;

    DKey m_working;
    std::unique_ptr<IOFieldBinder> m_binder;
    // Which radios the model's "Type" choices allow, worked out once.
    std::array<bool, kRadioCount> m_radioAvailable{};
    int m_lastRow = -1;
    bool m_selecting = false;
};

void RegisterFunctionKeyView();
