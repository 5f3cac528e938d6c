#pragma once

#include "uikit/SignalControls.h"
#include "model/DEvent.h"
#include "uikit/CTabCtrlDialogGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <memory>
#include <string>

class CQMListCtrl;
class DFuncContainer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Event" tab of the Dynamics page: the object's events in a list, one edited at a time in the
// controls above it. Add, Update and Delete change the container at once.
class CEventPage : public CTabCtrlDialogGeneral
{
    Q_OBJECT
public:
    CEventPage(DBase& object, QWidget* parent = nullptr);
    ~CEventPage() override;

    void OnInitDialog();
    // (Re)fills the combos, the list (the container's events in reverse order) and the macros.
    void Fill();
    void FillMacros();
    void UpdateControls();
    // The controls into the event; false when a value is refused.
    bool ControlsToEvent(DEvent& event);
    void EventToControls();
    void Detach();

    void OnAdd();
    void OnUpdate();
    void OnDelete();
    void OnEditMacros();

    CQMListCtrl* GetList() const { return m_list; }
    DEvent* GetRowEvent(int row) const;

protected:
    void DoDataExchange(DataExchange& dx) override;

private:
    void Build();
    void FillRow(int row, DEvent& event);
    bool CheckEvent(DEvent& event);
    void OnActionChanged();
    bool IsRunMacroText() const;

    DBase* m_object;
    DFuncContainer* m_container = nullptr;
    bool m_ioAction = true;
    DIOValueAnaProp m_signal{"IO"};
    IOFieldBinder m_binder;
    std::string m_eventName;
    std::string m_action;
    std::string m_condition;
    std::string m_conditionValue;
    std::string m_value;
    std::string m_address;

    QComboBox* m_eventCombo = nullptr;
    QComboBox* m_conditionCombo = nullptr;
    QLineEdit* m_conditionEdit = nullptr;
    QComboBox* m_actionCombo = nullptr;
    SignalControls m_signalControls;  // label, address, browse, data type and name of the signal
    QComboBox* m_macros = nullptr;
    QPushButton* m_editMacros = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_valueEdit = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    CQMListCtrl* m_list = nullptr;
};
