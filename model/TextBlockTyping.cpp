/*
 * Gives the fixed texts of a block edits that hold one text per user language, and on Commit
 * writes them to the project's text library. A language's position in the order of UserTables is
 * the index shared by m_tables, m_wide, the edits and the vectors that the free functions
 * exchange. Commit takes the edits off the texts, gives the texts their entry numbers and then
 * removes entries left without a reference. It compares against the numbers gathered in the
 * constructor, so the typing must begin before the block or the library changes.
 */
#include "model/TextBlockTyping.h"

#include "core/DMultiLangString.h"
#include "core/MultiLangText.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"

#include <algorithm>
#include <iterator>

namespace {

// A language's text into its table: a 16-bit language's as it is, an 8-bit language's units as
// its OEM bytes.
void Store(DTextLibraryTable& table, std::uint32_t number, const std::u16string& text)
{
    if (table.IsUniCode())
        ProjectTextIndex::StoreWideText(table, number, text);
    else
        ProjectTextIndex::StoreText(table, number, StaticTextEdit::Narrowed(text));
}

} // namespace

// The result has one element for each user table, even where the entry is missing, so that an
// index into it always means the same language.
std::vector<std::u16string> EntryUnits(ProjectTextIndex& index, std::uint32_t number)
{
    std::vector<std::u16string> texts;
    for (const auto& [language, table] : index.UserTables()) {
        std::string narrow;
        std::u16string wide;
        // A language that lost the entry has no letters of it: "Text deleted" is only what it shows.
        if (!ProjectTextIndex::GetEntryText(*table, number, narrow, wide))
            narrow.clear(), wide.clear();
        texts.push_back(table->IsUniCode() ? wide : StaticTextEdit::Widened(narrow));
    }
    return texts;
}

std::vector<std::u16string> LanguageTexts(const MultiLangText& text)
{
    ProjectContents* project = GetProjectContents();
    if (!project || text.GetTextNumber() == 0)
        return {};
    const ProjectServices::LanguageStates states = project->GetLanguageStates();
    // With states.index set the texts show as numbers, so there are no letters to hand out.
    if (!states.library || states.index)
        return {};
    return EntryUnits(project->BuiltTextIndex(), text.GetTextNumber());
}

std::uint32_t AddEntryInEveryLanguage(ProjectTextIndex& index, const std::vector<std::u16string>& texts)
{
    const std::map<int, DTextLibraryTable*>& tables = index.UserTables();
    const auto current = std::find_if(tables.begin(), tables.end(),
                                      [&](const auto& entry) { return entry.second == index.GetCurrentTextTable(); });
    const auto at = std::size_t(std::distance(tables.begin(), current));
    // Without a current table among the user tables, or with a text count that differs from
    // theirs, texts[at] could not be read as the current language's text.
    if (current == tables.end() || texts.size() != tables.size())
        return 0;
    // Entered in the current language's form, as a text typed there is; then each language's own.
    const std::uint32_t number = current->second->IsUniCode()
                                     ? index.AddWideTextToAllTables(texts[at], false)
                                     : index.AddTextToAllTables(StaticTextEdit::Narrowed(texts[at]), false);
    if (number == 0)
        return 0;
    // The add call got only the current language's text, so each table is now set to its own.
    StoreInEveryLanguage(index, number, texts);
    return number;
}

// Pairs texts with tables by position: surplus texts are ignored, and tables beyond the last text
// keep what they have.
void StoreInEveryLanguage(ProjectTextIndex& index, std::uint32_t number, const std::vector<std::u16string>& texts)
{
    std::size_t language = 0;
    for (const auto& [key, table] : index.UserTables())
        if (language < texts.size())
            Store(*table, number, texts[language++]);
}

