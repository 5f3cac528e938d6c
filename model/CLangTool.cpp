/*
 * Serves a project's language menus and dialogs: it lists character sets, system languages and
 * font sizes, and carries out the chosen commands. Character set and system language commands are
 * a base number plus a position in the list last filled, so a fill has to come before the command
 * that refers to it. UserLanguage turns a table, or the current language, into the index under
 * which the setup keeps its fields. SetCharSet asks the user, converts texts between 8 and 16 bits
 * and stores the setting; SettingStored then marks the project modified and tells the views.
 */
#include "model/CLangTool.h"

#include "core/DFFont.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/CLangChange.h"
#include "model/DAlarm.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DSetup.h"
#include "model/DSetupCountry.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "platform/Exceptions.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned kStringUserDefined = 943;
constexpr unsigned kStringBuiltIn = 944;
constexpr unsigned kStringUnicodeLosses = 913;
constexpr unsigned kStringSpecialHardware = 35300;
constexpr unsigned kStringToUnicode = 35301;
constexpr unsigned kStringFromUnicode = 35302;
constexpr unsigned kStringLanguageNumber = 35303;
constexpr unsigned kStringLettersLost = 62200;
constexpr unsigned kStringNoLetterLost = 62201;
// The view hints the tool sends: a block is about to go, the whole project changed, the texts'
// font changed.
constexpr int kHintBlockRemoving = 3;
constexpr int kHintProjectChanged = 4;
constexpr int kHintUnicodeFontChanged = 30;
// Stored system-language values below this are built-in languages, higher ones user-defined.
// FillSystemLanguageMenu has the same border as a literal 10, so the two must change together.
constexpr int kSystemLanguageCount = 10;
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
    std::vector<std::string> texts;
    for (const EnumEntry& entry : field.GetEnumArray())
        if (field.IsChoiceAvailable(entry.value))
            texts.push_back(DEnumerated::DisplayText(entry));
    return texts;
}

// The identity of the project the main window's language menu was last built for.
std::uint32_t& MenuProjectIdentity()
{
    // One value for the whole program, whichever tool asks, while m_menuBuilt belongs to one tool;
    // RefreshLanguageMenu needs both to agree before it leaves the menu as it is.
    static std::uint32_t identity = 0;
    return identity;
}

CLangTool::ViewNotifier& Notifier()
{
    // A function-local static is built at first use, so a notifier can be set during program start
    // whatever the order of other statics. Until one is set it is empty, and NotifyViews does
    // nothing.
    static CLangTool::ViewNotifier notifier;
    return notifier;
}

void NotifyViews(int hint, DBase* object = nullptr)
{
    if (Notifier())
        Notifier()(hint, object);
}

// The two questions before a language is converted; true when the user goes on. The way back from
// 16-bit texts names the letters that will become "?" (lost), or says that none will.
bool ConfirmConversion(bool toUnicode, std::u16string_view lost)
{
    std::u16string text;
    if (toUnicode) {
        text = AnsiToUtf16(LoadResString(kStringToUnicode) + "\n" + LoadResString(kStringUnicodeLosses));
    } else {
        // The letters apart, a letter of two units (a surrogate pair) kept whole.
        std::u16string listed;
        for (const char16_t unit : lost) {
            // The space goes before a unit unless the list is still empty or the unit is the low
            // half of a surrogate pair. Lost letters a and b give "a b", while D83D DE00 stays one
            // letter.
            if (!listed.empty() && !(unit >= 0xDC00 && unit <= 0xDFFF))
                listed += u' ';
            listed += unit;
        }
        text = AnsiToUtf16(LoadResString(kStringFromUnicode) + "\n") +
               (lost.empty() ? AnsiToUtf16(LoadResString(kStringNoLetterLost))
                             : TextNaming(LoadResString(kStringLettersLost), "%s", listed));
    }
    if (ShowMessage(text, {}, MessageIcon::Question, MessageButtons::OkCancel, MessageResult::Cancel) !=
        MessageResult::Ok)
        return false;
    // The glyphs of the new texts are read now, where their progress window may show; its Cancel
    // stops the conversion.
    try {
        // The way back to 8 bits needs no glyph table, so the user's agreement is enough there.
        // For 16 bits, a false from the loading also counts as a refusal.
        return !toUnicode || LoadUnicodeCharacterTable();
    } catch (const UserCancel&) {
        return false;
    }
}

} // namespace

