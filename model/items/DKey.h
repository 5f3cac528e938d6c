#pragma once

#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

// What one physical key does: write a signal, jump to a block, log in, handle recipes or alarms,
// run a macro ... The model's key adapter says which fields and choices exist.
class DKey final : public DFieldItem<DKey, DBase, kTypeKey>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeKey>;

    DKey() = default;
    explicit DKey(std::uint32_t number) { SetNumber(number); }

    Field<DUnsigned> m_no{"No"};
    Field<KeyTypeKind> m_type{"Type", KeyFunctionChoices(), kKeyFunctionIO};
    SecurityLevelField m_securityLevel;
    Field<DEnumerated> m_ioEventType{"IOEventType", IOEventTypeChoices(), 1};
    Field<IOValueKind> m_io{"IO"};
    Field<BlockNoKind> m_blockNo{"BlockNo"};
    Field<DUnsigned> m_value{"Value"};
    Field<DString> m_eventValue{"EventValue"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    // An I/O key without address stands for a key without definition.
    bool IsBlank() const { return m_type.GetValue() == kKeyFunctionIO && m_io.GetText().empty(); }
    bool IsEmpty() const { return IsBlank(); }

    // Same function and target and the same security level; value and event are not compared.
    bool IsEquivalent(const DBase& other) const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    KeyFunctionFields Functions() const;
};
