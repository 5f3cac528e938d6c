#include "model/LanguageTextValues.h"

#include "core/Archive.h"
#include "core/DMultiLangString.h"
#include "model/DAlarmGroup.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTxStaticText.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "model/StaticTextEdit.h"
#include "model/TextBlockTyping.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace {

// The project's languages while it keeps its texts in them; null otherwise.
ProjectTextIndex* LanguageIndex()
{
    ProjectContents* project = GetProjectContents();
    if (!project)
        return nullptr;
    const ProjectServices::LanguageStates states = project->GetLanguageStates();
    return states.library && !states.index ? &project->BuiltTextIndex() : nullptr;
}

// The texts that are values of their own: every multi-language text but a group name that refers
// to its group's entry.
void ForEachOwnText(DBase& object, const std::function<void(DBase&, DMultiLangString&)>& visit)
{
    ForEachMultiLangText(object, [&](DBase& owner, DMultiLangString& text) {
        if (!text.IsKindOf(kKindGroupName) || dynamic_cast<DAlarmGroup*>(&owner))
            visit(owner, text);
    });
}

// A text in each language, in that language's form: a fixed text's edit (a part of a text copied
// from a text block), else its entry, else the text shown.
std::vector<std::u16string> TextsInEveryLanguage(DBase& owner, DMultiLangString& text, std::size_t languages)
{
    auto* fixed = dynamic_cast<DTxStaticText*>(&owner);
    if (const StaticTextEdit* edit = fixed && fixed->GetUnlistedText() == &text ? fixed->GetEdit() : nullptr) {
        std::vector<std::u16string> texts;
        for (std::size_t language = 0; language < edit->Count(); ++language)
            texts.push_back(edit->Text(language));
        if (texts.size() == languages)
            return texts;
    }
    if (text.GetValue().IsWorkingCopy())
        return {};
    std::vector<std::u16string> texts = LanguageTexts(text.GetValue());
    if (texts.size() == languages)
        return texts;
    const std::u16string shown = StaticTextEdit::Widened(text.GetValue().GetText());
    texts.clear();
    for (const auto& [number, table] : GetProjectContents()->BuiltTextIndex().UserTables())
        texts.push_back(StaticTextEdit::Convert(shown, false, table->IsUniCode()));
    return texts;
}

void WriteUnits(Archive& archive, const std::u16string& units)
{
    archive.WriteDWord(std::uint32_t(units.size()));
    for (char16_t unit : units)
        archive.WriteWord(unit);
}

std::u16string ReadUnits(Archive& archive)
{
    // Grown unit by unit: a damaged count ends at the end of the input, not in a huge allocation.
    const std::uint32_t count = archive.ReadDWord();
    std::u16string units;
    for (std::uint32_t i = 0; i < count; ++i)
        units.push_back(char16_t(archive.ReadWord()));
    return units;
}

// An entry that holds the texts in every language; 0 when none does.
std::uint32_t FindEntryInEveryLanguage(ProjectTextIndex& index, const std::vector<std::u16string>& texts)
{
    DTextLibraryTable* current = index.GetCurrentTextTable();
    if (!current)
        return 0;
    for (auto [key, entry] : current->EntriesInHashOrder())
        if (auto* text = dynamic_cast<DTextLibraryTextBase*>(entry);
            text && text->GetNumber() != 0 && EntryUnits(index, text->GetNumber()) == texts)
            return text->GetNumber();
    return 0;
}

bool HasEntry(ProjectTextIndex& index, std::uint32_t number)
{
    std::string text;
    std::u16string wideText;
    return number != 0 && index.GetCurrentTextTable()
           && ProjectTextIndex::GetEntryText(*index.GetCurrentTextTable(), number, text, wideText);
}

} // namespace

LanguageTextValues LanguageTextValues::Of(DBase& object)
{
    LanguageTextValues values;
    ProjectTextIndex* index = LanguageIndex();
    if (!index || index->UserTables().empty())
        return values;
    for (const auto& [number, table] : index->UserTables())
        values.m_languages.push_back({table->m_descr.GetText(), table->IsUniCode()});
    ForEachOwnText(object, [&](DBase& owner, DMultiLangString& text) {
        values.m_texts.push_back(TextsInEveryLanguage(owner, text, values.m_languages.size()));
    });
    return values;
}

