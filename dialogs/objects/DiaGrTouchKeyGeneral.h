#pragma once

#include "core/DFColor.h"
#include "dialogs/objects/GraphicObjectSheet.h"

#include <cstdint>
#include <memory>
#include <string>

class CColorSelectButton;
class CIOButton;
class CIOEdit;
class DGrTouchKey;
class NumberNameChooser;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The General page of the touch key: the one action the key performs (an I/O signal with its event,
// a jump to a block, a built-in function or a macro), the button face and colour, and the scaling of
// an "Input Analog" event. The action is the checked radio until the page is left; leaving stores
// only the chosen action's fields, so the other actions' fields keep their values.
class DiaGrTouchKeyGeneral : public GraphicSheetPage
{
    Q_OBJECT
public:
    DiaGrTouchKeyGeneral(GraphicObjectSheet& sheet, unsigned captionId);
    ~DiaGrTouchKeyGeneral() override;

    // Enters the touch key's page classes into the sheets' page registry.
    static void Register();

    bool GetPageBinding(int index, ControlBinding& binding) override;
    // Leaving: the action into the working copy, then every enabled binding.
    bool OnKillActive() override;
    // A macro action needs a macro of the project.
    bool Validate(CPropertySheetGeneral& sheet, PageValidationResult& result) override;

    void UpdateActionControls();
    void OnIOAction();
    void OnJumpAction();
    void OnOtherAction();
    void OnMacroAction();
    void OnBlockNumberSelected();
    void OnBlockNumberEdited();
    void OnBlockNameSelected();
    void OnEventChanged();
    void OnEditMacros();
    void OnCalc();
    void StoreEventValue();

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;

private:
    DGrTouchKey& Key() const;
    bool IsIOOn() const;
    bool IsMacroChosen() const;
    void FillFunctionList();
    void FillEventList();
    void FillMacroList();
    void ShowEventValue();
    void SelectFieldText(QComboBox& combo, const std::string& text) const;
    void OnLeave();

    // Fixed when the page is first shown.
    bool m_ioAvailable = false;
    bool m_jumpAvailable = false;
    bool m_macroAvailable = false;
    bool m_functionAvailable = false;

    // The bound variables.
    std::string m_event;
    std::string m_blockNo;
    std::string m_function;
    std::int32_t m_face = 0;
    DFColor m_color;
    double m_offset = 0.0;
    double m_gain = 0.0;

    // The address controls are the page's own: while another action is chosen they stand empty, and
    // the key's address must then stay as it is.
    std::unique_ptr<IOFieldBinder> m_binder;
    QRadioButton* m_ioRadio = nullptr;
    QRadioButton* m_jumpRadio = nullptr;
    QRadioButton* m_otherRadio = nullptr;
    QRadioButton* m_macroRadio = nullptr;
    CIOEdit* m_address = nullptr;
    CIOButton* m_browse = nullptr;
    QComboBox* m_indexRegister = nullptr;
    QComboBox* m_dataType = nullptr;
    QLineEdit* m_signalName = nullptr;
    QLabel* m_eventLabel = nullptr;
    QComboBox* m_events = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_value = nullptr;
    QComboBox* m_blockNumbers = nullptr;
    QComboBox* m_blockNames = nullptr;
    NumberNameChooser* m_chooser = nullptr;
    QComboBox* m_functions = nullptr;
    QComboBox* m_macros = nullptr;
    QPushButton* m_editMacros = nullptr;
    QRadioButton* m_faces[3] = {};
    CColorSelectButton* m_bgColor = nullptr;
    QGroupBox* m_scaling = nullptr;
    QLabel* m_offsetLabel = nullptr;
    QLabel* m_gainLabel = nullptr;
    QLineEdit* m_offsetEdit = nullptr;
    QLineEdit* m_gainEdit = nullptr;
    QPushButton* m_calc = nullptr;
};
