/*
 * Lets the user pick the card type of two slots and open the settings of the chosen card, all on
 * m_copy and m_networkPortCopy. A change in a combo runs UpdateButtons, which stores the enabled
 * combos into the copy and enables Settings by card type. Validate judges the copy, StoreData
 * writes it to the project, and AfterApply tells the views which cards went and came. The slot
 * mode decides which slot is locked; a locked slot has a disabled combo, and ControlsToCopy skips
 * it.
 */
#include "dialogs/setup/DiaSetupExpansionPorts.h"

#include "core/ObjectAdapter.h"
#include "dialogs/setup/CDiaSetupPort.h"
#include "dialogs/setup/ExpansionCardDialogs.h"
#include "dialogs/setup/PortLineControls.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "terminals/AdapterQueries.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The range has to match the cases of MakeCardDialog: a type added there stays unreachable from
// the button until it is added here too.
bool HasSettings(std::uint32_t cardType)
{
    return cardType >= 2 && cardType <= 6;
}

} // namespace

std::unique_ptr<DiaSetupExpansionPorts> DiaSetupExpansionPorts::Create(int slotMode, QWidget* parent)
{
    DSetup* setup = GetProjectSetup();
    if (!setup || slotMode < 0 || slotMode > 2)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it. The dialog keeps
    // references into the project's setup, which must outlive it.
    return std::unique_ptr<DiaSetupExpansionPorts>(
        new DiaSetupExpansionPorts(setup->GetExpansionPorts(), setup->GetNetPort(), slotMode, parent));
}

