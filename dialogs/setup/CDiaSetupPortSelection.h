#pragma once

#include "uikit/CDiaGeneral.h"

#include <array>
#include <memory>

class DPortSel;
class DSetup;
class QComboBox;

// "Port selections": which port each terminal function uses. The dialog works on a copy of the
// project's port selection; each combo change assigns the port at once and shows which other
// functions moved. Only OK copies the result into the project.
class CDiaSetupPortSelection final : public CDiaGeneral
{
public:
    static constexpr int kRowCount = 11;

    // The dialog on the project's port selection; null without a setup.
    static std::unique_ptr<CDiaSetupPortSelection> Create(QWidget* parent = nullptr);
    ~CDiaSetupPortSelection() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;

private:
    CDiaSetupPortSelection(DSetup& setup, QWidget* parent);
    void OnSelectionChanged(int row);
    void ControlsToCopy();
    void SelectCurrentPorts();

    DSetup& m_setup;
    std::unique_ptr<DPortSel> m_copy;
    std::array<QComboBox*, kRowCount> m_combos{};
};
