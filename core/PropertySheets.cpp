/*
 * Maps object type numbers to the functions that run their property sheets, and opens the sheet
 * for existing and new objects. Registration has to come before editing, since a type that is not
 * found counts as not edited.
 */
#include "core/PropertySheets.h"

#include "core/DBase.h"

#include <map>

namespace {

std::map<std::uint32_t, PropertySheetLauncher>& Launchers()
{
    // Built on first use, so registrations made during static initialisation find a ready map.
    static std::map<std::uint32_t, PropertySheetLauncher> launchers;
    return launchers;
}

} // namespace

void RegisterPropertySheet(std::uint32_t typeId, PropertySheetLauncher launcher)
{
    if (launcher)
        Launchers()[typeId] = launcher;
    else
        Launchers().erase(typeId);
}

PropertySheetLauncher FindPropertySheet(std::uint32_t typeId)
{
    const auto found = Launchers().find(typeId);
    return found != Launchers().end() ? found->second : nullptr;
}

// An accepted sheet may have changed the object's size: the holder's total follows.
bool DBase::EditProperties(int page)
{
    const PropertySheetLauncher launcher = FindPropertySheet(GetType());
    if (!launcher)
        return false;
    const std::uint32_t before = GetSize();
    if (!launcher(*this, page, false))
        return false;
    RecalcSize();
    // The signed difference lets an object shrink: from 40 to 32 the parent gets -8.
    if (m_parent && GetSize() != before)
        m_parent->AdjustChildrenSize(int(GetSize()) - int(before));
    return true;
}

bool EditNewObjectProperties(DBase& object)
{
    const PropertySheetLauncher launcher = FindPropertySheet(object.GetType());
    return launcher && launcher(object, 0, true);
}
