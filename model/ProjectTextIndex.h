#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class DTextLibrary;
class DTextLibraryTable;
class DTextLibraryTextLang;

// The index of a project's language tables: the text library's tables flagged as languages, by
// range (user languages 1000-1099, built-in system languages 1100-1199, system languages from 1200)
// under their language index, and the current user language that texts are read from and added to.
class ProjectTextIndex
{
public:
    static constexpr int kMaxLanguages = 10;

    // Rebuilds the index from the library's tables; the first user language becomes current.
    void Build(DTextLibrary* library);
    void Invalidate() { m_built = false; }
    bool IsBuilt() const { return m_built; }

    DTextLibraryTable* GetCurrentTextTable() const { return m_currentTextTable; }
    // The user language of an index; it becomes current when none is.
    DTextLibraryTable* FindTextTable(int index);
    // The system language of an index; a found one becomes the current language table.
    DTextLibraryTable* FindLanguageTable(int index);
    DTextLibraryTable* FindBuiltInTable(int index) const;
    // The current language table, or else the first system language (which becomes current).
    DTextLibraryTable* GetCurrentLanguageTable();
    DTextLibraryTable* GetCurrentLanguageTableAsSet() const { return m_currentLanguageTable; }
    void SetCurrentLanguageTable(DTextLibraryTable* table) { m_currentLanguageTable = table; }
    void SetCurrentTextTable(DTextLibraryTable* table) { m_currentTextTable = table; }
    int GetTextTableCount() const { return int(m_userTables.size()); }
    int GetLanguageTableCount() const { return int(m_systemTables.size()); }
    const std::map<int, DTextLibraryTable*>& UserTables() const { return m_userTables; }
    const std::map<int, DTextLibraryTable*>& SystemTables() const { return m_systemTables; }
    const std::map<int, DTextLibraryTable*>& BuiltInTables() const { return m_builtInTables; }
    // Enters or removes a user or system language of an index (the table itself is the library's).
    void EnterUserTable(int index, DTextLibraryTable* table) { m_userTables[index] = table; }
    void EnterSystemTable(int index, DTextLibraryTable* table) { m_systemTables[index] = table; }
    void ForgetUserTable(int index);
    void ForgetSystemTable(int index);
    // The lowest index from 0 that no user language has.
    int FreeUserIndex() const;

    // The entry of a text number in one table; the 16-bit text for a 16-bit table, else the 8-bit.
    static bool GetEntryText(DTextLibraryTable& table, std::uint32_t number, std::string& text,
                             std::u16string& wideText);
    // The same for an entry of the table at hand.
    static void ReadEntryText(DTextLibraryTable& table, DTextLibraryTextLang& entry, std::string& text,
                              std::u16string& wideText);
    // Sets a table's entry of a number from an 8-bit or a 16-bit text, adding it when absent.
    static bool StoreText(DTextLibraryTable& table, std::uint32_t number, const std::string& text);
    static bool StoreWideText(DTextLibraryTable& table, std::uint32_t number, const std::u16string& wideText);
    // Switches a table to 16-bit (or 8-bit) texts, converting every entry.
    static void ConvertTableEncoding(DTextLibraryTable& table, bool uniCode);
    // Removes the entry of a number from every user language.
    void RemoveFromAllTables(std::uint32_t number);

    // The current language's entry of a text number; a 16-bit table fills wideText, an 8-bit one text.
    bool GetTableText(std::uint32_t number, std::string& text, std::u16string& wideText) const;
    // The longest translation of a number over all user languages; 0 when one lacks it.
    std::size_t GetMaxTextLength(std::uint32_t number) const;
    // Sets the current language's entry of a number, adding it when absent.
    bool AddTableText(std::uint32_t number, const std::string& text);
    bool AddTableTextW(std::uint32_t number, const std::u16string& wideText);
    // Adds a text to every user language under the current table's next unused number (with reuse,
    // an identical entry's number) and answers the number; 0 without a current language.
    std::uint32_t AddTextToAllTables(const std::string& text, bool reuse);
    std::uint32_t AddWideTextToAllTables(const std::u16string& wideText, bool reuse);
    // A new number holding a copy of the entry in every language that has it; 0 for 0.
    std::uint32_t DuplicateText(std::uint32_t number);
    // Upper-cases the entry of a number in every user language, each in its own form; true when
    // one changed.
    bool UpperCaseInAllTables(std::uint32_t number);

private:
    std::uint32_t AddToAllTables(const std::string& text, const std::u16string& wideText, bool reuse, bool wide);
    std::uint32_t NextUnusedNumber() const;

    std::map<int, DTextLibraryTable*> m_userTables;     // not owned: the library's tables
    std::map<int, DTextLibraryTable*> m_builtInTables;
    std::map<int, DTextLibraryTable*> m_systemTables;
    DTextLibraryTable* m_currentTextTable = nullptr;
    DTextLibraryTable* m_currentLanguageTable = nullptr;
    bool m_built = false;
};
