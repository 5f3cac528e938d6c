#pragma once

#include "uikit/CDiaGeneral.h"

#include <cstdint>
#include <memory>
#include <string>

class DBlock;
class QLineEdit;
class QRadioButton;
class QWidget;

// "Block Header": the number, name, password and kind of one block, or, opened without a block,
// a new block. A new block
// gets the lowest free number, and the kind the display suggests; on OK it is made, announced to
// the views and opened in its editor.
class CDiaBlockHeader final : public CDiaGeneral
{
public:
    enum : int { IDC_PASSWORD = 223, IDC_NAME = 312, IDC_NUMBER = 313, IDC_TEXT = 320, IDC_GRAPHIC = 321 };

    // block null: create mode.
    explicit CDiaBlockHeader(DBlock* block, QWidget* parent = nullptr);
    ~CDiaBlockHeader() override;

    void accept() override;

protected:
    void PreInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    void SetKind(bool graphic);
    void StoreNewBlock();

    DBlock* m_block;                     // the edited block, or the scratch block of a new one
    std::unique_ptr<DBlock> m_ownBlock;  // the scratch block in create mode
    bool m_graphic = false;
    std::uint32_t m_number = 0;
    std::uint32_t m_previousNumber = 0;
    std::string m_name;      // ANSI
    std::string m_password;  // ANSI

    QLineEdit* m_numberEdit;
    QLineEdit* m_nameEdit;
    QLineEdit* m_passwordEdit;
    QRadioButton* m_graphicRadio;
    QRadioButton* m_textRadio;
};

// Runs the header dialog on the project's block of that number and announces a change; false when
// there is no such block or the user cancelled.
bool EditBlockHeader(std::uint32_t number, QWidget* parent = nullptr);
