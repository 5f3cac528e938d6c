#pragma once

#include "model/DItemClass.h"
#include "model/DListContainer.h"
#include "model/DMacroKey.h"
#include "model/ItemFields.h"

// One macro: a named, numbered sequence of steps in run order. Events and keys name it by number.
class DMacroEventContainer final
    : public DFieldItem<DMacroEventContainer, DListContainer<DMacroKey>, kTypeMacroEventContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeMacroKey>;

    Field<DFName> m_name{"Name", 8};
    Field<DUnsigned> m_no{"No"};

    DMacroKey* AppendStepCopy(const DMacroKey& step) { return AppendCopy(step); }
    DMacroKey* GetStepAt(std::size_t index) { return GetAt(index); }
    bool DeleteStepAt(std::size_t index) { return RemoveAt(index); }

    // Two macros are equivalent when their steps are, pairwise in order; name and number do not count.
    bool IsEquivalent(const DBase& other) const override { return IsEquivalentBody(other); }
    // The macro list writes and reads the macros.
    bool WriteToTerminal(TransferMessage&) override { return true; }
    bool ReadFromTerminal(TransferMessage&) override { return false; }
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    static bool EnumFields(DBase& object, int index, FieldRef& ref);

private:
    bool PrintStepLine(PrintContext& context, DMacroKey& step);
};
