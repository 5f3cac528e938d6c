/*
 * Keeps the language settings of a terminal project and ties them to the text library tables of
 * the project. EntryOf turns a table into an entry number, and the getters and setters use that
 * number to reach the parallel arrays. Choosing a user-defined system language goes through
 * ProvideSystemLanguage, which finds or asks for the language before the value is stored. On a
 * model change ConfirmSystemLanguageRemoval puts the question first, and PurgeUnsupported then
 * removes the languages and resets the entries that used them.
 */
#include "model/DSetupMultiLanguage.h"

#include "core/FontSize.h"
#include "core/ObjectAdapter.h"
#include "core/StringTable.h"
#include "core/Validation.h"
#include "model/DSetup.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "model/TSetupRules.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr unsigned kIdsRemoveSystemLanguages = 28201;

// The system-font commands and their font names.
struct FontCommand
{
    unsigned command;
    const char* name;
};
constexpr FontCommand kFontCommands[] = {
    {30276, "8x8"}, {30277, "8x16"}, {30278, "12x16"}, {30279, "16x8"}, {30280, "16x16"},
};
// The command of "8x16", which CommandOfFontName returns for a name that is not in the table.
constexpr unsigned kDefaultFontCommand = 30277;

// Builds an array whose elements are all constructed from the same key. The index sequence just
// supplies N expansions; the cast to void drops the index itself.
template <class Field, std::size_t N>
std::array<Field, N> Repeat(const char* key)
{
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        return std::array<Field, N>{((void)i, Field(key))...};
    }(std::make_index_sequence<N>());
}

TMultiLanguageRules* CurrentAdapter()
{
    return dynamic_cast<TMultiLanguageRules*>(GetCurrentAdapter(AdapterKind::SetupMultiLanguage));
}

// The font of a "WxH" name; 0 x 0 for anything else.
FontSize ParseFontName(const std::string& name)
{
    int width = 0;
    int height = 0;
    char rest = 0;
    // The trailing %c catches leftover characters: "8x16" converts two items and passes, "8x16b"
    // converts three and "8x" one, so both of those fall back to 0 x 0.
    if (std::sscanf(name.c_str(), "%dx%d%c", &width, &height, &rest) != 2)
        width = height = 0;
    return FontSize(width, height, name);
}

} // namespace

const RuntimeClass DSetupMultiLanguage::kRuntimeClass = {"DSetupMultiLanguage", 0, &DSetupObject::kRuntimeClass,
                                                         &DSetupMultiLanguage::Create};

DSetupMultiLanguage::DSetupMultiLanguage()
{
    // Without a multi-language adapter the fonts start with an empty text.
    const TMultiLanguageRules* adapter = CurrentAdapter();
    const std::string font = adapter ? adapter->GetDefaultFontName() : std::string();
    for (FontField& field : m_fonts)
        field.SetText(font);
    ApplyModelDefaults();
}

bool DSetupMultiLanguage::CharSetField::IsChoiceAvailable(std::uint32_t n) const
{
    // The country adapter knows the choices under its own key.
    CharacterSetField candidate;
    // A throwaway field carries the choice to the country adapter, so this object's own value
    // stays as it is while choices are tested.
    candidate.SetValue(n);
    return ValidateWithAdapter(kTypeSetupCountry, candidate);
}

std::array<DUnsigned, DSetupMultiLanguage::kLanguageCount> DSetupMultiLanguage::MakeNumbers(const char* key)
{
    return Repeat<DUnsigned, kLanguageCount>(key);
}

std::array<SetupUsedField<DUnsigned, kTypeSetupMultiLanguage>, DSetupMultiLanguage::kLanguageCount>
DSetupMultiLanguage::MakeSysLangs()
{
    return Repeat<SetupUsedField<DUnsigned, kType>, kLanguageCount>("SysLang");
}

std::array<DSetupMultiLanguage::FontField, DSetupMultiLanguage::kLanguageCount> DSetupMultiLanguage::MakeFonts()
{
    return Repeat<FontField, kLanguageCount>("SystenLangFont");
}

bool DSetupMultiLanguage::EnumFields(DBase& object, int index, FieldRef& ref)
{
    auto& o = static_cast<DSetupMultiLanguage&>(object);
    if (index == 0 || index == 1) {
        ref.field = index == 0 ? static_cast<DDataField*>(&o.m_enable) : &o.m_io;
        return true;
    }
    // Indexes 2 to 41 form four groups of ten, one for each array. Index 25, for example, gives
    // group 2 and entry 3, which is m_sysLangs[3].
    const int group = (index - 2) / kLanguageCount;
    const int entry = (index - 2) % kLanguageCount;
    // Integer division rounds toward zero, so an index of -1 would also come out as group 0; the
    // test for index < 2 is what refuses it.
    if (index < 2 || group > 3)
        return false;
    const auto i = std::size_t(entry);
    DDataField* const fields[] = {&o.m_charSets[i], &o.m_unicodeLangs[i], &o.m_sysLangs[i], &o.m_fonts[i]};
    ref.field = fields[group];
    ref.repeatIndex = entry;
    return true;
}

