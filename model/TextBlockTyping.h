#pragma once

#include "model/StaticTextEdit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DTextBlock;
class DTextLibraryTable;
class DTxStaticText;
class ProjectContents;

// The text block editor's typing into one block of a project that keeps its texts in languages.
// The fixed texts the typing changes hold their texts in every language (StaticTextEdit) until the
// typing ends; then the text library takes them: a text typed now as a new entry holding it in
// every language, a text changed in one language into that language of its own entry (an entry it
// shares with another text is copied first), a text joined or split from others into an entry
// holding each language's part. An entry that no text refers to any more goes.
class TextBlockTyping
{
public:
    // None when the project keeps no texts in languages or shows them as their numbers.
    static std::unique_ptr<TextBlockTyping> Begin(DTextBlock& block);

    // The edit of a fixed text of the block, made from its entry when it has none yet.
    StaticTextEdit& EditOf(DTxStaticText& text);
    // The edit of a text typed now.
    std::unique_ptr<StaticTextEdit> NewTyped(std::u16string text) const;
    std::unique_ptr<StaticTextEdit> NewTypedFromOem(std::string_view oem) const;
    // The unit a character has in the language typed in: the letter the keyboard gave for it
    // (SetTypedLetter), else the character in that language's form.
    char16_t Unit(char character) const;
    // The letter typed last (a 16-bit language takes it as it is) and the 8-bit character the
    // layout moves in its place; none between keystrokes.
    void SetTypedLetter(std::optional<char16_t> letter, char placeholder);

    // The library takes the texts of every fixed text of the block that has an edit.
    void Commit();

private:
    TextBlockTyping(DTextBlock& block, ProjectContents& project, std::vector<DTextLibraryTable*> tables,
                    std::size_t edited);
    // The text numbers the block's texts refer to.
    std::set<std::uint32_t> NumbersInBlock() const;
    void Store(std::size_t language, std::uint32_t number, const std::u16string& text) const;
    std::uint32_t AddNewEntry(const StaticTextEdit& edit) const;

    DTextBlock& m_block;
    ProjectContents& m_project;
    std::vector<DTextLibraryTable*> m_tables;  // the user languages, in their order
    std::vector<bool> m_wide;
    std::size_t m_edited;                      // the language typed in
    std::set<std::uint32_t> m_numbersBefore;   // referred to by the block as the typing began
    std::optional<char16_t> m_letter;
    char m_placeholder = 0;
};