void CLangTool::SetViewNotifier(ViewNotifier notifier)
{
    Notifier() = std::move(notifier);
}

void CLangTool::NotifyViewsOf(int hint)
{
    NotifyViews(hint);
}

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
    // A second call for the same project gives false, so the menu is not rebuilt needlessly; it is
    // rebuilt, for instance, after SettingStored has cleared m_menuBuilt or another project's
    // identity was recorded.
    if (m_menuBuilt && MenuProjectIdentity() == identity)
        return false;
    m_menuBuilt = true;
    MenuProjectIdentity() = identity;
    return true;
}

DTextLibraryTable* CLangTool::UserLanguage(DTextLibraryTable* table, int& index) const
{
    // Stays -1 whenever null is returned, so callers must test the returned table before they use
    // the index on the setup's arrays.
    index = -1;
    // A null table stands for the current language. The count is asked first, so a project without
    // user languages gives null.
    if (!table && m_project && m_project->BuiltTextIndex().GetTextTableCount() > 0)
        table = m_project->BuiltTextIndex().GetCurrentTextTable();
    if (!table)
        return nullptr;
    // Numbers are unsigned, so the lower bound is tested before the subtraction. A table numbered
    // kFirstUserLanguage gets index 0; one numbered kFirstUserLanguage + kLanguageCount lies just
    // outside and gives null.
    const std::uint32_t number = table->GetNumber();
    if (number < DTextLibraryTable::kFirstUserLanguage ||
        number >= DTextLibraryTable::kFirstUserLanguage + DSetupMultiLanguage::kLanguageCount)
        return nullptr;
    index = int(number - DTextLibraryTable::kFirstUserLanguage);
    return table;
}

int CLangTool::GetCurrentCharSet() const
{
    const DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return 0;
    int index = -1;
    // A current user language has a character set of its own; otherwise the country setup's
    // counts. A missing setup gives 0 as well, which a caller cannot tell from a stored 0.
    if (UserLanguage(nullptr, index))
        return int(setup->GetMultiLanguage().m_charSets[std::size_t(index)].GetValue());
    return int(setup->GetCountry().m_characterSet.GetValue());
}

void CLangTool::FillCharSetMenu(DTextLibraryTable* table, LanguageMenu& menu)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return;
    const DSetupMultiLanguage& languages = setup->GetMultiLanguage();
    int index = -1;
    const bool userLanguage = UserLanguage(table, index) != nullptr;
    const std::string current = userLanguage ? languages.m_charSets[std::size_t(index)].GetText()
                                             : setup->GetCountry().m_characterSet.GetText();
    const Terminal* terminal = m_project->GetTerminal();
    // Without the multi-language setup the Unicode entry is left out of the menu below, yet it
    // still takes a position in m_charSetChoices.
    const bool hasMultiLanguage = terminal && terminal->HasAdapterKind(AdapterKind::SetupMultiLanguage);

    // Keeps the Unicode text in the list, unlike FillCharSetCombo, so the offsets of the two can
    // differ. With the choices A, Unicode, B the menu gives B kCmdCharSet + 2 and the combo
    // kCmdCharSet + 1; a command must therefore be used with the list of the latest fill.
    m_charSetChoices = AcceptedChoiceTexts(setup->GetCountry().m_characterSet);
    for (std::size_t i = 0; i < m_charSetChoices.size(); ++i) {
        const std::string& text = m_charSetChoices[i];
        const bool checked = text == current;
        if (text != kUnicodeText) {
            menu.push_back({kCmdCharSet + int(i), text, checked, false, {}});
            continue;
        }
        if (!hasMultiLanguage)
            continue;
        LanguageMenuItem subsets{0, kUnicodeText, checked, false, {}};
        for (std::size_t k = 0; k < kUnicodeSubsets.size(); ++k) {
            const bool chosen =
                checked && userLanguage && languages.m_unicodeLangs[std::size_t(index)].GetValue() == k;
            subsets.popup.push_back(
                {kCmdUnicodeSubset + int(k), std::string(kUnicodeText) + " " + kUnicodeSubsets[k], chosen, false, {}});
        }
        menu.push_back(std::move(subsets));
    }
}