DiaSetupExpansionPorts::DiaSetupExpansionPorts(DSetupExpansionPorts& ports, DNetPort& networkPort, int slotMode,
                                               QWidget* parent)
    : CDiaGeneral(parent), m_ports(ports), m_networkPort(networkPort), m_slotMode(slotMode)
{
    m_copy.CopyFrom(ports);
    m_networkPortCopy.CopyFrom(networkPort);
    setWindowTitle(QStringLiteral("Expansion Slots"));
    DialogBuilder builder(*this);
    const struct { int combo; const char* label; int button; } kSlots[] = {
        {IDC_SLOT1, "Expansion slot 1:", IDC_SETTINGS1}, {IDC_SLOT2, "Expansion slot 2:", IDC_SETTINGS2}};
    // Slots count from 1 as in the slot mode, the arrays from 0: slot 2 uses index 1.
    for (int slot = 1; slot <= 2; ++slot) {
        const auto& row = kSlots[slot - 1];
        m_combos[std::size_t(slot - 1)] = builder.Combo(row.combo, row.label);
        m_buttons[std::size_t(slot - 1)] = builder.Button(row.button, "Settings");
        connect(m_combos[std::size_t(slot - 1)], &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
        connect(m_buttons[std::size_t(slot - 1)], &QPushButton::clicked, this, [this, slot] { OpenCardSettings(slot); });
    }
    builder.OkCancel();
}

DiaSetupExpansionPorts::~DiaSetupExpansionPorts() = default;

void DiaSetupExpansionPorts::OnPostInit()
{
    for (int slot = 1; slot <= 2; ++slot) {
        // Without the blocker, filling slot 1 would run UpdateButtons and so ControlsToCopy, which
        // would store the still empty combo of slot 2 into its card type before that combo is
        // filled.
        const QSignalBlocker block(m_combos[std::size_t(slot - 1)]);
        FillChoiceListAndSelect(CopyType(slot), *m_combos[std::size_t(slot - 1)]);
        // Kept for AfterApply: by then m_ports holds the new types.
        m_openedWith[std::size_t(slot - 1)] = CopyType(slot).GetValue();
    }
    if (m_slotMode == 2) {
        m_combos[1]->setFocus();
        EnableWithLabel(*m_combos[0], false);
        m_buttons[0]->setEnabled(false);
    }
    // Mode 1 is already the narrowest. Otherwise the terminal is asked, and without a terminal or
    // a matching adapter the mode stays as it was.
    if (m_slotMode != 1) {
        const Terminal* terminal = GetCurrentTerminal();
        const auto* slots = terminal ? dynamic_cast<const TExpansionSlots*>(
                                           terminal->GetAdapter(AdapterKind::SetupExpansionPorts))
                                     : nullptr;
        // From here on the dialog acts as if opened for slot 1, in UpdateButtons and Validate too.
        if (slots && slots->GetSlotCount() < 2)
            m_slotMode = 1;
    }
    if (m_slotMode == 1) {
        m_combos[0]->setFocus();
        EnableWithLabel(*m_combos[1], false);
        m_buttons[1]->setEnabled(false);
    }
    // The blocked signals have not set the buttons, so it is done once here.
    UpdateButtons();
}

void DiaSetupExpansionPorts::ControlsToCopy()
{
    for (int slot = 1; slot <= 2; ++slot)
        if (m_combos[std::size_t(slot - 1)]->isEnabled())
            CopyType(slot).SetText(FromQt(m_combos[std::size_t(slot - 1)]->currentText()));
}

void DiaSetupExpansionPorts::UpdateButtons()
{
    // The button states are read from the copy, so the combos have to be stored first.
    ControlsToCopy();
    for (int slot = 1; slot <= 2; ++slot)
        if (m_slotMode == 0 || m_slotMode == slot)
            m_buttons[std::size_t(slot - 1)]->setEnabled(HasSettings(CopyType(slot).GetValue()));
}

void DiaSetupExpansionPorts::OpenCardSettings(int slot)
{
    ControlsToCopy();
    const int cardType = int(CopyType(slot).GetValue());
    auto dialog = MakeCardDialog(m_copy, m_networkPortCopy, slot, cardType);
    if (!dialog)
        return;
    // The card's OK changes the copies only: this dialog's own OK changes the project.
    if (auto* card = dynamic_cast<CDiaGeneral*>(dialog.get()))
        card->SetEditsWorkingCopy(true);
    // Only OK in the network card's dialog sets the flag, and nothing clears it again; StoreData
    // writes the network port back only when it is set.
    if (RunSetupDialog(*dialog) && cardType == int(CDiaSetupPort::kCardVrc50j))
        m_networkPortEdited = true;
}

bool DiaSetupExpansionPorts::Validate()
{
    ControlsToCopy();
    DDataField* failing = nullptr;
    // Opened for one slot, the dialog answers for that slot only.
    if (m_slotMode == 0 ? m_copy.Verify(0, failing) : m_copy.VerifySlot(m_slotMode, 0, failing))
        return true;
    // Only the two card types have a control in this dialog; for another failing field the focus
    // stays where it is.
    QWidget* focus = failing == &m_copy.m_card1Type   ? m_combos[0]
                     : failing == &m_copy.m_card2Type ? m_combos[1]
                                                      : nullptr;
    if (focus)
        focus->setFocus();
    return false;
}

void DiaSetupExpansionPorts::StoreData()
{
    ControlsToCopy();
    // The slots are written before AssignPort runs, so that it works on the new cards.
    m_ports.CopyFrom(m_copy);
    if (m_networkPortEdited)
        m_networkPort.CopyFrom(m_networkPortCopy);
    // Functions on the ports of cards that went move elsewhere.
    if (DSetup* setup = GetProjectSetup())
        setup->GetPortSel().AssignPort(nullptr, 0);
}

void DiaSetupExpansionPorts::AfterApply()
{
    // The card objects are members of m_ports, so their addresses stay valid after a card has left
    // its slot. Changing slot 1 from type 4 to type 5, with slot 2 unused, sends a removal for
    // m_keyboardCard and then an addition for m_ioCard; an unchanged type 4 sends both for the
    // same card. The two slots are joined by "or", so a type in both of them is still announced
    // once.
    const struct { std::uint32_t cardType; DBase* card; } kCards[] = {{4, &m_ports.m_keyboardCard}, {5, &m_ports.m_ioCard}};
    for (const auto& card : kCards)
        if (m_openedWith[0] == card.cardType || m_openedWith[1] == card.cardType)
            Host().UpdateActiveDocumentViews(nullptr, kHintObjectRemoving, card.card);
    for (const auto& card : kCards)
        if (m_ports.m_card1Type.GetValue() == card.cardType || m_ports.m_card2Type.GetValue() == card.cardType)
            Host().UpdateActiveDocumentViews(nullptr, kHintObjectAdded, card.card);
}
