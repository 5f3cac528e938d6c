#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

class TMacroKeyRules;
class TextFormFile;

// One step of a macro, described the way a function key is: a numbered step with a function and,
// by function, a signal with its event, a block to jump to, or a value.
class DMacroKey final : public DFieldItem<DMacroKey, DBase, kTypeMacroKey>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeMacroKey>;

    // A step writes a signal or jumps to a block.
    class TypeField : public Field<KeyTypeKind>
    {
    public:
        TypeField() : Field<KeyTypeKind>("Type", KeyFunctionChoices(), kKeyFunctionIO) {}
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };

    // Momentary and grouped events are not offered for steps.
    class IOEventTypeField : public Field<DEnumerated>
    {
    public:
        IOEventTypeField() : Field<DEnumerated>("IOEventType", IOEventTypeChoices(), 1) {}
        bool IsChoiceAvailable(std::uint32_t n) const override;
    };

    // Numbers that every value passes: the step number and the block of a jump.
    template <class Kind>
    class AnyNumberField : public Field<Kind>
    {
    public:
        using Field<Kind>::Field;
        bool IsInRange(std::uint32_t) const override { return true; }
    };

    // The macro step adapter's defaults where the model has one.
    DMacroKey();

    // Step 0, an I/O step without signal or event value, block 0, value 1, the first event kind.
    void SetDefaults();
    // I/O and block jumps only (1005).
    static int ValidateType(std::uint32_t type);
    // Momentary and grouped events are refused (1005).
    static int ValidateIOEventType(std::uint32_t event);

    AnyNumberField<DUnsigned> m_no{"No"};
    TypeField m_type;
    SecurityLevelField m_securityLevel;
    IOEventTypeField m_ioEventType;
    DAdapterIOField<IOValueKind, kTypeMacroKey> m_io{"IO"};
    AnyNumberField<BlockNoKind> m_blockNo{"BlockNo"};
    Field<DUnsigned> m_value{"Value", 0, 65535, 1};
    Field<DString> m_eventValue{"EventValue"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetKeyNo(std::uint32_t number) { m_no.SetValue(number); }
    bool IsEmptyIOStep() const { return m_type.GetValue() == kKeyFunctionIO && m_io.GetText().empty(); }

    // The current model's macro step adapter; null without one.
    static TMacroKeyRules* GetMacroKeyAdapter();

    void Initialize() override;
    // The adapter's check; fails without one. A failure names the step's macro.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    // Same function and target and the same security level.
    bool IsEquivalent(const DBase& other) const override;
    // Steps are edited in the macro dialog.
    bool EditProperties(int) override { return true; }
    // "Macro: <the macro's name>".
    std::string GetTypeDisplayName() const override;
    bool LinkMacroEvents(BlockReferenceSink&) override { return true; }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    // The one-line description of the macro dialog's list: the function (with the event and its
    // value), then the block, the value or the address with its name.
    std::string DescribeEvent() const;
    // One step of the older import text: 0 unless the file stands before a "Key" section.
    int ReadLegacyText(TextFormFile& file);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    KeyFunctionFields Functions() const;
};