std::unique_ptr<TextBlockTyping> TextBlockTyping::Begin(DTextBlock& block)
{
    ProjectContents* project = GetProjectContents();
    if (!project)
        return nullptr;
    const ProjectServices::LanguageStates states = project->GetLanguageStates();
    if (!states.library || states.index)
        return nullptr;
    ProjectTextIndex& index = project->BuiltTextIndex();
    std::vector<DTextLibraryTable*> tables;
    std::optional<std::size_t> edited;
    for (const auto& [number, table] : index.UserTables()) {
        if (table == index.GetCurrentTextTable())
            edited = tables.size();
        tables.push_back(table);
    }
    // The current table must be a user table, since its position tells which language the typing
    // goes into. This also means that m_tables is never empty in a typing that has begun.
    if (!edited)
        return nullptr;
    return std::unique_ptr<TextBlockTyping>(new TextBlockTyping(block, *project, std::move(tables), *edited));
}

// The two number sets are taken last because NumbersInLibrary reads m_tables. They are the state
// that Commit later compares with.
TextBlockTyping::TextBlockTyping(DTextBlock& block, ProjectContents& project, std::vector<DTextLibraryTable*> tables,
                                 std::size_t edited)
    : m_block(block), m_project(project), m_tables(std::move(tables)), m_edited(edited)
{
    for (const DTextLibraryTable* table : m_tables)
        m_wide.push_back(table->IsUniCode());
    m_numbersBefore = NumbersInBlock();
    m_entriesBefore = NumbersInLibrary();
}

std::set<std::uint32_t> TextBlockTyping::NumbersInBlock() const
{
    std::set<std::uint32_t> numbers;
    ForEachMultiLangText(m_block, [&](DBase&, DMultiLangString& text) {
        if (const std::uint32_t number = text.GetValue().GetTextNumber())
            numbers.insert(number);
    });
    return numbers;
}

// Reads the first user language's table only, so an entry counts here when that table has it.
std::set<std::uint32_t> TextBlockTyping::NumbersInLibrary() const
{
    std::set<std::uint32_t> numbers;
    std::vector<DBase*> entries;
    m_tables.front()->AppendChildrenTo(entries);
    for (const DBase* child : entries)
        if (const auto* entry = dynamic_cast<const DTextLibraryTextBase*>(child))
            numbers.insert(entry->GetNumber());
    return numbers;
}

// A block with no parent is not reached by the project's count, so its texts are added here.
// Without them Commit would take the entries used only by such a block for unused and remove them.
std::map<std::uint32_t, std::size_t> TextBlockTyping::CountReferences() const
{
    std::map<std::uint32_t, std::size_t> references = m_project.CountTextReferences();
    if (!m_block.GetParent())
        ForEachMultiLangText(m_block, [&](DBase&, DMultiLangString& text) { ++references[text.GetValue().GetTextNumber()]; });
    return references;
}

// The text owns the edit and later calls return the same one, so changes add up. The reference
// must not be kept past Commit, which takes the edit and destroys it.
StaticTextEdit& TextBlockTyping::EditOf(DTxStaticText& text)
{
    if (StaticTextEdit* edit = text.GetEdit())
        return *edit;
    const MultiLangText& value = text.GetUnlistedText()->GetValue();
    if (const std::uint32_t number = value.GetTextNumber()) {
        text.SetEdit(std::make_unique<StaticTextEdit>(
            StaticTextEdit::Entry(EntryUnits(m_project.BuiltTextIndex(), number), m_wide, m_edited)));
    } else {
        // A text of no entry yet is entered as it shows now.
        text.SetEdit(m_wide[m_edited] ? NewTyped(value.GetWideText()) : NewTypedFromOem(value.GetText()));
    }
    return *text.GetEdit();
}

std::unique_ptr<StaticTextEdit> TextBlockTyping::NewTyped(std::u16string text) const
{
    return std::make_unique<StaticTextEdit>(StaticTextEdit::Typed(std::move(text), m_wide, m_edited));
}

