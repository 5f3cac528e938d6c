#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

// The PROFIBUS-DP card's settings.
class DSetupCardPBDP final : public DSetupLeaf<DSetupCardPBDP>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupCardPBDP;
    static const RuntimeClass kRuntimeClass;

    DSetupCardPBDP() { ApplyModelDefaults(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupRangeField<DUnsigned, kType> m_ioAreaSize{"IOAreaSize"};
    DBoolean m_eightBitDevsPerByte{"EightBitDevsPerByte"};
};

// The expansion keyboard card's settings.
class DSetupCardVR128J final : public DSetupLeaf<DSetupCardVR128J>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupCardVRC128J;
    static const RuntimeClass kRuntimeClass;

    DSetupCardVR128J() { ApplyModelDefaults(); }
    void Initialize() override { DBase::Initialize(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupAcceptedIOField<kType> m_startIO{"StartIO"};
    DUnsigned m_numberOfKeys{"NumberOfKeys"};
    SetupUsedField<DBoolean, kType> m_allKeysOnExp{"AllKeysOnExp"};
};

// The expansion I/O card's settings.
class DSetupCardVR64J final : public DSetupLeaf<DSetupCardVR64J>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupCardVRC64J;
    static const RuntimeClass kRuntimeClass;

    DSetupCardVR64J() { ApplyModelDefaults(); }
    void Initialize() override { DBase::Initialize(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    SetupAcceptedIOField<kType> m_startIO{"StartIO"};
    SetupAcceptedIOField<kType> m_startIOLed{"StartIOLed"};
};

// The memory card's settings.
class DSetupCardMemory final : public DSetupLeaf<DSetupCardMemory>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupCardMemory;
    static const RuntimeClass kRuntimeClass;
    static const EnumEntry kUses[2];
    static const EnumEntry kManufacturers[1];
    static const EnumEntry kSizes[2];

    DSetupCardMemory() { ApplyModelDefaults(); }
    void Initialize() override { DBase::Initialize(); }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    class SizeField : public SetupChoiceField<kType>
    {
    public:
        SizeField() : SetupChoiceField("Size", kSizes, 0) {}
        // The card's bytes: 4 or 8 megabytes, 0 for no size.
        std::uint32_t GetBytes() const;
    };

    SetupChoiceField<kType> m_use{"Use", kUses, 0};
    SetupChoiceField<kType> m_manufacturer{"Manufacturer", kManufacturers, 0};
    SizeField m_size;
};

// The card type of an expansion slot; the current model's expansion-port adapter says which types
// are available.
class DFCardType : public DEnumerated
{
public:
    static const EnumEntry kCardTypes[11];
    explicit DFCardType(const char* keyName = "CardType", std::uint32_t value = 1) : DEnumerated(keyName, kCardTypes, value) {}
    bool IsChoiceAvailable(std::uint32_t n) const override;

protected:
    // The cards named after the brand show its texts.
    std::string EntryText(const EnumEntry& entry) const override;
};

// Which card sits in each expansion slot, and the settings of the cards that have settings. The
// five card setups are members: they are stored whatever the slots hold.
class DSetupExpansionPorts final : public DSetupLeaf<DSetupExpansionPorts>
{
public:
    static constexpr std::uint32_t kType = kTypeSetupExpansionPorts;
    static const RuntimeClass kRuntimeClass;
    // The card type of an empty slot.
    static constexpr std::uint32_t kCardNotUsed = 1;

    DSetupExpansionPorts() { ApplyModelDefaults(); }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    // The slots, then for each slot the card setup its card type selects.
    bool IsEquivalent(const DBase& other) const override;
    using DSetupObject::Verify;
    // Slot 1 and its card's setup, then (on a model with two slots) slot 2 and its card's setup.
    bool Verify(std::uint32_t context, DDataField*& failing) override;
    // One slot (1 or 2) and its card's setup, as Verify checks it.
    bool VerifySlot(int slot, std::uint32_t context, DDataField*& failing);
    // A one-slot model empties slot 2, a model without the I/O card empties the slots holding it;
    // the card setups follow the model as every setup object does.
    bool PurgeUnsupported(bool apply) override;
    // The cards in the slots, each followed by its setup's listing.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // The I/O addresses of the keyboard and I/O card setups that a slot selects.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    bool ReadFieldText(TextFormFile& file) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // The port-selection value of a port (1..3) of the card in a slot (1..2); 0 when the card has no
    // such port, for a slot or port out of range and on a model without expansion ports.
    int GetCardPort(int slot, int port) const;

    DFCardType m_card1Type{"Card1Type"};
    DFCardType m_card2Type{"Card2Type"};
    DSetupCardPBDP m_pbdp1;
    DSetupCardPBDP m_pbdp2;
    DSetupCardVR128J m_keyboardCard;
    DSetupCardVR64J m_ioCard;
    DSetupCardMemory m_memoryCard;

    // The setup of the card that slot 1 or 2 holds; null for a card without settings.
    DSetupObject* GetSelectedCard(int slot) const;

private:
    // The card setups in member order.
    std::array<DSetupObject*, 5> Cards() { return {&m_pbdp1, &m_pbdp2, &m_keyboardCard, &m_ioCard, &m_memoryCard}; }
};
