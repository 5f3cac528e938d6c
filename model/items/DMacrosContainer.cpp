/*
 * Looks macros up by number or name with a linear walk in list order, and translates one into the
 * other. GetMacroName and GetMacroNumber build on the two finders, so with duplicates the first
 * macro in the list decides.
 */
#include "model/items/DMacrosContainer.h"

#include "model/items/DMacroEventContainer.h"

const RuntimeClass DMacrosContainer::kRuntimeClass = {"DMacrosContainer", 0, &DContainer::kRuntimeClass,
                                                      &DMacrosContainer::Create};

DMacroEventContainer* DMacrosContainer::FindByNumber(std::uint32_t number) const
{
    for (const auto& child : Children())
        if (auto* macro = static_cast<DMacroEventContainer*>(child.get()); macro->m_no.GetValue() == number)
            return macro;
    return nullptr;
}

DMacroEventContainer* DMacrosContainer::FindByName(std::string_view name) const
{
    for (const auto& child : Children())
        if (auto* macro = static_cast<DMacroEventContainer*>(child.get()); macro->m_name.GetString() == name)
            return macro;
    return nullptr;
}

std::string DMacrosContainer::GetMacroName(std::uint32_t number) const
{
    const DMacroEventContainer* macro = FindByNumber(number);
    // An empty result can also come from a macro whose name is empty.
    return macro ? macro->m_name.GetString() : std::string();
}

std::uint32_t DMacrosContainer::GetMacroNumber(std::string_view name) const
{
    const DMacroEventContainer* macro = FindByName(name);
    // Callers must test for 0xFFFFFFFF before using the result as a macro number.
    return macro ? macro->m_no.GetValue() : 0xFFFFFFFF;
}
