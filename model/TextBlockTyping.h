#pragma once

#include "model/StaticTextEdit.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DTextBlock;
class DTextLibraryTable;
class DTxStaticText;
class MultiLangText;
class ProjectContents;
class ProjectTextIndex;

// The text block editor's typing into one block of a project that keeps its texts in languages.
// The fixed texts the typing changes hold their texts in every language (StaticTextEdit) until the
// typing ends; then the text library takes them: a text typed now as a new entry holding it in
// every language, a text changed in one language into that language of its own entry (an entry it
// shares with another text is copied first), a text joined or split from others into an entry
// holding each language's part. An entry that no text refers to any more goes, and so does one
// made while the typing went on that no text took (a paste's, a copy's).
class TextBlockTyping
{
public:
    // None when the project keeps no texts in languages or shows them as their numbers.
    static std::unique_ptr<TextBlockTyping> Begin(DTextBlock& block);

    // The edit of a fixed text of the block, made from its entry when it has none yet.
    StaticTextEdit& EditOf(DTxStaticText& text);
    // The edit of a text typed now.
    std::unique_ptr<StaticTextEdit> NewTyped(std::u16string text) const;
    // The same from the terminal's 8-bit characters; a 16-bit language takes the letters as typed
    // instead, where they are given (one for each character).
    std::unique_ptr<StaticTextEdit> NewTypedFromOem(std::string_view oem, std::u16string_view letters = {}) const;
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
    // The numbers the library's entries have.
    std::set<std::uint32_t> NumbersInLibrary() const;
    // How many texts refer to each number: the project's, and the block's own when it is no part of
    // the project (a clipboard's).
    std::map<std::uint32_t, std::size_t> CountReferences() const;

    DTextBlock& m_block;
    ProjectContents& m_project;
    std::vector<DTextLibraryTable*> m_tables;  // the user languages, in their order
    std::vector<bool> m_wide;
    std::size_t m_edited;                      // the language typed in
    std::set<std::uint32_t> m_numbersBefore;   // referred to by the block as the typing began
    std::set<std::uint32_t> m_entriesBefore;   // in the library as the typing began
    std::optional<char16_t> m_letter;
    char m_placeholder = 0;
};

// Each user language's text of an entry, in the languages' order, a unit per character cell (an
// 8-bit language's OEM bytes widened); none for a language that lacks it.
std::vector<std::u16string> EntryUnits(ProjectTextIndex& index, std::uint32_t number);
// The same for a text of the project that refers to an entry; none when the project keeps no texts
// in languages (or shows them as their numbers) or the text has no entry.
std::vector<std::u16string> LanguageTexts(const MultiLangText& text);
// A new entry holding each user language's text (in the languages' order, in each language's
// form as above); 0 when the library takes none.
std::uint32_t AddEntryInEveryLanguage(ProjectTextIndex& index, const std::vector<std::u16string>& texts);
// Sets each user language's text of an entry (in the languages' order and form as above).
void StoreInEveryLanguage(ProjectTextIndex& index, std::uint32_t number, const std::vector<std::u16string>& texts);