bool CLangTool::FillSystemLanguageMenu(DTextLibraryTable* table, LanguageMenu& menu)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return false;
    const DSetupCountry& country = setup->GetCountry();
    m_systemLanguageChoices = AcceptedChoiceTexts(country.m_language);
    int index = -1;
    DTextLibraryTable* language = UserLanguage(table, index);
    // Without a user language the country setup's language is the one to mark, and there is
    // neither a separator nor a user-defined entry.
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
    const int chosen = int(builtIn ? systemLanguage : systemLanguage - 10);
    bool marked = false;
    for (std::size_t i = 0; i < m_systemLanguageChoices.size(); ++i) {
        const bool checked = builtIn && chosen == int(i);
        marked = marked || checked;
        menu.push_back({kCmdSystemLanguage + int(i), m_systemLanguageChoices[i], checked, false, {}});
    }
    menu.push_back({});
    // A stored 12 makes chosen 2. For the language of index 2 that is its own user-defined system
    // language; for another index it is a borrowed one, which the loop below looks for.
    const bool own = !builtIn && chosen == index;
    menu.push_back({kCmdUserDefined, LoadResString(kStringUserDefined), own, false, {}});
    // Reached when no entry so far is marked, as when the language borrows another's system
    // language. The tables are added by index up to and including the one in use, then the loop
    // stops.
    if (!marked && !own)
        for (int j = 0; j < DSetupMultiLanguage::kLanguageCount; ++j) {
            const DTextLibraryTable* system = m_project->BuiltTextIndex().FindLanguageTable(j);
            if (!system)
                continue;
            const bool checked = !builtIn && chosen == j;
            menu.push_back({kCmdUserSystemLanguage + j, system->m_descr.GetText(), checked, true, {}});
            if (checked)
                break;
        }
    return language->IsUniCode();
}

void CLangTool::FillFontMenu(LanguageMenu& menu, DTextLibraryTable* table)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    if (!setup || !UserLanguage(table, index))
        return;
    const std::string current = setup->GetMultiLanguage().m_fonts[std::size_t(index)].GetText();
    const DFFont sizes;
    for (int choice = 0;; ++choice) {
        const std::string name = sizes.GetSizeChoice(choice);
        if (name.empty() || name == "Resizable")
            break;
        const auto font = std::find(kFontNames.begin(), kFontNames.end(), name);
        if (font == kFontNames.end() || !sizes.IsValidText(name))
            continue;
        // The command follows the place in kFontNames, not the loop's choice: "12x16" is kCmdFont
        // + 2 wherever DFFont lists it.
        menu.push_back({kCmdFont + int(font - kFontNames.begin()), name, name == current, false, {}});
    }
}

// ---- Texts and lookups

bool CLangTool::GetText(std::uint32_t number, std::string& text, std::u16string& wideText, bool& isUnicode,
                        int index)
{
    if (!m_project)
        return false;
    ProjectTextIndex& textIndex = m_project->BuiltTextIndex();
    // Looked up in the index's maps, so that the current languages stay as they are.
    const auto& tables = m_userTexts ? textIndex.UserTables() : textIndex.SystemTables();
    DTextLibraryTable* table = nullptr;
    // A negative index means the current language of the kind m_userTexts selects. From 0 on the
    // tables are searched, and an unknown index gives false with the outputs unwritten.
    if (index >= 0) {
        const auto found = tables.find(index);
        table = found == tables.end() ? nullptr : found->second;
    } else {
        table = m_userTexts ? textIndex.GetCurrentTextTable() : textIndex.GetCurrentLanguageTable();
    }
    if (!table)
        return false;
    isUnicode = table->IsUniCode();
    return ProjectTextIndex::GetEntryText(*table, number, text, wideText);
}

bool CLangTool::IsUnicode()
{
    if (!m_project || m_project->BuiltTextIndex().GetTextTableCount() == 0)
        return false;
    // The answer is cached: the tables are scanned while the state is kUnknown, and one 16-bit
    // language is enough for kUnicode. A conversion must therefore be told to SetUnicodeState, or
    // a stale answer stays.
    if (m_unicodeState == kUnknown) {
        const auto& tables = m_project->BuiltTextIndex().UserTables();
        const bool any = std::any_of(tables.begin(), tables.end(),
                                     [](const auto& entry) { return entry.second && entry.second->IsUniCode(); });
        m_unicodeState = any ? kUnicode : kNotUnicode;
    }
    return m_unicodeState == kUnicode;
}

