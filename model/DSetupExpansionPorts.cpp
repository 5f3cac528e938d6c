/*
 * Keeps the card type of two expansion slots together with the setups of the cards, and picks the
 * setup that belongs to a slot. GetSelectedCard is the link between the two: comparing, verifying
 * and printing go through it and so touch just the setups in use. Storing, copying and the text
 * form go through Cards() instead and handle the five setups whatever the slots hold. The limits
 * of the current model come from the setup adapter, which verifying and purging ask for the number
 * of slots.
 */
#include "model/DSetupExpansionPorts.h"

#include "core/BrandTexts.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/TSetupRules.h"

#include "core/ModelQueries.h"
#include "core/ObjectTextForm.h"
#include "core/ObjectTypeTable.h"
#include "core/TextFormFile.h"

#include <array>

const RuntimeClass DSetupCardPBDP::kRuntimeClass = {"DSetupCardPBDP", 0, &DSetupObject::kRuntimeClass,
                                                    &DSetupCardPBDP::Create};
const RuntimeClass DSetupCardVR128J::kRuntimeClass = {"DSetupCardVR128J", 0, &DSetupObject::kRuntimeClass,
                                                      &DSetupCardVR128J::Create};
const RuntimeClass DSetupCardVR64J::kRuntimeClass = {"DSetupCardVR64J", 0, &DSetupObject::kRuntimeClass,
                                                     &DSetupCardVR64J::Create};
const RuntimeClass DSetupCardMemory::kRuntimeClass = {"DSetupCardMemory", 0, &DSetupObject::kRuntimeClass,
                                                      &DSetupCardMemory::Create};
const RuntimeClass DSetupExpansionPorts::kRuntimeClass = {"DSetupExpansionPorts", 0, &DSetupObject::kRuntimeClass,
                                                          &DSetupExpansionPorts::Create};

const EnumEntry DSetupCardMemory::kUses[2] = {{1, "MemExp", 11904}, {2, "Backup", 11905}};
const EnumEntry DSetupCardMemory::kManufacturers[1] = {{1, "AMD", 11920}};
// GetBytes depends on these values: 1 is 4 MB and 2 is 8 MB. The size field starts at 0, which
// matches neither entry.
const EnumEntry DSetupCardMemory::kSizes[2] = {{1, "4MB", 11936}, {2, "8MB", 11937}};

// Entries without a string id show the brand text of their extra value.
const EnumEntry DFCardType::kCardTypes[11] = {
    {1, "Not used", 11020},
    {2, "VRC-PBDP", 0, kBrandCardProfibus},
    {3, "VRC-50J", 11022},
    {4, "VRC-128J", 11023},
    {6, "VRC-MEM", 0, kBrandCardMemory},
    {7, "VRC-GA", 11025},
    {8, "VRC-PI", 0, kBrandCardParallel},
    {9, "VRC_Ethernet_TP", 0, kBrandCardEthernetTp},
    {10, "VRC_Ethernet_CX", 0, kBrandCardEthernetCx},
    {5, "VRC-64J", 11029},
    {11, "VRC-CFET", 0, kBrandCardMemoryEthernet},
};

namespace {

// The port-selection values of ports 1 to 3 of the cards that bring ports.
struct CardPorts
{
    // A value from DFCardType::kCardTypes.
    std::uint32_t cardType;
    // Element 0 belongs to port 1; a 0 means that the card has no such port.
    std::array<int, 3> ports;
};
// Card 3 brings three ports with the values 4, 5 and 6, while card 2 brings one with the value 11.
// A card type without a row brings none.
constexpr CardPorts kCardPorts[] = {
    {2, {11, 0, 0}}, {3, {4, 5, 6}}, {7, {10, 0, 0}}, {8, {7, 8, 9}},
    {9, {12, 0, 0}}, {10, {13, 0, 0}}, {11, {14, 0, 0}},
};

} // namespace

std::string DFCardType::EntryText(const EnumEntry& entry) const
{
    // A string id of 0 marks a brand entry, whose extra value is then the number of the brand
    // text.
    return entry.displayStringId != 0 ? DisplayText(entry) : GetBrandText(int(entry.extra));
}

