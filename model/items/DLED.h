#pragma once

#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

// One LED of the terminal's front (or of an expansion keyboard) and the signal that drives it.
class DLED final : public DFieldItem<DLED, DBase, kTypeLED>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeLED>;

    DLED() = default;
    explicit DLED(std::uint32_t number) { SetNumber(number); }

    Field<DUnsigned> m_no{"No"};
    Field<IOValueKind> m_io{"IO"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    // An LED without address stands for an LED without definition.
    bool IsEmpty() const { return m_io.GetText().empty(); }

    // "LED L3".
    std::string GetTypeDisplayName() const override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