bool CLangTool::IsUnicodeAvailable() const
{
    if (!m_project || m_project->IsConvertingToMultiLanguage())
        return false;
    const Terminal* terminal = m_project->GetTerminal();
    return terminal && terminal->HasAdapterKind(AdapterKind::SetupMultiLanguage) && m_project->IsMultiLanguageEnabled();
}

int CLangTool::IsUnicodeFontSupported() const
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    const DTextLibraryTable* language = setup ? UserLanguage(nullptr, index) : nullptr;
    if (!language || !language->IsUniCode())
        return -1;
    return DSetupMultiLanguage::IsFontSupported(setup->GetMultiLanguage().m_fonts[std::size_t(index)]);
}

int CLangTool::GetSystemLanguageCommand(DTextLibraryTable* table, bool& builtIn) const
{
    const DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    if (!setup || !UserLanguage(table, index))
        return 0;
    const std::uint32_t value = setup->GetMultiLanguage().m_sysLangs[std::size_t(index)].GetValue();
    builtIn = value < std::uint32_t(kSystemLanguageCount);
    // Values from 10 on give kCmdUserDefined without regard to whose system language it is;
    // GetUserSystemLanguageTable finds the table itself.
    return builtIn ? kCmdSystemLanguage + int(value) : kCmdUserDefined;
}

DTextLibraryTable* CLangTool::GetUserSystemLanguageTable(DTextLibraryTable* table) const
{
    const DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    if (!setup || !UserLanguage(table, index))
        return nullptr;
    const std::uint32_t value = setup->GetMultiLanguage().m_sysLangs[std::size_t(index)].GetValue();
    if (value < std::uint32_t(kSystemLanguageCount))
        return nullptr;
    const auto& systems = m_project->BuiltTextIndex().SystemTables();
    // Value 13 looks up system table 3, which may belong to another language than the one asked
    // about.
    const auto found = systems.find(int(value) - kSystemLanguageCount);
    return found == systems.end() ? nullptr : found->second;
}

std::string CLangTool::GetCharSetName(DTextLibraryTable* table) const
{
    const DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    if (!setup || !UserLanguage(table, index))
        return {};
    const DSetupMultiLanguage& languages = setup->GetMultiLanguage();
    const std::string text = languages.m_charSets[std::size_t(index)].GetText();
    const std::uint32_t subset = languages.m_unicodeLangs[std::size_t(index)].GetValue();
    // A subset out of range falls back to the plain character set text, so kUnicodeSubsets is not
    // read past its end. Unicode with subset 4 gives "Unicode Greek".
    if (text != kUnicodeText || subset >= kUnicodeSubsets.size())
        return text;
    return std::string(kUnicodeText) + " " + kUnicodeSubsets[subset];
}

std::string CLangTool::GetFontField(DTextLibraryTable* table) const
{
    const DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    if (!setup || !UserLanguage(table, index))
        return {};
    return setup->GetMultiLanguage().m_fonts[std::size_t(index)].GetText();
}

std::vector<std::string> CLangTool::GetUnicodeSubsetNames(bool longForm)
{
    std::vector<std::string> names;
    for (const char* subset : kUnicodeSubsets)
        names.push_back(longForm ? std::string(kUnicodeText) + " " + subset : std::string(subset));
    return names;
}

// ---- Choice lists of the dialogs

ChoiceList CLangTool::FillCharSetCombo(const std::string& selectedText)
{
    ChoiceList list;
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return list;
    const std::vector<std::string> choices = AcceptedChoiceTexts(setup->GetCountry().m_characterSet);
    m_charSetChoices.clear();
    for (const std::string& text : choices)
        if (text != kUnicodeText) {
            list.entries.push_back({text, kCmdCharSet + int(m_charSetChoices.size())});
            m_charSetChoices.push_back(text);
        }
    if (std::find(choices.begin(), choices.end(), kUnicodeText) != choices.end())
        for (std::size_t k = 0; k < kUnicodeSubsets.size(); ++k)
            list.entries.push_back({std::string(kUnicodeText) + " " + kUnicodeSubsets[k], kCmdUnicodeSubset + int(k)});
    const auto chosen = std::find_if(list.entries.begin(), list.entries.end(),
                                     [&](const ChoiceList::Entry& entry) { return entry.text == selectedText; });
    // A text that is not offered selects the first entry; an empty list gives -1.
    list.selected = list.entries.empty() ? -1 : chosen == list.entries.end() ? 0 : int(chosen - list.entries.begin());
    return list;
}

