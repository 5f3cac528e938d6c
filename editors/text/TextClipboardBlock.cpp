#include "editors/text/TextClipboardBlock.h"

#include "core/Archive.h"
#include "core/DMultiLangString.h"
#include "model/DTextLibraryTable.h"
#include "model/DTxStaticText.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "model/StaticTextEdit.h"
#include "model/TextBlockTyping.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A language of the texts carried: its name and whether its texts are 16-bit.
struct Language
{
    std::string name;
    bool wide = false;
};

// The project's languages while it keeps its texts in them; null otherwise.
ProjectTextIndex* LanguageIndex()
{
    ProjectContents* project = GetProjectContents();
    if (!project)
        return nullptr;
    const ProjectServices::LanguageStates states = project->GetLanguageStates();
    return states.library && !states.index ? &project->BuiltTextIndex() : nullptr;
}

std::vector<DMultiLangString*> TextsOf(DTextBlock& block)
{
    std::vector<DMultiLangString*> texts;
    ForEachMultiLangText(block, [&](DBase&, DMultiLangString& text) { texts.push_back(&text); });
    return texts;
}

// A text in each language, in that language's form: a fixed text's edit (a part of a text copied),
// else its entry, else the text shown.
std::vector<std::u16string> TextsInEveryLanguage(DBase& owner, DMultiLangString& text, const std::vector<Language>& languages)
{
    auto* fixed = dynamic_cast<DTxStaticText*>(&owner);
    std::vector<std::u16string> texts;
    if (const StaticTextEdit* edit = fixed && fixed->GetUnlistedText() == &text ? fixed->GetEdit() : nullptr) {
        for (std::size_t language = 0; language < edit->Count(); ++language)
            texts.push_back(edit->Text(language));
    } else {
        texts = LanguageTexts(text.GetValue());
    }
    if (texts.size() != languages.size()) {
        const std::u16string shown = StaticTextEdit::Widened(text.GetValue().GetText());
        texts.clear();
        for (const Language& language : languages)
            texts.push_back(StaticTextEdit::Convert(shown, false, language.wide));
    }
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

} // namespace

TextClipboardBlock::TextClipboardBlock(DTextBlock& copied)
{
    CopyBlock(copied);
    GetBlockWidthField().SetValue(copied.GetBlockWidth());
    while (std::unique_ptr<DBase> object = copied.RemoveHead())
        AddTail(std::move(object));
}

void TextClipboardBlock::Serialize(Archive& archive)
{
    DTextBlock::Serialize(archive);
    if (archive.IsStoring())
        WriteLanguageTexts(archive);
    else
        ReadLanguageTexts(archive);
}

void TextClipboardBlock::WriteLanguageTexts(Archive& archive)
{
    std::vector<Language> languages;
    if (ProjectTextIndex* index = LanguageIndex())
        for (const auto& [number, table] : index->UserTables())
            languages.push_back({table->m_descr.GetText(), table->IsUniCode()});
    archive.WriteDWord(std::uint32_t(languages.size()));
    for (const Language& language : languages) {
        archive.WriteString(language.name);
        archive.WriteDWord(language.wide ? 1 : 0);
    }
    std::vector<std::vector<std::u16string>> texts;
    if (!languages.empty())
        ForEachMultiLangText(*this, [&](DBase& owner, DMultiLangString& text) {
            texts.push_back(TextsInEveryLanguage(owner, text, languages));
        });
    archive.WriteDWord(std::uint32_t(texts.size()));
    for (const std::vector<std::u16string>& text : texts)
        for (const std::u16string& units : text)
            WriteUnits(archive, units);
}

void TextClipboardBlock::ReadLanguageTexts(Archive& archive)
{
    // Grown one by one: damaged counts end at the end of the input.
    std::vector<Language> languages;
    for (std::uint32_t count = archive.ReadDWord(); languages.size() < count;) {
        std::string name = archive.ReadString();
        languages.push_back({std::move(name), archive.ReadDWord() != 0});
    }
    std::vector<std::vector<std::u16string>> carried;
    for (std::uint32_t count = archive.ReadDWord(); carried.size() < count;) {
        carried.emplace_back();
        for (std::size_t language = 0; language < languages.size(); ++language)
            carried.back().push_back(ReadUnits(archive));
    }
    ProjectTextIndex* index = LanguageIndex();
    const std::vector<DMultiLangString*> texts = TextsOf(*this);
    if (!index || languages.empty() || texts.size() != carried.size())
        return;
    // Each language of the project takes the texts of the language of its name, else of its place,
    // else of the first one carried.
    std::vector<std::size_t> sources;
    std::vector<bool> wide;
    for (const auto& [number, table] : index->UserTables()) {
        const std::string& tableName = table->m_descr.GetText();
        const auto named = std::find_if(languages.begin(), languages.end(),
                                        [&](const Language& language) { return language.name == tableName; });
        const std::size_t place = sources.size();
        sources.push_back(named != languages.end() ? std::size_t(named - languages.begin())
                          : place < languages.size() ? place
                                                     : 0);
        wide.push_back(table->IsUniCode());
    }
    ProjectContents* project = GetProjectContents();
    const bool reuse = project->IsReUseIndexOn();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<std::u16string> wanted;
        for (std::size_t language = 0; language < sources.size(); ++language)
            wanted.push_back(StaticTextEdit::Convert(carried[i][sources[language]], languages[sources[language]].wide,
                                                     wide[language]));
        DMultiLangString& text = *texts[i];
        const std::uint32_t number = text.GetValue().GetTextNumber();
        if (reuse && number != 0 && EntryUnits(*index, number) == wanted)
            continue;
        // An empty text has no entry, as one typed empty has none.
        if (std::all_of(wanted.begin(), wanted.end(), [](const std::u16string& units) { return units.empty(); })) {
            text.SetTextNumber(0);
            text.AssignLocalText({});
            continue;
        }
        if (const std::uint32_t made = AddEntryInEveryLanguage(*index, wanted))
            text.SetTextNumber(made);
    }
    RecalcSize();
}
