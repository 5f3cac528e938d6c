#pragma once

#include "uikit/CDiaGeneral.h"

#include <cstdint>

class QLineEdit;

// "Block No": the number a pasted block takes when its own number is used already. It offers the
// lowest free number; a number in use is taken only after the user agreed to overwrite that block.
class CDiaBlockChange final : public CDiaGeneral
{
public:
    enum : int { IDC_CURRENT = 332, IDC_NEW = 333 };

    explicit CDiaBlockChange(std::uint32_t currentNumber, QWidget* parent = nullptr);

    // The chosen number, after OK.
    std::uint32_t GetNewNumber() const { return m_newNumber; }
    void accept() override;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    bool Validate() override;

private:
    QLineEdit* m_current;
    QLineEdit* m_new;
    std::uint32_t m_currentNumber;
    std::uint32_t m_newNumber = 0;
};
