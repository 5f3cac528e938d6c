#pragma once

#include "adapters/core/TOSetupObject.h"

#include <cstdint>
#include <span>

// The expansion-port setup adapter: how many card slots a model has, which card types it takes
// and the slots of a new setup.
class TOSetupExpansionPorts : public TOSetupObject, public TExpansionPortsRules
{
public:
    static constexpr std::uint32_t kCardPort = 3;       // the card with an RS-232, RS-422 and parallel port
    static constexpr std::uint32_t kCardParallel = 8;   // the parallel printer interface card

    // How a listed card type is accepted.
    enum class Accept : std::uint8_t {
        Always,
        PortKind,    // only when the model has the card's port kind (13 for type 10, 14 for type 11)
        Controller,  // unless controller 1 drives a DF1 controller (legacy model code 38): 1067
    };
    struct Card
    {
        std::uint32_t type;
        Accept accept = Accept::Always;
    };
    struct Variant
    {
        int slotCount;
        std::span<const Card> cards;
        std::uint32_t slot1Default;
        std::uint32_t slot2Default;  // 0: a new setup keeps its slot 2
    };

    TOSetupExpansionPorts(Terminal& owner, const Variant& variant) : TOSetupObject(owner), m_variant(variant) {}

    int GetSlotCount() const override { return m_variant.slotCount; }
    // 0 for a card type the model takes, 1005 (or 1067) for one it refuses.
    int ValidateCardType(std::uint32_t cardType) const;
    // The card type of slot 1 or 2, then the pair rule: the same card in both slots (other than
    // "Not used") or two Ethernet cards give 1059 on "Card2Type".
    int ValidateSlot(DBase& object, DDataField*& failing, int slot) const override;

    int ValidateField(DDataField& field) override;
    void SetDefaults(DBase& object) override;

    // One "EX" record per slot of the model: the slot's index from 0, its card's code, and the
    // settings of a card that has them, written by that card's adapter. A record that does not fit,
    // that the terminal refuses, or a Stop, ends the step with 0.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // One slot's record. A slot index the model does not have changes nothing and answers 0.
    int ReadObject(TransferMessage& message, DBase& object) override;

    // The record code of a card type, and back; a code without a card reads as "Not used".
    static int GetCardTypeCode(std::uint32_t cardType);
    static std::uint32_t CardTypeFromCode(std::uint32_t code);

private:
    const Variant& m_variant;
};
