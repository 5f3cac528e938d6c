/*
 * Checks which expansion cards a model takes and moves the slots between project and terminal, one
 * record per slot. A slot record holds the index, the card's code and, after an ENQ, the settings
 * written by the card's own adapter. The card type therefore has to be known before the settings
 * can be found, both when writing and when reading. Slots are numbered from 0 in the records but
 * from 1 in the project.
 */
#include "adapters/setup/TOSetupExpansionPorts.h"

#include "core/Validation.h"
#include "model/DCommPort.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/ItemRecord.h"
#include "project/ProjectAccessors.h"
#include "terminals/PortEnvironment.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalTypes.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <string_view>

namespace {

// The legacy model code of the DF1 controllers, which cannot work beside the port card.
constexpr std::uint32_t kLegacyModelDf1 = 38;

constexpr std::uint32_t kCardNetwork = 3;  // the network card, whose settings are the setup's network port
constexpr std::uint32_t kCardIO = 5;

// The record codes of the card types 1 to 11.
constexpr int kCardCodes[] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8, 10};

// The settings a slot's card carries in its record: its card setup, or the network port.
DBase* CardSettings(DSetupExpansionPorts& ports, int slot)
{
    if ((slot == 1 ? ports.m_card1Type : ports.m_card2Type).GetValue() == kCardNetwork) {
        DSetup* setup = GetProjectSetup();
        // Without a project setup there are no settings, and the slot's record carries just its
        // index and card code.
        return setup ? &setup->GetNetPort() : nullptr;
    }
    return ports.GetSelectedCard(slot);
}

bool IsEthernetCard(std::uint32_t cardType)
{
    return cardType == 9 || cardType == 10 || cardType == 11;
}

} // namespace

int TOSetupExpansionPorts::ValidateCardType(std::uint32_t cardType) const
{
    // The first entry with this type decides, since each way of accepting returns a result. A type
    // that is not in the variant's list is refused after the loop.
    for (const Card& card : m_variant.cards) {
        if (card.type != cardType)
            continue;
        switch (card.accept) {
        case Accept::Always:
            return kValid;
        case Accept::PortKind:
            return GetTerminal().HasPort(cardType == 10 ? kPortEthernetCx : kPortCfet) ? kValid : kErrNotValid;
        case Accept::Controller: {
            PortEnvironment* environment = GetPortEnvironment();
            // Without a port environment the controller is unknown, and the card is accepted.
            const bool df1 = environment && environment->GetControllerLegacyModelCode(1) == kLegacyModelDf1;
            return df1 ? kErrControllerWithVrc50J : kValid;
        }
        }
    }
    return kErrNotValid;
}

// Checks the type of the requested slot alone, then compares both slots. A clash is reported on
// the second card even when slot 1 is being checked.
int TOSetupExpansionPorts::ValidateSlot(DBase& object, DDataField*& failing, int slot) const
{
    auto& ports = static_cast<DSetupExpansionPorts&>(object);
    DFCardType& card = slot == 1 ? ports.m_card1Type : ports.m_card2Type;
    failing = nullptr;
    if (const int code = ValidateCardType(card.GetValue()); code != kValid) {
        failing = &card;
        return code;
    }
    const std::uint32_t c1 = ports.m_card1Type.GetValue();
    const std::uint32_t c2 = ports.m_card2Type.GetValue();
    // Two different Ethernet cards clash as well, for example types 9 and 11. Two unused slots do
    // not.
    if ((c1 == c2 && c1 != DSetupExpansionPorts::kCardNotUsed) || (IsEthernetCard(c1) && IsEthernetCard(c2))) {
        failing = &ports.m_card2Type;
        return kErrSameAsOther;
    }
    return kValid;
}

int TOSetupExpansionPorts::ValidateField(DDataField& field)
{
    if (auto* card = dynamic_cast<DFCardType*>(&field))
        return ValidateCardType(card->GetValue());
    return TOSetupObject::ValidateField(field);
}

void TOSetupExpansionPorts::SetDefaults(DBase& object)
{
    auto& ports = static_cast<DSetupExpansionPorts&>(object);
    ports.m_card1Type.SetValue(m_variant.slot1Default);
    if (m_variant.slot2Default != 0)
        ports.m_card2Type.SetValue(m_variant.slot2Default);
}

// Type 5 gives code 9 and type 6 gives code 4. Types outside 1 to 11 give 0, the code of type 1.
int TOSetupExpansionPorts::GetCardTypeCode(std::uint32_t cardType)
{
    return cardType >= 1 && cardType <= std::size(kCardCodes) ? kCardCodes[cardType - 1] : 0;
}

std::uint32_t TOSetupExpansionPorts::CardTypeFromCode(std::uint32_t code)
{
    // The search starts at type 2, so code 0 finds no match and reads as "Not used". Codes 1 to 10
    // each occur once, which lets types 2 to 11 survive the way out and back: type 5 is sent as 9,
    // and 9 is found again at type 5.
    for (std::uint32_t type = 2; type <= std::size(kCardCodes); ++type)
        if (std::uint32_t(kCardCodes[type - 1]) == code)
            return type;
    return DSetupExpansionPorts::kCardNotUsed;
}

// Sends the slots one after the other and stops at the first failure, so a 0 can come after slot 1
// has already been sent.
int TOSetupExpansionPorts::WriteObject(TransferMessage& message, DBase& object)
{
    auto& ports = static_cast<DSetupExpansionPorts&>(object);
    for (int index = 0; index < GetSlotCount(); ++index) {
        // Each slot's record starts at number 0.
        message.SetState(kStateExpansionPorts);
        message.BeginMessage(kCodeExpansionPort);
        const DFCardType& card = index == 0 ? ports.m_card1Type : ports.m_card2Type;
        bool fitted = message.PutUShort(std::uint32_t(index)) && message.PutShort(GetCardTypeCode(card.GetValue())) &&
                      message.PutEnq();
        if (DBase* settings = CardSettings(ports, index + 1))
            if (ObjectAdapter* adapter = settings->GetAdapter())
                fitted = fitted && adapter->WriteObject(message, *settings) != 0;
        fitted = fitted && message.PutBel();
        if (SendWholeRecord(message, fitted, "EX", false) == 0 || !message.KeepRunning())
            return 0;
    }
    return 1;
}

int TOSetupExpansionPorts::ReadObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateExpansionPorts);
    auto& ports = static_cast<DSetupExpansionPorts&>(object);
    std::int32_t index = -1;
    // The index is checked before anything is stored, because it selects the slot to change. A
    // model with one slot takes index 0 and refuses 1.
    if (!message.GetLong(index) || message.WasFieldEmpty() || index < 0 || index >= GetSlotCount())
        return 0;
    const int slot = index + 1;
    DFCardType& card = slot == 1 ? ports.m_card1Type : ports.m_card2Type;
    std::uint32_t code = 0;
    // An empty code keeps the slot's card type, and that type then decides whose settings are
    // read.
    if (message.GetUInt(code) && !message.WasFieldEmpty())
        card.SetValue(CardTypeFromCode(code));
    message.SkipPastEnq();
    // The settings of an I/O card the model refuses stay unread.
    if (card.GetValue() == kCardIO && ValidateCardType(kCardIO) == kErrNotValid)
        return 1;
    // The card type stored above selects the adapter here, so this must come after it. The
    // adapter's own result is not passed on.
    if (DBase* settings = CardSettings(ports, slot))
        if (ObjectAdapter* adapter = settings->GetAdapter())
            adapter->ReadObject(message, *settings);
    return 1;
}
