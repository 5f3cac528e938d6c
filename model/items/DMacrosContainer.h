#pragma once

#include "core/DContainer.h"
#include "model/items/DItemClass.h"

#include <string_view>

class DMacroEventContainer;

// The project's macros, in the user's order.
class DMacrosContainer final : public DItemClass<DMacrosContainer, DContainer, kTypeMacrosContainer>
{
public:
    static const RuntimeClass kRuntimeClass;

    bool AcceptsChildType(std::uint32_t type) const override { return type == kTypeMacroEventContainer; }

    // The first macro with that number or name (exact compare); null when none.
    DMacroEventContainer* FindByNumber(std::uint32_t number) const;
    DMacroEventContainer* FindByName(std::string_view name) const;
    // The name of the macro with that number, empty when none; the number of the macro with that
    // name, all bits set when none.
    std::string GetMacroName(std::uint32_t number) const;
    std::uint32_t GetMacroNumber(std::string_view name) const;
};
