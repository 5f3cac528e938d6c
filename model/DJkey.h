#pragma once

#include "core/PrintSelection.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupObject.h"
#include "model/SetupFields.h"

#include <memory>

class DKeyContainer;
class DLEDContainer;
class DTextStripContainer;
class TerminalPainter;

// One expansion keyboard: a station of the keyboard network with its own function keys, LEDs and
// key label strips, each in a container the keyboard owns.
class DJkey final : public DSetupLeaf<DJkey>
{
public:
    static constexpr std::uint32_t kType = kTypeJkey;
    static const RuntimeClass kRuntimeClass;
    // The function keys and LEDs of a station.
    static constexpr int kFirstKey = 1;
    static constexpr int kKeyCount = 16;
    static constexpr int kLEDCount = 16;
    static constexpr int GetLastKey() { return kFirstKey + kKeyCount - 1; }

    DJkey();
    ~DJkey() override;

    void Initialize() override;
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    using DSetupObject::Verify;
    // The keyboard adapter's check; passes on a model without one.
    bool Verify(std::uint32_t context, DDataField*& failing) override;
    // The own fields, then the LEDs, the keys and the strips, each asked every time; the OR.
    bool PurgeUnsupported(bool apply) override;
    bool CheckIOAddresses() override;
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    // "<keyboard product name> <station>".
    std::string GetTypeDisplayName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override { return selection.setup != 0; }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // The keyboard painter of the current model's keyboard adapter, or fallback on a model without
    // one; either is bound to this keyboard.
    TerminalPainter* GetPainter(TerminalPainter* fallback);

    DKeyContainer& GetKeys() const { return *m_keys; }
    DLEDContainer& GetLEDs() const { return *m_leds; }
    DTextStripContainer& GetTextStrips() const { return *m_strips; }

    SetupUsedField<DUnsigned, kType> m_station{"Station"};
    SetupUsedField<DBoolean, kType> m_ledAck{"LEDAck"};
    SetupAcceptedIOField<kType> m_ioEnable{"IOEnable"};
    SetupAcceptedIOField<kType> m_ioDim{"IODim"};
    SetupUsedField<DUnsigned, kType> m_numFKeys{"NumFKeys"};
    SetupUsedField<DUnsigned, kType> m_numLEDs{"NumLEDs"};

private:
    // Three new empty containers owned by the keyboard, then the adapter's defaults.
    void CreateChildren();
    void Adopt(std::unique_ptr<DKeyContainer> keys, std::unique_ptr<DLEDContainer> leds,
               std::unique_ptr<DTextStripContainer> strips);

    std::unique_ptr<DKeyContainer> m_keys;
    std::unique_ptr<DLEDContainer> m_leds;
    std::unique_ptr<DTextStripContainer> m_strips;
};

// The expansion keyboards of the terminal, in list order; the last sub-object of the setup.
class DJkeyContainer final : public DSetupContainer<kTypeJkeyContainer>
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DJkeyContainer>(); }
    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeJkey; }

    // The first keyboard of that station; null when none.
    DJkey* FindByStation(std::uint32_t station) const;
    // Appends a copy of keyboard; null when the list refuses it.
    DJkey* AddCopy(const DJkey& keyboard);
    // Deletes the first keyboard of that station; false when none.
    bool RemoveByStation(std::uint32_t station);

    // Record 49: an ENQ before each keyboard, which its adapter writes with its keys and LEDs.
    bool WriteToTerminal(TransferMessage& message) override;
    // By the frame's sequence: 0 a new keyboard, 1 its keys, 2 its LEDs.
    bool ReadFromTerminal(TransferMessage& message) override;
    // The keyboards compared in order; no keyboard changes hands.
    bool IsEquivalent(const DBase& other) const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override { return selection.compact == 0; }
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override { return selection.setup != 0; }

private:
    DJkey* m_reading = nullptr;  // the keyboard whose keys and LEDs an upload reads next
};
