#pragma once

#include "dialogs/setup/BindingTableDialog.h"

#include <memory>

class DSetupAlarm;

// "Alarm Settings": the alarm signals, the alarm list's size and erase signal, the alarm symbol,
// the backlight, e-mail sending, the list's default font and the alarm cursor colour, on a working
// copy. "Reset" belongs to a list erase signal: without an address it is off.
class CDiaSetupAlarm final : public BindingTableDialog
{
public:
    enum : int { IDC_RESET = 562, IDC_LIST_LENGTH = 182, IDC_LIST_LENGTH_LABEL = 183, IDC_FONT = 422,
                 IDC_LIST_CLEAR = 186, IDC_CURSOR_COLOR = 1322 };

    static std::unique_ptr<CDiaSetupAlarm> Create();
    explicit CDiaSetupAlarm(DSetupAlarm& alarm);
    ~CDiaSetupAlarm() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    void FillFontCombo();
    void UpdateResetBox();

    DSetupAlarm& m_alarm;
    std::unique_ptr<DSetupAlarm> m_copy;
};