int DSetupMultiLanguage::EntryOf(const DTextLibraryTable* table)
{
    if (!table)
        return -1;
    const std::uint32_t number = table->GetNumber();
    const std::uint32_t first = DTextLibraryTable::kFirstUserLanguage;
    // Table 1003 gives entry 3, while 999 and 1010 give -1.
    return number >= first && number < first + kLanguageCount ? int(number - first) : -1;
}

bool DSetupMultiLanguage::SetSystemLanguage(DTextLibraryTable* table, std::uint32_t value)
{
    const int entry = EntryOf(table);
    // ProvideSystemLanguage stands last because it may open a dialog: a table without an entry or
    // a value out of range is refused before the user is asked. Nothing is stored when it fails.
    if (entry < 0 || value >= 2 * kLanguageCount || !ProvideSystemLanguage(table, value))
        return false;
    m_sysLangs[std::size_t(entry)].SetValue(value);
    SetModified(true);
    return true;
}

bool DSetupMultiLanguage::ProvideSystemLanguage(DTextLibraryTable* table, std::uint32_t value)
{
    const int entry = EntryOf(table);
    // A built-in language needs nothing from the project, so values below 10 succeed at once for a
    // table that has an entry.
    if (entry < 0 || value < kLanguageCount)
        return entry >= 0;
    // An object that is not the current project's own setup still looks for the language in the
    // current project.
    ProjectContents* project = OwningProject() ? OwningProject() : GetProjectContents();
    // Value 13 stands for the user-defined system language 3.
    const int systemIndex = int(value) - kLanguageCount;
    DTextLibraryTable* system = project ? project->BuiltTextIndex().FindLanguageTable(systemIndex) : nullptr;
    if (!system) {
        const DialogRequest request{DialogKind::UserDefinedSystemLanguage, entry, systemIndex};
        return User().RunDialog(request) == MessageResult::Ok;
    }
    // The conversion goes one way: a Unicode user table needs a Unicode system table, but an 8-bit
    // user table leaves a Unicode system table alone.
    if (table->IsUniCode() && !system->IsUniCode())
        system->SetUniCode(true);
    return true;
}

// On -1 the builtIn argument is left untouched, so test the result before reading it.
int DSetupMultiLanguage::GetSystemLanguage(const DTextLibraryTable* table, bool& builtIn) const
{
    const int entry = EntryOf(table);
    if (entry < 0)
        return -1;
    const int value = int(m_sysLangs[std::size_t(entry)].GetValue());
    builtIn = value < kLanguageCount;
    return builtIn ? value : value - kLanguageCount;
}

// Unlike SetSystemLanguage, this neither checks the range of the value nor calls SetModified; both
// are left to the caller.
bool DSetupMultiLanguage::SetSysLangValue(const DTextLibraryTable* table, std::uint32_t value)
{
    const int entry = EntryOf(table);
    if (entry < 0)
        return false;
    m_sysLangs[std::size_t(entry)].SetValue(value);
    return true;
}

int DSetupMultiLanguage::SetCharSetText(const DTextLibraryTable* table, std::string_view text)
{
    if (!table)
        return 0;
    const int entry = EntryOf(table);
    if (entry >= 0)
        m_charSets[std::size_t(entry)].SetText(text);
    return entry;
}

int DSetupMultiLanguage::GetCharSet(const DTextLibraryTable* table) const
{
    if (!table)
        return -1;
    const int entry = EntryOf(table);
    return entry < 0 ? 0 : int(m_charSets[std::size_t(entry)].GetValue());
}

std::string DSetupMultiLanguage::GetLanguageName(const DTextLibraryTable* table) const
{
    const int entry = EntryOf(table);
    return entry < 0 ? std::string() : m_charSets[std::size_t(entry)].GetText();
}

int DSetupMultiLanguage::GetLanguageIndex(const DTextLibraryTable* table)
{
    if (!table)
        return -1;
    const std::uint32_t number = table->GetNumber();
    // The three number ranges are tried in turn, so tables 1003, 1103 and 1203 all give 3.
    for (std::uint32_t first : {DTextLibraryTable::kFirstUserLanguage, DTextLibraryTable::kFirstBuiltInLanguage,
                                DTextLibraryTable::kFirstSystemLanguage})
        if (number >= first && number < first + kLanguageCount)
            return int(number - first);
    return -1;
}

