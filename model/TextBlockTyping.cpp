#include "model/TextBlockTyping.h"

#include "core/DMultiLangString.h"
#include "core/MultiLangText.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "platform/TextConversion.h"

#include <algorithm>
#include <iterator>
#include <map>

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
    if (!edited)
        return nullptr;
    return std::unique_ptr<TextBlockTyping>(new TextBlockTyping(block, *project, std::move(tables), *edited));
}

TextBlockTyping::TextBlockTyping(DTextBlock& block, ProjectContents& project, std::vector<DTextLibraryTable*> tables,
                                 std::size_t edited)
    : m_block(block), m_project(project), m_tables(std::move(tables)), m_edited(edited)
{
    for (const DTextLibraryTable* table : m_tables)
        m_wide.push_back(table->IsUniCode());
    m_numbersBefore = NumbersInBlock();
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

StaticTextEdit& TextBlockTyping::EditOf(DTxStaticText& text)
{
    if (StaticTextEdit* edit = text.GetEdit())
        return *edit;
    const MultiLangText& value = text.GetUnlistedText()->GetValue();
    if (const std::uint32_t number = value.GetTextNumber()) {
        std::vector<std::u16string> texts;
        for (DTextLibraryTable* table : m_tables) {
            std::string narrow;
            std::u16string wide;
            if (!ProjectTextIndex::GetEntryText(*table, number, narrow, wide))
                narrow = MultiLangText::kTextDeleted, wide = AnsiToUtf16(MultiLangText::kTextDeleted);
            texts.push_back(table->IsUniCode() ? wide : StaticTextEdit::Widened(narrow));
        }
        text.SetEdit(std::make_unique<StaticTextEdit>(StaticTextEdit::Entry(std::move(texts), m_wide, m_edited)));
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

std::unique_ptr<StaticTextEdit> TextBlockTyping::NewTypedFromOem(std::string_view oem) const
{
    std::u16string units;
    for (char c : oem)
        units.push_back(Unit(c));
    return NewTyped(std::move(units));
}

char16_t TextBlockTyping::Unit(char character) const
{
    if (m_letter && character == m_placeholder)
        return *m_letter;
    const std::u16string unit = StaticTextEdit::Convert(StaticTextEdit::Widened(std::string(1, character)), false,
                                                        m_wide[m_edited]);
    return unit.empty() ? u'?' : unit[0];
}

void TextBlockTyping::SetTypedLetter(std::optional<char16_t> letter, char placeholder)
{
    m_letter = letter;
    m_placeholder = placeholder;
}

void TextBlockTyping::Store(std::size_t language, std::uint32_t number, const std::u16string& text) const
{
    if (m_wide[language])
        ProjectTextIndex::StoreWideText(*m_tables[language], number, text);
    else
        ProjectTextIndex::StoreText(*m_tables[language], number, StaticTextEdit::Narrowed(text));
}

std::uint32_t TextBlockTyping::AddNewEntry(const StaticTextEdit& edit) const
{
    ProjectTextIndex& index = m_project.BuiltTextIndex();
    const std::uint32_t number = m_wide[m_edited] ? index.AddWideTextToAllTables(edit.EditedText(), false)
                                                  : index.AddTextToAllTables(edit.EditedOem(), false);
    if (number == 0)
        return 0;
    for (std::size_t language = 0; language < m_tables.size(); ++language)
        Store(language, number, edit.Text(language));
    return number;
}

void TextBlockTyping::Commit()
{
    // Counted only when an entry changes: a typing that changed nothing asks nothing of the project.
    std::optional<std::map<std::uint32_t, std::size_t>> references;
    for (const auto& child : m_block.Children()) {
        auto* text = dynamic_cast<DTxStaticText*>(child.get());
        if (!text || !text->GetEdit())
            continue;
        const std::unique_ptr<StaticTextEdit> edit = text->TakeEdit();
        DMultiLangString& field = *text->GetUnlistedText();
        std::uint32_t number = field.GetValue().GetTextNumber();
        if (edit->IsTyped() || number == 0) {
            number = edit->Cells() == 0 ? 0 : AddNewEntry(*edit);
        } else {
            std::vector<std::size_t> changed;
            for (std::size_t language = 0; language < m_tables.size(); ++language)
                if (edit->HasChanged(language))
                    changed.push_back(language);
            if (changed.empty())
                continue;
            if (!references)
                references = m_project.CountTextReferences();
            // Another text shares the entry: it keeps the entry as it is, this text takes a copy.
            if ((*references)[number] > 1) {
                --(*references)[number];
                number = m_project.BuiltTextIndex().DuplicateText(number);
            }
            for (std::size_t language : changed)
                Store(language, number, edit->Text(language));
        }
        field.SetTextNumber(number);
        text->RecalcSize();
        text->SetModified(true);
    }
    std::set<std::uint32_t> released;
    std::ranges::set_difference(m_numbersBefore, NumbersInBlock(), std::inserter(released, released.end()));
    if (released.empty())
        return;
    const std::map<std::uint32_t, std::size_t> left = m_project.CountTextReferences();
    for (std::uint32_t number : released)
        if (!left.count(number))
            m_project.BuiltTextIndex().RemoveFromAllTables(number);
}
