#pragma once

#include "model/DLED.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

class CQMListCtrl;
class DJkey;
class DLEDContainer;
class QLabel;
class QLineEdit;
class QPushButton;

// The LEDs of the terminal (or of an expansion keyboard) in a list, the selected one's controller
// address in the edits. Update stores the address at once (an empty one removes the LED), Clear
// removes the LED after asking.
class CDiaLed final : public CDiaGeneral
{
public:
    enum : int {
        kIdList = 984,
        kIdLabel = 257,
        kIdAddress = 253,
        kIdBrowse = 256,
        kIdName = 254,
        kIdUpdate = 221,
        kIdClear = 264,
        kIdTextStrip = 265,
        kIdExit = 2,
    };

    // keyboard: null for the project's LEDs. initialRow: the row to select (LED number - 1).
    CDiaLed(DJkey* keyboard, int initialRow, QWidget* parent = nullptr);
    ~CDiaLed() override;

    CQMListCtrl& List() const { return *m_list; }
    void Update();
    void Clear();
    void EditTextStrip();

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    void BuildControls();
    void FillRow(int row, std::uint32_t number);
    // Loads the selected LED into the edits.
    void ProcessSelection();
    void SelectRow(int row);
    void FocusAddress();
    std::uint32_t SelectedNumber() const;

    DJkey* m_keyboard;
    DLEDContainer* m_leds;
    int m_count = 0;
    int m_initialRow;
    DLED m_led;
    IOFieldBinder m_binder;
    CQMListCtrl* m_list = nullptr;
    QLabel* m_label = nullptr;
    CIOEdit* m_address = nullptr;
    CIOButton* m_browse = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_textStrip = nullptr;
};

// Runs the LED dialog of the project (keyboard null) or of a keyboard.
void RunLedDialog(DJkey* keyboard, int initialRow, QWidget* parent = nullptr);