DSetupMultiLanguage::FontField* DSetupMultiLanguage::GetFontField(const DTextLibraryTable* table)
{
    const int entry = EntryOf(table);
    return entry < 0 ? nullptr : &m_fonts[std::size_t(entry)];
}

bool DSetupMultiLanguage::IsValidFontName(std::string_view text)
{
    // The adapter just has to exist; the name itself is checked against the fixed list in
    // kFontCommands.
    return CurrentAdapter() && ValidateFontName(text) == 0;
}

int DSetupMultiLanguage::ValidateFontName(std::string_view name)
{
    const auto named = [name](const FontCommand& font) { return name == font.name; };
    return std::any_of(std::begin(kFontCommands), std::end(kFontCommands), named) ? ::kValid : kErrNotValid;
}

int DSetupMultiLanguage::IsFontSupported(const FontField& font)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetFontIndex(ParseFontName(font.GetText())) : 0;
}

bool DSetupMultiLanguage::SetFontFromTerminal(FontField& font, int code)
{
    const Terminal* terminal = GetCurrentTerminal();
    const std::string name = terminal ? terminal->GetFontName(code) : std::string();
    // An empty name means that there is no terminal or that it has no font for the code; the field
    // then keeps its text.
    if (name.empty())
        return false;
    font.SetText(name);
    return true;
}

void DSetupMultiLanguage::FontNameOfCommand(FontField& font, unsigned command)
{
    const char* name = "8x16";
    for (const FontCommand& entry : kFontCommands)
        if (entry.command == command)
            name = entry.name;
    font.SetText(name);
}

// Reverses FontNameOfCommand for the listed fonts: 30278 gives "12x16", which gives 30278 again.
unsigned DSetupMultiLanguage::CommandOfFontName(const FontField& font)
{
    const std::string name = font.GetText();
    for (const FontCommand& entry : kFontCommands)
        if (name == entry.name)
            return entry.command;
    return kDefaultFontCommand;
}

ProjectContents* DSetupMultiLanguage::OwningProject() const
{
    // The setup holds its objects without parent links: the current project's is asked.
    ProjectContents* project = GetProjectContents();
    const auto* setup = project ? project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    // Compares addresses, so a copy of the setup object does not count as owned. PurgeUnsupported
    // on such a copy gets no project and removes no languages.
    return setup && &setup->GetMultiLanguage() == this ? project : nullptr;
}

bool DSetupMultiLanguage::WouldRemoveSystemLanguages(ProjectContents* project)
{
    const Terminal* previous = GetPreviousTerminal();
    const Terminal* current = GetCurrentTerminal();
    // Models are told apart by display name, so two terminals with the same name count as no
    // change.
    if (!previous || !current || !project || previous->GetDisplayName() == current->GetDisplayName())
        return false;
    for (int i = 0; i < kLanguageCount; ++i)
        if (project->BuiltTextIndex().FindLanguageTable(i))
            return true;
    return false;
}

bool DSetupMultiLanguage::PurgeUnsupported(bool apply)
{
    // The question is the model change's own, asked before anything is applied: the query pass
    // stays silent.
    ProjectContents* project = OwningProject();
    // Worked out before the removal below, because the same question asked afterwards would find
    // the languages gone.
    const bool changed = WouldRemoveSystemLanguages(project);
    if (changed && !apply)
        return true;
    if (changed) {
        for (int i = 0; i < kLanguageCount; ++i) {
            if (!project->BuiltTextIndex().FindLanguageTable(i))
                continue;
            project->RemoveLanguage(i);
            // The text index is asked again after the removal instead of keeping an earlier
            // pointer. Value 0 is a built-in language, so this call opens no dialog.
            SetSystemLanguage(project->BuiltTextIndex().FindTextTable(i), 0);
            // A language of another index that used the removed one falls back as well.
            for (auto& entry : m_sysLangs)
                if (entry.GetValue() == std::uint32_t(kLanguageCount + i))
                    entry.SetValue(0);
        }
    }
    // The base call stands first so that it runs even when changed is already true.
    return DSetupObject::PurgeUnsupported(apply) || changed;
}

bool ConfirmSystemLanguageRemoval(ProjectContents& project)
{
    if (!DSetupMultiLanguage::WouldRemoveSystemLanguages(&project))
        return true;
    // Any answer other than Ok counts as a refusal.
    return ShowMessage(LoadResString(kIdsRemoveSystemLanguages), {}, MessageIcon::Information,
                       MessageButtons::OkCancel) == MessageResult::Ok;
}