bool DFCardType::IsChoiceAvailable(std::uint32_t n) const
{
    // The adapter judges a whole field, so the value is tried in a copy and this field keeps its
    // own value.
    DFCardType candidate(*this);
    candidate.SetValue(n);
    return DDataField::ValidateWithAdapter(kTypeSetupExpansionPorts, candidate);
}

std::uint32_t DSetupCardMemory::SizeField::GetBytes() const
{
    constexpr std::uint32_t kMegabyte = 1024 * 1024;
    switch (GetValue()) {
    case 1: return 4 * kMegabyte;
    case 2: return 8 * kMegabyte;
    default: return 0;
    }
}

bool DSetupCardPBDP::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kAreaSize = 11633, kBitDevices = 11634;
    // The flag is printed as the number of devices, "8" or "1", not as yes or no.
    return context.PrintFieldById(kAreaSize, m_ioAreaSize) &&
           context.PrintLabelValueById(kBitDevices, m_eightBitDevsPerByte.GetValue() ? "8" : "1");
}

bool DSetupCardVR128J::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kStartIO = 11664, kKeys = 11665, kAllKeys = 11666;
    // Where the all-keys field is not available its line is left out and the listing still
    // succeeds.
    return PrintListingLineId(context, kStartIO, m_startIO, {}) && context.PrintFieldById(kKeys, m_numberOfKeys) &&
           (!m_allKeysOnExp.IsAvailable() || PrintYesNoLineId(context, kAllKeys, m_allKeysOnExp.GetValue()));
}

bool DSetupCardVR64J::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kStartIO = 11667, kStartIOLed = 11668;
    return PrintListingLineId(context, kStartIO, m_startIO, {}) &&
           PrintListingLineId(context, kStartIOLed, m_startIOLed, {});
}

bool DSetupCardMemory::PrintBody(PrintContext& context, CPageData&, const PrintSelection&)
{
    constexpr unsigned kUse = 11680, kManufacturer = 11681, kSize = 11682;
    return context.PrintFieldById(kUse, m_use) && context.PrintFieldById(kManufacturer, m_manufacturer) &&
           context.PrintFieldById(kSize, m_size);
}

bool DSetupCardPBDP::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupCardPBDP&>(object);
    DDataField* const fields[] = {&o.m_ioAreaSize, &o.m_eightBitDevsPerByte};
    return ref.Select(fields, index);
}

bool DSetupCardVR128J::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupCardVR128J&>(object);
    DDataField* const fields[] = {&o.m_startIO, &o.m_numberOfKeys, &o.m_allKeysOnExp};
    return ref.Select(fields, index);
}

bool DSetupCardVR64J::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupCardVR64J&>(object);
    DDataField* const fields[] = {&o.m_startIO, &o.m_startIOLed};
    return ref.Select(fields, index);
}

bool DSetupCardMemory::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupCardMemory&>(object);
    DDataField* const fields[] = {&o.m_use, &o.m_manufacturer, &o.m_size};
    return ref.Select(fields, index);
}

bool DSetupExpansionPorts::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupExpansionPorts&>(object);
    // Only the two card types are fields of this object. The setups are objects of their own,
    // which is why the methods below visit them separately.
    DDataField* const fields[] = {&o.m_card1Type, &o.m_card2Type};
    return ref.Select(fields, index);
}

void DSetupExpansionPorts::Serialize(Archive& archive)
{
    DSetupObject::Serialize(archive);
    // The order of Cards() is the order in the archive; changing it would make stored projects
    // unreadable.
    for (DSetupObject* card : Cards())
        card->Serialize(archive);
}

void DSetupExpansionPorts::CopyFrom(const DBase& source)
{
    DSetupObject::CopyFrom(source);
    auto* other = dynamic_cast<const DSetupExpansionPorts*>(&source);
    // A source of another class has no card setups to give, so these stay as they were after the
    // base copy.
    if (!other)
        return;
    // Cards() is not a const method, hence the cast; the source's setups are only read from.
    auto theirs = const_cast<DSetupExpansionPorts*>(other)->Cards();
    auto mine = Cards();
    // Both arrays come from Cards(), so equal positions hold setups of the same class.
    for (std::size_t i = 0; i < mine.size(); ++i)
        mine[i]->CopyFrom(*theirs[i]);
}

