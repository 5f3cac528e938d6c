/*
 * Works out the project's current character set and fills the menus for character set, system
 * language and font. UserLanguage is the turning point: when the table is a user language, its
 * index selects the entries in the multi-language setup, otherwise the country setup supplies the
 * current choice. The fill methods append to the caller's menu and do not clear it. Those for
 * character set and system language also rebuild the member lists that their command numbers refer
 * to, so a command has to be read against the latest fill.
 */
#include "model/items/CLangTool.h"

#include "core/DFFont.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/items/DTextLibraryTable.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupCountry.h"
#include "model/setup/DSetupMultiLanguage.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned kStringUserDefined = 943;
constexpr const char* kUnicodeText = "Unicode";

// The Unicode subsets a Unicode language names, by index.
constexpr std::array<const char*, 13> kUnicodeSubsets = {
    "Arabic", "Baltic",   "Chinese", "Cyrillic", "Greek",   "Hebrew", "Japanese",
    "Korean", "Western European (Latin)", "Taiwanese", "Turkish", "Vietnamese", "Others",
};

// The system-language font sizes, in the order of their commands.
constexpr std::array<const char*, 5> kFontNames = {"8x8", "8x16", "12x16", "16x8", "16x16"};

// The display texts of an enumeration's choices that the field accepts.
std::vector<std::string> AcceptedChoiceTexts(const DEnumerated& field)
{
    // Refused choices leave no gap, so command offsets count positions in this result.
    std::vector<std::string> texts;
    for (const EnumEntry& entry : field.GetEnumArray())
        if (field.IsChoiceAvailable(entry.value))
            texts.push_back(DEnumerated::DisplayText(entry));
    return texts;
}

// The identity of the project the main window's language menu was last built for.
std::uint32_t& MenuProjectIdentity()
{
    // Shared by all tools, because the menu belongs to the main window and not to one project.
    static std::uint32_t identity = 0;
    return identity;
}

} // namespace

// Assigning a new tool applies the member initialisers of the class, so a field added there is
// reset too. Only the project pointer is carried over.
void CLangTool::Reset()
{
    *this = CLangTool(m_project);
}

bool CLangTool::IsMultiLanguageActive() const
{
    return m_project && m_project->ShowsTextIndex();
}

bool CLangTool::RefreshLanguageMenu()
{
    if (!m_project)
        return false;
    const std::uint32_t identity = m_project->GetProjectIdentity();
    // The flag alone is not enough: another project's tool may have claimed the menu since.
    // Switching from project A to B and back to A returns true each time.
    if (m_menuBuilt && MenuProjectIdentity() == identity)
        return false;
    // Recorded before the caller builds anything; true means that the caller must build now, as
    // the next call returns false.
    m_menuBuilt = true;
    MenuProjectIdentity() = identity;
    return true;
}

DTextLibraryTable* CLangTool::UserLanguage(DTextLibraryTable* table, int& index) const
{
    // Callers may use the index only when the result is not null; -1 would be out of range for the
    // setup arrays.
    index = -1;
    // Without a table the project's current text table is used, if it has any.
    if (!table && m_project && m_project->BuiltTextIndex().GetTextTableCount() > 0)
        table = m_project->BuiltTextIndex().GetCurrentTextTable();
    if (!table)
        return nullptr;
    const std::uint32_t number = table->GetNumber();
    // The lower bound is tested before the subtraction below, which is unsigned and would wrap.
    // Number kFirstUserLanguage + 2 gives index 2.
    if (number < DTextLibraryTable::kFirstUserLanguage ||
        number >= DTextLibraryTable::kFirstUserLanguage + DSetupMultiLanguage::kLanguageCount)
        return nullptr;
    index = int(number - DTextLibraryTable::kFirstUserLanguage);
    return table;
}

int CLangTool::GetCurrentCharSet() const
{
    const DSetup* setup = m_project ? m_project->Get<DSetup>(DProject::kSetup) : nullptr;
    if (!setup)
        return 0;
    int index = -1;
    // Called for the index alone; null selects the table in use.
    if (UserLanguage(nullptr, index))
        return int(setup->GetMultiLanguage().m_charSets[std::size_t(index)].GetValue());
    return int(setup->GetCountry().m_characterSet.GetValue());
}

