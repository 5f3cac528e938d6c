#pragma once

#include "dialogs/setup/BindingTableDialog.h"

#include <memory>

class DSetupClock;

// "Date / Time Format": the terminal's clock on a working copy: the formats, which clock the
// terminal keeps, the copying of its clock into controller registers and the daylight-saving rule,
// with the European and U.S. rules one click away (their values live in the profile).
class CDiaSetupClock final : public BindingTableDialog
{
public:
    enum : int {
        IDC_DATE_FORMAT = 109, IDC_TIME_FORMAT = 108, IDC_TERMINAL = 166, IDC_CONTROLLER1 = 167,
        IDC_CONTROLLER2 = 183, IDC_DUMP1 = 165, IDC_DUMP2 = 184, IDC_INTERVAL1 = 160, IDC_INTERVAL2 = 161,
        IDC_START_ADJUST = 175, IDC_END_ADJUST = 182, IDC_EUROPE = 890, IDC_US = 759,
    };

    // Null without a project setup.
    static std::unique_ptr<CDiaSetupClock> Create();
    explicit CDiaSetupClock(DSetupClock& clock);
    ~CDiaSetupClock() override;

    // The profile sections of the two daylight-saving rules.
    static constexpr const char* kEuropeSection = "EurSummerTime";
    static constexpr const char* kUSSection = "USSummerTime";

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    void UpdateEnabling();
    void ApplyDefaultRule(bool europe);

    DSetupClock& m_clock;
    std::unique_ptr<DSetupClock> m_copy;
};
