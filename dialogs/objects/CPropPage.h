#pragma once

#include "uikit/SignalControls.h"
#include "model/DFunc.h"
#include "uikit/CQMListBox.h"
#include "uikit/CTabCtrlDialogGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <cstdint>
#include <string>

class DFuncContainer;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPlainTextEdit;
class QRadioButton;
struct PageValidationResult;

// The "Property" tab of the Dynamics page: the dynamic properties the object's kind offers, each
// made to follow a signal digitally (an OFF and an ON value) or analogly (the signal's value).
// A defined property is one digital or analog property function in the object's container; the
// list marks the defined ones. An entry is stored when it is left, on Update and when the page
// validates or applies.
class CPropPage : public CTabCtrlDialogGeneral
{
    Q_OBJECT
public:
    enum Mode { kDigital = 0, kAnalog = 1 };

    CPropPage(DBase& object, QWidget* parent = nullptr);
    ~CPropPage() override;

    void OnInitDialog();
    // (Re)builds the list from the property table and the container.
    void Fill();
    void UpdateControls();
    // Stores the entry being left and loads the selected one; false when the one left fails its check
    // (with a result the failing control is recorded there and the message left pending).
    bool SelectEntry(PageValidationResult* result);
    bool StoreEntry(PageValidationResult* result);
    bool CheckCurrent(PageValidationResult* result);
    // After an Apply: the list and the entry being edited again from the object's new container.
    void Reload();
    void Detach();

    void OnUpdate();
    void OnClear();
    void OnAdd();

    CQMListBox* GetList() const { return m_list; }
    DProp* GetEntryObject(int row) const;
    bool IsMarked(int row) const;
    int GetMode() const { return m_mode; }
    int GetEditedRow() const { return m_editing; }
    std::string GetDescription() const;

protected:
    void DoDataExchange(DataExchange& dx) override;

private:
    void Build();
    void AttachBinder();
    void SwitchMode();
    void LoadSelected();
    bool StoreInto(int row, PageValidationResult* result);
    void Unattach(int row);
    void ClearWorking();
    int FindRow(const QString& text) const;
    void AppendItem(const QString& text, std::uint32_t stringId);
    void SetItemObject(int row, DProp* object);
    DFuncContainer& Container();
    QWidget* ControlOfField(const DDataField* field) const;
    void ModeClicked();

    DBase* m_object;
    DFuncContainer* m_container = nullptr;
    DDigProp m_digital;
    DAnaProp m_analog;
    DProp* m_current = &m_digital;
    int m_mode = kDigital;
    int m_editing = -1;
    std::string m_off;
    std::string m_on;
    std::string m_special;
    std::uint32_t m_length = 0;
    bool m_specialMode;
    IOFieldBinder m_binder;

    CQMListBox* m_list = nullptr;
    QRadioButton* m_digitalButton = nullptr;
    QRadioButton* m_analogButton = nullptr;
    QGroupBox* m_specialGroup = nullptr;
    QLineEdit* m_specialEdit = nullptr;
    QPushButton* m_addButton = nullptr;
    SignalControls m_signalControls;  // label, address, browse, data type and name of the signal
    QLabel* m_offLabel = nullptr;
    QLineEdit* m_offEdit = nullptr;
    QLabel* m_onLabel = nullptr;
    QLineEdit* m_onEdit = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_lengthEdit = nullptr;
    QPlainTextEdit* m_description = nullptr;
};
