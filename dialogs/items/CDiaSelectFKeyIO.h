#pragma once

#include "core/DIOValue.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/IOFieldBinder.h"

class CIOButton;
class CIOEdit;
class DBlock;
class QLabel;
class QLineEdit;

// "Select display I/O for block reference": the display signal of a block that a key, which cannot
// jump on the model, shows through that signal instead. OK refuses an empty address and one the
// controller's driver refuses; otherwise it stores the address into the block's "IODisplay".
class CDiaSelectFKeyIO final : public CDiaGeneral
{
public:
    enum : int { IDC_LABEL = 150, IDC_ADDRESS = 159, IDC_BROWSE = 162, IDC_NAME = 141 };

    explicit CDiaSelectFKeyIO(DBlock& block, QWidget* parent = nullptr);
    ~CDiaSelectFKeyIO() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    DBlock& m_block;
    DFIODisplay m_signal;  // the entry, stored into the block on OK
    IOFieldBinder m_binder;
    QLabel* m_label;
    CIOEdit* m_address;
    CIOButton* m_browse;
    QLineEdit* m_name;
};
