#pragma once

#include "model/DMacroKey.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <string>

class CZAVComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Edits one macro step of the kind event: an I/O action on a controller address (with its event
// and, for grouped and analog events, a value) or a jump to a block. The macro dialogs give it a
// copy of the step and take the edited copy back; what the step may be comes from the step's
// function choices on the current model.
class CDiaMacroEvent final : public CDiaGeneral
{
public:
    enum : int {
        kIdIOOption = 1026,
        kIdAddress = 338,
        kIdBrowse = 339,
        kIdIndex = 334,
        kIdDataType = 335,
        kIdName = 1034,
        kIdEventLabel = 551,
        kIdEvent = 565,
        kIdValueLabel = 336,
        kIdValue = 531,
        kIdJumpOption = 1027,
        kIdBlockNumber = 564,
        kIdBlockName = 1005,
    };

    explicit CDiaMacroEvent(QWidget* parent = nullptr);
    ~CDiaMacroEvent() override;

    void SetMacroKey(const DMacroKey& step);
    void GetMacroKey(DMacroKey& step) const;
    // Where a jump makes no sense, the jump option stays disabled.
    void DisallowJump() { m_jumpAllowed = false; }
    // The macro dialogs' list text of a step.
    static std::string DescribeEvent(const DMacroKey& step);

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    // The macro dialog stores the step and marks the document.
    bool MarksDocumentModified() const override { return false; }

private:
    void BuildControls();
    void FillBlockCombos();
    void ShowStep();
    void UpdateControls();
    void OnIOOption();
    void OnJumpOption();
    void OnBlockNumberTyped();
    void OnBlockNameChosen();
    // Puts the block number text into its combo and selects the block's name.
    void ShowBlockNumber(const std::string& number);
    void StoreIntoStep();
    bool IsGroupedOrAnalogEvent() const;
    QWidget* ControlOfField(const DDataField* field) const;

    DMacroKey m_step;
    IOFieldBinder m_binder;
    bool m_ioAvailable;
    bool m_jumpAvailable;
    bool m_jumpAllowed = true;

    QRadioButton* m_ioOption = nullptr;
    CIOEdit* m_address = nullptr;
    CIOButton* m_browse = nullptr;
    QComboBox* m_index = nullptr;
    QComboBox* m_dataType = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_eventLabel = nullptr;
    QComboBox* m_event = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_value = nullptr;
    QRadioButton* m_jumpOption = nullptr;
    QComboBox* m_blockNumber = nullptr;
    CZAVComboBox* m_blockName = nullptr;
};