ChoiceList CLangTool::FillBuiltInSystemLanguageCombo(int command)
{
    ChoiceList list;
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return list;
    m_systemLanguageChoices = AcceptedChoiceTexts(setup->GetCountry().m_language);
    for (std::size_t i = 0; i < m_systemLanguageChoices.size(); ++i) {
        if (kCmdSystemLanguage + int(i) == command)
            list.selected = int(i);
        list.entries.push_back({m_systemLanguageChoices[i], kCmdSystemLanguage + int(i)});
    }
    return list;
}

ChoiceList CLangTool::FillUserSystemLanguageCombo(const DTextLibraryTable* table) const
{
    ChoiceList list;
    if (!m_project)
        return list;
    const ProjectTextIndex& textIndex = m_project->BuiltTextIndex();
    const std::string builtIn = LoadResString(kStringBuiltIn);
    const std::string userDefined = LoadResString(kStringUserDefined);
    // For each index the built-in table comes before the user-defined one, so the two kinds
    // alternate instead of forming two blocks.
    for (int index = 0; index < DSetupMultiLanguage::kLanguageCount; ++index)
        for (const auto& [kind, tables] : {std::pair{&builtIn, &textIndex.BuiltInTables()},
                                           std::pair{&userDefined, &textIndex.SystemTables()}}) {
            const auto found = tables->find(index);
            if (found == tables->end() || !found->second)
                continue;
            // Tables are compared by address, not by name, and the size before the push is the
            // coming entry's position.
            if (found->second == table)
                list.selected = int(list.entries.size());
            list.entries.push_back(
                {*kind + " " + OemToAnsi(found->second->m_descr.GetText()), int(found->second->GetNumber())});
        }
    return list;
}

ChoiceList CLangTool::FillLanguageCombo() const
{
    ChoiceList list;
    if (!m_project)
        return list;
    for (const auto& [index, table] : m_project->BuiltTextIndex().UserTables())
        if (table)
            list.entries.push_back({OemToAnsi(table->m_descr.GetText()), int(table->GetNumber())});
    list.selected = list.entries.empty() ? -1 : 0;
    return list;
}

// ---- Unicode use

bool CLangTool::SetUnicodeState(bool on)
{
    // The state changes before the removal, so a view that asks IsUnicode while it handles the
    // hints gets the new answer. The result tells whether data was removed, not whether the state
    // changed.
    if (on && m_unicodeState != kUnicode) {
        m_unicodeState = kUnicode;
        return RemoveUnicodeIncompatibleData();
    }
    // Back to unknown rather than kNotUnicode: another user language may still be 16-bit, and the
    // next IsUnicode scans the tables to find out.
    if (!on && m_unicodeState == kUnicode)
        m_unicodeState = kUnknown;
    return false;
}

bool CLangTool::RemoveUnicodeIncompatibleData()
{
    if (!m_project)
        return false;
    bool removed = false;
    if (auto* blocks = m_project->Get<DBlockContainer>(ProjectContents::kBlockList)) {
        // Numbers are gathered first because RemoveBlock changes the container whose children the
        // first loop walks.
        std::vector<std::uint32_t> textBlocks;
        for (const auto& child : blocks->Children())
            if (auto* block = dynamic_cast<DBlock*>(child.get()); block && block->IsTextBlock())
                textBlocks.push_back(block->GetNumber());
        for (std::uint32_t number : textBlocks) {
            // The views let go of the block before it goes.
            NotifyViews(kHintBlockRemoving, blocks->FindBlock(number));
            // The call stands before the "or", so that it runs even when an earlier block has
            // already set removed.
            removed = blocks->RemoveBlock(number) || removed;
        }
    }
    if (auto* alarms = m_project->Get<DContainer>(ProjectContents::kAlarms))
        for (const auto& child : alarms->Children())
            if (auto* alarm = dynamic_cast<DAlarm*>(child.get()); alarm && !alarm->m_mailTo.GetText().empty()) {
                alarm->m_mailTo.SetText("");
                removed = true;
            }
    if (removed)
        m_project->MarkModified();
    NotifyViews(kHintProjectChanged);
    return removed;
}