bool DSetupExpansionPorts::WriteText(TextFormFile& file)
{
    if (!DBase::WriteText(file))
        return false;
    file.WriteBlankLine();
    file.Enter();
    for (DSetupObject* card : Cards()) {
        const bool written = card->WriteText(file);
        file.WriteBlankLine();
        if (!written) {
            // Leaves the nested level before failing, so that Enter and Leave stay paired for the
            // caller.
            file.Leave();
            return false;
        }
    }
    file.Leave();
    return true;
}

// The nested card sections match by type; the first PROFIBUS-DP section fills slot 1's setup and
// the second slot 2's.
bool DSetupExpansionPorts::ReadText(TextFormFile& file)
{
    DBase::ReadText(file);
    int pbdpSections = 0;
    ReadNestedSections(file, *this, [&](std::uint32_t type) -> DBase* {
        // The two PROFIBUS-DP setups share one type, so this test must come before the search by
        // type, which would find m_pbdp1 each time. The counter gives m_pbdp1 to the first section
        // and m_pbdp2 to later ones.
        if (type == kTypeSetupCardPBDP)
            return pbdpSections++ == 0 ? &m_pbdp1 : &m_pbdp2;
        for (DSetupObject* card : Cards())
            if (card->GetType() == type)
                return card;
        // Null tells the reader that this object has no setup of that type.
        return nullptr;
    });
    return true;
}

bool DSetupExpansionPorts::ReadFieldText(TextFormFile& file)
{
    if (DSetupObject::ReadFieldText(file))
        return true;
    // The slot fields are tried first, then the setups in member order. The first one to accept
    // the line ends the search, so a key known to two setups, such as StartIO, is offered to the
    // keyboard card before the I/O card.
    for (DSetupObject* card : Cards())
        if (card->ReadFieldText(file))
            return true;
    return false;
}

int DSetupExpansionPorts::GetCardPort(int slot, int port) const
{
    // The port check also guards the array index below, which runs from 0 to 2.
    if (slot < 1 || slot > 2 || port < 1 || port > 3 || !CurrentModelHasKind(kType))
        return 0;
    const std::uint32_t card = (slot == 1 ? m_card1Type : m_card2Type).GetValue();
    // With card 3 in slot 1, port 2 finds the row {4, 5, 6} and returns element 1, which is 5.
    for (const CardPorts& row : kCardPorts)
        if (row.cardType == card)
            return row.ports[std::size_t(port - 1)];
    return 0;
}

DSetupObject* DSetupExpansionPorts::GetSelectedCard(int slot) const
{
    // The method is const but hands out a pointer through which the caller can change the setup.
    auto& self = const_cast<DSetupExpansionPorts&>(*this);
    switch ((slot == 1 ? m_card1Type : m_card2Type).GetValue()) {
    // Only the PROFIBUS-DP card has a setup for each slot. The keyboard, I/O and memory cards have
    // one setup, which both slots share. A slot number other than 1 is taken as slot 2.
    case 2: return slot == 1 ? &self.m_pbdp1 : &self.m_pbdp2;
    case 4: return &self.m_keyboardCard;
    case 5: return &self.m_ioCard;
    case 6: return &self.m_memoryCard;
    default: return nullptr;
    }
}

bool DSetupExpansionPorts::IsEquivalent(const DBase& other) const
{
    const auto* ports = dynamic_cast<const DSetupExpansionPorts*>(&other);
    bool result = ports && CompareFields(other, GetFieldEnumerator(0));
    // Outside verify mode the first difference ends the comparison. In verify mode it goes on, so
    // that later differences are reported too.
    for (int slot = 1; slot <= 2 && ports && (result || GetVerifyMode()); ++slot)
        if (const DSetupObject* card = GetSelectedCard(slot)) {
            // A slot holding another card has been reported as a difference of the card types.
            const DSetupObject* theirs = ports->GetSelectedCard(slot);
            // The earlier result stands last in the chain, so the setups are still compared after
            // a difference was found. The type test comes before IsEquivalent, which thus gets a
            // setup of its own type.
            result = theirs && card->GetType() == theirs->GetType() && card->IsEquivalent(*theirs) && result;
        }
    return ReportIfFailed(result, {});
}

