/*
 * Holds the one opener of the macro editor for the whole program and gives the macro-choosing
 * pages sorted names and the text for a macro that is missing. The opener starts null, so a caller
 * tests what GetMacroEditorOpener returns before running it.
 */
#include "dialogs/objects/MacroEditing.h"

#include "core/StringTable.h"
#include "model/DMacrosContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned kStringMissingMacro = 35000;

MacroEditorOpener g_opener = nullptr;

} // namespace

MacroEditorOpener SetMacroEditorOpener(MacroEditorOpener opener)
{
    return std::exchange(g_opener, opener);
}

MacroEditorOpener GetMacroEditorOpener()
{
    return g_opener;
}

std::vector<std::string> SortedMacroNames()
{
    std::vector<std::string> names;
    if (DMacrosContainer* macros = GetMacrosContainer())
        for (const auto& child : macros->Children())
            names.push_back(static_cast<const DMacroEventContainer&>(*child).m_name.GetString());
    // Capitals are used only for comparing, so the names keep their own spelling; names equal in
    // capitals stay in project order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return OemToUpper(a) < OemToUpper(b); });
    return names;
}

std::string MissingMacroText(const std::string& name)
{
    std::string text = LoadResString(kStringMissingMacro);
    // Only the first %s is replaced; a text without one comes back unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

void ShowMissingMacro(const std::string& name)
{
    ShowMessage(MissingMacroText(name), {}, MessageIcon::Exclamation);
}