// ---- Commands of the language menus

void CLangTool::SettingStored()
{
    // Expects a project: the callers get here after they found a setup through m_project. Clearing
    // m_menuBuilt makes the next RefreshLanguageMenu answer true.
    m_project->MarkModified();
    m_menuBuilt = false;
    NotifyViews(kHintUnicodeFontChanged);
}

DTextLibraryTable* CLangTool::OwnSystemLanguage(int index) const
{
    // Relies on a non-null m_project and an index of 0 or more, which the callers get from
    // UserLanguage. The language of index 2 has its own system language when the stored value is
    // 12.
    const DSetup* setup = m_project->Get<DSetup>(ProjectContents::kSetup);
    // Its own user-defined system language; a built-in one or another's is none.
    if (!setup || setup->GetMultiLanguage().m_sysLangs[std::size_t(index)].GetValue() !=
                      std::uint32_t(kSystemLanguageCount + index))
        return nullptr;
    return m_project->BuiltTextIndex().FindLanguageTable(index);
}

void CLangTool::ConvertLanguage(DTextLibraryTable& table, int index, bool unicode)
{
    // The user language and its own system language change together, so both end with the same
    // text width; one borrowed from another language is left alone.
    table.SetUniCode(unicode);
    if (DTextLibraryTable* system = OwnSystemLanguage(index))
        system->SetUniCode(unicode);
}

bool CLangTool::ConfirmLeavingUnicode(const DTextLibraryTable& table, int index) const
{
    // The language's own system language goes into the search for lost letters because
    // ConvertLanguage will convert it as well.
    return ConfirmConversion(false, table.LettersLostIn8Bit(OwnSystemLanguage(index)));
}

bool CLangTool::OnMenuCommand(int command, DTextLibraryTable* table)
{
    // The half-open ranges rest on the order of the command bases. For character sets and system
    // languages the called function checks the offset against the filled list.
    if (command >= kCmdCharSet && command < kCmdSystemLanguage)
        return SetCharSetByCommand(command, table);
    if (command >= kCmdSystemLanguage && command < kCmdUserSystemLanguage)
        return SetBuiltInSystemLanguage(command, table);
    if (command == kCmdUserDefined)
        return SetUserSystemLanguage(table);
    if (command >= kCmdUnicodeSubset && command < kCmdFont)
        return OnUnicodeSubsetCommand(command, table);
    if (command >= kCmdFont && command < kCmdFont + int(kFontNames.size()))
        return OnFontCommand(command, table);
    return false;
}

bool CLangTool::IsCommandEnabled(int command)
{
    const Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!terminal)
        return false;
    int index = -1;
    const DTextLibraryTable* language = UserLanguage(nullptr, index);
    if (command >= kCmdCharSet && command < kCmdSystemLanguage)
        return std::size_t(command - kCmdCharSet) < m_charSetChoices.size();
    if (command >= kCmdSystemLanguage && command < kCmdUserSystemLanguage)
        return std::size_t(command - kCmdSystemLanguage) < m_systemLanguageChoices.size();
    if (command == kCmdUserDefined)
        return language != nullptr;
    if (command >= kCmdUnicodeSubset && command < kCmdFont)
        return std::size_t(command - kCmdUnicodeSubset) < kUnicodeSubsets.size() &&
               terminal->HasAdapterKind(AdapterKind::SetupMultiLanguage);
    if (command >= kCmdFont && command < kCmdFont + int(kFontNames.size()))
        return language && language->IsUniCode();
    return false;
}

bool CLangTool::SetCharSetByCommand(int command, DTextLibraryTable* table, bool confirmed)
{
    if (command >= kCmdUnicodeSubset && command < kCmdFont)
        return OnUnicodeSubsetCommand(command, table, confirmed);
    // A command below the base wraps to a huge offset here; the tests that follow refuse it before
    // the list is indexed.
    const std::size_t choice = std::size_t(command - kCmdCharSet);
    if (command < kCmdCharSet || choice >= m_charSetChoices.size())
        return false;
    // A copy: deleting a language starts the tool afresh, choice lists and all.
    const std::string text = m_charSetChoices[choice];
    return SetCharSet(text, table, confirmed);
}