void LanguageTextValues::Write(Archive& archive) const
{
    archive.WriteDWord(std::uint32_t(m_languages.size()));
    for (const Language& language : m_languages) {
        archive.WriteString(language.name);
        archive.WriteDWord(language.wide ? 1 : 0);
    }
    archive.WriteDWord(std::uint32_t(m_texts.size()));
    for (const std::vector<std::u16string>& text : m_texts) {
        archive.WriteDWord(text.empty() ? 0 : 1);
        for (const std::u16string& units : text)
            WriteUnits(archive, units);
    }
}

LanguageTextValues LanguageTextValues::Read(Archive& archive)
{
    // Grown one by one: damaged counts end at the end of the input.
    LanguageTextValues values;
    for (std::uint32_t count = archive.ReadDWord(); values.m_languages.size() < count;) {
        std::string name = archive.ReadString();
        values.m_languages.push_back({std::move(name), archive.ReadDWord() != 0});
    }
    for (std::uint32_t count = archive.ReadDWord(); values.m_texts.size() < count;) {
        std::vector<std::u16string>& text = values.m_texts.emplace_back();
        if (archive.ReadDWord() != 0)
            for (std::size_t language = 0; language < values.m_languages.size(); ++language)
                text.push_back(ReadUnits(archive));
    }
    return values;
}

void LanguageTextValues::EnterInto(DBase& object, Landing landing) const
{
    ProjectTextIndex* index = LanguageIndex();
    std::vector<DMultiLangString*> texts;
    ForEachOwnText(object, [&](DBase&, DMultiLangString& text) { texts.push_back(&text); });
    if (!index || m_languages.empty() || texts.size() != m_texts.size())
        return;
    // Each language of the project takes the texts of the language of its name, else of its place,
    // else of the first one carried.
    std::vector<std::size_t> sources;
    std::vector<bool> wide;
    for (const auto& [number, table] : index->UserTables()) {
        const std::string& tableName = table->m_descr.GetText();
        const auto named = std::find_if(m_languages.begin(), m_languages.end(),
                                        [&](const Language& language) { return language.name == tableName; });
        const std::size_t place = sources.size();
        sources.push_back(named != m_languages.end() ? std::size_t(named - m_languages.begin())
                          : place < m_languages.size() ? place
                                                       : 0);
        wide.push_back(table->IsUniCode());
    }
    ProjectContents& project = *GetProjectContents();
    const bool reuse = project.IsReUseIndexOn();
    std::set<std::uint32_t> taken;  // entries texts of this object took already
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (m_texts[i].empty())
            continue;
        std::vector<std::u16string> wanted;
        for (std::size_t language = 0; language < sources.size(); ++language)
            wanted.push_back(StaticTextEdit::Convert(m_texts[i][sources[language]], m_languages[sources[language]].wide,
                                                     wide[language]));
        DMultiLangString& text = *texts[i];
        // An empty text has no entry, as one typed empty has none.
        if (std::all_of(wanted.begin(), wanted.end(), [](const std::u16string& units) { return units.empty(); })) {
            text.SetTextNumber(0);
            text.AssignLocalText({});
            continue;
        }
        std::uint32_t number = landing == Landing::Foreign ? 0 : text.GetValue().GetTextNumber();
        const bool exists = HasEntry(*index, number);
        const bool holds = exists && EntryUnits(*index, number) == wanted;
        // Whether no other text refers to the entry: asked only where it decides, it walks the project.
        std::optional<bool> own;
        const auto isOwn = [&] {
            if (!own)
                own = exists && !taken.count(number) && !project.IsTextReferredElsewhere(number, text.GetValue());
            return *own;
        };
        if (!(holds && (reuse || landing == Landing::Restore || isOwn()))) {
            if (const std::uint32_t found = reuse ? FindEntryInEveryLanguage(*index, wanted) : 0)
                number = found;
            else if (isOwn())
                StoreInEveryLanguage(*index, number, wanted);
            else
                number = AddEntryInEveryLanguage(*index, wanted);
        }
        if (number == 0)
            continue;
        taken.insert(number);
        text.SetTextNumber(number);
        text.GetValue().GetText();  // the cached texts follow the entry
    }
}
