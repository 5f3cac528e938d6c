#pragma once

#include "model/DCommPort.h"
#include "model/DSetupExpansionPorts.h"
#include "uikit/CDiaGeneral.h"

#include <array>
#include <memory>

class QComboBox;
class QPushButton;

// "Expansion Slots": the card type of each slot and the settings of the card in it, on working
// copies of the slots and of the network port (the "VRC-50J" card's) that only OK copies into the
// project. Slot mode 0 edits both slots, 1 or 2 only that one; a model with one slot edits slot 1
// only.
class DiaSetupExpansionPorts final : public CDiaGeneral
{
public:
    enum : int { IDC_SLOT1 = 656, IDC_SETTINGS1 = 657, IDC_SLOT2 = 658, IDC_SETTINGS2 = 659 };

    // The dialog on the project's expansion slots; null without a setup or for another mode.
    static std::unique_ptr<DiaSetupExpansionPorts> Create(int slotMode, QWidget* parent = nullptr);
    ~DiaSetupExpansionPorts() override;

    int GetSlotMode() const { return m_slotMode; }
    // "Settings" of a slot: the card's dialog on the working copy.
    void OpenCardSettings(int slot);

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    DiaSetupExpansionPorts(DSetupExpansionPorts& ports, DNetPort& networkPort, int slotMode, QWidget* parent);
    void ControlsToCopy();
    void UpdateButtons();
    DFCardType& CopyType(int slot) { return slot == 1 ? m_copy.m_card1Type : m_copy.m_card2Type; }

    DSetupExpansionPorts& m_ports;
    DSetupExpansionPorts m_copy;
    DNetPort& m_networkPort;
    DNetPort m_networkPortCopy;
    bool m_networkPortEdited = false;  // the "VRC-50J" card's settings took OK
    int m_slotMode;
    std::array<std::uint32_t, 2> m_openedWith{DSetupExpansionPorts::kCardNotUsed, DSetupExpansionPorts::kCardNotUsed};
    std::array<QComboBox*, 2> m_combos{};
    std::array<QPushButton*, 2> m_buttons{};
};
