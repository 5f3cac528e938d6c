#pragma once

#include "model/DKey.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <cstdint>

class CQMListCtrl;
class DBlock;
class DJkey;
class DKeyContainer;
class DKeyField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFKey;
class TKeyRules;
struct TermObject;

// "Local function keys": every key of a block's local key group (or of an expansion keyboard) in a
// list, the selected key's function in the controls. Update stores the key at once (a blank I/O
// key removes it), Clear removes it after asking, Exit closes after the discard question.
class CDiaFKey final : public CDiaGeneral
{
public:
    enum : int {
        kIdList = 712,
        kIdIO = 1026, kIdAddress = 338, kIdBrowse = 339, kIdIndex = 334, kIdDataType = 335, kIdIOName = 1034,
        kIdEventLabel = 551, kIdEvent = 565, kIdEventValueLabel = 336, kIdEventValue = 531,
        kIdIncrement = 1029, kIdIncrementValue = 529, kIdIncrementDigital = 1056,
        kIdDecrement = 1030, kIdDecrementValue = 530, kIdDecrementDigital = 1057,
        kIdSet = 1028, kIdSetValue = 1055,
        kIdMomentary = 1040,
        kIdJump = 1027, kIdBlockNumber = 564, kIdBlockName = 1005,
        kIdOther = 1031, kIdOtherFunction = 700,
        kIdMacro = 1043, kIdMacroName = 701, kIdEditMacros = 222,
        kIdSecurityLabel = 573, kIdSecurityLevel = 1032, kIdSecurityName = 1033,
        kIdUpdate = 221, kIdClear = 264, kIdTextStrip = 266, kIdKeyField = 267, kIdExit = 2,
    };
    // The "Key field" column, shown with a block on a model with key fields.
    static constexpr int kKeyFieldColumn = 4;

    // block: the block whose local keys are edited (with a keyboard: the block that serves the key
    // field); keyboard: null for a block's keys. initialKey: the number of the key to select (its
    // row; the first row when it is not listed).
    CDiaFKey(DBlock* block, DJkey* keyboard, int initialKey, QWidget* parent = nullptr);
    // The block header's working copies of a block's local keys and of its key field (null without
    // one): the views and the document hear of the changes when the header stores its copies.
    CDiaFKey(DKeyContainer& keys, DKeyField* keyField, QWidget* parent = nullptr);
    ~CDiaFKey() override;

    // Whether Update or Clear changed the key container.
    bool HasChangedKeys() const { return m_changedKeys; }

    CQMListCtrl& List() const { return *m_list; }
    void Update();
    void Clear();
    void EditTextStrip();
    void EditKeyField();
    void EditMacros();
    // Exit: after the discard question for an edit not yet stored.
    void reject() override;
    void done(int result) override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

public:
    // One function radio: the key function it stands for (0: every other function) and the index of
    // its value edit (-1: none).
    struct FunctionRadio
    {
        int id;
        const char* caption;
        std::uint32_t type;
        int valueEdit;
    };

private:
    void BuildControls();
    void FillList();
    void FillRow(int row, std::uint32_t number);
    std::string KeyFieldText(std::uint32_t number) const;
    void FillChoices();
    void FillMacros();
    void ShowKey();
    // The key the controls describe, numbered by the selected row.
    void ReadControls(DKey& key);
    void UpdateEnabling();
    void OnFunctionChosen(const FunctionRadio& radio);
    void OnSelectionChanged();
    void FocusFunctionControl();
    void SelectRow(int row);
    void OnBlockNameChosen();
    void OnBlockNumberChanged();
    std::uint32_t ChosenEvent() const;
    bool ShowsKeyFieldColumn() const;
    TKeyRules* KeyRules() const;
    const TermObject* SelectedStrip() const;
    QRadioButton* CheckedRadio() const;
    void SavePlacement();
    void RestorePlacement();
    // Tells the views and the document of a stored change; nothing on a working copy.
    void Announce(int hint, DBase* object) const;
    void MarkStored();

    DBlock* m_block;
    DJkey* m_keyboard;
    DKeyContainer* m_keys = nullptr;
    DKeyField* m_keyField = nullptr;
    const TFKey* m_keyFieldKeys = nullptr;
    int m_first = 1;
    int m_count = 0;
    int m_initialRow;
    int m_loadedRow = -1;
    bool m_inSelection = false;
    bool m_closing = false;
    bool m_changedKeys = false;
    DKey m_key;
    IOFieldBinder m_binder;
    bool m_available[8] = {};

    CQMListCtrl* m_list = nullptr;
    QRadioButton* m_radios[8] = {};
    QSpinBox* m_valueEdits[3] = {};
    CIOEdit* m_address = nullptr;
    CIOButton* m_browse = nullptr;
    QComboBox* m_index = nullptr;
    QComboBox* m_dataType = nullptr;
    QLineEdit* m_ioName = nullptr;
    QLabel* m_eventLabel = nullptr;
    QComboBox* m_event = nullptr;
    QLabel* m_eventValueLabel = nullptr;
    QLineEdit* m_eventValue = nullptr;
    QLabel* m_digitalLabels[2] = {};
    QComboBox* m_blockNumber = nullptr;
    QComboBox* m_blockName = nullptr;
    QComboBox* m_other = nullptr;
    QComboBox* m_macro = nullptr;
    QPushButton* m_editMacros = nullptr;
    QLabel* m_securityLabel = nullptr;
    QComboBox* m_securityLevel = nullptr;
    QComboBox* m_securityName = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_textStrip = nullptr;
    QPushButton* m_keyFieldButton = nullptr;
};

// Runs the key dialog of a block's local keys or of a keyboard's keys.
void RunFunctionKeyDialog(DBlock* block, DJkey* keyboard, int initialKey, QWidget* parent = nullptr);
