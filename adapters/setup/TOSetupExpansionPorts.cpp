#include "adapters/setup/TOSetupExpansionPorts.h"

#include "core/Validation.h"
#include "model/setup/DSetupExpansionPorts.h"
#include "terminals/PortEnvironment.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalTypes.h"

#include <string_view>

namespace {

// The legacy model code of the DF1 controllers, which cannot work beside the port card.
constexpr std::uint32_t kLegacyModelDf1 = 38;

bool IsEthernetCard(std::uint32_t cardType)
{
    return cardType == 9 || cardType == 10 || cardType == 11;
}

} // namespace

int TOSetupExpansionPorts::ValidateCardType(std::uint32_t cardType) const
{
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
            const bool df1 = environment && environment->GetControllerLegacyModelCode(1) == kLegacyModelDf1;
            return df1 ? kErrControllerWithVrc50J : kValid;
        }
        }
    }
    return kErrNotValid;
}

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
    if ((c1 == c2 && c1 != kCardNotUsed) || (IsEthernetCard(c1) && IsEthernetCard(c2))) {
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
