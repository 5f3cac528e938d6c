#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

class TKeyRules;
class TextFormFile;

// What one physical key does: write a signal, jump to a block, log in, handle recipes or alarms,
// run a macro ... The model's key adapter says which fields and choices exist.
class DKey final : public DFieldItem<DKey, DBase, kTypeKey>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeKey>;

    // The key adapter's defaults; with a number, the adapter's defaults of that key, then the number.
    DKey();
    explicit DKey(std::uint32_t number);

    DAdapterNumberField<DUnsigned, kTypeKey> m_no{"No"};
    DAdapterChoiceField<KeyTypeKind, kTypeKey> m_type{"Type", KeyFunctionChoices(), kKeyFunctionIO};
    SecurityLevelField m_securityLevel;
    DAdapterChoiceField<DEnumerated, kTypeKey> m_ioEventType{"IOEventType", IOEventTypeChoices(), 1};
    DAdapterIOField<IOValueKind, kTypeKey> m_io{"IO"};
    Field<BlockNoKind> m_blockNo{"BlockNo"};
    DAdapterNumberField<DUnsigned, kTypeKey> m_value{"Value"};
    Field<DString> m_eventValue{"EventValue"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    // An I/O key without address stands for a key without definition.
    bool IsBlank() const { return m_type.GetValue() == kKeyFunctionIO && m_io.GetText().empty(); }
    bool IsEmpty() const { return IsBlank(); }
    // Sets "EventValue" from a typed text in the form the event asks: a group number for a grouped
    // event, a bit or a word for an analog event as the signal is a bit or not, else as typed. The
    // signal and the event are set first.
    void SetEventValueText(const std::string& text);

    // The model's key adapter or, on a model without one, its expansion keyboard's; null when
    // neither exists.
    static TKeyRules* GetKeyAdapter();

    void Initialize() override;
    bool IsSupportedByTerminal() const override { return DBase::IsSupportedByTerminal() || GetKeyAdapter(); }
    // The key adapter's check; fails without one. A failure is reported with the key's name.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    // Same function and target and the same security level; value and event are not compared.
    bool IsEquivalent(const DBase& other) const override;
    // The adapter writes the key (object id 0) or reads one.
    bool WriteToTerminal(TransferMessage& message) override;
    bool ReadFromTerminal(TransferMessage& message) override;
    // A key has no dialog of its own.
    bool EditProperties(int) override { return true; }
    // "Global Function key F3", "Block 12: Local Function key F3".
    std::string GetTypeDisplayName() const override;
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    // The keys of a block or an expansion keyboard (not the project's).
    bool IsBlockKey() const;
    // The owning block's number; 65535 for the project's keys.
    std::uint32_t GetOwnerBlockNumber() const;

    // One key of the older import text: 0 unless the file stands before a "Key" section.
    int ReadLegacyKeySection(TextFormFile& file);
    // One key of a text-block description's function-key section: the next key section nested
    // deeper than depth, read in the key's own text form. Sections of other kinds are passed over
    // with what they nest. False, with nothing read, at the end of the input or at a section no
    // deeper than depth (the file then stands on it).
    bool ReadDescription(TextFormFile& file, unsigned depth);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // The fields of the key's function.
    KeyFunctionFields Functions() const;

private:
    // The owner of the key's container; null without container or owner.
    DBase* GetOwner() const;
};