void CLangTool::FillCharSetMenu(DTextLibraryTable* table, LanguageMenu& menu)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(DProject::kSetup) : nullptr;
    if (!setup)
        return;
    const DSetupMultiLanguage& languages = setup->GetMultiLanguage();
    int index = -1;
    const bool userLanguage = UserLanguage(table, index) != nullptr;
    const std::string current = userLanguage ? languages.m_charSets[std::size_t(index)].GetText()
                                             : setup->GetCountry().m_characterSet.GetText();
    const Terminal* terminal = m_project->GetTerminal();
    const bool hasMultiLanguage = terminal && terminal->HasAdapterKind(AdapterKind::SetupMultiLanguage);

    m_charSetChoices = AcceptedChoiceTexts(setup->GetCountry().m_characterSet);
    for (std::size_t i = 0; i < m_charSetChoices.size(); ++i) {
        const std::string& text = m_charSetChoices[i];
        const bool checked = text == current;
        // Commands count positions in m_charSetChoices, not in the menu, so leaving out the
        // Unicode entry does not shift the numbers after it.
        if (text != kUnicodeText) {
            menu.push_back({kCmdCharSet + int(i), text, checked, false, {}});
            continue;
        }
        if (!hasMultiLanguage)
            continue;
        // The entry only opens the popup and carries command 0; the choices are the subset
        // commands inside.
        LanguageMenuItem subsets{0, kUnicodeText, checked, false, {}};
        for (std::size_t k = 0; k < kUnicodeSubsets.size(); ++k) {
            // userLanguage must be tested before the array access, since the index is -1 without a
            // user language.
            const bool chosen =
                checked && userLanguage && languages.m_unicodeLangs[std::size_t(index)].GetValue() == k;
            subsets.popup.push_back(
                {kCmdUnicodeSubset + int(k), std::string(kUnicodeText) + " " + kUnicodeSubsets[k], chosen, false, {}});
        }
        menu.push_back(std::move(subsets));
    }
}

// Returns true only when the table is a user language that uses Unicode; every other path gives
// false, even though the menu may have been filled.
bool CLangTool::FillSystemLanguageMenu(DTextLibraryTable* table, LanguageMenu& menu)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(DProject::kSetup) : nullptr;
    if (!setup)
        return false;
    const DSetupCountry& country = setup->GetCountry();
    m_systemLanguageChoices = AcceptedChoiceTexts(country.m_language);
    int index = -1;
    DTextLibraryTable* language = UserLanguage(table, index);
    // Without a user language the country setup's language is marked by its text and no
    // user-defined entries follow.
    if (!language) {
        const std::string current = country.m_language.GetText();
        for (std::size_t i = 0; i < m_systemLanguageChoices.size(); ++i)
            menu.push_back({kCmdSystemLanguage + int(i), m_systemLanguageChoices[i],
                            m_systemLanguageChoices[i] == current, false, {}});
        return false;
    }

    // Below 10 a built-in system language, from 10 on the user-defined one of index value - 10.
    const std::uint32_t systemLanguage = setup->GetMultiLanguage().m_sysLangs[std::size_t(index)].GetValue();
    const bool builtIn = systemLanguage < 10;
    // A stored 3 means built-in language 3, a stored 13 the user-defined language with index 3.
    const int chosen = int(builtIn ? systemLanguage : systemLanguage - 10);
    bool marked = false;
    for (std::size_t i = 0; i < m_systemLanguageChoices.size(); ++i) {
        const bool checked = builtIn && chosen == int(i);
        marked = marked || checked;
        menu.push_back({kCmdSystemLanguage + int(i), m_systemLanguageChoices[i], checked, false, {}});
    }
    menu.push_back({});
    // True when the language serves as its own system language: index 3 with a stored 13.
    const bool own = !builtIn && chosen == index;
    menu.push_back({kCmdUserDefined, LoadResString(kStringUserDefined), own, false, {}});
    // Needed only while nothing above is checked, that is when another user language is chosen or
    // the stored number matches no listed entry.
    if (!marked && !own)
        for (int j = 0; j < DSetupMultiLanguage::kLanguageCount; ++j) {
            const DTextLibraryTable* system = m_project->BuiltTextIndex().FindLanguageTable(j);
            if (!system)
                continue;
            const bool checked = !builtIn && chosen == j;
            menu.push_back({kCmdUserSystemLanguage + j, system->m_descr.GetText(), checked, true, {}});
            // The list ends at the checked language: a stored 12 shows the existing tables among
            // 0, 1 and 2. If none matches, all existing tables are listed.
            if (checked)
                break;
        }
    return language->IsUniCode();
}

void CLangTool::FillFontMenu(LanguageMenu& menu, DTextLibraryTable* table)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(DProject::kSetup) : nullptr;
    int index = -1;
    if (!setup || !UserLanguage(table, index))
        return;
    const std::string current = setup->GetMultiLanguage().m_fonts[std::size_t(index)].GetText();
    const DFFont sizes;
    // The loop has no count; an empty name or "Resizable" ends it.
    for (int choice = 0;; ++choice) {
        const std::string name = sizes.GetSizeChoice(choice);
        if (name.empty() || name == "Resizable")
            break;
        const auto font = std::find(kFontNames.begin(), kFontNames.end(), name);
        if (font == kFontNames.end() || !sizes.IsValidText(name))
            continue;
        // The command follows the place in kFontNames, not the order of DFFont: 16x8 is always
        // kCmdFont + 3.
        menu.push_back({kCmdFont + int(font - kFontNames.begin()), name, name == current, false, {}});
    }
}