int CLangTool::GetUnicodeSubsetCommand(const std::string& text)
{
    for (std::size_t k = 0; k < kUnicodeSubsets.size(); ++k)
        if (text == std::string(kUnicodeText) + " " + kUnicodeSubsets[k])
            return kCmdUnicodeSubset + int(k);
    return kCmdUnicodeSubset;
}

bool CLangTool::ConfirmCharSetConversion(const std::string& text, const DTextLibraryTable* copied)
{
    const bool wanted = text.starts_with(kUnicodeText);
    // A null copied counts as 8-bit. Past this test it can be null only when Unicode is wanted, so
    // the search for lost letters has a table to work on.
    if (wanted == (copied && copied->IsUniCode()))
        return true;
    return ConfirmConversion(wanted, wanted ? std::u16string() : copied->LettersLostIn8Bit());
}

bool CLangTool::SetCharSet(const std::string& text, DTextLibraryTable* table, bool confirmed)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return false;
    // A subset text takes a round trip: "Unicode Greek" becomes kCmdUnicodeSubset + 4, and
    // OnUnicodeSubsetCommand calls back with plain "Unicode". That text is not longer than
    // kUnicodeText, so the recursion ends there.
    if (text.starts_with(kUnicodeText) && text.size() > std::string_view(kUnicodeText).size())
        return SetCharSetByCommand(GetUnicodeSubsetCommand(text), table, confirmed);
    if (text == "Hebrew" && ShowMessage(LoadResString(kStringSpecialHardware), {}, MessageIcon::Information,
                                        MessageButtons::OkCancel) != MessageResult::Ok)
        return false;
    const bool wanted = text == kUnicodeText;
    int index = -1;
    DTextLibraryTable* language = UserLanguage(table, index);
    bool stored = false;
    // The project-wide switch is for a project of one language at most; with more, the current
    // language is converted as one chosen in the setup tree is, and keeps its translations.
    const bool projectWide = !table && m_project->BuiltTextIndex().GetTextTableCount() < 2;
    // A missing language counts as 8-bit. Choosing Unicode in a project without languages thus
    // goes to SetProjectUnicode, which makes one, while an 8-bit choice there goes to the country
    // setup below.
    if (projectWide && (language ? language->IsUniCode() : false) != wanted) {
        // Switching off deletes the one language here, so the pointer in language must not be used
        // afterwards; UserLanguage is asked afresh.
        stored = SetProjectUnicode(wanted);
        // Without a user language left the chosen character set is the country setup's.
        if (stored && !wanted && !UserLanguage(nullptr, index))
            setup->GetCountry().m_characterSet.SetText(text);
    } else if (!language) {
        setup->GetCountry().m_characterSet.SetText(text);
        stored = true;
    } else if (wanted == language->IsUniCode() || confirmed ||
               (wanted ? ConfirmConversion(true, {}) : ConfirmLeavingUnicode(*language, index))) {
        // The state goes first: switching it on may remove text blocks and empty the alarms'
        // m_mailTo while the language still has its 8-bit texts.
        if (wanted != language->IsUniCode()) {
            SetUnicodeState(wanted);
            ConvertLanguage(*language, index, wanted);
        }
        if (CLangChange* change = m_project->GetLangChange())
            change->SetChanged(CLangChange::kUserTexts);
        stored = setup->GetMultiLanguage().SetCharSetText(language, text) >= 0;
    }
    if (stored)
        SettingStored();
    return stored;
}