bool DSetupExpansionPorts::Verify(std::uint32_t context, DDataField*& failing)
{
    failing = nullptr;
    const auto* adapter = dynamic_cast<const TExpansionPortsRules*>(GetSetupAdapter());
    // Without an expansion port adapter there are no rules to check against, and the check fails.
    if (!adapter)
        return ReportCheckResult(false);
    bool result = true;
    // More than two slots in the adapter still means two here, and 0 or 1 means that slot 1 is
    // checked.
    const int slots = adapter->GetSlotCount() > 1 ? 2 : 1;
    for (int slot = 1; slot <= slots && result; ++slot)
        result = VerifySlot(slot, context, failing);
    return result;
}

bool DSetupExpansionPorts::VerifySlot(int slot, std::uint32_t context, DDataField*& failing)
{
    failing = nullptr;
    const auto* adapter = dynamic_cast<const TExpansionPortsRules*>(GetSetupAdapter());
    if (!adapter)
        return ReportCheckResult(false);
    // The adapter checks the slot first and can name the failing field. The card's setup is
    // checked only after the slot has passed, so the first problem is the one reported.
    bool result = ReportCheckResult(GetValidationText(adapter->ValidateSlot(*this, failing, slot)));
    if (DSetupObject* card = GetSelectedCard(slot); card && result)
        result = card->Verify(context, failing);
    return result;
}

bool DSetupExpansionPorts::PurgeUnsupported(bool apply)
{
    constexpr std::uint32_t kIOCard = 5;
    bool changed = false;
    const auto reset = [&](DFCardType& card) {
        // The change is noted even when apply is false, so a caller can ask what would change
        // without changing it. A slot that is already empty does not count.
        changed = changed || card.GetValue() != kCardNotUsed;
        if (apply)
            card.SetValue(kCardNotUsed);
    };
    const auto* adapter = dynamic_cast<const TExpansionPortsRules*>(GetSetupAdapter());
    // Without an adapter the number of slots is unknown and slot 2 is kept.
    if (adapter && adapter->GetSlotCount() < 2)
        reset(m_card2Type);
    // The call stands before "|| changed" here and in the lines below, because the other order
    // would skip the purge once something had changed.
    changed = DSetupObject::PurgeUnsupported(apply) || changed;
    changed = m_pbdp1.PurgeUnsupported(apply) || changed;
    changed = m_pbdp2.PurgeUnsupported(apply) || changed;
    changed = m_keyboardCard.PurgeUnsupported(apply) || changed;
    changed = m_ioCard.PurgeUnsupported(apply) || changed;
    // The setup itself cannot be removed, so the slots that select it are emptied instead.
    if (!m_ioCard.IsSupportedByTerminal())
        for (DFCardType* card : {&m_card1Type, &m_card2Type})
            if (card->GetValue() == kIOCard)
                reset(*card);
    changed = m_memoryCard.PurgeUnsupported(apply) || changed;
    return changed;
}

bool DSetupExpansionPorts::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    constexpr unsigned kTitle = 11616, kSlot = 11617;
    bool result = PrintListingHeading(context, kTitle);
    for (int slot = 1; slot <= 2 && result; ++slot) {
        const DFCardType& card = slot == 1 ? m_card1Type : m_card2Type;
        // The label is the string with the slot number after it, so one string serves both slots.
        result = context.PrintField(LoadResString(kSlot) + " " + std::to_string(slot), card);
        // The page data children count from 0: slot 1 prints into child 0 and slot 2 into child 1.
        // A card without a setup leaves its child unused.
        if (DSetupObject* setup = GetSelectedCard(slot); setup && result)
            result = setup->Print(context, *pageData.GetChild(std::size_t(slot - 1)), selection);
    }
    return result;
}

bool DSetupExpansionPorts::CollectIOReferences(IOReferenceCollector& collector)
{
    constexpr std::uint32_t kKeyboardCard = 4, kIOCard = 5;
    for (const DFCardType* card : {&m_card1Type, &m_card2Type}) {
        const std::uint32_t type = card->GetValue();
        // The casts give the branches a common pointer type, which the conditional operator needs.
        DSetupObject* setup = type == kKeyboardCard ? static_cast<DSetupObject*>(&m_keyboardCard)
                              : type == kIOCard     ? static_cast<DSetupObject*>(&m_ioCard)
                                                    : nullptr;
        // The qualified call runs DBase's version directly and bypasses overrides in the classes
        // between.
        if (setup && !setup->DBase::CollectIOReferences(collector))
            return false;
    }
    return true;
}