std::unique_ptr<StaticTextEdit> TextBlockTyping::NewTypedFromOem(std::string_view oem, std::u16string_view letters) const
{
    // Letters count only when they match the characters one to one. Three characters with two
    // letters, or with none, go through Unit one by one instead.
    const bool asTyped = m_wide[m_edited] && letters.size() == oem.size();
    std::u16string units;
    for (std::size_t i = 0; i < oem.size(); ++i)
        units.push_back(asTyped ? letters[i] : Unit(oem[i]));
    return NewTyped(std::move(units));
}

char16_t TextBlockTyping::Unit(char character) const
{
    // The placeholder stands for the typed letter only while one is set; otherwise the same
    // character is converted like any other.
    if (m_letter && character == m_placeholder)
        return *m_letter;
    const std::u16string unit = StaticTextEdit::Convert(StaticTextEdit::Widened(std::string(1, character)), false,
                                                        m_wide[m_edited]);
    // A character whose conversion yields nothing still takes one unit, so the text keeps one unit
    // per character.
    return unit.empty() ? u'?' : unit[0];
}

void TextBlockTyping::SetTypedLetter(std::optional<char16_t> letter, char placeholder)
{
    m_letter = letter;
    m_placeholder = placeholder;
}

// Works in two passes: first each edited text gets its entry, then entries that have lost their
// last reference are removed. The removal has to wait until all texts have their final numbers.
void TextBlockTyping::Commit()
{
    // Counted only when an entry changes: a typing that changed nothing asks nothing of the project.
    std::optional<std::map<std::uint32_t, std::size_t>> references;
    for (const auto& child : m_block.Children()) {
        auto* text = dynamic_cast<DTxStaticText*>(child.get());
        if (!text || !text->GetEdit())
            continue;
        // The text has no edit from here on, even when nothing changed and the loop moves on.
        const std::unique_ptr<StaticTextEdit> edit = text->TakeEdit();
        DMultiLangString& field = *text->GetUnlistedText();
        std::uint32_t number = field.GetValue().GetTextNumber();
        if (edit->IsTyped() || number == 0) {
            std::vector<std::u16string> texts;
            for (std::size_t language = 0; language < m_tables.size(); ++language)
                texts.push_back(edit->Text(language));
            // An empty text gets number 0, which means no entry, instead of an entry holding
            // nothing.
            number = edit->Cells() == 0 ? 0 : AddEntryInEveryLanguage(m_project.BuiltTextIndex(), texts);
        } else {
            std::vector<std::size_t> changed;
            for (std::size_t language = 0; language < m_tables.size(); ++language)
                if (edit->HasChanged(language))
                    changed.push_back(language);
            if (changed.empty())
                continue;
            if (!references)
                references = CountReferences();
            // Another text shares the entry: it keeps the entry as it is, this text takes a copy.
            if ((*references)[number] > 1) {
                // Lowering the count lets the last sharer keep the entry. If two changed texts
                // share entry 12, the first sees 2, takes a copy and leaves 1; the second then
                // changes entry 12 itself.
                --(*references)[number];
                number = m_project.BuiltTextIndex().DuplicateText(number);
            }
            for (std::size_t language : changed)
                Store(*m_tables[language], number, edit->Text(language));
        }
        field.SetTextNumber(number);
        text->RecalcSize();
        text->SetModified(true);
    }
    // Candidates are the numbers the block referred to at the start and no longer does, and the
    // entries added to the library since. Entries outside these two groups are left alone, even if
    // nothing refers to them.
    std::set<std::uint32_t> candidates;
    std::ranges::set_difference(m_numbersBefore, NumbersInBlock(), std::inserter(candidates, candidates.end()));
    std::ranges::set_difference(NumbersInLibrary(), m_entriesBefore, std::inserter(candidates, candidates.end()));
    if (candidates.empty())
        return;
    // Counted afresh, because the references gathered above date from before some texts changed
    // their numbers.
    const std::map<std::uint32_t, std::size_t> left = CountReferences();
    for (std::uint32_t number : candidates)
        if (const auto found = left.find(number); found == left.end() || found->second == 0)
            m_project.BuiltTextIndex().RemoveFromAllTables(number);
}
