#pragma once

#include "model/DKeyField.h"
#include "uikit/CDiaGeneral.h"

class CUniCodeEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TFKey;

// "Keyfield": the key field of one block, its size and the upper and lower text of each key of the
// terminal's key-field group (at most six). It edits a working copy; OK stores it into the block's
// key field, Cancel leaves that as it was.
class DiaKeyField final : public CDiaGeneral
{
public:
    enum : int {
        kIdDisabled = 713, kIdOneLine = 714, kIdTwoLines = 715, kIdUpperOnly = 716,
        kIdShowEmpty = 747, kIdTexts = 723, kIdUpperLabel = 724, kIdLowerLabel = 725, kIdFirstKeyLabel = 726,
    };
    static constexpr int kMaxKeys = 6;
    static constexpr int kUpperEditIds[kMaxKeys] = {540, 542, 544, 546, 548, 550};
    static constexpr int kLowerEditIds[kMaxKeys] = {529, 541, 543, 545, 547, 549};

    // key: the key number whose texts take the focus; -1 for none. The terminal must have a
    // key-field group (RunKeyFieldDialog asks first).
    DiaKeyField(DKeyField& target, int key, QWidget* parent = nullptr);
    ~DiaKeyField() override;

protected:
    void OnPostInit() override;
    void DoDataExchange(DataExchange& dx) override;
    bool Validate() override;
    void StoreData() override;

private:
    void BuildControls();
    void UpdateEnabling();
    int CheckedSize() const;
    bool ShowsShowEmpty() const;
    void ReadTexts();
    void ShowTexts();
    QWidget* ControlOfField(const DDataField* field);

    DKeyField& m_target;
    DKeyField m_work;
    int m_key;
    int m_first = 0;
    int m_count = 0;
    bool m_wide = false;
    QRadioButton* m_sizes[4] = {};
    QCheckBox* m_showEmpty = nullptr;
    QGroupBox* m_texts = nullptr;
    QLabel* m_upperLabel = nullptr;
    QLabel* m_lowerLabel = nullptr;
    QLabel* m_keyLabels[kMaxKeys] = {};
    CUniCodeEdit* m_upper[kMaxKeys] = {};
    CUniCodeEdit* m_lower[kMaxKeys] = {};
};

// Runs the key field dialog; 0 without a key-field group or key-field adapter on the terminal,
// else the dialog's result (1 on OK). workingCopy: the key field is a caller's working copy, whose
// change does not mark the document.
int RunKeyFieldDialog(DKeyField& keyField, int key, QWidget* parent = nullptr, bool workingCopy = false);
