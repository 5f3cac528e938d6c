#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

// One macro: a named, numbered sequence of steps in run order. Events and keys name it by number.
class DMacroEventContainer final : public DFieldItem<DMacroEventContainer, DContainer, kTypeMacroEventContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeMacroKey>;

    Field<DFName> m_name{"Name", 8};
    Field<DUnsigned> m_no{"No"};

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeMacroKey; }
    // Two macros are equivalent when their steps are, pairwise in order; name and number do not count.
    bool IsEquivalent(const DBase& other) const override { return IsEquivalentBody(other); }

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