bool CLangTool::SetProjectUnicode(bool on)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    if (!setup)
        return false;
    int index = -1;
    DTextLibraryTable* language = UserLanguage(nullptr, index);
    // Going back deletes the only language, whose texts stay in the objects as plain texts; with
    // more languages the current one is converted and keeps its translations.
    if (!on && m_project->BuiltTextIndex().GetTextTableCount() < 2)
        return language && ConfirmLeavingUnicode(*language, index) && m_project->RemoveTextTable(index);
    // With two or more languages nothing is deleted, and both reasons to refuse are tested before
    // the state or a table is touched.
    if (!on) {
        if (!language || !ConfirmLeavingUnicode(*language, index))
            return false;
        SetUnicodeState(false);
        ConvertLanguage(*language, index, false);
        if (CLangChange* change = m_project->GetLangChange())
            change->SetChanged(CLangChange::kUserTexts);
        return true;
    }
    // Asked before the state is switched, because SetUnicodeState(true) may delete text blocks,
    // which a later Cancel could not bring back.
    if (!ConfirmConversion(true, {}))
        return false;
    SetUnicodeState(true);
    if (!language) {
        std::string name = LoadResString(kStringLanguageNumber);
        // The mark is replaced by hand: "No. %d" would become "No. 1". A text without the mark is
        // used as it is.
        if (const std::size_t number = name.find("%d"); number != std::string::npos)
            name = name.substr(0, number) + "1" + name.substr(number + 2);
        const int made = m_project->AddTextTable(nullptr, name);
        // UserLanguage is asked again to renew index as well, which was -1 until now and which
        // ConvertLanguage below needs.
        language = made < 0 ? nullptr : UserLanguage(nullptr, index);
        if (!language)
            return false;
    }
    ConvertLanguage(*language, index, true);
    setup->GetMultiLanguage().SetCharSetText(language, kUnicodeText);
    if (CLangChange* change = m_project->GetLangChange())
        change->SetChanged(CLangChange::kUserTexts);
    return true;
}

bool CLangTool::OnUnicodeSubsetCommand(int command, DTextLibraryTable* table, bool confirmed)
{
    // Has to come first: in a project without a user language it can create the one that
    // SetUnicodeSubset then looks up, and a refusal leaves the subset untouched.
    if (!SetCharSet(kUnicodeText, table, confirmed))
        return false;
    // Does nothing if the state is kUnicode already. It matters for a language that was 16-bit
    // before, where SetCharSet converts nothing and leaves the state as it was.
    SetUnicodeState(true);
    SetUnicodeSubset(command, table);
    SettingStored();
    return true;
}

bool CLangTool::SetUnicodeSubset(int command, DTextLibraryTable* table)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    // UserLanguage is part of the condition for its index, so a failed lookup returns before
    // m_unicodeLangs is indexed with -1.
    if (!setup || !UserLanguage(table, index) || command < kCmdUnicodeSubset ||
        command >= kCmdUnicodeSubset + int(kUnicodeSubsets.size()))
        return false;
    // Stores the position in kUnicodeSubsets, so "Greek" is 4; reordering that table would give
    // values already stored another meaning.
    setup->GetMultiLanguage().m_unicodeLangs[std::size_t(index)].SetValue(std::uint32_t(command - kCmdUnicodeSubset));
    return true;
}

bool CLangTool::SetBuiltInSystemLanguage(int command, DTextLibraryTable* table)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    const std::size_t choice = std::size_t(command - kCmdSystemLanguage);
    if (!setup || command < kCmdSystemLanguage || choice >= m_systemLanguageChoices.size())
        return false;
    int index = -1;
    if (DTextLibraryTable* language = UserLanguage(table, index))
        setup->GetMultiLanguage().SetSystemLanguage(language, std::uint32_t(choice));
    else
        setup->GetCountry().m_language.SetText(m_systemLanguageChoices[choice]);
    SettingStored();
    return true;
}

bool CLangTool::SetUserSystemLanguage(DTextLibraryTable* table)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    DTextLibraryTable* language = setup ? UserLanguage(table, index) : nullptr;
    // Without a language index is -1 and this gives 9, a built-in value; the test of language
    // comes first and keeps it from being stored. Index 2 gives 12.
    const std::uint32_t value = std::uint32_t(kSystemLanguageCount + index);
    if (!language || !setup->GetMultiLanguage().SetSystemLanguage(language, value))
        return false;
    SettingStored();
    return true;
}

bool CLangTool::OnFontCommand(int command, DTextLibraryTable* table)
{
    DSetup* setup = m_project ? m_project->Get<DSetup>(ProjectContents::kSetup) : nullptr;
    int index = -1;
    // The lookup is skipped without a setup, so a non-null language also proves that setup can be
    // dereferenced below.
    DTextLibraryTable* language = setup ? UserLanguage(table, index) : nullptr;
    if (!language)
        return false;
    DSetupMultiLanguage::FontNameOfCommand(*setup->GetMultiLanguage().GetFontField(language), unsigned(command));
    SettingStored();
    return true;
}
