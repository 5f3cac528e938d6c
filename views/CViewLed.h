#pragma once

#include "model/DLED.h"
#include "uikit/CFormViewGeneral.h"

#include <memory>

class CIOButton;
class CIOEdit;
class IOFieldBinder;
class QLabel;
class QLineEdit;
class QPushButton;

// Every LED of the current model, L1 to the model's count, with the signal it shows; the LED of
// the selected row is edited above the list and stored with "&Update". A row exists for every LED,
// defined or not.
class CViewLed final : public CFormViewGeneral
{
    Q_OBJECT
public:
    enum : int {
        IDC_EXIT = 2,
        IDC_UPDATE = 221,
        IDC_ADDRESS = 253,
        IDC_NAME = 254,
        IDC_BROWSE = 256,
        IDC_LABEL = 257,
        IDC_CLEAR = 264,
        IDC_TEXT_STRIP = 265,
        IDC_LIST = 984,
    };

    explicit CViewLed(QWidget* parent = nullptr);
    ~CViewLed() override;

    std::string GetTitleText() const override;
    CQMListCtrl* GetListCtrl() const override { return m_list; }
    int ApplyToSelection(SelectionRequest& request) override;
    void OnUpdate(CView* sender, int hint, DBase* object) override;

    void OnUpdateLed();
    void OnClear();
    void OnTextStrip();

protected:
    void FillList() override;
    void SetupResizeControls() override;
    bool Validate() override;
    void StoreData() override;

private:
    void FillRows(int first, int last);
    void WriteRow(int row, DLED& led);
    void LoadEditArea();
    // The next row, row 0 after the last, selected and scrolled into view.
    void SelectNextRow(int row);
    void FocusAddress();
    int SelectedLed() const;

    CQMListCtrl* m_list;
    QLabel* m_label;
    CIOEdit* m_address;
    CIOButton* m_browse;
    QLineEdit* m_name;
    QPushButton* m_update;
    QPushButton* m_clear;
    QPushButton* m_textStrip;
    DLED m_working;
    std::unique_ptr<IOFieldBinder> m_binder;
};

void RegisterLedView();
