#pragma once

#include "uikit/CDiaGeneral.h"

#include <array>
#include <memory>
#include <string>

class DBlock;
class DKeyContainer;
class DProject;
class DialogBuilder;
class QCheckBox;
class QLabel;
class CUniCodeEdit;
class QRadioButton;
class TFKey;
class Terminal;

// The choice of a free function key for a jump that the block manager makes: radios F1 to F22 (key
// number = radio id - 735). A key outside the model's key group, or one the container already
// defines, is disabled and shows the key's function instead; OK is disabled when no key is free.
class CDiaSelectFKey : public CDiaGeneral
{
public:
    enum : int { IDC_F1 = 736, kRadioCount = 22 };

    ~CDiaSelectFKey() override;

    DProject& GetProject() const { return m_project; }
    DBlock& GetTargetBlock() const { return m_target; }
    QRadioButton* Radio(int key) const;

    // The chosen key number (after OK; before it, the default shown).
    int m_key = 1;

protected:
    CDiaSelectFKey(DProject& project, DBlock& target, DKeyContainer* keys, const TFKey* group, QWidget* parent);

    DialogBuilder& Builder() { return *m_builder; }
    // The default among the free keys (0 when none is free); the lowest free key unless overridden.
    virtual int ChooseDefault(int lowestFree, int lowestFreeInKeyField) const;
    // Whether the key lies in the key-field group (the local dialog's preference).
    virtual bool IsKeyFieldKey(int) const { return false; }
    // The checked radio's key number; 0 when none is checked.
    int CheckedKey() const;

    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    // Choosing a key changes only what the caller is handed.
    bool MarksDocumentModified() const override { return false; }

private:
    DProject& m_project;
    DBlock& m_target;
    DKeyContainer* m_keys;
    const TFKey* m_group;
    std::unique_ptr<DialogBuilder> m_builder;
    std::array<QRadioButton*, kRadioCount> m_radios{};
};

// "Select global function key": a free key of the project's keys.
class CDiaSelectFKeyGlobal final : public CDiaSelectFKey
{
public:
    CDiaSelectFKeyGlobal(DProject& project, DBlock& target, const Terminal& terminal, QWidget* parent = nullptr);
};

// "Select local function key": a free key of the source block's keys, preferably one with a key
// field, and whether a key-field label goes into the source block with which text.
class CDiaSelectFKeyLocal final : public CDiaSelectFKey
{
public:
    enum : int { IDC_INSERT_KEY_FIELD = 784, IDC_KEY_FIELD_LABEL = 791, IDC_KEY_FIELD_TEXT = 528 };

    CDiaSelectFKeyLocal(DProject& project, DBlock& source, DBlock& target, const Terminal& terminal,
                        QWidget* parent = nullptr);

    bool m_insertKeyField = true;
    std::string m_text;          // in the OEM set, as the key field holds it
    std::u16string m_wideText;   // shown instead when the project's texts are multi-language

protected:
    int ChooseDefault(int lowestFree, int lowestFreeInKeyField) const override;
    bool IsKeyFieldKey(int key) const override;
    void OnPostInit() override;
    void StoreData() override;

private:
    // Whether key n can have a key-field label in the source block.
    bool IsKeyFieldPossible(int key) const;
    // Enables the key-field controls for the checked key.
    void OnKeyChosen();

    DBlock& m_source;
    const Terminal& m_terminal;
    const TFKey* m_keyFieldKeys;
    bool m_multiLanguage;
    QCheckBox* m_insertBox;
    QLabel* m_textLabel;
    CUniCodeEdit* m_textEdit;
};
