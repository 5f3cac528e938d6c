#pragma once

#include "dialogs/objects/GraphicObjectSheet.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SecurityLevelPair;
struct InputPageLayout;

// The Access page of the sheets: the operator-input (or acknowledge) switch, the input limits or the
// input range, and the security level, as the page class's layout row says. The sheet's binding
// sequence ties its controls to the working copy's fields.
class DiaInput : public GraphicSheetPage
{
public:
    DiaInput(GraphicObjectSheet& sheet, unsigned captionId, const InputPageLayout& layout);
    ~DiaInput() override;

    // The switch edits "Ack" and reads "Enable acknowledge"; set before the page is first shown.
    void SetAcknowledge(bool acknowledge) { m_acknowledge = acknowledge; }
    bool GetPageBinding(int index, ControlBinding& binding) override;

    QCheckBox* GetInputCheck() const { return m_check; }
    QComboBox* GetLevelNumbers() const { return m_numbers; }
    QComboBox* GetLevelNames() const { return m_names; }
    QLineEdit* GetMinimumEdit() const { return m_first; }
    QLineEdit* GetMaximumEdit() const { return m_second; }

    // Enters the page classes into the sheets' page registry.
    static void Register();

    std::int32_t inputEnabled = 0;
    std::string level;
    double minimum = 0;
    double maximum = 0;
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeEnd = 0;

protected:
    void BuildControls(DialogBuilder& builder) override;
    void DoDataExchange(DataExchange& dx) override;
    void OnPostInit() override;
    void OnSetActive() override;

private:
    DDataField* LevelField() const;
    // Enables the level with the switch; a cleared switch puts the level back to 0.
    void ApplySwitch(bool checked);

    const InputPageLayout& m_layout;
    bool m_acknowledge = false;
    QCheckBox* m_check = nullptr;
    QLabel* m_firstLabel = nullptr;
    QLineEdit* m_first = nullptr;
    QLabel* m_secondLabel = nullptr;
    QLineEdit* m_second = nullptr;
    QLabel* m_levelLabel = nullptr;
    QComboBox* m_numbers = nullptr;
    QComboBox* m_names = nullptr;
    SecurityLevelPair* m_pair = nullptr;
};
