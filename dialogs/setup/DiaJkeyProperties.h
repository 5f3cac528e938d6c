#pragma once

#include "dialogs/setup/CardDialogBase.h"
#include "model/DJkey.h"
#include "uikit/IOFieldBinder.h"

class QCheckBox;

// The station properties of one expansion keyboard: LED acknowledge and its enable and dim
// signals, on a working copy.
class DiaJkeyProperties final : public CardDialogBase<DJkey>
{
public:
    enum : int {
        IDC_LED_ACK = 1527, IDC_ENABLE_IO = 1529, IDC_ENABLE_BROWSE = 1530, IDC_ENABLE_NAME = 1531,
        IDC_DIM_IO = 160, IDC_DIM_BROWSE = 163, IDC_DIM_NAME = 142
    };
    explicit DiaJkeyProperties(DJkey& keyboard, QWidget* parent = nullptr);

protected:
    void PreInitDialog() override;
    bool Validate() override;
    bool ControlsToCopy() override;
    bool MarksObjectModified() const override { return false; }
    void AfterApply() override;

private:
    QCheckBox* m_ledAck;
    IOFieldBinder m_enable;
    IOFieldBinder m_dim;
};
