#pragma once

#include "model/DItemClass.h"
#include "model/DListContainer.h"
#include "model/DMacroEventContainer.h"

#include <string_view>

// The project's macros, in the user's order.
class DMacrosContainer final
    : public DItemClass<DMacrosContainer, DListContainer<DMacroEventContainer>, kTypeMacrosContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    DMacroEventContainer* GetMacroAt(std::size_t index) { return GetAt(index); }
    bool DeleteMacroAt(std::size_t index) { return RemoveAt(index); }
    DMacroEventContainer* AppendMacroCopy(const DMacroEventContainer& macro) { return AppendCopy(macro); }

    // The first macro with that number or name (exact compare); null when none.
    DMacroEventContainer* FindByNumber(std::uint32_t number) const;
    DMacroEventContainer* FindByName(std::string_view name) const;
    // The name of the macro with that number, empty when none; the number of the macro with that
    // name, all bits set when none.
    std::string GetMacroName(std::uint32_t number) const;
    std::uint32_t GetMacroNumber(std::string_view name) const;
    // Ascending by name, compared in capitals.
    void SortByName();

    // One MC record per macro through the model's macro adapter; false without one or when a
    // frame is refused.
    bool WriteToTerminal(TransferMessage& message) override;
    // One macro of the received record, kept when it has a name; false when the read fails.
    bool ReadFromTerminal(TransferMessage& message) override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;
};
