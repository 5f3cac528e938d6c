#pragma once

#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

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

    Field<DUnsigned> m_no{"No"};
    TypeField m_type;
    SecurityLevelField m_securityLevel;
    IOEventTypeField m_ioEventType;
    Field<IOValueKind> m_io{"IO"};
    Field<BlockNoKind> m_blockNo{"BlockNo"};
    Field<DUnsigned> m_value{"Value", 0, 65535, 1};
    Field<DString> m_eventValue{"EventValue"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetKeyNo(std::uint32_t number) { m_no.SetValue(number); }
    bool IsEmptyIOStep() const { return m_type.GetValue() == kKeyFunctionIO && m_io.GetText().empty(); }

    // Same function and target and the same security level.
    bool IsEquivalent(const DBase& other) const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    KeyFunctionFields Functions() const;
};
